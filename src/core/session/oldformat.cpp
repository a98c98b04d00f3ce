/*
 * Converts earlier-format sessions and albums into the current format, and drives the user-facing
 * run through Prompt. A session file is split into 35-byte records by unpackOldSegment, mapped
 * onto SegmentRecord, renumbered and re-encoded by NormalizeSegment, and packed by
 * packSessionRecords. BuildConversionList first converts every old album in a folder and then
 * writes the list file of old sessions. ConvertOldSessions later reads that list, converts each
 * entry through convertOldSessionFiles, and deletes the list only once its end marker was reached.
 * Old files are opened read-only, and every overwrite of an existing target is asked about first.
 */
#include "session/oldformat.h"

#include "session/atomicfile.h"
#include "session/littleendian.h"
#include "session/segmentencoding.h"
#include "session/sessionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>


namespace corvane {

namespace {

const QString kSessionTargetExtension = QStringLiteral(".Kr2");
const QString kEndOfList = QStringLiteral("End of List");

// The old record has one frequency and one frequency code, so each is copied into both channels'
// start and finish fields. activeFlags and modeFlags keep only their low four bits.
SegmentRecord recordFromOld(const OldSegmentRecord& old)
{
    SegmentRecord r;
    r.SegNum = old.segNum;
    r.Ch1FreqStart = r.Ch2FreqStart = old.freqStart;
    r.Ch1BriteStart = old.brite1Start;
    r.Ch2BriteStart = old.brite2Start;
    r.PitchStart = old.pitchStart;
    r.Ch1FreqFinish = r.Ch2FreqFinish = old.freqFinish;
    r.Ch1BriteFinish = old.brite1Finish;
    r.Ch2BriteFinish = old.brite2Finish;
    r.PitchFinish = old.pitchFinish;
    r.SegTime = old.segTime;
    r.CodeTime = old.codeTime;
    r.CodeCh1Start = r.CodeCh2Start = old.codeFreqStart;
    r.CodeCh1Finish = r.CodeCh2Finish = old.codeFreqFinish;
    r.CodeBrite1 = old.codeBrite1;
    r.CodeBrite2 = old.codeBrite2;
    r.CodePitch = old.codePitch;
    r.CodeScale = old.codeScale;
    r.SoftFlags = old.softFlags;
    r.ActiveFlags = old.activeFlags & 15;
    r.ModeFlags = old.modeFlags & 15;
    return r;
}

QStringList filesWithSuffix(const QString& folder, const QString& suffix)
{
    // Old files come from a system that ignored letter case, so the suffix is
    // matched without it everywhere.
    QStringList paths;
    // Sorting by name with case ignored gives the same order whatever case the files use.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (info.fileName().endsWith(suffix, Qt::CaseInsensitive))
            paths << info.absoluteFilePath();
    }
    return paths;
}

// The path without its last four characters ("x.Kro" -> "x").
QString baseOf(const QString& path)
{
    // A path shorter than four characters gives an empty string rather than a negative length.
    return path.left(std::max<qsizetype>(0, path.size() - 4));
}

// A trailing CR is stripped first, then one pair of surrounding quotes. A lone quote character, or
// a quote at only one end, is left as it is.
QString unquoted(QString line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"'))
        return line.mid(1, line.size() - 2);
    return line;
}

} // namespace

// The read order must match packOldSegment field for field, and bytes must have
// kOldSegmentRecordSize readable bytes.
OldSegmentRecord unpackOldSegment(const std::uint8_t* bytes)
{
    OldSegmentRecord r;
    LittleEndianReader u(bytes);
    r.segNum = u.i16();
    r.freqStart = u.f32();
    r.brite1Start = u.u8();
    r.brite2Start = u.u8();
    r.pitchStart = u.i16();
    r.freqFinish = u.f32();
    r.brite1Finish = u.u8();
    r.brite2Finish = u.u8();
    r.pitchFinish = u.i16();
    u.text(r.segTime);
    r.codeTime = u.u8();
    r.codeFreqStart = u.u8();
    r.codeFreqFinish = u.u8();
    r.codeBrite1 = u.u8();
    r.codeBrite2 = u.u8();
    r.codePitch = u.u8();
    r.codeScale = u.u8();
    r.softFlags = u.u8();
    r.activeFlags = u.u8();
    r.modeFlags = u.u8();
    return r;
}

std::array<std::uint8_t, kOldSegmentRecordSize> packOldSegment(const OldSegmentRecord& r)
{
    // The buffer is zero-filled first, so any byte no field writes stays zero.
    std::array<std::uint8_t, kOldSegmentRecordSize> out{};
    LittleEndianWriter p(out.data());
    p.i16(r.segNum);
    p.f32(r.freqStart);
    p.u8(r.brite1Start);
    p.u8(r.brite2Start);
    p.i16(r.pitchStart);
    p.f32(r.freqFinish);
    p.u8(r.brite1Finish);
    p.u8(r.brite2Finish);
    p.i16(r.pitchFinish);
    p.text(r.segTime);
    for (std::uint8_t b : {r.codeTime, r.codeFreqStart, r.codeFreqFinish, r.codeBrite1, r.codeBrite2,
                           r.codePitch, r.codeScale, r.softFlags, r.activeFlags, r.modeFlags})
        p.u8(b);
    return out;
}

// n is 1-based because NormalizeSegment numbers SegNum from it. The soft-on and soft-off bits are
// set here before normalizing, so a segment that NormalizeSegment leaves alone still gets them.
// With count 3, segment 1 gets light and sound on, segment 3 gets the last-segment and off bits,
// and segment 2 keeps only its old soft flags.
std::vector<SegmentRecord> convertOldRecords(const std::vector<OldSegmentRecord>& old)
{
    const int count = static_cast<int>(old.size());
    std::vector<SegmentRecord> records;
    records.reserve(old.size());
    NormalizeContext context;
    context.segmentCount = count;
    for (int n = 1; n <= count; ++n) {
        SegmentRecord r = recordFromOld(old[static_cast<std::size_t>(n - 1)]);
        if (n == 1)
            r.SoftFlags |= kSoftLightOn | kSoftSoundOn;
        if (n == count)
            r.SoftFlags |= kSoftLastSegment | kSoftLightOff | kSoftSoundOff;
        // For a regular record this re-encodes the code fields through refreshCodeFields, which
        // also sets the channel 2 low bits in ModeFlags. The mask below keeps just those bits.
        NormalizeSegment(r, n, context);
        // Only the channel 2 low bits stay: a regular segment without
        // "Dual LFOs" and "Dual B B".
        r.ModeFlags &= kModeCh2StartLowBit | kModeCh2FinishLowBit;
        records.push_back(r);
    }
    return records;
}

std::optional<QByteArray> convertOldSessionBytes(const QByteArray& oldFile)
{
    // The length is checked before any unpacking, so the loop only ever reads whole records inside
    // the buffer. For example, 70 bytes give two records, while 0 or 71 bytes give nullopt.
    if (!isWellFormedOldLength(oldFile.size()))
        return std::nullopt;
    std::vector<OldSegmentRecord> old;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(oldFile.constData());
    for (qsizetype offset = 0; offset < oldFile.size(); offset += kOldSegmentRecordSize)
        old.push_back(unpackOldSegment(bytes + offset));
    return packSessionRecords(convertOldRecords(old));
}

namespace {

// The path without a last extension `extension` (any letter case); every
// other dot belongs to the name ("calm.v2.Kro" -> "calm.v2").
QString withoutExtension(const QString& path, const QString& extension)
{
    // Only a final extension is removed, and only when it matches in any case; otherwise the path
    // comes back unchanged.
    return path.endsWith(extension, Qt::CaseInsensitive) ? path.chopped(extension.size()) : path;
}

} // namespace

QString convertedAlbumLine(const QString& line)
{
    // A line without ".Kro" still gets ".Kr2" appended ("a.txt" becomes "a.txt.Kr2").
    // convertOldAlbumBytes only passes lines already checked to end in ".Kro".
    return withoutExtension(line, QStringLiteral(".Kro")) + kSessionTargetExtension;
}

QStringList albumTextLines(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // If any byte sequence is invalid UTF-8, the whole text is decoded again as Latin-1, which
    // accepts every byte.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // Lines are split on LF only, and each line's trailing CR is removed afterwards, so
    // "a\r\nb\r\n" gives ["a", "b"]. Empty lines in the middle are kept.
    QStringList lines = text.split(u'\n');
    // A line break after the last line ends it; it does not start another.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QString conversionListFile(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("List2Conv.CLT"));
}

namespace ConversionMessages {

PromptMessage overwrite(const QString& existing)
{
    // The path is shown with native separators, so on Windows the user sees backslashes.
    return {QStringLiteral("Convert 'Kro' sessions to 'Kr2' format"),
            QDir::toNativeSeparators(existing) + QStringLiteral("\rFile already exists !\rDo you wish to overwrite it?"),
            PromptIcon::Question, PromptButtons::YesNoCancel};
}

PromptMessage malformed(const QString& oldSession)
{
    return {QStringLiteral("File read ERROR!"),
            QDir::toNativeSeparators(oldSession)
                + QStringLiteral("\r\nImproper file structure or file corrupt.\r\nSession file will be skipped"),
            PromptIcon::Exclamation, PromptButtons::OkCancel};
}

PromptMessage malformedAlbum(const QString& oldAlbum, const QString& reason)
{
    return {QStringLiteral("File read ERROR!"),
            QDir::toNativeSeparators(oldAlbum) + QStringLiteral("\r\n") + reason
                + QStringLiteral("\r\nAlbum file will be skipped"),
            PromptIcon::Exclamation, PromptButtons::OkCancel};
}

PromptMessage writeFailed(const QString& target, const QString& reason)
{
    return {QStringLiteral("File write ERROR!"), QDir::toNativeSeparators(target) + QStringLiteral("\r") + reason,
            PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage listUnreadable(const QString& error)
{
    return {QStringLiteral("ERROR!"), error, PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace ConversionMessages

QStringList oldSessionFiles(const QString& folder)
{
    // The suffix is matched in any case, so "A.KRO" is found as well.
    return filesWithSuffix(folder, QStringLiteral(".Kro"));
}

QStringList oldAlbumFiles(const QString& folder)
{
    return filesWithSuffix(folder, QStringLiteral(".KAL"));
}

namespace {

// The most an old album of 100 session paths can sensibly take.
constexpr qint64 kMaxOldAlbumSize = 100 * 1024;

// The file a target name finds where letter case does not count (as on the
// system the old files come from): the target itself, or a file whose name
// differs from it only in case; empty when there is none.
QString existingIgnoringCase(const QString& target)
{
    // An exact hit is returned first. Otherwise the folder is scanned, hidden and system files
    // included, and the first name equal to the target apart from case is returned. Callers then
    // overwrite that file instead of creating a second name that differs only in case.
    const QFileInfo info(target);
    if (info.exists())
        return target;
    for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    }
    return {};
}

bool hasControlCharacters(const QString& text)
{
    for (const QChar c : text) {
        // U+FFFD is rejected together with control characters because it marks text that did not
        // decode.
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return true;
    }
    return false;
}

// The reason an old album's lines are not paths of old sessions; empty when
// they are. Empty lines name nothing and are passed over.
QString oldAlbumFault(const QByteArray& bytes, const QStringList& lines)
{
    // The byte count is checked, not the lines, so an album over the limit fails even when most of
    // it is empty lines. The caller reads at most kMaxOldAlbumSize + 1 bytes, so an oversize file
    // still shows up here.
    if (bytes.size() > kMaxOldAlbumSize)
        return QStringLiteral("It is %1 bytes long, more than an album of old sessions can be.").arg(bytes.size());
    // Empty lines are counted too, so the reported number matches the line in the file.
    int number = 0;
    for (const QString& line : lines) {
        ++number;
        if (line.isEmpty())
            continue;
        if (hasControlCharacters(line) || !line.endsWith(QStringLiteral(".Kro"), Qt::CaseInsensitive))
            return QStringLiteral("Line %1 is not the path of an old session (.Kro).").arg(number);
    }
    return {};
}

} // namespace

ConvertedOldAlbum convertOldAlbumBytes(const QByteArray& oldAlbum)
{
    const QStringList lines = albumTextLines(oldAlbum);
    // The fault check runs over all lines first, so one bad line means no bytes at all. Empty
    // lines are dropped from the output, and every line that is kept ends in CR LF.
    if (QString fault = oldAlbumFault(oldAlbum, lines); !fault.isEmpty())
        return {QByteArray(), fault};
    QByteArray out;
    for (const QString& line : lines) {
        if (!line.isEmpty())
            out += convertedAlbumLine(line).toUtf8() + "\r\n";
    }
    return {out, QString()};
}

namespace {

enum class AlbumOutcome { Converted, Declined, Malformed, Failed, Cancelled };

// One old album -> its current album beside it. The old album is only read.
AlbumOutcome convertOldAlbum(const QString& oldAlbum, Prompt& prompt)
{
    const QFileInfo info(oldAlbum);
    // Only a final ".KAL" in any case is dropped and ".KA2" is added, in the album's own folder,
    // so "Mix.kal" becomes "Mix.KA2".
    QString target = info.dir().filePath(withoutExtension(info.fileName(), QStringLiteral(".KAL")) + QStringLiteral(".KA2"));
    QFile in(oldAlbum);
    if (!in.open(QIODevice::ReadOnly)) {
        const PromptMessage m = ConversionMessages::malformedAlbum(oldAlbum, in.errorString());
        // A file that cannot be opened is reported like a malformed album. Cancel ends the whole
        // run, and any other answer skips only this album.
        return prompt.ask(m) == PromptAnswer::Cancel ? AlbumOutcome::Cancelled : AlbumOutcome::Malformed;
    }
    // Reading one byte past the limit lets oldAlbumFault see an oversize file without loading all
    // of it.
    const ConvertedOldAlbum converted = convertOldAlbumBytes(in.read(kMaxOldAlbumSize + 1));
    if (!converted.fault.isEmpty()) {
        const PromptMessage m = ConversionMessages::malformedAlbum(oldAlbum, converted.fault);
        return prompt.ask(m) == PromptAnswer::Cancel ? AlbumOutcome::Cancelled : AlbumOutcome::Malformed;
    }
    if (const QString existing = existingIgnoringCase(target); !existing.isEmpty()) {
        const PromptAnswer answer = prompt.ask(ConversionMessages::overwrite(existing));
        if (answer == PromptAnswer::Cancel)
            return AlbumOutcome::Cancelled;
        // Any answer other than Yes or Cancel counts as declined.
        if (answer != PromptAnswer::Yes)
            return AlbumOutcome::Declined;
        target = existing; // replaced, not joined by a second name
    }
    if (const FileResult written = replaceFileContents(target, converted.bytes); !written) {
        // writeFailed offers only OK, so its answer is not inspected and the run goes on.
        prompt.ask(ConversionMessages::writeFailed(target, written.error));
        return AlbumOutcome::Failed;
    }
    return AlbumOutcome::Converted;
}

} // namespace

// Albums are converted before the list is written. A Cancel from any album prompt stops the loop
// at once and no list is written. When albums is not null it receives the album counts, also after
// a cancel.
int BuildConversionList(const QString& folder, const QString& listFile, Prompt& prompt, ConversionReport* albums)
{
    ConversionReport albumReport;
    for (const QString& album : oldAlbumFiles(folder)) {
        switch (convertOldAlbum(album, prompt)) {
        case AlbumOutcome::Converted: ++albumReport.converted; break;
        case AlbumOutcome::Declined: ++albumReport.declined; break;
        case AlbumOutcome::Malformed: ++albumReport.malformed; break;
        case AlbumOutcome::Failed: ++albumReport.failed; break;
        case AlbumOutcome::Cancelled: albumReport.cancelled = true; break;
        }
        if (albumReport.cancelled)
            break;
    }
    if (albums)
        *albums = albumReport;
    if (albumReport.cancelled)
        return -1; // the user ended the conversion: nothing is listed

    const QStringList sessions = oldSessionFiles(folder);
    QByteArray list;
    for (const QString& path : sessions)
        list += '"' + QDir::toNativeSeparators(path).toUtf8() + "\"\r\n";
    list += '"' + kEndOfList.toUtf8() + "\"\r\n";
    removeFileIfPresent(listFile);
    if (const FileResult written = replaceFileContents(listFile, list); !written) {
        prompt.ask(ConversionMessages::listUnreadable(written.error));
        return -1;
    }
    // This counts the sessions listed, not converted ones. 0 means the list holds only the end
    // marker.
    return static_cast<int>(sessions.size());
}

ConversionReport convertOldSessionFiles(const QStringList& paths, Prompt& prompt,
                                        const ConversionProgress& progress)
{
    ConversionReport report;
    const int total = static_cast<int>(paths.size());
    for (int i = 0; i < total; ++i) {
        const QString& path = paths[i];
        if (progress)
            progress(i + 1, total, path);
        // baseOf drops the last four characters whatever they are. For a path ending in ".Kro" of
        // any case that is the extension, so "a.kro" becomes "a.Kr2".
        QString target = baseOf(path) + kSessionTargetExtension;
        // The overwrite question comes before any reading, so a file that is declined or cancelled
        // is never read.
        if (const QString existing = existingIgnoringCase(target); !existing.isEmpty()) {
            const PromptAnswer answer = prompt.ask(ConversionMessages::overwrite(existing));
            if (answer == PromptAnswer::Cancel) {
                report.cancelled = true;
                return report;
            }
            // Only No counts as declined here; any answer other than Cancel or No goes on to
            // overwrite.
            if (answer == PromptAnswer::No) {
                ++report.declined;
                continue;
            }
            target = existing; // replaced, not joined by a second name
        }
        // The listed file itself is read (its extension may be in any case);
        // a malformed file leaves no target behind.
        // One byte more than the longest usable old session shows a longer one.
        QFile in(path);
        // If the file cannot be opened, bytes is empty and fails the length check, so the file is
        // reported as malformed.
        const QByteArray bytes =
            in.open(QIODevice::ReadOnly) ? in.read(qint64(kMaxSegments) * kOldSegmentRecordSize + 1) : QByteArray();
        const std::optional<QByteArray> converted = convertOldSessionBytes(bytes);
        if (!converted) {
            // The file is counted as malformed before the question, so a Cancel still includes it
            // in the count.
            ++report.malformed;
            if (prompt.ask(ConversionMessages::malformed(path)) == PromptAnswer::Cancel) {
                report.cancelled = true;
                return report;
            }
            continue;
        }
        if (const FileResult written = replaceFileContents(target, *converted); !written) {
            // A failed write is counted and reported but does not stop the loop.
            ++report.failed;
            prompt.ask(ConversionMessages::writeFailed(target, written.error));
            continue;
        }
        ++report.converted;
    }
    return report;
}

ConversionReport ConvertOldSessions(const QString& listFile, Prompt& prompt, const ConversionProgress& progress)
{
    QFile list(listFile);
    // Text mode normalizes line endings. Reading stops at the first "End of List" line, so
    // anything after it is ignored. An unreadable list gives an empty report with listComplete
    // false.
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        prompt.ask(ConversionMessages::listUnreadable(list.errorString()));
        return {};
    }
    QStringList paths;
    bool complete = false;
    QTextStream in(&list);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = unquoted(in.readLine());
        if (line == kEndOfList) {
            complete = true;
            break;
        }
        if (!line.isEmpty())
            paths << QDir::fromNativeSeparators(line);
    }
    // The list is closed before the conversion, which may end by removing this file.
    list.close();
    ConversionReport report = convertOldSessionFiles(paths, prompt, progress);
    // The list is deleted only when its end marker was read and the user did not cancel. A
    // truncated or interrupted list therefore stays in place for another run.
    report.listComplete = complete && !report.cancelled;
    if (report.listComplete)
        removeFileIfPresent(listFile);
    return report;
}

} // namespace corvane
