// S-records converted into the code image and its dump, the converter's
// refusals, and the code image sent section by section to the simulated unit.
#include "manager/codeimage.h"
#include "manager/codeupload.h"
#include "sim/simunit.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The 32 bytes of the line at `address`: its low byte counting up.
QByteArray lineBytes(int address)
{
    QByteArray bytes;
    // Only the low byte of address + i is kept, so 0x80F0 gives F0 up to FF and then 00 up to 0F,
    // and every line's bytes show where it came from.
    for (int i = 0; i < 32; ++i)
        bytes.append(static_cast<char>((address + i) & 0xFF));
    return bytes;
}

// An S1 line; count and check sum are not read, so they are written as 00.
QString s1(int address, const QByteArray& bytes)
{
    // The address is padded to four upper-case hex digits and the data is written as upper-case
    // hex, so s1(0x8000) gives S1008000, then 64 hex digits, then 00.
    return QStringLiteral("S100%1").arg(address, 4, 16, QLatin1Char('0')).toUpper() + QString::fromLatin1(bytes.toHex().toUpper())
           + QStringLiteral("00");
}

QString s1(int address)
{
    // The default data is the line's own lineBytes, so a record's content can be checked against
    // the address it claims.
    return s1(address, lineBytes(address));
}

// Two lines per record in every section but the skipped type 4, then the end.
QStringList wholeImage()
{
    // The converter refuses any file whose first line is not S0, so every image opens with one.
    QStringList lines{QStringLiteral("S0030000FC")};
    for (const int start : {0x8000, 0xCD80, 0xCE00, 0xDE00, 0xF500, 0xF580})
        lines << s1(start) << s1(start + 32);
    // A single line at 0xF600 gives the seventh record, which the first test checks against
    // kCodeTerminatorType, and S9 closes the file.
    lines << s1(0xF600) << QStringLiteral("S9030000FC");
    return lines;
}

QByteArray recordData(const CodeImageRecord& r)
{
    // Exactly kCodeDataBytes are copied, and the tests compare them with two 32-byte lines joined
    // together.
    return QByteArray(reinterpret_cast<const char*>(r.data.data()), kCodeDataBytes);
}

} // namespace

TEST(SRecordConversion, RecordsPairTwoLinesAndFollowTheSectionsByAddress)
{
    const SRecordConversion c = convertSRecords(wholeImage());
    ASSERT_FALSE(c.error) << c.error->text.toStdString();
    // Seven records: one for each of the six line pairs, plus the terminator.
    ASSERT_EQ(c.records.size(), 7u);
    // The last pair only documents the terminator's address, because the loop below checks the
    // first six records and the terminator is checked by its constant.
    const std::pair<int, int> expected[] = {{1, 0x8000}, {2, 0xCD80}, {3, 0xCE00}, {5, 0xDE00},
                                            {6, 0xF500}, {7, 0xF580}, {8, 0xF600}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c.records[i].sectionType, expected[i].first) << i;
        EXPECT_EQ(c.records[i].loadAddress, expected[i].second) << i;
        EXPECT_EQ(recordData(c.records[i]), lineBytes(expected[i].second) + lineBytes(expected[i].second + 32)) << i;
    }
    EXPECT_EQ(c.records[6].sectionType, kCodeTerminatorType);
    // There are no notices because every line sits on a 32-byte boundary and completes its pair.
    EXPECT_TRUE(c.notices.empty());

    // The first record on disk: type 1, address 0x8000, its 64 bytes, the unused byte.
    const QByteArray packed = packCodeRecord(c.records[0]);
    // The checks below lay out the record: 6 header bytes, 64 data bytes from offset 6, and a zero
    // byte at offset 70.
    ASSERT_EQ(packed.size(), kCodeRecordSize);
    EXPECT_EQ(packed.left(6), QByteArray::fromHex("0100 00800000"));
    EXPECT_EQ(packed.mid(6, 64), lineBytes(0x8000) + lineBytes(0x8020));
    EXPECT_EQ(packed.at(70), '\0');
    // Unpacking the packed bytes gives back an equal record, so the two functions round-trip this
    // record.
    EXPECT_EQ(unpackCodeRecord(packed.constData()), c.records[0]);

    // 21 lines is seven records times three lines each: a header line, then one hex line for each
    // 32-byte half. This is why the second header is at index 3.
    ASSERT_EQ(c.dump.size(), 21);
    EXPECT_EQ(c.dump[0], QStringLiteral("1 : 8000 :  1"));
    EXPECT_EQ(c.dump[1], QString::fromLatin1(lineBytes(0x8000).toHex().toUpper()));
    EXPECT_EQ(c.dump[3], QStringLiteral("2 : CD80 :  2"));
    // dumpFileBytes wraps each line in double quotes and ends it with CRLF.
    EXPECT_EQ(dumpFileBytes({QStringLiteral("1 : 8000 :  1")}), QByteArray("\"1 : 8000 :  1\"\r\n"));
}

TEST(SRecordConversion, ShortRecordsOffBoundaryLinesAndSectionEdges)
{
    // The bare S0 and S9 are accepted. 0x8010 is not a multiple of 32. 0xCD40 and 0xCD80 sit on
    // either side of the boundary between section 1 and section 2. The line at 0xCDA0 carries only
    // 8 bytes.
    QStringList lines{QStringLiteral("S0"), s1(0x8000), s1(0x8010), s1(0x8020), s1(0xCD40), s1(0xCD80),
                      s1(0xCDA0, lineBytes(0xCDA0).left(8)), s1(0xF600), QStringLiteral("S9")};
    const SRecordConversion c = convertSRecords(lines);
    ASSERT_FALSE(c.error) << c.error->text.toStdString();
    // Only the off-boundary line draws a notice; the short line and the change of section draw
    // none.
    ASSERT_EQ(c.notices.size(), 1u);
    EXPECT_EQ(c.notices[0].title, QStringLiteral("File conversion notice"));
    EXPECT_EQ(c.notices[0].text, QStringLiteral("Address <8010> does not lie on a <MOD 32>\r\n boundary and will be discarded."));
    // Four records: 8000 with 8020, CD40 alone, CD80 with its short line, and the terminator.
    ASSERT_EQ(c.records.size(), 4u);
    // The line off the boundary is dropped; the next one completes the record.
    EXPECT_EQ(recordData(c.records[0]), lineBytes(0x8000) + lineBytes(0x8020));
    // 0xCD40 is the last line of type 1; 0xCD80 starts a type-2 record.
    EXPECT_EQ(c.records[1].sectionType, 1);
    // The second half is 32 bytes of 0xFF because the next line belongs to another section and
    // cannot complete this record.
    EXPECT_EQ(recordData(c.records[1]), lineBytes(0xCD40) + QByteArray(32, '\xFF'));
    EXPECT_EQ(c.records[2].sectionType, 2);
    // A short second line: the rest of the record is 0xFF.
    EXPECT_EQ(recordData(c.records[2]), lineBytes(0xCD80) + lineBytes(0xCDA0).left(8) + QByteArray(24, '\xFF'));
}

TEST(SRecordConversion, RefusalsNameWhatWasWrong)
{
    // The whole line is lower-cased and then S1 is restored, so only the hex digits are lower
    // case, and the converter refuses them.
    const QString lower = s1(0x8020).toLower().replace(QStringLiteral("s1"), QStringLiteral("S1"));
    struct Case {
        QStringList lines;
        QString error;
    };
    // The cases below cover, in order: a missing S0 header, even in an empty list; a first data
    // line not at 0x8000; no data at all; an address going back from 0xCE00 to 0x8040; lower-case
    // hex; S9 before the terminator line; no S9 and no terminator; a line that is not an S record;
    // a 33-byte line; and a '7' inserted into the data, which leaves an odd number of hex digits.
    const Case cases[] = {
        {{s1(0x8000), QStringLiteral("S9")}, QStringLiteral("First line of file not <S0> type!")},
        {{}, QStringLiteral("First line of file not <S0> type!")},
        {{QStringLiteral("S0"), s1(0x8020), s1(0xF600)}, QStringLiteral("Incorrect address value for data!")},
        {{QStringLiteral("S0"), QStringLiteral("S9")}, QStringLiteral("Incorrect address value for data!")},
        {{QStringLiteral("S0"), s1(0x8000), s1(0xCE00), s1(0x8040), s1(0xF600)}, QStringLiteral("Incorrect address value for data!")},
        {{QStringLiteral("S0"), s1(0x8000), lower}, QStringLiteral("Non Hexidecimal character encountered!")},
        {{QStringLiteral("S0"), s1(0x8000), s1(0x8020), QStringLiteral("S9")}, QStringLiteral("Premature EOF encountered!")},
        {{QStringLiteral("S0"), s1(0x8000), s1(0x8020)}, QStringLiteral("No Core Data found!")},
        {{QStringLiteral("S0"), s1(0x8000), QStringLiteral("X1000000")}, QStringLiteral("Data line was not formatted as an 'S' record!")},
        {{QStringLiteral("S0"), s1(0x8000), s1(0x8020, lineBytes(0x8020) + "A")}, QStringLiteral("Data in line more than 32 bytes!")},
        {{QStringLiteral("S0"), s1(0x8000), s1(0x8020).insert(10, u'7')}, QStringLiteral("Single trailing character remained!")},
    };
    for (const Case& t : cases) {
        const SRecordConversion c = convertSRecords(t.lines);
        ASSERT_TRUE(c.error) << t.error.toStdString();
        EXPECT_EQ(c.error->title, QStringLiteral("Error reading SX file"));
        // Every refusal has the same title and the same first line, followed by CRLF and the
        // specific reason.
        EXPECT_EQ(c.error->text, QStringLiteral("Unexpected input! Conversion Aborted!\r\n") + t.error);
    }
}

TEST(SRecordConversion, TheFilesOfAConversionAndNoCodeImageAfterAFailure)
{
    TestWorkspace tw;
    const QString input = tw.path(QStringLiteral("unit.v2.sx"));
    // Here lines are separated and ended by CRLF; the failing run below uses bare LF with no final
    // newline.
    writeFileBytes(input, wholeImage().join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    // The outputs are named from the input up to its first dot, so unit.v2.sx gives unit.kts and
    // unit.ktd in the folder.
    ASSERT_TRUE(ConvertSRecordFile(input, tw->folder.path, tw.prompt));
    EXPECT_TRUE(tw.prompt.messages.empty());
    const QByteArray image = readFileBytes(tw->folder.file(QStringLiteral("unit.kts")));
    // The image file is the seven packed records back to back, with no header.
    ASSERT_EQ(image.size(), 7 * kCodeRecordSize);
    // Reading the file back gives the same records as converting the lines in memory.
    EXPECT_EQ(unpackCodeImage(image), convertSRecords(wholeImage()).records);
    EXPECT_TRUE(readFileBytes(tw->folder.file(QStringLiteral("unit.ktd"))).startsWith("\"1 : 8000 :  1\"\r\n\""));

    QStringList premature = wholeImage();
    // Index 5 follows S0, 8000, 8020, CD80 and CDA0, so S9 arrives after two records and before
    // the terminator.
    premature.insert(5, QStringLiteral("S9"));
    writeFileBytes(input, premature.join(QStringLiteral("\n")).toLatin1());
    EXPECT_FALSE(ConvertSRecordFile(input, tw->folder.path, tw.prompt));
    // The failure reaches the user through the prompt with the same text convertSRecords produces.
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Unexpected input! Conversion Aborted!\r\nPremature EOF encountered!"));
    // The code image from the successful run above is gone as well, so a failed conversion leaves
    // no code image behind.
    EXPECT_FALSE(QFileInfo::exists(tw->folder.file(QStringLiteral("unit.kts"))));
    // The dump keeps what was converted before the error: two records.
    EXPECT_EQ(readFileBytes(tw->folder.file(QStringLiteral("unit.ktd"))).count("\r\n"), 6);
}

namespace {

class SendCodeTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order, so tw, state and port already exist when link
    // is built from them.
    SendCodeTest() : link(state, tw.waiter, tw.prompt)
    {
        link.attachPort(port);
        // Each step of a wait runs one pacing tick, so waits inside the code under test move
        // queued messages onto the fake port.
        tw.waiter.step = [this] { link.PacingTick(); };
        // The port number is set before OpenDevicePort, which the refusal test later reverses with
        // CloseDevicePort.
        state.commPortNumber = 1;
        link.OpenDevicePort();
    }
    // Feeds every byte written to the fake port into the given simulated unit and returns that
    // unit's log of what it understood.
    QStringList unitLog(sim::SimUnit& unit) { return unit.receive(port.wire()); }

    TestWorkspace tw;
    LinkState state;
    FakeDevicePort port;
    DeviceLink link;
};

} // namespace

TEST_F(SendCodeTest, EachChosenSectionGoesOutOnItsOwn)
{
    const std::vector<CodeImageRecord> records = convertSRecords(wholeImage()).records;
    // The area line comes before each section from type 3 on (CE00, DE00, F500, F580). It never
    // comes before 8000 or CD80.
    const QString area = QStringLiteral("CODE_AREA C0 DE A4 EA");
    struct Case {
        CodeSendChoice choice;
        QStringList log;
    };
    // With only the third flag set, just the F580 section goes out. With all three set, every
    // section except the terminator goes out, each as its own ADDRESS, DATA and END 1 group after
    // one UPLOAD_START.
    const Case cases[] = {
        {{false, false, true},
         {QStringLiteral("UPLOAD_START"), area, QStringLiteral("ADDRESS F580"), QStringLiteral("DATA F580 +64"),
          QStringLiteral("END 1")}},
        {{true, true, true},
         {QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS 8000"), QStringLiteral("DATA 8000 +64"),
          QStringLiteral("END 1"), QStringLiteral("ADDRESS CD80"), QStringLiteral("DATA CD80 +64"), QStringLiteral("END 1"),
          area, QStringLiteral("ADDRESS CE00"), QStringLiteral("DATA CE00 +64"), QStringLiteral("END 1"),
          area, QStringLiteral("ADDRESS DE00"), QStringLiteral("DATA DE00 +64"), QStringLiteral("END 1"),
          area, QStringLiteral("ADDRESS F500"), QStringLiteral("DATA F500 +64"), QStringLiteral("END 1"),
          area, QStringLiteral("ADDRESS F580"), QStringLiteral("DATA F580 +64"), QStringLiteral("END 1")}},
    };
    for (const Case& t : cases) {
        // Writes are cleared and a fresh unit is built for each case, so each log holds only that
        // case's upload.
        port.writes.clear();
        ASSERT_EQ(SendCodeImage(link, records, t.choice), CodeSendOutcome::Sent);
        sim::SimUnit unit;
        EXPECT_EQ(unitLog(unit), t.log);
        EXPECT_EQ(unit.counters().badChecksums, 0);
        // Both cases must leave F580's two lines in the unit's memory.
        EXPECT_EQ(unit.memoryImage().mid(0xF580, 64), lineBytes(0xF580) + lineBytes(0xF5A0));
    }
    // After sending, the upload is no longer marked active.
    EXPECT_FALSE(state.upload.active);
}

TEST_F(SendCodeTest, RecordsAfterAGapInTheirSectionLandAtTheirOwnAddress)
{
    // All of these lines lie in section 1. 8000 and 8020 form one record, 8100 and 8120 form
    // another, and 8160 stands alone because 8180 is absent.
    QStringList lines{QStringLiteral("S0"), s1(0x8000), s1(0x8020), s1(0x8100), s1(0x8120), s1(0x8160), s1(0xF600)};
    const SRecordConversion c = convertSRecords(lines);
    ASSERT_FALSE(c.error);
    // Each record gets its own ADDRESS message instead of following on from the one before, so the
    // gaps stay unwritten.
    ASSERT_EQ(SendCodeImage(link, c.records, {true, false, false}), CodeSendOutcome::Sent);
    sim::SimUnit unit;
    EXPECT_EQ(unitLog(unit),
              (QStringList{QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS 8000"), QStringLiteral("DATA 8000 +64"),
                           QStringLiteral("END 1"), QStringLiteral("ADDRESS 8100"), QStringLiteral("DATA 8100 +64"),
                           QStringLiteral("END 1"), QStringLiteral("ADDRESS 8160"), QStringLiteral("DATA 8160 +64"),
                           QStringLiteral("END 1")}));
    const QByteArray memory = unit.memoryImage();
    EXPECT_EQ(memory.mid(0x8100, 64), lineBytes(0x8100) + lineBytes(0x8120));
    // Only 32 bytes are checked at 0x8160 because the record's second half had no line.
    EXPECT_EQ(memory.mid(0x8160, 32), lineBytes(0x8160));
    // 0x8040 to 0x80FF is 0xC0 bytes, and it stays 0xFF because no record covers it.
    EXPECT_EQ(memory.mid(0x8040, 0xC0), QByteArray(0xC0, '\xFF')); // nothing landed in the gap
}

TEST_F(SendCodeTest, APortThatIsNotOpenSendsNothing)
{
    link.CloseDevicePort();
    port.writes.clear();
    EXPECT_EQ(SendCodeImage(link, convertSRecords(wholeImage()).records, {}), CodeSendOutcome::Refused);
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("The serial port is not open.\r\nNo session data was sent."));
    EXPECT_TRUE(port.wire().isEmpty());
}
