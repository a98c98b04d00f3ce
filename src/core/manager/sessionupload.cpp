/*
 * Turns an album's session files into the byte image that the unit's session memory takes, then
 * either sends it over a DeviceLink or writes the same layout as assembler include text.
 * BuildSessionUpload is the entry point. It checks the link, the session count and the total size,
 * then loads each file with loadSessionForUpload, which renumbers the records and writes any that
 * changed back to disk. Entries that fail to load are dropped from the request, and uploadLayout
 * then sizes and places the image. The image is a directory (count byte, size word, one address
 * word per session), followed by each session's duration word and its device records.
 */
#include "manager/sessionupload.h"

#include "link/uploadsequence.h"
#include "manager/album.h"
#include "manager/managermessages.h"
#include "manager/sessionuploadmessages.h"
#include "session/atomicfile.h"
#include "session/segmentencoding.h"
#include "session/sessionfile.h"

#include <QFileInfo>
#include <algorithm>

namespace corvane {

namespace {

constexpr std::uint8_t kPadByte = 0xFF;
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// High byte first, keeping only the low 16 bits: 0x1234 appends 0x12 then 0x34.
void appendWord(QByteArray& bytes, int value)
{
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
    bytes.append(static_cast<char>(value & 0xFF));
}

// One duration word, then the device bytes of each record.
int sessionBlockSize(int recordCount)
{
    return 2 + kDeviceBytesSize * recordCount;
}

std::vector<int> recordCounts(const std::vector<SessionRecords>& sessions)
{
    std::vector<int> counts;
    counts.reserve(sessions.size());
    for (const SessionRecords& s : sessions)
        counts.push_back(static_cast<int>(s.size()));
    return counts;
}

// Rounds up to the next multiple of step: roundUp(130, 128) is 256 and roundUp(128, 128) stays
// 128.
int roundUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

// The directory and the session blocks, before any padding (S0 bytes).
QByteArray rawImage(const std::vector<SessionRecords>& sessions, const UploadLayout& layout)
{
    const int n = static_cast<int>(sessions.size());
    QByteArray bytes;
    // The session count takes a single byte.
    bytes.append(static_cast<char>(n));
    appendWord(bytes, layout.size);
    // The first block starts after the 3-byte header and the n address words; with address A and
    // two sessions it sits at A + 7, and each later address adds the size of the block before it.
    int running = layout.address + 3 + 2 * n;
    for (const SessionRecords& s : sessions) {
        appendWord(bytes, running);
        running += sessionBlockSize(static_cast<int>(s.size()));
    }
    // The blocks follow in the same order as the directory, so each address word points at its own
    // session.
    for (const SessionRecords& s : sessions) {
        appendWord(bytes, sessionDurationSeconds(s));
        for (const SegmentRecord& r : s) {
            const auto device = r.deviceBytes();
            bytes.append(reinterpret_cast<const char*>(device.data()), kDeviceBytesSize);
        }
    }
    return bytes;
}

// Removes the name at the same index, so names stay aligned with paths; names is optional and may
// be shorter than paths.
void removeEntry(SessionUploadRequest& request, int index)
{
    request.paths->removeAt(index);
    if (request.names && index < request.names->size())
        request.names->removeAt(index);
}

// Sends the utility area's erase: padding and a trailer of 0xFF at 0xCD80.
SessionUploadOutcome sendErase(DeviceLink& link)
{
    // A single rounding block of pad bytes, placed so that it ends exactly at kSessionMemoryEnd.
    const QByteArray bytes = utilityEraseBytes();
    UploadSequence upload(link);
    upload.start(uploadProgressName(UploadArea::Utility), dataMessageCount(bytes.size()));
    upload.queueSection(static_cast<std::uint16_t>(kSessionMemoryEnd - bytes.size()), bytes, kPadByte);
    // When the queue does not drain, abort tells the unit to drop the partial data; finish runs
    // only after every queued frame has gone.
    if (!upload.waitUntilDrained()) {
        upload.abort();
        return SessionUploadOutcome::Aborted;
    }
    upload.finish();
    return SessionUploadOutcome::Erased;
}

// The start message followed by the start/abort message: the unit drops
// whatever it had begun to take.
SessionUploadOutcome abortAfterStart(DeviceLink& link, UploadArea area)
{
    UploadSequence upload(link);
    // Announces zero data messages and then aborts at once.
    upload.start(uploadProgressName(area), 0);
    upload.abort();
    return SessionUploadOutcome::Aborted;
}

SessionUploadOutcome sendImage(DeviceLink& link, const std::vector<SessionRecords>& sessions, UploadArea area,
                               std::uint16_t address)
{
    const QByteArray bytes = uploadImageBytes(sessions, area);
    UploadSequence upload(link);
    upload.start(uploadProgressName(area), dataMessageCount(bytes.size()));
    upload.queueSection(address, bytes, kPadByte);
    if (!upload.waitUntilDrained()) {
        upload.abort();
        return SessionUploadOutcome::Aborted;
    }
    upload.finish();
    return SessionUploadOutcome::Sent;
}

} // namespace

QString uploadProgressName(UploadArea area)
{
    return area == UploadArea::Primary ? QStringLiteral("Primary Session") : QStringLiteral("Utility Session");
}

// Numbers the records from 1 to m. The last-segment flag is set only on record m and cleared on
// all the others; for m = 3 only record 3 carries it. Records whose ModeFlags exceed 31 still get
// their number but keep their flags and code fields as stored.
void refreshForUpload(SessionRecords& records)
{
    const int m = static_cast<int>(records.size());
    for (int r = 1; r <= m; ++r) {
        SegmentRecord& record = records[static_cast<std::size_t>(r - 1)];
        record.SegNum = static_cast<std::int16_t>(r);
        if (record.ModeFlags > 31)
            continue; // special records are sent as they are stored
        if (r >= m)
            record.SoftFlags |= kSoftLastSegment;
        else
            record.SoftFlags &= static_cast<std::uint8_t>(~kSoftLastSegment);
        // Encoded as open and save do.
        refreshCodeFields(record);
    }
}

int sessionDurationSeconds(const SessionRecords& records)
{
    long long seconds = 0;
    for (const SegmentRecord& r : records) {
        // Only regular records count, and each one is truncated separately: two records of 25
        // tenths give 4 seconds, not 5.
        if (r.isRegular())
            seconds += playedTenths(r) / 10;
    }
    // The word holds 18 hours; a longer session says "at least that" rather
    // than wrapping round to a short time.
    return static_cast<int>(std::min<long long>(seconds, 0xFFFF));
}

// Size is the 3-byte header, plus 2 bytes per session, plus each session block, rounded up to
// kUploadRounding. A Utility image ends at kSessionMemoryEnd. A Primary image, or one that is too
// large, starts at kSessionMemoryStart.
UploadLayout uploadLayout(const std::vector<int>& counts, UploadArea area)
{
    UploadLayout layout;
    layout.unrounded = 3 + 2 * static_cast<int>(counts.size());
    for (const int m : counts)
        layout.unrounded += sessionBlockSize(m);
    int size = layout.unrounded;
    // The utility trailer needs the last four bytes of the last 128-byte block.
    if (area == UploadArea::Utility && size % kUploadRounding > kUploadRounding - kUtilityTrailerSize - 1)
        size += kUploadRounding;
    layout.size = roundUp(size, kUploadRounding);
    layout.tooLarge = layout.size > kSessionMemorySize;
    if (area == UploadArea::Utility && !layout.tooLarge)
        layout.address = static_cast<std::uint16_t>(kSessionMemoryEnd - layout.size);
    else
        layout.address = kSessionMemoryStart;
    return layout;
}

QByteArray uploadImageBytes(const std::vector<SessionRecords>& sessions, UploadArea area)
{
    const UploadLayout layout = uploadLayout(recordCounts(sessions), area);
    QByteArray bytes = rawImage(sessions, layout);
    // A Primary image is padded only up to a multiple of kUploadDataBytes, not to layout.size.
    if (area == UploadArea::Primary) {
        bytes.append(QByteArray(roundUp(static_cast<int>(bytes.size()), kUploadDataBytes) - bytes.size(),
                                static_cast<char>(kPadByte)));
        return bytes;
    }
    // A Utility image is padded to layout.size minus the trailer, then ends with the size word and
    // the start address word, so it fills exactly layout.size bytes.
    bytes.append(QByteArray(layout.size - kUtilityTrailerSize - bytes.size(), static_cast<char>(kPadByte)));
    appendWord(bytes, layout.size);
    appendWord(bytes, layout.address);
    return bytes;
}

QByteArray utilityEraseBytes()
{
    return QByteArray(kUploadRounding, static_cast<char>(kPadByte));
}

// Always uses the Primary layout. The directory refers to labels CorvSes1Start, CorvSes2Start and
// so on instead of numeric addresses, and each record's device bytes become one decimal Dc.B line.
// Lines are encoded as Latin-1 and end in CRLF.
QByteArray includeFileText(const std::vector<SessionRecords>& sessions)
{
    const int n = static_cast<int>(sessions.size());
    const UploadLayout layout = uploadLayout(recordCounts(sessions), UploadArea::Primary);
    QStringList lines{QStringLiteral("TopSeshnNum\tEqu\t%1").arg(n),
                      QString(),
                      QStringLiteral("*Number of Sessions:"),
                      QStringLiteral("\tDc.B\tTopSeshnNum"),
                      QString(),
                      QStringLiteral("*Size of session UpLoad:"),
                      QStringLiteral("\tDc.W\t%1").arg(layout.size),
                      QString(),
                      QStringLiteral("*SeshnAddrs:")};
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("\tDc.W\tCorvSes%1Start").arg(i);
    for (int i = 1; i <= n; ++i) {
        const SessionRecords& s = sessions[static_cast<std::size_t>(i - 1)];
        lines << QString() << QStringLiteral("CorvSes%1Start:").arg(i)
              << QStringLiteral("\tDc.W\t%1").arg(sessionDurationSeconds(s));
        for (const SegmentRecord& r : s) {
            QStringList values;
            for (const std::uint8_t b : r.deviceBytes())
                values << QString::number(b);
            lines << QStringLiteral("\tDc.B\t") + values.join(QLatin1Char(','));
        }
    }
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1() + kLineEnd;
    return text;
}

// Keeps only the file name and cuts at the last dot that is not its first character: "a.v2.KA2"
// gives "a.v2.inc" and ".KA2" gives ".KA2.inc".
QString includeFileName(const QString& albumName)
{
    const QString name = QFileInfo(albumName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".inc");
}

// Checks, in order, that the path is a file, that its length is well formed and that it opens; any
// failure shows its own message and returns nothing. Segment numbers passed to writeSegment start
// at 1.
std::optional<SessionRecords> loadSessionForUpload(const QString& path, Prompt& prompt)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        prompt.ask(SessionUploadMessages::sessionNotFound(path));
        return std::nullopt;
    }
    if (!isWellFormedLength(info.size())) {
        prompt.ask(SessionUploadMessages::sessionImproperFormat(path));
        return std::nullopt;
    }
    SessionFile file;
    if (!file.open(path)) {
        prompt.ask(SessionUploadMessages::sessionNotWritable(path, file.errorString()));
        return std::nullopt;
    }
    const SessionRecords stored = file.readAll();
    // A copy is taken so that each refreshed record can be compared with the stored one.
    SessionRecords records = stored;
    refreshForUpload(records);
    // Records already as the upload wants them are not written again.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i] == stored[i])
            continue;
        if (!file.writeSegment(static_cast<int>(i) + 1, records[i])) {
            prompt.ask(SessionUploadMessages::sessionNotWritable(path, file.errorString()));
            return std::nullopt;
        }
    }
    file.close();
    return records;
}

SessionUploadOutcome BuildSessionUpload(SessionUploadRequest& request, DeviceLink* link, Prompt& prompt)
{
    QStringList& paths = *request.paths;
    // The window answers during an upload: a second press of a send button
    // while one is under way must not interleave a second image with it.
    if (link && link->state().upload.active)
        return SessionUploadOutcome::Stopped;
    // Frames queued on a closed port vanish; say so instead of reporting a send.
    if (!request.includeFile && (!link || !link->portOpen())) {
        prompt.ask(SessionUploadMessages::portNotOpen());
        return SessionUploadOutcome::Stopped;
    }
    if (paths.size() > kMaxAlbumSessions) {
        prompt.ask(ManagerMessages::tooManySessions());
        return SessionUploadOutcome::Stopped;
    }
    if (isAlbumTooLarge(albumUploadTotal(paths))) {
        prompt.ask(ManagerMessages::albumTooLarge());
        return SessionUploadOutcome::Stopped;
    }
    if (paths.isEmpty()) {
        // An empty Utility send offers to erase the utility area instead; declining stops without
        // sending anything.
        if (!request.includeFile && request.area == UploadArea::Utility) {
            if (prompt.ask(SessionUploadMessages::eraseUtility()) == PromptAnswer::Yes)
                return sendErase(*link);
            return SessionUploadOutcome::Stopped;
        }
        // Nothing to do is said, not passed over in silence.
        prompt.ask(SessionUploadMessages::emptyAlbum(request.includeFile));
        return SessionUploadOutcome::Stopped;
    }

    std::vector<SessionRecords> sessions;
    // i advances only when a load succeeds, so afterwards request.paths holds just the paths that
    // loaded, in their original order.
    for (int i = 0; i < paths.size();) {
        if (std::optional<SessionRecords> records = loadSessionForUpload(paths[i], prompt)) {
            sessions.push_back(std::move(*records));
            ++i;
        } else {
            removeEntry(request, i); // the entry that follows moves up to i
        }
    }

    // An include file is always laid out from the bottom of session memory.
    const UploadArea area = request.includeFile ? UploadArea::Primary : request.area;
    const UploadLayout layout = uploadLayout(recordCounts(sessions), area);
    // The size message appears only when something loaded; when every load failed, each failure
    // has already shown its own message.
    if (!sessions.empty() && layout.tooLarge)
        prompt.ask(SessionUploadMessages::imageTooLarge());
    if (sessions.empty() || layout.tooLarge)
        return request.includeFile ? SessionUploadOutcome::Stopped : abortAfterStart(*link, area);

    if (request.includeFile) {
        // On failure, the message names the include path and the error text returned by
        // replaceFileContents.
        if (const FileResult written = replaceFileContents(request.includePath, includeFileText(sessions)); !written) {
            prompt.ask(SessionUploadMessages::includeNotWritten(request.includePath, written.error));
            return SessionUploadOutcome::Stopped;
        }
        return SessionUploadOutcome::IncludeWritten;
    }
    // The image goes to the address the layout chose: the top of memory for Utility, the start of
    // memory for Primary.
    return sendImage(*link, sessions, area, layout.address);
}

} // namespace corvane
