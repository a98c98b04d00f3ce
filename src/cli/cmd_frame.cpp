// corvane frame marker | live FILE SEG start|finish | run FILE SEG | spcl |
// bf: the wire bytes of a frame as the editor sends it, in upper-case
// hexadecimal pairs.

#include "auxcli.h"
#include "clicommand.h"
#include "sessionio.h"

#include "editor/editorfields.h"
#include "link/segmentrun.h"
#include "link/transmitframe.h"
#include "seams/clock.h"
#include "session/segmentencoding.h"
#include "session/sessionbuilder.h"

#include <QTemporaryDir>
#include <optional>

namespace corvane::cli {
namespace {

void printFrame(const TransmitFrame& frame)
{
    printOut(hexPairs(wireBytes(frame)));
}

// The session as the editor holds it after opening: every record normalized.
// Returns 0 and fills `records` and the segment number `seg` named by
// `segText`, or the exit status.
int openSession(const QString& path, const QString& segText, std::vector<SegmentRecord>& records, int& seg)
{
    bool numeric = false;
    seg = segText.toInt(&numeric);
    if (!numeric) {
        printError({}, QStringLiteral("SEG must be a segment number, not \"%1\".").arg(segText));
        return ExitUsage;
    }
    if (!loadSessionAsOpened(path, records))
        return ExitFailed;
    const int segmentCount = static_cast<int>(records.size());
    if (seg < 1 || seg > segmentCount) {
        printError({}, QStringLiteral("The session has segments 1 to %1; there is no segment %2.").arg(segmentCount).arg(seg));
        return ExitFailed;
    }
    return ExitOk;
}

// Keeps the first run segment frame of a pass; a run from the command line
// has no progress to show.
class FirstRunSegment : public SegmentRunHost {
public:
    std::optional<DeviceBytes> deviceBytes;

    void queueLiveMarker() override {}
    void queueRunSegment(const DeviceBytes& bytes) override
    {
        if (!deviceBytes)
            deviceBytes = bytes;
    }
    void runPassStarted() override {}
    void runProgress(int) override {}
    void runningText(const QString&) override {}
    void runPassEnded() override {}
    void runFinished(bool) override {}
};

int runLive(const QStringList& rest)
{
    if (rest.size() != 3 || (rest[2] != QLatin1String("start") && rest[2] != QLatin1String("finish"))) {
        printError({}, QStringLiteral("usage: corvane frame live FILE SEG start|finish"));
        return ExitUsage;
    }
    std::vector<SegmentRecord> records;
    int seg = 0;
    if (const int status = openSession(rest[0], rest[1], records, seg); status != ExitOk)
        return status;
    const SegmentRecord& record = records[static_cast<size_t>(seg - 1)];
    if (!record.isRegular()) {
        printError({}, QStringLiteral("Segment %1 is a %2 segment; only regular segments are shown live.")
                           .arg(record.SegNum)
                           .arg(kindTag(record.kind())));
        return ExitFailed;
    }
    // The editor's controls after loading the record, then the editor step.
    const EditorControls controls = editorControlsFromRecord(record, record.SegNum, static_cast<int>(records.size()));
    SegmentRecord work = record;
    EncodeSegment(work, &controls);
    TransmitFrame frame = initialFrameBuffer();
    buildLiveSegment(frame, work.deviceBytes(), rest[2] == QLatin1String("start") ? LiveRow::Start : LiveRow::Finish);
    printFrame(frame);
    return ExitOk;
}

int runRun(const QStringList& rest)
{
    if (rest.size() != 2) {
        printError({}, QStringLiteral("usage: corvane frame run FILE SEG"));
        return ExitUsage;
    }
    std::vector<SegmentRecord> records;
    int seg = 0;
    if (const int status = openSession(rest[0], rest[1], records, seg); status != ExitOk)
        return status;
    // The editor's own run from SEG to the end, so that the frame is the one it
    // sends: the records go through a run file, and its first tick sends the
    // first of them with the run marker.
    QTemporaryDir runFolder;
    if (!runFolder.isValid()) {
        printError(QStringLiteral("corvane frame"),
                   QStringLiteral("No folder for the run file: %1").arg(runFolder.errorString()));
        return ExitFailed;
    }
    SteadyClock clock;
    bool runActive = false;
    SegmentRun run(runFolder.filePath(QStringLiteral("Segs2Run.tmp")), clock, runActive);
    run.startRange(records, seg, static_cast<int>(records.size()));
    FirstRunSegment host;
    run.tick(host, RunOptions{});
    if (!host.deviceBytes) {
        printError(QStringLiteral("corvane frame"),
                   QStringLiteral("The run file in %1 could not be written.").arg(runFolder.path()));
        return ExitFailed;
    }
    TransmitFrame frame = initialFrameBuffer();
    buildRunSegment(frame, *host.deviceBytes);
    printFrame(frame);
    return ExitOk;
}

// "Send to Corvane" of the supplemental command editor: one frame, 42 or 47.
int runSupplemental(const QCommandLineParser& parser)
{
    SupplementalValues values;
    if (const int status = supplementalFromOptions(parser, values); status != ExitOk)
        return status;
    TransmitFrame frame = initialFrameBuffer();
    buildSupplementalCommand(frame, buildSupplementalBlock(values), parser.isSet(QStringLiteral("default")));
    printFrame(frame);
    return ExitOk;
}

// "Send to Corvane" of the biofeedback editor: 45, then 43 or 46.
int runBiofeedback(const QCommandLineParser& parser)
{
    BiofeedbackBytes block{};
    if (const int status = biofeedbackFromOptions(parser, block); status != ExitOk)
        return status;
    TransmitFrame frame = initialFrameBuffer();
    buildBiofeedbackFirstHalf(frame, block);
    printFrame(frame);
    buildBiofeedbackSecondHalf(frame, block, parser.isSet(QStringLiteral("default")));
    printFrame(frame);
    return ExitOk;
}

int runFrame(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Print the wire bytes of a frame (its bytes 1..N) as upper-case hexadecimal pairs.\n"
        "  marker                       the live marker\n"
        "  live FILE SEG start|finish   segment SEG as the segment editor sends it after loading it\n"
        "  run FILE SEG                 the frame that starts a pass of Run Session at SEG\n"
        "  spcl [values] [--default]    the supplemental command (42; 47 with --default)\n"
        "  bf [--set N=V]... [--default] the biofeedback settings, two lines: 45 then 43 (46)"));
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("marker, live, run, spcl or bf"));
    parser.addPositionalArgument(QStringLiteral("args"), QStringLiteral("FILE SEG [start|finish]"), QStringLiteral("[args...]"));
    addAuxOptions(parser);
    parser.addOption({QStringLiteral("default"),
                      QStringLiteral("spcl, bf: the frame that makes the unit keep the block as its default.")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode, true))
        return exitCode;
    const QStringList positional = positionalArguments(parser);
    const QString kind = positional.value(0);
    const QStringList rest = positional.mid(1);
    const bool special = kind == QLatin1String("spcl") || kind == QLatin1String("bf");
    if (special && rest.isEmpty())
        return kind == QLatin1String("spcl") ? runSupplemental(parser) : runBiofeedback(parser);
    if (!special && (auxOptionsGiven(parser) || parser.isSet(QStringLiteral("default")))) {
        printError({}, QStringLiteral("the value options and --default belong to spcl and bf"));
        return ExitUsage;
    }
    if (kind == QLatin1String("marker") && rest.isEmpty()) {
        TransmitFrame frame = initialFrameBuffer();
        buildLiveMarker(frame);
        printFrame(frame);
        return ExitOk;
    }
    if (kind == QLatin1String("live"))
        return runLive(rest);
    if (kind == QLatin1String("run"))
        return runRun(rest);
    printError({}, QStringLiteral("usage: corvane frame marker | live FILE SEG start|finish | run FILE SEG | spcl [values] "
                                  "[--default] | bf [--set NAME=VALUE]... [--default]"));
    return ExitUsage;
}

const CliCommandRegistration registerFrame(QStringLiteral("frame"), QStringLiteral("print the wire bytes of a live, run, marker, supplemental or biofeedback frame"), runFrame);

} // namespace
} // namespace corvane::cli
