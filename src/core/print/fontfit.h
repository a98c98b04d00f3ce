#pragma once
// The font fit: the largest whole point size from 3 to 24 at which the printed
// table is not wider than the page, for the setup panel and before printing.

#include <optional>

#include <QString>

namespace corvane {

class Prompt;
class PrintSurface;
struct PromptMessage;

struct FontFit {
    int size = 0;        // points
    double width = 0;    // table width at that size, in surface units
};

// Sets the surface's font name to fontName (unless empty) and its size to the
// fitted size. When no size fits - the smallest table already fills the page,
// or the table stays narrower than the page up to 24 points because the font
// does not grow - the "can not be used" message is shown and nullopt returned;
// the surface then keeps the last size tried.
std::optional<FontFit> fitPrintFont(PrintSurface& surface, const QString& fontName, Prompt& prompt);

namespace PrintMessages {
PromptMessage fontCannotBeUsed(const QString& fontName);
PromptMessage printingError(const QString& description);
} // namespace PrintMessages

} // namespace corvane
