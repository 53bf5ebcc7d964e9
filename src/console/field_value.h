#pragma once

// A field as the form holds it: never written (empty), a number, or a text.
// A line value chosen in a list is a text; one loaded from a record file is a
// number. Both compare alike with a line code.

#include <string>
#include <string_view>
#include <variant>

namespace quorvel {

// The number at the start of a text. Blanks, tabs and line feeds anywhere are
// ignored; a sign, digits and one decimal point are read up to the first
// character that cannot continue the number. "94 (2005)" gives 94, "月" 0; a
// number too large for a double gives infinity.
double LeadingNumber(std::string_view text);

// True when the whole text (blanks around it aside) is a decimal number, the
// test a field read from a file passes to be stored as a number.
bool ReadsAsNumber(std::string_view text, double* value = nullptr);

class FieldValue {
 public:
  FieldValue() = default;
  static FieldValue Number(double value);
  static FieldValue Text(std::string text);

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsNumber() const { return std::holds_alternative<double>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }

  // Empty reads as 0, a number as itself, a text through LeadingNumber.
  double AsNumber() const;
  // Empty gives "", a number its plain decimal text (2 gives "2"), a text itself.
  std::string AsText() const;
  // Text comparison with a code such as "2"; a number compares by its digits.
  bool Equals(std::string_view code) const;

 private:
  std::variant<std::monostate, double, std::string> value_;
};

// Plain decimal text of a number: whole values without a point, others in
// their shortest exact form.
std::string PlainNumberText(double value);

}  // namespace quorvel
