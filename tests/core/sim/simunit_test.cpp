/*
 * Drives the simulated unit with frames made by the same builders the program uses to transmit,
 * and checks the text lines it logs. Bytes go in through receive in any chunking, and flush
 * releases whatever is still held at the end. Counters tally messages, bad sums, unknown commands
 * and skipped bytes. Upload frames also write into a 64 KiB memory image that the tests read back.
 * Sensor and skin response packets join the same stream and are logged as echoes.
 */
#include "link/transmitframe.h"
#include "sim/simunit.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::sim;

namespace {

// Builds one frame on a fresh buffer with the given builder and returns its wire bytes; it serves
// builders that take only the frame.
QByteArray wireOf(void (*build)(TransmitFrame&))
{
    TransmitFrame f = initialFrameBuffer();
    build(f);
    return wireBytes(f);
}

// One of every message of the unit's set, as the program sends them.
QByteArray everyMessage()
{
    QByteArray wire;
    TransmitFrame f = initialFrameBuffer();
    // One buffer is reused for every builder, and each message is appended right after it is
    // built, so the next build can overwrite the frame without losing earlier bytes.
    auto add = [&] { wire += wireBytes(f); };
    buildLiveMarker(f); add();
    buildLiveSegment(f, defaultSegment().deviceBytes(), LiveRow::Finish); add();
    buildRunSegment(f, defaultSegment().deviceBytes()); add();
    BiofeedbackBlock bf{};
    // Index 12 is the first byte of the second half: the first half logs twelve zeros, and both
    // second half lines start with 07.
    bf[12] = 7;
    buildBiofeedbackFirstHalf(f, bf); add();
    buildBiofeedbackSecondHalf(f, bf, false); add();
    buildBiofeedbackSecondHalf(f, bf, true); add();
    buildSupplementalCommand(f, SupplementalBlock{}, false); add();
    buildSupplementalCommand(f, SupplementalBlock{}, true); add();
    buildUploadStart(f); add();
    buildCodeArea(f, {0xC0, 0xDE, 0x00, 0x01}); add();
    buildAddress(f, 0xCE00); add();
    UploadData d;
    d.fill(0x5A);
    // DATA logs the address set by the preceding ADDRESS frame, CE00, and the 64 bytes of the
    // block.
    buildData(f, d); add();
    // One block was sent, so END 1 logs no mismatch.
    buildEnd(f, 1); add();
    // Channel 36 and value 1234 appear as 24 and 04 D2 in the echo, then 00 05 and the sum
    // 163+154+36+4+210+5 = 572 = 0x023C.
    wire += sensorPacket(36, 1234, 5);
    wire += skinResponsePacket(0x0102);
    return wire;
}

// One line per message, in the order everyMessage sends them; the first test compares it joined
// into one string so a failure shows the whole difference.
const QStringList kEveryMessageLog{
    QStringLiteral("LIVE_MARKER"),
    QStringLiteral("LIVE_SEGMENT C8 28 28 FF FF 33 F0 40 03 01 14 14"),
    QStringLiteral("RUN_SEGMENT C8 28 28 FF FF 33 F0 40 03 01 14 14"),
    QStringLiteral("BIOFEEDBACK_FIRST 00 00 00 00 00 00 00 00 00 00 00 00"),
    QStringLiteral("BIOFEEDBACK_SECOND 07 00 00 00 00 00 00 00 00 00 00 00"),
    QStringLiteral("BIOFEEDBACK_SECOND_DEFAULT 07 00 00 00 00 00 00 00 00 00 00 00"),
    QStringLiteral("SUPPLEMENTAL 00 00 00 00 00 00 00 00 00 00 00 00"),
    QStringLiteral("SUPPLEMENTAL_DEFAULT 00 00 00 00 00 00 00 00 00 00 00 00"),
    QStringLiteral("UPLOAD_START"),
    QStringLiteral("CODE_AREA C0 DE 00 01"),
    QStringLiteral("ADDRESS CE00"),
    QStringLiteral("DATA CE00 +64"),
    QStringLiteral("END 1"),
    QStringLiteral("SENSOR_ECHO A3 9A 24 04 D2 00 05 02 3C"),
    QStringLiteral("SKIN_ECHO AA AA 01 00 02 01 00 00 00"),
};

} // namespace

TEST(SimUnit, DecodesEveryMessageWhateverTheChunking)
{
    const QByteArray wire = everyMessage();
    // Chunk 1 splits every frame at every byte, 7 and 64 cut across frame boundaries, and 10000 is
    // larger than the whole stream, so it arrives in one call.
    for (int chunk : {1, 2, 7, 64, 10000}) {
        SimUnit unit;
        QStringList lines;
        for (qsizetype i = 0; i < wire.size(); i += chunk)
            lines << unit.receive(wire.mid(i, chunk));
        // flush is called once, after the last chunk, to collect anything still held.
        lines << unit.flush();
        EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), kEveryMessageLog.join(QLatin1Char('\n')).toStdString())
            << "chunk " << chunk;
        EXPECT_EQ(unit.counters().badChecksums, 0);
        // Each of the fifteen messages counts once, the two packet echoes included.
        EXPECT_EQ(unit.counters().messages, kEveryMessageLog.size());
    }
}

TEST(SimUnit, ReportsBadSumsUnknownCommandsAndSkippedBytes)
{
    SimUnit unit;
    QByteArray marker = wireOf(buildLiveMarker);
    QByteArray corrupted = marker;
    // Changing one byte of a copy makes its sum disagree; the log line shows the two disagreeing
    // sums, 0172 and 0171.
    corrupted[4] = 0x72;
    // Three stray bytes, the corrupted marker, a three byte sequence with an unrecognised command,
    // then an intact marker that must still decode after all the damage.
    QByteArray wire = QByteArray("\x01\x02\x03", 3) + corrupted + QByteArray::fromHex("A3BA63") + marker;
    const QStringList lines = unit.receive(wire) + unit.flush();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("JUNK 3"), QStringLiteral("BAD_CHECKSUM 14 BA 0172 0171"),
                                  QStringLiteral("UNKNOWN BA 63"), QStringLiteral("JUNK 2"),
                                  QStringLiteral("LIVE_MARKER")}));
    EXPECT_EQ(unit.counters().badChecksums, 1);
    EXPECT_EQ(unit.counters().unknown, 1);
    // Five is the three leading bytes plus the two reported by the second JUNK line.
    EXPECT_EQ(unit.counters().junkBytes, 5);
}

TEST(SimUnit, UploadsFillTheMemoryImage)
{
    SimUnit unit;
    TransmitFrame f = initialFrameBuffer();
    QByteArray wire;
    buildUploadStart(f);
    wire += wireBytes(f);
    buildAddress(f, 0x8000);
    wire += wireBytes(f);
    for (int block = 0; block < 2; ++block) {
        UploadData d;
        for (int i = 0; i < 64; ++i)
            d[i] = static_cast<std::uint8_t>(block * 64 + i);
        buildData(f, d);
        wire += wireBytes(f);
    }
    buildEnd(f, 3); // one more than sent
    wire += wireBytes(f);
    // No flush here: every frame is complete, so all lines come from receive alone.
    const QStringList lines = unit.receive(wire);
    // The second block lands at 8040, 64 bytes past 8000, and END reports the two blocks actually
    // received.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS 8000"),
                                  QStringLiteral("DATA 8000 +64"), QStringLiteral("DATA 8040 +64"),
                                  QStringLiteral("END 3 MISMATCH 2")}));
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(unit.memory()[0x8000 + i], i);
    // The byte just past the 128 written stays 0xFF, the value of memory no upload touched.
    EXPECT_EQ(unit.memory()[0x8080], 0xFF);
    // The image covers the whole 16-bit address space, 65536 bytes.
    EXPECT_EQ(unit.memoryImage().size(), 65536);
}

TEST(SimUnit, AnIncompleteFrameWaitsForItsRest)
{
    SimUnit unit;
    const QByteArray marker = wireOf(buildLiveMarker);
    // Four bytes are not a whole frame, so nothing is logged yet; the remainder completes it.
    EXPECT_TRUE(unit.receive(marker.left(4)).isEmpty());
    EXPECT_EQ(unit.receive(marker.mid(4)), QStringList{QStringLiteral("LIVE_MARKER")});
}

TEST(SensorPackets, CarryTheirSumAndCycleThroughTheChannels)
{
    // A3 9A 23 0C E4 00 00 + sum 163+154+35+12+228 = 592 = 0x0250
    EXPECT_EQ(sensorPacket(35, 3300, 0), QByteArray::fromHex("A39A230CE400000250"));
    SensorSource source;
    // Twelve packets of nine bytes each cover the six channels, 35 to 40, twice.
    for (int k = 0; k < 12; ++k) {
        const QByteArray p = source.nextPacket();
        ASSERT_EQ(p.size(), 9);
        EXPECT_EQ(static_cast<std::uint8_t>(p[2]), 35 + k % 6);
    }
}
