#pragma once
// Which device stands behind each of the port numbers 1-4.
//
// Defaults are the first four serial ports the system lists (COM1-COM4 on
// Windows), then the simulated unit on the first number still free;
// CORVANE_PORTS ("1=/dev/ttyUSB0,2=sim") overrides them, and each
// --port N=PATH option overrides both. The word "sim" selects the built-in
// simulated unit.

#include <QString>
#include <QStringList>
#include <array>

namespace corvane {

constexpr int kPortCount = 4;
inline const char* const kSimPortName = "sim";

struct PortMap {
    std::array<QString, kPortCount> paths; // index = port number - 1; empty = no port

    // Empty when the number is outside 1-4 or nothing is assigned.
    QString pathFor(int portNumber) const;
    bool isSim(int portNumber) const;
    void assign(int portNumber, const QString& path);
};

struct PortMapResult {
    PortMap map;
    QString error; // empty when every entry was understood
};

// systemPorts: the serial ports the system lists, in its order.
// env: the value of CORVANE_PORTS; portOptions: the values of --port.
// A malformed entry is reported in `error` and skipped; the others still apply.
PortMapResult parsePortMap(const QString& env, const QStringList& portOptions,
                           const QStringList& systemPorts);

} // namespace corvane
