/*
 * Provides two helpers for the auxiliary panels. ClickLabel emits clicked on an enabled left
 * press. SliderEntry watches both a slider and an entry box through one event filter. A digit or
 * '.' typed on the slider opens the hidden entry under it and appends to it. Backspace, Enter and
 * Escape then edit, commit or drop the text. While the entry is visible, it counts as a pending
 * value.
 */
#include "ui/editor/auxwidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace corvane::ui {

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    // Only a left press on an enabled label emits; the base handler runs for every press.
    if (event->button() == Qt::LeftButton && isEnabled())
        emit clicked();
    QLabel::mousePressEvent(event);
}

SliderEntry::SliderEntry(QSlider* slider, QLineEdit* entry, QObject* parent)
    : QObject(parent), m_slider(slider), m_entry(entry)
{
    // The entry starts hidden, because its visibility is what marks a typed value as pending.
    m_entry->hide();
    m_slider->installEventFilter(this);
    m_entry->installEventFilter(this);
}

void SliderEntry::commit()
{
    if (!m_entry->isVisible())
        return;
    const QString text = m_entry->text();
    // The entry is hidden and cleared before the signal fires, so a handler that calls commit
    // again finds nothing pending. Text made only of spaces is dropped without a signal.
    drop();
    if (!text.trimmed().isEmpty())
        emit committed(text);
}

void SliderEntry::drop()
{
    m_entry->hide();
    m_entry->clear();
}

bool SliderEntry::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the box commits and is consumed.
    if (watched == m_entry && event->type() == QEvent::MouseButtonPress) {
        commit();
        return true;
    }
    if (watched == m_entry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            drop();
            return true;
        }
        // Other keys reach the entry normally.
        return false;
    }
    if (watched == m_slider && event->type() == QEvent::KeyPress)
        return sliderKey(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool SliderEntry::sliderKey(QKeyEvent* event)
{
    const int key = event->key();
    const QString text = event->text();
    // Only a single typed digit or '.' opens the entry. move uses the slider's position in its own
    // parent, so the entry lands under the slider only when both share a parent.
    if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.'))) {
        if (!m_entry->isVisible()) {
            m_entry->clear();
            m_entry->move(m_slider->x(), m_slider->y() + m_slider->height());
            m_entry->show();
            m_entry->raise();
        }
        m_entry->setText(m_entry->text() + text);
        return true;
    }
    if (m_entry->isVisible() && key == Qt::Key_Backspace) {
        // chopped(0) on empty text leaves it empty rather than failing.
        m_entry->setText(m_entry->text().chopped(m_entry->text().isEmpty() ? 0 : 1));
        return true;
    }
    if (m_entry->isVisible() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        commit();
        return true;
    }
    if (m_entry->isVisible() && key == Qt::Key_Escape) {
        drop();
        return true;
    }
    // With no callback, or a step of 0 or less, the key is not consumed and the slider's own arrow
    // handling runs. Example: step 5 at value 20 with Right gives 25, and QSlider keeps it within
    // its range.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && arrowStep) {
        const int step = arrowStep(event->modifiers());
        if (step > 0) {
            m_slider->setValue(m_slider->value() + (key == Qt::Key_Right ? step : -step));
            return true;
        }
    }
    return false;
}

} // namespace corvane::ui
