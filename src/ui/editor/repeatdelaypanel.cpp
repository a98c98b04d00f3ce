/*
 * Builds a hidden framed row that edits two settings in place: a 0..10 delay slider, echoed as "N
 * s" in a label, and a check box that disables the slider when checked. open() loads the current
 * settings into the controls before showing the row. Every later change is written straight back
 * to the Settings object held by reference, so Okay only hides the row and there is nothing to
 * undo.
 */
#include "ui/editor/repeatdelaypanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace corvane::ui {

RepeatDelayPanel::RepeatDelayPanel(Settings& settings, QWidget* parent)
    : QFrame(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("fraSegRepeatTime"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    auto* caption = new QLabel(tr("Delay for repeating segments"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    m_delay = new QSlider(Qt::Horizontal, this);
    m_delay->setObjectName(QStringLiteral("sldReptDelay"));
    m_delay->setRange(0, 10);
    m_delay->setPageStep(1);
    m_delay->setTickPosition(QSlider::TicksBelow);
    m_delay->setToolTip(tr("Pause between two passes of a repeated run, in seconds"));
    m_value = new QLabel(this);
    // Sized for the widest text the slider can produce, "10 s", so the row does not shift as the
    // value changes.
    m_value->setMinimumWidth(m_value->fontMetrics().horizontalAdvance(QStringLiteral("10 s")));
    m_noRepeat = new QCheckBox(tr("Don't repeat"), this);
    m_noRepeat->setObjectName(QStringLiteral("chkNoRepeat"));
    m_okay = new QPushButton(tr("Okay"), this);
    m_okay->setObjectName(QStringLiteral("cmdRptSegOkay"));
    m_okay->setDefault(true);
    row->addWidget(caption);
    row->addWidget(m_delay, 1);
    row->addWidget(m_value);
    row->addWidget(m_noRepeat);
    row->addWidget(m_okay);
    hide();

    connect(m_delay, &QSlider::valueChanged, this, [this](int value) {
        m_settings.repeatDelay = value;
        showValue();
    });
    connect(m_noRepeat, &QCheckBox::toggled, this, [this](bool checked) {
        m_settings.noRepeat = checked;
        m_delay->setEnabled(!checked);
    });
    connect(m_okay, &QPushButton::clicked, this, &QWidget::hide);
}

void RepeatDelayPanel::open()
{
    // A stored delay outside the slider's range, say 14, is shown as 10; if that moves the slider,
    // valueChanged also writes 10 back into the settings.
    m_delay->setValue(std::clamp(m_settings.repeatDelay, 0, 10));
    m_noRepeat->setChecked(m_settings.noRepeat);
    m_delay->setEnabled(!m_settings.noRepeat);
    showValue();
    show();
    m_delay->setFocus();
}

void RepeatDelayPanel::showValue()
{
    m_value->setText(tr("%1 s").arg(m_delay->value()));
}

} // namespace corvane::ui
