/*
 * Exercises conversion of the old session format into sessions of 45-byte records; old records are
 * packed and unpacked as 35-byte blocks. It also covers old albums whose lines name '.Kro' files,
 * which become albums naming '.Kr2'. BuildConversionList scans a folder, converts each old album
 * in place and writes a quoted list of old sessions that ends in "End of List". ConvertOldSessions
 * then reads that list, writes each converted session beside its source, and deletes the list once
 * the run completes. Questions and errors go through a ScriptedPrompt whose queued answers drive
 * the overwrite and cancel paths, and ConversionReport counts the outcomes.
 */
#include "session/oldformat.h"
#include "session/sessionfile.h"
#include "support/scriptedprompt.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::readFileBytes;
using corvane::test::ScriptedPrompt;
using corvane::test::writeFileBytes;

namespace {

// One old record: 8.3 Hz -> 10.0 Hz, brightness 15/7 -> 3/12, pitch 150 -> 600,
// " 1:05.5", soft flags 64, active 0xF3, mode 0xF3. Its device bytes are none
// of those the values give, so a conversion that copied them would show.
OldSegmentRecord oldRecord(int n)
{
    OldSegmentRecord r;
    r.segNum = static_cast<std::int16_t>(n);
    r.freqStart = 8.3f;
    r.brite1Start = 15;
    r.brite2Start = 7;
    r.pitchStart = 150;
    r.freqFinish = 10.0f;
    r.brite1Finish = 3;
    r.brite2Finish = 12;
    r.pitchFinish = 600;
    // Seven characters with no terminator fill segTime, so readers must use an explicit length of
    // 7.
    const char text[] = " 1:05.5";
    std::copy(text, text + 7, r.segTime.begin());
    r.codeTime = 9;
    // These code bytes must be dropped by the conversion: the converted-record test expects codes
    // derived from the values, for example CodeTime 163 rather than 9.
    r.codeFreqStart = 0x11;
    r.codeFreqFinish = 0x22;
    r.codeBrite1 = 0x00;
    r.codeBrite2 = 0x01;
    r.codePitch = 0x02;
    r.codeScale = 0x03;
    // 64 must survive conversion, with the first and last markers ORed on top of it.
    r.softFlags = 64;
    // 0xF3 lets the test see that only the low four bits are kept, giving 0x03.
    r.activeFlags = 0xF3;
    // Likewise must not leak into the converted mode flags, which come out as 4.
    r.modeFlags = 0xF3;
    return r;
}

// Concatenates records numbered 1 to records, so the length is always a whole number of old
// records; 0 gives an empty array.
QByteArray oldSessionBytes(int records)
{
    QByteArray bytes;
    for (int n = 1; n <= records; ++n) {
        const auto packed = packOldSegment(oldRecord(n));
        bytes.append(reinterpret_cast<const char*>(packed.data()), kOldSegmentRecordSize);
    }
    return bytes;
}

// Each test gets a new temporary folder and one prompt that records every message and hands out
// queued answers in order.
class OldFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    QString path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

// Unpacking the bytes must give the fields listed below, and packing the result must give the same
// 35 bytes back, which pins the layout in both directions.
TEST(OldSegmentLayout, UnpacksTheHandComputedBytes)
{
    // segnum 2 | 8.0f | 15 | 7 | 150 | 4.0f | 3 | 12 | 600 | " 0:20.0" | 10 code bytes
    const std::array<std::uint8_t, 35> bytes{
        0x02, 0x00, 0x00, 0x00, 0x00, 0x41, 0x0F, 0x07, 0x96, 0x00, 0x00, 0x00, 0x80, 0x40, 0x03, 0x0C, 0x58, 0x02,
        ' ',  '0',  ':',  '2',  '0',  '.',  '0',  200,  40,   20,   0x3F, 0xC7, 0xF3, 0x11, 64,   0xF3, 0x13};
    const OldSegmentRecord r = unpackOldSegment(bytes.data());
    EXPECT_EQ(r.segNum, 2);
    EXPECT_FLOAT_EQ(r.freqStart, 8.0f);
    EXPECT_EQ(r.brite2Start, 7);
    EXPECT_EQ(r.pitchStart, 150);
    EXPECT_FLOAT_EQ(r.freqFinish, 4.0f);
    EXPECT_EQ(r.brite2Finish, 12);
    EXPECT_EQ(r.pitchFinish, 600);
    // Compared with an explicit length because segTime holds seven characters and no terminator.
    EXPECT_EQ(std::string(r.segTime.data(), 7), " 0:20.0");
    EXPECT_EQ(r.codeTime, 200);
    EXPECT_EQ(r.codeFreqFinish, 20);
    EXPECT_EQ(r.softFlags, 64);
    EXPECT_EQ(r.modeFlags, 0x13);
    EXPECT_EQ(packOldSegment(r), bytes);
}

// Three old records of 35 bytes become three new records of 45 bytes, 135 in all.
TEST(OldSessionConversion, ThreeRecordsBecomeANormalizedSessionOf135Bytes)
{
    const std::optional<QByteArray> converted = convertOldSessionBytes(oldSessionBytes(3));
    ASSERT_TRUE(converted);
    ASSERT_EQ(converted->size(), 135);
    std::vector<SegmentRecord> records;
    // Cuts the output into 45-byte steps and unpacks each record on its own.
    for (int i = 0; i < 3; ++i)
        records.push_back(unpackSegment(reinterpret_cast<const std::uint8_t*>(converted->constData()) + 45 * i));

    // Soft on first, soft off and the last-segment bit last, nothing added between.
    EXPECT_EQ(records[0].SoftFlags, 64 | 40);
    // The middle record keeps only the 64 it came with; the first adds 40 and the last adds 148.
    EXPECT_EQ(records[1].SoftFlags, 64);
    EXPECT_EQ(records[2].SoftFlags, 64 | 148);
    for (const SegmentRecord& r : records) {
        // The old record has one frequency pair, so channel 2 copies channel 1, and its start
        // brightness takes the old brite2Start of 7.
        EXPECT_FLOAT_EQ(r.Ch2FreqStart, r.Ch1FreqStart);
        EXPECT_FLOAT_EQ(r.Ch2FreqFinish, r.Ch1FreqFinish);
        EXPECT_EQ(r.Ch2BriteStart, 7);
        // 0xF3 masked to its low four bits is 0x03.
        EXPECT_EQ(r.ActiveFlags, 0x03);   // low four bits only
        EXPECT_EQ(r.ModeFlags & ~12, 0);  // regular, no "Dual LFOs" nor "Dual B B"
        EXPECT_EQ(r.ModeFlags, 4);        // 8.3 Hz: channel 2 start low bit; 10.0 Hz: none
        // Device bytes derived afresh from the values: 65.5 s = 655 tenths ->
        // 163, scale 1; 8.3 Hz -> 41 with low bit 1, 10.0 Hz -> 50.
        EXPECT_EQ(r.CodeTime, 163);
        EXPECT_EQ(r.CodeCh1Start, 41);
        EXPECT_EQ(r.CodeCh1Finish, 50);
        EXPECT_EQ(r.CodeCh2Start, 41);
        EXPECT_EQ(r.CodeCh2Finish, 50);
        // Each brightness code puts the finish value in the high nibble and the start value in the
        // low one.
        EXPECT_EQ(r.CodeBrite1, 0x3F);                         // 3 x 16 + 15
        EXPECT_EQ(r.CodeBrite2, 0xC7);                         // 12 x 16 + 7
        // 150 / 40 = 3.75 truncates to 3, and 600 / 40 = 15, so the code is 243.
        EXPECT_EQ(r.CodePitch, (15 << 4) | 3);                 // 600 div 40, 150 div 40
        EXPECT_EQ(r.CodeScale, 1 + 4 + 16 * 3 + 64 * 0);       // scale, 8.3 Hz low bit, pitch bits
        EXPECT_EQ(r.segTimeText(), QStringLiteral(" 1:05.5"));
    }
    // Segment numbers carry over from the old records, 1 to 3.
    EXPECT_EQ(records[2].SegNum, 3);
}

// A lone record gets both markers: the byte at offset 40 of its 45-byte record must equal 64 | 40
// | 148, which is 252.
TEST(OldSessionConversion, OneRecordIsBothFirstAndLast)
{
    const std::optional<QByteArray> converted = convertOldSessionBytes(oldSessionBytes(1));
    ASSERT_TRUE(converted);
    EXPECT_EQ(static_cast<std::uint8_t>(converted->at(40)), 64 | 40 | 148);
}

// Lengths must be a positive multiple of 35. Empty input, one byte short of or over a single
// record, and one byte short of two records are all refused.
TEST(OldSessionConversion, MalformedLengthsAreRefused)
{
    for (int length : {0, 34, 36, 69})
        EXPECT_FALSE(convertOldSessionBytes(QByteArray(length, '\0'))) << length;
}

// Only the last part's extension, in any letter case, becomes '.Kr2'. Dots in folder names or
// earlier in the file name stay, and a name without an extension gets '.Kr2' appended.
TEST(OldAlbumLine, ExtensionOfTheFileNameOnlyIsReplaced)
{
    const struct {
        const char* line;
        const char* converted;
    } cases[] = {
        {"C:\\Old\\calm.Kro", "C:\\Old\\calm.Kr2"},
        {"C:\\My.Sessions\\calm.Kro", "C:\\My.Sessions\\calm.Kr2"},
        {"/home/a.b/deep.sleep.kro", "/home/a.b/deep.sleep.Kr2"}, // the name its session gets
        {"C:\\v1.2\\noext", "C:\\v1.2\\noext.Kr2"},
        {"calm.KRO", "calm.Kr2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertedAlbumLine(QString::fromLatin1(c.line)), QString::fromLatin1(c.converted)) << c.line;
}

// Two old sessions are counted and listed, the old album is converted beside itself and kept, and
// the unrelated text file is ignored.
TEST_F(OldFolder, BuildConversionListListsOldSessionsAndConvertsOldAlbums)
{
    // The trailing empty line is dropped from the converted album, as the expected bytes below
    // show.
    const QByteArray oldAlbum = "C:\\My.Sessions\\calm.Kro\r\nC:\\Old\\deep.kro\r\n\r\n";
    // 'Trip.v1' keeps its inner dot; only '.KAL' becomes '.KA2'.
    writeFileBytes(path("Trip.v1.KAL"), oldAlbum);
    writeFileBytes(path("b.Kro"), oldSessionBytes(2));
    writeFileBytes(path("a.kro"), oldSessionBytes(1));
    writeFileBytes(path("notes.txt"), "x");
    // The list may live outside the scanned folder.
    const QString list = path("program/List2Conv.CLT");
    QDir().mkpath(path("program"));

    EXPECT_EQ(BuildConversionList(dir.path(), list, prompt), 2);

    EXPECT_EQ(readFileBytes(path("Trip.v1.KA2")), QByteArray("C:\\My.Sessions\\calm.Kr2\r\nC:\\Old\\deep.Kr2\r\n"));
    EXPECT_EQ(readFileBytes(path("Trip.v1.KAL")), oldAlbum); // the old album stays
    // Each path is quoted on its own CRLF line, with 'a.kro' before 'b.Kro' whatever order they
    // were written in. The quoted "End of List" closes the file.
    const QByteArray expected = '"' + path("a.kro").toUtf8() + "\"\r\n\"" + path("b.Kro").toUtf8()
        + "\"\r\n\"End of List\"\r\n";
    EXPECT_EQ(readFileBytes(list), expected);
    EXPECT_TRUE(prompt.messages.empty());
}

// With no old sessions, the list holds only its end marker. Converting it deletes the list and
// writes nothing, so the folder ends up without files.
TEST_F(OldFolder, FolderWithoutOldSessionsListsOnlyTheEndAndConvertsNothing)
{
    const QString list = path("List2Conv.CLT");
    EXPECT_EQ(BuildConversionList(dir.path(), list, prompt), 0);
    EXPECT_EQ(readFileBytes(list), QByteArray("\"End of List\"\r\n"));
    const ConversionReport report = ConvertOldSessions(list, prompt);
    EXPECT_EQ(report.converted, 0);
    EXPECT_TRUE(report.listComplete);
    EXPECT_FALSE(QFile::exists(list));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

// Three files are listed in name order: good, long, short. Only good converts. The 36- and 34-byte
// files each raise one OK/Cancel error, and the run still completes.
TEST_F(OldFolder, ConvertsEveryListedSessionAndNeverTouchesTheOldFiles)
{
    const QByteArray good = oldSessionBytes(3);
    writeFileBytes(path("good.kro"), good); // lower-case extension: the listed file is read
    writeFileBytes(path("short.Kro"), QByteArray(34, '\1'));
    writeFileBytes(path("long.Kro"), QByteArray(36, '\1'));
    const QString list = path("List2Conv.CLT");
    ASSERT_EQ(BuildConversionList(dir.path(), list, prompt), 3);

    std::vector<std::pair<int, QString>> progress;
    // Called once per listed file with an index, the total of 3 and the file's path.
    const ConversionReport report = ConvertOldSessions(list, prompt, [&](int i, int total, const QString& p) {
        progress.emplace_back(i, p);
        EXPECT_EQ(total, 3);
    });

    EXPECT_EQ(report.converted, 1);
    EXPECT_EQ(report.malformed, 2);
    EXPECT_TRUE(report.listComplete);
    EXPECT_EQ(progress.size(), 3u);
    // The written file equals the direct byte conversion, and its name ends in '.Kr2' whatever
    // case the source extension had.
    EXPECT_EQ(readFileBytes(path("good.Kr2")), *convertOldSessionBytes(good));
    // Malformed files are reported and leave no target behind.
    EXPECT_FALSE(QFile::exists(path("short.Kr2")));
    EXPECT_FALSE(QFile::exists(path("long.Kr2")));
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("File read ERROR!"));
    EXPECT_EQ(prompt.messages[0].text.toStdString(),
              (path("long.Kro") + QStringLiteral("\r\nImproper file structure or file corrupt.\r\nSession file will be skipped"))
                  .toStdString());
    EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::OkCancel);
    // The old files keep their bytes, and the completed run deletes the list.
    EXPECT_EQ(readFileBytes(path("good.kro")), good);
    EXPECT_EQ(readFileBytes(path("short.Kro")), QByteArray(34, '\1'));
    EXPECT_FALSE(QFile::exists(list));
}

// The three queued answers go to a, b and c in turn. No keeps a, Yes overwrites b with its two
// converted records (2 x 45 = 90 bytes), and Cancel keeps c and ends the run.
TEST_F(OldFolder, ExistingTargetsFollowTheOverwriteAnswer)
{
    writeFileBytes(path("a.Kro"), oldSessionBytes(1));
    writeFileBytes(path("b.Kro"), oldSessionBytes(2));
    writeFileBytes(path("c.Kro"), oldSessionBytes(2));
    for (const char* name : {"a.Kr2", "b.Kr2", "c.Kr2"})
        writeFileBytes(path(QString::fromLatin1(name)), "keep");
    const QStringList paths = oldSessionFiles(dir.path());

    prompt.queue(PromptAnswer::No);
    prompt.queue(PromptAnswer::Yes);
    prompt.queue(PromptAnswer::Cancel);
    const ConversionReport report = convertOldSessionFiles(paths, prompt);

    EXPECT_EQ(report.declined, 1);
    EXPECT_EQ(report.converted, 1);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(readFileBytes(path("a.Kr2")), QByteArray("keep"));
    EXPECT_EQ(readFileBytes(path("b.Kr2")).size(), 90);
    EXPECT_EQ(readFileBytes(path("c.Kr2")), QByteArray("keep"));
    // The overwrite question quotes the target path and offers Yes, No and Cancel.
    EXPECT_EQ(prompt.messages[0].text.toStdString(),
              (path("a.Kr2") + QStringLiteral("\rFile already exists !\rDo you wish to overwrite it?")).toStdString());
    EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::YesNoCancel);
}

// A 10-byte file is malformed. Answering Cancel to its error stops the run before b.Kro is
// converted, and the list stays on disk because the run did not finish.
TEST_F(OldFolder, CancelAtAMalformedFileStopsTheRunAndKeepsTheList)
{
    writeFileBytes(path("a.Kro"), QByteArray(10, '\0'));
    writeFileBytes(path("b.Kro"), oldSessionBytes(1));
    const QString list = path("List2Conv.CLT");
    BuildConversionList(dir.path(), list, prompt);
    prompt.queue(PromptAnswer::Cancel);
    const ConversionReport report = ConvertOldSessions(list, prompt);
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(QFile::exists(path("b.Kr2")));
    EXPECT_TRUE(QFile::exists(list));
}

// No list file exists, so reading it fails with a single error and nothing is converted.
TEST_F(OldFolder, UnreadableListShowsTheErrorAndConvertsNothing)
{
    const ConversionReport report = ConvertOldSessions(path("List2Conv.CLT"), prompt);
    EXPECT_EQ(report.converted, 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.last().title, QStringLiteral("ERROR!"));
    EXPECT_EQ(prompt.last().icon, PromptIcon::Exclamation);
    EXPECT_FALSE(prompt.last().text.isEmpty());
}

// The old album stays, so each BuildConversionList call converts it again and asks about the
// existing .KA2. No leaves the user's file; Yes writes the converted line.
TEST_F(OldFolder, AnExistingCurrentAlbumIsReplacedOnlyOnYes)
{
    writeFileBytes(path("trip.KAL"), "C:\\x.Kro\r\n");
    writeFileBytes(path("trip.KA2"), "mine\r\n");
    prompt.queue(PromptAnswer::No);
    BuildConversionList(dir.path(), path("List2Conv.CLT"), prompt);
    EXPECT_EQ(readFileBytes(path("trip.KA2")), QByteArray("mine\r\n"));
    prompt.queue(PromptAnswer::Yes);
    BuildConversionList(dir.path(), path("List2Conv.CLT"), prompt);
    EXPECT_EQ(readFileBytes(path("trip.KA2")), QByteArray("C:\\x.Kr2\r\n"));
}

// Existing targets are matched regardless of letter case: 'TRIP.ka2' and 'three.KR2' count as the
// targets of 'trip.KAL' and 'three.Kro'. The album question comes first, from BuildConversionList,
// then the session question from ConvertOldSessions.
TEST_F(OldFolder, ATargetThatDiffersOnlyInLetterCaseIsAskedAboutAndReplaced)
{
    writeFileBytes(path("three.Kro"), oldSessionBytes(3));
    writeFileBytes(path("three.KR2"), "mine");
    writeFileBytes(path("trip.KAL"), "C:\\three.Kro\r\n");
    writeFileBytes(path("TRIP.ka2"), "mine");
    const QString list = path("List2Conv.CLT");

    // No keeps both of the user's files and makes no second name beside them.
    prompt.queue(PromptAnswer::No);
    prompt.queue(PromptAnswer::No);
    ASSERT_EQ(BuildConversionList(dir.path(), list, prompt), 1);
    ConvertOldSessions(list, prompt);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text.toStdString(),
              (path("TRIP.ka2") + QStringLiteral("\rFile already exists !\rDo you wish to overwrite it?")).toStdString());
    EXPECT_EQ(prompt.messages[1].text.toStdString(),
              (path("three.KR2") + QStringLiteral("\rFile already exists !\rDo you wish to overwrite it?")).toStdString());
    // After the two No answers, the folder holds only the four original files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"three.KR2", "three.Kro", "TRIP.ka2", "trip.KAL"}));
    EXPECT_EQ(readFileBytes(path("three.KR2")), QByteArray("mine"));

    // Yes replaces them under their own names.
    prompt.queue(PromptAnswer::Yes);
    prompt.queue(PromptAnswer::Yes);
    ASSERT_EQ(BuildConversionList(dir.path(), list, prompt), 1);
    ConvertOldSessions(list, prompt);
    // After Yes the same four names remain: the contents are replaced and nothing is written under
    // a new spelling.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"three.KR2", "three.Kro", "TRIP.ka2", "trip.KAL"}));
    EXPECT_EQ(readFileBytes(path("three.KR2")), *convertOldSessionBytes(oldSessionBytes(3)));
    EXPECT_EQ(readFileBytes(path("TRIP.ka2")), QByteArray("C:\\three.Kr2\r\n"));
}

// Each bad album is tried alone in its own folder and counted as malformed in the report passed as
// the last argument. It raises one OK/Cancel error that names the album and says it is skipped,
// and no .KA2 is written. Where a reason is checked, it names the 1-based line at fault, whether
// that line is plain text or holds a control character.
TEST_F(OldFolder, OldAlbumsWhoseLinesAreNotOldSessionPathsAreReportedAndSkipped)
{
    // Arbitrary fixed bytes, so the first line is not a session path; which line is blamed is not
    // checked.
    QByteArray junk(3000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919 + 13) % 256);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"junk.KAL", junk, nullptr}, // whichever line comes first
        {"text.KAL", "C:\\Old\\calm.Kro\r\nnotes about the trip\r\n", "Line 2 is not the path of an old session (.Kro)."},
        {"ctrl.KAL", "C:\\Old\\c\x01lm.Kro\r\n", "Line 1 is not the path of an old session (.Kro)."},
        {"huge.KAL", QByteArray(200 * 1024, 'a'), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString album = folder.filePath(QString::fromLatin1(c.name));
        writeFileBytes(album, c.bytes);
        // Clearing the shared prompt keeps each case's single message apart from the others.
        prompt.clear();
        ConversionReport albums;
        // The listed count is 0 because each folder holds only the album.
        EXPECT_EQ(BuildConversionList(folder.path(), folder.filePath(QStringLiteral("list")), prompt, &albums), 0);
        EXPECT_EQ(albums.malformed, 1);
        EXPECT_EQ(albums.converted, 0);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.last().title, QStringLiteral("File read ERROR!"));
        EXPECT_EQ(prompt.last().buttons, PromptButtons::OkCancel);
        EXPECT_TRUE(prompt.last().text.startsWith(album + QStringLiteral("\r\n")));
        EXPECT_TRUE(prompt.last().text.endsWith(QStringLiteral("\r\nAlbum file will be skipped")));
        if (c.reason)
            EXPECT_TRUE(prompt.last().text.contains(QString::fromLatin1(c.reason))) << prompt.last().text.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.KA2")}, QDir::Files), QStringList());
    }

    // Cancel at the question ends the conversion: nothing is listed.
    writeFileBytes(path("text.KAL"), "notes\r\n");
    writeFileBytes(path("a.Kro"), oldSessionBytes(1));
    prompt.queue(PromptAnswer::Cancel);
    EXPECT_EQ(BuildConversionList(dir.path(), path("List2Conv.CLT"), prompt), -1);
    EXPECT_FALSE(QFile::exists(path("List2Conv.CLT")));
}

// A session holds at most 500 records; one more makes the conversion fail.
TEST(OldSessionConversion, MoreRecordsThanASessionMayHoldAreRefused)
{
    EXPECT_TRUE(convertOldSessionBytes(oldSessionBytes(500)));
    EXPECT_FALSE(convertOldSessionBytes(oldSessionBytes(501)));
}
