/*
 * Covers the value type behind the form fields and the text rules for numbers that charts and
 * records rely on. A field can be empty, a number or text, and the tests pin how each kind
 * converts and compares. The last test shows the same number rule at work when items are joined on
 * a chart surface.
 */
#include "console/field_value.h"

#include <gtest/gtest.h>

#include "chart/chart_surface.h"

namespace quorvel {
namespace {

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  // Blanks, tabs and line feeds are skipped even between digits, so "1 2" gives 12, but a carriage
  // return ends the number. Text with no leading number gives 0.
  const std::pair<const char*, double> cases[] = {
      {"94 (2005)", 94}, {"月", 0},        {"", 0},        {"100 (2011)", 100},
      {"  12", 12},      {"1 2", 12},      {"\t3\n4", 34}, {"-5x", -5},
      {"+7", 7},         {"3.25.1", 3.25}, {".5", 0.5},    {"-", 0},
      {"5-3", 5},        {"民國/西元", 0}, {"１２", 0},    {"2\r3", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(LeadingNumber(text), expected) << text;
}

TEST(ReadsAsNumber, WholeFieldMustBeANumber) {
  double value = 0;
  EXPECT_TRUE(ReadsAsNumber(" 94 ", &value));
  EXPECT_EQ(value, 94);
  EXPECT_TRUE(ReadsAsNumber("-1.5", &value));
  EXPECT_EQ(value, -1.5);
  // Stricter than LeadingNumber: "1 2" is refused here, though it reads as 12 there.
  for (const char* text : {"", " ", "94a", "a", "-", ".", "1.2.3", "1 2", "１"}) {
    EXPECT_FALSE(ReadsAsNumber(text)) << text;
  }
}

TEST(FieldValue, EmptyNumberAndTextReadAsTheFormHoldsThem) {
  const FieldValue empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.AsNumber(), 0);
  EXPECT_FALSE(empty.Equals("1"));
  // An empty field counts as 0 in arithmetic but equals no text, not even "0".
  EXPECT_FALSE(empty.Equals("0"));

  EXPECT_TRUE(FieldValue::Number(2).Equals("2"));
  EXPECT_FALSE(FieldValue::Number(2.5).Equals("2"));
  EXPECT_EQ(FieldValue::Number(2.5).AsText(), "2.5");
  EXPECT_TRUE(FieldValue::Text("2").Equals("2"));
  EXPECT_FALSE(FieldValue::Text(" 2").Equals("2"));
  EXPECT_FALSE(FieldValue::Text("2.0").Equals("2"));
  EXPECT_EQ(FieldValue::Text("2.0").AsNumber(), 2);
  EXPECT_EQ(FieldValue::Text("月").AsNumber(), 0);
  EXPECT_EQ(PlainNumberText(94), "94");
  EXPECT_EQ(PlainNumberText(-0.5), "-0.5");
  // 400 nines exceed the range of a double and become infinity, which has its own text.
  EXPECT_EQ(PlainNumberText(LeadingNumber(std::string(400, '9'))), "無限大");
}

TEST(NumberRules, NumberSignedAndLastTwo) {
  EXPECT_EQ(NumberText(7), " 7 ");
  EXPECT_EQ(NumberText(0), " 0 ");
  EXPECT_EQ(NumberText(-3), "-3 ");
  EXPECT_EQ(SignedText(94), " 94");
  EXPECT_EQ(SignedText(-1), "-1");
  EXPECT_EQ(Last2(3), "3");
  EXPECT_EQ(Last2(12), "12");
  // Last2 keeps the last two characters, so the sign blank survives before one digit and is cut
  // before two.
  EXPECT_EQ(Last2(SignedText(1)), " 1");
  EXPECT_EQ(Last2(SignedText(11)), "11");
}

TEST(ChartSurface, ItemsJoinWithNumberRule) {
  ChartSurface surface;
  surface.PlaceText(22, 15, {"乾", 1, "宮"});
  surface.ContinueText({"(閏)"}, false);
  ASSERT_EQ(surface.Placements().size(), 2u);
  // The number brings a blank on each side, one for the sign and one after it; text items are
  // joined as they are.
  EXPECT_EQ(surface.Placements()[0], (Placement{22, 15, false, true, "乾 1 宮"}));
  EXPECT_EQ(surface.Placements()[1], (Placement{0, 0, true, false, "(閏)"}));
  surface.ClearSurface();
  EXPECT_TRUE(surface.Placements().empty());
}

}  // namespace
}  // namespace quorvel
