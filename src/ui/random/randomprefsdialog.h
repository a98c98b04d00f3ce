#pragma once
// frmEditRndmPrefs "Set Random Preferences": the limits of the five numeric
// parameters and the segment time, each with its "Enable" box, set with two
// sliders that appear next to a clicked value label, and the six option boxes.
// "Okay" writes the record; "Cancel" (or Escape) leaves it as it was.

#include "random/randomprefsform.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace corvane {
class Prompt;
}

namespace corvane::ui {

class RandomPrefsDialog : public QDialog {
    Q_OBJECT
public:
    // prefs is the record in memory; it and the file at `path` change only on "Okay".
    RandomPrefsDialog(RandomPrefs& prefs, QString path, Prompt& prompt, QWidget* parent = nullptr);

    QLabel* valueLabel(int i) const { return m_values[i]; }          // lblRndParam(i)
    QCheckBox* enableBox(int k) const { return m_enable[k]; }        // chkEnblRnd(k)
    QCheckBox* optionBox(int k) const { return m_options[k]; }       // chkRndmOpts(k)
    QSlider* slider(int i) const { return m_sliders[i]; }            // sldrRnd(0) maximum, (1) minimum
    QWidget* sliderPanel() const { return m_sliderPanel; }
    QGroupBox* optionsPanel() const { return m_optionsPanel; }       // fraOthrOpts
    int sliderParam() const { return m_sliderParam; }                // -1 while hidden

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildValueGrid(QGridLayout* grid);
    void buildOptions();
    void showForm();
    void setParamEnabled(int k, bool enabled);
    void showSliders(int label);
    void hideSliders();
    void sliderMoved(int which, int value);
    void accept() override;

    RandomPrefs& m_prefs;
    QString m_path;
    Prompt& m_prompt;
    RandomPrefsForm m_form;
    std::array<QLabel*, kRandomLabelCount> m_values{};
    std::array<int, kRandomEnableCount> m_rows{};
    std::array<QCheckBox*, kRandomEnableCount> m_enable{};
    std::array<QCheckBox*, kRandomOptionCount> m_options{};
    std::array<QSlider*, 2> m_sliders{};
    QGridLayout* m_grid = nullptr;
    QWidget* m_sliderPanel = nullptr;
    QGroupBox* m_optionsPanel = nullptr;
    int m_sliderParam = -1;
    bool m_settingUp = false;
};

} // namespace corvane::ui
