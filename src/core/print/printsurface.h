#pragma once
// The printer as the table printing sees it: a current font (name, size, bold,
// italic), text measurement, the printable area, text and line output, page
// breaks, and the end or cancel of the job. Lengths are in the surface's own
// units (device pixels of a printer, points of a test surface); the printing
// only ever compares and adds them.
//
// The painter implementation (printers and PDF) lives in ui/print/painter; the
// tests use a recording surface with fixed metrics.

#include <QString>
#include <QStringList>

namespace corvane {

// The four font settings of the printer, as the settings file keeps them and
// the setup panel restores them on Cancel.
struct PrintFontSettings {
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;

    bool operator==(const PrintFontSettings&) const = default;
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // The fonts the printer offers, in its own order.
    virtual QStringList installedFonts() const = 0;

    virtual QString fontName() const = 0;
    virtual void setFontName(const QString& name) = 0;
    // The size in force, in points: a font that cannot be scaled keeps the
    // nearest size it has, so this may differ from what was set.
    virtual double fontSize() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual bool bold() const = 0;
    virtual void setBold(bool bold) = 0;
    virtual bool italic() const = 0;
    virtual void setItalic(bool italic) = 0;

    // Printed width and line height of a text in the current font.
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text) const = 0;
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;

    // Output, relative to the top left of the printable area; y is the top of
    // the text's line. A text wider than maxWidth is drawn narrower, squeezed
    // to that width. The first output starts the job. False when the job
    // failed; errorString() then describes why.
    virtual bool drawText(double x, double y, const QString& text, double maxWidth) = 0;
    virtual bool drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual bool newPage() = 0;
    // Ends the job (the pages go to the printer or file); false on failure.
    virtual bool endJob() = 0;
    // Abandons the job: nothing more reaches the printer.
    virtual void cancelJob() = 0;
    virtual QString errorString() const = 0;
};

inline PrintFontSettings currentPrintFont(const PrintSurface& surface)
{
    return {surface.fontName(), surface.fontSize(), surface.bold(), surface.italic()};
}

inline void applyPrintFont(PrintSurface& surface, const PrintFontSettings& font)
{
    surface.setFontName(font.name);
    surface.setFontSize(font.size);
    surface.setBold(font.bold);
    surface.setItalic(font.italic);
}

} // namespace corvane
