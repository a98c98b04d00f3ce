#pragma once
// Receiving in the main window: the port's bytes go to the sensor receiver
// nine at a time, readings are shown in the sensor panel fraADCdata and, with
// chkSendKv2Corv checked, passed back to the unit. The two read-only panels
// (sensors and buffer codes) are switched by "View ADC Data" and "View Buffer
// Codes", remembered in the settings file and shown by the start-up refresh.

#include "link/sensorstream.h"

#include <QObject>
#include <array>

class QCheckBox;

namespace corvane::ui {

class MainWindow;
class SensorPanel;
class BufferCodePanel;

class SensorUi : public QObject {
    Q_OBJECT
public:
    explicit SensorUi(MainWindow& window);

    SensorPanel* sensorPanel() const { return m_sensorPanel; }
    BufferCodePanel* bufferCodePanel() const { return m_codePanel; }
    QCheckBox* sendToUnitBox() const { return m_sendToUnit; }
    const SensorReceiver& receiver() const { return m_stream.receiver(); }
    // Menu "View ADC Data" / "View Buffer Codes".
    void toggleSensorPanel();
    void toggleBufferCodePanel();
    // The device bytes of the editor segment, each time it is encoded.
    void showDeviceBytes(const std::array<std::uint8_t, 12>& bytes);

signals:
    // The buffer code panel was switched on: the editor segment should be encoded again.
    void bufferCodesWanted();

private:
    void startUpRefresh();
    void fadeTick();
    void setPanelShown(QWidget* panel, const QString& menuItem, bool shown);

    MainWindow& m_window;
    SensorStream& m_stream;
    SensorPanel* m_sensorPanel = nullptr;
    BufferCodePanel* m_codePanel = nullptr;
    QCheckBox* m_sendToUnit = nullptr; // chkSendKv2Corv
    bool m_startUpRefreshPending = true;
};

SensorUi* installSensorUi(MainWindow& window);

} // namespace corvane::ui
