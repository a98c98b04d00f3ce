#pragma once
// The printed session table as a PDF document in memory, for File > Export as
// PDF and `corvane print --pdf`; the caller puts it in place by replacement.

#include "print/printsurface.h"
#include "print/sessionprint.h"

#include <QByteArray>
#include <QPageLayout>

namespace corvane {

class Prompt;

// A4, or Letter where the system measures in inches, upright, with half-inch margins.
QPageLayout defaultPageLayout();

struct SessionPdf {
    PrintResult result = PrintResult::Failed;
    QByteArray bytes; // the document when result is Printed
};

// Prints the job in the given font (its size is fitted to the page) onto pages
// of the given layout. Messages (font refused, "Printing Error") go to prompt.
SessionPdf printSessionPdf(const SessionPrintJob& job, const PrintFontSettings& font, const QPageLayout& layout,
                           Prompt& prompt);

} // namespace corvane
