/*
 * Turns the six primary and six changed bits into two identified hexagrams and draws them. The
 * bits are drawn as lines, joined into codes and searched for in the table of 64; the palace and
 * generation found there give the name, the labels and the 世 and 應 lines. Codes, palaces and 世 應
 * lines stay in the state for later stages. The primary hexagram comes first because 卦身 depends on
 * its 世 line.
 */
#include "analysis/stages.h"
#include "chart/layout.h"
#include "console/cast_record.h"
#include "tables/symbol_tables.h"

namespace quorvel {

namespace {

using namespace layout::hexagram;

// Line numbers 1 to 6; in each generation the two stand three lines apart.
struct ShiYing {
  int shi;
  int ying;
};

// By generation 1..8.
constexpr std::array<ShiYing, 9> ShiYingByGeneration = {
    {{0, 0}, {6, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 1}, {5, 2}, {4, 1}, {3, 6}}};

// A yang line is this piece drawn in two columns, while a yin line is one text in the first
// column.
constexpr std::string_view YangHalf = "─";
constexpr std::string_view YinLine = "－－";
constexpr std::string_view Arrow = "--------------->";

// Palace 0 means that no hexagram was found.
struct Identity {
  int palace = 0;
  int generation = 0;
};

// Goes through all 64 entries; every code occurs exactly once.
Identity FindHexagram(std::string_view code) {
  Identity found;
  for (int palace = 1; palace <= 8; ++palace) {
    for (int generation = 1; generation <= 8; ++generation) {
      if (HexagramCodes[palace][generation] == code) found = {palace, generation};
    }
  }
  return found;
}

void DrawLines(const ChartRunState& state, ChartSurface& surface) {
  for (int line = 1; line <= 6; ++line) {
    const double y = layout::LineRow(line);
    bool moving;
    std::string_view mark;
    if (state.PrimaryBits[line] == '1') {
      surface.PlaceText(PrimaryLineFirstColumn, y, YangHalf);
      surface.PlaceText(PrimaryLineSecondColumn, y, YangHalf);
      // Movement is read from the two bits, not from the cast values: '1' turning to '0' is marked
      // O, '0' turning to '1' is marked X.
      moving = state.ChangedBits[line] == '0';
      mark = "O";
    } else {
      surface.PlaceText(PrimaryLineFirstColumn, y, YinLine);
      moving = state.ChangedBits[line] == '1';
      mark = "X";
    }
    if (moving) {
      surface.PlaceText(MovingMarkColumn, y, mark);
      surface.PlaceText(ArrowColumn, y, Arrow);
    }
    if (state.ChangedBits[line] == '1') {
      surface.PlaceText(ChangedLineFirstColumn, y, YangHalf);
      surface.PlaceText(ChangedLineSecondColumn, y, YangHalf);
    } else {
      surface.PlaceText(ChangedLineFirstColumn, y, YinLine);
    }
  }
}

std::string CodeOf(const PerLine<char>& bits) {
  std::string code;
  for (int line = 6; line >= 1; --line) code.push_back(bits[line]);
  return code;
}

// Where one hexagram's palace line, soul label, name, 世 and 應 stand.
struct HexagramPlaces {
  double palaceX, palaceY;
  double labelX, labelY;
  double nameX, nameY;
  double shiYingColumn;
};
constexpr HexagramPlaces PrimaryPlaces = {PrimaryPalaceX,      PrimaryPalaceY, PrimaryLabelX,
                                          PrimaryLabelY,       PrimaryNameX,   PrimaryNameY,
                                          PrimaryShiYingColumn};
constexpr HexagramPlaces ChangedPlaces = {ChangedPalaceX,      ChangedPalaceY, ChangedLabelX,
                                          ChangedLabelY,       ChangedNameX,   ChangedNameY,
                                          ChangedShiYingColumn};

struct Identified {
  int palace;
  ShiYing shiYing;
};

// Finds the hexagram of the code and draws its palace line, soul label, name, 世 and 應.
Identified DrawIdentity(std::string_view code, const HexagramPlaces& places,
                        ChartSurface& surface) {
  const Identity id = FindHexagram(code);
  // Checked before anything is drawn for this hexagram, since palace 0 and generation 0 name no
  // real entry in the tables below.
  if (id.palace == 0) throw QuorvelError("卦碼 " + std::string(code) + " 不在六十四卦表中");
  surface.PlaceText(places.palaceX, places.palaceY, {TrigramNames[id.palace], id.generation, "宮"});
  // Generations 7 and 8 write at the same label place that the hexagram class stage uses for 六沖卦
  // and 六合卦.
  if (id.generation == 7) surface.PlaceText(places.labelX, places.labelY, "遊魂卦");
  if (id.generation == 8) surface.PlaceText(places.labelX, places.labelY, "歸魂卦");
  surface.PlaceText(places.nameX, places.nameY, HexagramNames[id.palace][id.generation]);
  const ShiYing shiYing = ShiYingByGeneration[id.generation];
  surface.PlaceText(places.shiYingColumn, layout::LineRow(shiYing.shi), "世");
  surface.PlaceText(places.shiYingColumn, layout::LineRow(shiYing.ying), "應");
  return {id.palace, shiYing};
}

// Tests the cast value itself, so an old yang line still counts as yang although it changes.
bool IsYangValue(const FieldValue& value) {
  return value.Equals(LineCode::YoungYang) || value.Equals(LineCode::OldYang);
}

}  // namespace

// Needs the bits and the line values. An unknown code throws, and the stages that follow rely on
// the palaces set here.
void IdentifyHexagrams(ChartRunState& state, ChartSurface& surface) {
  DrawLines(state, surface);
  state.PrimaryCode = CodeOf(state.PrimaryBits);
  state.ChangedCode = CodeOf(state.ChangedBits);

  const Identified primary = DrawIdentity(state.PrimaryCode, PrimaryPlaces, surface);
  state.PrimaryPalace = primary.palace;
  state.ShiLine = primary.shiYing.shi;
  state.YingLine = primary.shiYing.ying;

  // 卦身: the 世 line's number, or six more for a yin 世 line.
  int bodyBranch = IsYangValue(state.LineValues[state.ShiLine]) ? state.ShiLine : state.ShiLine + 6;
  if (bodyBranch > 12) bodyBranch -= 12;
  surface.PlaceText(BodyX, BodyY, {"卦身:", BranchName(bodyBranch)});

  const Identified changed = DrawIdentity(state.ChangedCode, ChangedPlaces, surface);
  state.ChangedPalace = changed.palace;
  state.ChangedShiLine = changed.shiYing.shi;
  state.ChangedYingLine = changed.shiYing.ying;
}

}  // namespace quorvel
