/*
 * Loads a whole data file into memory and hands it out field by field. NextText does the splitting
 * and moves the shared position, field count and comma flag; the other readers build on it and add
 * number checks. Fields can only be read forward, and errors name the file and the field's
 * position counted from 1. OpenDataFile also refuses a file without a final line end before any
 * field is read.
 */
#include "calendar/field_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "error.h"

namespace quorvel {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

// The common case of the data files, read without the general number parser:
// an optional sign and up to 15 digits, which a double holds exactly.
bool ReadsPlainInteger(std::string_view text, double& value) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  const std::size_t digits = text.size() - at;
  if (digits == 0 || digits > 15) return false;
  long long whole = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return false;
    whole = whole * 10 + (c - '0');
  }
  value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  return true;
}

int WholeNumberOrThrow(double value, const std::string& fileName, long position) {
  if (value != std::trunc(value)) {
    throw QuorvelError("資料檔 " + fileName + " 第 " + std::to_string(position) + " 個欄位「" +
                       PlainNumberText(value) + "」不是整數");
  }
  // The range is checked before the cast, because converting a double outside int's range is
  // undefined behaviour.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw QuorvelError("資料檔 " + fileName + " 第 " + std::to_string(position) + " 個欄位「" +
                       PlainNumberText(value) + "」超出範圍");
  }
  return static_cast<int>(value);
}

}  // namespace

FieldReader::FieldReader(const std::filesystem::path& file) : fileName_(file.filename().string()) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) throw QuorvelError("找不到資料檔 " + fileName_);
    throw QuorvelError("無法開啟資料檔 " + fileName_);
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || !in) throw QuorvelError("無法讀取資料檔 " + fileName_);
  contents_.resize(static_cast<std::size_t>(size));
  in.read(contents_.data(), size);
  // A short read is an error, so contents_ never keeps a tail of zero bytes that resize put there.
  if (in.gcount() != size) throw QuorvelError("無法讀取資料檔 " + fileName_);
  // A byte-order mark left by an editor is not part of the first field.
  if (contents_.starts_with("\xEF\xBB\xBF")) position_ = 3;
}

std::optional<std::string_view> FieldReader::NextText() {
  const char* const text = contents_.data();
  const std::size_t size = contents_.size();
  std::size_t at = position_;
  // After a comma another field follows, even an empty one at the end of the
  // line or file; otherwise empty lines carry no field and are passed over.
  for (;;) {
    while (at < size && IsBlank(text[at])) ++at;
    if (afterComma_ || at >= size || !IsLineEnd(text[at])) break;
    ++at;
  }
  if (at >= size && !afterComma_) {
    position_ = at;
    return std::nullopt;
  }

  const std::size_t start = at;
  while (at < size && text[at] != ',' && !IsLineEnd(text[at])) ++at;
  std::size_t last = at;
  while (last > start && IsBlank(text[last - 1])) --last;
  afterComma_ = at < size && text[at] == ',';
  if (at < size) {
    if (text[at] == '\r' && at + 1 < size && text[at + 1] == '\n') ++at;
    ++at;
  }
  position_ = at;
  ++fieldsRead_;
  // The view points into contents_, so it is valid only while the reader lives and its buffer
  // stays in place.
  return std::string_view(text + start, last - start);
}

std::optional<FieldValue> FieldReader::Next() {
  const std::optional<std::string_view> text = NextText();
  if (!text) return std::nullopt;
  double number = 0;
  if (ReadsAsNumber(*text, &number)) return FieldValue::Number(number);
  return FieldValue::Text(std::string(*text));
}

double FieldReader::NextNumber() {
  const std::optional<std::string_view> text = NextText();
  if (!text) {
    // The failed read was not counted, so the missing field is one past the count; in the error
    // below, the field has already been counted.
    throw QuorvelError("資料檔 " + fileName_ + " 在第 " + std::to_string(fieldsRead_ + 1) +
                       " 個欄位前就結束了");
  }
  double number = 0;
  // The quick path handles plain integers; the general parser is tried only for what it turns
  // down, such as fractions.
  if (!ReadsPlainInteger(*text, number) && !ReadsAsNumber(*text, &number)) {
    throw QuorvelError("資料檔 " + fileName_ + " 第 " + std::to_string(fieldsRead_) + " 個欄位" +
                       QuotedForMessage(std::string(*text)) + "不是數字");
  }
  return number;
}

int FieldReader::NextWholeNumber() {
  // Read in a statement of its own: NextNumber advances fieldsRead_, and the order in which call
  // arguments are evaluated is unspecified, so nesting the calls could report the wrong position.
  const double value = NextNumber();
  return WholeNumberOrThrow(value, fileName_, fieldsRead_);
}

bool FieldReader::EndsWithLineEnd() const {
  // Blanks after the last line end carry no field.
  const std::size_t last = contents_.find_last_not_of(" \t");
  // An empty file, or one with only blanks, finds no character and returns false, so OpenDataFile
  // refuses it too.
  return last != std::string::npos && IsLineEnd(contents_[last]);
}

FieldReader OpenDataFile(const std::filesystem::path& folder, std::string_view name) {
  FieldReader reader(folder / name);
  if (!reader.EndsWithLineEnd()) {
    throw QuorvelError("資料檔 " + std::string(name) + " 不完整：最後一行沒有行尾，檔案可能被截斷");
  }
  return reader;
}

}  // namespace quorvel
