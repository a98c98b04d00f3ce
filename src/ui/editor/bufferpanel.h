#pragma once
// The segment editor panel fraBuffer as widgets: the value fields lblSegmnParam
// 0..11 in the Start and Finish rows, the option boxes chkSegCtrl 0..14 and the
// sound tables optSndTable 0..3. It shows EditorFields and reports presses and
// clicks; the editor controller decides what they mean.

#include "editor/editorfields.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace corvane::ui {

class BufferPanel : public QFrame {
    Q_OBJECT
public:
    explicit BufferPanel(QWidget* parent = nullptr);

    QLabel* field(int param) const { return m_fields[param]; }
    QLabel* startLabel() const { return m_start; }
    QLabel* finishLabel() const { return m_finish; }
    QCheckBox* option(int element) const { return m_options[element]; }
    QRadioButton* soundTable(int table) const { return m_tables[table]; }
    // The strip under the fields where the value slider floats.
    QWidget* sliderStrip() const { return m_sliderStrip; }
    // The hint in the strip while no value is being edited.
    void setHintShown(bool shown);

    // Shows the fields, options and sound table without emitting anything.
    void showFields(const EditorFields& fields);
    void setFieldText(int param, const QString& text);
    // MarkActiveRow: enabled fields of the row being edited on the window colour,
    // those of the other row greyed on the button face.
    void markActiveRow(bool finishRow, const EditorFields& fields);
    // A biofeedback or supplemental record in the editor is shown but not edited here.
    void setEditable(bool editable);
    // Whether field p stands in the row being edited (window colour).
    bool fieldInActiveRow(int param) const;

signals:
    void fieldPressed(int param, Qt::MouseButton button);
    void fieldClicked(int param);
    void startClicked();
    void finishClicked();
    void optionClicked(int element);      // left click, after the box toggled
    void optionRightPressed(int element); // global editing of one option
    void soundTableClicked(int table);
    void soundTableRightPressed(int table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFields();
    QWidget* buildOptions();

    std::array<QLabel*, 12> m_fields{};
    std::array<bool, 12> m_fieldActive{};
    QLabel* m_start = nullptr;
    QLabel* m_finish = nullptr;
    std::array<QCheckBox*, kOptionCount> m_options{};
    std::array<QRadioButton*, 4> m_tables{};
    QWidget* m_sliderStrip = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_fieldBox = nullptr;
    QWidget* m_optionBox = nullptr;
};

} // namespace corvane::ui
