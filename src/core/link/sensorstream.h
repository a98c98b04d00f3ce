#pragma once
// The sensor stream: the bytes the unit passes on, taken from the port nine at
// a time, searched for sensor packets, and each packet found passed back to the
// unit when the user asked for that. Anyone who wants the readings (the sensor
// panel, a recording) listens to readingReceived.

#include "link/devicelink.h"
#include "link/sensorreceiver.h"

#include <QObject>

namespace corvane {

class SensorStream : public QObject {
    Q_OBJECT
public:
    explicit SensorStream(DeviceLink& link, QObject* parent = nullptr);

    // "Send Kv data to Corvane": every packet found goes back to the unit as received.
    void setPassBack(bool on) { m_passBack = on; }
    bool passBack() const { return m_passBack; }

    SensorReceiver& receiver() { return m_receiver; }
    const SensorReceiver& receiver() const { return m_receiver; }

    // ReceiveSensorChunk for every nine bytes waiting at the port.
    void receiveWaitingBytes();

signals:
    void readingReceived(const corvane::SensorReading& reading);

private:
    DeviceLink& m_link;
    SensorReceiver m_receiver;
    ChunkAssembler m_assembler;
    bool m_passBack = false;
};

} // namespace corvane
