/*
 * Keeps references to the printer, the prompt and the kept font index, so every call acts on the
 * live printer and the caller's setting. open() takes a snapshot of the four font settings. The
 * font and style calls change the printer and then fit again. apply() stores only the entry, and
 * cancel() writes the snapshot back; called before open(), it writes default-constructed settings.
 */
#include "print/printsetup.h"

namespace corvane {

PrintSetup::PrintSetup(PrintSurface& printer, Prompt& prompt, int& printFontIndex)
    : m_printer(printer), m_prompt(prompt), m_printFontIndex(printFontIndex)
{
}

PrintSetup::Opening PrintSetup::open()
{
    m_remembered = currentPrintFont(m_printer);
    Opening opening;
    opening.fonts = m_printer.installedFonts();
    opening.bold = m_printer.bold();
    opening.italic = m_printer.italic();
    // indexOf gives -1 when the printer's font is missing from the list, which falls through to
    // the kept index; an index out of range, as with an empty list, falls back to 0.
    const int current = static_cast<int>(opening.fonts.indexOf(m_printer.fontName()));
    if (current >= 0)
        opening.selected = current;
    else if (m_printFontIndex >= 0 && m_printFontIndex < opening.fonts.size())
        opening.selected = m_printFontIndex;
    else
        opening.selected = 0;
    return opening;
}

std::optional<FontFit> PrintSetup::chooseFont(const QString& name)
{
    return fitPrintFont(m_printer, name, m_prompt);
}

std::optional<FontFit> PrintSetup::setBold(bool bold)
{
    m_printer.setBold(bold);
    // Fits again under the printer's own current name, since only the style changed.
    return fitPrintFont(m_printer, m_printer.fontName(), m_prompt);
}

std::optional<FontFit> PrintSetup::setItalic(bool italic)
{
    m_printer.setItalic(italic);
    return fitPrintFont(m_printer, m_printer.fontName(), m_prompt);
}

void PrintSetup::apply(int entry)
{
    // The printer is not touched here; it keeps whatever the last fit left on it.
    m_printFontIndex = entry;
}

void PrintSetup::cancel()
{
    applyPrintFont(m_printer, m_remembered);
}

} // namespace corvane
