// The rows of the printed table, each written out with commas between its cells.
#include "print/printrows.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::regularSegment;
using corvane::test::specialSegment;

namespace {

// Column of each option flag in a regular data row, and how to set it.
struct FlagCase {
    // Label for the case, added to failure messages so a failing flag is named.
    const char* name;
    // One-based column; the tests read the row with column - 1.
    int column;
    // Sets only this one flag on a record and leaves the other flag bits as they are, so a record
    // from recordWithoutFlags ends up with this flag alone.
    void (*set)(SegmentRecord&);
};

// Columns 19 to 21 are missing from this list because they hold pitch start, pitch finish and the
// sound table, not flags.
const FlagCase kFlags[] = {
    {"lights active", 12, [](SegmentRecord& r) { r.ActiveFlags |= kActiveLights; }},
    {"light soft on", 13, [](SegmentRecord& r) { r.SoftFlags |= kSoftLightOn; }},
    {"dual LFOs", 14, [](SegmentRecord& r) { r.ModeFlags |= kModeDualLFOs; }},
    {"sync", 15, [](SegmentRecord& r) { r.ActiveFlags |= kActiveSync; }},
    {"special LF1", 16, [](SegmentRecord& r) { r.ActiveFlags |= kActiveSpclLF1; }},
    {"special LF2", 17, [](SegmentRecord& r) { r.ActiveFlags |= kActiveSpclLF2; }},
    {"light soft off", 18, [](SegmentRecord& r) { r.SoftFlags |= kSoftLightOff; }},
    {"sound active", 22, [](SegmentRecord& r) { r.ActiveFlags |= kActiveSound; }},
    {"sound soft on", 23, [](SegmentRecord& r) { r.SoftFlags |= kSoftSoundOn; }},
    {"binaural beat", 24, [](SegmentRecord& r) { r.SoftFlags |= kSoftBinauralBeat; }},
    {"dual binaural beat", 25, [](SegmentRecord& r) { r.ModeFlags |= kModeDualBB; }},
    {"sound modulation", 26, [](SegmentRecord& r) { r.ActiveFlags |= kActiveSoundMod; }},
    {"special sound", 27, [](SegmentRecord& r) { r.ActiveFlags |= kActiveSpclSnd; }},
    {"sound soft off", 28, [](SegmentRecord& r) { r.SoftFlags |= kSoftSoundOff; }},
    // The biofeedback column shows control allowed: "No BioFd Ctrl" clear.
    {"biofeedback control", 29, [](SegmentRecord& r) { r.ActiveFlags &= ~kActiveNoBioFdCtrl; }},
};

// A regular record on which every flag column prints "_".
SegmentRecord recordWithoutFlags()
{
    SegmentRecord r = regularSegment(4);
    // Zeroing SoftFlags also zeroes the sound-table bits, so this record prints sound table 1.
    r.SoftFlags = 0;
    // NoBioFdCtrl is set because column 29 prints "y" when that bit is clear; an ActiveFlags of 0
    // would light column 29.
    r.ActiveFlags = kActiveNoBioFdCtrl;
    r.ModeFlags = 0;
    return r;
}

// "BF Seg1" with readable values, "BF Seg2" with sensor codes and sensitivities.
std::pair<SegmentRecord, SegmentRecord> biofeedbackPair(std::array<int, 6> sensors)
{
    // Segment numbers 12 and 13 are what the pair's block prints as its range "12-13".
    SegmentRecord first = specialSegment(SegmentKind::Biofeedback1, 12);
    first.Ch1FreqStart = 8.0f;
    first.Ch1FreqFinish = 12.5f;
    first.Ch1BriteStart = 3;
    first.Ch1BriteFinish = 15;
    first.Ch2FreqStart = 4.0f;
    first.Ch2FreqFinish = 6.0f;
    first.Ch2BriteStart = 15;
    first.Ch2BriteFinish = 3;
    first.PitchStart = 150;
    first.PitchFinish = 600;
    SegmentRecord second = specialSegment(SegmentKind::Biofeedback2, 13);
    second.Ch2FreqStart = 35.0f;   // EDR 1
    second.Ch2FreqFinish = 106.0f; // EDR 2
    second.Ch1FreqStart = 0.33f;   // Temp 1
    second.Ch1FreqFinish = 2.04f;  // Temp 2
    second.PitchStart = 61;        // HB 1
    second.PitchFinish = 1000;     // HB 2
    second.Ch1BriteStart = 2;      // volume
    second.Ch1BriteFinish = 14;
    // auto deduces a value type, so block is a copy; the nibble edits only reach the record when
    // setDeviceBytes writes it back.
    auto block = second.deviceBytes();
    // Block bytes 13..16: low nibbles functions 0..3, high nibbles 4..7.
    block[1] = static_cast<std::uint8_t>(sensors[0] | sensors[4] << 4);
    // Function 1 goes in the low nibble and function 5 in the high nibble; any code up to 15 fits
    // its nibble.
    block[2] = static_cast<std::uint8_t>(sensors[1] | sensors[5] << 4);
    // Functions 2 and 3 have no high-nibble partner here, so the upper halves of these bytes stay
    // zero.
    block[3] = static_cast<std::uint8_t>(sensors[2]);
    block[4] = static_cast<std::uint8_t>(sensors[3]);
    second.setDeviceBytes(block);
    return {first, second};
}

} // namespace

TEST(RegularRow, PrintsValuesInTheOrderOfTheHeadings)
{
    SegmentRecord r = regularSegment(7);
    r.setSegTimeText(QStringLiteral(" 1:05.5"));
    r.Ch1FreqStart = 7.83f;
    r.Ch1FreqFinish = 12.5f;
    r.Ch1BriteStart = 15;
    r.Ch1BriteFinish = 0;
    r.Ch2FreqStart = 4.0f;
    r.Ch2FreqFinish = 4.1f;
    r.Ch2BriteStart = 3;
    r.Ch2BriteFinish = 15;
    r.PitchStart = 150;
    r.PitchFinish = 600;
    r.SoftFlags = kSoftLightOn | kSoftSoundOff | 2; // sound table 3
    r.ActiveFlags = kActiveLights | kActiveSound;
    r.ModeFlags = kModeDualLFOs;
    // A leading empty cell, then the number and the time without its leading space. Next come the
    // four light values of each channel, with 4.0 printed as "4". Then three light flags, pitch
    // 150 and 600, the table padded as "3  ", and the sound flags.
    EXPECT_EQ(rowText(regularDataRow(r)),
              QStringLiteral(",7,1:05.5,7.83,12.5,15,0,4,4.1,3,15,y,y,y,_,_,_,_,150,600,3  ,y,_,_,_,_,_,y,y,"));
}

TEST(RegularRow, EachOptionFlagPrintsYInItsOwnColumn)
{
    // First pass: on the clear record every listed flag column reads "_".
    const PrintRow clear = regularDataRow(recordWithoutFlags());
    for (const FlagCase& c : kFlags)
        EXPECT_EQ(clear[c.column - 1], QStringLiteral("_")) << c.name;

    // Second pass: one flag at a time must turn exactly its own column to "y". Two entries that
    // shared a bit or a column would fail here.
    for (const FlagCase& c : kFlags) {
        SegmentRecord r = recordWithoutFlags();
        c.set(r);
        const PrintRow row = regularDataRow(r);
        for (const FlagCase& other : kFlags)
            EXPECT_EQ(row[other.column - 1], other.column == c.column ? QStringLiteral("y") : QStringLiteral("_"))
                << c.name << " set, column " << other.column;
    }
}

TEST(RegularRow, SoundTableNumberIsOneToFour)
{
    for (int table = 0; table < 4; ++table) {
        SegmentRecord r = recordWithoutFlags();
        // kSoftLastSegment is ORed in to show that a bit outside the table bits leaves the number
        // unchanged; table 2, for example, prints "3  ".
        r.SoftFlags = static_cast<std::uint8_t>(table | kSoftLastSegment);
        // Index 20 is column 21; the number is padded with two spaces.
        EXPECT_EQ(regularDataRow(r)[20], QString::number(table + 1) + QStringLiteral("  "));
    }
}

TEST(HeaderRow, NameAndTotalStayInTheirColumnsWhateverTheNameHolds)
{
    // The name is at index 3, "Session Time" at 18 and the total at 23.
    EXPECT_EQ(rowText(headerRow(QStringLiteral("Relax.KR2"), QStringLiteral("00:21:40"))),
              QStringLiteral(",Name:,,Relax.KR2,,,,,,,,,,,,,,,Session Time,,,,,00:21:40,,,,,"));
    // The row is read as cells, not by splitting rowText, so the commas in this name do not move
    // the later cells.
    const PrintRow row = headerRow(QStringLiteral("Deep, slow, long.KR2"), QStringLiteral("01:00:00"));
    EXPECT_EQ(row[3], QStringLiteral("Deep, slow, long.KR2"));
    EXPECT_EQ(row[18], QStringLiteral("Session Time"));
    EXPECT_EQ(row[23], QStringLiteral("01:00:00"));
}

TEST(BiofeedbackRows, ShowEachFunctionsSensorAndLeaveValuesEmptyWithoutOne)
{
    // Sensors: LFO #1 EDR 1, LF #1 Brite none, LFO #2 Temp 2, LF #2 Brite HB 1,
    // Pitch EDR 2, Volume code 9 (unknown: none).
    const auto [first, second] = biofeedbackPair({1, 0, 4, 5, 2, 9});
    QStringList rows;
    for (const PrintRow& row : biofeedbackRows(first, second))
        rows << rowText(row);
    // Three rows for the lights (titles, column headings, values), then three for pitch, volume
    // and the block. A function without a sensor shows "none" with empty cells. The others show
    // the first record's start and finish with the chosen sensitivity, e.g. LF #2 Brite:
    // brightness 15 and 3 with HB 1's 61. The block cell gives the segment range "12-13".
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral(", ,Channel #1 Frequency,,,,Channel #1 Brite,,,,Channel #2 Frequency,,,,"
                                       "Channel #2 Brite,,,,,"),
                        QStringLiteral(", ,Sensor,Start,Finish,Senstv,Sensor,Start,Finish,Senstv,Sensor,Start,Finish,"
                                       "Senstv,Sensor,Start,Finish,Senstv,"),
                        QStringLiteral(", ,EDR 1,8,12.5,35,none,,,,Temp 2,4,6,2.04,HB 1,15,3,61,"),
                        QStringLiteral(", ,Pitch,,,,Volume,,,,BiofeedBack Segment,,,,,,,,,"),
                        QStringLiteral(", ,Sensor,Start,Finish,Senstv,Sensor,Start,Finish,Senstv, ,,,,,,,,"),
                        QStringLiteral(", ,EDR 2,150,600,106,none,,,,12-13,,,,,,,,"),
                    }));
}

TEST(BiofeedbackRows, SensorSensitivityComesFromItsOwnField)
{
    struct Case {
        int code;
        const char* text;
    };
    // Codes 1 to 6 each pick their own sensitivity field of the second record; 0, 7 and 15 all
    // print "none" and leave start, finish and sensitivity empty.
    const Case cases[] = {{1, "EDR 1,8,12.5,35"},   {2, "EDR 2,8,12.5,106"}, {3, "Temp 1,8,12.5,0.33"},
                          {4, "Temp 2,8,12.5,2.04"}, {5, "HB 1,8,12.5,61"},   {6, "HB 2,8,12.5,1000"},
                          {0, "none,,,"},            {7, "none,,,"},          {15, "none,,,"}};
    for (const Case& c : cases) {
        const auto [first, second] = biofeedbackPair({c.code, 0, 0, 0, 0, 0});
        // Row 2 holds the light values; cells 2 to 5 are LFO #1's sensor, start, finish and
        // sensitivity.
        const PrintRow lights = biofeedbackRows(first, second)[2];
        EXPECT_EQ(rowText(lights.mid(2, 4)), QString::fromLatin1(c.text)) << "code " << c.code;
    }
}

TEST(SupplementalRows, GiveEachValueWithItsActiveFlag)
{
    SegmentRecord r = specialSegment(SegmentKind::Supplemental, 5);
    r.Ch1FreqStart = 12.0f;
    r.Ch2FreqStart = 0.3f;
    // Ch1FreqFinish is the value printed under Pitch (999.9).
    r.Ch1FreqFinish = 999.9f;
    // Words: LFO #1 included (0xAC00), LFO #2 not, pitch included; volume 200,
    // brightness 37, ratio code 2 ("1.33"); byte 9: brightness and ratio included.
    r.setDeviceBytes({0xAC, 0x00, 0x79, 0x9A, 0x8F, 0xA0, 200, 37, 2, 0x60 | 2 | 4, 0, 0});
    const QList<PrintRow> rows = supplementalRows(r);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rowText(rows[0]), QStringLiteral(", ,,LFO #1,,LFO #2,,Pitch,,Volume,,Brite,,BB2/BB1,,Supplemental,,,,,,,"));
    EXPECT_EQ(rowText(rows[1]),
              QStringLiteral(", ,,Freq.,Actv.,Freq.,Actv.,Freq.,Actv.,Val,Actv.,Val,Actv.,Rat,Actv.,Commands,,,,,,,"));
    // Each value is followed by its active flag; the final cell, 5, is the segment number given to
    // specialSegment.
    EXPECT_EQ(rowText(rows[2]), QStringLiteral(", ,Data,12,y,0.3,_,999.9,y,200,_,37,y,1.33,y,5,"));
}

TEST(SupplementalRows, RatioCodesPrintAsTheirText)
{
    // Codes 0 to 5 map to fixed ratio texts; any other code, such as 6 or 255, prints as its
    // number.
    const QStringList expected{"2.0", "1.5", "1.33", "0.75", "0.67", "0.50", "6", "255"};
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 255};
    for (int i = 0; i < expected.size(); ++i) {
        SegmentRecord r = specialSegment(SegmentKind::Supplemental, 1);
        auto block = r.deviceBytes();
        // Byte 8 of the block is the ratio code; cell 13 of the data row is the Rat column.
        block[8] = static_cast<std::uint8_t>(codes[i]);
        r.setDeviceBytes(block);
        EXPECT_EQ(supplementalRows(r)[2][13], expected[i]) << "code " << codes[i];
    }
}
