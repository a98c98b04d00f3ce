/*
 * Plays a list of segment records on the unit one after another, paced by the clock. A start
 * writes the records to the run file and resets the pacing state. Each tick then rereads that
 * file, sends the record at m_runIndex when a step is due, and reports progress until that
 * segment's played time has elapsed. At the end of a pass the live marker goes out; then either a
 * repeat pause counts down in ticks, or the run ends and the file is deleted. The active flag is a
 * reference held by the caller, so code outside sees the run start and stop.
 */
#include "link/segmentrun.h"

#include "session/atomicfile.h"
#include "session/segmentencoding.h"
#include "session/sessionfile.h"

#include <algorithm>
#include <cmath>

namespace corvane {

QString runningSegmentText(int segNum)
{
    return QStringLiteral("Running Segment -")
           + (segNum == 0 ? QStringLiteral("Buffer") : QStringLiteral(" ") + QString::number(segNum));
}

SegmentRun::SegmentRun(const QString& runFilePath, const Clock& clock, bool& segmentRunActive)
    : m_runFilePath(runFilePath), m_clock(clock), m_segmentRunActive(segmentRunActive)
{
}

void SegmentRun::prepareRun(const std::vector<SegmentRecord>& records)
{
    // File errors are not fatal: a missing run file gives an empty pass.
    replaceFileContents(m_runFilePath, packSessionRecords(records));
    m_segmentStartTime = 0;
    m_segmentDuration = 0;
    m_runIndex = 1;
    m_stepDue = true;
    m_repeatCountdownActive = false;
    m_segmentRunActive = true;
    m_segmentSent = false;
}

void SegmentRun::startSingle(SegmentRecord work, int segNum)
{
    // The number that appears in the running text and in position(); 0 stands for the buffer.
    work.SegNum = static_cast<std::int16_t>(segNum);
    m_firstSessionOffset = 0;
    prepareRun({work});
}

void SegmentRun::startRange(const std::vector<SegmentRecord>& session, int first, int last)
{
    std::vector<SegmentRecord> records;
    NormalizeContext context;
    context.segmentCount = static_cast<int>(session.size());
    context.softOnPending = false; // only the open and save loops carry soft-on over special records
    // n is 1-based and is clamped to the session, so first 0 and last 99 on a 5-record session run
    // records 1..5.
    for (int n = std::max(first, 1); n <= last && n <= static_cast<int>(session.size()); ++n) {
        SegmentRecord record = session[n - 1];
        // Soft flags are set as on save (the run is not active yet).
        NormalizeSegment(record, n, context);
        records.push_back(record);
    }
    m_firstSessionOffset = 0;
    // The session time of the first record run is the played seconds of the regular records before
    // it; 30 s and 45 s before record 3 give 75.
    for (int n = 1; n < first && n <= static_cast<int>(session.size()); ++n)
        if (session[n - 1].isRegular())
            m_firstSessionOffset += playedTenths(session[n - 1]) / 10.0;
    prepareRun(records);
}

void SegmentRun::tick(SegmentRunHost& host, const RunOptions& options)
{
    if (m_repeatCountdownActive) {
        // One count per tick: a repeatDelay of 2 gives 200 ticks of pause, and a delay of 0 still
        // costs one tick.
        m_repeatCountdown -= 1;
        if (m_repeatCountdown <= 0) {
            m_repeatCountdown = 0;
            m_repeatCountdownActive = false;
        }
        return;
    }
    if (m_segmentRunActive)
        runStep(host, options);
}

void SegmentRun::runStep(SegmentRunHost& host, const RunOptions& options)
{
    std::vector<SegmentRecord> records;
    // The record count is read from the file on every call, so a missing or unreadable file ends
    // the pass at the next due step.
    readSessionRecords(m_runFilePath, records);
    const int m = static_cast<int>(records.size());
    if (m_stepDue) {
        m_stepDue = false;
        if (m_runIndex > m) {
            endOfPass(host, options);
            return;
        }
        sendRecord(host);
    }
    const double elapsed = m_clock.seconds() - m_segmentStartTime;
    // For example, 12 s into a 30 s segment reports 40%. Past the duration, the next tick sends
    // the following record. A record with zero duration, which is not regular, is due on the very
    // next tick.
    if (elapsed < m_segmentDuration)
        host.runProgress(static_cast<int>(elapsed * 100.0 / m_segmentDuration));
    else
        m_stepDue = true;
}

void SegmentRun::sendRecord(SegmentRunHost& host)
{
    SessionFile runFile;
    if (!runFile.open(m_runFilePath))
        return;
    SegmentRecord record;
    if (!runFile.readSegment(m_runIndex, record))
        return;
    if (m_runIndex == 1) {
        // Only record 1 carries the run marker, and it is written back to the file so that every
        // repeat of the pass sends it again.
        record.ModeFlags |= kModeRunMarker;
        runFile.writeSegment(1, record);
        host.runPassStarted();
    }
    runFile.close();
    host.queueRunSegment(record.deviceBytes());
    // Session time adds up: with an offset of 75 s and a 30 s first record, the second record
    // starts at 105.
    m_segmentSessionStart = m_runIndex == 1 ? m_firstSessionOffset : m_segmentSessionStart + m_segmentDuration;
    m_currentSegment = record.SegNum;
    m_segmentSent = true;
    m_segmentDuration = record.isRegular() ? playedTenths(record) / 10.0 : 0.0;
    m_segmentStartTime = m_clock.seconds();
    host.runProgress(0);
    host.runningText(runningSegmentText(record.SegNum));
    ++m_runIndex;
}

std::optional<RunPosition> SegmentRun::position() const
{
    if (!m_segmentRunActive || m_repeatCountdownActive || !m_segmentSent)
        return std::nullopt;
    // Past its duration a segment waits for the next tick to hand over; the
    // session time holds at its end meanwhile.
    const double into = std::clamp(m_clock.seconds() - m_segmentStartTime, 0.0, m_segmentDuration);
    return RunPosition{m_currentSegment, m_segmentSessionStart + into};
}

void SegmentRun::endOfPass(SegmentRunHost& host, const RunOptions& options)
{
    host.queueLiveMarker();
    host.runPassEnded();
    if (!options.noRepeat) {
        // m_segmentRunActive stays true through the pause. The last segment's time has already
        // elapsed, so the first runStep after the pause sets m_stepDue, and the following one
        // sends record 1 again.
        m_runIndex = 1;
        m_repeatCountdown = options.repeatDelay * 100.0;
        m_repeatCountdownActive = true;
        return;
    }
    m_segmentRunActive = false;
    deleteRunFile();
    host.runFinished(false);
}

void SegmentRun::cancel(SegmentRunHost& host)
{
    // Clearing all three flags stops tick at once, including during a repeat pause.
    m_stepDue = false;
    m_segmentRunActive = false;
    m_repeatCountdownActive = false;
    host.runPassEnded();
    deleteRunFile();
    host.runFinished(true);
}

void SegmentRun::deleteRunFile()
{
    removeFileIfPresent(m_runFilePath);
}

} // namespace corvane
