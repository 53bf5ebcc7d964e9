#include "calendar/field_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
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

// Long or damaged fields are cut so that the message stays readable; the cut
// never splits a UTF-8 character.
std::string QuotedForMessage(const std::string& text) {
  constexpr std::size_t kMaxBytes = 40;
  if (text.size() <= kMaxBytes) return "「" + text + "」";
  std::size_t cut = kMaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "「" + text.substr(0, cut) + "…」";
}

int WholeNumberOrThrow(double value, const std::string& fileName, long position) {
  if (value != std::trunc(value)) {
    throw QuorvelError("資料檔 " + fileName + " 第 " + std::to_string(position) + " 個欄位「" +
                       PlainNumberText(value) + "」不是整數");
  }
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    throw QuorvelError("資料檔 " + fileName + " 第 " + std::to_string(position) + " 個欄位「" +
                       PlainNumberText(value) + "」超出範圍");
  }
  return static_cast<int>(value);
}

}  // namespace

FieldReader::FieldReader(const std::filesystem::path& file) : fileName_(file.filename().string()) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) throw QuorvelError("找不到資料檔 " + fileName_);
  const auto size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) throw QuorvelError("無法開啟資料檔 " + fileName_);
  contents_.resize(size);
  in.read(contents_.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    throw QuorvelError("無法讀取資料檔 " + fileName_);
  }
  // A byte-order mark left by an editor is not part of the first field.
  if (contents_.starts_with("\xEF\xBB\xBF")) position_ = 3;
}

std::optional<FieldValue> FieldReader::Next() {
  const std::string_view text = contents_;
  const std::size_t size = text.size();
  // After a comma another field follows, even an empty one at the end of the
  // line or file; otherwise empty lines carry no field and are passed over.
  for (;;) {
    while (position_ < size && IsBlank(text[position_])) ++position_;
    if (afterComma_ || position_ >= size || !IsLineEnd(text[position_])) break;
    ++position_;
  }
  if (position_ >= size && !afterComma_) return std::nullopt;

  const std::size_t start = position_;
  std::size_t end = text.find_first_of(",\r\n", start);
  if (end == std::string_view::npos) end = size;
  afterComma_ = end < size && text[end] == ',';
  position_ = end < size ? end + 1 : size;
  if (end < size && text[end] == '\r' && position_ < size && text[position_] == '\n') ++position_;

  std::size_t last = end;
  while (last > start && IsBlank(text[last - 1])) --last;
  const std::string_view field = text.substr(start, last - start);
  ++fieldsRead_;
  double number = 0;
  if (ReadsAsNumber(field, &number)) return FieldValue::Number(number);
  return FieldValue::Text(std::string(field));
}

double FieldReader::NextNumber() {
  const long position = fieldsRead_ + 1;
  const std::optional<FieldValue> field = Next();
  if (!field) {
    throw QuorvelError("資料檔 " + fileName_ + " 在第 " + std::to_string(position) +
                       " 個欄位前就結束了");
  }
  if (!field->IsNumber()) {
    throw QuorvelError("資料檔 " + fileName_ + " 第 " + std::to_string(position) + " 個欄位" +
                       QuotedForMessage(field->AsText()) + "不是數字");
  }
  return field->AsNumber();
}

int FieldReader::NextWholeNumber() {
  const double value = NextNumber();
  return WholeNumberOrThrow(value, fileName_, fieldsRead_);
}

}  // namespace quorvel
