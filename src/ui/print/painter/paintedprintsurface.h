#pragma once
// The print surface on a paged paint device: a QPrinter for the system's
// printers and the print preview, a QPdfWriter for PDF files. Lengths are the
// device's pixels; the printable area is the page less its margins. The job
// (the painter) starts with the first output.

#include "print/printsurface.h"

#include <QFont>
#include <QPainter>
#include <functional>

class QPagedPaintDevice;

namespace corvane {

class PaintedPrintSurface : public PrintSurface {
public:
    // The device must outlive the surface.
    explicit PaintedPrintSurface(QPagedPaintDevice* device);
    ~PaintedPrintSurface() override;

    // Called by cancelJob before the painter ends, so that a printer can drop
    // the pages it holds (QPrinter::abort).
    void setAbortHandler(std::function<void()> handler) { m_abort = std::move(handler); }
    // The description of a device that refuses to start ("the printer ...").
    void setStartError(const QString& text) { m_startError = text; }

    QStringList installedFonts() const override;
    // The family the device really uses: a name that is no installed family
    // (a generic one such as "Sans Serif") reads back as its substitute.
    QString fontName() const override;
    void setFontName(const QString& name) override;
    double fontSize() const override;
    void setFontSize(double points) override;
    bool bold() const override { return m_font.bold(); }
    void setBold(bool bold) override;
    bool italic() const override { return m_font.italic(); }
    void setItalic(bool italic) override;

    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    double printableWidth() const override;
    double printableHeight() const override;

    bool drawText(double x, double y, const QString& text, double maxWidth) override;
    bool drawLine(double x1, double y1, double x2, double y2) override;
    bool newPage() override;
    bool endJob() override;
    void cancelJob() override;
    QString errorString() const override { return m_error; }

    // The font as it is drawn (the size in force).
    QFont font() const;

private:
    bool ensureStarted();
    void fontChanged();

    QPagedPaintDevice* m_device;
    QFont m_font;
    QPainter m_painter;
    std::function<void()> m_abort;
    QString m_startError;
    QString m_error;
};

} // namespace corvane
