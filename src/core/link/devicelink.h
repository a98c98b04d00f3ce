#pragma once
// The operations of the device link on LinkState: queuing frames, opening and
// closing the port, the pacing tick and the send sequences of the message set.
//
// The program has one DeviceLink, owned by the workspace. Whoever needs to hear
// the link connects to its signals; nobody makes a second one (tests excepted).

#include "link/deviceport.h"
#include "link/linkstate.h"
#include "seams/prompt.h"
#include "seams/waiter.h"

namespace corvane {

class DeviceLink : public QObject {
    Q_OBJECT
public:
    DeviceLink(LinkState& state, Waiter& waiter, Prompt& prompt, QObject* parent = nullptr)
        : QObject(parent), m_state(state), m_waiter(waiter), m_prompt(prompt)
    {
    }

    LinkState& state() { return m_state; }
    Waiter& waiter() { return m_waiter; }
    Prompt& prompt() { return m_prompt; }
    DevicePort* port() const { return m_state.port; }
    bool portOpen() const;

    // Makes `port` the program's port and handles its events: error events show
    // their "ERROR!" message, an overflow discards the waiting input (and
    // inputDiscarded tells the receivers), received data is announced with
    // dataReceived, a lost port with portLost. Call once per port.
    void attachPort(DevicePort& port);

    // Appends a copy of FrameBuffer to the queue; waits for space while the
    // queue is full and drops the frame when AbortWaits ends the wait.
    void EnqueueFrame();
    // Opens the port with CommPortNumber and DeviceBaud unless it is open. A
    // port that does not open is not silent: the user is told which port and
    // why, and false comes back.
    bool OpenDevicePort();
    // The port at the baud a kind of work needs; true when it is open at that
    // baud afterwards. A port open at another baud is closed first.
    bool openAt(DeviceBaud baud);
    // Drains the queue and the port's output, then closes it.
    void CloseDevicePort();
    // Timer1's tick.
    void PacingTick();

    // Sets WaitTicks and waits until the tick has counted it down (false when aborted).
    bool waitTicks(int ticks);

    // Trial open for the port scan: true when the port counts as available (the
    // attempt did not fail with 8005 or 8002). The port is closed again.
    bool probePort(int portNumber);

    // Message builders that queue at once (no events run between filling
    // FrameBuffer and queuing it).
    void QueueLiveMarker();
    void QueueLiveSegment(const DeviceBytes& workRecordDevice, LiveRow row);
    void QueueRunSegment(const DeviceBytes& recordDevice);
    // A sensor packet passed back to the unit unchanged.
    void QueuePassedBackPacket(const SensorPacket& packet);
    // Opens the port at 4800 if it is closed, sends the block and closes the
    // port again only if this call opened it.
    void SendBiofeedbackSettings(const BiofeedbackBlock& block, bool updateDefaults);
    void SendSupplementalCommand(const SupplementalBlock& block, bool updateDefaults);

    // Duty 3 on its own (the tick calls it); returns what the panel shows.
    UploadProgressView advanceUploadProgress();

signals:
    // The port opened or closed: the enabling of commands may have changed.
    void commandsChanged();
    // Duty 3 of every tick: what an upload progress panel shows.
    void uploadProgress(const corvane::UploadProgressView& view);
    // kReceiveThreshold or more bytes wait at the port.
    void dataReceived();
    // A receive overflow discarded the waiting input; bytes a receiver holds go too.
    void inputDiscarded();
    // The port stopped working and has been closed (the message was shown).
    void portLost();

private:
    void sendOneFrame();
    void writeSentFrame();
    void restoreItemsAfterClose();
    bool openForOneCommand();

    LinkState& m_state;
    Waiter& m_waiter;
    Prompt& m_prompt;
};

// The text of a port event's "ERROR!" message; empty for events without one.
QString portEventText(PortEvent event);
// The message of a port that did not open: which port, what is behind it and why.
QString portOpenFailedText(int portNumber, const QString& device, const QString& reason);

} // namespace corvane
