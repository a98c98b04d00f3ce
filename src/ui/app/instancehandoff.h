#pragma once
// The running editor's side of a second start on the same program folder (see
// instance/instancechannel.h): the file handed over opens in this window as if
// the user had opened it here.

#include "instance/handoffrequest.h"

#include <QString>

namespace corvane::ui {

class MainWindow;

// Brings the window to the front and opens `path` once the answer is on its way;
// an open session is closed first, with the usual question when it has changes.
// An empty path only brings the window to the front. While a dialog is open the
// editor is busy and leaves the file alone.
HandoffAnswer takeHandedFile(MainWindow& window, const QString& path);

} // namespace corvane::ui
