/*
 * SelectBoundaryPanel is a hidden frame holding a row with two six-character boxes, OK and Cancel.
 * The panel filters key presses in both boxes to move between them, press OK or close. open()
 * empties the boxes and focuses the first one. OK hides the panel and emits the raw texts without
 * checking them, so parsing is left to whoever connects to accepted. Cancel and Escape only hide
 * it, and no signal goes out.
 */
#include "ui/session/selectboundarypanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::ui {

SelectBoundaryPanel::SelectBoundaryPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraSelctSegs"));
    setFrameShape(QFrame::StyledPanel);

    auto makeBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(6);
        // Each box is sized for five zeros plus a 16 pixel margin, although it accepts six
        // characters.
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
        // The panel watches its own boxes; see eventFilter for the keys it takes.
        box->installEventFilter(this);
        return box;
    };
    m_start = makeBox("txtStrtSeg");
    m_finish = makeBox("txtFinSeg");
    auto* startLabel = new QLabel(tr("&Start segment:"), this);
    startLabel->setBuddy(m_start);
    auto* finishLabel = new QLabel(tr("&Finish segment:"), this);
    finishLabel->setBuddy(m_finish);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOkSB"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancelSB"));

    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(tr("Select segments"), this));
    row->addSpacing(8);
    row->addWidget(startLabel);
    row->addWidget(m_start);
    row->addWidget(finishLabel);
    row->addWidget(m_finish);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    row->addStretch(1);

    connect(m_ok, &QPushButton::clicked, this, &SelectBoundaryPanel::accept);
    // Cancel emits nothing; the texts are simply left behind and cleared by the next open().
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void SelectBoundaryPanel::open()
{
    // Both boxes are cleared on every open, so values from an earlier use never come back.
    m_start->clear();
    m_finish->clear();
    show();
    raise();
    m_start->setFocus(Qt::OtherFocusReason);
}

void SelectBoundaryPanel::accept()
{
    // Hiding comes before the emit, so a connected slot that shows the panel again is not undone
    // afterwards.
    hide();
    emit accepted(m_start->text(), m_finish->text());
}

bool SelectBoundaryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two boxes are handled here; everything else gets the frame's default
    // treatment.
    if (event->type() != QEvent::KeyPress || (watched != m_start && watched != m_finish))
        return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab counts only with no modifier, so Shift+Tab keeps Qt's normal backward focus move.
    const bool forward = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                         || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
                         || key->key() == Qt::Key_Down;
    // Escape closes the panel from either box and is eaten, so it does not reach an enclosing
    // dialog.
    if (key->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    if (watched == m_start && forward) {
        m_finish->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == m_finish && forward) {
        // click() emits clicked, so Enter in the finish box goes through accept exactly as a mouse
        // click on OK does.
        m_ok->click();
        return true;
    }
    // Up in the start box is not handled here and falls through to the default handling.
    if (watched == m_finish && key->key() == Qt::Key_Up) {
        m_start->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace corvane::ui
