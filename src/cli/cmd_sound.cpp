// corvane sound make | show | send: sound tables from scripts, computed, read
// and sent exactly as the wave table generator does it.

#include "clicommand.h"
#include "portsession.h"

#include "link/devicelink.h"
#include "link/uploadsequence.h"
#include "seams/waiter.h"
#include "sound/soundfile.h"
#include "sound/soundmessages.h"
#include "sound/soundupload.h"
#include "sound/wavfile.h"

#include <optional>

namespace corvane::cli {
namespace {

// Builds, shows and sends sound tables from the command line. runSound dispatches on the word
// after sound to runMake, runShow or runSend, each of which reparses the argument list with that
// word as its first positional. runMake turns options into GeneratorControls, computes the table
// and writes the .snd file plus optional include and WAV files. runShow reads a .snd file back
// into controls and samples. runSend loads the files and either prints the queued upload frames or
// sends them through a PortSession. kShapeNames is indexed by the WaveShape value, both when
// parsing --shape and when printing a shape.
const char* const kShapeNames[kWaveShapeCount] = {"sine", "triangle", "square", "sawtooth"};

void printMessage(const PromptMessage& m)
{
    printError(m.title, m.text);
}

// "A0,A1,A2,A3": four whole numbers within [low, high].
std::optional<std::array<int, kHarmonicCount>> fourNumbers(const QString& text, int low, int high)
{
    // Exactly kHarmonicCount comma-separated parts are required, each trimmed, whole and inside
    // the inclusive range: with 0 to 100, " 100, 50,0,25" is accepted, while "1,2,3" or
    // "1,2,3,101" gives nullopt.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != kHarmonicCount)
        return std::nullopt;
    std::array<int, kHarmonicCount> values{};
    for (int h = 0; h < kHarmonicCount; ++h) {
        bool ok = false;
        values[h] = parts[h].trimmed().toInt(&ok);
        if (!ok || values[h] < low || values[h] > high)
            return std::nullopt;
    }
    return values;
}

std::optional<WaveShape> shapeNamed(const QString& text)
{
    for (int j = 0; j < kWaveShapeCount; ++j) {
        // A shape matches by name in any letter case or by its index written as a number, so
        // "Square" and "2" both give the shape at index 2; surrounding spaces are ignored.
        if (text.trimmed().compare(QLatin1String(kShapeNames[j]), Qt::CaseInsensitive) == 0
            || text.trimmed() == QString::number(j))
            return static_cast<WaveShape>(j);
    }
    return std::nullopt;
}

int usage(const QString& text)
{
    printError({}, text);
    return ExitUsage;
}

// The controls as the window's Form_Load sets them, changed by the options.
// Returns the exit status of a usage error, or ExitOk.
int controlsFromOptions(const QCommandLineParser& p, GeneratorControls& c)
{
    if (p.isSet(QStringLiteral("amp"))) {
        // All four amplitudes are parsed and checked before any is stored; phases are handled the
        // same way, with kPhaseCycle itself allowed as a whole cycle.
        const auto amps = fourNumbers(p.value(QStringLiteral("amp")), 0, kMaxAmplitude);
        if (!amps)
            return usage(QStringLiteral("--amp takes four amplitudes from 0 to 100, separated by commas."));
        for (int h = 0; h < kHarmonicCount; ++h)
            c.harmonics[h].amplitude = (*amps)[h];
    }
    if (p.isSet(QStringLiteral("phase"))) {
        const auto phases = fourNumbers(p.value(QStringLiteral("phase")), 0, kPhaseCycle);
        if (!phases)
            return usage(QStringLiteral("--phase takes four phases from 0 to 256, separated by commas."));
        for (int h = 0; h < kHarmonicCount; ++h)
            c.harmonics[h].phase = (*phases)[h];
    }
    if (p.isSet(QStringLiteral("shape"))) {
        const QStringList names = p.value(QStringLiteral("shape")).split(QLatin1Char(','));
        for (int h = 0; h < kHarmonicCount; ++h) {
            // A list of the wrong length fails on the first harmonic. Otherwise shapes are stored
            // one by one, so a bad name later in the list leaves earlier harmonics changed, though
            // the caller then stops with a usage error.
            const auto shape = names.size() == kHarmonicCount ? shapeNamed(names[h]) : std::nullopt;
            if (!shape)
                return usage(QStringLiteral("--shape takes four of sine, triangle, square and sawtooth, separated by commas."));
            c.harmonics[h].shape = *shape;
        }
    }
    // Root cycles and the factor are kept as the typed text, unchecked here, and reach
    // ComputeSoundTable as they are.
    if (p.isSet(QStringLiteral("cycles")))
        c.rootCycles = p.value(QStringLiteral("cycles"));
    if (p.isSet(QStringLiteral("gain")))
        c.amplification = p.value(QStringLiteral("gain"));
    return ExitOk;
}

bool written(const FileResult& result, const QString& path)
{
    // The write failure is printed here with its path, so callers only need to return ExitFailed
    // when this gives false.
    if (!result)
        printMessage(SoundMessages::writeFailed(path, result.error));
    return result.ok;
}

int runMake(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Compute a sound table as the wave table generator does from its sliders and boxes, save it as a "
        ".snd file and print \"gain G\", \"offset O\", \"max M\" and \"min m\". What is not given is as the "
        "window opens: amplitudes 100, phases 0, sine, 4 root cycles, factor 1.0."));
    p.addPositionalArgument(QStringLiteral("make"), QStringLiteral("The subcommand."));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Sound table file to write."), QStringLiteral("FILE.snd")});
    p.addOption({QStringLiteral("amp"), QStringLiteral("Amplitudes of f=1.0, 1.25, 1.5, 2.0 (0-100)."), QStringLiteral("A0,A1,A2,A3")});
    p.addOption({QStringLiteral("phase"), QStringLiteral("Phases (0-256; 256 is a whole cycle)."), QStringLiteral("P0,P1,P2,P3")});
    p.addOption({QStringLiteral("shape"), QStringLiteral("Waveshapes: sine, triangle, square or sawtooth."), QStringLiteral("S0,S1,S2,S3")});
    p.addOption({QStringLiteral("cycles"), QStringLiteral("Number of root cycles, as typed in its box."), QStringLiteral("R")});
    p.addOption({QStringLiteral("gain"), QStringLiteral("Amplification Factor, as typed in its box."), QStringLiteral("G")});
    p.addOption({QStringLiteral("inc"), QStringLiteral("Also write the table as an include file."), QStringLiteral("FILE.inc")});
    p.addOption({QStringLiteral("wav"), QStringLiteral("Also write a few seconds of the looped table as a WAV file."), QStringLiteral("FILE.wav")});
    p.addOption({QStringLiteral("pitch"), QStringLiteral("Root frequency of the WAV file in Hz (default 110)."), QStringLiteral("HZ")});
    p.addOption({QStringLiteral("seconds"), QStringLiteral("Length of the WAV file in seconds (default 3)."), QStringLiteral("S")});
    int exitCode = ExitOk;
    if (!parseOrExit(p, args, exitCode))
        return exitCode;
    // runSound passes the full argument list, so the subcommand word arrives as the only allowed
    // positional; any further positional is a usage error.
    if (p.positionalArguments() != QStringList{QStringLiteral("make")} || !p.isSet(QStringLiteral("output")))
        return usage(QStringLiteral("usage: corvane sound make -o FILE.snd [options]"));
    double pitch = kDefaultRootPitchHz;
    double seconds = kDefaultWavSeconds;
    // ok starts true so an unset option passes; the defaults are range-checked the same way as
    // given values.
    bool ok = true;
    if (p.isSet(QStringLiteral("pitch")))
        pitch = p.value(QStringLiteral("pitch")).toDouble(&ok);
    if (!ok || pitch < 1 || pitch > 20000)
        return usage(QStringLiteral("--pitch takes a frequency from 1 to 20000 Hz."));
    if (p.isSet(QStringLiteral("seconds")))
        seconds = p.value(QStringLiteral("seconds")).toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 600)
        return usage(QStringLiteral("--seconds takes a length above 0 and at most 600."));

    GeneratorControls controls;
    if (const int status = controlsFromOptions(p, controls); status != ExitOk)
        return status;
    // The .snd file is written only when the status is Done; outcome.table supplies both the
    // samples for the .snd and WAV files and the include text.
    const ComputeOutcome outcome = ComputeSoundTable(controls);
    if (outcome.status != ComputeStatus::Done) {
        printMessage(computeMessage(outcome.status));
        return ExitFailed;
    }
    SoundTableRecord block;
    SoundTable2File(controls, outcome.table.samples, block);
    const QString output = p.value(QStringLiteral("output"));
    if (!written(writeSoundFile(output, block), output))
        return ExitFailed;
    if (p.isSet(QStringLiteral("inc"))) {
        const QString inc = p.value(QStringLiteral("inc"));
        // The include text is written out as Latin-1 bytes.
        if (!written(replaceFileContents(inc, outcome.table.tableText.toLatin1()), inc))
            return ExitFailed;
    }
    if (p.isSet(QStringLiteral("wav"))) {
        const QString wav = p.value(QStringLiteral("wav"));
        // The cycles box text is converted to a number and rounded to a whole count for the loop
        // rate; text that does not parse converts to 0.
        const int cycles = static_cast<int>(roundToNearestEven(controls.rootCycles.toDouble()));
        const QByteArray audio = makeWav(outcome.table.samples, loopsPerSecond(pitch, cycles), seconds);
        if (!written(writeWavFile(wav, audio), wav))
            return ExitFailed;
    }
    // These four lines reach stdout only after every requested file has been written; a write
    // failure above returns before any of them.
    printOut(QStringLiteral("gain %1").arg(controls.amplification));
    printOut(QStringLiteral("offset %1").arg(controls.offset));
    printOut(QStringLiteral("max %1").arg(controls.maxValue));
    printOut(QStringLiteral("min %1").arg(controls.minValue));
    return ExitOk;
}

int runShow(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Print the harmonics and the 256 samples of a sound table file, as the wave table generator loads "
        "them (an amplitude above 100 shows as 100, an unknown waveshape as sine)."));
    p.addPositionalArgument(QStringLiteral("show"), QStringLiteral("The subcommand."));
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Sound table file (.snd)."));
    p.addOption({QStringLiteral("format"), QStringLiteral("text (default) or csv."), QStringLiteral("FORMAT"), QStringLiteral("text")});
    int exitCode = ExitOk;
    if (!parseOrExit(p, args, exitCode))
        return exitCode;
    const QStringList positional = p.positionalArguments();
    const QString format = p.value(QStringLiteral("format"));
    // Two positionals are required, the subcommand word and the file, and only text or csv is
    // accepted as the format.
    if (positional.size() != 2 || (format != QLatin1String("text") && format != QLatin1String("csv")))
        return usage(QStringLiteral("usage: corvane sound show FILE.snd [--format text|csv]"));
    const SoundFileRead read = readSoundFile(positional[1]);
    // An empty record means the file could not be read; read.error carries the reason into the
    // message.
    if (!read.record) {
        printMessage(SoundMessages::unreadableSoundFile(positional[1], read.error));
        return ExitFailed;
    }
    SoundTableRecord block = *read.record;
    GeneratorControls controls;
    File2SoundTable(block, controls);
    const SoundSamples samples = samplesOf(block);
    // These are the frequency multipliers of the four harmonics, in the order of
    // controls.harmonics.
    const char* const multipliers[kHarmonicCount] = {"1.0", "1.25", "1.5", "2.0"};
    const bool csv = format == QLatin1String("csv");
    if (csv)
        printOut(QStringLiteral("harmonic,amplitude,phase,shape"));
    for (int h = 0; h < kHarmonicCount; ++h) {
        const Harmonic& harmonic = controls.harmonics[h];
        const QString shape = QLatin1String(kShapeNames[static_cast<int>(harmonic.shape)]);
        // In the text form a negative field width left-justifies, so the multiplier is padded to 4
        // characters on the right, while amplitude and phase are right-justified to 3.
        if (csv)
            printOut(QStringLiteral("f=%1,%2,%3,%4").arg(QLatin1String(multipliers[h])).arg(harmonic.amplitude).arg(harmonic.phase).arg(shape));
        else
            printOut(QStringLiteral("f=%1\tamplitude %2\tphase %3\t%4")
                         .arg(QLatin1String(multipliers[h]), -4)
                         .arg(harmonic.amplitude, 3)
                         .arg(harmonic.phase, 3)
                         .arg(shape));
    }
    // CSV prints the harmonic table, an empty line, then all kSoundTableSize samples, and returns
    // before the extremes and table text of the text form.
    if (csv) {
        printOut(QString());
        printOut(QStringLiteral("index,sample"));
        for (int k = 0; k < kSoundTableSize; ++k)
            printOut(QStringLiteral("%1,%2").arg(k).arg(samples[k]));
        return ExitOk;
    }
    const auto [max, min] = sampleExtremes(samples);
    printOut(QStringLiteral("max %1\tmin %2").arg(max).arg(min));
    QString table = makeTableText(samples);
    table.chop(2); // printOut ends the last line
    // Any CRLF line ends in the table text become LF for the terminal.
    printOut(table.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return ExitOk;
}

// The frames of the upload, one line each, as `corvane frame` prints them.
int printFrames(const std::vector<SoundTableBytes>& tables)
{
    // The link is built on a local LinkState, and the frames are read back from that state's
    // transmit queue: its first queueCount entries, each printed as hex pairs of its wire bytes.
    LinkState state;
    StderrPrompt prompt;
    EventLoopWaiter waiter;
    DeviceLink link(state, waiter, prompt);
    UploadSequence upload(link);
    queueSoundTables(upload, tables);
    for (int i = 0; i < state.queueCount; ++i)
        printOut(hexPairs(wireBytes(state.transmitQueue[static_cast<std::size_t>(i)])));
    return ExitOk;
}

int sendOverPort(const QString& portOption, const QStringList& files, int tableCount)
{
    // An unusable --port value returns ExitUsage without a further message here.
    const std::optional<PortChoice> choice = readPortOption(portOption);
    if (!choice)
        return ExitUsage;
    StderrPrompt prompt;
    PortSession session(*choice, prompt);
    if (!session.open(DeviceBaud::Upload19200)) {
        printMessage(SoundMessages::portNotOpen());
        return ExitFailed;
    }
    const SendOutcome outcome = SendSoundTables(session.link(), files);
    // The port is closed whatever the outcome, before the status decides the exit code.
    session.link().CloseDevicePort();
    if (outcome != SendOutcome::Sent)
        return ExitFailed;
    // The count is that of the tables loaded, and session.path() names the device that was used.
    printOut(QStringLiteral("sent %1 sound tables to CE00 on %2").arg(tableCount).arg(session.path()));
    return ExitOk;
}

int runSend(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Send up to four sound table files to the unit, back to back from CE00, as \"Send Sound Data\" does; "
        "or print the frames of that upload, one per line."));
    p.addPositionalArgument(QStringLiteral("send"), QStringLiteral("The subcommand."));
    p.addPositionalArgument(QStringLiteral("FILES"), QStringLiteral("One to four sound table files (.snd)."), QStringLiteral("A.snd [B.snd C.snd D.snd]"));
    p.addOption({QStringLiteral("port"), QStringLiteral("Send on port number N, the serial device PATH."), QStringLiteral("N=PATH")});
    p.addOption({QStringLiteral("frames"), QStringLiteral("Print the frames instead of sending them.")});
    int exitCode = ExitOk;
    if (!parseOrExit(p, args, exitCode))
        return exitCode;
    const QStringList positional = p.positionalArguments();
    const QStringList files = positional.mid(1);
    const bool frames = p.isSet(QStringLiteral("frames"));
    // Comparing the two flags requires exactly one of --frames and --port: both or neither is a
    // usage error. positional.value(0) is empty when no positional was given.
    if (positional.value(0) != QLatin1String("send") || frames == p.isSet(QStringLiteral("port")))
        return usage(QStringLiteral("usage: corvane sound send A.snd [B.snd C.snd D.snd] (--port N=PATH | --frames)"));
    if (files.size() > kMaxSoundTables)
        return usage(QStringLiteral("At most 4 sound table files can be sent at a time."));
    // Every file is loaded and checked before anything is printed or sent; a refusal stops both
    // paths with its message.
    const SoundTablesToSend toSend = loadSoundTablesToSend(files);
    if (toSend.refusal) {
        printMessage(*toSend.refusal);
        return ExitFailed;
    }
    if (frames)
        return printFrames(toSend.tables);
    return sendOverPort(p.value(QStringLiteral("port")), files, static_cast<int>(toSend.tables.size()));
}

int runSound(const QStringList& args)
{
    // args.value(1) is empty when no subcommand follows, which ends in the usage line at the
    // bottom.
    const QString sub = args.value(1);
    if (sub == QLatin1String("make"))
        return runMake(args);
    if (sub == QLatin1String("show"))
        return runShow(args);
    if (sub == QLatin1String("send"))
        return runSend(args);
    if (sub == QLatin1String("--help") || sub == QLatin1String("-h")) {
        printOut(QStringLiteral("usage: corvane sound make -o FILE.snd [options] | show FILE.snd [--format text|csv] | "
                                "send A.snd [B.snd C.snd D.snd] (--port N=PATH | --frames)\n"
                                "'corvane sound <subcommand> --help' describes a subcommand."));
        return ExitOk;
    }
    return usage(QStringLiteral("usage: corvane sound make | show | send (see corvane sound --help)"));
}

// A namespace-scope object, constructed during static initialization with the command word, its
// description and runSound.
const CliCommandRegistration registration(QStringLiteral("sound"),
                                          QStringLiteral("make, show and send sound tables (.snd)"), runSound);

} // namespace
} // namespace corvane::cli
