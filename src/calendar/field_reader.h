#pragma once

// Reads a text file as a sequence of fields: blanks before a field are
// skipped, a field ends at a comma or at the end of a line, and a field whose
// text reads as a number is taken as that number, otherwise as its text.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/field_value.h"

namespace quorvel {

class FieldReader {
 public:
  // Reads the whole file at once. Throws QuorvelError naming the file when it
  // cannot be opened or read.
  explicit FieldReader(const std::filesystem::path& file);

  // The next field, or nothing at the end of the file.
  std::optional<FieldValue> Next();

  // The next field as a number. Throws QuorvelError naming the file and the
  // field's position when the file ends first or the field is not a number.
  double NextNumber();

  // NextNumber that must also be a whole number.
  int NextWholeNumber();

  // Whether the last line of the file has its line end (blanks after it aside).
  bool EndsWithLineEnd() const;

  // How many fields have been read so far.
  long FieldsRead() const { return fieldsRead_; }
  const std::string& FileName() const { return fileName_; }

 private:
  // The next field's text, blanks around it trimmed, or nothing at the end.
  std::optional<std::string_view> NextText();

  std::string fileName_;
  std::string contents_;
  std::size_t position_ = 0;
  long fieldsRead_ = 0;
  bool afterComma_ = false;  // the last field ended at a comma, so one more follows
};

// Opens one of the calendar data files of the folder. The files are written
// with a line end after every line, so a file whose last line is open was cut
// short; it is refused rather than read with its last number cut.
FieldReader OpenDataFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace quorvel
