#include "core/tableedit/tablelayout.h"
#include "session/selection.h"
#include "session/tableedit_rules.h"

#include <gtest/gtest.h>
#include <set>

using namespace corvane;
using namespace corvane::test;

namespace {

QString titleOf(const Refusal& refusal) { return refusal ? refusal->title : QString(); }

// ---------------------------------------------------------------- deletion

struct DeletionCase {
    const char* layout;
    int start;
    int end;
    const char* title; // empty: allowed
    const char* remaining;
};

TEST(DeleteRangeChecked, RefusalsAndAllowedDeletions)
{
    const DeletionCase cases[] = {
        // (2) the whole session
        {"RR", 1, 2, "Deletion error (2)!", ""},
        // (3) the tail when the segment before it is special
        {"RSR", 3, 3, "Deletion error (3)!", ""},
        {"RBR", 4, 4, "Deletion error (3)!", ""},
        {"RSRR", 3, 4, "Deletion error (3)!", ""},
        // the tail after a regular segment is fine
        {"RRSR", 3, 4, "", "RR"},
        // (4) no regular segment would be left (reachable only in a broken table)
        {"RS", 1, 1, "Deletion error (4)!", ""},
        // (5) the regular segment between two pairs
        {"RBRBR", 4, 4, "Deletion error (5)!", ""},
        // (6) the regular segment between two supplemental segments
        {"RSRSR", 3, 3, "Deletion error (6)!", ""},
        // between a supplemental segment and a following pair: carried out ...
        {"RSRBR", 3, 3, "", "RSBR"},
        // ... unless a supplemental segment follows the pair ...
        {"RSRBSR", 3, 3, "Deletion error (6)!", ""},
        // ... or a pair precedes the supplemental segment
        {"RBSRBR", 5, 5, "Deletion error (5)!", ""},
        // a pair, then the range, then a supplemental segment
        {"RBRSR", 4, 4, "", "RBSR"},
        {"RBRSBR", 4, 4, "Deletion error (5)!", ""},
        {"RSBRSR", 5, 5, "Deletion error (6)!", ""},
        // a range ending on "BF Seg1" takes the whole pair
        {"RBR", 1, 2, "", "R"},
        {"RRBR", 2, 3, "", "RR"},
        // a pair left with nothing after it, or completed at the end: corrupt
        {"RR1", 2, 2, "Deletion error (1)!", ""},
        {"RRB", 2, 3, "Deletion error (1)!", ""},
        // a range starting on "BF Seg2" would tear the pair apart
        {"RBR", 3, 3, "Deletion error (1)!", ""},
        // first segments go while a regular segment remains
        {"SRR", 1, 2, "", "R"},
        {"RSR", 1, 1, "", "SR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.start) + ".." + std::to_string(c.end));
        const SegmentTable table = tableOf(c.layout);
        int end = c.end;
        const Refusal refusal = DeleteRangeChecked(table, c.start, end);
        EXPECT_EQ(titleOf(refusal), QString::fromLatin1(c.title));
        if (!refusal) {
            EXPECT_EQ(layoutOf(DeleteRange(table, c.start, end)), c.remaining);
        }
    }
}

TEST(DeleteRangeChecked, MessageTextsWordForWord)
{
    const QString texts[] = {
        QStringLiteral("File is corrupt!"),
        QStringLiteral("Can not cut all the segments"),
        QStringLiteral("Deletion not allowed!\r\nThe last segment cannot be a Biofeedback or\r\na Supplemental Command segment."),
        QStringLiteral("Deletion not allowed!\r\nThere must be at least one regular\r\nsegment in the session table."),
        QStringLiteral("Deletion not allowed!\r\nThere must be one regular segment placed\r\nbetween two Biofeedback control\r\nsegments in the session table."),
        QStringLiteral("Deletion not allowed!\r\nThere must be one regular segment placed\r\nbetween two supplemental command\r\nsegments in the session table."),
    };
    for (int n = 1; n <= 6; ++n) {
        const PromptMessage m = TableEditMessages::deletionError(n);
        EXPECT_EQ(m.title, QStringLiteral("Deletion error (%1)!").arg(n));
        EXPECT_EQ(m.text, texts[n - 1]);
        EXPECT_EQ(m.buttons, PromptButtons::Ok);
    }
}

TEST(DeleteRange, RenumbersTheRecordsThatMoveUp)
{
    const SegmentTable result = DeleteRange(tableOf("RRRRR"), 2, 3);
    EXPECT_EQ(originsOf(result), "1 4 5");
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(result[n - 1].SegNum, n);
}

TEST(EditorSegmentRange, DeleteOnEitherHalfTakesThePair)
{
    const SegmentTable table = tableOf("RBR");
    int s = 0, e = 0;
    EXPECT_FALSE(EditorSegmentRange(table, 2, s, e));
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 3);
    EXPECT_FALSE(EditorSegmentRange(table, 3, s, e));
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 3);
    // A pair that would end the session, or a "BF Seg2" with nothing before it.
    EXPECT_EQ(titleOf(EditorSegmentRange(tableOf("RB"), 2, s, e)), QStringLiteral("Deletion error (1)!"));
    EXPECT_EQ(titleOf(EditorSegmentRange(tableOf("2R"), 1, s, e)), QStringLiteral("Deletion error (1)!"));
}

// ---------------------------------------------------------------- marking

TEST(MarkBlockEnds, KindCodesOfBothEnds)
{
    struct Case {
        const char* layout;
        int start, end;
        int wantStart, wantEnd, codeStart, codeEnd;
    } cases[] = {
        {"RRR", 1, 3, 1, 3, 1, 1},
        {"SBRR", 1, 3, 1, 3, 131, 130},  // S then pair: both ends chained
        {"BSRR", 1, 3, 1, 3, 130, 131},  // pair then S
        {"RBRSR", 2, 3, 2, 3, 2, 2},     // a lone pair
        {"RBR", 2, 2, 2, 3, 2, 2},       // just "BF Seg1": the pair is completed
        {"RBR", 3, 4, 2, 4, 2, 1},       // a start on "BF Seg2" moves back
        {"RSRR", 2, 3, 2, 3, 3, 1},
        {"RRSR", 2, 3, 2, 3, 1, 3},
        {"RBSR", 3, 4, 2, 4, 130, 131},  // widened start, then chained
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.start) + ".." + std::to_string(c.end));
        int s = c.start, e = c.end;
        BlockEnds ends;
        ASSERT_FALSE(MarkBlockEnds(tableOf(c.layout), s, e, ends));
        EXPECT_EQ(s, c.wantStart);
        EXPECT_EQ(e, c.wantEnd);
        EXPECT_EQ(ends.startCode, c.codeStart);
        EXPECT_EQ(ends.endCode, c.codeEnd);
    }
}

TEST(MarkBlockEnds, APairThatWouldEndTheSessionIsCorrupt)
{
    int s = 2, e = 2;
    BlockEnds ends;
    const Refusal refusal = MarkBlockEnds(tableOf("RB"), s, e, ends);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, QStringLiteral("Marking error (1)!"));
    EXPECT_EQ(refusal->text, QStringLiteral("File is corrupt!"));
}

TEST(CopyRange, TheLastSegmentLeavesItsEndOfSessionBitsBehind)
{
    SegmentTable table = tableOf("RRR");
    table[2].SoftFlags = kSoftLastSegment | kSoftLightOff | kSoftSoundOff | kSoftLightOn | kSoftBinauralBeat | 2;
    table[1].SoftFlags = kSoftLightOff | kSoftSoundOff | 1;
    const SegmentTable block = CopyRange(table, 2, 3);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].SoftFlags, table[1].SoftFlags); // not the last: kept as it is
    EXPECT_EQ(block[1].SoftFlags, kSoftBinauralBeat | 2);
    EXPECT_EQ(block[0].SegNum, 1);
    EXPECT_EQ(block[1].SegNum, 2);
}

// ---------------------------------------------------------------- insertion

struct InsertionCase {
    const char* layout;
    int editor;
    BlockEnds block;
    const char* title;
    int insertAt;
};

TEST(CheckInsertion, RefusalsAtBothJunctions)
{
    const BlockEnds row{1, 1}, pair{2, 2}, spcl{3, 3};
    const InsertionCase cases[] = {
        {"RBR", 2, pair, "Insertion error (2)!", 2},   // a pair before a pair
        {"RBR", 3, pair, "Insertion error (2)!", 2},   // on "BF Seg2": moves back first
        {"RSR", 2, spcl, "Insertion error (3)!", 2},   // supplemental before supplemental
        {"RBR", 4, pair, "Insertion error (2)!", 4},   // a pair after a pair
        {"RSR", 3, spcl, "Insertion error (3)!", 3},   // supplemental after supplemental
        {"RBSR", 2, spcl, "Insertion error (3)!", 2},  // S before pair-then-S
        {"RSBR", 2, pair, "Insertion error (2)!", 2},  // pair before S-then-pair
        {"SBR", 4, spcl, "Insertion error (3)!", 4},   // S after S-then-pair
        {"BSR", 4, pair, "Insertion error (2)!", 4},   // pair after pair-then-S
        {"RBR", 2, BlockEnds{1, 131}, "Insertion error (2)!", 2}, // block ends pair+S
        {"RSR", 2, BlockEnds{1, 130}, "Insertion error (3)!", 2}, // block ends S+pair
        {"RBRR", 4, BlockEnds{131, 1}, "Insertion error (2)!", 4},
        {"RSRR", 3, BlockEnds{130, 1}, "Insertion error (3)!", 3},
        {"1RR", 2, row, "Insertion error (1)!", 2},     // a broken pair before p
        {"RRB", 3, spcl, "Insertion error (1)!", 3},    // nothing after the pair at p
        {"RRS", 3, pair, "Insertion error (1)!", 3},    // nothing after the S at p
        // allowed
        {"RBR", 2, row, "", 2},
        {"RBR", 2, spcl, "", 2},
        {"RSR", 2, pair, "", 2},
        {"RBR", 4, spcl, "", 4},
        {"RSR", 3, pair, "", 3},
        {"RRR", 1, pair, "", 1},
        {"SR", 1, pair, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " at " + std::to_string(c.editor) + " codes "
                     + std::to_string(c.block.startCode) + "/" + std::to_string(c.block.endCode));
        int p = c.editor;
        EXPECT_EQ(titleOf(CheckInsertion(tableOf(c.layout), p, c.block)), QString::fromLatin1(c.title));
        EXPECT_EQ(p, c.insertAt);
    }
}

TEST(CheckInsertion, MessageTextsWordForWord)
{
    EXPECT_EQ(TableEditMessages::insertionError(1).text, QStringLiteral("File is corrupt!"));
    EXPECT_EQ(TableEditMessages::insertionError(2).title, QStringLiteral("Insertion error (2)!"));
    EXPECT_EQ(TableEditMessages::insertionError(2).text,
              QStringLiteral("Insertion not allowed!\r\nThere must be one regular segment placed\r\nbetween two Biofeedback control\r\nsegments in the session table."));
    EXPECT_EQ(TableEditMessages::insertionError(3).title, QStringLiteral("Insertion error (3)!"));
    EXPECT_EQ(TableEditMessages::insertionError(3).text,
              QStringLiteral("Insertion not allowed!\r\nThere must be one regular segment placed\r\nbetween two Supplementary Command\r\nsegments in the session table."));
    EXPECT_EQ(TableEditMessages::pasteTooMany().text,
              QStringLiteral("Cannot Paste so many segments\r\nMaximum number of segmnets =  500"));
}

TEST(CheckRoom, FiveHundredSegmentsAtMost)
{
    EXPECT_FALSE(CheckRoom(490, 10, InsertKind::PastedBlock));
    EXPECT_EQ(CheckRoom(491, 10, InsertKind::PastedBlock)->text, TableEditMessages::pasteTooMany().text);
    EXPECT_FALSE(CheckRoom(499, 1, InsertKind::Row));
    // A pair from the biofeedback editor does not squeeze past the limit either.
    EXPECT_TRUE(CheckRoom(499, 2, InsertKind::Biofeedback));
}

TEST(InsertBlock, BeforeTheFirstSegment)
{
    SegmentTable table = tableOf("RR");
    table[0].SoftFlags = kSoftLightOn | kSoftSoundOn | kSoftBinauralBeat;
    const SegmentTable result = InsertBlock(table, tableOf("S"), 1);
    EXPECT_EQ(layoutOf(result), "SRR");
    EXPECT_EQ(result[1].SoftFlags, kSoftBinauralBeat); // no longer first: no soft on
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(result[n - 1].SegNum, n);
}

TEST(InsertBlock, ASpecialSegmentMovedFromTheTopKeepsItsCommandBytes)
{
    SegmentTable table = tableOf("SR");
    table[0].SoftFlags = 0xFF;
    const SegmentTable result = InsertBlock(table, tableOf("R"), 1);
    EXPECT_EQ(layoutOf(result), "RSR");
    EXPECT_EQ(result[1].SoftFlags, 0xFF);
}

// ---------------------------------------------------------------- Insert row

TEST(TransitionSegment, RampsFromThePreviousFinishToTheNextStart)
{
    SegmentTable table = tableOf("RSR");
    table[0].Ch1FreqFinish = 12.5f;
    table[0].Ch1BriteFinish = 3;
    table[0].Ch2FreqFinish = 6.0f;
    table[0].Ch2BriteFinish = 4;
    table[0].PitchFinish = 300;
    table[2].Ch1FreqStart = 9.0f;
    table[2].Ch1BriteStart = 7;
    table[2].Ch2FreqStart = 2.5f;
    table[2].Ch2BriteStart = 8;
    table[2].PitchStart = 200;
    table[2].setSegTimeText(QStringLiteral(" 1:30.0"));
    SegmentRecord row;
    ASSERT_FALSE(TransitionSegment(table, 2, row)); // the editor on the S: next regular is 3
    EXPECT_EQ(row.Ch1FreqStart, 12.5f);
    EXPECT_EQ(row.Ch1BriteStart, 3);
    EXPECT_EQ(row.Ch2FreqStart, 6.0f);
    EXPECT_EQ(row.Ch2BriteStart, 4);
    EXPECT_EQ(row.PitchStart, 300);
    EXPECT_EQ(row.Ch1FreqFinish, 9.0f);
    EXPECT_EQ(row.Ch1BriteFinish, 7);
    EXPECT_EQ(row.Ch2FreqFinish, 2.5f);
    EXPECT_EQ(row.Ch2BriteFinish, 8);
    EXPECT_EQ(row.PitchFinish, 200);
    EXPECT_EQ(row.segTimeText(), QStringLiteral(" 1:30.0"));
    EXPECT_EQ(row.CodeTime, 225); // 900 tenths: scale 1
    // The next segment is the last: its end-of-session bits stay behind.
    EXPECT_EQ(row.SoftFlags & (kSoftLastSegment | kSoftLightOff | kSoftSoundOff), 0);
}

TEST(TransitionSegment, BeforeTheFirstSegmentUsesItsFinishThenItsStart)
{
    SegmentTable table = tableOf("RR");
    table[0].Ch1FreqStart = 5.0f;
    table[0].Ch1FreqFinish = 10.0f;
    table[0].SoftFlags = kSoftLightOn | kSoftSoundOn;
    SegmentRecord row;
    ASSERT_FALSE(TransitionSegment(table, 1, row));
    EXPECT_EQ(row.Ch1FreqStart, 10.0f);
    EXPECT_EQ(row.Ch1FreqFinish, 5.0f);
    // Inserted as a middle segment: no forced soft on, no last-segment bit.
    EXPECT_EQ(row.SoftFlags, kSoftLightOn | kSoftSoundOn);
}

TEST(TransitionSegment, RefusedWithoutARegularSegmentAtOrAfterTheEditor)
{
    SegmentRecord row;
    const Refusal refusal = TransitionSegment(tableOf("RS"), 2, row);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, QStringLiteral("Insert row ERROR (1)"));
    EXPECT_EQ(refusal->text, QStringLiteral("File corrupt!\r\n Last segment is not a regular segments !"));
}

// ---------------------------------------------------------------- selection

TEST(Selection, SelectBoundaryPanel)
{
    const SegmentTable table = tableOf("RBRBR"); // pairs at 2-3 and 5-6, 7 records
    SessionState state;
    state.segmentCount = static_cast<int>(table.size());
    state.selectionStart = 2;
    state.selectionFinish = 3;
    const auto selection = [&state] { return std::make_pair(state.selectionStart, state.selectionFinish); };

    applySelectBoundary(state, table, u"", u""); // empty boxes keep the labels
    EXPECT_EQ(selection(), std::make_pair(2, 3));
    // Finish outside: the label's 3; the start is pulled down to it and then
    // moves off the "BF Seg2".
    applySelectBoundary(state, table, u"4", u"99");
    EXPECT_EQ(selection(), std::make_pair(2, 3));
    applySelectBoundary(state, table, u"3", u"5"); // start on BF2, finish on BF1
    EXPECT_EQ(selection(), std::make_pair(2, 6));
    applySelectBoundary(state, table, u"1", u"4.9"); // the whole part of the finish
    EXPECT_EQ(selection(), std::make_pair(1, 4));
    applySelectBoundary(state, table, u"0", u"7"); // start below 1 keeps the label
    EXPECT_EQ(selection(), std::make_pair(1, 7));
}

TEST(Selection, ClampSelection)
{
    SessionState state;
    state.segmentCount = 5;
    state.segmentInEditor = 9;
    state.selectionStart = 7;
    state.selectionFinish = 2;
    ClampSelection(state);
    EXPECT_EQ(state.segmentInEditor, 5);
    EXPECT_EQ(state.selectionStart, 5);
    EXPECT_EQ(state.selectionFinish, 5);
    state.selectionStart = -3;
    state.selectionFinish = 40;
    ClampSelection(state);
    EXPECT_EQ(state.selectionStart, 1);
    EXPECT_EQ(state.selectionFinish, 5);
}

// ------------------------------------------- the checks against the rules

// Every well-formed layout of up to `tokens` letters R, B, S.
std::vector<std::string> wellFormedLayouts(int tokens)
{
    std::vector<std::string> all{""};
    std::vector<std::string> result;
    for (int length = 1; length <= tokens; ++length) {
        std::vector<std::string> longer;
        for (const auto& prefix : all)
            for (char c : {'R', 'B', 'S'})
                longer.push_back(prefix + c);
        all = longer;
        for (const auto& layout : all)
            if (isWellFormedTable(tableOf(layout)))
                result.push_back(layout);
    }
    return result;
}

TEST(TableRules, ADeletionIsAllowedExactlyWhenItLeavesAWellFormedTable)
{
    int allowed = 0, refused = 0;
    for (const auto& layout : wellFormedLayouts(6)) {
        const SegmentTable table = tableOf(layout);
        const int count = static_cast<int>(table.size());
        for (int s = 1; s <= count; ++s) {
            for (int e = s; e <= count; ++e) {
                int start = s, end = e;
                BlockEnds ends;
                if (MarkBlockEnds(table, start, end, ends))
                    continue; // never a range of a selection
                int checkedEnd = end;
                const Refusal refusal = DeleteRangeChecked(table, start, checkedEnd);
                const bool wellFormed = isWellFormedTable(DeleteRange(table, start, end));
                EXPECT_EQ(!refusal, wellFormed) << layout << " " << start << ".." << end << " "
                                                << titleOf(refusal).toStdString();
                (refusal ? refused : allowed)++;
            }
        }
    }
    EXPECT_GT(allowed, 100);
    EXPECT_GT(refused, 100);
}

TEST(TableRules, AnInsertionIsAllowedExactlyWhenItGivesAWellFormedTable)
{
    // Blocks: every range a selection can copy from a small well-formed table.
    std::set<std::pair<std::string, std::pair<int, int>>> blocks;
    for (const auto& layout : wellFormedLayouts(4)) {
        const SegmentTable table = tableOf(layout);
        for (int s = 1; s <= static_cast<int>(table.size()); ++s)
            for (int e = s; e <= static_cast<int>(table.size()); ++e) {
                int start = s, end = e;
                BlockEnds ends;
                if (!MarkBlockEnds(table, start, end, ends))
                    blocks.insert({layoutOf(CopyRange(table, start, end)), {ends.startCode, ends.endCode}});
            }
    }
    ASSERT_GT(blocks.size(), 20u);
    int allowed = 0, refused = 0;
    for (const auto& layout : wellFormedLayouts(5)) {
        const SegmentTable table = tableOf(layout);
        for (int editor = 1; editor <= static_cast<int>(table.size()); ++editor) {
            for (const auto& [blockLayout, codes] : blocks) {
                int p = editor;
                const Refusal refusal = CheckInsertion(table, p, BlockEnds{codes.first, codes.second});
                const bool wellFormed = isWellFormedTable(InsertBlock(table, tableOf(blockLayout), p));
                EXPECT_EQ(!refusal, wellFormed) << blockLayout << " into " << layout << " at " << editor;
                (refusal ? refused : allowed)++;
            }
        }
    }
    EXPECT_GT(allowed, 1000);
    EXPECT_GT(refused, 1000);
}

} // namespace
