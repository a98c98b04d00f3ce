/*
 * Builds the biofeedback editor panel. It has one column per function with sensor, start and
 * finish boxes, a row of sensitivity boxes, a stand-alone options frame, and the action buttons. A
 * click on a box opens one floating editor: the value slider with its typed entry, the sensor
 * list, or the sensitivity slider. Each of these lives on the window, not on the panel, and is
 * placed under the field it edits. Every opener first calls closeFloatingEditors, which commits
 * pending typed text and resets the editing indices to -1, so only one floating editor is live.
 * Edits go straight into m_settings; showBlock decodes a block into it and buildBlock encodes it.
 */
#include "ui/editor/biofeedbackpanel.h"

#include "editor/valuekind.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/auxwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace corvane::ui {

namespace {

// Indexed by function, in the same order as the grid columns; each caption passes through tr when
// the header is built.
const char* const kFunctionCaptions[kBiofeedbackFunctions] = {
    "LFO #1", "LF #1 Brite", "LFO #2", "LF #2 Brite", "Pitch", "Volume", "Master Brigtness", "X-Fade Snd Table"};
const char* const kSensitivityCaptions[kSensitivityChannels] = {"EDR 1", "Temp 1", "HB 1", "EDR 2", "Temp 2", "HB 2"};
const char* const kBitCaptions[kStandAloneBits] = {"Binaraul Beats", "Recalibrate if end of range is reached",
                                                   "Sync", "Sound Modulation", "Dual LFOs", "Dual BBs"};
// The sensors the list offers; the heart-beat sensors are only ever shown.
const char* const kListedSensors[] = {"none", "EDR 1", "EDR 2", "Temp 1", "Temp 2"};

// Page and line steps of the value slider for one function; the page step also sets the tick
// interval.
struct SliderSteps {
    int page;
    int line;
};
// Example: an LFO moves 5 per arrow step and 50 per page, while X-Fade moves 1 for both.
SliderSteps stepsOf(int function)
{
    switch (function) {
    case BfLfo1:
    case BfLfo2: return {50, 5};
    case BfPitch: return {50, 10};
    case BfXFade: return {1, 1};
    default: return {5, 1};
    }
}

// The object name is set only when one is given.
QLabel* caption(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// A sunken, centred, clickable box that shows one value; the minimum width keeps narrow columns
// readable.
ClickLabel* valueBox(QWidget* parent, const QString& name)
{
    auto* label = new ClickLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(36);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// Maps a box's position in the sensitivity row (EDR 1, Temp 1, HB 1, EDR 2, Temp 2, HB 2) to its
// channel index in m_settings. element must lie in 0..kSensitivityChannels-1.
int sensitivityChannelOfElement(int element)
{
    static const int channels[kSensitivityChannels] = {SensEdr1, SensTemp1, SensHb1, SensEdr2, SensTemp2, SensHb2};
    return channels[element];
}

BiofeedbackPanel::BiofeedbackPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraKvctrl"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);

    auto* banner = caption(tr("Selcect a Tessaly sensor to control the given Corvane functions"), this,
                           QStringLiteral("lblKvbanner"));
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    banner->setAlignment(Qt::AlignHCenter);
    layout->addWidget(banner);

    auto* grid = new QWidget(this);
    buildColumns(grid);
    layout->addWidget(grid);
    // Room for the value slider under the finish row.
    layout->addSpacing(QSlider(Qt::Horizontal).sizeHint().height() + 8);

    auto* sensitivities = new QWidget(this);
    buildSensitivities(sensitivities);
    layout->addWidget(sensitivities);

    auto* bottom = new QHBoxLayout;
    m_updateDefaults = new QCheckBox(tr("Update default settings"), this);
    m_updateDefaults->setObjectName(QStringLiteral("chkUpBFSeg"));
    m_record = caption(QString(), this, QStringLiteral("lblSgNm"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    m_insert = new QPushButton(tr("Insert into Session Table"), this);
    m_insert->setObjectName(QStringLiteral("cmdInsertInSes"));
    auto* send = new QPushButton(tr("Send to Corvane"), this);
    send->setObjectName(QStringLiteral("cmdSend2Corv"));
    bottom->addWidget(m_updateDefaults);
    bottom->addWidget(m_record);
    bottom->addStretch();
    bottom->addWidget(cancel);
    bottom->addWidget(m_insert);
    bottom->addWidget(send);
    layout->addLayout(bottom);
    connect(cancel, &QPushButton::clicked, this, &BiofeedbackPanel::cancelClicked);
    connect(m_insert, &QPushButton::clicked, this, &BiofeedbackPanel::insertClicked);
    connect(send, &QPushButton::clicked, this, &BiofeedbackPanel::sendClicked);

    // Floating editors, placed under the field they edit. They float over the
    // whole window, so that the panel's edge does not cut them off.
    QWidget* host = parent ? parent->window() : this;
    m_valueSlider = new QSlider(Qt::Horizontal, host);
    m_valueSlider->setObjectName(QStringLiteral("sldrKvctrl"));
    m_valueSlider->setFixedWidth(220);
    m_valueSlider->hide();
    // Slider changes act only while m_editingElement is 0 or more; see editValue.
    connect(m_valueSlider, &QSlider::valueChanged, this, &BiofeedbackPanel::onValueSlider);
    m_entry = new QLineEdit(host);
    m_entry->setObjectName(QStringLiteral("txtBFVals"));
    m_entry->setFixedWidth(80);
    // The SliderEntry installs event filters on both the slider and the entry, and sends confirmed
    // text to commitTypedValue.
    m_typed = new SliderEntry(m_valueSlider, m_entry, this);
    connect(m_typed, &SliderEntry::committed, this, &BiofeedbackPanel::commitTypedValue);

    m_sensitivitySlider = new QSlider(Qt::Horizontal, host);
    m_sensitivitySlider->setObjectName(QStringLiteral("HsldrSenstv"));
    m_sensitivitySlider->setRange(0, kSensitivitySteps - 1);
    m_sensitivitySlider->setPageStep(4);
    m_sensitivitySlider->setFixedWidth(160);
    m_sensitivitySlider->hide();
    connect(m_sensitivitySlider, &QSlider::valueChanged, this, &BiofeedbackPanel::onSensitivitySlider);

    m_sensorList = new QListWidget(host);
    m_sensorList->setObjectName(QStringLiteral("lstKvctrl"));
    for (const char* name : kListedSensors)
        m_sensorList->addItem(QString::fromLatin1(name));
    // The height fits exactly five rows, one for each listed sensor, so the list never scrolls.
    m_sensorList->setFixedSize(90, m_sensorList->sizeHintForRow(0) * 5 + 2 * m_sensorList->frameWidth() + 4);
    m_sensorList->hide();
    connect(m_sensorList, &QListWidget::itemClicked, this, &BiofeedbackPanel::onSensorChosen);

    buildStandAlonePanel(host);
    // The panel starts from default settings passed through an encode and decode round trip, so it
    // shows what a default block would hold.
    m_settings = decodeBiofeedbackBlock(buildBiofeedbackBlock({}));
    refreshFields();
}

void BiofeedbackPanel::buildColumns(QWidget* box)
{
    // Row 0 holds the headers, row 1 the sensors, row 2 the start values and row 3 the finish
    // values; column 0 holds the row captions.
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* sensorRow = caption(tr("Control Sensor"), box, QStringLiteral("lblKvctrl_8"));
    sensorRow->setWordWrap(true);
    grid->addWidget(sensorRow, 1, 0);
    grid->addWidget(caption(tr("Start"), box), 2, 0);
    grid->addWidget(caption(tr("Finish"), box), 3, 0);
    for (int f = 0; f < kBiofeedbackFunctions; ++f) {
        auto* head = caption(tr(kFunctionCaptions[f]), box, QStringLiteral("lblKvctrl_%1").arg(f));
        head->setAlignment(Qt::AlignCenter);
        head->setWordWrap(true);
        head->setMinimumWidth(36);
        grid->addWidget(head, 0, f + 1);
        grid->setColumnStretch(f + 1, 1);
        m_sensorLabels[f] = valueBox(box, QStringLiteral("lblKvctrl3_%1").arg(f));
        grid->addWidget(m_sensorLabels[f], 1, f + 1);
        connect(m_sensorLabels[f], &ClickLabel::clicked, this, [this, f] { chooseSensor(f); });
        for (int row = 0; row < 2; ++row) {
            // With N functions, the start box of function f is element f and its finish box is
            // element f+N. editValue and onValueSlider decode elements this way.
            const int element = f + row * kBiofeedbackFunctions;
            m_valueLabels[element] = valueBox(box, QStringLiteral("LblKvParm_%1").arg(element));
            grid->addWidget(m_valueLabels[element], 2 + row, f + 1);
            connect(m_valueLabels[element], &ClickLabel::clicked, this, [this, element] { editValue(element); });
        }
    }
}

void BiofeedbackPanel::buildSensitivities(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(caption(tr("Sensitivity Settings"), box, QStringLiteral("Label3")), 0, 0, 1, 6);
    for (int k = 0; k < kSensitivityChannels; ++k) {
        grid->addWidget(caption(tr(kSensitivityCaptions[k]), box, QStringLiteral("lblSensSet_%1").arg(k)), 1, k);
        m_sensitivityLabels[k] = valueBox(box, QStringLiteral("lblSenstive_%1").arg(k));
        grid->addWidget(m_sensitivityLabels[k], 2, k);
        connect(m_sensitivityLabels[k], &ClickLabel::clicked, this, [this, k] { editSensitivity(k); });
    }
    auto* more = new ClickLabel(tr("Click here to adjust additional controls"), box);
    more->setObjectName(QStringLiteral("lblBFsetBits"));
    more->setCursor(Qt::PointingHandCursor);
    QFont underlined = more->font();
    underlined.setUnderline(true);
    more->setFont(underlined);
    grid->addWidget(more, 3, 0, 1, 6);
    connect(more, &ClickLabel::clicked, this, [this] {
        closeFloatingEditors();
        // Closing the other editors also hides this frame, which is then placed at a fixed offset
        // inside the panel, mapped into host coordinates, and shown again on top.
        const QPoint at = mapTo(m_standAlone->parentWidget(), QPoint(twipsToPixels(45), twipsToPixels(1620)));
        m_standAlone->move(at);
        m_standAlone->show();
        m_standAlone->raise();
    });
}

void BiofeedbackPanel::buildStandAlonePanel(QWidget* host)
{
    m_standAlone = new QFrame(host);
    m_standAlone->setObjectName(QStringLiteral("fraAdjBFbits"));
    m_standAlone->setFrameShape(QFrame::Box);
    m_standAlone->setAutoFillBackground(true);
    auto* layout = new QGridLayout(m_standAlone);
    for (int e = 0; e < kStandAloneBits; ++e) {
        m_bits[e] = new QCheckBox(tr(kBitCaptions[e]), m_standAlone);
        m_bits[e]->setObjectName(QStringLiteral("chkSetBFbits_%1").arg(e));
        layout->addWidget(m_bits[e], e / 2, e % 2);
        // Bits and the sound table write into m_settings the moment they are clicked; Okay only
        // hides the frame.
        connect(m_bits[e], &QCheckBox::clicked, this, [this, e](bool on) { m_settings.standAlone[e] = on; });
    }
    layout->addWidget(caption(tr("Select sound table"), m_standAlone), 3, 0, 1, 2);
    auto* tables = new QHBoxLayout;
    // Four radio buttons sharing one parent, so Qt keeps only one checked; refreshStandAlone
    // clamps soundTable to match.
    for (int t = 0; t < 4; ++t) {
        m_tables[t] = new QRadioButton(tr("Table%1").arg(t + 1), m_standAlone);
        m_tables[t]->setObjectName(QStringLiteral("optBFsnd_%1").arg(t));
        tables->addWidget(m_tables[t]);
        connect(m_tables[t], &QRadioButton::clicked, this, [this, t] { m_settings.soundTable = t; });
    }
    layout->addLayout(tables, 4, 0, 1, 2);
    layout->addWidget(caption(tr("Note.. These settings are only valid in 'stand alone' mode."), m_standAlone), 5, 0,
                      1, 2);
    auto* okay = new QPushButton(tr("Okay"), m_standAlone);
    okay->setObjectName(QStringLiteral("Command3"));
    layout->addWidget(okay, 6, 1, Qt::AlignRight);
    connect(okay, &QPushButton::clicked, m_standAlone, &QWidget::hide);
    m_standAlone->adjustSize();
    m_standAlone->hide();
}

// The x comes from the column's left edge and the y from the row's bottom edge, both in host
// coordinates. x is clamped so the editor stays inside the host. Example: a host 600 wide, an
// editor 220 wide and a column at 500 give x = 380; an editor wider than the host gets x = 0.
void BiofeedbackPanel::floatUnder(QWidget* floating, QWidget* column, QWidget* row)
{
    QWidget* host = floating->parentWidget();
    const int x = column->mapTo(host, QPoint(0, 0)).x();
    const int y = row->mapTo(host, QPoint(0, row->height())).y();
    floating->move(std::clamp(x, 0, std::max(host->width() - floating->width(), 0)), y);
}

void BiofeedbackPanel::hideEvent(QHideEvent* event)
{
    // The floating editors are children of the host, not of the panel, so they would stay on
    // screen after the panel hides unless they are closed here.
    closeFloatingEditors();
    QFrame::hideEvent(event);
}

void BiofeedbackPanel::showBlock(const BiofeedbackBytes& block)
{
    // The current X-Fade start and finish survive loading a block, so the block's own X-Fade
    // values are replaced.
    const StartFinish xFade = m_settings.values[BfXFade];
    m_settings = clampedSettings(decodeBiofeedbackBlock(block));
    m_settings.values[BfXFade] = xFade;
    refreshFields();
}

BiofeedbackBytes BiofeedbackPanel::buildBlock()
{
    // A typed value that was never confirmed with Enter is committed first, so it is included in
    // the block.
    m_typed->commit();
    closeFloatingEditors();
    return buildBiofeedbackBlock(m_settings);
}

void BiofeedbackPanel::setInsertMode(bool sessionOpen, bool updating, int record)
{
    // The panel is updating only with an open session; without one the Insert button is hidden and
    // only Send remains.
    m_updating = sessionOpen && updating;
    m_insert->setVisible(sessionOpen);
    m_insert->setText(m_updating ? tr("Update Session Table") : tr("Insert into Session Table"));
    m_record->setVisible(m_updating);
    m_record->setText(m_updating ? tr("Segment %1").arg(record) : QString());
}

bool BiofeedbackPanel::updateDefaults() const { return m_updateDefaults->isChecked(); }

void BiofeedbackPanel::closeFloatingEditors()
{
    m_typed->commit();
    m_valueSlider->hide();
    m_sensitivitySlider->hide();
    m_sensorList->hide();
    m_standAlone->hide();
    // Resetting all three indices makes the slider handlers ignore changes until an opener sets
    // one again.
    m_editingElement = m_editingSensor = m_editingSensitivity = -1;
}

void BiofeedbackPanel::editValue(int element)
{
    closeFloatingEditors();
    const int function = element % kBiofeedbackFunctions;
    const bool finish = element >= kBiofeedbackFunctions;
    const FieldRange range = biofeedbackRange(function);
    const SliderSteps steps = stepsOf(function);
    // Setting the range and value below emits valueChanged. With the index at -1, onValueSlider
    // ignores those signals, so setup clamping never overwrites m_settings.
    m_editingElement = -1; // configuring: the slider's changes are not edits yet
    m_valueSlider->setRange(range.min, range.max);
    m_valueSlider->setPageStep(steps.page);
    m_valueSlider->setSingleStep(steps.line);
    m_valueSlider->setTickInterval(steps.page);
    m_valueSlider->setTickPosition(finish ? QSlider::TicksBelow : QSlider::TicksAbove);
    const StartFinish& v = m_settings.values[function];
    m_valueSlider->setValue(finish ? v.finish : v.start);
    m_editingElement = element;

    // Under the column, below the finish row, whichever row is edited.
    ClickLabel* finishField = m_valueLabels[function + kBiofeedbackFunctions];
    // Whichever row is being edited, the slider sits under the finish row, aligned with the edited
    // column.
    floatUnder(m_valueSlider, m_valueLabels[element], finishField);
    m_valueSlider->show();
    m_valueSlider->raise();
    m_valueSlider->setFocus(Qt::MouseFocusReason);
}

void BiofeedbackPanel::onValueSlider(int value)
{
    if (m_editingElement < 0)
        return;
    const int function = m_editingElement % kBiofeedbackFunctions;
    // A dragged thumb moves in whole line steps.
    if (m_valueSlider->isSliderDown())
        value = std::clamp(snapToStep(value, m_valueSlider->singleStep()), m_valueSlider->minimum(),
                           m_valueSlider->maximum());
    // Pitch is cut down to a multiple of 10 on every path, for example 137 becomes 130.
    if (function == BfPitch)
        value = value / 10 * 10;
    StartFinish& v = m_settings.values[function];
    (m_editingElement >= kBiofeedbackFunctions ? v.finish : v.start) = value;
    m_valueLabels[m_editingElement]->setText(biofeedbackValueText(function, value));
}

void BiofeedbackPanel::commitTypedValue(const QString& text)
{
    if (m_editingElement < 0)
        return;
    const int function = m_editingElement % kBiofeedbackFunctions;
    // Text that does not parse gives 0. For an LFO, the typed value is scaled by 10 before
    // rounding: "2.5" becomes 25; other functions round directly, so "7.6" becomes 8. The result
    // is then clamped to the function's range.
    const double typed = text.toDouble();
    const bool lfo = function == BfLfo1 || function == BfLfo2;
    const int value = static_cast<int>(std::lround(lfo ? typed * 10.0 : typed));
    const FieldRange range = biofeedbackRange(function);
    m_valueSlider->setValue(std::clamp(value, range.min, range.max));
    // QSlider emits nothing when the value does not change, so this direct call still stores the
    // value and updates its box.
    onValueSlider(m_valueSlider->value()); // also when the value was already there
}

void BiofeedbackPanel::chooseSensor(int function)
{
    closeFloatingEditors();
    m_editingSensor = function;
    const QString current = sensorDisplayName(m_settings.sensor[function]);
    const auto matches = m_sensorList->findItems(current, Qt::MatchExactly);
    // With no match, for example a heart-beat sensor, the list shows no current item.
    m_sensorList->setCurrentItem(matches.isEmpty() ? nullptr : matches.first());
    floatUnder(m_sensorList, m_sensorLabels[function], m_sensorLabels[function]);
    m_sensorList->show();
    m_sensorList->raise();
}

void BiofeedbackPanel::onSensorChosen(QListWidgetItem* item)
{
    // Ignores clicks that arrive when no sensor box is being edited.
    if (m_editingSensor < 0 || !item)
        return;
    // The stored code comes from the item text, so sensorCodeOf must accept every entry in
    // kListedSensors.
    m_settings.sensor[m_editingSensor] = sensorCodeOf(item->text());
    m_sensorLabels[m_editingSensor]->setText(item->text());
    m_sensorList->hide();
    m_editingSensor = -1;
}

void BiofeedbackPanel::editSensitivity(int element)
{
    closeFloatingEditors();
    const int channel = sensitivityChannelOfElement(element);
    // The value is set before m_editingSensitivity; since closeFloatingEditors left it at -1, the
    // change this causes is not treated as an edit.
    m_sensitivitySlider->setValue(m_settings.sensitivityStep[channel]);
    m_editingSensitivity = element;
    floatUnder(m_sensitivitySlider, m_sensitivityLabels[element], m_sensitivityLabels[element]);
    m_sensitivitySlider->show();
    m_sensitivitySlider->raise();
    m_sensitivitySlider->setFocus(Qt::MouseFocusReason);
}

void BiofeedbackPanel::onSensitivitySlider(int step)
{
    if (m_editingSensitivity < 0)
        return;
    const int channel = sensitivityChannelOfElement(m_editingSensitivity);
    m_settings.sensitivityStep[channel] = step;
    m_sensitivityLabels[m_editingSensitivity]->setText(sensitivityText(channel, step));
}

void BiofeedbackPanel::refreshFields()
{
    for (int f = 0; f < kBiofeedbackFunctions; ++f) {
        // Shows every field of m_settings again; floating editors and the typed entry are left
        // alone.
        m_sensorLabels[f]->setText(sensorDisplayName(m_settings.sensor[f]));
        m_valueLabels[f]->setText(biofeedbackValueText(f, m_settings.values[f].start));
        m_valueLabels[f + kBiofeedbackFunctions]->setText(biofeedbackValueText(f, m_settings.values[f].finish));
    }
    for (int k = 0; k < kSensitivityChannels; ++k) {
        const int channel = sensitivityChannelOfElement(k);
        m_sensitivityLabels[k]->setText(sensitivityText(channel, m_settings.sensitivityStep[channel]));
    }
    refreshStandAlone();
}

void BiofeedbackPanel::refreshStandAlone()
{
    for (int e = 0; e < kStandAloneBits; ++e)
        m_bits[e]->setChecked(m_settings.standAlone[e]);
    // A decoded soundTable outside 0..3 is clamped, so the first or last button is checked instead
    // of indexing past the array.
    m_tables[std::clamp(m_settings.soundTable, 0, 3)]->setChecked(true);
}

} // namespace corvane::ui
