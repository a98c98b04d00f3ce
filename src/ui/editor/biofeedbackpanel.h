#pragma once
// The biofeedback editor fraKvctrl: eight function columns with their sensor,
// start and finish, the six sensitivities, the stand-alone sub-panel
// fraAdjBFbits and the floating editors (sldrKvctrl, HsldrSenstv, lstKvctrl,
// txtBFVals). The panel only shows and edits a block; storing and sending are
// the auxiliary editors' controller's (auxeditorsui.h).

#include "editor/biofeedbackblock.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSlider;
class QLineEdit;
class QLabel;

namespace corvane::ui {

class ClickLabel;
class SliderEntry;

class BiofeedbackPanel : public QFrame {
    Q_OBJECT
public:
    explicit BiofeedbackPanel(QWidget* parent = nullptr);

    // LoadBFEditor's step 3: the panel shows the block, every field inside its
    // range. The X-Fade start and finish are not in the block and stay.
    void showBlock(const BiofeedbackBytes& block);
    // BuildBFBlock: commits the entry box, hides the floating editors and
    // returns the block of what the panel shows.
    BiofeedbackBytes buildBlock();

    // "Insert into Session Table" or "Update Session Table" with the record
    // number; hidden when no session is open.
    void setInsertMode(bool sessionOpen, bool updating, int record);
    bool updating() const { return m_updating; }
    bool updateDefaults() const;

    // Hides the sliders, the list, the entry box and the sub-panel.
    void closeFloatingEditors();

signals:
    void insertClicked();
    void sendClicked();
    void cancelClicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildColumns(QWidget* grid);
    void buildSensitivities(QWidget* box);
    void buildStandAlonePanel(QWidget* host);
    // Places a floating editor at the left of `column`, under `row`.
    void floatUnder(QWidget* floating, QWidget* column, QWidget* row);
    void editValue(int element);
    void onValueSlider(int value);
    void commitTypedValue(const QString& text);
    void chooseSensor(int function);
    void onSensorChosen(QListWidgetItem* item);
    void editSensitivity(int element);
    void onSensitivitySlider(int step);
    void refreshFields();
    void refreshStandAlone();

    BiofeedbackSettings m_settings;
    bool m_updating = false;

    std::array<ClickLabel*, kBiofeedbackFunctions> m_sensorLabels{}; // lblKvctrl3
    std::array<ClickLabel*, 2 * kBiofeedbackFunctions> m_valueLabels{}; // LblKvParm
    std::array<ClickLabel*, kSensitivityChannels> m_sensitivityLabels{}; // lblSenstive
    QFrame* m_standAlone = nullptr; // fraAdjBFbits
    std::array<QCheckBox*, kStandAloneBits> m_bits{};
    std::array<QRadioButton*, 4> m_tables{};
    QCheckBox* m_updateDefaults = nullptr; // chkUpBFSeg
    QPushButton* m_insert = nullptr;       // cmdInsertInSes
    QLabel* m_record = nullptr;            // lblSgNm

    QSlider* m_valueSlider = nullptr;       // sldrKvctrl
    QSlider* m_sensitivitySlider = nullptr; // HsldrSenstv
    QListWidget* m_sensorList = nullptr;    // lstKvctrl
    QLineEdit* m_entry = nullptr;           // txtBFVals
    SliderEntry* m_typed = nullptr;
    int m_editingElement = -1;     // LblKvParm element under the value slider
    int m_editingSensor = -1;      // function whose sensor the list chooses
    int m_editingSensitivity = -1; // lblSenstive element under HsldrSenstv
};

// lblSenstive element k shows sensitivity channel sensitivityChannelOfElement(k)
// ("EDR 1", "Temp 1", "HB 1", "EDR 2", "Temp 2", "HB 2").
int sensitivityChannelOfElement(int element);

} // namespace corvane::ui
