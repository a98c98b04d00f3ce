#pragma once
// The serial port a command names with --port N=PATH, and a link on it set up
// as the editor sets up its own: the pacing tick every 10 ms is what moves the
// queued frames onto the wire, so without it nothing would ever leave.

#include "link/devicelink.h"
#include "link/portmap.h"
#include "linkserial/serialdeviceport.h"
#include "seams/waiter.h"

#include <QString>
#include <QTimer>
#include <optional>

namespace corvane::cli {

struct PortChoice {
    int number = 0;
    PortMap map; // the system's ports and CORVANE_PORTS, with the option on top

    QString path() const { return map.pathFor(number); }
};

// Reads "N=PATH" with N from 1 to 4. A malformed option is told on stderr and
// gives nullopt: the command ends with a usage error.
std::optional<PortChoice> readPortOption(const QString& option);

class PortSession {
public:
    PortSession(const PortChoice& choice, Prompt& prompt);

    DeviceLink& link() { return m_link; }
    LinkState& state() { return m_state; }
    QString path() const { return m_choice.path(); }

    // Opens the port at the speed the work needs (or finds it open at that
    // speed). When it will not open the link has already said which port and
    // why; the caller adds only what its own command says besides.
    bool open(DeviceBaud baud);

private:
    PortChoice m_choice;
    SerialDevicePort m_port;
    LinkState m_state;
    EventLoopWaiter m_waiter;
    DeviceLink m_link;
    QTimer m_pacing;
};

} // namespace corvane::cli
