/*
 * Builds the segment buffer panel as two group boxes side by side: a grid of twelve clickable
 * value labels in a Start and a Finish row, with a strip beneath it where the floating slider
 * sits, and a block of option check boxes with four sound-table radio buttons. showFields and
 * markActiveRow copy EditorFields onto these widgets, and the panel decides nothing itself. Mouse
 * handling for the fields, options, tables and the Start/Finish labels runs through eventFilter,
 * which the panel installs on each of them. The filter tells the widgets apart by the dynamic
 * properties "param", "element" and "table" set at construction, and turns presses and releases
 * into signals for the controller.
 */
#include "ui/editor/bufferpanel.h"

#include "editor/valuekind.h"
#include "ui/app/mainwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

// Indexed by parameter number, in the same order the fields are laid out: entry 0 is the flash
// rate, entries 1 to 5 the Start row, entries 6 to 10 the matching Finish row, and the last entry
// the segment time.
const char* const kFieldToolTips[kParamCount] = {
    "Adjust LF flash rate (start)",
    "Adjust Channel 1 LF  frequency (start)",
    "Adjust Channel 1 LF  brightness (start)",
    "Adjust Channel 2 LF  frequency (start)",
    "Adjust Channel 2 LF  brightness (start)",
    "Adjust sound pitch (start)",
    "Adjust Channel 1 LF frequency (finish)",
    "Adjust Channel 1 LF  brightness (finish)",
    "Adjust Channel 2 LF  frequency (finish)",
    "Adjust Channel 2 LF  brightness (finish)",
    "Adjust sound pitch (finish)",
    "Adjust segment time",
};

// Gives the label a pointing cursor and sends its mouse events to filter, then returns the same
// label so a new QLabel can be wrapped inline.
QLabel* clickable(QLabel* label, QObject* filter)
{
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(filter);
    return label;
}

} // namespace

// The fields box gets stretch 1 and the options box 0, so any spare width goes to the value grid
// while the options keep their natural width.
BufferPanel::BufferPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraBuffer"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(buildFields(), 1);
    row->addWidget(buildOptions(), 0);
}

// Grid layout: row 0 holds the group headings, row 1 the column headings, row 2 Start and row 3
// Finish. Column 0 is the flash-rate field spanning both rows, column 1 holds the Start/Finish
// labels, columns 2 to 6 the five paired parameters, and column 7 the time spanning both rows.
QWidget* BufferPanel::buildFields()
{
    auto* box = new QGroupBox(tr("Segment Buffer"), this);
    m_fieldBox = box;
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    outer->addLayout(grid);

    auto heading = [&](const QString& text, int r, int c, int span = 1) {
        auto* label = new QLabel(text, box);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(label, r, c, 1, span);
        return label;
    };
    QFont bold = font();
    bold.setBold(true);
    heading(tr("Light Frames"), 0, 2, 4)->setFont(bold);
    heading(tr("Sound"), 0, 6)->setFont(bold);
    heading(tr("No."), 1, 0)->setToolTip(tr("Segment in the editor"));
    heading(tr("LFO #1"), 1, 2);
    heading(tr("LF #1\nBrite"), 1, 3);
    heading(tr("LFO #2"), 1, 4);
    heading(tr("LF #2\nBrite"), 1, 5);
    heading(tr("Sound\nPitch"), 1, 6);
    heading(tr("Time"), 1, 7);

    m_start = clickable(new QLabel(tr("Start"), box), this);
    m_start->setObjectName(QStringLiteral("lblStart"));
    m_start->setToolTip(tr("Show the start values on the unit"));
    m_finish = clickable(new QLabel(tr("Finish"), box), this);
    m_finish->setObjectName(QStringLiteral("lblFinish"));
    m_finish->setToolTip(tr("Show the finish values on the unit"));
    grid->addWidget(m_start, 2, 1);
    grid->addWidget(m_finish, 3, 1);

    // Each field stores its index in the "param" property, which eventFilter reads back. Minimum
    // widths in twips are 760 for the time field, 420 for field 0 and 540 for the others.
    for (int p = 0; p < kParamCount; ++p) {
        auto* field = clickable(new QLabel(box), this);
        field->setObjectName(QStringLiteral("lblSegmnParam_%1").arg(p));
        field->setProperty("param", p);
        field->setToolTip(QString::fromLatin1(kFieldToolTips[p]));
        field->setAlignment(Qt::AlignCenter);
        field->setFrameShape(QFrame::Panel);
        field->setFrameShadow(QFrame::Sunken);
        field->setAutoFillBackground(true);
        field->setMinimumWidth(twipsToPixels(p == kTimeParam ? 760 : (p == 0 ? 420 : 540)));
        field->setMinimumHeight(twipsToPixels(285));
        m_fields[p] = field;
    }
    // Field p (1..5) goes in column p+1 of the Start row, and its finish partner p+5 goes directly
    // below it. For example, p=2 puts field 2 at row 2, column 3 and field 7 at row 3, column 3,
    // both under "LF #1 Brite".
    grid->addWidget(m_fields[0], 2, 0, 2, 1);
    for (int p = 1; p <= 5; ++p) {
        grid->addWidget(m_fields[p], 2, p + 1);
        grid->addWidget(m_fields[p + 5], 3, p + 1);
    }
    grid->addWidget(m_fields[kTimeParam], 2, 7, 2, 1);

    // The value slider floats over this strip while a value is edited.
    m_sliderStrip = new QWidget(box);
    m_sliderStrip->setObjectName(QStringLiteral("sliderStrip"));
    m_sliderStrip->setMinimumHeight(twipsToPixels(420));
    auto* stripLayout = new QVBoxLayout(m_sliderStrip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    // The hint fills the strip while no value is being edited; setHintShown shows and hides it.
    m_hint = new QLabel(tr("Click a value to change it with the slider or by typing;\n"
                           "right-click an option to set it in all selected segments."),
                        m_sliderStrip);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    stripLayout->addWidget(m_hint);
    outer->addWidget(m_sliderStrip, 1);
    return box;
}

QWidget* BufferPanel::buildOptions()
{
    auto* box = new QGroupBox(tr("Segment in Editor"), this);
    m_optionBox = box;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    QFont bold = font();
    bold.setBold(true);
    auto heading = [&](const QString& text, int row, int column) {
        auto* label = new QLabel(text, box);
        label->setFont(bold);
        grid->addWidget(label, row, column, 1, 2);
    };
    heading(tr("Light Frames"), 0, 0);
    heading(tr("Sound"), 0, 2);

    // Each box stores its index in "element". The filter catches only its right presses, while a
    // left click goes through QCheckBox::clicked, so optionClicked fires after the box has already
    // toggled.
    for (int e = 0; e < kOptionCount; ++e) {
        auto* check = new QCheckBox(optionCaption(e), box);
        check->setObjectName(QStringLiteral("chkSegCtrl_%1").arg(e));
        check->setProperty("element", e);
        check->installEventFilter(this);
        connect(check, &QCheckBox::clicked, this, [this, e] { emit optionClicked(e); });
        m_options[e] = check;
    }
    // Four columns of four keep the panel low, so that the grid keeps its rows
    // on small screens: light options in the first two, sound in the last two.
    const int light[] = {OptLightActive, OptLightSoftOn, OptLightSoftOff, OptSync, OptDualLFOs, OptSpclLF1, OptSpclLF2};
    const int sound[] = {OptSoundActive, OptSoundSoftOn, OptSoundSoftOff, OptBinauralBeat,
                         OptSoundMod,    OptDualBB,      OptSpclSnd,      OptNoBioFdCtrl};
    // i % 4 gives the row (1..4) and i / 4 the column. With seven light options, i=4..6 fill rows
    // 1..3 of column 1 and leave row 4 of that column empty; the eight sound options fill columns
    // 2 and 3 completely.
    for (int i = 0; i < 7; ++i)
        grid->addWidget(m_options[light[i]], 1 + i % 4, i / 4);
    for (int i = 0; i < 8; ++i)
        grid->addWidget(m_options[sound[i]], 1 + i % 4, 2 + i / 4);
    // The sound tables in a row under the options.
    heading(tr("Sound Table"), 5, 0);
    // The button group makes the four tables mutually exclusive, with button ids 0..3 equal to
    // their "table" property.
    auto* group = new QButtonGroup(box);
    for (int t = 0; t < 4; ++t) {
        auto* table = new QRadioButton(tr("Table%1").arg(t + 1), box);
        table->setObjectName(QStringLiteral("optSndTable_%1").arg(t));
        table->setProperty("table", t);
        table->installEventFilter(this);
        group->addButton(table, t);
        connect(table, &QRadioButton::clicked, this, [this, t] { emit soundTableClicked(t); });
        grid->addWidget(table, 6, t);
        m_tables[t] = table;
    }
    m_options[OptNoBioFdCtrl]->setToolTip(tr("Biofeedback control does not act on this segment"));
    return box;
}

// The blockers stop programmatic setChecked/setEnabled from emitting the buttons' own signals. A
// soundTable value outside 0..3 leaves no table checked.
void BufferPanel::showFields(const EditorFields& fields)
{
    for (int p = 0; p < kParamCount; ++p) {
        setFieldText(p, fields.text[p]);
        m_fields[p]->setEnabled(fields.fieldEnabled[p]);
    }
    for (int e = 0; e < kOptionCount; ++e) {
        const QSignalBlocker block(m_options[e]);
        m_options[e]->setChecked(fields.checked[e]);
        m_options[e]->setEnabled(fields.enabled[e]);
    }
    for (int t = 0; t < 4; ++t) {
        const QSignalBlocker block(m_tables[t]);
        m_tables[t]->setChecked(fields.soundTable == t);
        m_tables[t]->setEnabled(fields.soundTablesEnabled);
    }
}

// setText is skipped when the shown text already matches. For the time field the stored string is
// compared in its trimmed form, so a leading blank in the stored text does not force a reset.
void BufferPanel::setFieldText(int param, const QString& text)
{
    // The stored time keeps its leading blank; the field shows it trimmed.
    const QString shown = param == kTimeParam ? text.trimmed() : text;
    if (m_fields[param]->text() != shown)
        m_fields[param]->setText(shown);
}

// Records, for each field, whether it is enabled and in the row being edited. markActiveRow
// re-applies the enabled state from fields and restyles each label's frame and palette roles to
// match.
void BufferPanel::markActiveRow(bool finishRow, const EditorFields& fields)
{
    for (int p = 0; p < kParamCount; ++p) {
        // Integer division truncates toward zero: p=0 gives (−1)/5 = 0, so field 0 counts with the
        // Start row; p=1..5 give 0 (Start); p=6..10 give 1 and p=11 gives 2, so the time field
        // counts with the Finish row.
        const bool inFinishRow = (p - 1) / 5 != 0;
        const bool active = fields.fieldEnabled[p] && inFinishRow == finishRow;
        // Cached for fieldInActiveRow, so that query returns the result of the last markActiveRow
        // call.
        m_fieldActive[p] = active;
        QLabel* field = m_fields[p];
        field->setEnabled(fields.fieldEnabled[p]);
        // The row being edited stands out as entry fields; the other row stays
        // readable (its values are live too) but flat on the panel's colour, so
        // it looks inactive rather than disabled. Fields the options switch off
        // keep the disabled look.
        field->setFrameShape(active ? QFrame::Panel : QFrame::NoFrame);
        field->setBackgroundRole(active ? QPalette::Base : QPalette::Window);
        field->setForegroundRole(active ? QPalette::Text : QPalette::WindowText);
    }
}

void BufferPanel::setHintShown(bool shown)
{
    m_hint->setVisible(shown);
}

// Disabling the two group boxes disables every child as well, including the slider strip inside
// the fields box.
void BufferPanel::setEditable(bool editable)
{
    m_fieldBox->setEnabled(editable);
    m_optionBox->setEnabled(editable);
}

bool BufferPanel::fieldInActiveRow(int param) const
{
    return m_fieldActive[param];
}

// Only mouse presses and releases on widgets reach the property checks; every other event goes on
// to QFrame's filter.
bool BufferPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
        return QFrame::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool press = event->type() == QEvent::MouseButtonPress;

    // On an enabled option, a right press emits optionRightPressed and is consumed. All other
    // presses and releases return false so the check box behaves normally.
    if (const QVariant element = widget->property("element"); element.isValid()) {
        if (press && mouse->button() == Qt::RightButton && widget->isEnabled()) {
            emit optionRightPressed(element.toInt());
            return true;
        }
        return false; // the box handles its left click itself
    }
    if (const QVariant table = widget->property("table"); table.isValid()) {
        if (press && mouse->button() == Qt::RightButton && widget->isEnabled()) {
            emit soundTableRightPressed(table.toInt());
            return true;
        }
        return false;
    }
    // A press with any button emits fieldPressed and reports that button. A release emits
    // fieldClicked only if the pointer is still inside the label, so a press dragged off the field
    // does not count as a click; note that the release's button is not checked. Both events are
    // consumed.
    if (const QVariant param = widget->property("param"); param.isValid()) {
        if (press)
            emit fieldPressed(param.toInt(), mouse->button());
        else if (widget->rect().contains(mouse->position().toPoint()))
            emit fieldClicked(param.toInt());
        return true;
    }
    // Start and Finish fire on a release inside the label. Only these two labels have their events
    // consumed; any other watched widget gets false.
    if (!press && widget->rect().contains(mouse->position().toPoint())) {
        if (widget == m_start)
            emit startClicked();
        else if (widget == m_finish)
            emit finishClicked();
    }
    return widget == m_start || widget == m_finish;
}

} // namespace corvane::ui
