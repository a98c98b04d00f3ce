#include "print/fontfit.h"

#include "manager/managermessages.h"
#include "print/columntable.h"
#include "print/printsurface.h"
#include "seams/prompt.h"

#include <cmath>

namespace corvane {

namespace {

constexpr int kSmallestSize = 3;
constexpr int kLargestSize = 24;

double tableWidthAt(PrintSurface& surface, int size)
{
    surface.setFontSize(size);
    return ColumnTable(surface).tableWidth();
}

} // namespace

std::optional<FontFit> fitPrintFont(PrintSurface& surface, const QString& fontName, Prompt& prompt)
{
    if (!fontName.isEmpty())
        surface.setFontName(fontName);
    const double pageWidth = surface.printableWidth();

    // Grow the size until the table reaches the page; previous holds the size in
    // force one step before, the last one that still left room.
    int size = kSmallestSize;
    int previous = 0;
    double width = tableWidthAt(surface, size);
    while (pageWidth > width) {
        ++size;
        if (size > kLargestSize) {
            // A font that never grows leaves the table narrower than the page.
            prompt.ask(PrintMessages::fontCannotBeUsed(fontName));
            return std::nullopt;
        }
        previous = static_cast<int>(std::lround(surface.fontSize()));
        width = tableWidthAt(surface, size);
    }
    if (previous == 0) {
        // Already the smallest size fills the page.
        prompt.ask(PrintMessages::fontCannotBeUsed(fontName));
        return std::nullopt;
    }
    if (pageWidth < width) {
        size = previous;
        width = tableWidthAt(surface, size);
    }
    return FontFit{size, width};
}

namespace PrintMessages {

PromptMessage fontCannotBeUsed(const QString& fontName)
{
    return {ManagerMessages::programTitle(),
            QStringLiteral("Font name <") + fontName + QStringLiteral("> can not be used\r\nPlease select another."),
            PromptIcon::None, PromptButtons::Ok};
}

PromptMessage printingError(const QString& description)
{
    return {QStringLiteral("Printing Error"), description, PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace PrintMessages

} // namespace corvane
