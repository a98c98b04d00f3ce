// The looped table as audio and its WAV file.
#include "sound/wavfile.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(Wav, HeaderFieldsWorkedOutByHand)
{
    const QByteArray header = wavHeader(1000, 44100);
    // 36 + 1000 = 1036 = 0x040C; 44100 = 0xAC44.
    EXPECT_EQ(header.toHex(' '), QByteArray("52 49 46 46 0c 04 00 00 57 41 56 45 66 6d 74 20 10 00 00 00 "
                                            "01 00 01 00 44 ac 00 00 44 ac 00 00 01 00 08 00 "
                                            "64 61 74 61 e8 03 00 00"));
    EXPECT_EQ(header.size(), kWavHeaderSize);
}

TEST(Wav, TheTableIsSteppedThroughAtThePitch)
{
    SoundSamples samples{};
    for (int k = 0; k < 256; ++k)
        samples[k] = static_cast<std::int16_t>(k);
    struct Case {
        double loops;   // table rounds per second at 25600 samples a second
        int count;
        QByteArray expected;
    };
    const Case cases[] = {
        {100.0, 4, QByteArray::fromHex("00010203")},          // one table step per sample
        {200.0, 4, QByteArray::fromHex("00020406")},          // twice as high: every other sample
        {50.0, 4, QByteArray::fromHex("00000101")},           // half as high: each sample twice
        {100.0, 258, QByteArray()},                           // wraps round after 256
    };
    for (const Case& t : cases) {
        const QByteArray audio = loopedTable(samples, t.loops, t.count, 25600);
        ASSERT_EQ(audio.size(), t.count);
        if (!t.expected.isEmpty())
            EXPECT_EQ(audio, t.expected) << t.loops;
        else
            EXPECT_EQ(audio.right(3), QByteArray::fromHex("FF0001"));
    }
    // Asked for piece by piece, the sound is the same as in one go.
    const QByteArray whole = loopedTable(samples, 37.3, 1000, 25600);
    EXPECT_EQ(loopedTable(samples, 37.3, 600, 25600) + loopedTable(samples, 37.3, 400, 25600, 600), whole);
    EXPECT_DOUBLE_EQ(loopsPerSecond(220.0, 4), 55.0); // four root cycles in the table
}

TEST(Wav, AWholeFileIsTheHeaderAndTheSecondsOfAudio)
{
    SoundSamples samples{};
    samples.fill(128);
    const QByteArray wav = makeWav(samples, 27.5, 0.5, 8000);
    ASSERT_EQ(wav.size(), 44 + 4000);
    EXPECT_EQ(wav.left(44), wavHeader(4000, 8000));
    EXPECT_EQ(wav.mid(44), QByteArray(4000, '\x80'));
}
