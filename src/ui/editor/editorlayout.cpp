// EditorController, the layout of the main window around the session table.
#include "ui/editor/editorcontroller.h"

#include "editor/sessiongrid.h"
#include "editor/valuekind.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorinput.h"
#include "ui/editor/gridpanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>

#include <algorithm>

namespace corvane::ui {

void EditorController::LayoutMainWindow()
{
    const SessionState& s = m_ws.session;
    // Once per opened session the window is fitted to it, after the panels
    // that come with a session (the timeline) have taken their places.
    if (s.tableShown && !m_fittedOnce) {
        m_fittedOnce = true;
        QMetaObject::invokeMethod(this, &EditorController::fitWindowToSession, Qt::QueuedConnection);
    }
    const int visible = std::max(m_grid->rowsShown(), kMinVisibleRows);
    m_ws.editor.visibleRows = visible;
    m_grid->setSliderShown(s.segmentCount > visible);
}

void EditorController::fitWindowToSession()
{
    // The window grows or shrinks so that the grid shows the session: as many
    // rows as it has, at most the rows the user last sized the window to (3..25,
    // kept in the settings), never beyond the screen. After that the grid shows
    // as many rows as the window gives it.
    const SessionState& s = m_ws.session;
    if (!s.tableShown || m_window.isMaximized() || m_window.isMinimized() || m_window.isFullScreen())
        return;
    const int wanted = std::clamp(s.segmentCount, kMinVisibleRows, m_rowsWanted);
    GridView* view = m_grid->grid();
    const int pitch = view->rowHeight();
    // The grid asks for the rows wanted; at the height of its size hint the
    // window gives every panel what it asks for.
    view->setRowsWanted(wanted);
    // The layouts from the grid up to the window forget their cached hints, so
    // that the hint below counts the rows wanted and the panels shown now.
    QWidget* central = m_window.centralWidget();
    // (activate() also refreshes the layouts nested inside each one.)
    for (QWidget* w = view; w; w = w == central ? nullptr : w->parentWidget()) {
        w->updateGeometry();
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
    int height = m_window.height() + central->sizeHint().height() - central->height();
    if (const QScreen* screen = m_window.screen()) {
        const int frame = m_window.frameGeometry().height() - m_window.height();
        const int room = screen->availableGeometry().height() - frame;
        while (height > room && height - pitch >= m_window.minimumHeight())
            height -= pitch;
    }
    height = std::max(height, m_window.minimumSizeHint().height());
    m_fitHeight = height;
    if (height != m_window.height())
        m_window.resize(m_window.width(), height);
}

void EditorController::rememberRowsIfUserSized()
{
    // Our own fitting leaves the window at about the height it asked for (a
    // window manager may round it); a height a row or more away from it, with
    // the grid shown, is the user's choice.
    if (!m_ws.session.tableShown || m_fitHeight < 0 || m_window.isMaximized() || m_window.isMinimized()
        || std::abs(m_window.height() - m_fitHeight) < m_grid->grid()->rowHeight())
        return;
    m_rowsWanted = std::clamp(m_grid->rowsShown(), kMinVisibleRows, kMaxVisibleRows);
}

} // namespace corvane::ui
