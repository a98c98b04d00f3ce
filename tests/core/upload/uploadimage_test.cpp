// The album's upload image without the link: sizes and limits, the bytes of
// the image, the durations, the refresh written back into the session files,
// and the include file's text.
#include "manager/sessionupload.h"
#include "manager/sessionuploadmessages.h"
#include "session/segmentencoding.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Segments are numbered from 1 and given the same time text, then refreshed, so the records match
// what loading does before an upload.
SessionRecords sessionOf(int count, const QString& duration = QStringLiteral(" 0:20.0"))
{
    SessionRecords records;
    for (int n = 1; n <= count; ++n) {
        SegmentRecord r = regularSegment(n);
        r.setSegTimeText(duration);
        records.push_back(r);
    }
    refreshForUpload(records);
    return records;
}

QByteArray hexBytes(const char* hex)
{
    // Spaces are removed, so the expected bytes can be written in readable groups.
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// The default segment as the last segment of its session: the last-segment bit is set.
const char* const kDefaultLastDevice = "C8 28 28 FF FF 33 F0 C0 03 01 14 14";

} // namespace

TEST(UploadLayout, SizesAddressesAndTheLimitOfSessionMemory)
{
    struct Case {
        std::vector<int> counts;
        UploadArea area;
        int unrounded;
        int size;
        int address;
        bool tooLarge;
    };
    // unrounded is 3 + 2 per session + the sum of (2 + 12 x segments); {10, 10} gives 3 + 4 + 2 x
    // 122 = 251. size rounds up to 128-byte blocks, and the utility area also needs 4 trailer
    // bytes. The utility address is 0xCE00 - size, and 0xCE00 - 19968 = 0x8000, so session memory
    // is 19968 bytes. {1663} fits because 19963 + 4 <= 19968.
    const Case cases[] = {
        // One session of one segment: 3 + 2 + 2 + 12.
        {{1}, UploadArea::Primary, 19, 128, 0x8000, false},
        {{1}, UploadArea::Utility, 19, 128, 0xCD80, false},
        // 251 leaves 5 bytes of its last block: room for the trailer.
        {{10, 10}, UploadArea::Utility, 251, 256, 0xCD00, false},
        // 255 leaves 1 byte: the utility image grows by a block, the primary does not.
        {{5, 5, 10}, UploadArea::Primary, 255, 256, 0x8000, false},
        {{5, 5, 10}, UploadArea::Utility, 255, 384, 0xCC80, false},
        // The largest image the album check lets through fills session memory exactly...
        {{1000, 663}, UploadArea::Primary, 19967, 19968, 0x8000, false},
        // ...but not the utility area, whose trailer needs another block.
        {{1000, 663}, UploadArea::Utility, 19967, 20096, 0x8000, true},
        {{1663}, UploadArea::Utility, 19963, 19968, 0x8000, false},
        {{1000, 664}, UploadArea::Primary, 19979, 20096, 0x8000, true},
    };
    for (const Case& t : cases) {
        const UploadLayout layout = uploadLayout(t.counts, t.area);
        SCOPED_TRACE(t.unrounded);
        EXPECT_EQ(layout.unrounded, t.unrounded);
        EXPECT_EQ(layout.size, t.size);
        EXPECT_EQ(layout.address, t.address);
        EXPECT_EQ(layout.tooLarge, t.tooLarge);
    }
}

TEST(UploadImage, OneSessionOfOneSegmentInEitherArea)
{
    const std::vector<SessionRecords> album{sessionOf(1)};
    // Count, size 128, the session's address, 20 seconds, its twelve bytes.
    const QByteArray primaryHead = hexBytes("01 0080 8005 0014") + hexBytes(kDefaultLastDevice);
    // The layout size is 128, yet the primary image stops after one 64-byte message: 19 bytes of
    // content and 45 bytes of 0xFF.
    EXPECT_EQ(uploadImageBytes(album, UploadArea::Primary), primaryHead + QByteArray(45, '\xFF'));

    // 0x8005 and 0xCD85 both lie 5 bytes past the area start, after the 3-byte header and one
    // 2-byte address. 0x0014 is the 20-second duration.
    const QByteArray utilityHead = hexBytes("01 0080 CD85 0014") + hexBytes(kDefaultLastDevice);
    // Padding up to the trailer, which holds the size and the start address.
    EXPECT_EQ(uploadImageBytes(album, UploadArea::Utility),
              utilityHead + QByteArray(128 - 19 - 4, '\xFF') + hexBytes("0080 CD80"));
}

TEST(UploadImage, TheAddressTableFollowsEachSessionBlock)
{
    const QByteArray image = uploadImageBytes({sessionOf(1), sessionOf(2), sessionOf(3)}, UploadArea::Primary);
    // The directory is 3 + 6 bytes; the blocks are 14, 26 and 38 bytes long.
    EXPECT_EQ(image.mid(0, 9), hexBytes("03 0080 8009 8017 8031"));
    EXPECT_EQ(image.size(), 128); // 9 + 14 + 26 + 38 = 87 bytes, sent in two whole blocks
}

TEST(UploadImage, TheUtilityTrailerEndsTheGrownImage)
{
    const QByteArray image = uploadImageBytes({sessionOf(5), sessionOf(5), sessionOf(10)}, UploadArea::Utility);
    ASSERT_EQ(image.size(), 384);
    // The size field holds 0x0180 = 384, the grown utility size rather than 256.
    EXPECT_EQ(image.mid(1, 2), hexBytes("0180"));
    EXPECT_EQ(image.right(4), hexBytes("0180 CC80"));
    // Everything from the 255 content bytes up to the trailer is 0xFF.
    EXPECT_EQ(image.mid(255, 384 - 255 - 4), QByteArray(384 - 255 - 4, '\xFF'));
}

TEST(SessionDuration, WholeSecondsPerRegularRecord)
{
    SegmentRecord supplemental = specialSegment(SegmentKind::Supplemental);
    supplemental.CodeTime = 255;
    supplemental.CodeScale = 0xF3; // read as a time this would be 27:12
    // 27:12 is 1632 seconds, so 50 such records total 81600 seconds, which is more than the 16-bit
    // limit of 65535.
    SegmentRecord longest = regularSegment();
    longest.setSegTimeText(QStringLiteral("27:12.0"));
    SessionRecords maxed(50, longest);
    refreshForUpload(maxed);

    struct Case {
        const char* what;
        SessionRecords records;
        int seconds;
    };
    SessionRecords mixed = sessionOf(1, QStringLiteral(" 0:01.5"));
    mixed.push_back(supplemental);
    mixed.push_back(specialSegment(SegmentKind::Biofeedback1));
    mixed.push_back(specialSegment(SegmentKind::Biofeedback2));
    // In the mixed session only the 1.5-second regular record counts, and it counts as 1 second.
    const Case cases[] = {
        {"three records of 1.5 s count 1 s each", sessionOf(3, QStringLiteral(" 0:01.5")), 3},
        {"25.6 s plays as 64 x 4 tenths", sessionOf(1, QStringLiteral(" 0:25.6")), 25},
        {"special records carry no time", mixed, 1},
        {"a session longer than the word holds stops at its top", maxed, 0xFFFF},
    };
    for (const Case& t : cases)
        EXPECT_EQ(sessionDurationSeconds(t.records), t.seconds) << t.what;
}

TEST(SessionRefresh, NumbersLastSegmentBitAndDeviceBytesAreWrittenBack)
{
    TestWorkspace tw;
    SegmentRecord first = regularSegment(7);
    first.SoftFlags = 64 | 128; // a stale last-segment bit
    first.CodeTime = 0;
    first.setSegTimeText(QStringLiteral("abc")); // no ":": the unit gets 15 s, the text stays
    SegmentRecord special = specialSegment(SegmentKind::Supplemental, 9);
    SegmentRecord last = regularSegment(9);
    last.Ch1FreqStart = 8.3f;
    last.SoftFlags = 0;
    const QString path = tw.path(QStringLiteral("s.KR2"));
    writeSession(path, {first, special, last});

    const std::optional<SessionRecords> loaded = loadSessionForUpload(path, tw.prompt);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(tw.prompt.messages.empty());
    const SessionRecords& r = *loaded;
    // Segments are renumbered 1 to 3 in file order, whatever numbers were stored before.
    EXPECT_EQ(r[0].SegNum, 1);
    EXPECT_EQ(r[1].SegNum, 2);
    EXPECT_EQ(r[2].SegNum, 3);
    // The stale 128 bit is cleared from the first record and its 64 bit is kept.
    EXPECT_EQ(r[0].SoftFlags, 64);
    EXPECT_EQ(r[0].CodeTime, 150);
    // Text without a colon is kept as it is but padded to seven characters.
    EXPECT_EQ(r[0].segTimeText(), QStringLiteral("abc    "));
    EXPECT_EQ(r[1].deviceBytes(), special.deviceBytes()); // sent as stored
    // The last record is regular, so it gains the 128 bit even though it was stored without it.
    EXPECT_EQ(r[2].SoftFlags, 128);
    EXPECT_EQ(r[2].CodeCh1Start, 41);
    EXPECT_EQ(r[2].CodeScale & 4, 4); // the low bit of 83 tenths
    // The refreshed records are written back to the file.
    EXPECT_EQ(readSession(path), r);

    // A second upload finds nothing to change.
    const QByteArray once = readFileBytes(path);
    // Loading a second time gives the same records and leaves the file byte for byte unchanged.
    EXPECT_EQ(loadSessionForUpload(path, tw.prompt), loaded);
    EXPECT_EQ(readFileBytes(path), once);
}

TEST(SessionRefresh, OnlyARegularLastRecordGetsTheLastSegmentBit)
{
    // The last record is special, so no record gets the bit, and the stale bit on the second
    // record is cleared.
    SessionRecords records{regularSegment(1), regularSegment(2), specialSegment(SegmentKind::Supplemental, 3)};
    records[1].SoftFlags |= 128;
    refreshForUpload(records);
    EXPECT_EQ(records[0].SoftFlags & 128, 0);
    EXPECT_EQ(records[1].SoftFlags & 128, 0);
}

TEST(SessionRefresh, FilesThatFailAreReportedAndLeftAsTheyAre)
{
    TestWorkspace tw;
    const QString shortFile = tw.path(QStringLiteral("short.KR2"));
    // A 46-byte file and an empty file are both reported as improperly formatted.
    writeFileBytes(shortFile, QByteArray(46, '\x01'));
    const QString empty = tw.path(QStringLiteral("empty.KR2"));
    writeFileBytes(empty, {});
    struct Case {
        QString path;
        PromptMessage message;
    };
    const QString missing = tw.path(QStringLiteral("gone.KR2"));
    const Case cases[] = {
        {missing, {QStringLiteral("Error Reading File!"), missing + QStringLiteral(" was not found\r\nand will not be used!")}},
        {shortFile,
         {QStringLiteral("Error Reading File!"), shortFile + QStringLiteral(" has improper format\r\nand will not be used!")}},
        {empty, {QStringLiteral("Error Reading File!"), empty + QStringLiteral(" has improper format\r\nand will not be used!")}},
    };
    for (const Case& t : cases) {
        tw.prompt.clear();
        EXPECT_FALSE(loadSessionForUpload(t.path, tw.prompt));
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().title, t.message.title);
        EXPECT_EQ(tw.prompt.last().text, t.message.text);
    }
    // The short file is not rewritten, and no file is created for the missing path.
    EXPECT_EQ(readFileBytes(shortFile), QByteArray(46, '\x01'));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(IncludeFile, TheLayoutAsAssemblerTextWithLabelsForAddresses)
{
    // Size 128 is 3 + 4 + 14 + 26 = 47 rounded up. Each session's label holds its duration as a
    // word and then one Dc.B line of decimal device bytes per segment. The second session's 2
    // seconds come from two 1.5-second segments counting 1 each.
    const QByteArray expected = "TopSeshnNum\tEqu\t2\r\n"
                                "\r\n"
                                "*Number of Sessions:\r\n"
                                "\tDc.B\tTopSeshnNum\r\n"
                                "\r\n"
                                "*Size of session UpLoad:\r\n"
                                "\tDc.W\t128\r\n"
                                "\r\n"
                                "*SeshnAddrs:\r\n"
                                "\tDc.W\tCorvSes1Start\r\n"
                                "\tDc.W\tCorvSes2Start\r\n"
                                "\r\n"
                                "CorvSes1Start:\r\n"
                                "\tDc.W\t20\r\n"
                                "\tDc.B\t200,40,40,255,255,51,240,192,3,1,20,20\r\n"
                                "\r\n"
                                "CorvSes2Start:\r\n"
                                "\tDc.W\t2\r\n"
                                "\tDc.B\t15,40,40,255,255,51,240,64,3,1,20,20\r\n"
                                "\tDc.B\t15,40,40,255,255,51,240,192,3,1,20,20\r\n";
    EXPECT_EQ(includeFileText({sessionOf(1), sessionOf(2, QStringLiteral(" 0:01.5"))}), expected);
}

TEST(IncludeFile, NamedAfterTheAlbum)
{
    // Folders are dropped and only the text after the last dot is replaced, so Evening.set.KA2
    // keeps .set, and a name without a dot simply gets .inc.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("My.KA2"), QStringLiteral("My.inc")},
        {QStringLiteral("/albums/Evening.set.KA2"), QStringLiteral("Evening.set.inc")},
        {QStringLiteral("New.KA2"), QStringLiteral("New.inc")},
        {QStringLiteral("plain"), QStringLiteral("plain.inc")},
    };
    for (const auto& [album, include] : cases)
        EXPECT_EQ(includeFileName(album), include) << album.toStdString();
}
