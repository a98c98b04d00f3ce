/*
 * Records undo steps for the open session by comparing the packed bytes of all its records.
 * m_lastSeen holds the bytes as last seen, and takeStep turns any difference into a step that
 * holds both sides. Applying a step rewrites only the differing records in place when before and
 * after have the same length. Otherwise it replaces the whole file and reopens the document. reset
 * then makes the restored state the new starting point for the next step.
 */
#include "session/sessionhistory.h"

#include "session/atomicfile.h"
#include "session/sessionfile.h"

#include <algorithm>

namespace corvane {

QByteArray SessionHistory::currentBytes()
{
    if (!hasSession())
        return {};
    // With no shown table the bytes are empty, so while no session is shown takeStep sees no
    // change between calls.
    return packSessionRecords(m_document.readAllSegments());
}

void SessionHistory::reset()
{
    m_lastSeen = currentBytes();
    m_lastSegment = m_document.state().segmentInEditor;
}

std::optional<SessionStep> SessionHistory::takeStep(const QString& text, const QString& mergeKey)
{
    const QByteArray now = currentBytes();
    const int segment = m_document.state().segmentInEditor;
    // Equal bytes give no step, but the editor's segment is still tracked so the next step starts
    // from where the editor is now.
    if (now == m_lastSeen) {
        m_lastSegment = segment;
        return std::nullopt;
    }
    SessionStep step{text, mergeKey, m_lastSeen, now, m_lastSegment, segment};
    m_lastSeen = now;
    m_lastSegment = segment;
    return step;
}

bool SessionHistory::apply(const QByteArray& from, const QByteArray& to, int segment)
{
    if (!hasSession())
        return false;
    // Equal lengths mean the same record count, so only the records that differ are rewritten; a
    // change of length means records were inserted or deleted, and the file is replaced whole.
    const bool done = from.size() == to.size() ? writeChangedRecords(from, to) : replaceStructure(to);
    SessionState& s = m_document.state();
    // The segment is clamped to 1..segmentCount, with 1 as the upper bound when the count is 0:
    // segment 12 in a 10-record session becomes 10.
    s.segmentInEditor = std::clamp(segment, 1, std::max(s.segmentCount, 1));
    m_document.setModified(true);
    // reset takes the restored bytes as last seen, so the undo or redo itself is not picked up as
    // a new step.
    reset();
    return done;
}

bool SessionHistory::writeChangedRecords(const QByteArray& from, const QByteArray& to)
{
    // Records in place, as the original change wrote them.
    const std::vector<SegmentRecord> target = unpackSessionRecords(to);
    for (std::size_t i = 0; i < target.size(); ++i) {
        const qsizetype offset = static_cast<qsizetype>(i) * kSegmentRecordSize;
        // Records whose bytes match are skipped, so only the records the change touched are
        // written.
        if (from.mid(offset, kSegmentRecordSize) == to.mid(offset, kSegmentRecordSize))
            continue;
        if (!m_document.writeSegment(static_cast<int>(i) + 1, target[i]))
            return false;
    }
    return true;
}

bool SessionHistory::replaceStructure(const QByteArray& to)
{
    // A structural change goes back the way it came: the whole file replaced
    // by write-temp, fsync, rename, then reopened and renumbered.
    SessionState& s = m_document.state();
    // The handle is closed before the file is replaced and reopened afterwards, even when the
    // replace fails.
    m_document.closeHandleForReplace();
    const FileResult replaced = replaceFileContents(s.currentSessionPath, to);
    s.fileChosen = true;
    m_document.reopenAfterReplace();
    return static_cast<bool>(replaced);
}

} // namespace corvane
