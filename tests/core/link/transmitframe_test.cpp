/*
 * Pins the exact bytes of each transmit frame builder. A TransmitFrame keeps the count of wire
 * bytes in element 0 and the bytes themselves from element 1 on; wireBytes returns that slice.
 * Each tested frame except the three-byte upload start ends in a two-byte sum, high byte first, of
 * all bytes before it. The tests also fix how live segment data is derived for a start or finish
 * row, and the hold-off holdOffAfter gives each command.
 */
#include "link/transmitframe.h"
#include "session/segmentencoding.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Builds a QByteArray from int literals, so byte values above 127 can be written without casts at
// each call site.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

} // namespace

TEST(TransmitFrame, LiveMarkerIsFixedAndLeavesTheRestOfTheBufferAlone)
{
    TransmitFrame buffer = initialFrameBuffer();
    buildLiveMarker(buffer);
    // Example of that sum: the marker's check 01 71 is 163 + 186 + 20 = 369.
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(hexPairs(wireBytes(buffer)), QStringLiteral("A3 BA 14 01 71"));
    // Building the marker writes only up to index 5. Every later element still holds the 163 that
    // initialFrameBuffer put there.
    for (int i = 6; i < kTransmitFrameSize; ++i)
        EXPECT_EQ(buffer[i], 163) << "byte " << i;
}

TEST(TransmitFrame, UploadMessagesByteForByte)
{
    TransmitFrame f = initialFrameBuffer();
    buildUploadStart(f);
    EXPECT_EQ(f[0], 3);
    EXPECT_EQ(wireBytes(f), bytes({0xA3, 0x8A, 0x13}));

    buildAddress(f, 0x8000); // 163 + 138 + 0 + 0x80 + 0 = 429 = 0x01AD
    EXPECT_EQ(f[0], 7);
    EXPECT_EQ(wireBytes(f), bytes({0xA3, 0x8A, 0x00, 0x80, 0x00, 0x01, 0xAD}));

    buildEnd(f, 312); // 163 + 138 + 5 + 1 + 56 = 363 = 0x016B
    EXPECT_EQ(wireBytes(f), bytes({0xA3, 0x8A, 0x05, 0x01, 0x38, 0x01, 0x6B}));

    buildCodeArea(f, {1, 2, 3, 4}); // 163 + 138 + 11 + 10 = 322 = 0x0142
    // 3 header bytes + 4 code bytes + 2 sum bytes = 9.
    EXPECT_EQ(f[0], 9);
    EXPECT_EQ(wireBytes(f), bytes({0xA3, 0x8A, 0x0B, 1, 2, 3, 4, 0x01, 0x42}));

    UploadData data;
    data.fill(0xFF); // 163 + 138 + 1 + 64 x 255 = 16622 = 0x40EE
    buildData(f, data);
    // 3 header bytes + 64 data bytes + 2 sum bytes = 69.
    EXPECT_EQ(f[0], 69);
    const QByteArray wire = wireBytes(f);
    ASSERT_EQ(wire.size(), 69);
    EXPECT_EQ(wire.left(3), bytes({0xA3, 0x8A, 0x01}));
    EXPECT_EQ(wire.right(2), bytes({0x40, 0xEE}));
}

TEST(TransmitFrame, LiveSegmentOfTheDefaultSegmentStartRow)
{
    // Default device bytes: 200 40 40 255 255 51 240 64 3 1 20 20.
    const DeviceBytes device = defaultSegment().deviceBytes();
    TransmitFrame f = initialFrameBuffer();
    // The 381 in the comment below is the header A3 BA 20, that is 163 + 186 + 32.
    buildLiveSegment(f, device, LiveRow::Start);
    EXPECT_EQ(f[0], 17);
    // d = 200 40 40 255 255 51 240 64 3 1 20 20, sum 1189; check sum 381 + 1189 = 1570 = 0x0622.
    EXPECT_EQ(hexPairs(wireBytes(f)),
              QStringLiteral("A3 BA 20 C8 28 28 FF FF 33 F0 40 03 01 14 14 06 22"));
}

TEST(TransmitFrame, LiveSegmentRowsDuplicateTheChosenHalf)
{
    // Brightness 0x2F, scale byte 0x8C (both channel 1 low bits, pitch finish
    // low bits 2), all soft bits, ModeFlags with the channel 2 finish low bit.
    const DeviceBytes device{100, 11, 22, 0x2F, 0x5A, 0x71, 0x8C, 0xFF, 3, 0x0B, 33, 44};
    // Start and finish rows come from one set of device bytes. Paired values such as 11/22 and
    // 33/44 are copied into both places, from the first of the pair for Start and the second for
    // Finish. Packed bytes are split the same way bit by bit.
    const DeviceBytes start = liveSegmentData(device, LiveRow::Start);
    const DeviceBytes finish = liveSegmentData(device, LiveRow::Finish);
    EXPECT_EQ(start, (DeviceBytes{200, 11, 11, 255, 170, 17, 0x0C, 0x6B, 3, 0x03, 33, 33}));
    EXPECT_EQ(finish, (DeviceBytes{200, 22, 22, 34, 85, 119, 0xAC, 0x6B, 3, 0x0F, 44, 44}));
}

TEST(TransmitFrame, SpecialBlocksAndTheirCommandCodes)
{
    BiofeedbackBlock block{};
    for (int i = 0; i < 24; ++i)
        block[i] = static_cast<std::uint8_t>(i + 1);
    TransmitFrame f = initialFrameBuffer();
    buildBiofeedbackFirstHalf(f, block);
    // f[3] holds the command code and f[4] to f[15] the twelve block bytes. The first half carries
    // block bytes 1 to 12, the second half 13 to 24.
    EXPECT_EQ(f[3], 45);
    EXPECT_EQ(f[4], 1);
    EXPECT_EQ(f[15], 12);
    buildBiofeedbackSecondHalf(f, block, false);
    EXPECT_EQ(f[3], 43);
    EXPECT_EQ(f[4], 13);
    EXPECT_EQ(f[15], 24);
    buildBiofeedbackSecondHalf(f, block, true);
    EXPECT_EQ(f[3], 46);

    // The block bytes add up to 9 + 8 + … + 1 = 45, the last term of the sum checked below. The
    // flag picks command 47 or 42.
    const SupplementalBlock spcl{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    buildSupplementalCommand(f, spcl, true);
    EXPECT_EQ(f[3], 47);
    buildSupplementalCommand(f, spcl, false);
    EXPECT_EQ(f[3], 42);
    // 163 + 186 + 42 + 45 = 436 = 0x01B4
    EXPECT_EQ(f[16], 0x01);
    EXPECT_EQ(f[17], 0xB4);
}

TEST(TransmitFrame, HoldOffByCommand)
{
    const struct {
        int command;
        int holdOff;
    } cases[] = {{1, 1}, {5, 1}, {19, 1}, {0, 0}, {11, 0}, {13, 0}, {14, 0}, {20, -1}, {32, -1}, {44, -1}, {35, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(holdOffAfter(static_cast<std::uint8_t>(c.command)), c.holdOff) << "command " << c.command;
}
