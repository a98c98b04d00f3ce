#include "print/tableprinter.h"

#include "print/printsurface.h"

namespace corvane {

namespace {

// Room kept below a row: a row may start while its top is no lower than the
// printable height less 1.1 line heights.
constexpr double kBottomRoomLines = 1.1;
constexpr double kPaddingLines = 0.2;

} // namespace

TablePrinter::TablePrinter(PrintSurface& surface, const ColumnTable& columns)
    : m_surface(surface), m_columns(columns)
{
    m_lineHeight = surface.textHeight(QStringLiteral("X"));
    m_padding = m_lineHeight * kPaddingLines;
    m_spaceWidth = surface.textWidth(QStringLiteral(" "));
}

bool TablePrinter::rowFitsAt(double y) const
{
    return y <= m_surface.printableHeight() - kBottomRoomLines * m_lineHeight;
}

bool TablePrinter::rowsFit(int count) const
{
    const double lastRowTop = m_y + m_padding + (count - 1) * m_lineHeight;
    return rowFitsAt(lastRowTop);
}

bool TablePrinter::ensureRoom(int rows)
{
    if (pageIsEmpty() || rowsFit(rows))
        return true;
    return startNewPage();
}

bool TablePrinter::printBand(const QList<PrintRow>& rows)
{
    if (rows.isEmpty())
        return true;

    double top = m_y;
    m_y += m_padding;
    for (const PrintRow& row : rows) {
        // A row that does not fit goes to the next page, unless the page is
        // still empty (a page shorter than one row would otherwise never end).
        if (!pageIsEmpty() && !rowFitsAt(m_y)) {
            if (!ruleBand(top, m_y + m_padding) || !startNewPage())
                return false;
            top = m_y;
            m_y += m_padding;
        }
        if (!printRow(row))
            return false;
        m_y += m_lineHeight;
        ++m_rowsOnPage;
    }
    m_y += m_padding;
    m_pageHeadingIsLast = m_inPageHeading;
    return ruleBand(top, m_y);
}

bool TablePrinter::printRow(const PrintRow& row)
{
    auto isBlank = [&row](int k) { return k > row.size() || row[k - 1].trimmed().isEmpty(); };
    for (int k = 1; k <= kPrintColumnCount; ++k) {
        if (isBlank(k))
            continue;
        // The cell spans the blank cells after it; a text wider than that, less
        // a space to keep it apart from the next text, is squeezed rather than
        // run over the next cell's text.
        int last = k;
        while (last < kPrintColumnCount && isBlank(last + 1))
            ++last;
        const double left = m_columns.position(k);
        const double span = m_columns.position(last) + m_columns.width(last) - left;
        if (!m_surface.drawText(left, m_y, row[k - 1], span - m_spaceWidth))
            return false;
        ++m_textsPrinted;
    }
    return true;
}

bool TablePrinter::ruleBand(double top, double bottom)
{
    // The box starts inside the margin column, half a margin from the numbers.
    const double left = m_columns.position(2) - m_columns.width(1) / 2;
    const double right = m_columns.tableWidth();
    return m_surface.drawLine(left, top, right, top) && m_surface.drawLine(left, bottom, right, bottom)
           && m_surface.drawLine(left, top, left, bottom) && m_surface.drawLine(right, top, right, bottom);
}

bool TablePrinter::startNewPage()
{
    if (!m_surface.newPage())
        return false;
    m_y = 0;
    m_rowsOnPage = 0;
    if (m_pageHeading.isEmpty() || m_inPageHeading)
        return true;
    m_inPageHeading = true;
    const bool ok = printBand(m_pageHeading);
    m_inPageHeading = false;
    return ok;
}

} // namespace corvane
