#pragma once
// The program's port: routes each port number to the simulated unit or to the
// hardware port, as the port map says, and passes on their notifications.

#include "link/deviceport.h"
#include "link/portmap.h"
#include "sim/simdeviceport.h"

#include <memory>

namespace corvane {

class PortSelector : public DevicePort {
    Q_OBJECT
public:
    // hardware: the adapter for device paths (may be null: then only "sim" ports exist).
    PortSelector(const PortMap& map, std::unique_ptr<DevicePort> hardware, Clock& clock,
                 QObject* parent = nullptr);

    int open(int portNumber, const QString& settings) override;
    void close() override;
    bool isOpen() const override;
    int portNumber() const override;
    qint64 bytesToWrite() override;
    void write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray read(qint64 maxBytes) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    void discardOutput() override;
    void discardInput() override;
    QString describe(int portNumber) const override;
    QString lastOpenError() const override { return m_lastOpenError; }

    const PortMap& map() const { return m_map; }
    SimDevicePort& sim() { return *m_sim; }
    DevicePort* hardware() { return m_hardware.get(); }

private:
    DevicePort* active() const { return m_active; }
    void forward(DevicePort* port);

    PortMap m_map;
    std::unique_ptr<DevicePort> m_hardware;
    std::unique_ptr<SimDevicePort> m_sim;
    DevicePort* m_active = nullptr; // the port opened last
    QString m_lastOpenError;
};

} // namespace corvane
