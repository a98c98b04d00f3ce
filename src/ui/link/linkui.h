#pragma once
// The device link in the main window: the pacing timer Timer1, the port
// selection panel fraSelctPort ("Set Comm Port"), the transfer rate panel
// fraChngTIrate ("Change data transfer rate"), and the items disabled while
// the serial port is open.

#include "link/devicelink.h"

#include <QObject>
#include <QTimer>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace corvane::ui {

class MainWindow;

class LinkUi : public QObject {
    Q_OBJECT
public:
    explicit LinkUi(MainWindow& window);

    DeviceLink& link() { return m_link; }
    QTimer& timer1() { return m_timer1; }
    QGroupBox* portPanel() const { return m_portPanel; }
    QGroupBox* ratePanel() const { return m_ratePanel; }
    bool scanning() const { return m_scanning; }

    // Menu "Set Comm Port": shows the panel and examines ports 1 to 4.
    void scanPorts();
    // An option button pressed: CommPortNumber = index + 1, the panel hides.
    void choosePort(int index);
    // Menu "Change data transfer rate".
    void showRatePanel();
    // The slider moved: Timer1 restarts with value x 10 ms.
    void setTransferSpeed(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPortPanel();
    void buildRatePanel();
    void setPortCaption(const QString& text, bool busy);
    void connectWindow();

    MainWindow& m_window;
    DeviceLink& m_link;
    QTimer m_timer1;
    QGroupBox* m_portPanel = nullptr;             // fraSelctPort
    std::array<QRadioButton*, 4> m_portButtons{}; // optPortNum 0..3
    std::array<QLabel*, 4> m_portPaths{};         // what stands behind each number
    QPushButton* m_portOkay = nullptr;            // Command2
    QGroupBox* m_ratePanel = nullptr;             // fraChngTIrate
    QSlider* m_speedSlider = nullptr;             // sldrXferSpeed
    QPushButton* m_rateOkay = nullptr;            // cmdXferSpeed
    bool m_scanning = false;
};

// Builds the link's user interface into the window, starts Timer1 at 10 ms
// and takes over the items disabled while the port is open. The link's port
// must already be attached. The returned object is owned by the window.
LinkUi* installLinkUi(MainWindow& window);

} // namespace corvane::ui
