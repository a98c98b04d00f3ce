#pragma once
// The main window with the grid and segment editor, the table commands and the
// undo history installed, on a session of `segments` regular segments, shown
// offscreen: the benchmarks of editor actions time real window work.

#include "app/lifecycle.h"
#include "support/testworkspace.h"
#include "ui/app/edithistoryui.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/editorcontroller.h"
#include "ui/session/tableeditui.h"

#include <QCoreApplication>
#include <memory>

namespace corvane::bench {

struct EditorWindow {
    test::TestWorkspace tw;
    std::unique_ptr<ui::MainWindow> window;
    ui::EditorController* editor = nullptr;
    ui::EditHistoryUi* history = nullptr;

    explicit EditorWindow(int segments)
    {
        test::writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<ui::MainWindow>(*tw);
        history = ui::installEditHistoryUi(*window);
        ui::installTableEditUi(*window);
        editor = ui::installEditorUi(*window);
        window->show();
        const QString path = tw.path(QStringLiteral("bench.KR2"));
        test::writeSession(path, test::regularSegments(segments));
        window->openSessionFile(path);
        QCoreApplication::processEvents(); // the window fits the session it opened
        // Then a window of an everyday size, so that each frame paints a full grid.
        window->resize(1100, 1000);
        QCoreApplication::processEvents();
    }
    // The events of one change processed: what changed is painted, as the next
    // frame on screen would be.
    static void nextFrame() { QCoreApplication::processEvents(); }
    void select(int first, int last)
    {
        tw->session.selectionStart = first;
        tw->session.selectionFinish = last;
    }
};

} // namespace corvane::bench
