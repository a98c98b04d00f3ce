#pragma once
// The built-in simulated unit as a port. Written bytes leave at the wire rate
// of the opened baud (ten bit times per byte), so "bytes waiting in the output
// buffer" is real and the pacing behaves as with hardware. Bytes that have left
// go to the unit's decoder. Sensor packets come back on request.
//
// Time comes from the Clock seam; the wire is brought up to date whenever the
// port is asked about it.

#include "link/deviceport.h"
#include "seams/clock.h"
#include "sim/sensorreplay.h"
#include "sim/simunit.h"

#include <QTimer>

namespace corvane {

class SimDevicePort : public DevicePort {
    Q_OBJECT
public:
    explicit SimDevicePort(Clock& clock, QObject* parent = nullptr);

    int open(int portNumber, const QString& settings) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    int portNumber() const override { return m_portNumber; }
    qint64 bytesToWrite() override;
    void write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxBytes) override;
    void setDtr(bool on) override { m_dtr = on; }
    void setRts(bool on) override { m_rts = on; }
    void discardOutput() override;
    void discardInput() override { m_input.clear(); }
    QString describe(int portNumber) const override;

    int baud() const { return m_baud; }
    bool dtr() const { return m_dtr; }
    bool rts() const { return m_rts; }
    sim::SimUnit& unit() { return m_unit; }

    // Seconds one byte takes on the wire at the opened baud.
    double byteTime() const { return m_baud > 0 ? 10.0 / m_baud : 0.0; }
    // Moves every byte whose time on the wire is over to the unit.
    void updateWire();

    // The unit sends one sensor packet now / sends them at `hz` per second while
    // the port is open (0 stops).
    void sendSensorPacket();
    void sendBytes(const QByteArray& bytes);
    void setSensorRate(double hz);
    // Replays a sensor recording instead of the made-up readings, from the
    // first open on (packets that fall due while the port is closed are lost,
    // as a unit's readings are with nobody listening). False with the reason
    // when the file holds no reading; `problems` gets the lines skipped.
    bool replayRecording(const QString& path, double speed, QString* error, QStringList* problems = nullptr);
    bool replaying() const { return m_replayLoaded; }
    // Sends what the replay has due by now and sets the timer for the next.
    void updateReplay();
    // Raises a port event as a real port might (for trying the error handling).
    void raiseEvent(PortEvent event) { emit portEvent(event, QString()); }

private:
    Clock& m_clock;
    sim::SimUnit m_unit;
    sim::SensorSource m_sensors;
    QTimer m_sensorTimer;
    sim::SensorReplay m_replay;
    QTimer m_replayTimer;
    bool m_replayLoaded = false;
    bool m_replayStarted = false;
    double m_replayStart = 0;
    bool m_open = false;
    int m_portNumber = 0;
    int m_baud = 0;
    bool m_dtr = false;
    bool m_rts = false;
    QByteArray m_wire;        // written, not yet delivered
    double m_wireStart = 0;   // when the first byte of m_wire began to leave
    QByteArray m_input;
};

} // namespace corvane
