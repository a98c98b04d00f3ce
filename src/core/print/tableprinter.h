#pragma once
// Puts rows on the pages of a print surface: each cell at its column's
// position, rows collected in ruled bands of up to 8, and a new page whenever
// the next row would come closer to the bottom than 1.1 line heights. Every
// page after the first starts with the page heading rows.

#include "print/columntable.h"
#include "print/printrows.h"

#include <QList>

namespace corvane {

class PrintSurface;

constexpr int kMaxBandRows = 8;

class TablePrinter {
public:
    TablePrinter(PrintSurface& surface, const ColumnTable& columns);

    // Rows printed first on every new page (as their own band).
    void setPageHeading(const QList<PrintRow>& rows) { m_pageHeading = rows; }

    // Prints up to kMaxBandRows rows as one band with ruling lines around it;
    // a band that reaches the bottom of the page goes on on the next one.
    // False when the surface failed.
    bool printBand(const QList<PrintRow>& rows);

    // Starts a new page when fewer than `rows` rows still fit on this one (and
    // it has something on it), so that rows that belong together stay together.
    bool ensureRoom(int rows);

    // The band printed last was the page heading (which a new page just printed).
    bool pageHeadingIsLast() const { return m_pageHeadingIsLast; }
    bool anythingPrinted() const { return m_textsPrinted > 0; }

private:
    bool printRow(const PrintRow& row);
    bool startNewPage();
    bool ruleBand(double top, double bottom);
    bool rowFitsAt(double y) const;
    bool rowsFit(int count) const;
    bool pageIsEmpty() const { return m_rowsOnPage == 0; }

    PrintSurface& m_surface;
    const ColumnTable& m_columns;
    QList<PrintRow> m_pageHeading;
    double m_lineHeight = 0; // printed height of "X": the row pitch
    double m_padding = 0;    // between a ruling line and the text
    double m_spaceWidth = 0; // kept free between the texts of two cells
    double m_y = 0;          // top of the next band, from the top of the page
    int m_rowsOnPage = 0;
    int m_textsPrinted = 0;
    bool m_pageHeadingIsLast = false;
    bool m_inPageHeading = false;
};

} // namespace corvane
