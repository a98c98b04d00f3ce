// The font fit against a surface whose table is 55.5 x size points wide
// (111 template characters, each half the size wide).
#include "print/columntable.h"
#include "print/fontfit.h"
#include "recordingsurface.h"
#include "support/scriptedprompt.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::RecordingSurface;
using corvane::test::ScriptedPrompt;

namespace {

const QString kUnusable = QStringLiteral("Font name <Plain Serif> can not be used\r\nPlease select another.");

struct FitCase {
    double pageWidth;
    int size; // 0: refused with the message
    double width;
};

class FontFitTest : public ::testing::TestWithParam<FitCase> {};

} // namespace

TEST(ColumnTable, PlacesEachColumnAtTheSummedTemplateWidths)
{
    RecordingSurface surface;
    surface.setFontSize(10); // 5 points a character
    const ColumnTable columns(surface);
    // Templates: "XX." "888." "88:88.8l" "88.88." ... "888k" "888k" "LFO" ...
    const std::vector<std::pair<int, double>> positions{{1, 0},   {2, 15},   {3, 35},   {4, 75},  {6, 135},
                                                        {8, 175}, {10, 235}, {12, 275}, {19, 380}, {21, 420},
                                                        {29, 540}};
    for (const auto& [column, x] : positions)
        EXPECT_DOUBLE_EQ(columns.position(column), x) << "column " << column;
    EXPECT_DOUBLE_EQ(columns.tableWidth(), 555);
}

TEST_P(FontFitTest, TakesTheLargestSizeNotWiderThanThePage)
{
    const FitCase c = GetParam();
    RecordingSurface surface(c.pageWidth);
    ScriptedPrompt prompt;
    const auto fit = fitPrintFont(surface, QStringLiteral("Plain Serif"), prompt);
    EXPECT_EQ(surface.fontName(), QStringLiteral("Plain Serif"));
    if (c.size == 0) {
        EXPECT_FALSE(fit.has_value());
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.last().text, kUnusable);
        return;
    }
    ASSERT_TRUE(fit.has_value());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(fit->size, c.size);
    EXPECT_DOUBLE_EQ(fit->width, c.width);
    EXPECT_DOUBLE_EQ(surface.fontSize(), c.size);
}

INSTANTIATE_TEST_SUITE_P(PageWidths, FontFitTest,
                         ::testing::Values(FitCase{540, 9, 499.5},     // 10 points would be 555 wide
                                           FitCase{555, 10, 555},      // exactly the page width still fits
                                           FitCase{555.1, 10, 555},
                                           FitCase{222.1, 4, 222},     // one step above the smallest size
                                           FitCase{1332, 24, 1332},    // the largest size, exactly
                                           FitCase{166.5, 0, 0},       // already 3 points fill the page
                                           FitCase{100, 0, 0},
                                           FitCase{1400, 0, 0}));      // 24 points still leave room

TEST(FontFit, AFontThatDoesNotGrowCanNotBeUsed)
{
    RecordingSurface surface;
    ScriptedPrompt prompt;
    EXPECT_FALSE(fitPrintFont(surface, QStringLiteral("Fixed Bitmap"), prompt).has_value());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Font name <Fixed Bitmap> can not be used\r\nPlease select another."));
    EXPECT_EQ(prompt.last().buttons, PromptButtons::Ok);
}

TEST(FontFit, AnEmptyNameKeepsTheCurrentFont)
{
    RecordingSurface surface;
    surface.setFontName(QStringLiteral("Plain Serif"));
    surface.setBold(true); // 0.55 x size a character: 61.05 x size in all
    ScriptedPrompt prompt;
    const auto fit = fitPrintFont(surface, QString(), prompt);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(surface.fontName(), QStringLiteral("Plain Serif"));
    EXPECT_EQ(fit->size, 8);
    EXPECT_TRUE(surface.bold());
}
