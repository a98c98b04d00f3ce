#pragma once
// Program-wide state of the session manager: the paths every action of the
// dialog works on, the session folder, the include-file flag, and the handlers
// of the actions that other subsystems provide.
//
//   document name            field
//   session folder           sessionFolder (empty: the program folder)
//   SelectedPath             selectedPath
//   DestinationPath          destinationPath
//   include-file flag        includeFileMode (mnuSeshnIncFile, hidden tools mode)
//   open-file-deleted flag   openFileDeleted

#include <QString>
#include <functional>
#include <map>

namespace corvane {

class FileManager;

// What the dialog does after its action button: stay open or close.
enum class ActionOutcome { Stay, Close };

// The body of an action that another subsystem provides (code upload, sound
// tables, the album upload and include file), looked up by the caption of
// cmdFileOption. It runs after SelectedPath has been built.
using ManagerActionHandler = std::function<ActionOutcome(FileManager&)>;

// Captions whose bodies come from other subsystems.
namespace ActionCaption {
inline const QString OpenNewAlbum = QStringLiteral("Open (New) Album");
inline const QString OpenAlbum = QStringLiteral("Open Album");
inline const QString SendToUtilityArea = QStringLiteral("Send to Utility Area");
inline const QString MakeIncFile = QStringLiteral("Make .INC file");
inline const QString SetNewPath = QStringLiteral("Set New Path");
inline const QString UpLoadCode = QStringLiteral("UpLoad Code");
inline const QString ConvertToBinary = QStringLiteral("Convert to binary");
inline const QString ConvertToKR2 = QStringLiteral("Convert to KR2 format");
inline const QString SaveTableAs = QStringLiteral("Save Table As");
inline const QString OpenTable = QStringLiteral("Open Table");
inline const QString SendSoundData = QStringLiteral("Send Sound Data");
inline const QString RenameFile = QStringLiteral("Rename File");
inline const QString DeleteFile = QStringLiteral("Delete File");
inline const QString Open = QStringLiteral("Open");
inline const QString SaveAs = QStringLiteral("Save As");
} // namespace ActionCaption

struct ManagerState {
    QString sessionFolder;
    QString selectedPath;
    QString destinationPath;
    bool includeFileMode = false;
    bool openFileDeleted = false;

    std::map<QString, ManagerActionHandler> actionHandlers;

    void registerAction(const QString& caption, ManagerActionHandler handler)
    {
        actionHandlers[caption] = std::move(handler);
    }
    bool hasAction(const QString& caption) const { return actionHandlers.count(caption) != 0; }
};

} // namespace corvane
