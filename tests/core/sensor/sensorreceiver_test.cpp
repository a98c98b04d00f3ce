/*
 * Tests how the sensor receiver turns fixed-size chunks into readings. packet builds a chunk from
 * a two-byte marker, a code, two big-endian values and a big-endian sum of the first seven bytes.
 * feedStream cuts a raw byte stream into chunks with ChunkAssembler and collects the receiver's
 * answer for each one. A reading is returned only when the following packet arrives, and fadeTick
 * hides a channel after twenty quiet ticks.
 */
#include "link/sensorreceiver.h"

#include <gtest/gtest.h>
#include <vector>

using namespace corvane;

namespace {

using Chunk = std::array<std::uint8_t, kSensorPacketSize>;

Chunk packet(int code, int first, int second = 0, int sumAdjust = 0)
{
    Chunk p{0xA3, 0x9A, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(first >> 8),
            static_cast<std::uint8_t>(first & 0xFF), static_cast<std::uint8_t>(second >> 8),
            static_cast<std::uint8_t>(second & 0xFF), 0, 0};
    // A nonzero sumAdjust makes the stored sum disagree with the bytes it covers.
    int sum = sumAdjust;
    for (int i = 0; i < 7; ++i)
        sum += p[i];
    p[7] = static_cast<std::uint8_t>(sum >> 8);
    p[8] = static_cast<std::uint8_t>(sum & 0xFF);
    return p;
}

std::vector<std::optional<SensorReading>> feedStream(SensorReceiver& receiver, const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::optional<SensorReading>> results;
    ChunkAssembler assembler;
    assembler.feed(bytes.data(), bytes.size(), [&](const Chunk& c) { results.push_back(receiver.receiveChunk(c)); });
    return results;
}

// Each packet is held until the next valid one arrives. Code 36 gives channel 1 and code 39 gives
// channel 4.
TEST(SensorReceiver, AlignedPacketIsShownWhenTheNextOneArrives)
{
    SensorReceiver receiver;
    EXPECT_FALSE(receiver.receiveChunk(packet(36, 1234)));
    const auto a = receiver.receiveChunk(packet(39, 777));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->channel, 1);
    EXPECT_EQ(a->value, 1234);
    EXPECT_EQ(a->packet, packet(36, 1234));
    const auto b = receiver.receiveChunk(packet(35, 5));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->channel, 4);
    EXPECT_EQ(b->value, 777);
}

TEST(SensorReceiver, PacketSplitOverTwoChunksIsFoundWithTheNextMarker)
{
    SensorReceiver receiver;
    // The four leading bytes make every chunk straddle two packets. 300 and 400 are shown, but 500
    // has no later packet to release it.
    std::vector<std::uint8_t> stream{1, 2, 3, 4}; // the stream starts four bytes off the chunk boundary
    for (const Chunk& p : {packet(37, 300), packet(38, 400), packet(40, 500)})
        stream.insert(stream.end(), p.begin(), p.end());
    const auto results = feedStream(receiver, stream);
    std::vector<int> shown;
    for (const auto& r : results)
        if (r)
            shown.push_back(r->value);
    EXPECT_EQ(shown, (std::vector<int>{300, 400}));
}

TEST(SensorReceiver, OutOfRangeCodesAndWrongSumsAreDropped)
{
    // After an out-of-range code or a wrong sum, the next good packet returns nothing, so the bad
    // packet was never held.
    for (const Chunk& bad : {packet(34, 1), packet(41, 1), packet(36, 1, 0, 1)}) {
        SensorReceiver receiver;
        receiver.receiveChunk(bad);
        EXPECT_FALSE(receiver.receiveChunk(packet(36, 2))) << int(bad[2]);
    }
}

TEST(SensorReceiver, ShortSkinResponsePacketHasNoChecksum)
{
    SensorReceiver receiver;
    // The value is read low byte first from offsets 4 and 5, and no sum bytes are checked.
    receiver.receiveChunk({0xAA, 0xAA, 0x01, 0, 0x34, 0x12, 0, 0, 0});
    const auto r = receiver.receiveChunk({0xAA, 0xAA, 0x01, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->channel, 1);
    EXPECT_EQ(r->value, 0x1234);
}

TEST(SensorReceiver, ReadingsFadeWithinTwentyTicksAndComeBackWithNewData)
{
    SensorReceiver receiver;
    receiver.receiveChunk(packet(36, 9));
    receiver.receiveChunk(packet(36, 9)); // channel 1 fresh
    EXPECT_TRUE(receiver.fadeTick());
    EXPECT_TRUE(receiver.visible(1));
    EXPECT_FALSE(receiver.visible(0));
    int ticks = 0;
    // Counts the false ticks before the tick on which channel 1 is hidden.
    while (!receiver.fadeTick())
        ++ticks;
    EXPECT_EQ(ticks, 20);
    EXPECT_FALSE(receiver.visible(1));
    receiver.receiveChunk(packet(36, 9));
    while (!receiver.fadeTick()) {
    }
    EXPECT_TRUE(receiver.visible(1));
}

} // namespace
