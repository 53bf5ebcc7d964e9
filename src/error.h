#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Every failure the user must hear about: a data or record file that cannot be
// read, an index outside a table, a refused input. The message is the Chinese
// text shown to the user as it stands.
class QuorvelError : public std::runtime_error {
 public:
  explicit QuorvelError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvel
