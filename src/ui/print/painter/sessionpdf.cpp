/*
 * Builds a whole PDF document in a byte array by running the shared session printing on a painted
 * surface over a QPdfWriter. It also picks the default page layout from the system's measurement
 * system. A result other than Printed leaves no bytes.
 */
#include "ui/print/painter/sessionpdf.h"

#include "ui/print/painter/paintedprintsurface.h"

#include <QBuffer>
#include <QLocale>
#include <QPdfWriter>

namespace corvane {

namespace {

constexpr int kPdfResolution = 1200; // dots per inch, as a printer driver would lay it out

} // namespace

QPageLayout defaultPageLayout()
{
    const bool inches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
}

SessionPdf printSessionPdf(const SessionPrintJob& job, const PrintFontSettings& font, const QPageLayout& layout,
                           Prompt& prompt)
{
    SessionPdf pdf;
    QBuffer buffer(&pdf.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the surface and then the writer at its closing brace, in
        // reverse order of declaration, before the result is checked.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(layout);
        writer.setTitle(job.sessionName);
        writer.setCreator(QStringLiteral("Corvane Session Editor"));
        PaintedPrintSurface surface(&writer);
        surface.setStartError(QStringLiteral("The PDF document could not be started."));
        applyPrintFont(surface, font);
        pdf.result = printSession(surface, prompt, job);
    }
    // A failed or cancelled job discards whatever was written, so the caller gets a complete
    // document or an empty array.
    if (pdf.result != PrintResult::Printed)
        pdf.bytes.clear();
    return pdf;
}

} // namespace corvane
