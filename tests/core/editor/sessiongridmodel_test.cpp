// The session as the grid's table: it follows the document without being told,
// and its roles follow the editor and the selection.
#include "editor/sessiongridmodel.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class SessionGridModelTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    QString path = tw.path(QStringLiteral("s.KR2"));

    void open(const std::vector<SegmentRecord>& records)
    {
        writeSession(path, records);
        ASSERT_TRUE(tw->document.openChosenFile(path));
    }
    // text, role and markerAbove take 1-based segment numbers, and text takes an editor param
    // number, which gridColumnOfParam maps to its grid column.
    static QString text(const SessionGridModel& m, int segment, int param)
    {
        return m.index(segment - 1, gridColumnOfParam(param)).data().toString();
    }
    static RowRole role(const SessionGridModel& m, int segment)
    {
        return static_cast<RowRole>(m.index(segment - 1, 0).data(SessionGridModel::RowRoleRole).toInt());
    }
    static bool markerAbove(const SessionGridModel& m, int segment)
    {
        return m.index(segment - 1, 0).data(SessionGridModel::MarkerAboveRole).toBool();
    }
};

} // namespace

TEST_F(SessionGridModelTest, ColumnsReadNumberTimeThenEachValuesStartAndFinish)
{
    auto records = regularSegments(2);
    records[1].Ch1FreqStart = 7.83f;
    records[1].PitchFinish = 321;
    open(records);
    SessionGridModel model(tw->document, tw->editor);
    ASSERT_EQ(model.rowCount(), 2);
    // Params 0 and 11 are the number and time columns, 1 is the LFO #1 start and 10 the pitch
    // finish.
    const QStringList header = {text(model, 2, 0), text(model, 2, 11), text(model, 2, 1), text(model, 2, 10)};
    EXPECT_EQ(header, (QStringList{QStringLiteral("2"), records[1].segTimeText(), QStringLiteral("7.83"),
                                   QStringLiteral("321")}));
    // Left to right: No., Time, LFO #1 start, LFO #1 finish, ...
    EXPECT_EQ(gridParamOfColumn(1), 11);
    EXPECT_EQ(gridParamOfColumn(2), 1);
    EXPECT_EQ(gridParamOfColumn(3), 6);
    EXPECT_EQ(gridParamOfColumn(kGridValueColumns - 1), 10);
}

TEST_F(SessionGridModelTest, FollowsWritesAndStructuralChangesWithoutBeingTold)
{
    open(regularSegments(5));
    SessionGridModel model(tw->document, tw->editor);
    std::vector<int> changedRows;
    int resets = 0;
    // The model must emit dataChanged for a row written through the document, without the test
    // calling the model.
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex&) { changedRows.push_back(first.row()); });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    SegmentRecord r = readSession(path).at(2);
    r.Ch1BriteStart = 3;
    setOptionFlag(r, OptSync, true);
    // writeSegment takes a 1-based segment number, so segment 3 is model row 2.
    ASSERT_TRUE(tw->document.writeSegment(3, r));
    EXPECT_EQ(text(model, 3, 2), QStringLiteral("3"));
    const int syncColumn = kGridFirstOptionColumn + 3;
    // Option columns start at kGridFirstOptionColumn, and a set flag shows as a check mark.
    EXPECT_EQ(model.index(2, syncColumn).data().toString(), QStringLiteral("\u2713"));
    ASSERT_FALSE(changedRows.empty());
    EXPECT_EQ(changedRows.front(), 2);

    // The file replaced by a shorter one (as a cut does) and reopened.
    writeSession(path, regularSegments(3));
    // Replacing the file and reopening must reset the model exactly once, and closing the file
    // leaves it with no rows.
    ASSERT_TRUE(tw->document.reopenAfterReplace());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 3);
    tw->document.closeFile();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(SessionGridModelTest, RolesFollowTheEditorTheSelectionAndTheBiofeedbackPair)
{
    auto records = regularSegments(6);
    records[3] = specialSegment(SegmentKind::Biofeedback1, 4);
    records[4] = specialSegment(SegmentKind::Biofeedback2, 5);
    open(records);
    SessionGridModel model(tw->document, tw->editor);
    tw->session.segmentInEditor = 2;
    tw->session.selectionStart = 2;
    tw->session.selectionFinish = 4;
    // Roles are recomputed on refreshHighlights, which is why the test calls it after each change
    // to the session's editor or selection fields.
    model.refreshHighlights();
    EXPECT_EQ(role(model, 1), RowRole::Normal);
    EXPECT_EQ(role(model, 2), RowRole::Editor);
    EXPECT_EQ(role(model, 3), RowRole::Selected);
    // Segment 4 is inside the selection but shows as Special, with "-" in its value columns.
    EXPECT_EQ(role(model, 4), RowRole::Special);
    EXPECT_TRUE(markerAbove(model, 2));
    EXPECT_EQ(text(model, 4, 11), QStringLiteral("BF Seg1"));
    EXPECT_EQ(text(model, 4, 1), QStringLiteral("-"));

    // The editor on the pair's second record: the marker stands above the pair.
    tw->session.segmentInEditor = 5;
    model.refreshHighlights();
    EXPECT_FALSE(markerAbove(model, 2));
    EXPECT_FALSE(markerAbove(model, 5));
    // With the editor on segment 5, the BF Seg2, the marker moves to segment 4 so it stands above
    // the whole pair.
    EXPECT_TRUE(markerAbove(model, 4));

    // The insertion work marks the editor's row with "x" until it is done.
    tw->session.segmentInEditor = 3;
    tw->editor.insertMarkActive = true;
    model.refreshHighlights();
    // While insertMarkActive is set, the number column of the editor's row reads x instead of its
    // number.
    EXPECT_EQ(text(model, 3, 0), QStringLiteral("x"));
    tw->editor.insertMarkActive = false;
    model.refreshHighlights();
    EXPECT_EQ(text(model, 3, 0), QStringLiteral("3"));

    // setPlayingSegment takes a 1-based number, so segment 6 is model row 5.
    model.setPlayingSegment(6);
    EXPECT_TRUE(model.index(5, 0).data(SessionGridModel::PlayingRole).toBool());
    EXPECT_FALSE(model.index(4, 0).data(SessionGridModel::PlayingRole).toBool());
}
