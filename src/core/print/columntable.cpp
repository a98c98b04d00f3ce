/*
 * Measures the 29 print columns. Each width is its template text measured in the surface's font,
 * and positions add up from 0.
 */
#include "print/columntable.h"

#include "print/printsurface.h"

namespace corvane {

QString columnTemplate(int column)
{
    if (column == 1)
        return QStringLiteral("XX.");
    if (column == 2 || (column >= 6 && column <= 7) || (column >= 10 && column <= 11))
        return QStringLiteral("888.");
    if (column == 3)
        return QStringLiteral("88:88.8l");
    if ((column >= 4 && column <= 5) || (column >= 8 && column <= 9))
        return QStringLiteral("88.88.");
    if (column == 19 || column == 20)
        return QStringLiteral("888k");
    // Any column not matched above ends here, including numbers outside 1..29.
    return QStringLiteral("LFO"); // 12..18 and 21..29
}

ColumnTable::ColumnTable(const PrintSurface& surface)
{
    // Example: widths 10, 20 and 30 give positions 0, 10 and 30 and a table width of 60.
    double x = 0;
    for (int k = 1; k <= kPrintColumnCount; ++k) {
        m_positions[k - 1] = x;
        m_widths[k - 1] = surface.textWidth(columnTemplate(k));
        x += m_widths[k - 1];
    }
    m_tableWidth = x;
}

} // namespace corvane
