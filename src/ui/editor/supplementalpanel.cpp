/*
 * Builds a panel with one column per supplemental function, a check box over a clickable value
 * label, and one shared slider and entry box that float over the top-level window to edit
 * whichever label was clicked. m_values is the single copy of what the panel shows: check boxes
 * and the slider write into it, and refresh() copies it back to every check box and label.
 * m_editing names the function under the slider and is -1 when there is none.
 * closeFloatingEditors() commits typed text, hides the slider and clears m_editing; values() and
 * each path that starts another edit call it first. The three bottom buttons only emit signals.
 */
#include "ui/editor/supplementalpanel.h"

#include "ui/editor/auxwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

struct SliderSteps {
    int page;
    int line;
};
// Page and line (arrow) steps of the slider for each function; functions not listed move by 10 per
// page and 1 per line.
SliderSteps stepsOf(int function)
{
    switch (function) {
    case SpLfo1:
    case SpLfo2: return {50, 5};
    case SpPitch: return {50, 10};
    case SpRatio: return {1, 1};
    default: return {10, 1};
    }
}

} // namespace

SupplementalPanel::SupplementalPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraXtraCmnds"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Supplimental Corvane Controls"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* grid = new QGridLayout;
    // Check box k and label k share column k of the grid, and the lambdas capture k so each widget
    // reports which function it belongs to.
    for (int k = 0; k < kSupplementalFunctions; ++k) {
        m_checks[k] = new QCheckBox(supplementalCaption(k), this);
        m_checks[k]->setObjectName(QStringLiteral("chkSpclValu_%1").arg(k));
        m_labels[k] = new ClickLabel(this);
        m_labels[k]->setObjectName(QStringLiteral("lblSpclValu_%1").arg(k));
        m_labels[k]->setFrameShape(QFrame::Panel);
        m_labels[k]->setFrameShadow(QFrame::Sunken);
        m_labels[k]->setAlignment(Qt::AlignCenter);
        m_labels[k]->setMinimumWidth(64);
        m_labels[k]->setCursor(Qt::PointingHandCursor);
        grid->addWidget(m_checks[k], 0, k);
        grid->addWidget(m_labels[k], 1, k);
        connect(m_checks[k], &QCheckBox::clicked, this, [this, k](bool on) { onIncludeClicked(k, on); });
        connect(m_labels[k], &ClickLabel::clicked, this, [this, k] { editValue(k); });
    }
    m_checks[SpRatio]->setToolTip(tr("Set the ratio of the base binaral beat frequencies"));
    layout->addLayout(grid);
    // Room for the slider under the labels.
    layout->addSpacing(QSlider(Qt::Horizontal).sizeHint().height() + 4);

    auto* bottom = new QHBoxLayout;
    m_updateDefaults = new QCheckBox(tr("Update default sttings"), this);
    m_updateDefaults->setObjectName(QStringLiteral("chkUpDateSpcl"));
    m_record = new QLabel(this);
    m_record->setObjectName(QStringLiteral("lblSgNmx"));
    bottom->addWidget(m_updateDefaults);
    bottom->addWidget(m_record);
    bottom->addStretch();
    const QString captions[3] = {tr("Insert into Session Table"), tr("Send to Corvane"), tr("Cancel")};
    for (int b = 0; b < 3; ++b) {
        m_buttons[b] = new QPushButton(captions[b], this);
        m_buttons[b]->setObjectName(QStringLiteral("cmdSpclValus_%1").arg(b));
        bottom->addWidget(m_buttons[b]);
    }
    layout->addLayout(bottom);
    connect(m_buttons[0], &QPushButton::clicked, this, &SupplementalPanel::insertClicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &SupplementalPanel::sendClicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &SupplementalPanel::cancelClicked);

    // The slider and its entry box float over the whole window.
    QWidget* host = parent ? parent->window() : this;
    // Parenting the slider to the top-level window lets it be moved below a label even outside the
    // panel's own area; with no parent the panel itself hosts it.
    m_slider = new QSlider(Qt::Horizontal, host);
    m_slider->setObjectName(QStringLiteral("sldrSpclValu"));
    m_slider->setFixedWidth(240);
    m_slider->hide();
    connect(m_slider, &QSlider::valueChanged, this, &SupplementalPanel::onSlider);
    m_entry = new QLineEdit(host);
    m_entry->setObjectName(QStringLiteral("txtSpclValu"));
    m_entry->setFixedWidth(80);
    // SliderEntry pairs the slider with the entry box; arrowStep supplies the key step for the
    // function being edited, and committed hands typed text to commitTyped.
    m_typed = new SliderEntry(m_slider, m_entry, this);
    m_typed->arrowStep = [this](Qt::KeyboardModifiers mods) { return arrowStep(mods); };
    connect(m_typed, &SliderEntry::committed, this, &SupplementalPanel::commitTyped);
    // Fills every check box and label from the default-constructed m_values.
    refresh();
}

void SupplementalPanel::hideEvent(QHideEvent* event)
{
    // The floating slider is not a child of this panel, so it would stay visible over the window
    // unless hidden here; pending typed text is committed first.
    closeFloatingEditors();
    QFrame::hideEvent(event);
}

void SupplementalPanel::showValues(const SupplementalValues& values)
{
    m_values = values;
    // Clamping here keeps m_values within each function's range, so label text and the slider's
    // starting value agree; a value below its range is stored as the range's min.
    for (int k = 0; k < kSupplementalFunctions; ++k)
        m_values.value[k] = std::clamp(m_values.value[k], supplementalRange(k).min, supplementalRange(k).max);
    refresh();
}

SupplementalValues SupplementalPanel::values()
{
    // Text still typed in the entry box is committed before returning, so it is not lost from the
    // result.
    closeFloatingEditors();
    return m_values;
}

void SupplementalPanel::setInsertMode(bool sessionOpen, bool updating, int record)
{
    // Update mode needs an open session; without one the insert button is hidden and the record
    // label stays hidden and empty whatever updating says.
    m_updating = sessionOpen && updating;
    m_buttons[0]->setVisible(sessionOpen);
    m_buttons[0]->setText(m_updating ? tr("Update Session Table") : tr("Insert into Session Table"));
    m_record->setVisible(m_updating);
    m_record->setText(m_updating ? tr("Segment %1").arg(record) : QString());
}

bool SupplementalPanel::updateDefaults() const { return m_updateDefaults->isChecked(); }

void SupplementalPanel::closeFloatingEditors()
{
    // Commit runs while m_editing still names the function, so commitTyped can apply the text;
    // clearing m_editing afterwards turns later slider signals into no-ops.
    m_typed->commit();
    m_slider->hide();
    m_editing = -1;
}

void SupplementalPanel::onIncludeClicked(int function, bool checked)
{
    closeFloatingEditors();
    // Only inclusion changes; the stored value is kept, and its label is greyed out while
    // excluded.
    m_values.included[function] = checked;
    m_labels[function]->setEnabled(checked);
}

void SupplementalPanel::editValue(int function)
{
    closeFloatingEditors();
    const SupplementalRange range = supplementalRange(function);
    const SliderSteps steps = stepsOf(function);
    // Range and steps are set before setValue so the value is kept inside this function's range
    // rather than the previous function's.
    m_slider->setRange(range.min, range.max);
    m_slider->setPageStep(steps.page);
    m_slider->setSingleStep(steps.line);
    // The label is clamped first; the slider starts from what it then shows.
    m_labels[function]->setText(supplementalValueText(function, m_values.value[function]));
    m_slider->setValue(m_values.value[function]);
    // Set only after setValue: any valueChanged that setValue emits reaches onSlider while
    // m_editing is still -1 and is ignored.
    m_editing = function;
    QWidget* host = m_slider->parentWidget();
    const QPoint under = m_labels[function]->mapTo(host, QPoint(0, m_labels[function]->height()));
    // The slider sits at the label's bottom-left corner in host coordinates, with x clamped so its
    // 240 pixel width stays inside the host; a host narrower than the slider gives x 0.
    m_slider->move(std::clamp(under.x(), 0, std::max(host->width() - m_slider->width(), 0)), under.y());
    m_slider->show();
    m_slider->raise();
    m_slider->setFocus(Qt::MouseFocusReason);
}

void SupplementalPanel::onSlider(int value)
{
    if (m_editing < 0)
        return;
    m_values.value[m_editing] = value;
    m_labels[m_editing]->setText(supplementalValueText(m_editing, value));
}

void SupplementalPanel::commitTyped(const QString& text)
{
    if (m_editing < 0)
        return;
    // The text is turned into a number and setValue clamps it into the slider's range; onSlider is
    // then called directly because setValue emits valueChanged only when the value actually
    // changes.
    m_slider->setValue(supplementalValueOf(m_editing, text));
    onSlider(m_slider->value());
}

int SupplementalPanel::arrowStep(Qt::KeyboardModifiers modifiers) const
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (m_editing) {
    case SpLfo1:
    case SpLfo2:
    // Ctrl gives the finest step, Shift a coarser one, Shift with Ctrl the largest and no modifier
    // the default; for the LFO and pitch functions that is 1, 10, 1000 and 100.
    case SpPitch: return shift && ctrl ? 1000 : ctrl ? 1 : shift ? 10 : 100;
    case SpVolume:
    case SpBrightness: return shift && ctrl ? 50 : ctrl ? 1 : shift ? 5 : 10;
    case SpRatio: return 1;
    // With no function under the slider, or an unlisted one, the step is 0.
    default: return 0;
    }
}

void SupplementalPanel::refresh()
{
    for (int k = 0; k < kSupplementalFunctions; ++k) {
        m_checks[k]->setChecked(m_values.included[k]);
        m_labels[k]->setEnabled(m_values.included[k]);
        m_labels[k]->setText(supplementalValueText(k, m_values.value[k]));
    }
}

} // namespace corvane::ui
