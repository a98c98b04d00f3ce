#pragma once
// Everything the program keeps for a whole run, owned by one object that main()
// creates and hands by reference to whoever needs it. A test builds its own in
// a temporary folder with fake seams.

#include "app/settingsfile.h"
#include "editor/editorstate.h"
#include "link/devicelink.h"
#include "link/linkstate.h"
#include "link/realtimeviewing.h"
#include "link/segmentrun.h"
#include "link/sensorstream.h"
#include "manager/managerstate.h"
#include "random/randomprefs.h"
#include "seams/clock.h"
#include "seams/prompt.h"
#include "seams/waiter.h"
#include "session/programfolder.h"
#include "session/sessiondocument.h"
#include "session/sessionstate.h"
#include "session/tableedit_state.h"

namespace corvane {

struct Seams {
    Prompt& prompt;
    Waiter& waiter;
    Clock& clock;
    UniformSource& uniform;
};

class Workspace {
public:
    Workspace(const QString& programFolderPath, const Seams& seams);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    ProgramFolder folder;
    Seams seams;
    Settings settings;
    SessionState session;
    SessionDocument document;
    TableEditState tableEdit;
    EditorState editor;
    LinkState link;
    ManagerState manager;
    // Loaded at start-up, rewritten by the preference dialog, read by Randomize.
    RandomPrefs randomPrefs = defaultRandomPrefs();

    // The one device link of the program, and the rules of real-time viewing
    // and runs beside it. main() attaches the port.
    DeviceLink deviceLink;
    SegmentRun segmentRun;
    RealtimeViewing realtime;
    SensorStream sensors;
};

} // namespace corvane
