/*
 * A test print surface whose fonts and metrics follow fixed formulas. Each drawing call is
 * appended to a public list, tagged with the current page counter. The query helpers group those
 * records back into columns and rows for assertions. failAtText arms drawText to fail from a
 * chosen call on and to report a set error string.
 */
#include "recordingsurface.h"

#include <algorithm>

namespace corvane::test {

RecordingSurface::RecordingSurface(double pageWidth, double pageHeight)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight)
{
}

QStringList RecordingSurface::installedFonts() const
{
    return {QStringLiteral("Plain Sans"), QStringLiteral("Plain Serif"), QStringLiteral("Fixed Bitmap")};
}

void RecordingSurface::setFontName(const QString& name)
{
    m_font.name = name;
    // Fixed Bitmap snaps to 10 points, and setFontSize leaves it there afterwards.
    if (name == QLatin1String("Fixed Bitmap"))
        m_font.size = 10;
}

void RecordingSurface::setFontSize(double points)
{
    if (m_font.name != QLatin1String("Fixed Bitmap"))
        m_font.size = points;
}

double RecordingSurface::textWidth(const QString& text) const
{
    // Example: at 9 points plain a character is 4.5 points wide; bold makes it 4.95.
    return text.size() * m_font.size * (m_font.bold ? 0.55 : 0.5);
}

double RecordingSurface::textHeight(const QString&) const
{
    return m_font.size * 1.2;
}

bool RecordingSurface::drawText(double x, double y, const QString& text, double maxWidth)
{
    // Counts the texts already recorded plus this one, so failAtText(12) fails the 12th call. A
    // failed call records nothing, so every later call fails as well.
    if (m_failAt > 0 && static_cast<int>(texts.size()) + 1 == m_failAt) {
        m_error = m_failError;
        return false;
    }
    texts.append({page, x, y, text, m_font.size, maxWidth});
    return true;
}

bool RecordingSurface::drawLine(double x1, double y1, double x2, double y2)
{
    lines.append({page, x1, y1, x2, y2});
    return true;
}

bool RecordingSurface::newPage()
{
    ++page;
    return true;
}

bool RecordingSurface::endJob()
{
    ++endCount;
    return true;
}

QStringList RecordingSurface::textsAt(double x, int onPage) const
{
    QStringList result;
    for (const PrintedText& t : texts) {
        // Adding 1 to both sides lets qFuzzyCompare match an x of 0, which it can not compare
        // against 0 directly.
        if (qFuzzyCompare(t.x + 1, x + 1) && (onPage == 0 || t.page == onPage))
            result << t.text;
    }
    return result;
}

QStringList RecordingSurface::rowAt(int onPage, double y) const
{
    QList<PrintedText> row;
    for (const PrintedText& t : texts) {
        if (t.page == onPage && qFuzzyCompare(t.y + 1, y + 1))
            row << t;
    }
    // stable_sort keeps drawing order for texts that share an x.
    std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    QStringList result;
    for (const PrintedText& t : row)
        result << t.text;
    return result;
}

QList<double> RecordingSurface::rowHeights(int onPage) const
{
    QList<double> heights;
    for (const PrintedText& t : texts) {
        // A height is added only when it differs from the last one added, so this relies on rows
        // being drawn top to bottom; a row revisited after another would be listed twice.
        if (t.page == onPage && (heights.isEmpty() || !qFuzzyCompare(heights.back() + 1, t.y + 1)))
            heights << t.y;
    }
    return heights;
}

} // namespace corvane::test
