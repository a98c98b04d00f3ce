#pragma once
// Running segments on the unit in their own timing: the run file
// "Segs2Run.tmp", one run segment frame per due step, repeat with a pause, and
// cancel. Driven by the pacing tick; the frames and the progress display go
// through a SegmentRunHost so the run itself has no port and no widgets.
//
//   document name            field
//   SegmentRunActive         SessionState::segmentRunActive (shared with normalize)
//   RunIndex                 m_runIndex
//   StepDue                  m_stepDue
//   SegmentStartTime         m_segmentStartTime
//   SegmentDuration          m_segmentDuration
//   RepeatCountdown(Active)  m_repeatCountdown / m_repeatCountdownActive

#include "seams/clock.h"
#include "session/segmentrecord.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace corvane {

class SegmentRunHost {
public:
    virtual ~SegmentRunHost() = default;
    virtual void queueLiveMarker() = 0;
    virtual void queueRunSegment(const std::array<std::uint8_t, kDeviceBytesSize>& deviceBytes) = 0;
    // A pass starts: progress panel shown at 0 with empty texts, run buttons disabled.
    virtual void runPassStarted() = 0;
    virtual void runProgress(int percent) = 0;
    virtual void runningText(const QString& text) = 0;
    // A pass is over: the progress panel shrinks and hides.
    virtual void runPassEnded() = 0;
    // The run is over (no repeat) or cancelled: run buttons enabled again; on a
    // natural end also the value slider hidden and the entry box emptied.
    virtual void runFinished(bool cancelled) = 0;
};

// Where a run stands: the segment being played and the session time, counted
// from the start of the session (the played time of the segments before the
// first one run, plus the time into the run).
struct RunPosition {
    int segment = 0;           // 0 for the buffer of a window with no session
    double sessionSeconds = 0;
};

struct RunOptions {
    bool noRepeat = false;  // chkNoRepeat
    int repeatDelay = 2;    // sldReptDelay, 0..10; the pause is value x 100 ticks
};

class SegmentRun {
public:
    SegmentRun(const QString& runFilePath, const Clock& clock, bool& segmentRunActive);

    // Run Segment: the editor's encoded work record; segNum 0 when no session is shown.
    void startSingle(SegmentRecord work, int segNum);
    // Run Session / Run Segments: records first..last of the session, normalized
    // as on save (soft flags set, numbers from the session) into the run file.
    void startRange(const std::vector<SegmentRecord>& session, int first, int last);

    // Duty 2 of the pacing tick.
    void tick(SegmentRunHost& host, const RunOptions& options);
    void cancel(SegmentRunHost& host);

    bool active() const { return m_segmentRunActive; }
    // The segment on the unit and the session time now; nothing when no run is
    // active or the run waits in its repeat pause.
    std::optional<RunPosition> position() const;
    bool repeatPauseActive() const { return m_repeatCountdownActive; }
    QString runFilePath() const { return m_runFilePath; }

private:
    void prepareRun(const std::vector<SegmentRecord>& records);
    void runStep(SegmentRunHost& host, const RunOptions& options);
    void endOfPass(SegmentRunHost& host, const RunOptions& options);
    void sendRecord(SegmentRunHost& host);
    void deleteRunFile();

    QString m_runFilePath;
    const Clock& m_clock;
    bool& m_segmentRunActive;
    int m_runIndex = 1;
    bool m_stepDue = false;
    double m_segmentStartTime = 0;
    double m_segmentDuration = 0;
    double m_repeatCountdown = 0;
    bool m_repeatCountdownActive = false;
    double m_firstSessionOffset = 0;   // played seconds before the first segment run
    double m_segmentSessionStart = 0;  // session time at which the current segment began
    int m_currentSegment = 0;
    bool m_segmentSent = false;
};

// "Running Segment -" followed by " 5" for segment 5, or by "Buffer" for 0.
QString runningSegmentText(int segNum);

} // namespace corvane
