// corvane upload ALBUM.KA2 --area primary|utility | --erase-utility, and
// corvane include ALBUM.KA2 -o FILE.inc: an album sent to the unit's session
// memory, or written as an include file, by the same build as the session
// manager's "Send to Utility Area", "Send to Primary Area" and "Make .INC file".
// The session files are refreshed and written back exactly as there.

#include "clicommand.h"
#include "portsession.h"

#include "link/devicelink.h"
#include "manager/album.h"
#include "manager/codeupload.h"
#include "manager/managermessages.h"
#include "manager/selectedname.h"
#include "manager/sessionupload.h"
#include "seams/waiter.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace corvane::cli {
namespace {

// Implements three commands. upload and include expand an album into session paths with
// albumSessions and hand them to BuildSessionUpload, and upload-code sends a code image through
// SendCodeImageFile. Each send is written as a SendOnLink callback that sendOrPrint runs either on
// a real PortSession or on a DeviceLink bound to a FrameRecorderPort, where FramePrintingWaiter
// drives PacingTick itself and prints each frame in hex. Exit codes come from exitFor or from the
// code-send outcome. This helper prints a usage text on stderr and returns ExitUsage.
int usage(const QString& text)
{
    printError({}, text);
    return ExitUsage;
}

// Shows a manager message as "title: text" on stderr, with no question asked.
void printMessage(const PromptMessage& m)
{
    printError(m.title, m.text);
}

// The sessions of an album file; a line without a folder names a session
// beside the album. nullopt (after the message) when the album cannot be read.
std::optional<QStringList> albumSessions(const QString& albumPath)
{
    const AlbumFile album = readAlbumFile(albumPath);
    // A missing album and one that exists but failed to read get different texts under the same
    // title, and both end the command.
    if (!album.exists || !album.error.isEmpty()) {
        printError(QStringLiteral("File read ERROR!"),
                   album.exists ? album.error : QStringLiteral("%1: no such file").arg(albumPath));
        return std::nullopt;
    }
    const QString albumFolder = QFileInfo(albumPath).absolutePath();
    QStringList sessions;
    for (const QString& line : album.lines) {
        // An empty line fails the whole album rather than being skipped.
        if (line.isEmpty()) {
            printMessage(ManagerMessages::unexpectedSessionName());
            return std::nullopt;
        }
        // For example, the line "intro.ks" in /x/a.KA2 becomes buildSelectedPath("/x",
        // "intro.ks"), while a line that has a folder part is kept as written.
        const SplitPath split = splitAtLastSeparator(line);
        sessions << (split.folder.isEmpty() ? buildSelectedPath(albumFolder, line) : line);
    }
    return sessions;
}

int exitFor(SessionUploadOutcome outcome)
{
    // Sent, Erased and IncludeWritten mean success. Stopped, Aborted and any value outside the
    // switch fall through to ExitFailed.
    switch (outcome) {
    case SessionUploadOutcome::Sent:
    case SessionUploadOutcome::Erased:
    case SessionUploadOutcome::IncludeWritten: return ExitOk;
    case SessionUploadOutcome::Stopped:
    case SessionUploadOutcome::Aborted: break;
    }
    return ExitFailed;
}

// A port that is always open and keeps what the pacing tick writes, so that
// --frames prints the frames exactly as they would leave for the unit.
class FrameRecorderPort : public DevicePort {
public:
    // Opening always succeeds and only records the number, and the path is ignored, so --frames
    // needs no device.
    int open(int portNumber, const QString&) override
    {
        m_portNumber = portNumber;
        return PortOpened;
    }
    void close() override {}
    bool isOpen() const override { return true; }
    int portNumber() const override { return m_portNumber; }
    qint64 bytesToWrite() override { return 0; }
    // Appends, so everything written during one tick is joined into one printed line.
    void write(const QByteArray& bytes) override { m_written += bytes; }
    qint64 bytesAvailable() const override { return 0; }
    QByteArray read(qint64) override { return {}; }
    void setDtr(bool) override {}
    void setRts(bool) override {}
    void discardOutput() override {}
    void discardInput() override {}
    QString describe(int) const override { return QStringLiteral("frame printer"); }

    // The bytes of the frame the last tick sent, if it sent one.
    QByteArray takeFrame() { return std::exchange(m_written, {}); }

private:
    // Starts at 1 so that portNumber() has a value even before open is called.
    int m_portNumber = 1;
    // Filled by write and emptied by takeFrame after each tick.
    QByteArray m_written;
};

// Runs the pacing tick itself between checks and prints each frame it sends.
class FramePrintingWaiter : public Waiter {
public:
    FramePrintingWaiter(FrameRecorderPort& port) : m_port(port) {}
    // Must be set before anything waits or flush runs, since tick uses it directly; printFrames
    // sets it right after building the link.
    DeviceLink* link = nullptr;

    // Each failed check runs one pacing tick instead of waiting on an event loop, so frames are
    // produced as fast as the link queues them. abortWaits is read between ticks and ends the wait
    // with false.
    bool waitUntil(const std::function<bool()>& condition, const bool& abortWaits) override
    {
        while (!condition()) {
            if (abortWaits)
                return false;
            tick();
        }
        return true;
    }
    // Sends whatever is still queued.
    void flush()
    {
        // A frame of command 1, 5 or 19 holds the next one back for a tick.
        while (link->state().queueCount > 0 || link->state().holdOffTicks > 0)
            tick();
    }

private:
    // hexPairs formats the recorded bytes, and a tick that wrote nothing prints no line.
    void tick()
    {
        link->PacingTick();
        if (const QByteArray frame = m_port.takeFrame(); !frame.isEmpty())
            printOut(hexPairs(frame));
    }
    FrameRecorderPort& m_port;
};

// What a command sends on the link: its exit status, and the line printed
// once the port has closed after a send that succeeded.
struct Sent {
    // Defaults to failure, so a Sent built without an exit code never reports success.
    int exitCode = ExitFailed;
    // Only sendOverPort prints it. printFrames drops it, so that stdout holds nothing but frame
    // lines.
    QString doneLine;
};
using SendOnLink = std::function<Sent(DeviceLink&)>;

// Builds a fresh LinkState and DeviceLink on the recorder port and wires the waiter to the link
// before the port is opened or anything can wait. After the send, flush keeps ticking, so frames
// that are still queued when the callback returns are printed as well.
int printFrames(StderrPrompt& prompt, const SendOnLink& send)
{
    FrameRecorderPort port;
    FramePrintingWaiter waiter(port);
    LinkState state;
    DeviceLink link(state, waiter, prompt);
    waiter.link = &link;
    link.attachPort(port);
    link.OpenDevicePort();
    const Sent sent = send(link);
    waiter.flush();
    return sent.exitCode;
}

// The progress of the pacing tick as one line on stderr, redrawn in place.
void showProgress(const UploadProgressView& view, const UploadProgress& upload, int queueCount, int& lastShown)
{
    // Redraws only when the bar value changes, so each percentage is written once however many
    // ticks report it. Because lastShown starts at -1, the first visible report is always drawn.
    if (!view.visible || view.barValue == lastShown)
        return;
    lastShown = view.barValue;
    // Frames sent are those queued minus those still waiting. For example, 40 queued with 15 left
    // shows 25/total.
    const int sent = upload.queued - queueCount;
    // The leading \r returns to the start of the line, so each update overwrites the previous one.
    std::fprintf(stderr, "\r%s %3d%% (%d/%d frames)", qPrintable(view.label), view.barValue, sent, upload.total);
    std::fflush(stderr);
}

int sendOverPort(const QString& portOption, StderrPrompt& prompt, const SendOnLink& send)
{
    // readPortOption has already printed what was wrong with the option.
    const std::optional<PortChoice> choice = readPortOption(portOption);
    if (!choice)
        return ExitUsage;
    // Stays -1 unless a progress line was drawn, and tells the code below whether that line needs
    // a closing newline.
    int lastShown = -1;
    PortSession session(*choice, prompt);
    QObject::connect(&session.link(), &DeviceLink::uploadProgress, [&](const UploadProgressView& view) {
        showProgress(view, session.state().upload, session.state().queueCount, lastShown);
    });
    // Uploads open at 19200 baud. On failure the link has already reported which port and why, so
    // nothing is added here.
    if (!session.open(DeviceBaud::Upload19200))
        return ExitFailed;
    const Sent sent = send(session.link());
    // Closed whether or not the send succeeded.
    session.link().CloseDevicePort();
    if (lastShown >= 0)
        std::fputs("\n", stderr);
    // A failed send prints nothing on stdout. A successful one prints the done line followed by "
    // on " and the port's path.
    if (sent.exitCode == ExitOk && !sent.doneLine.isEmpty())
        printOut(sent.doneLine + QStringLiteral(" on ") + session.path());
    return sent.exitCode;
}

// Sends (or prints) with --port or --frames, whichever was given.
int sendOrPrint(const QCommandLineParser& p, StderrPrompt& prompt, const SendOnLink& send)
{
    // Both callers reject having both or neither of --frames and --port, so exactly one branch
    // applies.
    if (p.isSet(QStringLiteral("frames")))
        return printFrames(prompt, send);
    return sendOverPort(p.value(QStringLiteral("port")), prompt, send);
}

int runUpload(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Send the sessions of an album to the unit's session memory, as \"Send to Primary Area\" or \"Send to "
        "Utility Area\" of the session manager does: every session file is checked, refreshed and written back, "
        "and a file that fails is left out with its message. --erase-utility sends the erase of the utility area "
        "instead. With --frames the frames of the upload are printed, one per line, instead of being sent."));
    p.addPositionalArgument(QStringLiteral("ALBUM"), QStringLiteral("Album file (.KA2)."), QStringLiteral("[ALBUM.KA2]"));
    p.addOption({QStringLiteral("area"), QStringLiteral("The area of session memory: primary or utility."),
                 QStringLiteral("primary|utility")});
    p.addOption({QStringLiteral("erase-utility"), QStringLiteral("Erase the utility area (no album).")});
    p.addOption({QStringLiteral("port"), QStringLiteral("Send on port number N, the serial device PATH."), QStringLiteral("N=PATH")});
    p.addOption({QStringLiteral("frames"), QStringLiteral("Print the frames instead of sending them.")});
    int exitCode = ExitOk;
    if (!parseOrExit(p, args, exitCode))
        return exitCode;
    const QString usageText = QStringLiteral(
        "usage: corvane upload ALBUM.KA2 --area primary|utility (--port N=PATH | --frames)\n"
        "       corvane upload --erase-utility (--port N=PATH | --frames)");
    const QStringList positional = p.positionalArguments();
    const bool erase = p.isSet(QStringLiteral("erase-utility"));
    const bool frames = p.isSet(QStringLiteral("frames"));
    const QString area = p.value(QStringLiteral("area"));
    // Equal flags mean both or neither of --frames and --port were given.
    if (frames == p.isSet(QStringLiteral("port")))
        return usage(usageText);
    // Erasing takes no album and no --area. Otherwise one album and an area of exactly "primary"
    // or "utility" are required, so "--area Primary" fails the case-sensitive compare.
    if (erase ? (!positional.isEmpty() || p.isSet(QStringLiteral("area")))
              : (positional.size() != 1 || (area != QLatin1String("primary") && area != QLatin1String("utility"))))
        return usage(usageText);

    // Stays empty for the erase. request.paths points at it in both cases, and it lives until
    // sendOrPrint has run the callback and returned.
    QStringList sessions;
    if (!erase) {
        const std::optional<QStringList> read = albumSessions(positional[0]);
        if (!read)
            return ExitFailed;
        // An album with no sessions stops here, and the message points to --erase-utility instead.
        if (read->isEmpty()) {
            printError({}, QStringLiteral("%1 holds no sessions; use --erase-utility to erase the utility area.")
                               .arg(positional[0]));
            return ExitFailed;
        }
        sessions = *read;
    }
    SessionUploadRequest request;
    request.paths = &sessions;
    // --erase-utility always targets the utility area.
    request.area = (erase || area == QLatin1String("utility")) ? UploadArea::Utility : UploadArea::Primary;
    StderrPrompt prompt;
    // The only question of an upload is the erase of the utility area.
    prompt.setDefaultAnswer(erase ? PromptAnswer::Yes : PromptAnswer::No);
    // request and prompt are captured by reference. Both outlive the call, because sendOrPrint
    // runs the callback before it returns.
    return sendOrPrint(p, prompt, [&request, &prompt, erase](DeviceLink& link) {
        const SessionUploadOutcome outcome = BuildSessionUpload(request, &link, prompt);
        const QString area = request.area == UploadArea::Primary ? QStringLiteral("the primary area")
                                                                 : QStringLiteral("the utility area");
        // The count is the number of paths in the request. For example, an album of three lines
        // sent with --area utility gives "sent 3 sessions to the utility area".
        return Sent{exitFor(outcome), erase ? QStringLiteral("erased ") + area
                                            : QStringLiteral("sent %1 sessions to %2").arg(request.paths->size()).arg(area)};
    });
}

// Works like runUpload but with no link. BuildSessionUpload gets nullptr for the link and
// includeFile set, and it writes the text file named by -o. Only the IncludeWritten outcome prints
// the "wrote" line.
int runInclude(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Write the include file of an album, as \"Make .INC file\" of the session manager does: the album's "
        "layout in the unit's session memory as assembler text. Every session file is checked, refreshed and "
        "written back, and a file that fails is left out with its message."));
    p.addPositionalArgument(QStringLiteral("ALBUM"), QStringLiteral("Album file (.KA2)."), QStringLiteral("ALBUM.KA2"));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("The include file to write."),
                 QStringLiteral("FILE.inc")});
    int exitCode = ExitOk;
    if (!parseOrExit(p, args, exitCode))
        return exitCode;
    const QStringList positional = p.positionalArguments();
    if (positional.size() != 1 || p.value(QStringLiteral("output")).isEmpty())
        return usage(QStringLiteral("usage: corvane include ALBUM.KA2 -o FILE.inc"));
    std::optional<QStringList> sessions = albumSessions(positional[0]);
    if (!sessions)
        return ExitFailed;
    if (sessions->isEmpty()) {
        printError({}, QStringLiteral("%1 holds no sessions.").arg(positional[0]));
        return ExitFailed;
    }
    SessionUploadRequest request;
    // Points into the optional's value, which lives until this function returns.
    request.paths = &*sessions;
    request.includeFile = true;
    request.includePath = p.value(QStringLiteral("output"));
    StderrPrompt prompt;
    const SessionUploadOutcome outcome = BuildSessionUpload(request, nullptr, prompt);
    if (outcome == SessionUploadOutcome::IncludeWritten)
        printOut(QStringLiteral("wrote %1 with %2 sessions").arg(request.includePath).arg(sessions->size()));
    return exitFor(outcome);
}


// "C0DEA4EA": the four bytes of the code-area message.
std::optional<std::array<std::uint8_t, 4>> codeAreaValue(const QString& text)
{
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    // Accepts only eight characters that decode to four bytes and re-encode to the same text,
    // ignoring case. The round trip through toHex rejects any text that fromHex would have read
    // differently.
    if (text.size() != 8 || bytes.size() != 4 || bytes.toHex().compare(text.toLatin1(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::array<std::uint8_t, 4> value{};
    // The four bytes are copied in the order they were written, so the first digit pair becomes
    // value[0].
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 4, value.begin());
    return value;
}

int runUploadCode(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Send a code image to the unit section by section, as \"UpLoad Code\" of the session manager does: "
        "the session sections, the code sections and the default user preferences, as chosen (all three "
        "when none is named). With --frames the frames are printed, one per line, instead of being sent."));
    p.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("Code image (.kts)."), QStringLiteral("IMAGE.kts"));
    p.addOption({QStringLiteral("sessions"), QStringLiteral("Send the session sections (\"Send Session Data\").")});
    p.addOption({QStringLiteral("code"), QStringLiteral("Send the code sections (\"Send New Code\").")});
    p.addOption({QStringLiteral("prefs"), QStringLiteral("Send the default user preferences.")});
    p.addOption({QStringLiteral("code-area"), QStringLiteral("The code-area value, eight hexadecimal digits."),
                 QStringLiteral("HEX8")});
    p.addOption({QStringLiteral("port"), QStringLiteral("Send on port number N, the serial device PATH."), QStringLiteral("N=PATH")});
    p.addOption({QStringLiteral("frames"), QStringLiteral("Print the frames instead of sending them.")});
    int exitCode = ExitOk;
    if (!parseOrExit(p, args, exitCode))
        return exitCode;
    const QString usageText = QStringLiteral(
        "usage: corvane upload-code IMAGE.kts [--sessions] [--code] [--prefs] [--code-area HEX8] (--port N=PATH | --frames)");
    const QStringList positional = p.positionalArguments();
    if (positional.size() != 1 || p.isSet(QStringLiteral("frames")) == p.isSet(QStringLiteral("port")))
        return usage(usageText);
    std::array<std::uint8_t, 4> codeArea = kCodeAreaValue;
    if (p.isSet(QStringLiteral("code-area"))) {
        const auto value = codeAreaValue(p.value(QStringLiteral("code-area")));
        if (!value)
            return usage(QStringLiteral("--code-area takes eight hexadecimal digits, as C0DEA4EA."));
        codeArea = *value;
    }
    CodeSendChoice choice{p.isSet(QStringLiteral("sessions")), p.isSet(QStringLiteral("code")),
                          p.isSet(QStringLiteral("prefs"))};
    // When none of --sessions, --code and --prefs is named, the choice falls back to a
    // default-constructed CodeSendChoice, which the help text describes as sending all three.
    if (!choice.sessions && !choice.code && !choice.preferences)
        choice = CodeSendChoice{};
    const QString image = positional[0];
    // Checked before any port is opened, so a missing image fails without touching the device.
    if (!QFileInfo(image).isFile()) {
        printError(QStringLiteral("File read ERROR!"), QStringLiteral("%1: no such file").arg(image));
        return ExitFailed;
    }
    StderrPrompt prompt;
    return sendOrPrint(p, prompt, [&](DeviceLink& link) {
        const CodeSendOutcome outcome = SendCodeImageFile(link, image, choice, codeArea);
        // Any outcome other than Sent exits with ExitFailed.
        return Sent{outcome == CodeSendOutcome::Sent ? ExitOk : ExitFailed, QStringLiteral("sent %1").arg(image)};
    });
}

// The three names are what main matches against its first argument, and the summaries are the
// lines its usage lists.
const CliCommandRegistration uploadRegistration(
    QStringLiteral("upload"),
    QStringLiteral("upload ALBUM.KA2 --area primary|utility | --erase-utility: send an album to the unit"), runUpload);
const CliCommandRegistration includeRegistration(
    QStringLiteral("include"), QStringLiteral("include ALBUM.KA2 -o FILE.inc: the include file of an album"),
    runInclude);
const CliCommandRegistration uploadCodeRegistration(
    QStringLiteral("upload-code"),
    QStringLiteral("upload-code IMAGE.kts [--sessions] [--code] [--prefs]: send a code image to the unit"),
    runUploadCode);

} // namespace
} // namespace corvane::cli
