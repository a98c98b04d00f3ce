/*
 * Builds the two read-only panels of real-time viewing: a sensor panel of six value labels and a
 * buffer code panel of twelve byte labels. Sensor labels are stored by channel, not by column, so
 * showReading and applyFade index by channel while the grid follows kSensorColumns order. Every
 * channel 0 to 5 gets a label, as the table lists each one once.
 */
#include "ui/realtime/sensorpanel.h"

#include "link/sensorreceiver.h"

#include <QGridLayout>
#include <QLabel>

namespace corvane::ui {

namespace {

struct Column {
    int channel;
    const char* heading;
};
// Left to right as the panel shows them; the channel is the packet's code - 35.
constexpr Column kSensorColumns[6] = {{1, "EDR 1"}, {4, "EDR 2"}, {0, "Temp 1"},
                                      {3, "Temp 2"}, {2, "Delta t HB1"}, {5, "Delta t HB2"}};

// Every value starts as "0" in a sunken frame; the buffer panel narrows these labels to 30 pixels.
QLabel* makeValueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(60);
    return label;
}

} // namespace

SensorPanel::SensorPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraADCdata"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    auto* title = new QLabel(tr("Sensor readings"), this);
    grid->addWidget(title, 0, 0, 1, 6);
    for (int column = 0; column < 6; ++column) {
        const Column& c = kSensorColumns[column];
        auto* heading = new QLabel(QString::fromLatin1(c.heading), this);
        // Object names carry the channel, not the column: "EDR 2" in column 1 is Label9_4 above
        // ADCInput_4.
        heading->setObjectName(QStringLiteral("Label9_%1").arg(c.channel));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 1, column);
        m_values[c.channel] = makeValueLabel(this, QStringLiteral("ADCInput_%1").arg(c.channel));
        grid->addWidget(m_values[c.channel], 2, column);
    }
}

void SensorPanel::showReading(const SensorReading& reading)
{
    // The channel indexes the labels unchecked, so it must be 0 to 5.
    m_values[reading.channel]->setText(QString::number(reading.value));
}

void SensorPanel::applyFade(const SensorReceiver& receiver)
{
    for (int channel = 0; channel < 6; ++channel) {
        // A stale number takes the panel's face colour, so it disappears.
        QPalette palette = m_values[channel]->palette();
        // Colours come from the panel's palette, not the label's, so a faded label regains its
        // text colour once its channel is visible again.
        const QColor text = receiver.visible(channel) ? this->palette().color(QPalette::WindowText)
                                                       : this->palette().color(QPalette::Window);
        palette.setColor(QPalette::WindowText, text);
        m_values[channel]->setPalette(palette);
    }
}

BufferCodePanel::BufferCodePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraBfrCodeVal"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    struct Heading {
        const char* text;
        int column;
        int span;
    };
    // Columns match byte positions 0 to 11, and two-byte fields span two columns: LFO #1
    // Start/Finish sits over bytes 1 and 2.
    const Heading headings[] = {{"Time", 0, 1},       {"LFO #1 Start/Finish", 1, 2}, {"LF #1 / LF #2 Brite", 3, 2},
                                {"Sound Pitch", 5, 1}, {"XtraBits", 6, 1},            {"Ctrl 1", 7, 1},
                                {"Ctrl 2", 8, 1},      {"Ctrl 3", 9, 1},              {"LFO #2 Start/Finish", 10, 2}};
    int index = 0;
    for (const Heading& h : headings) {
        auto* label = new QLabel(QString::fromLatin1(h.text), this);
        // Headings are numbered in list order, Label31_0 to Label31_8.
        label->setObjectName(QStringLiteral("Label31_%1").arg(index++));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        grid->addWidget(label, 0, h.column, 1, h.span);
    }
    for (int i = 0; i < 12; ++i) {
        m_bytes[i] = makeValueLabel(this, QStringLiteral("Label44_%1").arg(i));
        m_bytes[i]->setMinimumWidth(30);
        grid->addWidget(m_bytes[i], 1, i);
    }
}

void BufferCodePanel::showDeviceBytes(const std::array<std::uint8_t, 12>& bytes)
{
    for (int i = 0; i < 12; ++i)
        m_bytes[i]->setText(QStringLiteral(" ") + QString::number(bytes[i]));
}

} // namespace corvane::ui
