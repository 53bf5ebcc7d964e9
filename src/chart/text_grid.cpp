/*
 * Lays the placements of a chart out as lines of plain text. LayOutAsText turns each position into
 * a row and column and follows the same pen rules as the painted chart. Grid grows its rows as
 * glyphs arrive, lets later glyphs replace earlier ones, and joins the cells at the end.
 */
#include "chart/text_grid.h"

#include <cmath>
#include <vector>

namespace quorvel {

namespace {

// The window is 792 px wide, a half-width cell 7.5 px.
constexpr double CellsAcross = 792.0 / 7.5;

// A wide glyph takes two cells: the left one holds its bytes, the right one only the continuation
// flag. Put and Clear keep such a pair together.
struct Cell {
  std::string glyph;          // empty: nothing painted
  bool continuation = false;  // right half of a wide glyph
};

// Length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

class Grid {
 public:
  // Returns the column after the text.
  int Write(int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      // The cap keeps a sequence cut off at the end of the text within its bounds.
      const std::size_t length =
          std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
      const std::string glyph = text.substr(i, length);
      // Width follows from the byte count: a single byte takes one cell, any longer sequence two.
      const int width = length == 1 ? 1 : 2;
      // A blank only moves the column on, so a glyph already below it survives.
      if (glyph != " ") Put(row, column, glyph, width);
      column += width;
      i += length;
    }
    return column;
  }

  std::string Render() const {
    std::string out;
    for (const auto& row : rows_) {
      std::string line;
      for (const Cell& cell : row) {
        // The left half has already written the whole glyph, so the right half adds nothing.
        if (cell.continuation) continue;
        line += cell.glyph.empty() ? " " : cell.glyph;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line;
      out += '\n';
    }
    return out;
  }

 private:
  void Put(int row, int column, const std::string& glyph, int width) {
    if (row < 0 || column < 0) return;
    if (static_cast<std::size_t>(row) >= rows_.size()) rows_.resize(row + 1);
    auto& cells = rows_[row];
    if (cells.size() < static_cast<std::size_t>(column + width)) cells.resize(column + width);
    // Clearing first matters when a new glyph covers just half of a wide one; otherwise a stray
    // half would shift the rest of the row.
    for (int c = column; c < column + width; ++c) Clear(cells, c);
    cells[column].glyph = glyph;
    if (width == 2) cells[column + 1].continuation = true;
  }

  // Removes whatever glyph covers cell c, both halves of a wide one.
  static void Clear(std::vector<Cell>& cells, int c) {
    if (cells[c].continuation && c > 0) cells[c - 1] = {" ", false};
    // More than one byte means a wide glyph, whose right half must go too.
    if (!cells[c].continuation && cells[c].glyph.size() > 1 &&
        static_cast<std::size_t>(c + 1) < cells.size()) {
      cells[c + 1] = {" ", false};
    }
    cells[c] = {};
  }

  std::vector<std::vector<Cell>> rows_;
};

}  // namespace

std::string LayOutAsText(const ChartSurface& surface) {
  Grid grid;
  int penRow = 0;
  int penColumn = 0;
  for (const Placement& placement : surface.Placements()) {
    if (!placement.atPen) {
      // For x = 33 and y = 3 this gives column 41 (33 / 84 × 105.6 = 41.49) and row 1 (1.3
      // rounded).
      penRow = static_cast<int>(std::lround(placement.y - ChartScale::Top));
      penColumn = static_cast<int>(std::lround(placement.x / ChartScale::Right * CellsAcross));
    }
    penColumn = grid.Write(penRow, penColumn, placement.text);
    if (placement.lineEnd) {
      ++penRow;
      penColumn = 0;
    }
  }
  return grid.Render();
}

}  // namespace quorvel
