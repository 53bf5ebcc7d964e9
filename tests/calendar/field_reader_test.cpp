/*
 * Checks how FieldReader splits a file into number and text fields, and what it says when a field
 * is missing or unsuitable. Fixtures are written to a scratch folder that is removed when the test
 * ends. The layout cases go through AllFields, which reads a file to its end; the other tests call
 * the number readers directly and compare their messages.
 */
#include "calendar/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_test_support.h"
#include "error.h"

namespace quorvel {
namespace {

using testing::ErrorOf;
using testing::TempFolder;

// Each field as "n:<number>" or "t:<text>", in reading order.
std::vector<std::string> AllFields(const std::filesystem::path& file) {
  FieldReader reader(file);
  std::vector<std::string> fields;
  // Only a missing value ends the loop. An empty field is a value with an empty text and is listed
  // as "t:".
  while (std::optional<FieldValue> field = reader.Next()) {
    fields.push_back((field->IsNumber() ? "n:" : "t:") + field->AsText());
  }
  EXPECT_FALSE(reader.Next().has_value()) << "the end of the file stays the end";
  return fields;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct LayoutCase {
  const char* name;
  const char* contents;
  std::vector<std::string> fields;
};

class FieldLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FieldLayoutTest, ReadsFieldsInOrder) {
  const TempFolder folder;
  const auto file = folder.Write("F.DAT", GetParam().contents);
  EXPECT_EQ(AllFields(file), GetParam().fields);
}

// A comma before a line end or the file's end leaves one empty field, while a blank line leaves
// none. The byte order mark stands in its own literal because a hex escape takes every hex digit
// after it and would swallow the 5.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FieldLayoutTest,
    ::testing::Values(
        LayoutCase{"OnePerLineLf", "1\n2\n3\n", {"n:1", "n:2", "n:3"}},
        LayoutCase{"OnePerLineCrlf", "1\r\n2\r\n3\r\n", {"n:1", "n:2", "n:3"}},
        LayoutCase{"LoneCr", "1\r2\r3", {"n:1", "n:2", "n:3"}},
        LayoutCase{"NoLineEndAtEnd", "7,8", {"n:7", "n:8"}},
        LayoutCase{"SeveralPerLine",
                   "12,1,20\r\n1,2,18\r\n",
                   {"n:12", "n:1", "n:20", "n:1", "n:2", "n:18"}},
        LayoutCase{"BlanksAndTabsAroundFields",
                   " 94,\t 1 , 4\t\r\n  14 ,5",
                   {"n:94", "n:1", "n:4", "n:14", "n:5"}},
        LayoutCase{"EmptyLinesCarryNoField", "\n\r\n1\n\n  \n\r\r\n2\r\n\r\n", {"n:1", "n:2"}},
        LayoutCase{"EmptyFieldBetweenCommas", "1,,3", {"n:1", "t:", "n:3"}},
        LayoutCase{"TrailingCommaBeforeLineEnd", "1,2,\r\n3", {"n:1", "n:2", "t:", "n:3"}},
        LayoutCase{"TrailingCommaAtEnd", "1,2,", {"n:1", "n:2", "t:"}},
        LayoutCase{"NumbersAndTexts",
                   "4.5,-3, +2 ,1e3,x1,1 2,甲子,.5",
                   {"n:4.5", "n:-3", "n:2", "t:1e3", "t:x1", "t:1 2", "t:甲子", "n:0.5"}},
        LayoutCase{"ByteOrderMark",
                   "\xEF\xBB\xBF"
                   "5,6",
                   {"n:5", "n:6"}},
        LayoutCase{"EmptyFile", "", {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(FieldReaderTest, MissingFileNamesTheFileNotThePath) {
  const TempFolder folder;
  EXPECT_EQ(ErrorOf([&] { FieldReader reader(folder.Path() / "NEWYEAR.DAT"); }),
            "找不到資料檔 NEWYEAR.DAT");
}

TEST(FieldReaderTest, ShortFileNamesTheMissingField) {
  const TempFolder folder;
  FieldReader reader(folder.Write("SEG.DAT", "6,4\r\n"));
  EXPECT_EQ(reader.NextWholeNumber(), 6);
  EXPECT_EQ(reader.NextNumber(), 4);
  EXPECT_EQ(reader.FieldsRead(), 2);
  // Messages count fields from 1, so after two fields read the missing one is the third.
  EXPECT_EQ(ErrorOf([&] { reader.NextNumber(); }), "資料檔 SEG.DAT 在第 3 個欄位前就結束了");
}

TEST(FieldReaderTest, FieldThatIsNotANumber) {
  const TempFolder folder;
  FieldReader reader(folder.Write("SEG.DAT", "1,x\n,3"));
  reader.NextNumber();
  EXPECT_EQ(ErrorOf([&] { reader.NextNumber(); }), "資料檔 SEG.DAT 第 2 個欄位「x」不是數字");
  // The refused read has still used up the "x", so this call meets the empty field before the
  // comma on the second line.
  EXPECT_EQ(ErrorOf([&] { reader.NextWholeNumber(); }), "資料檔 SEG.DAT 第 3 個欄位「」不是數字");
}

TEST(FieldReaderTest, WholeNumbersRejectFractionsAndHugeValues) {
  const TempFolder folder;
  // The first two values are the limits of a 32-bit int and the fourth is one above the upper
  // limit. The fifth, 1 with 400 zeros, exceeds the largest double, about 1.8e308.
  FieldReader reader(
      folder.Write("BIG1.DAT", "2147483647,-2147483648,4.5,2147483648,1" + std::string(400, '0')));
  EXPECT_EQ(reader.NextWholeNumber(), 2147483647);
  EXPECT_EQ(reader.NextWholeNumber(), -2147483648);
  EXPECT_EQ(ErrorOf([&] { reader.NextWholeNumber(); }),
            "資料檔 BIG1.DAT 第 3 個欄位「4.5」不是整數");
  EXPECT_EQ(ErrorOf([&] { reader.NextWholeNumber(); }),
            "資料檔 BIG1.DAT 第 4 個欄位「2147483648」超出範圍");
  // Too large even for a double: not a number at all.
  EXPECT_NE(ErrorOf([&] { reader.NextWholeNumber(); }).find("第 5 個欄位"), std::string::npos);
}

TEST(FieldReaderTest, LongDamagedFieldIsCutInTheMessage) {
  const TempFolder folder;
  FieldReader reader(folder.Write("SIXTY.DAT", std::string(30, 'a') + "甲乙丙丁戊己"));
  const std::string message = ErrorOf([&] { reader.NextNumber(); });
  // The text has 30 + 6 * 3 = 48 bytes, over the limit of 40. Byte 40 lies inside 丁, so the cut
  // moves back to 39 and keeps three Chinese characters.
  EXPECT_EQ(message, "資料檔 SIXTY.DAT 第 1 個欄位「" + std::string(30, 'a') + "甲乙丙…」不是數字");
}

}  // namespace
}  // namespace quorvel
