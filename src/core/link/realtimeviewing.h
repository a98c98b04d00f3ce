#pragma once
// Real-time viewing and the running of segments, without widgets: whether
// viewing is on, the live send of the editor segment and what suppresses it,
// the run of segments with its progress, and the rules that tie them to the
// port:
// - viewing is on only while the port is open at 4800 baud or was closed by
//   the program itself (a cancelled run); a port that fails to open or is lost
//   turns viewing off, and only the user turns it on again;
// - a run only ever transmits on the live port: it starts only with viewing
//   on and the port open, and switching viewing off ends it as Cancel does;
// - before an upload opens the port at 19200, any run ends and viewing goes off.
//
// Windows listen to the signals and show the state; they never decide it.

#include "link/devicelink.h"
#include "link/segmentrun.h"

#include <QObject>
#include <vector>

namespace corvane {

class RealtimeViewing : public QObject {
    Q_OBJECT
public:
    RealtimeViewing(DeviceLink& link, SegmentRun& run, QObject* parent = nullptr);

    bool isOn() const { return m_on; }
    bool runActive() const { return m_run.active(); }
    DeviceLink& link() { return m_link; }
    SegmentRun& run() { return m_run; }

    // ToggleRealtimeViewing, switching on: any run cancelled, the port opened at
    // 4800 (the live marker goes out). False, with viewing still off, when the
    // port does not open (the user was told why).
    bool switchOn();
    // Switching off: the run ends as Cancel ends it, then the port closes.
    void switchOff();

    // The live send of the editor segment (the row the editor shows). Nothing is
    // sent while viewing is off, during a run, or when `suppressed` (the editor
    // is loading or a drag is in progress). A port closed by the program (after
    // a cancelled run) is opened again; if it will not open, viewing goes off.
    // Returns whether a frame was queued.
    bool sendLiveSegment(const DeviceBytes& editorDevice, LiveRow row, bool suppressed);

    // Run Segment: the encoded editor segment as record 1 (segNum 0 for the buffer
    // of a window with no session). Run Session / Run Segments: records first..last.
    // Both refuse (false) unless viewing is on and the port is open at 4800.
    bool startSingle(const SegmentRecord& work, int segNum);
    bool startRange(const std::vector<SegmentRecord>& session, int first, int last);
    // CancelRun: the run ends and the port closes; viewing stays on.
    void cancelRun();

    // Duty 2 of the pacing tick.
    void runTick(const RunOptions& options);

    // Before an upload opens the port at 19200: the run ends and viewing goes off.
    void endForUpload();

signals:
    void viewingChanged(bool on);
    // A pass starts: progress at 0 with empty texts, run buttons disabled.
    void runPassStarted();
    void runProgress(int percent);
    void runningText(const QString& text);
    // A pass is over: the progress display hides.
    void runPassEnded();
    // The run is over (no repeat) or cancelled.
    void runFinished(bool cancelled);

private:
    // The run's frames go to the link, its progress out as the signals above.
    class RunHost : public SegmentRunHost {
    public:
        explicit RunHost(RealtimeViewing& owner) : m_owner(owner) {}
        void queueLiveMarker() override;
        void queueRunSegment(const DeviceBytes& deviceBytes) override;
        void runPassStarted() override { emit m_owner.runPassStarted(); }
        void runProgress(int percent) override { emit m_owner.runProgress(percent); }
        void runningText(const QString& text) override { emit m_owner.runningText(text); }
        void runPassEnded() override { emit m_owner.runPassEnded(); }
        void runFinished(bool cancelled) override { emit m_owner.runFinished(cancelled); }

    private:
        RealtimeViewing& m_owner;
    };

    bool livePortReady();
    void setOn(bool on);
    void onPortLost();

    DeviceLink& m_link;
    SegmentRun& m_run;
    RunHost m_host{*this};
    bool m_on = false;
};

} // namespace corvane
