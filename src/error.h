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

// A text from outside in 「」 for a message. Long or damaged texts are cut so
// that the message stays readable; the cut never splits a UTF-8 character.
inline std::string QuotedForMessage(const std::string& text) {
  constexpr std::size_t MaxBytes = 40;
  if (text.size() <= MaxBytes) return "「" + text + "」";
  std::size_t cut = MaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "「" + text.substr(0, cut) + "…」";
}

}  // namespace quorvel
