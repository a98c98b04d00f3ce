/*
 * Prints text and ruling lines through a QPainter on a paged paint device. The painter is begun
 * lazily by ensureStarted on the first draw or page call, which also sets the current font and a
 * half-point black pen; endJob ends it, and cancelJob runs the abort callback before ending it.
 * Font setters change m_font and push the effective font to an active painter, where font() swaps
 * in the nearest available size for bitmap fonts. Widths and heights come from font metrics for
 * the device, so they match what is drawn. Failures store a message in m_error and return false.
 */
#include "ui/print/painter/paintedprintsurface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPen>
#include <cmath>

namespace corvane {

namespace {

// Ruling lines half a point wide.
constexpr double kLineWidthPoints = 0.5;

} // namespace

PaintedPrintSurface::PaintedPrintSurface(QPagedPaintDevice* device) : m_device(device)
{
    // Kept apart from m_error so it is copied there only when begin fails.
    m_startError = QStringLiteral("The printer could not be started.");
}

PaintedPrintSurface::~PaintedPrintSurface()
{
    // Ends a job left open, so the device is never left with an active painter.
    if (m_painter.isActive())
        m_painter.end();
}

QStringList PaintedPrintSurface::installedFonts() const
{
    return QFontDatabase::families();
}

QString PaintedPrintSurface::fontName() const
{
    return QFontInfo(m_font).family();
}

void PaintedPrintSurface::setFontName(const QString& name)
{
    m_font.setFamilies({name});
    fontChanged();
}

double PaintedPrintSurface::fontSize() const
{
    const double wanted = m_font.pointSizeF();
    const QString family = fontName();
    if (QFontDatabase::isScalable(family))
        return wanted;
    // A bitmap font has only its own sizes: the nearest one is used.
    const QList<int> sizes = QFontDatabase::pointSizes(family);
    if (sizes.isEmpty())
        return wanted;
    int nearest = sizes.first();
    for (int size : sizes) {
        // Strict < keeps the earlier size on a tie. Example: sizes 8, 10, 12 and wanted 11 give
        // 10.
        if (std::abs(size - wanted) < std::abs(nearest - wanted))
            nearest = size;
    }
    return nearest;
}

void PaintedPrintSurface::setFontSize(double points)
{
    // Zero or negative sizes are ignored, but an active painter still gets the current font.
    if (points > 0)
        m_font.setPointSizeF(points);
    fontChanged();
}

void PaintedPrintSurface::setBold(bool bold)
{
    m_font.setBold(bold);
    fontChanged();
}

void PaintedPrintSurface::setItalic(bool italic)
{
    m_font.setItalic(italic);
    fontChanged();
}

QFont PaintedPrintSurface::font() const
{
    QFont used = m_font;
    used.setPointSizeF(fontSize());
    return used;
}

void PaintedPrintSurface::fontChanged()
{
    if (m_painter.isActive())
        m_painter.setFont(font());
}

double PaintedPrintSurface::textWidth(const QString& text) const
{
    return QFontMetricsF(font(), m_device).horizontalAdvance(text);
}

double PaintedPrintSurface::textHeight(const QString&) const
{
    // The height is the font's line height and does not depend on the text.
    return QFontMetricsF(font(), m_device).height();
}

double PaintedPrintSurface::printableWidth() const
{
    return m_device->width();
}

double PaintedPrintSurface::printableHeight() const
{
    return m_device->height();
}

bool PaintedPrintSurface::ensureStarted()
{
    if (m_painter.isActive())
        return true;
    if (!m_painter.begin(m_device)) {
        m_error = m_startError;
        return false;
    }
    m_painter.setFont(font());
    // The width is in device pixels: at 600 dpi, 0.5 × 600 / 72 ≈ 4.17.
    m_painter.setPen(QPen(Qt::black, kLineWidthPoints * m_device->logicalDpiY() / 72.0));
    return true;
}

bool PaintedPrintSurface::drawText(double x, double y, const QString& text, double maxWidth)
{
    if (!ensureStarted())
        return false;
    // The surface's y is the top of the line; the painter writes on the baseline.
    const QFontMetricsF metrics(font(), m_device);
    const QPointF baseline(x, y + metrics.ascent());
    const double width = metrics.horizontalAdvance(text);
    // A maxWidth of zero or less means no limit.
    if (width <= maxWidth || maxWidth <= 0) {
        m_painter.drawText(baseline, text);
        return true;
    }
    m_painter.save();
    m_painter.translate(baseline);
    // Too-wide text is squeezed horizontally only: width 200 into maxWidth 150 scales x by 0.75.
    // save and restore keep the scale from affecting later drawing.
    m_painter.scale(maxWidth / width, 1.0);
    m_painter.drawText(QPointF(0, 0), text);
    m_painter.restore();
    return true;
}

bool PaintedPrintSurface::drawLine(double x1, double y1, double x2, double y2)
{
    if (!ensureStarted())
        return false;
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    return true;
}

bool PaintedPrintSurface::newPage()
{
    if (!ensureStarted())
        return false;
    if (!m_device->newPage()) {
        m_error = QStringLiteral("A new page could not be started.");
        return false;
    }
    return true;
}

bool PaintedPrintSurface::endJob()
{
    // A job that never started has nothing to finish, which counts as success.
    if (!m_painter.isActive())
        return true; // nothing was printed
    if (!m_painter.end()) {
        m_error = QStringLiteral("The pages could not be finished.");
        return false;
    }
    return true;
}

void PaintedPrintSurface::cancelJob()
{
    // The abort callback, if set, runs before the painter is ended.
    if (m_abort)
        m_abort();
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace corvane
