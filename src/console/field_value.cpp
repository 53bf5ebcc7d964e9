/*
 * Keeps a field as a number, a text or nothing, and converts between these forms. LeadingNumber is
 * the lenient reader behind AsNumber: it takes what it can from the front of a text and falls back
 * to 0. ReadsAsNumber is the strict one and accepts a text only as a whole. Equals and AsText
 * share PlainNumberText, so a number matches a code by its printed form.
 */
#include "console/field_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace quorvel {

namespace {

bool IsIgnoredInNumber(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Collects the usable characters first and parses them afterwards. Blanks are skipped even between
// digits: "1 2.5x" reads as 12.5, while "x5" reads as 0.
double LeadingNumber(std::string_view text) {
  std::string number;
  bool seenDigitOrPoint = false;
  bool seenPoint = false;
  for (char c : text) {
    if (IsIgnoredInNumber(c)) continue;
    // A sign counts only as the first character kept; a later one ends the number.
    if ((c == '-' || c == '+') && number.empty() && !seenDigitOrPoint) {
      number.push_back(c);
    } else if (IsDigit(c)) {
      number.push_back(c);
      seenDigitOrPoint = true;
    } else if (c == '.' && !seenPoint) {
      number.push_back(c);
      seenPoint = true;
      seenDigitOrPoint = true;
    } else {
      break;
    }
  }
  const char* first = number.data();
  const char* last = number.data() + number.size();
  // from_chars does not accept a leading plus.
  if (first != last && *first == '+') ++first;
  double value = 0;
  const auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Past what a double holds: a number too large for every range, not 0
    // (which would pass as hour or minute 0); too small, it is 0.
    const bool negative = *first == '-';
    const std::string_view whole(first, static_cast<std::size_t>(last - first));
    // A nonzero digit before the point means the value was too large; without one it was a tiny
    // fraction.
    const bool tooLarge =
        whole.substr(0, whole.find('.')).find_first_of("123456789") != std::string_view::npos;
    if (!tooLarge) return negative ? -0.0 : 0.0;
    const double infinity = std::numeric_limits<double>::infinity();
    return negative ? -infinity : infinity;
  }
  // Nothing to parse, as with an empty text or a lone "-" or ".".
  if (result.ec != std::errc()) return 0;
  return value;
}

// Accepts one optional sign, digits and at most one point, with blanks or tabs only around them:
// "-.5" passes, "1 2" and "1e5" do not. value may be null and is written only on success.
bool ReadsAsNumber(std::string_view text, double* value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  std::string_view digits = text;
  bool negative = false;
  if (digits.front() == '-' || digits.front() == '+') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  bool anyDigit = false;
  bool seenPoint = false;
  for (char c : digits) {
    if (IsDigit(c)) {
      anyDigit = true;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      return false;
    }
  }
  // Turns away a lone sign or point.
  if (!anyDigit) return false;
  double parsed = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return false;
  if (!std::isfinite(parsed)) return false;
  if (value != nullptr) *value = negative ? -parsed : parsed;
  return true;
}

FieldValue FieldValue::Number(double value) {
  FieldValue field;
  field.value_ = value;
  return field;
}

FieldValue FieldValue::Text(std::string text) {
  FieldValue field;
  field.value_ = std::move(text);
  return field;
}

double FieldValue::AsNumber() const {
  if (const double* number = std::get_if<double>(&value_)) return *number;
  if (const std::string* text = std::get_if<std::string>(&value_)) return LeadingNumber(*text);
  return 0;
}

std::string FieldValue::AsText() const {
  if (const double* number = std::get_if<double>(&value_)) return PlainNumberText(*number);
  if (const std::string* text = std::get_if<std::string>(&value_)) return *text;
  return {};
}

bool FieldValue::Equals(std::string_view code) const {
  // Texts must match exactly, so "1 " is not "1", whereas the number 1 is. An empty field matches
  // no code.
  if (const std::string* text = std::get_if<std::string>(&value_)) return *text == code;
  if (IsNumber()) return AsText() == code;
  return false;
}

std::string PlainNumberText(double value) {
  // A typed number too large for a double is shown to the user as such.
  if (std::isinf(value)) return value > 0 ? "無限大" : "負無限大";
  // Whole numbers print without point or exponent, and the limit keeps the cast within long long.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  // 32 characters are enough for the shortest exact form of any double, which to_chars writes
  // without a closing null.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace quorvel
