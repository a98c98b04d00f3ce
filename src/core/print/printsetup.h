#pragma once
// The print setup panel's rules: which font is offered first, the font fit on
// every choice, the bold and italic switches, "Apply Font" keeping the chosen
// entry as PrintFontIndex and "Cancel" putting back the printer font exactly
// as it was when the panel opened.

#include "print/fontfit.h"
#include "print/printsurface.h"

#include <QStringList>
#include <optional>

namespace corvane {

class Prompt;

class PrintSetup {
public:
    // printFontIndex is the kept PrintFontIndex (settings), updated by apply().
    PrintSetup(PrintSurface& printer, Prompt& prompt, int& printFontIndex);

    struct Opening {
        QStringList fonts; // Combo1: the printer's fonts in its order
        int selected = 0;  // the entry to select (and fit)
        bool bold = false;
        bool italic = false;
    };
    // Remembers the four font settings and says what the panel shows. The
    // entry selected is the printer's current font where the list has it, else
    // the PrintFontIndex entry, else the first: the index alone would pick
    // another font once fonts are installed or removed.
    Opening open();

    // Combo1: the font fit for the chosen font; nullopt after the "can not be
    // used" message.
    std::optional<FontFit> chooseFont(const QString& name);
    // The check boxes switch the printer's bold or italic; the font is fitted
    // again, since the table's width changes with them.
    std::optional<FontFit> setBold(bool bold);
    std::optional<FontFit> setItalic(bool italic);

    // "Apply Font": the printer keeps the font; entry becomes PrintFontIndex.
    void apply(int entry);
    // "Cancel": the four settings as they were at open().
    void cancel();

    const PrintFontSettings& remembered() const { return m_remembered; }
    PrintSurface& printer() { return m_printer; }

private:
    PrintSurface& m_printer;
    Prompt& m_prompt;
    int& m_printFontIndex;
    PrintFontSettings m_remembered;
};

} // namespace corvane
