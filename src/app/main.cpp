// corvane-editor [--home DIR] [FILE.KR2]

#include "app/lifecycle.h"
#include "app/programfolderpath.h"
#include "app/workspace.h"
#include "corvaneversion.h"
#include "instance/instancechannel.h"
#include "sim/portselector.h"
#include "linkserial/serialdeviceport.h"
#include "seams/clock.h"
#include "seams/waiter.h"
#include "ui/app/instancehandoff.h"
#include "ui/app/edithistoryui.h"
#include "ui/app/mainwindow.h"
#include "ui/app/qtprompt.h"
#include "ui/editor/auxeditorsui.h"
#include "ui/editor/editorcontroller.h"
#include "ui/editor/hiddentoolsui.h"
#include "ui/link/linkui.h"
#include "ui/manager/managerui.h"
#include "ui/print/printui.h"
#include "ui/random/randomui.h"
#include "ui/session/tableeditui.h"
#include "ui/sound/soundui.h"
#include "ui/timeline/sensoroverlayui.h"
#include "ui/timeline/timelineui.h"
#include "ui/realtime/realtimeui.h"
#include "ui/realtime/sensorrecordingui.h"
#include "ui/realtime/sensorui.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

using namespace corvane;

namespace {

// The title shown as the help description and as the title of every message box that main()
// raises.
const char* const kProgramTitle = "Corvane Session Editor";

// Takes the usable area of the primary screen, or 1024 by 768 pixels when Qt reports no screen,
// and converts each side to twips for startUp.
QSize screenSizeTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    return {ui::pixelsToTwips(pixels.width()), ui::pixelsToTwips(pixels.height())};
}

PrintFont printerFont()
{
    const QFont font = QApplication::font();
    // pointSizeF() is -1 for a font sized in pixels, so such a font falls back to 10 points;
    // family, bold and italic are taken as they are.
    return {font.family(), font.pointSizeF() > 0 ? font.pointSizeF() : 10.0, font.bold(), font.italic(), 0};
}

// Called on both start paths, so --version prints kProgramVersion, and the names are set before
// anything that depends on the application name runs.
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
}

// Shared by the help path and the windowed path, so the help text lists exactly the options the
// editor accepts.
void describeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QString::fromLatin1(kProgramTitle));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("home"), QStringLiteral("Program folder (default: CORVANE_HOME or the per-user data folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("factory-base"),
                      QStringLiteral("Base folder of the factory session archive's folders (default: the program folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Device behind port number N (1-4): a serial device path or \"sim\" for the "
                                     "built-in simulated unit. Repeatable; overrides CORVANE_PORTS=1=PATH,2=sim."),
                      QStringLiteral("N=PATH")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Session file (.KR2) to open."));
}

// Scans the raw arguments before any application object exists; "--" stops the scan, so in
// "corvane-editor -- --help" the "--help" is a file name and the window starts.
bool asksForHelpOrVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--")
            return false; // what follows are file names
        // The same flags that addHelpOption() and addVersionOption() make QCommandLineParser
        // answer.
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (asksForHelpOrVersion(argc, argv)) {
        // Printing the help or the version needs no display: a core application
        // answers and exits before any window system is touched.
        QCoreApplication core(argc, argv);
        nameApplication();
        QCommandLineParser parser;
        describeOptions(parser);
        // process() prints the help or version text and ends the process itself.
        parser.process(core);
        return 0;
    }
    QApplication app(argc, argv);
    nameApplication();
    // The desktop entry and icon installed with the program.
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane-editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("corvane-editor")));

    QCommandLineParser parser;
    describeOptions(parser);
    // An unknown option or a missing value makes process() report it and exit before any folder is
    // created.
    parser.process(app);

    const QString home = programFolderPath(parser.value(QStringLiteral("home")));
    // mkpath succeeds when the folder already exists; it runs before the folder is used for the
    // instance check or the workspace.
    QDir().mkpath(home);
    ProgramFolder folder{home};
    // The name derives from the folder, so each program folder has one running editor; the same
    // name is used for the hand-over below and for listen() later.
    const QString serverName = instanceServerName(home);
    SingleInstance instance(folder);
    if (!instance.acquired()) {
        // The editor running on this folder opens the file (or comes to the front).
        const QString file = parser.positionalArguments().isEmpty()
                                 ? QString()
                                 : QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
        // Opening means the running editor took the request, so this start exits 0; every other
        // result is shown in a message box and exits 1.
        const HandoffResult handoff = handOverToRunningInstance(serverName, file);
        if (handoff == HandoffResult::Opening)
            return 0;
        QMessageBox::information(nullptr, QString::fromLatin1(kProgramTitle),
                                 handoffFailedText(alreadyRunningText(QString::fromLatin1(kProgramTitle)), handoff, file));
        return 1;
    }

    // These seams are declared before the workspace, so they are destroyed after it.
    ui::QtPrompt prompt;
    EventLoopWaiter waiter;
    SteadyClock clock;
    SeededUniformSource uniform;
    Workspace workspace(home, Seams{prompt, waiter, clock, uniform});

    startUp(workspace, screenSizeTwips(), printerFont());

    ui::MainWindow window(workspace);
    prompt.setParent(&window);
    // Without --factory-base the program folder is also the factory base.
    window.setFactoryBaseFolder(parser.isSet(QStringLiteral("factory-base"))
                                    ? parser.value(QStringLiteral("factory-base"))
                                    : home);
    // Subsystem installers run here, each adding its panels and commands.
    ui::installEditHistoryUi(window);
    ui::installTableEditUi(window);
    // The returned controller is needed by the aux, hidden-tools, realtime and timeline
    // installers, so the editor is installed before them.
    ui::EditorController* editorUi = ui::installEditorUi(window);
    ui::installAuxEditorsUi(window, *editorUi);
    ui::installHiddenToolsUi(window, *editorUi);
    // Takes the --port values, which the help text says override CORVANE_PORTS; a bad map only
    // raises a warning, and start-up continues with ports.map.
    const PortMapResult ports = portMapFromEnvironment(parser.values(QStringLiteral("port")));
    if (!ports.error.isEmpty()) {
        QMessageBox::warning(nullptr, QString::fromLatin1(kProgramTitle), ports.error);
    }
    PortSelector devicePort(ports.map, std::make_unique<SerialDevicePort>(ports.map), clock);
    // CORVANE_SIM_SENSORS=HZ: the simulated unit passes on sensor readings at HZ per second.
    devicePort.sim().setSensorRate(qEnvironmentVariable("CORVANE_SIM_SENSORS").toDouble());
    // CORVANE_SIM_REPLAY=REC.csv: it replays a sensor recording instead.
    if (const QString replay = qEnvironmentVariable("CORVANE_SIM_REPLAY"); !replay.isEmpty()) {
        QString error;
        // The replay runs at factor 1.0; a failed replay shows the error and start-up carries on.
        if (!devicePort.sim().replayRecording(replay, 1.0, &error))
            QMessageBox::warning(nullptr, QString::fromLatin1(kProgramTitle),
                                 QStringLiteral("CORVANE_SIM_REPLAY: %1").arg(error));
    }
    // The port is attached before installLinkUi runs.
    workspace.deviceLink.attachPort(devicePort);
    ui::installLinkUi(window);
    ui::installManagerUi(window);
    // The lambda reads hiddenToolsMode at each call rather than once; it captures the workspace by
    // reference, which outlives app.exec() in this scope.
    ui::installSoundUi(window, [&workspace] { return workspace.editor.hiddenToolsMode; });
    ui::installRandomUi(window);
    ui::installPrintUi(window);
    ui::SensorUi* sensorUi = ui::installSensorUi(window);
    ui::installSensorRecordingUi(window);
    ui::installRealtimeUi(window, *editorUi, sensorUi);
    ui::installTimelineUi(window, *editorUi);
    ui::installSensorOverlayUi(window);

    window.applyWindowSettings();
    window.show();
    // The afterStartUp hooks run only after settings are applied and the window is shown.
    for (const auto& hook : window.hooks().afterStartUp)
        hook();
    // The server starts only once the window is up, so a handed file always has a window to open
    // in; a failed listen is logged and the editor keeps running.
    InstanceServer handoffServer([&window](const QString& path) { return ui::takeHandedFile(window, path); });
    if (!handoffServer.listen(serverName))
        qWarning("corvane-editor: later starts cannot hand files to this one: %s",
                 qPrintable(handoffServer.errorString()));
    // Only the first positional argument is opened.
    if (!parser.positionalArguments().isEmpty())
        window.openSessionFile(parser.positionalArguments().constFirst());
    return app.exec();
}
