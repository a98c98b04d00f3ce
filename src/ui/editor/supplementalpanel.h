#pragma once
// The supplemental command editor fraXtraCmnds ("Supplimental Corvane
// Controls"): six functions, each with its check box chkSpclValu and value
// label lblSpclValu, the floating slider sldrSpclValu with its entry box
// txtSpclValu, "Update default sttings" and the buttons cmdSpclValus (insert
// or update, send, cancel). Storing and sending are the controller's.

#include "editor/supplementalblock.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace corvane::ui {

class ClickLabel;
class SliderEntry;

class SupplementalPanel : public QFrame {
    Q_OBJECT
public:
    explicit SupplementalPanel(QWidget* parent = nullptr);

    // The values shown: LoadSpclEditor for a record, the settings file's
    // values at start-up. Labels show the values clamped into their ranges.
    void showValues(const SupplementalValues& values);
    // Building the block's step 1: commits the entry box, hides slider and box,
    // and returns what the panel shows.
    SupplementalValues values();
    // What the panel shows without committing anything (kept at exit).
    const SupplementalValues& shownValues() const { return m_values; }

    void setInsertMode(bool sessionOpen, bool updating, int record);
    bool updating() const { return m_updating; }
    bool updateDefaults() const;
    void closeFloatingEditors();

signals:
    void insertClicked();
    void sendClicked();
    void cancelClicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void onIncludeClicked(int function, bool checked);
    void editValue(int function);
    void onSlider(int value);
    void commitTyped(const QString& text);
    int arrowStep(Qt::KeyboardModifiers modifiers) const;
    void refresh();

    SupplementalValues m_values;
    bool m_updating = false;
    int m_editing = -1; // function under the slider

    std::array<QCheckBox*, kSupplementalFunctions> m_checks{};  // chkSpclValu
    std::array<ClickLabel*, kSupplementalFunctions> m_labels{}; // lblSpclValu
    QCheckBox* m_updateDefaults = nullptr;                      // chkUpDateSpcl
    std::array<QPushButton*, 3> m_buttons{};                    // cmdSpclValus
    QLabel* m_record = nullptr;                                 // lblSgNmx
    QSlider* m_slider = nullptr;                                // sldrSpclValu
    QLineEdit* m_entry = nullptr;                               // txtSpclValu
    SliderEntry* m_typed = nullptr;
};

} // namespace corvane::ui
