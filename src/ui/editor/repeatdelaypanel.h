#pragma once
// The repeat delay dialog fraSegRepeatTime ("Delay for repeating segments"): the
// pause between two passes of a repeated run (sldReptDelay, 0..10) and the check
// box chkNoRepeat ("Don't repeat"). Both go straight into the settings.

#include "app/settingsfile.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace corvane::ui {

class RepeatDelayPanel : public QFrame {
    Q_OBJECT
public:
    RepeatDelayPanel(Settings& settings, QWidget* parent = nullptr);

    // Shows the dialog with the values of the settings.
    void open();

    QSlider* delaySlider() const { return m_delay; }
    QCheckBox* noRepeat() const { return m_noRepeat; }
    QPushButton* okay() const { return m_okay; }

private:
    void showValue();

    Settings& m_settings;
    QSlider* m_delay = nullptr;
    QLabel* m_value = nullptr;
    QCheckBox* m_noRepeat = nullptr;
    QPushButton* m_okay = nullptr;
};

} // namespace corvane::ui
