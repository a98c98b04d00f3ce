#pragma once
// The sensor panel fraADCdata: six readings under their headings, fading when
// no new reading arrived within the last 20 ticks.

#include <QFrame>
#include <array>

class QLabel;

namespace corvane {
class SensorReceiver;
struct SensorReading;
}

namespace corvane::ui {

class SensorPanel : public QFrame {
    Q_OBJECT
public:
    explicit SensorPanel(QWidget* parent = nullptr);

    void showReading(const SensorReading& reading);
    // Applies the receiver's fade state to the value colours.
    void applyFade(const SensorReceiver& receiver);
    QLabel* valueLabel(int channel) const { return m_values[channel]; }

private:
    std::array<QLabel*, 6> m_values{}; // ADCInput(channel)
};

// The buffer code panel fraBfrCodeVal: the twelve device bytes of the segment in
// the editor under their headings.
class BufferCodePanel : public QFrame {
    Q_OBJECT
public:
    explicit BufferCodePanel(QWidget* parent = nullptr);
    void showDeviceBytes(const std::array<std::uint8_t, 12>& bytes);
    QLabel* byteLabel(int index) const { return m_bytes[index]; }

private:
    std::array<QLabel*, 12> m_bytes{}; // Label44(i)
};

} // namespace corvane::ui
