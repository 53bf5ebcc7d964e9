/*
 * Turns the texts chosen or typed on the form into codes, indexes and numbers, and checks a typed
 * moment before it is used. The list lookups compare whole texts and give nothing when no item
 * matches, while TypedYear picks a number out of a longer text. CheckTypedMoment tests the year
 * and month before the day, because the day's upper limit is worked out from both, and throws at
 * the first field that fails.
 */
#include "console/form_texts.h"

#include <cmath>

#include "console/field_value.h"
#include "error.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

inline constexpr std::array<std::string_view, 4> LineCodes = {"1", "2", "3", "4"};

// Starts at 1 because entry 0 is the blank name: a blank text gives nothing, not index 0.
template <std::size_t N>
std::optional<int> IndexFromOne(const NameTable<N>& names, std::string_view text) {
  for (std::size_t i = 1; i < N; ++i) {
    if (names[i] == text) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool IsLeapYear(int gregorianYear) {
  return (gregorianYear % 4 == 0 && gregorianYear % 100 != 0) || gregorianYear % 400 == 0;
}

int DaysInMonth(int gregorianYear, int month) {
  // Entry 0 only pads the table so that month indexes it directly; the caller must have checked
  // that month is 1 to 12.
  constexpr std::array<int, 13> days = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(gregorianYear)) return 29;
  return days[static_cast<std::size_t>(month)];
}

bool IsWholeIn(double value, double low, double high) {
  // A NaN fails the first comparison, so it is refused like a fraction.
  return value == std::trunc(value) && value >= low && value <= high;
}

[[noreturn]] void Refuse(const std::string& reason) {
  throw QuorvelError("無法採用輸入的時間：" + reason);
}

}  // namespace

std::vector<std::string> YearItems() {
  std::vector<std::string> items;
  for (int year = FirstListedYear; year <= LastListedYear; ++year) {
    items.push_back(std::to_string(year) + " (" + std::to_string(year + 1911) + ")");
  }
  return items;
}

std::optional<std::string_view> LineCodeOfItem(std::string_view text) {
  for (std::size_t i = 0; i < LineItems.size(); ++i) {
    if (LineItems[i] == text) return LineCodes[i];
  }
  return std::nullopt;
}

std::optional<int> StemIndexOfItem(std::string_view text) {
  return IndexFromOne(StemNames, text);
}

std::optional<int> BranchIndexOfItem(std::string_view text) {
  return IndexFromOne(BranchNames, text);
}

double TypedYear(std::string_view text) {
  // Count characters, not bytes: the untouched text "民國/西元" is Chinese.
  std::size_t end = 0;
  // Each pass takes one lead byte and its continuation bytes. "94 (2005)" stops at the bracket
  // with end = 3, leaving "94 " to be read.
  for (int characters = 0; characters < 7 && end < text.size(); ++characters) {
    if (text[end] == '(') break;
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return LeadingNumber(text.substr(0, end));
}

void CheckTypedMoment(const TypedMoment& moment) {
  if (!IsWholeIn(moment.Year, 1, LastUsableYear)) {
    Refuse("年份必須是民國 1 至 " + std::to_string(LastUsableYear) + " 年（西元 1912 至 " +
           std::to_string(LastUsableYear + 1911) + " 年），目前是 " + PlainNumberText(moment.Year) +
           "。請在「民國/西元」清單選擇年份。");
  }
  if (!IsWholeIn(moment.Month, 1, 12)) {
    Refuse("月份必須是 1 至 12，目前是 " + PlainNumberText(moment.Month) + "。");
  }
  const int gregorianYear = static_cast<int>(moment.Year) + 1911;
  const int month = static_cast<int>(moment.Month);
  const int days = DaysInMonth(gregorianYear, month);
  if (!IsWholeIn(moment.Day, 1, days)) {
    Refuse("西元 " + std::to_string(gregorianYear) + " 年 " + std::to_string(month) + " 月只有 " +
           std::to_string(days) + " 天，沒有「" + PlainNumberText(moment.Day) + " 日」。");
  }
  if (!IsWholeIn(moment.Hour, 0, 23)) {
    Refuse("時必須是 0 至 23，目前是 " + PlainNumberText(moment.Hour) + "。");
  }
  if (!IsWholeIn(moment.Minute, 0, 59)) {
    Refuse("分必須是 0 至 59，目前是 " + PlainNumberText(moment.Minute) + "。");
  }
}

}  // namespace quorvel
