#pragma once
// Small widgets the biofeedback and supplemental command panels share: a label
// that acts on a press, and the typed entry of a floating value slider.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QSlider>
#include <functional>

namespace corvane::ui {

// A value label that the user clicks to edit it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Digits typed on a floating slider collect in an entry box under it; Enter or
// a click on the box commits them, Escape drops them. Left and Right arrows
// step the slider by what `arrowStep` gives for the held modifiers (0: the
// slider's own handling).
class SliderEntry : public QObject {
    Q_OBJECT
public:
    SliderEntry(QSlider* slider, QLineEdit* entry, QObject* parent = nullptr);

    std::function<int(Qt::KeyboardModifiers)> arrowStep;

    bool pending() const { return m_entry->isVisible(); }
    // Commits a pending entry (committed is emitted with its text) and hides it.
    void commit();
    void drop();

signals:
    void committed(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool sliderKey(QKeyEvent* event);

    QSlider* m_slider;
    QLineEdit* m_entry;
};

} // namespace corvane::ui
