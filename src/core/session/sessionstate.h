#pragma once
// State of the open session, shared by every part of the program.
//
//   document name            field
//   CurrentSessionPath       currentSessionPath
//   CurrentSessionName       currentSessionName
//   BackupPath               backupPath
//   (the backup holds the last saved state)  backupValid
//   SegmentCount             segmentCount
//   SegmentInEditor          segmentInEditor
//   SessionModified          sessionModified
//   SoftOnPending            (local to the normalize loops, see NormalizeContext)
//   InsertInProgress         insertInProgress
//   SegmentRunActive         segmentRunActive
//   chosen-file state        fileChosen
//   lblStrtSeg / lblFinSeg   selectionStart / selectionFinish
//   Insert / Delete / Paste  insertEnabled / deleteEnabled / pasteEnabled (menu and toolbar twins)

#include <QString>

namespace corvane {

struct SessionState {
    QString currentSessionPath;
    QString currentSessionName = QStringLiteral("New.KR2");
    QString backupPath;
    // The backup holds the session as it was last opened or saved. Without it
    // "No" on close cannot undo anything, and says so.
    bool backupValid = false;
    int segmentCount = 0;
    int segmentInEditor = 1;
    bool sessionModified = false;
    bool fileChosen = false;
    bool insertInProgress = false;
    bool segmentRunActive = false;

    int selectionStart = 1;
    int selectionFinish = 1;

    // The session table is shown: a well-formed session is open.
    bool tableShown = false;
    // A session file is held open (it may have failed validation).
    bool sessionOpen = false;
    // The open session is shown from a copy: its file may not be written.
    bool readOnly = false;

    bool insertEnabled = false;
    bool deleteEnabled = false;
    bool pasteEnabled = false;
};

} // namespace corvane
