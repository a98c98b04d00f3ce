// Sending sound table files: the message sequence on the wire, where the
// tables land in the unit's memory, and the refusals that send nothing.
#include "sim/simunit.h"
#include "sound/soundmessages.h"
#include "sound/soundupload.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class SendSoundTablesTest : public ::testing::Test {
protected:
    // Each wait of the workspace runs one pacing tick. Without this, a blocking send would never
    // drain its queue.
    SendSoundTablesTest() : link(state, tw.waiter, tw.prompt)
    {
        link.attachPort(port);
        tw.waiter.step = [this] { link.PacingTick(); };
        // Port 1 is the one a test makes fail by setting openResults[1].
        state.commPortNumber = 1; // the upload baud is the start-up default
    }

    // A sound table file whose samples are `first`, first + 1, ... (mod 256).
    QString tableFile(const QString& name, int first)
    {
        SoundTableRecord record;
        record.amplitude = {100, 0, 0, 0};
        for (int k = 0; k < 256; ++k)
            record.samples[k] = static_cast<std::uint8_t>(first + k);
        const QString path = tw.path(name);
        writeFileBytes(path, packSoundRecord(record));
        return path;
    }

    TestWorkspace tw;
    LinkState state;
    FakeDevicePort port;
    // The link is declared after tw, state and port. These members are built in declaration order,
    // so the link is only made once the objects it borrows exist.
    DeviceLink link;
};

} // namespace

TEST_F(SendSoundTablesTest, ThreeTablesGoBackToBackFromCE00InTwelveDataMessages)
{
    const QStringList files{tableFile(QStringLiteral("a.snd"), 0), tableFile(QStringLiteral("b.snd"), 10),
                            tableFile(QStringLiteral("c.snd"), 20)};
    link.OpenDevicePort();
    ASSERT_TRUE(link.portOpen());
    // Sent is returned only after the queue is empty and the upload is no longer active, as the
    // next two checks show.
    EXPECT_EQ(SendSoundTables(link, files), SendOutcome::Sent);
    EXPECT_TRUE(tw.prompt.messages.empty());
    EXPECT_EQ(state.queueCount, 0); // waited until everything had left
    EXPECT_FALSE(state.upload.active);

    sim::SimUnit unit;
    const QStringList log = unit.receive(port.wire());
    QStringList expected{QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS CE00")};
    // The three tables total 768 bytes, which makes 12 messages of 64 bytes. They start at 0xCE00,
    // 0xCE40, and so on up to 0xD0C0.
    for (int m = 0; m < 12; ++m)
        expected << QStringLiteral("DATA %1 +64").arg(QString::number(0xCE00 + 64 * m, 16).toUpper());
    expected << QStringLiteral("END 12");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(unit.counters().badChecksums, 0);
    // Table n starts 256·n bytes after 0xCE00. File n was written with first = 10·n, so sample k
    // there is (10n + k) & 0xFF.
    for (int n = 0; n < 3; ++n) {
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(unit.memory()[0xCE00 + 256 * n + k], (10 * n + k) & 0xFF) << "table " << n + 1 << " sample " << k;
    }
    // The unit's memory around the tables is as it was (erased).
    EXPECT_EQ(unit.memory()[0xCE00 - 1], 0xFF);
    // 0xCE00 + 768 is the first byte after the third table.
    EXPECT_EQ(unit.memory()[0xCE00 + 768], 0xFF);
}

TEST_F(SendSoundTablesTest, TheStartAndEndMessagesFrameTheDataAsEveryUploadDoes)
{
    link.OpenDevicePort();
    ASSERT_EQ(SendSoundTables(link, {tableFile(QStringLiteral("a.snd"), 0)}), SendOutcome::Sent);
    const QByteArray wire = port.wire();
    EXPECT_EQ(wire.left(3), QByteArray::fromHex("A38A13"));              // start: no data, no sum
    // The checksum counts every byte of the message, the zeros included: 0xA3 + 0x8A + 0xCE =
    // 0x1FB.
    EXPECT_EQ(wire.mid(3, 7), QByteArray::fromHex("A38A00CE00 01FB"));    // address CE00: sum 0xA3+0x8A+0xCE = 0x1FB
    EXPECT_EQ(wire.right(7), QByteArray::fromHex("A38A050004 0136"));     // end, 4 data messages: sum 0x136
    // One table of 256 bytes goes as 4 data messages of 69 bytes each. That makes 293 bytes in all
    // with the start, address and end messages.
    EXPECT_EQ(wire.size(), 3 + 7 + 4 * 69 + 7);
}

TEST_F(SendSoundTablesTest, RefusalsSendNothing)
{
    const QString good = tableFile(QStringLiteral("good.snd"), 0);
    const QString shortFile = tw.path(QStringLiteral("short.snd"));
    writeFileBytes(shortFile, QByteArray(100, '\0'));
    struct Case {
        QStringList files;
        QString title;
        QString text;
    };
    // The cases are no files, five files, a short file and a missing file. For the file errors
    // only the title is compared.
    const Case cases[] = {
        {{}, QStringLiteral("Error sending data to Corvane"), QStringLiteral("No sound tables have been selected.")},
        {{good, good, good, good, good}, SoundMessages::tooManySoundTables().title,
         SoundMessages::tooManySoundTables().text},
        {{good, shortFile}, QStringLiteral("File read ERROR!"), {}},
        {{good, tw.path(QStringLiteral("missing.snd"))}, QStringLiteral("File read ERROR!"), {}},
    };
    link.OpenDevicePort();
    for (const Case& t : cases) {
        tw.prompt.clear();
        EXPECT_EQ(SendSoundTables(link, t.files), SendOutcome::Refused);
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().title, t.title);
        if (!t.text.isEmpty()) {
            EXPECT_EQ(tw.prompt.last().text, t.text);
        }
    }
    EXPECT_EQ(SoundMessages::noSoundTables().icon, PromptIcon::Information);
    // Across all four refusals, not one byte reached the port.
    EXPECT_TRUE(port.wire().isEmpty());
    EXPECT_EQ(state.queueCount, 0);
}

TEST_F(SendSoundTablesTest, APortThatDidNotOpenIsReportedInsteadOfSwallowingTheTables)
{
    // The fixture uses port 1, so this makes opening the port fail.
    port.openResults[1] = PortNoSuchPort;
    link.OpenDevicePort();
    tw.prompt.clear();
    EXPECT_EQ(SendSoundTables(link, {tableFile(QStringLiteral("a.snd"), 0)}), SendOutcome::Refused);
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    // The tables are refused with a message rather than queued for a port that is closed.
    EXPECT_EQ(tw.prompt.last().text, SoundMessages::portNotOpen().text);
    EXPECT_EQ(state.queueCount, 0);
}

TEST_F(SendSoundTablesTest, ClosingTheDialogDuringTheUploadAbortsIt)
{
    link.OpenDevicePort();
    int ticks = 0;
    tw.waiter.step = [&] {
        link.PacingTick();
        // The abort lands partway through, after five pacing ticks.
        if (++ticks == 5)
            state.abortWaits = true; // the dialog was closed
    };
    EXPECT_EQ(SendSoundTables(link, {tableFile(QStringLiteral("a.snd"), 0)}), SendOutcome::Aborted);
    EXPECT_FALSE(state.upload.active);
    // The last frame queued is the start/abort message.
    EXPECT_EQ(state.transmitQueue[static_cast<std::size_t>(state.queueCount - 1)][3], 19);
}
