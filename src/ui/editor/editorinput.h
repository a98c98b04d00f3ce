#pragma once
// Small readings of input events shared by the parts of the segment editor.

#include "editor/valuekind.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace corvane::ui {

inline PressButton pressButton(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return PressButton::Left;
    if (button == Qt::RightButton)
        return PressButton::Right;
    return PressButton::Other;
}

// The slider stands this far left of its field (1/1440 inch), by kind.
inline int sliderOffsetTwips(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Frequency: return 500;
    case ValueKind::Brightness: return 250;
    case ValueKind::Pitch: return 500;
    case ValueKind::Time: return 600;
    case ValueKind::SegmentNumber: break;
    }
    return 0;
}

// The slider's length by kind (1/1440 inch): longer for the finer ranges.
inline int sliderWidthTwips(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Frequency: return 1500;
    case ValueKind::Brightness: return 1000;
    case ValueKind::Pitch: return 1750;
    case ValueKind::Time: return 2300;
    case ValueKind::SegmentNumber: break;
    }
    return 0;
}

// Focus that leaves a control for another one of the window (not the window
// being deactivated or torn down, where the typed text just stays pending).
inline bool focusMovedInWindow(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

inline int digitOf(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')
        return text[0].unicode() - u'0';
    return -1;
}

} // namespace corvane::ui
