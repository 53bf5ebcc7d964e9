// Any file read as fields: every field comes back or a clear error is thrown,
// never a crash or a read past the end.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "calendar/field_reader.h"
#include "error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("quorvel-fuzz-" + std::to_string(getpid()) + ".DAT");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    quorvel::FieldReader reader(file);
    long fields = 0;
    while (reader.Next()) {
      // Every field takes at least one byte or one separator.
      if (++fields > static_cast<long>(size) + 1) std::abort();
    }
    quorvel::FieldReader numbers(file);
    for (;;) numbers.NextWholeNumber();
  } catch (const quorvel::QuorvelError&) {
  }
  std::filesystem::remove(file);
  return 0;
}
