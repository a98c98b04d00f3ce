/*
 * Keeps the viewing flag and the segment run tied to the state of the device port. Each entry
 * point checks m_on and the run before it touches the link. livePortReady uses or reopens the port
 * at 4800 baud, and when that fails it ends any run and turns viewing off. The run's frames and
 * progress go out through m_host, which forwards them to the link and to this object's signals.
 */
#include "link/realtimeviewing.h"

namespace corvane {

RealtimeViewing::RealtimeViewing(DeviceLink& link, SegmentRun& run, QObject* parent)
    : QObject(parent), m_link(link), m_run(run)
{
    connect(&m_link, &DeviceLink::portLost, this, &RealtimeViewing::onPortLost);
}

void RealtimeViewing::setOn(bool on)
{
    // Only a real change emits viewingChanged, so several paths that all turn viewing off send a
    // single signal.
    if (m_on == on)
        return;
    m_on = on;
    emit viewingChanged(on);
}

bool RealtimeViewing::livePortReady()
{
    // A port already open at 4800 is used as it is; one the program closed after a cancelled run
    // is reopened below.
    if (m_link.portOpen() && m_link.state().deviceBaud == DeviceBaud::Live4800)
        return true;
    if (m_link.openAt(DeviceBaud::Live4800))
        return true;
    // The user was told why; the window must not go on showing the port as open.
    if (m_run.active())
        m_run.cancel(m_host);
    setOn(false);
    return false;
}

bool RealtimeViewing::switchOn()
{
    if (m_on)
        return true;
    // cancelRun also closes the port, so the open below starts the live port afresh.
    if (m_run.active())
        cancelRun();
    if (!m_link.openAt(DeviceBaud::Live4800))
        return false;
    setOn(true);
    return true;
}

void RealtimeViewing::switchOff()
{
    // The run ends as Cancel ends it, with runFinished(true), before viewing goes off and the port
    // closes.
    if (m_run.active())
        m_run.cancel(m_host);
    setOn(false);
    m_link.CloseDevicePort();
}

bool RealtimeViewing::sendLiveSegment(const DeviceBytes& editorDevice, LiveRow row, bool suppressed)
{
    if (!m_on || m_run.active() || suppressed)
        return false;
    if (!livePortReady())
        return false;
    m_link.QueueLiveSegment(editorDevice, row);
    return true;
}

bool RealtimeViewing::startSingle(const SegmentRecord& work, int segNum)
{
    if (!m_on || !livePortReady())
        return false;
    m_run.startSingle(work, segNum);
    return true;
}

bool RealtimeViewing::startRange(const std::vector<SegmentRecord>& session, int first, int last)
{
    if (!m_on || !livePortReady())
        return false;
    m_run.startRange(session, first, last);
    return true;
}

void RealtimeViewing::cancelRun()
{
    m_run.cancel(m_host);
    // Viewing stays on, so the next sendLiveSegment, startSingle or startRange reopens the port
    // through livePortReady.
    m_link.CloseDevicePort();
}

void RealtimeViewing::runTick(const RunOptions& options)
{
    m_run.tick(m_host, options);
}

void RealtimeViewing::endForUpload()
{
    if (m_run.active())
        m_run.cancel(m_host);
    if (m_on)
        switchOff();
}

void RealtimeViewing::onPortLost()
{
    // The port is already closed; nothing may open it again behind the user's back.
    if (m_run.active())
        m_run.cancel(m_host);
    setOn(false);
}

void RealtimeViewing::RunHost::queueLiveMarker()
{
    m_owner.m_link.QueueLiveMarker();
}

void RealtimeViewing::RunHost::queueRunSegment(const DeviceBytes& deviceBytes)
{
    m_owner.m_link.QueueRunSegment(deviceBytes);
}

} // namespace corvane
