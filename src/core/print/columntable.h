#pragma once
// The 29 columns of the printed table. Each column is as wide as its template
// text printed in the current font; a cell is placed at the sum of the widths
// of the columns before it.
//
//   columns   template     regular table
//   1         "XX."        margin
//   2         "888."       segment number
//   3         "88:88.8l"   time
//   4, 5      "88.88."     channel 1 frequency start, finish
//   6, 7      "888."       channel 1 brightness start, finish
//   8, 9      "88.88."     channel 2 frequency start, finish
//   10, 11    "888."       channel 2 brightness start, finish
//   12..18    "LFO"        light option flags
//   19, 20    "888k"       pitch start, finish
//   21..29    "LFO"        sound table and sound option flags

#include <QString>
#include <array>

namespace corvane {

class PrintSurface;

constexpr int kPrintColumnCount = 29;

// Template text of column k (1-based).
QString columnTemplate(int column);

class ColumnTable {
public:
    // Measures every template in the surface's current font.
    explicit ColumnTable(const PrintSurface& surface);

    double width(int column) const { return m_widths[column - 1]; }
    // Left edge of column k: the widths of columns 1 .. k-1 added up.
    double position(int column) const { return m_positions[column - 1]; }
    double tableWidth() const { return m_tableWidth; }

private:
    std::array<double, kPrintColumnCount> m_widths{};
    std::array<double, kPrintColumnCount> m_positions{};
    double m_tableWidth = 0;
};

} // namespace corvane
