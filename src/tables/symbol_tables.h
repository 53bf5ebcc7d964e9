#pragma once

// The fixed name and code tables. They never change, so they are constants
// rather than something each run fills in.

#include <array>
#include <string>
#include <string_view>

#include "error.h"

namespace quorvel {

using std::string_view_literals::operator""sv;

template <std::size_t N>
using NameTable = std::array<std::string_view, N>;

// Entry 0 is two blanks so that a pillar never set prints as a blank cell.
inline constexpr NameTable<11> StemNames = {"  ", "甲", "乙", "丙", "丁", "戊",
                                            "己", "庚", "辛", "壬", "癸"};

inline constexpr NameTable<13> BranchNames = {"  ", "子", "丑", "寅", "卯", "辰", "巳",
                                              "午", "未", "申", "酉", "戌", "亥"};

// Seasonal strength of 木 火 土 金 水, one row per season.
inline constexpr NameTable<6> StrengthRows = {"",           "旺相死囚休", "休旺相死囚",
                                              "囚休旺相死", "死囚休旺相", "相死囚休旺"};

inline constexpr NameTable<9> TrigramNames = {"", "乾", "兌", "離", "震", "巽", "坎", "艮", "坤"};

// Three characters, top line first, "1" yang.
inline constexpr NameTable<9> TrigramCodes = {"",    "111", "011", "101", "001",
                                              "110", "010", "100", "000"};

// [palace][generation]
inline constexpr std::array<NameTable<9>, 9> HexagramNames = {{
    {},
    {"", "乾為天", "天風姤", "天山遯", "天地否", "風地觀", "山地剝", "火地晉", "火天大有"},
    {"", "兌為澤", "澤水困", "澤地萃", "澤山咸", "水山蹇", "地山謙", "雷山小過", "雷澤歸妹"},
    {"", "離為火", "火山旅", "火風鼎", "火水未濟", "山水蒙", "風水渙", "天水訟", "天火同人"},
    {"", "震為雷", "雷地豫", "雷水解", "雷風恆", "地風升", "水風井", "澤風大過", "澤雷隨"},
    {"", "巽為風", "風天小畜", "風火家人", "風雷益", "天雷無妄", "火雷噬嗑", "山雷頤", "山風蠱"},
    {"", "坎為水", "水澤節", "水雷屯", "水火既濟", "澤火革", "雷火豐", "地火明夷", "地水師"},
    {"", "艮為山", "山火賁", "山天大畜", "山澤損", "火澤睽", "天澤履", "風澤中孚", "風山漸"},
    {"", "坤為地", "地雷復", "地澤臨", "地天泰", "雷天大壯", "澤天夬", "水天需", "水地比"},
}};

// [palace][generation], six characters, top line first.
inline constexpr std::array<NameTable<9>, 9> HexagramCodes = {{
    {},
    {"", "111111", "111110", "111100", "111000", "110000", "100000", "101000", "101111"},
    {"", "011011", "011010", "011000", "011100", "010100", "000100", "001100", "001011"},
    {"", "101101", "101100", "101110", "101010", "100010", "110010", "111010", "111101"},
    {"", "001001", "001000", "001010", "001110", "000110", "010110", "011110", "011001"},
    {"", "110110", "110111", "110101", "110001", "111001", "101001", "100001", "100110"},
    {"", "010010", "010011", "010001", "010101", "011101", "001101", "000101", "000010"},
    {"", "100100", "100101", "100111", "100011", "101011", "111011", "110011", "110100"},
    {"", "000000", "000001", "000011", "000111", "001111", "011111", "010111", "010000"},
}};

// [trigram][line]: the branch carried by line 1..6 of the trigram's pure hexagram.
inline constexpr std::array<std::array<int, 7>, 9> NajiaBranchTable = {{
    {},
    {0, 1, 3, 5, 7, 9, 11},   // 乾
    {0, 6, 4, 2, 12, 10, 8},  // 兌
    {0, 4, 2, 12, 10, 8, 6},  // 離
    {0, 1, 3, 5, 7, 9, 11},   // 震
    {0, 2, 12, 10, 8, 6, 4},  // 巽
    {0, 3, 5, 7, 9, 11, 1},   // 坎
    {0, 5, 7, 9, 11, 1, 3},   // 艮
    {0, 8, 6, 4, 2, 12, 10},  // 坤
}};

inline constexpr NameTable<7> SixBeastNames = {"", "青龍", "朱雀", "勾陳", "螣蛇", "白虎", "玄武"};

namespace detail {
// One name per pair of consecutive sixty-cycle positions, from 甲子 乙丑 on.
inline constexpr NameTable<30> NayinByCyclePair = {
    "海中金", "爐中火", "大林木", "路旁土", "劍鋒金", "山頭火", "澗下水", "城頭土",
    "白臘金", "楊柳木", "井泉水", "屋上土", "霹靂火", "松柏木", "長流水", "沙中金",
    "山下火", "平地木", "壁上土", "金箔金", "覆燈火", "天河水", "大驛土", "釵釧金",
    "桑拓木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"};

constexpr std::array<NameTable<13>, 11> BuildNayinNames() {
  std::array<NameTable<13>, 11> table{};
  for (auto& row : table) row.fill("");
  for (int k = 1; k <= 60; ++k) {
    table[(k - 1) % 10 + 1][(k - 1) % 12 + 1] = NayinByCyclePair[(k - 1) / 2];
  }
  return table;
}
}  // namespace detail

// [stem][branch]; only the sixty cycle pairs are filled.
inline constexpr std::array<NameTable<13>, 11> NayinNames = detail::BuildNayinNames();

// Bounds-checked indexing: an index outside a table stops the run with a
// message naming the table and the index.
template <typename Table>
constexpr const auto& Lookup(const Table& table, long index, std::string_view tableName) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
    throw QuorvelError("表格索引超出範圍：" + std::string(tableName) + " 的索引 " +
                       std::to_string(index) + " 不在 0 至 " + std::to_string(table.size() - 1) +
                       " 之內");
  }
  return table[static_cast<std::size_t>(index)];
}

inline std::string_view StemName(long stem) {
  return Lookup(StemNames, stem, "StemNames");
}
inline std::string_view BranchName(long branch) {
  return Lookup(BranchNames, branch, "BranchNames");
}

}  // namespace quorvel
