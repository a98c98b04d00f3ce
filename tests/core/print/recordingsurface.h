#pragma once
// A print surface with fixed metrics that records what is printed.
//
// Metrics, in points: every character is half the font size wide (bold adds a
// tenth), a line is 1.2 x the size high. The fonts are "Plain Sans" and
// "Plain Serif", which scale, and "Fixed Bitmap", which keeps size 10 whatever
// is set.

#include "print/printsurface.h"

#include <QList>
#include <QString>

namespace corvane::test {

struct PrintedText {
    int page = 1;
    double x = 0;
    double y = 0;
    QString text;
    double fontSize = 0;
    double maxWidth = 0;
};

struct PrintedLine {
    int page = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class RecordingSurface : public PrintSurface {
public:
    RecordingSurface(double pageWidth = 540, double pageHeight = 720);

    QStringList installedFonts() const override;
    QString fontName() const override { return m_font.name; }
    void setFontName(const QString& name) override;
    double fontSize() const override { return m_font.size; }
    void setFontSize(double points) override;
    bool bold() const override { return m_font.bold; }
    void setBold(bool bold) override { m_font.bold = bold; }
    bool italic() const override { return m_font.italic; }
    void setItalic(bool italic) override { m_font.italic = italic; }

    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    double printableWidth() const override { return m_pageWidth; }
    double printableHeight() const override { return m_pageHeight; }

    bool drawText(double x, double y, const QString& text, double maxWidth) override;
    bool drawLine(double x1, double y1, double x2, double y2) override;
    bool newPage() override;
    bool endJob() override;
    void cancelJob() override { ++cancelCount; }
    QString errorString() const override { return m_error; }

    // The n-th drawText (1-based) fails with errorText; 0 never.
    void failAtText(int n, const QString& errorText)
    {
        m_failAt = n;
        m_failError = errorText;
    }

    QList<PrintedText> texts;
    QList<PrintedLine> lines;
    int page = 1;
    int endCount = 0;
    int cancelCount = 0;

    // The texts printed at x on one page (all pages when page is 0), top to bottom.
    QStringList textsAt(double x, int onPage = 0) const;
    // The texts of the row printed at height y on a page, left to right.
    QStringList rowAt(int onPage, double y) const;
    // Distinct heights of the rows of a page, top to bottom.
    QList<double> rowHeights(int onPage) const;

private:
    PrintFontSettings m_font{QStringLiteral("Plain Sans"), 10, false, false};
    double m_pageWidth;
    double m_pageHeight;
    int m_failAt = 0;
    QString m_failError;
    QString m_error;
};

} // namespace corvane::test
