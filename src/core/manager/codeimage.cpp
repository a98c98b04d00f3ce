/*
 * Converts S-record text into code image records, writes the .kts image and the .ktd dump, and
 * packs and unpacks the records. SRecordConverter reads S1 lines in order, joins two 32-byte lines
 * at consecutive addresses into one 64-byte record, and advances the section type as addresses
 * cross the section starts. Each finished record is appended to the result together with its dump
 * lines at once, so the dump holds everything converted before an error. ConvertSRecordFile splits
 * the file into lines, runs the converter, shows its notices, writes the dump in every case after
 * a successful read, and writes the image only when no error was recorded.
 */
#include "manager/codeimage.h"

#include "session/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

constexpr int kLineBytes = 32;
const QString kConversionErrorTitle = QStringLiteral("Error reading SX file");

// The address has no zero padding, so 0x8000 prints as 8000.
QString hexAddress(std::int64_t address)
{
    return QString::number(address, 16).toUpper();
}

PromptMessage conversionError(const QString& text)
{
    return {kConversionErrorTitle, QStringLiteral("Unexpected input! Conversion Aborted!\r\n") + text,
            PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage offBoundaryNotice(int address)
{
    return {QStringLiteral("File conversion notice"),
            QStringLiteral("Address <") + hexAddress(address)
                + QStringLiteral("> does not lie on a <MOD 32>\r\n boundary and will be discarded."),
            PromptIcon::Information, PromptButtons::Ok};
}

// The value of upper-case hexadecimal digits; nullopt for any other character.
std::optional<int> hexValue(QStringView digits)
{
    // The value accumulates digit by digit: "1F" gives 1*16+15 = 31. Lower-case digits are
    // rejected, and an empty view gives 0.
    int value = 0;
    for (const QChar c : digits) {
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// The converter of one S-record text, line by line.
class SRecordConverter {
public:
    explicit SRecordConverter(const QStringList& lines) : m_lines(lines) {}
    SRecordConversion run();

private:
    enum class LineResult { Stored, Dropped, StartLine, EndOfInput, EndOfImage, Failed };

    LineResult readLine(const QString& line);
    LineResult storeData(QStringView data, int address);
    void flush();
    void writeRecord(const CodeImageRecord& record);
    void emptyRecord();
    LineResult fail(const QString& text)
    {
        m_result.error = conversionError(text);
        return LineResult::Failed;
    }

    const QStringList& m_lines;
    qsizetype m_next = 0;
    // The section type starts at 1 and only ever increases while lines are read.
    int m_type = 1;
    CodeImageRecord m_record;
    // The number of bytes of m_record filled so far; 0 means no record is open.
    int m_fill = 0;
    // The address of the most recent S1 line, dropped lines included; it becomes the terminator's
    // load address.
    int m_lastAddress = 0;
    SRecordConversion m_result;
};

void SRecordConverter::emptyRecord()
{
    // Zeroes all 65 bytes, the unused last byte included.
    m_record.data.fill(0);
    m_fill = 0;
}

void SRecordConverter::writeRecord(const CodeImageRecord& record)
{
    // A record's number is its 1-based position in the result.
    m_result.dump += dumpLines(record, static_cast<int>(m_result.records.size()) + 1);
    m_result.records.push_back(record);
}

void SRecordConverter::flush()
{
    if (m_fill == 0)
        return;
    // Pads from m_fill up to byte 64 with 0xFF; the 65th byte keeps the 0 set by emptyRecord.
    std::fill(m_record.data.begin() + m_fill, m_record.data.begin() + kCodeDataBytes, 0xFF);
    writeRecord(m_record);
    emptyRecord();
}

SRecordConverter::LineResult SRecordConverter::storeData(QStringView data, int address)
{
    if (m_fill == 0) {
        // A record takes the address and the type in force at its first line.
        m_record.loadAddress = address;
        m_record.sectionType = static_cast<std::int16_t>(m_type);
    } else {
        // A short first line leaves its remaining bytes 0xFF: the next line's
        // bytes belong 32 bytes after the record's start.
        while (m_fill < kLineBytes)
            m_record.data[static_cast<std::size_t>(m_fill++)] = 0xFF;
    }
    // Each byte takes two hex digits. A second line that would fill past 64 bytes fails; for
    // example, 64 digits starting at fill 32 end exactly at 64 and pass.
    qsizetype i = 0;
    for (; i + 1 < data.size(); i += 2) {
        const std::optional<int> byte = hexValue(data.mid(i, 2));
        if (!byte)
            return fail(QStringLiteral("Non Hexidecimal character encountered!"));
        if (m_fill >= kCodeDataBytes)
            return fail(QStringLiteral("Data in line more than 32 bytes!"));
        m_record.data[static_cast<std::size_t>(m_fill++)] = static_cast<std::uint8_t>(*byte);
    }
    // An odd digit count leaves one character over; it fails as a trailing character when it is a
    // hex digit and as non-hex otherwise.
    if (i < data.size())
        return fail(hexValue(data.mid(i)) ? QStringLiteral("Single trailing character remained!")
                                          : QStringLiteral("Non Hexidecimal character encountered!"));
    // A short second line completes the record with 0xFF.
    if (m_fill > kLineBytes && m_fill < kCodeDataBytes) {
        std::fill(m_record.data.begin() + m_fill, m_record.data.begin() + kCodeDataBytes, 0xFF);
        m_fill = kCodeDataBytes;
    }
    return LineResult::Stored;
}

SRecordConverter::LineResult SRecordConverter::readLine(const QString& line)
{
    // The line's kind is its first two characters. Any other record type fails the conversion.
    const QStringView kind = QStringView(line).left(2);
    if (kind == u"S0")
        return LineResult::StartLine;
    if (kind == u"S9")
        return LineResult::EndOfInput;
    if (kind != u"S1")
        return fail(QStringLiteral("Data line was not formatted as an 'S' record!"));
    // The address is taken from characters 4 to 7. The data runs from character 8 up to the last
    // two characters, which are left out, so the data length follows from the line's length rather
    // than its count field.
    const std::optional<int> address = hexValue(QStringView(line).mid(4, 4));
    if (!address)
        return fail(QStringLiteral("Non Hexidecimal character encountered!"));
    m_lastAddress = *address;
    // For example, 0x8010 % 32 = 16, so that line is dropped with a notice and the open record
    // stays open.
    if (*address % kLineBytes != 0) {
        m_result.notices.push_back(offBoundaryNotice(*address));
        return LineResult::Dropped;
    }
    // A line below the section being converted would be filed, and sent, with
    // that section: outside the unit's memory map or into the wrong section.
    if (*address < sectionStart(m_type))
        return fail(QStringLiteral("Incorrect address value for data!"));
    // A line that does not follow the open record's first line by exactly 32 bytes closes that
    // record with 0xFF padding. For example, a record at 0x8000 holding one line, followed by a
    // line at 0x8040: 0x8040 - 32 = 0x8020, which is not 0x8000, so the record is flushed.
    if (m_fill > 0 && *address - kLineBytes != m_record.loadAddress)
        flush();
    // The line's address decides its section: the type follows it over every
    // section boundary it has passed, so a record is never filed (and sent)
    // under a section it does not lie in.
    while (m_type < kCodeTerminatorType && *address >= sectionStart(m_type + 1)) {
        flush();
        ++m_type;
    }
    // Reaching 0xF600 ends the image, and that line's data is not stored; any open record was
    // already flushed in the loop above.
    if (m_type == kCodeTerminatorType)
        return LineResult::EndOfImage;
    // The length is at least 0, so a line shorter than 10 characters yields empty data.
    const QStringView data = QStringView(line).mid(8, std::max<qsizetype>(0, line.size() - 10));
    return storeData(data, *address);
}

SRecordConversion SRecordConverter::run()
{
    emptyRecord();
    if (m_lines.isEmpty() || !m_lines.front().startsWith(QStringLiteral("S0"))) {
        fail(QStringLiteral("First line of file not <S0> type!"));
        return m_result;
    }
    m_next = 1;
    const QString first = m_lines.value(m_next++);
    // The first data line must be an S1 line at 0x8000; a missing or non-hex address compares
    // unequal to 0x8000 and fails.
    if (!first.startsWith(QStringLiteral("S1")) || hexValue(QStringView(first).mid(4, 4)) != 0x8000) {
        fail(QStringLiteral("Incorrect address value for data!"));
        return m_result;
    }
    LineResult result = readLine(first);
    for (;;) {
        if (result == LineResult::Failed)
            return m_result;
        // An S9 line before 0xF600 is reached fails, so a successful image always ends in a
        // terminator. A later S0 line falls through and is skipped.
        if (result == LineResult::EndOfInput) {
            fail(QStringLiteral("Premature EOF encountered!"));
            return m_result;
        }
        if (result == LineResult::EndOfImage) {
            CodeImageRecord terminator;
            terminator.sectionType = kCodeTerminatorType;
            // The terminator has type 8, the last line's address and 64 bytes of 0xFF; its 65th
            // byte stays 0.
            terminator.loadAddress = m_lastAddress;
            std::fill(terminator.data.begin(), terminator.data.begin() + kCodeDataBytes, 0xFF);
            writeRecord(terminator);
            return m_result;
        }
        // A full record is written between lines, so its dump lines come before any notice or
        // error raised by the next line.
        if (m_fill == kCodeDataBytes) {
            writeRecord(m_record);
            emptyRecord();
        }
        // Running out of lines without S9 or 0xF600 is an error.
        if (m_next >= m_lines.size()) {
            fail(QStringLiteral("No Core Data found!"));
            return m_result;
        }
        result = readLine(m_lines[m_next++]);
    }
}

} // namespace

// Writes 2 bytes of type and 4 bytes of address, lowest byte first, then all 65 data bytes, 71
// bytes in total.
QByteArray packCodeRecord(const CodeImageRecord& record)
{
    QByteArray bytes;
    bytes.reserve(kCodeRecordSize);
    const auto type = static_cast<std::uint16_t>(record.sectionType);
    const auto address = static_cast<std::uint32_t>(record.loadAddress);
    for (int i = 0; i < 2; ++i)
        bytes.append(static_cast<char>((type >> (8 * i)) & 0xFF));
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((address >> (8 * i)) & 0xFF));
    bytes.append(reinterpret_cast<const char*>(record.data.data()), static_cast<qsizetype>(record.data.size()));
    return bytes;
}

CodeImageRecord unpackCodeRecord(const char* bytes)
{
    CodeImageRecord record;
    // The caller must provide 71 readable bytes; nothing here checks the length.
    const auto* u = reinterpret_cast<const std::uint8_t*>(bytes);
    record.sectionType = static_cast<std::int16_t>(u[0] | (u[1] << 8));
    record.loadAddress = static_cast<std::int32_t>(static_cast<std::uint32_t>(u[2]) | (std::uint32_t(u[3]) << 8)
                                                   | (std::uint32_t(u[4]) << 16) | (std::uint32_t(u[5]) << 24));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes) + 6, record.data.size(), record.data.begin());
    return record;
}

std::vector<CodeImageRecord> unpackCodeImage(QByteArrayView bytes)
{
    std::vector<CodeImageRecord> records;
    // Reads only whole records and stops at kMaxCodeRecordsRead.
    for (qsizetype at = 0; at + kCodeRecordSize <= bytes.size() && records.size() < kMaxCodeRecordsRead;
         at += kCodeRecordSize)
        records.push_back(unpackCodeRecord(bytes.data() + at));
    return records;
}

QStringList dumpLines(const CodeImageRecord& record, int number)
{
    QString first;
    QString second;
    // Bytes 0 to 31 go on the first line and 32 to 63 on the second, each as two upper-case hex
    // digits; the 65th byte is not dumped.
    for (int i = 0; i < kCodeDataBytes; ++i)
        (i < kLineBytes ? first : second) += QStringLiteral("%1").arg(record.data[static_cast<std::size_t>(i)], 2, 16, QLatin1Char('0')).toUpper();
    // The header reads, for example, "1 : 8000 :  1" for the first record of section 1.
    return {QStringLiteral("%1 : %2 :  %3").arg(record.sectionType).arg(hexAddress(record.loadAddress)).arg(number),
            first, second};
}

QByteArray dumpFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += '"' + line.toLatin1() + "\"\r\n";
    return bytes;
}

int sectionStart(int sectionType)
{
    static constexpr int starts[] = {0x8000, 0xCD80, 0xCE00, 0xDD80, 0xDE00, 0xF500, 0xF580, 0xF600};
    // Out-of-range types are clamped, so sectionStart(0) gives 0x8000 and sectionStart(9) gives
    // 0xF600.
    return starts[std::clamp(sectionType, 1, kCodeTerminatorType) - 1];
}

SRecordConversion convertSRecords(const QStringList& lines)
{
    return SRecordConverter(lines).run();
}

namespace {

QString baseName(const QString& inputName)
{
    const QString name = QFileInfo(inputName).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // Cuts at the first dot of the file name without its folder, so "a.b.s19" becomes "a".
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString codeImageName(const QString& inputName)
{
    return baseName(inputName) + QStringLiteral(".kts");
}

QString codeDumpName(const QString& inputName)
{
    return baseName(inputName) + QStringLiteral(".ktd");
}

bool ConvertSRecordFile(const QString& inputPath, const QString& folder, Prompt& prompt)
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        prompt.ask({QString(), input.errorString(), PromptIcon::Information, PromptButtons::Ok});
        return false;
    }
    // Decodes as Latin-1 and splits on LF, and removing a final CR accepts both CR LF and LF
    // endings.
    QStringList lines = QString::fromLatin1(input.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Only one trailing empty line is removed; blank lines inside the text remain and fail as
    // non-S-records.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line
    const SRecordConversion conversion = convertSRecords(lines);
    // Notices are shown before any error.
    for (const PromptMessage& notice : conversion.notices)
        prompt.ask(notice);

    const QString imagePath = QDir(folder).filePath(codeImageName(inputPath));
    const QString dumpPath = QDir(folder).filePath(codeDumpName(inputPath));
    // The dump is written even when the conversion failed.
    if (const FileResult written = replaceFileContents(dumpPath, dumpFileBytes(conversion.dump)); !written) {
        prompt.ask({QString(), written.error, PromptIcon::Exclamation, PromptButtons::Ok});
        return false;
    }
    if (conversion.error) {
        // A failed conversion leaves no code image to be uploaded by mistake.
        removeFileIfPresent(imagePath);
        prompt.ask(*conversion.error);
        return false;
    }
    QByteArray image;
    for (const CodeImageRecord& record : conversion.records)
        image += packCodeRecord(record);
    // The image is the packed records concatenated, with no header.
    if (const FileResult written = replaceFileContents(imagePath, image); !written) {
        prompt.ask({QString(), written.error, PromptIcon::Exclamation, PromptButtons::Ok});
        return false;
    }
    return true;
}

} // namespace corvane
