/*
 * Checks the 24-byte biofeedback block against settings worked out by hand. Building and decoding
 * must be exact inverses, undefined bits must be cleared, unknown sensor codes must fall back to
 * none, and sensitivity steps must map to their shown numbers and back. It also checks that the
 * block splits into two 12-byte segment records, the second starting at byte 12, that carry
 * readable copies of the values. Finally it checks that a pair can be loaded from a segment table
 * starting at either of its records.
 */
#include "editor/auxsegments.h"
#include "editor/biofeedbackblock.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// A block with every field set to a value of its own, computed by hand from
// the byte table.
BiofeedbackSettings handSettings()
{
    // handSettings and kHandBlock must be changed together, because the first two tests compare
    // each with the other in both directions.
    BiofeedbackSettings s;
    s.values[BfLfo1] = {125, 126};
    s.values[BfBrite1] = {3, 12};
    s.values[BfLfo2] = {80, 51};
    s.values[BfBrite2] = {15, 0};
    s.values[BfPitch] = {450, 120};
    s.values[BfVolume] = {2, 9};
    s.values[BfMaster] = {15, 7};
    s.values[BfXFade] = {1, 4};
    s.sensor = {SensorEdr1, SensorNone, SensorTemp2, SensorHb1, SensorEdr2, SensorHb2, SensorTemp1, SensorNone};
    s.sensitivityStep[SensEdr1] = 15;
    s.sensitivityStep[SensEdr2] = 0;
    s.sensitivityStep[SensTemp1] = 7;
    s.sensitivityStep[SensTemp2] = 8;
    s.sensitivityStep[SensHb1] = 1;
    s.sensitivityStep[SensHb2] = 14;
    s.standAlone = {true, true, false, true, false, true};
    s.soundTable = 2; // "Table3"
    return s;
}

// Bytes 0 to 11 form the first record and bytes 12 to 23 the second, as the records test checks by
// comparing each record's device bytes with its half.
const BiofeedbackBytes kHandBlock{0,    62,   63,   0xC3, 0x0F, 0x3B, 0x14, 0x42, 0x08, 0x2A, 40,   25,
                                  0,    0x21, 0x60, 0x34, 0x05, 0x0F, 0x87, 0xE1, 0,    0x41, 0x92, 0x7F};

TEST(BiofeedbackBlock, BuildsEveryByteOfTheTable)
{
    EXPECT_EQ(buildBiofeedbackBlock(handSettings()), kHandBlock);
}

TEST(BiofeedbackBlock, DecodingGivesTheSettingsBack)
{
    EXPECT_EQ(decodeBiofeedbackBlock(kHandBlock), handSettings());
}

TEST(BiofeedbackBlock, WorkedExamples)
{
    BiofeedbackSettings s = handSettings();
    // 125 is already the value handSettings holds, so this checks only where that start lands in
    // the bytes and that it shows back as 12.5.
    s.values[BfLfo1].start = 125; // 12.5 Hz
    const BiofeedbackBytes block = buildBiofeedbackBlock(s);
    EXPECT_EQ(block[1], 62);
    EXPECT_TRUE(block[6] & 0x04);
    EXPECT_EQ(biofeedbackValueText(BfLfo1, decodeBiofeedbackBlock(block).values[BfLfo1].start), "12.5");

    // Pitch start 450, finish 120.
    EXPECT_EQ(block[5], 0x3B);
    // Pitch start 450 cannot fit in one byte, so the test pins byte 5 together with the two-bit
    // fields at bits 4-5 and bits 6-7 of byte 6.
    EXPECT_EQ((block[6] >> 4) & 3, 1);
    EXPECT_EQ((block[6] >> 6) & 3, 0);
}

TEST(BiofeedbackBlock, BuildingClearsUndefinedBitsAndSetsBothKinds)
{
    // The first-run default block carries bits the table does not define.
    const BiofeedbackBytes stray{0, 15, 30, 95, 243, 98, 96, 104, 15, 131, 60, 25,
                                 0, 17, 1,  2,  2,   85, 60, 71,  0,  192, 255, 255};
    // Decoding then building keeps only the defined bits: byte 7 keeps mask 0x43 and byte 8 mask
    // 0x0C. Bytes 9 and 21, the same offset in each half, keep only 0x0F and 0x01 of the stray
    // value and gain a fixed 0x20 or 0x40.
    const BiofeedbackBytes built = buildBiofeedbackBlock(decodeBiofeedbackBlock(stray));
    EXPECT_EQ(built[7], 104 & 0x43);
    EXPECT_EQ(built[8], 15 & 0x0C);
    EXPECT_EQ(built[9], 0x20 | (131 & 0x0F));
    EXPECT_EQ(built[21], 0x40 | (192 & 0x01));
    EXPECT_EQ(built[0], 0);
    EXPECT_EQ(built[12], 0);
    EXPECT_EQ(built[20], 0);
}

TEST(BiofeedbackBlock, UnknownSensorCodesShowAndBuildAsNone)
{
    BiofeedbackBytes block = kHandBlock;
    block[13] = 0x9F; // functions 0 and 4 with codes 15 and 9
    // Codes 15 and 9 match no sensor, so both functions decode to SensorNone, and building writes
    // none as 0, which clears the whole byte.
    const BiofeedbackSettings s = decodeBiofeedbackBlock(block);
    EXPECT_EQ(sensorDisplayName(s.sensor[BfLfo1]), "none");
    EXPECT_EQ(sensorDisplayName(s.sensor[BfPitch]), "none");
    EXPECT_EQ(buildBiofeedbackBlock(s)[13], 0x00);
    // Lookup by name needs the display spelling exactly; a name without its space is not found and
    // gives SensorNone.
    EXPECT_EQ(sensorCodeOf("Temp 2"), SensorTemp2);
    EXPECT_EQ(sensorCodeOf("Temp2"), SensorNone);
}

TEST(BiofeedbackBlock, SensitivityShownValues)
{
    const QStringList edr{"15",  "20",  "26",  "35",  "46",  "61",  "80",  "106",
                          "141", "186", "247", "326", "432", "571", "756", "1000"};
    const QStringList temp{"0.33", "0.42", "0.52", "0.66", "0.83", "1.04", "1.3",  "1.63",
                           "2.04", "2.57", "3.22", "4.04", "5.06", "6.35", "7.97", "10"};
    // EDR and HB channels share one scale from 15 to 1000, and both temperature channels share one
    // from 0.33 to 10; text and step lookup must round-trip for every one of the kSensitivitySteps
    // steps.
    for (int n = 0; n < kSensitivitySteps; ++n) {
        for (int channel : {SensEdr1, SensEdr2, SensHb1, SensHb2}) {
            EXPECT_EQ(sensitivityText(channel, n), edr[n]) << "step " << n;
            EXPECT_EQ(sensitivityStepOf(channel, edr[n]), n);
        }
        for (int channel : {SensTemp1, SensTemp2}) {
            EXPECT_EQ(sensitivityText(channel, n), temp[n]) << "step " << n;
            EXPECT_EQ(sensitivityStepOf(channel, temp[n]), n);
        }
    }
}

TEST(BiofeedbackBlock, RecordsCarryTheBlockAndReadableCopies)
{
    // The second record holds sensitivities as shown numbers, not steps: Temp 1 step 7 gives 1.63,
    // EDR 2 step 0 gives 15 and HB 2 step 14 gives 756. Its brightness fields carry volume {2, 9}
    // and master {15, 7}.
    const auto [first, second] = biofeedbackRecords(kHandBlock);
    EXPECT_EQ(first.kind(), SegmentKind::Biofeedback1);
    EXPECT_EQ(second.kind(), SegmentKind::Biofeedback2);
    EXPECT_EQ(first.segTimeText(), "BF Seg1");
    EXPECT_EQ(second.segTimeText(), "BF Seg2");
    // Both records carry time code 0; their time column shows the labels BF Seg1 and BF Seg2
    // instead.
    EXPECT_EQ(first.CodeTime, 0);
    EXPECT_EQ(second.CodeTime, 0);
    // LFO values are held in tenths of a hertz, so 125 and 126 read back as 12.5 and 12.6, and 51
    // as 5.1.
    EXPECT_FLOAT_EQ(first.Ch1FreqStart, 12.5f);
    EXPECT_FLOAT_EQ(first.Ch1FreqFinish, 12.6f);
    EXPECT_FLOAT_EQ(first.Ch2FreqStart, 8.0f);
    EXPECT_FLOAT_EQ(first.Ch2FreqFinish, 5.1f);
    EXPECT_EQ(first.Ch1BriteFinish, 12);
    EXPECT_EQ(first.PitchStart, 450);
    EXPECT_EQ(first.PitchFinish, 120);
    // Sensitivities: Temp 1 / Temp 2, EDR 1 / EDR 2, HB 1 / HB 2.
    EXPECT_FLOAT_EQ(second.Ch1FreqStart, 1.63f);
    EXPECT_FLOAT_EQ(second.Ch1FreqFinish, 2.04f);
    EXPECT_FLOAT_EQ(second.Ch2FreqStart, 1000.0f);
    EXPECT_FLOAT_EQ(second.Ch2FreqFinish, 15.0f);
    EXPECT_EQ(second.PitchStart, 20);
    EXPECT_EQ(second.PitchFinish, 756);
    EXPECT_EQ(second.Ch1BriteStart, 2);
    EXPECT_EQ(second.Ch1BriteFinish, 9);
    EXPECT_EQ(second.Ch2BriteStart, 15);
    EXPECT_EQ(second.Ch2BriteFinish, 7);
    const auto a = first.deviceBytes();
    const auto b = second.deviceBytes();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), kHandBlock.begin()));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), kHandBlock.begin() + 12));
}

TEST(BiofeedbackBlock, FieldsOutsideTheirRangeAreKeptInside)
{
    BiofeedbackSettings s = handSettings();
    // Each value is clamped into its own range at both ends: LFO 5 to 500, pitch 40 to 600, volume
    // 0 to 15.
    s.values[BfLfo1] = {0, 900};
    s.values[BfPitch] = {10, 987};
    s.values[BfVolume] = {-3, 40};
    const BiofeedbackSettings c = clampedSettings(s);
    EXPECT_EQ(c.values[BfLfo1], (StartFinish{5, 500}));
    EXPECT_EQ(c.values[BfPitch], (StartFinish{40, 600}));
    EXPECT_EQ(c.values[BfVolume], (StartFinish{0, 15}));
}

struct PairLoadCase {
    const char* name;
    std::vector<SegmentKind> kinds;
    // aux is the 1-based number of the record the load starts from.
    int aux;
    int expectedFirst; // 0: the load fails
};

TEST(LoadBiofeedbackPair, StepsBackFromTheSecondRecordAndRefusesBrokenPairs)
{
    using K = SegmentKind;
    // kinds[i] is record i + 1. A load succeeds only when it lands on a BF Seg1 directly followed
    // by a BF Seg2, stepping back one record when aux names the BF Seg2.
    const PairLoadCase cases[] = {
        {"first record", {K::Regular, K::Biofeedback1, K::Biofeedback2, K::Regular}, 2, 2},
        {"second record", {K::Regular, K::Biofeedback1, K::Biofeedback2, K::Regular}, 3, 2},
        {"second record not BF Seg2", {K::Regular, K::Biofeedback1, K::Regular, K::Regular}, 2, 0},
        {"a regular record", {K::Regular, K::Biofeedback1, K::Biofeedback2, K::Regular}, 1, 0},
        {"a supplemental record", {K::Supplemental, K::Regular}, 1, 0},
        {"stepping back past record 1", {K::Biofeedback2, K::Regular}, 1, 0},
        {"first record last in table", {K::Regular, K::Biofeedback1}, 2, 0},
        {"beyond the table", {K::Regular}, 5, 0},
    };
    for (const auto& c : cases) {
        SegmentTable table;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            SegmentRecord r;
            r.ModeFlags = static_cast<std::uint8_t>(c.kinds[i]);
            // A distinct byte 1 in each record lets the test tell which two records the block was
            // built from.
            r.CodeCh1Start = static_cast<std::uint8_t>(10 + i); // byte 1 of each record
            table.push_back(r);
        }
        int first = 0;
        const auto block = loadBiofeedbackPair(table, c.aux, &first);
        ASSERT_EQ(block.has_value(), c.expectedFirst != 0) << c.name;
        if (!block)
            continue;
        EXPECT_EQ(first, c.expectedFirst) << c.name;
        // Byte 1 of the block comes from the pair's first record, table index expectedFirst - 1,
        // and byte 13 comes from the record after it.
        EXPECT_EQ((*block)[1], 10 + c.expectedFirst - 1) << c.name;
        EXPECT_EQ((*block)[13], 10 + c.expectedFirst) << c.name;
    }
}

} // namespace
