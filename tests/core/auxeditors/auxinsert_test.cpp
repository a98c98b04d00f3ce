/*
 * Tests inserting and replacing special records in a session table. In layouts, R is a regular
 * segment, B a biofeedback pair of two records and S a supplemental record; "SBR" therefore has
 * four records. insertAuxRecords returns a Refusal with a title, or nothing when it succeeds and
 * fills result. replaceAuxRecords swaps a pair in place. The soft-flag byte is checked to show
 * that insertion and normalizeRecords leave the special records' bytes alone while keeping the
 * regular segments' flags right.
 */
#include "core/tableedit/tablelayout.h"
#include "editor/auxsegments.h"
#include "session/sessionbuilder.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

SupplementalValues brightSupplemental()
{
    SupplementalValues v;
    // Only the brightness value is included.
    v.included = {false, false, false, false, true, false};
    v.value = {783, 1566, 2732, 255, 0xFF, 0}; // byte 7, the brightness, is 0xFF
    return v;
}

BiofeedbackBytes standAloneBiofeedback()
{
    BiofeedbackSettings s = decodeBiofeedbackBlock(BiofeedbackBytes{});
    s.standAlone[StandBinaural] = true;
    s.soundTable = 3;
    return buildBiofeedbackBlock(s); // byte 7 = 0x43: stand-alone bits, not soft flags
}

// The session as the editor holds it after the insert: reopened and normalized.
SegmentTable insertedAndReopened(const SegmentTable& table, int at, const SegmentTable& records, InsertKind kind)
{
    SegmentTable result;
    // Success is expected here; normalizing afterwards gives the flags a reopened session would
    // have.
    EXPECT_FALSE(insertAuxRecords(table, at, records, kind, result).has_value());
    normalizeRecords(result);
    return result;
}

TEST(AuxInsert, SoftFlagStepsLeaveTheBytesOfSpecialRecordsAlone)
{
    // A pair in front of a supplemental record at position 1.
    SegmentTable table = {supplementalRecord(brightSupplemental()), regularSegment(), regularSegment()};
    normalizeRecords(table);
    SegmentTable result =
        insertedAndReopened(table, 1, biofeedbackBlockRecords(standAloneBiofeedback()), InsertKind::Biofeedback);
    // The pair goes in front of the supplemental record, so records 0-1 are the pair and record 2
    // is S. Each keeps its own byte (0x43 and 0xFF), and S still holds exactly the built block.
    EXPECT_EQ(layoutOf(result), "BSRR");
    EXPECT_EQ(result[0].SoftFlags, 0x43);
    EXPECT_EQ(result[2].SoftFlags, 0xFF);
    EXPECT_EQ(result[2].deviceBytes(), buildSupplementalBlock(brightSupplemental()));

    // A supplemental record in front of a pair at position 1.
    table = {};
    for (const auto& r : biofeedbackBlockRecords(standAloneBiofeedback()))
        table.push_back(r);
    table.push_back(regularSegment());
    normalizeRecords(table);
    result = insertedAndReopened(table, 1, supplementalBlockRecords(brightSupplemental()), InsertKind::Supplemental);
    // Here S is record 0, the pair is records 1-2, and the regular record at index 3, the last,
    // carries the last-segment flag.
    EXPECT_EQ(layoutOf(result), "SBR");
    EXPECT_EQ(result[0].SoftFlags, 0xFF);
    EXPECT_EQ(result[1].SoftFlags, 0x43);
    EXPECT_EQ(result[3].SoftFlags & kSoftLastSegment, kSoftLastSegment);
}

TEST(AuxInsert, FirstRegularSegmentKeepsItsSoftOnBehindANewSpecialRecord)
{
    SegmentTable table = {regularSegment(), regularSegment()};
    normalizeRecords(table);
    // Precondition: normalizing turns light on for the first regular segment.
    ASSERT_TRUE(table[0].SoftFlags & kSoftLightOn);
    const SegmentTable result =
        insertedAndReopened(table, 1, supplementalBlockRecords(brightSupplemental()), InsertKind::Supplemental);
    EXPECT_EQ(layoutOf(result), "SRR");
    EXPECT_EQ(result[0].SoftFlags, 0xFF);
    // The first regular segment is still the first one the unit plays.
    EXPECT_EQ(result[1].SoftFlags & (kSoftLightOn | kSoftSoundOn), kSoftLightOn | kSoftSoundOn);
    // Records are numbered from 1, and the supplemental record in front takes number 1.
    EXPECT_EQ(result[1].SegNum, 2);
}

// One insertion attempt: the starting layout, the segment in the editor, which kind is inserted,
// the expected refusal title, and the layout expected when it is allowed.
struct RefusalCase {
    const char* layout;
    int segmentInEditor;
    bool pair; // else a supplemental record
    const char* title; // empty: allowed
    const char* after;
};

TEST(AuxInsert, InsertionRulesAndTheirRefusals)
{
    // The block is inserted before the editor's segment, with the position clamped into 1..last.
    // By these cases a pair is refused next to a pair ("RBR" at 2 and 4 are before and after it)
    // and a supplemental record next to one, while different kinds may sit together.
    const RefusalCase cases[] = {
        {"RR", 1, true, "", "BRR"},
        {"RR", 2, true, "", "RBR"},
        {"RR", 9, true, "", "RBR"},   // clamped to the last segment
        {"RR", 0, false, "", "SRR"},  // clamped to the first
        {"RBR", 2, true, "Insertion error (2)!", ""},
        {"RBR", 3, true, "Insertion error (2)!", ""}, // the second record steps back to the first
        {"RBR", 4, true, "Insertion error (2)!", ""},
        {"RSR", 2, false, "Insertion error (3)!", ""},
        {"RSR", 3, false, "Insertion error (3)!", ""},
        {"RSR", 2, true, "", "RBSR"},
        {"RBR", 2, false, "", "RSBR"},
    };
    for (const auto& c : cases) {
        const SegmentTable table = tableOf(c.layout);
        const SegmentTable records = c.pair ? biofeedbackBlockRecords(standAloneBiofeedback())
                                            : supplementalBlockRecords(brightSupplemental());
        SegmentTable result;
        const Refusal refusal = insertAuxRecords(table, c.segmentInEditor, records,
                                                 c.pair ? InsertKind::Biofeedback : InsertKind::Supplemental, result);
        // An empty expected title means no refusal.
        EXPECT_EQ(refusal ? refusal->title : QString(), QString::fromLatin1(c.title)) << c.layout << c.segmentInEditor;
        if (!refusal) {
            EXPECT_EQ(layoutOf(result), c.after) << c.layout << c.segmentInEditor;
            // Every allowed result must also pass the table's well-formedness check.
            EXPECT_TRUE(isWellFormedTable(result));
        }
    }
}

TEST(AuxInsert, RefusesBeyondFiveHundredSegments)
{
    // 499 records plus a two-record pair would make 501, so the insert is refused and result stays
    // empty.
    const SegmentTable full(499, regularSegment());
    SegmentTable result;
    const Refusal refusal = insertAuxRecords(full, 5, biofeedbackBlockRecords(standAloneBiofeedback()),
                                             InsertKind::Biofeedback, result);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, "Insertion error");
    EXPECT_TRUE(result.empty());
}

TEST(AuxInsert, UpdateReplacesThePairInPlace)
{
    const SegmentTable table = tableOf("RBR");
    // Replacing at segment 2 keeps the layout and numbering and changes only the pair's bytes; the
    // neighbours must equal the originals.
    const SegmentTable result = replaceAuxRecords(table, 2, biofeedbackBlockRecords(standAloneBiofeedback()));
    EXPECT_EQ(layoutOf(result), "RBR");
    EXPECT_EQ(result[1].SegNum, 2);
    EXPECT_EQ(result[2].SegNum, 3);
    EXPECT_EQ(result[1].SoftFlags, 0x43);
    EXPECT_EQ(result[0], table[0]);
    EXPECT_EQ(result[3], table[3]);
}

} // namespace
