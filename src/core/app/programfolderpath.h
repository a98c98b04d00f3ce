#pragma once
// Where the program folder is: the --home option when given, else CORVANE_HOME,
// else the editor's per-user data folder (~/.local/share/Corvane/Corvane on
// Linux). The editor and the command line find it the same way.

#include <QString>

namespace corvane {

QString programFolderPath(const QString& homeOption);

} // namespace corvane
