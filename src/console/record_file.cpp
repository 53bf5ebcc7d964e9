/*
 * Saves a cast as one line of eleven fields in the program folder and loads it back. Both
 * directions pass the name through CheckRecordName before they touch the disk. Saving builds the
 * whole line first, then sends it through a TemporaryFile, whose Write must succeed before
 * RenameTo puts it in place. Loading gathers and checks the fields in a local array and assigns
 * the record last.
 */
#include "console/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>

#include "calendar/field_reader.h"
#include "error.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr int FieldCount = 11;
constexpr std::array<std::string_view, 5> DateFieldNames = {"年", "月", "日", "時", "分"};

// Room for the temporary file's name ("." name ".123456.tmp") within the
// 255 bytes a file name may have.
constexpr std::size_t MaxNameBytes = 240;

// The program's own files in its folder: a record saved under one of these
// names would destroy calendar data or the program itself.
constexpr std::array<std::string_view, 9> ProgramFileNames = {
    "NEWYEAR.DAT", "MYEAR.DAT",   "MOONDAY.DAT", "SEG.DAT",      "SIXTY.DAT",
    "BIG1.DAT",    "END_DAY.DAT", "quorvel",     "quorvel-chart"};

// Folds only A to Z, so "newyear.dat" matches "NEWYEAR.DAT" while the bytes of Chinese characters
// must agree exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string Quoted(std::string_view name) {
  return "「" + std::string(name) + "」";
}

// Gives only the reason; the caller puts the file name before it and the full stop after it.
std::string SystemReason(int error) {
  switch (error) {
    case ENOENT:
      return "資料夾不存在";
    case EACCES:
    case EPERM:
      return "沒有寫入的權限";
    case ENOSPC:
    case EDQUOT:
      return "磁碟空間不足";
    case EROFS:
      return "磁碟是唯讀的";
    case EISDIR:
      return "同名的資料夾已經存在";
    case ENAMETOOLONG:
      return "檔名太長";
    default:
      return "系統錯誤代碼 " + std::to_string(error);
  }
}

// Plain digits, never an exponent: the reader takes "1e+20" for a text, so
// only this form loads back as the same number.
std::string RecordNumberText(double value) {
  std::array<char, 400> buffer;  // the longest fixed form of a double is under 340
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc()) return PlainNumberText(value);
  return std::string(buffer.data(), result.ptr);
}

std::string SignedNumberText(double value) {
  // A number that is not negative gets a blank where the minus sign would stand: 94 becomes " 94"
  // and -3 becomes "-3". The digits come from the absolute value, so the sign is not written
  // twice.
  std::string text(1, value < 0 ? '-' : ' ');
  text += RecordNumberText(std::fabs(value));
  return text;
}

// A file created next to the target, removed again unless it was renamed.
class TemporaryFile {
 public:
  // O_EXCL makes the open fail if the name is taken, so an existing file is not overwritten. Only
  // that failure leads to another random number, up to 16 tries. The constructor does not throw
  // for a failed open; it keeps the errno for Write to return.
  TemporaryFile(const fs::path& folder, const std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 16 && descriptor_ < 0; ++attempt) {
      path_ = folder / ("." + name + "." + std::to_string(random() % 1000000) + ".tmp");
      descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) error_ = errno;
  }
  ~TemporaryFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    // When the open failed, error_ is set and path_ may name a file that belongs to someone else,
    // so it must not be unlinked.
    if (!renamed_ && !path_.empty() && error_ == 0) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // 0 on success, else the errno of the failing step.
  int Write(std::string_view bytes) {
    if (descriptor_ < 0) return error_;
    while (!bytes.empty()) {
      // write may take fewer bytes than asked, so the loop drops what was taken and sends the
      // rest. An interrupted call is simply repeated.
      const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // The bytes are flushed before the rename, so that the final name is not given to contents the
    // system has yet to store.
    if (::fsync(descriptor_) != 0) return errno;
    const int closed = ::close(descriptor_);
    // Cleared even when close reports an error, because the destructor would otherwise close the
    // same number again, which might by then belong to another file.
    descriptor_ = -1;
    return closed == 0 ? 0 : errno;
  }

  int RenameTo(const fs::path& target) {
    std::error_code error;
    // The temporary file lies in the target's own folder, so this is a plain rename that replaces
    // an existing file in one step.
    fs::rename(path_, target, error);
    if (error) return error.value();
    renamed_ = true;
    return 0;
  }

 private:
  fs::path path_;
  int descriptor_ = -1;
  int error_ = 0;
  bool renamed_ = false;
};

}  // namespace

void CheckRecordName(std::string_view name) {
  if (name.empty()) throw QuorvelError("沒有輸入檔名。");
  // The limit counts bytes: 80 Chinese characters of three bytes each make 240.
  if (name.size() > MaxNameBytes) {
    throw QuorvelError("檔名太長：最多 " + std::to_string(MaxNameBytes) +
                       " 個位元組（約 80 個中文字），請輸入較短的檔名。");
  }
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) throw QuorvelError("檔名含有控制字元，請重新輸入。");
  }
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    throw QuorvelError("檔名" + Quoted(name) +
                       "含有路徑分隔符號（/ 或 \\）；卦例檔只能存放在程式資料夾裡，請只輸入檔名。");
  }
  // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
  if (name == "." || name.find("..") != std::string_view::npos) {
    throw QuorvelError("檔名" + Quoted(name) + "不可以是「.」，也不可以含有「..」。");
  }
  for (std::string_view own : ProgramFileNames) {
    if (EqualsIgnoringAsciiCase(name, own)) {
      throw QuorvelError(Quoted(name) + "是程式本身的檔案，不能當作卦例檔名。");
    }
  }
}

std::string CastRecordLine(const CastRecord& record) {
  std::string line;
  for (const FieldValue* number :
       {&record.Year, &record.Month, &record.Day, &record.Hour, &record.Minute}) {
    line += SignedNumberText(number->AsNumber());
    line += ',';
  }
  for (int i = 1; i <= 6; ++i) {
    const FieldValue& value = record.Line(i);
    line += value.IsNumber() ? RecordNumberText(value.AsNumber()) : value.AsText();
    line += i < 6 ? "," : "\r\n";
  }
  return line;
}

void WriteCastRecord(const CastRecord& record, const fs::path& programFolder) {
  const std::string& name = record.SaveName;
  CheckRecordName(name);
  const std::string line = CastRecordLine(record);
  const fs::path target = programFolder / fs::path(name);
  std::error_code error;
  // With the error argument a missing target gives false and throws nothing, which is the normal
  // case for a new record.
  if (fs::is_directory(target, error)) {
    throw QuorvelError("無法儲存卦例檔" + Quoted(name) + "：同名的資料夾已經存在。");
  }
  // Its destructor removes the unfinished file when the throw below leaves this function.
  TemporaryFile temporary(programFolder, name);
  int failure = temporary.Write(line);
  if (failure == 0) failure = temporary.RenameTo(target);
  if (failure != 0) {
    throw QuorvelError("無法儲存卦例檔" + Quoted(name) + "：" + SystemReason(failure) + "。");
  }
}

void ReadCastRecord(CastRecord& record, const fs::path& programFolder, std::string_view name) {
  CheckRecordName(name);
  const fs::path file = programFolder / fs::path(std::string(name));
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  // A status that could not be determined also counts as not existing here, so it gets the same
  // message.
  if (!fs::exists(status)) {
    throw QuorvelError("找不到卦例檔" + Quoted(name) + "。");
  }
  if (fs::is_directory(status)) {
    throw QuorvelError(Quoted(name) + "是資料夾，不是卦例檔。");
  }
  FieldReader reader(file);
  std::array<FieldValue, FieldCount> fields;
  for (int i = 0; i < FieldCount; ++i) {
    std::optional<FieldValue> field = reader.Next();
    if (!field) {
      // i equals the number of fields already read: a file without its top line reports 10.
      throw QuorvelError("卦例檔" + Quoted(name) + "只有 " + std::to_string(i) +
                         " 個欄位，應有 11 個；檔案可能不完整。");
    }
    fields[static_cast<std::size_t>(i)] = std::move(*field);
  }
  // The date is always saved as numbers: a text there is damage, and reading
  // its leading number would draw a moment the file does not hold.
  for (std::size_t i = 0; i < DateFieldNames.size(); ++i) {
    if (!fields[i].IsNumber()) {
      throw QuorvelError("卦例檔" + Quoted(name) + "第 " + std::to_string(i + 1) + " 個欄位（" +
                         std::string(DateFieldNames[i]) + "）" +
                         QuotedForMessage(fields[i].AsText()) + "不是數字；檔案可能已損壞。");
    }
  }
  record.Year = fields[0];
  record.Month = fields[1];
  record.Day = fields[2];
  record.Hour = fields[3];
  record.Minute = fields[4];
  for (int line = 1; line <= 5; ++line)
    record.Line(line) = fields[static_cast<std::size_t>(4 + line)];
  // The top line is always held as its text.
  record.f六爻 = FieldValue::Text(fields[10].AsText());
}

}  // namespace quorvel
