// Any text read as a number: no crash, and a text that reads wholly as a
// number gives the same value as its leading number.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/field_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double leading = quorvel::LeadingNumber(text);
  double whole = 0;
  if (quorvel::ReadsAsNumber(text, &whole) && whole != leading) std::abort();
  (void)quorvel::FieldValue::Text(std::string(text)).Equals("2");
  return 0;
}
