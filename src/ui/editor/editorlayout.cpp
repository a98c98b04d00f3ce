// EditorController, the layout of the main window around the session table.
#include "ui/editor/editorcontroller.h"

#include "editor/sessiongrid.h"
#include "editor/valuekind.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorinput.h"
#include "ui/editor/gridpanel.h"

#include <QCheckBox>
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
    // Once per opened session the window grows or shrinks so that the grid shows
    // the whole session, at most 25 rows and never beyond the screen.
    if (s.tableShown && !m_fittedOnce && !m_window.isMaximized() && !m_window.isMinimized()) {
        m_fittedOnce = true;
        const int wanted = std::clamp(s.segmentCount, kMinVisibleRows, kMaxVisibleRows);
        const int pitch = m_grid->rowPitchPixels();
        // Everything but the grid at its smallest, plus the rows wanted.
        const int others = m_window.minimumSizeHint().height() - m_grid->gridAreaMinimumHeight();
        int height = others + wanted * pitch;
        if (const QScreen* screen = m_window.screen()) {
            const int frame = m_window.frameGeometry().height() - m_window.height();
            const int room = screen->availableGeometry().height() - frame;
            while (height > room && height - pitch >= m_window.minimumHeight())
                height -= pitch;
        }
        if (height != m_window.height())
            m_window.resize(m_window.width(), height);
    }
    const int visible = std::clamp(m_grid->rowsForHeight(), kMinVisibleRows, kMaxVisibleRows);
    m_ws.editor.visibleRows = visible;
    m_grid->setRowCount(filledRows(visible, s.segmentCount), visible, s.segmentCount > visible);
}

} // namespace corvane::ui
