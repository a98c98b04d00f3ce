// Albums sent by `corvane upload` arrive in the memory image of `corvane sim
// --dump` at their addresses, byte for byte; `corvane include` writes the same
// layout as text; the refusals of both commands.
#include "session/segmentrecord.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// CORVANE_CLI is a macro set at build time; it names the program that QProcess starts here to run
// the simulator.
const QString kCli = QStringLiteral(CORVANE_CLI);

// An upload to the simulated unit goes frame by frame at the unit's pace.
const CliOptions kPacedUpload{.timeoutMs = 120000};

// Gives two bytes, high byte first: word(400) is 0x01 0x90 and word(0x8007) is 0x80 0x07.
QByteArray word(int value)
{
    return QByteArray{1, static_cast<char>(value >> 8)} + QByteArray{1, static_cast<char>(value & 0xFF)};
}

// Joins every segment's device bytes in file order. From the counts in image(), each segment gives
// 12 bytes: 2 + 20 * 12 = 242 for a.
QByteArray deviceBlock(const QString& sessionPath)
{
    QByteArray bytes;
    for (const SegmentRecord& r : readSession(sessionPath)) {
        const auto device = r.deviceBytes();
        bytes.append(reinterpret_cast<const char*>(device.data()), kDeviceBytesSize);
    }
    return bytes;
}

// Builds the log the simulated unit prints for one upload: a start line, the address, one DATA
// line per 64-byte message at consecutive addresses, and END with the message count. An upload of
// n messages therefore reads back as n + 3 lines.
QStringList uploadLog(int address, int dataMessages)
{
    QStringList lines{QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS %1").arg(address, 4, 16).toUpper()};
    for (int m = 0; m < dataMessages; ++m)
        lines << QStringLiteral("DATA %1 +64").arg(QString::number(address + 64 * m, 16).toUpper());
    lines << QStringLiteral("END %1").arg(dataMessages);
    return lines;
}

// Two sessions made by the command line, 20 segments of 20 s and one, and an
// album naming them (the second beside the album) and a session that is gone.
class AlbumOnDisk : public ::testing::Test {
protected:
    // The sessions come from the CLI's own new command, so the bytes uploaded are exactly what
    // that command writes.
    void SetUp() override
    {
        a = dir.filePath(QStringLiteral("a.KR2"));
        b = dir.filePath(QStringLiteral("b.KR2"));
        ASSERT_EQ(runCli({QStringLiteral("new"), QStringLiteral("20"), QStringLiteral("-o"), a}).exitCode, 0);
        ASSERT_EQ(runCli({QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("-o"), b}).exitCode, 0);
        album = dir.filePath(QStringLiteral("Evening.KA2"));
        // Lines end in CR LF. a's path is absolute, b.KR2 is relative to the album's folder, and
        // gone.KR2 is never created, so upload and include report it and carry on.
        writeFileBytes(album, (a + QStringLiteral("\r\nb.KR2\r\n") + dir.filePath(QStringLiteral("gone.KR2")) +
                               QStringLiteral("\r\n"))
                                  .toLatin1());
    }

    // The image of the two sessions at `address`, before padding: 3 + 4 + 242 + 14 = 263 bytes.
    QByteArray image(int address, int size) const
    {
        // The image starts with the byte 0x02, then the size word, then a pointer to each session
        // (7 bytes in, then 242 further). Each session follows as a word and its device block,
        // where 400 and 20 equal the segment count times 20 s. For example, image(0x8000, 384)
        // begins 02 01 80 80 07 80 F9.
        return QByteArray(1, '\x02') + word(size) + word(address + 7) + word(address + 7 + 242) + word(400) +
               deviceBlock(a) + word(20) + deviceBlock(b);
    }

    QTemporaryDir dir;
    QString a, b, album;
};

} // namespace

TEST_F(AlbumOnDisk, PrimaryUtilityAndEraseLandInTheUnitsMemory)
{
    const QString dump = dir.filePath(QStringLiteral("memory.bin"));
    // One simulator process serves all three uploads, so they write into one memory image, which
    // is dumped to a file and read only after termination.
    QProcess sim;
    sim.start(kCli, {QStringLiteral("sim"), QStringLiteral("--dump"), dump});
    const QStringList first = readLines(sim, 1, 5000);
    ASSERT_EQ(first.size(), 1) << sim.readAllStandardError().toStdString();
    // The first line the simulator prints, behind the prefix 2=, becomes the --port value of every
    // upload.
    const QString port = QStringLiteral("2=") + first.front();

    const CliRun primary = runCli({QStringLiteral("upload"), album, QStringLiteral("--area"), QStringLiteral("primary"),
                                   QStringLiteral("--port"), port},
                                  kPacedUpload);
    ASSERT_EQ(primary.exitCode, 0) << primary.err.toStdString();
    // A missing session is only reported, and the upload still succeeds with the other two.
    EXPECT_TRUE(primary.err.contains(QStringLiteral("gone.KR2 was not found"))) << primary.err.toStdString();
    EXPECT_TRUE(primary.err.contains(QStringLiteral("Uploading Primary Session Data. 100%"))) << primary.err.toStdString();
    // Eight lines: start, address, five DATA messages and END. Five 64-byte messages carry 320
    // bytes, enough for the 263-byte image.
    EXPECT_EQ(readLines(sim, 8, 10000), uploadLog(0x8000, 5));

    const CliRun utility = runCli({QStringLiteral("upload"), album, QStringLiteral("--area"), QStringLiteral("utility"),
                                   QStringLiteral("--port"), port},
                                  kPacedUpload);
    ASSERT_EQ(utility.exitCode, 0) << utility.err.toStdString();
    // Six messages cover 384 bytes, from 0xCC80 up to 0xCDFF.
    EXPECT_EQ(readLines(sim, 9, 10000), uploadLog(0xCC80, 6));

    const CliRun erase = runCli({QStringLiteral("upload"), QStringLiteral("--erase-utility"), QStringLiteral("--port"), port},
                                kPacedUpload);
    ASSERT_EQ(erase.exitCode, 0) << erase.err.toStdString();
    // The erase needs no album and sends two messages over 0xCD80 to 0xCDFF, the last 128 bytes
    // that the utility upload wrote.
    EXPECT_EQ(readLines(sim, 5, 10000), uploadLog(0xCD80, 2));

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    const QByteArray memory = readFileBytes(dump);
    // The dump covers the unit's whole 16-bit address space.
    ASSERT_EQ(memory.size(), 65536);
    // Primary: 263 image bytes, then 0xFF up to the end of the fifth block.
    EXPECT_EQ(memory.mid(0x8000, 320), image(0x8000, 384) + QByteArray(320 - 263, '\xFF'));
    // Utility at 0xCE00 - 384: its first 256 bytes stay; the erase covered the
    // last 128 bytes, trailer included, with 0xFF.
    EXPECT_EQ(memory.mid(0xCC80, 256), image(0xCC80, 384).left(256));
    EXPECT_EQ(memory.mid(0xCD80, 128), QByteArray(128, '\xFF'));
    // No frame across the three uploads may make the simulator print BAD_CHECKSUM.
    EXPECT_FALSE(QString::fromUtf8(sim.readAllStandardOutput()).contains(QStringLiteral("BAD_CHECKSUM")));
}

TEST_F(AlbumOnDisk, TheUtilityTrailerAndTheFramesOfAnUpload)
{
    // With --frames the frames are printed as hex lines, so no port or simulator is involved.
    const CliRun frames = runCli({QStringLiteral("upload"), album, QStringLiteral("--area"), QStringLiteral("utility"),
                                  QStringLiteral("--frames")});
    ASSERT_EQ(frames.exitCode, 0) << frames.err.toStdString();
    const QStringList lines = frames.out.trimmed().split(u'\n');
    // A start frame, an address frame, six data frames and an end frame, the same shape as
    // uploadLog(0xCC80, 6).
    ASSERT_EQ(lines.size(), 1 + 1 + 6 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("A3 8A 13"));
    EXPECT_EQ(lines[1], QStringLiteral("A3 8A 00 CC 80 02 79"));
    // The last data message ends in the trailer: size 0180, address CC80.
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("A3 8A 01 FF")));
    // Each byte prints as two hex digits and a space, so 3 * (3 + 60) skips the three-byte frame
    // header and 60 data bytes. The 11 characters left are the message's last four bytes, the
    // trailer at 0xCC80 + 5 * 64 + 60 = 0xCDFC.
    EXPECT_EQ(lines[7].mid(3 * (3 + 60), 11), QStringLiteral("01 80 CC 80"));
    EXPECT_EQ(lines[8], QStringLiteral("A3 8A 05 00 06 01 38"));
}

TEST_F(AlbumOnDisk, TheIncludeFileOfTheAlbum)
{
    const QString inc = dir.filePath(QStringLiteral("Evening.inc"));
    const CliRun run = runCli({QStringLiteral("include"), album, QStringLiteral("-o"), inc});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("gone.KR2 was not found")));
    // The include file is Latin-1 text with CR LF line ends.
    const QStringList lines = QString::fromLatin1(readFileBytes(inc)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9 + 2 + 3 + 20 + 3 + 1 + 1); // the last CR LF leaves an empty tail
    EXPECT_EQ(lines[0], QStringLiteral("TopSeshnNum\tEqu\t2"));
    // This is the same size word 384 as in image().
    EXPECT_EQ(lines[6], QStringLiteral("\tDc.W\t384"));
    // This is the word 400 that precedes a's device block in the image.
    EXPECT_EQ(lines[13], QStringLiteral("\tDc.W\t400"));
    const auto last = readSession(b).front().deviceBytes();
    QStringList bytes;
    for (const std::uint8_t v : last)
        bytes << QString::number(v);
    // The last real line holds b's only segment as decimal bytes joined by commas.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("\tDc.B\t") + bytes.join(u','));
}

TEST_F(AlbumOnDisk, RefusalsOfTheCommandLine)
{
    const QString onlyGone = dir.filePath(QStringLiteral("gone.KA2"));
    // onlyGone names just a missing session, blank.KA2 has an empty second line, and empty.KA2 has
    // no entries at all.
    writeFileBytes(onlyGone, dir.filePath(QStringLiteral("gone.KR2")).toLatin1() + "\r\n");
    const QString blankLine = dir.filePath(QStringLiteral("blank.KA2"));
    writeFileBytes(blankLine, a.toLatin1() + "\r\n\r\n");
    const QString empty = dir.filePath(QStringLiteral("empty.KA2"));
    writeFileBytes(empty, {});
    struct Case {
        QStringList args;
        int exitCode;
        QString error;
    };
    // Exit 1 comes with the quoted text on stderr. Exit 2 marks a usage error: an unknown area, an
    // upload with neither --port nor --frames, --erase-utility together with an album, or include
    // without -o.
    const Case cases[] = {
        {{QStringLiteral("upload"), onlyGone, QStringLiteral("--area"), QStringLiteral("primary"), QStringLiteral("--frames")},
         1, QStringLiteral("was not found")},
        {{QStringLiteral("upload"), blankLine, QStringLiteral("--area"), QStringLiteral("primary"), QStringLiteral("--frames")},
         1, QStringLiteral("Load Album Error #1")},
        {{QStringLiteral("upload"), empty, QStringLiteral("--area"), QStringLiteral("utility"), QStringLiteral("--frames")},
         1, QStringLiteral("--erase-utility")},
        {{QStringLiteral("upload"), dir.filePath(QStringLiteral("none.KA2")), QStringLiteral("--area"),
          QStringLiteral("primary"), QStringLiteral("--frames")},
         1, QStringLiteral("File read ERROR!")},
        {{QStringLiteral("upload"), album, QStringLiteral("--area"), QStringLiteral("middle"), QStringLiteral("--frames")}, 2, {}},
        {{QStringLiteral("upload"), album, QStringLiteral("--area"), QStringLiteral("primary")}, 2, {}},
        {{QStringLiteral("upload"), QStringLiteral("--erase-utility"), album, QStringLiteral("--frames")}, 2, {}},
        {{QStringLiteral("include"), album}, 2, {}},
        {{QStringLiteral("include"), onlyGone, QStringLiteral("-o"), dir.filePath(QStringLiteral("x.inc"))}, 1,
         QStringLiteral("was not found")},
    };
    for (const Case& t : cases) {
        const CliRun run = runCli(t.args);
        EXPECT_EQ(run.exitCode, t.exitCode) << t.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(t.error)) << run.err.toStdString();
    }
    // The refused include must leave no output file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.inc"))));
}

TEST(CodeOnSim, SRecordsConvertedAndUploadedLandAtTheirAddresses)
{
    QTemporaryDir dir;
    // Two lines per section, a gap inside the code section, and the end at 0xF600.
    QStringList lines{QStringLiteral("S0030000FC")};
    const int starts[] = {0x8000, 0xCD80, 0xCE00, 0xCF00, 0xDE00, 0xF500, 0xF580};
    // Each line is an S1 record with count 0x23 = 35: two address bytes, 32 data bytes and a
    // checksum byte. Data byte i is (address + 7 * i) & 0xFF, so neighbouring lines hold different
    // bytes.
    auto lineAt = [](int address) {
        QString hex;
        for (int i = 0; i < 32; ++i)
            hex += QStringLiteral("%1").arg((address + i * 7) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        return QStringLiteral("S123%1").arg(address, 4, 16).toUpper() + hex + QStringLiteral("00");
    };
    // Each section gets 64 bytes, from start and from start + 32.
    for (const int start : starts)
        lines << lineAt(start) << lineAt(start + 32);
    lines << lineAt(0xF600) << QStringLiteral("S9030000FC");
    const QString input = dir.filePath(QStringLiteral("unit.sx"));
    writeFileBytes(input, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");

    const CliRun converted = runCli({QStringLiteral("srec"), input, QStringLiteral("-o"), dir.path()});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    const QString image = dir.filePath(QStringLiteral("unit.kts"));
    ASSERT_EQ(readFileBytes(image).size(), 8 * 71);

    const QString dump = dir.filePath(QStringLiteral("memory.bin"));
    QProcess sim;
    sim.start(kCli, {QStringLiteral("sim"), QStringLiteral("--dump"), dump});
    const QStringList first = readLines(sim, 1, 5000);
    ASSERT_EQ(first.size(), 1);
    // As in the album test, the simulator's first printed line behind 2= is the port.
    const CliRun sent = runCli({QStringLiteral("upload-code"), image, QStringLiteral("--port"), QStringLiteral("2=") + first.front()},
                               kPacedUpload);
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // start; two session sections; three code sections and the preferences with the code-area
    // message, the gapped code section as two runs.
    const QStringList log = readLines(sim, 1 + 2 * 3 + 4 * 4 + 3, 20000);
    EXPECT_EQ(log.count(QStringLiteral("UPLOAD_START")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("ADDRESS CF00"))) << log.join(u'|').toStdString();
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("BAD_CHECKSUM")));
    const QByteArray memory = readFileBytes(dump);
    ASSERT_EQ(memory.size(), 65536);
    // mid(8, 64) skips S123 and the four address digits, leaving the 32 data bytes as uppercase
    // hex.
    for (const int start : starts) {
        for (const int address : {start, start + 32})
            EXPECT_EQ(memory.mid(address, 32).toHex().toUpper(), lineAt(address).mid(8, 64).toLatin1()) << address;
    }
    // The lines at 0xCE00 and 0xCE20 end at 0xCE3F and the next section starts at 0xCF00, so the
    // 0xC0 bytes from 0xCE40 must still read 0xFF.
    EXPECT_EQ(memory.mid(0xCE40, 0xC0), QByteArray(0xC0, '\xFF')); // the gap stays as it was
}
