#pragma once
// Program-wide state of the device link: the frame buffer, the transmit queue,
// the pacing counters, the port choice and the upload progress.
//
//   document name            field
//   FrameBuffer              frameBuffer
//   TransmitQueue            transmitQueue (slot 1 = index 0) and queueCount
//   SentFrame                sentFrame (sentFramePending while it waits for the line)
//   HoldOffTicks             holdOffTicks
//   WaitTicks                waitTicks
//   AbortWaits               abortWaits
//   DeviceBaud               deviceBaud (an enum; its text only where the port is opened)
//   CommPortNumber           commPortNumber
//   MSComm1                  port (the DevicePort the program uses)
//   upload-active flag       upload.active
//   upload-starting flag     upload.starting
//   queue-draining flag      upload.draining
//   items disabled while the port is open (OpenDevicePort steps 5, 6)
//                            portItemsDisabled, realtimeDisabled

#include "link/transmitframe.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace corvane {

class DevicePort;

constexpr int kTransmitQueueSlots = 100;

// The two speeds of the line: live work (real-time viewing, runs, biofeedback
// and supplemental commands) and uploads.
enum class DeviceBaud { Live4800, Upload19200 };
// "4800" or "19200", as the port settings text begins.
QString baudText(DeviceBaud baud);

// The duties of the pacing tick, in the order the tick runs them.
enum class PacingDuty {
    StartUpRefresh = 1, // panels shown once after start-up
    RunStep = 2,        // repeat countdown or the run step of a segment run
    UploadProgress = 3, // built in; DeviceLink::uploadProgress tells the panels
    SetAllBlink = 4,    // blinking of the chosen set-all label
    SensorFade = 5,     // fading of stale sensor readings
    WaitTicks = 6,      // built in
    SendFrame = 7,      // built in
};
constexpr int kPacingDutyCount = 7;

struct UploadProgress {
    bool active = false;
    bool starting = false;
    bool draining = false;
    QString name;          // shown as "Uploading " + name + " Data."
    int total = 0;         // frames the sender will queue
    int queued = 0;        // frames queued so far
    double lastShown = 0;  // last shown percentage; the bar never moves back
};

// What the progress panel shows after a tick.
struct UploadProgressView {
    bool visible = false;
    bool justStarted = false; // the panel was (re)placed and shown this tick
    QString label;
    int barValue = 0; // 0..100
};

struct LinkState {
    TransmitFrame frameBuffer = initialFrameBuffer();
    std::array<TransmitFrame, kTransmitQueueSlots> transmitQueue{};
    std::int16_t queueCount = 0;
    TransmitFrame sentFrame{};
    std::int16_t holdOffTicks = 0;
    std::int16_t waitTicks = 0;
    bool abortWaits = false;
    DeviceBaud deviceBaud = DeviceBaud::Upload19200;
    int commPortNumber = 2;

    DevicePort* port = nullptr;
    bool portItemsDisabled = false; // "Set Comm Port", session manager, code and sound uploads
    bool realtimeDisabled = false;  // "View Real Time Updates" and toolbar label 11 (open at 19200)

    UploadProgress upload;
    int timerIntervalMs = 10; // Timer1's current interval; duty 4 uses it
    bool tickRunning = false;      // a tick never starts while the previous one is still running
    bool sentFramePending = false; // SentFrame was taken from the queue and waits for the line

    // Duties 1, 2, 4 and 5, registered by the subsystems that own them.
    std::array<std::function<void()>, kPacingDutyCount> duties{};
    void setDuty(PacingDuty duty, std::function<void()> work)
    {
        duties[static_cast<std::size_t>(duty) - 1] = std::move(work);
    }

};

} // namespace corvane
