/*
 * Checks the print font setup against a recording surface. Opening offers the installed fonts and
 * selects one. Each font, bold or italic change refits the size so the table fits the page. Apply
 * stores the chosen list entry in the caller's index, and cancel restores the font as it was at
 * opening.
 */
#include "print/printsetup.h"
#include "recordingsurface.h"
#include "support/scriptedprompt.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::RecordingSurface;
using corvane::test::ScriptedPrompt;

TEST(PrintSetup, CancelPutsBackNameSizeBoldAndItalicAsTheyWereAtOpening)
{
    RecordingSurface printer;
    // Bold, italic and a fractional size are all set, so cancel has to restore every field, not
    // just the name.
    const PrintFontSettings before{QStringLiteral("Plain Serif"), 9.5, true, true};
    applyPrintFont(printer, before);
    ScriptedPrompt prompt;
    int index = 1;
    PrintSetup setup(printer, prompt, index);
    setup.open();
    setup.chooseFont(QStringLiteral("Plain Sans"));
    setup.setBold(false);
    setup.setItalic(false);
    ASSERT_NE(currentPrintFont(printer), before);
    setup.cancel();
    EXPECT_EQ(currentPrintFont(printer), before);
    // Cancel leaves the caller's index as it was.
    EXPECT_EQ(index, 1);
}

TEST(PrintSetup, OpeningSelectsThePrintersFontElseTheKeptIndexElseTheFirst)
{
    struct Case {
        const char* printerFont;
        int printFontIndex;
        int selected;
    };
    // Fonts: 0 "Plain Sans", 1 "Plain Serif", 2 "Fixed Bitmap".
    const Case cases[] = {{"Plain Serif", 1, 1}, {"Plain Serif", 0, 1}, {"Gone Face", 2, 2},
                          {"Gone Face", 3, 0},   {"Gone Face", -1, 0}};
    for (const Case& c : cases) {
        RecordingSurface printer;
        printer.setFontName(QString::fromLatin1(c.printerFont));
        ScriptedPrompt prompt;
        int index = c.printFontIndex;
        PrintSetup setup(printer, prompt, index);
        const PrintSetup::Opening opening = setup.open();
        EXPECT_EQ(opening.fonts, printer.installedFonts());
        EXPECT_EQ(opening.selected, c.selected) << c.printerFont << ", index " << c.printFontIndex;
    }
}

TEST(PrintSetup, ApplyKeepsTheChosenEntryAndTheFittedFont)
{
    RecordingSurface printer;
    ScriptedPrompt prompt;
    int index = 0;
    PrintSetup setup(printer, prompt, index);
    setup.open();
    const auto fit = setup.chooseFont(QStringLiteral("Plain Serif"));
    ASSERT_TRUE(fit.has_value());
    // A plain 9-point font is the fitted size on the default 540-point width.
    EXPECT_EQ(fit->size, 9);
    setup.apply(1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(currentPrintFont(printer), (PrintFontSettings{QStringLiteral("Plain Serif"), 9, false, false}));
}

TEST(PrintSetup, BoldFitsTheFontAgainForTheWiderTable)
{
    RecordingSurface printer;
    ScriptedPrompt prompt;
    int index = 0;
    PrintSetup setup(printer, prompt, index);
    setup.open();
    EXPECT_EQ(setup.chooseFont(QStringLiteral("Plain Sans"))->size, 9);
    // Bold widens each character by a tenth on this surface, so 9 points no longer fits and the
    // size drops to 8; clearing bold brings back 9.
    EXPECT_EQ(setup.setBold(true)->size, 8);
    EXPECT_TRUE(printer.bold());
    EXPECT_EQ(setup.setBold(false)->size, 9);
}
