// The session grid as a table view: what the wheel, the window's size and the
// range commands do to what it shows.

#include "editorfixture.h"
#include "ui/app/edithistoryui.h"

#include <QWheelEvent>

using namespace corvane;
using namespace corvane::test;

namespace {

void turnWheel(QWidget* on, QPoint at, int notches)
{
    QWheelEvent event(at, on->mapToGlobal(at), {}, {0, -120 * notches}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(on, &event);
}

} // namespace

TEST_F(EditorWindowTest, TheWheelScrollsTheGridButLeavesTheEditorAndTheUnitAlone)
{
    open(regularSegments(100));
    showRows(10);
    viewLive();
    clickCell(2, 1);
    ASSERT_EQ(tw->session.segmentInEditor, 2);
    tw->link.queueCount = 0;
    const int topBefore = grid()->topSegment();

    turnWheel(gridViewport(), cellCenter(1, 2), 4);
    EXPECT_GT(grid()->topSegment(), topBefore + 4) << "four notches scroll several rows each";
    EXPECT_EQ(cellText(1, 0), QString::number(grid()->topSegment()));
    EXPECT_EQ(tw->session.segmentInEditor, 2);
    EXPECT_EQ(segmentSlider()->value(), 2);
    EXPECT_EQ(tw->link.queueCount, 0) << "scrolling sends nothing to the unit";

    // A click on a row scrolled into view edits that row's segment.
    const int shown = grid()->topSegment() + 1;
    clickCell(2, 1);
    EXPECT_EQ(tw->session.segmentInEditor, shown);
    // Moving the editor brings its segment back into sight.
    QTest::keyClick(grid()->grid(), Qt::Key_Home);
    EXPECT_EQ(grid()->topSegment(), 1);
}

TEST_F(EditorWindowTest, ATallerWindowShowsMoreRowsThanTheOldLimitAndTheSliderOnlyWhenNeeded)
{
    open(regularSegments(60));
    const int rowsBefore = tw->editor.visibleRows;
    window->resize(window->width(), window->height() + 40 * grid()->grid()->rowHeight());
    QCoreApplication::processEvents();
    const int rows = tw->editor.visibleRows;
    EXPECT_GT(rows, std::max(rowsBefore, kMaxVisibleRows));
    EXPECT_EQ(rows, grid()->rowsShown());
    EXPECT_EQ(cellText(rows, 0), QString::number(rows));
    EXPECT_TRUE(segmentSlider()->isVisible());

    // With every segment in sight the segment slider goes; the last row stays the last segment.
    window->resize(window->width(), window->height() + 30 * grid()->grid()->rowHeight());
    QCoreApplication::processEvents();
    EXPECT_FALSE(segmentSlider()->isVisible());
    editor->moveToSegment(60);
    EXPECT_EQ(grid()->topSegment(), 1);
    EXPECT_EQ(cellText(60, 0), QStringLiteral("60"));

    // Shrunk again, paging moves by the rows now shown.
    window->resize(window->width(), window->minimumHeight());
    QCoreApplication::processEvents();
    EXPECT_EQ(tw->editor.visibleRows, std::max(grid()->rowsShown(), kMinVisibleRows));
    QTest::keyClick(grid()->grid(), Qt::Key_Home);
    QTest::keyClick(grid()->grid(), Qt::Key_PageDown);
    EXPECT_EQ(tw->session.segmentInEditor, 1 + tw->editor.visibleRows);
}

TEST_F(EditorWindowTest, AnOptionSetInAllSelectedSegmentsShowsInItsGridColumn)
{
    ui::installEditHistoryUi(*window);
    open(regularSegments(8));
    dragOverGrid(2, 1, 3); // segments 2..5
    ASSERT_EQ(tw->session.selectionStart, 2);
    ASSERT_EQ(tw->session.selectionFinish, 5);
    const int syncColumn = kGridFirstOptionColumn + 3;
    ASSERT_EQ(kGridOptionColumns[3].option, OptSync);
    ASSERT_TRUE(buffer()->option(OptSync)->isEnabled());

    QTest::mouseClick(buffer()->option(OptSync), Qt::RightButton);
    for (int n = 1; n <= 8; ++n) {
        const bool flagged = optionFlagSet(stored(n), OptSync);
        EXPECT_EQ(flagged, n >= 2 && n <= 5) << n;
        EXPECT_EQ(grid()->model()->index(n - 1, syncColumn).data().toString(),
                  flagged ? QStringLiteral("\u2713") : QString())
            << "the grid shows segment " << n << " as stored";
    }
    // Undo takes the flags back, and the grid with them, without being told.
    QTest::keySequence(window.get(), QKeySequence::Undo);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(grid()->model()->index(n - 1, syncColumn).data().toString(), QString()) << n;
}

TEST_F(EditorWindowTest, DraggingPastTheBottomRowScrollsAndSelectsOnward)
{
    open(regularSegments(80));
    const int rows = tw->editor.visibleRows;
    // From the top row to two rows below the last one shown.
    dragOverGrid(1, 2, rows + 1);
    EXPECT_EQ(tw->session.selectionStart, 1);
    EXPECT_EQ(tw->session.selectionFinish, rows + 2);
    EXPECT_EQ(tw->session.segmentInEditor, rows + 2);
    EXPECT_EQ(grid()->topSegment(), 3) << "the grid scrolled to keep the reached segment in sight";
    EXPECT_EQ(grid()->selectionFinishLabel()->text(), QString::number(rows + 2));
}

TEST_F(EditorWindowTest, TheSetAllSliderAndItsEntryStayClearOfTheGrid)
{
    open(regularSegments(30));
    for (int param : {1, 5, 10, 11}) {
        QTest::mouseClick(grid()->setAllLabel(param), Qt::LeftButton);
        ASSERT_TRUE(valueSlider()->isVisible()) << param;
        QTest::keyClick(valueSlider(), '1'); // the entry box shows what is typed
        const QRect gridArea(grid()->grid()->mapTo(window.get(), QPoint(0, 0)), grid()->grid()->size());
        for (QWidget* floating : {static_cast<QWidget*>(valueSlider()), static_cast<QWidget*>(editor->entryBox())}) {
            if (!floating->isVisible())
                continue;
            const QRect at(floating->mapTo(window.get(), QPoint(0, 0)), floating->size());
            EXPECT_FALSE(at.intersects(gridArea)) << floating->objectName().toStdString() << " over the grid, set-all " << param;
        }
        QTest::keyClick(valueSlider(), Qt::Key_Escape);
    }
}
