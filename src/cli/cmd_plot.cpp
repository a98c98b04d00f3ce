// corvane plot FILE.KR2 -o OUT.png [--width W] [--height H] [--sensors REC.csv]: the session's
// timeline graph, drawn by the editor's own painter, as a PNG of exactly W x H
// pixels.

#include "clicommand.h"
#include "sessionio.h"

#include "session/atomicfile.h"
#include "ui/timeline/painter/sensoroverlay.h"
#include "ui/timeline/painter/timelinepainter.h"

#include <QBuffer>
#include <QPainter>

namespace corvane::cli {
namespace {

// Used when --width or --height is absent, giving a 1200 x 400 picture.
constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 400;
// Small enough to stay readable, large enough for a poster, and far from the
// sizes at which an image can no longer be allocated.
constexpr int kMinSide = 200;
constexpr int kMaxSide = 10000;

// The value of a size option, or 0 (after the usage message) when it is no
// whole number inside the limits.
int sideOption(const QCommandLineParser& parser, const QString& name, int fallback)
{
    // An absent option returns the fallback without a range check, so the defaults must themselves
    // lie inside kMinSide..kMaxSide.
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // toInt fails on "1200px" or "12.5", and 150 or 12000 fall outside the range. Each prints the
    // message and returns 0, which can never be a valid side because it is below kMinSide, so
    // runPlot reads it as a usage error.
    if (!ok || value < kMinSide || value > kMaxSide) {
        printError({}, QStringLiteral("--%1 must be a whole number of pixels from %2 to %3, not \"%4\"")
                           .arg(name)
                           .arg(kMinSide)
                           .arg(kMaxSide)
                           .arg(parser.value(name)));
        return 0;
    }
    return value;
}

// The recording's lanes over the picture; its skipped lines are named on stderr.
bool overlaySensors(QImage& image, const Timeline& timeline, const QString& path)
{
    const SensorRecordingContents recording = readSensorRecording(path);
    // Each problem line of the recording is reported but does not stop the plot. Only a recording
    // with no readings at all fails.
    for (const QString& problem : recording.problems)
        printError(QStringLiteral("corvane plot"), QStringLiteral("%1 %2 (skipped)").arg(path, problem));
    if (recording.readingCount() == 0) {
        // headerFound separates a recording without rows from a file that is not a recording, and
        // the message says which case it is.
        printError(QStringLiteral("corvane plot"), recording.headerFound
                                                       ? QStringLiteral("%1 holds no sensor readings.").arg(path)
                                                       : QStringLiteral("%1 is not a sensor recording.").arg(path));
        return false;
    }
    QPainter painter(&image);
    // The geometry is built from the image's own size and the whole session span, so each lane
    // sits at the same session time as the graph beneath it. The painter ends at return, before
    // runPlot encodes the image.
    ui::paintSensorOverlay(painter, ui::TimelineGeometry(QSizeF(image.size()), wholeSession(timeline.totalTenths)),
                           recording);
    return true;
}

int runPlot(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draw the timeline graph of FILE (light frequencies over session time, with the brainwave "
                       "bands and the 15-25 Hz flicker band) into a PNG image."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2)."));
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("PNG file to write (replaced if it exists)."), QStringLiteral("OUT")});
    parser.addOption({QStringLiteral("sensors"),
                      QStringLiteral("Overlay a sensor recording: one thin lane per channel, at session time."),
                      QStringLiteral("REC.csv")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Image width in pixels (default %1).").arg(kDefaultWidth),
                      QStringLiteral("W")});
    parser.addOption({QStringLiteral("height"),
                      QStringLiteral("Image height in pixels (default %1).").arg(kDefaultHeight), QStringLiteral("H")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    // -o is required; an empty value counts the same as a missing one.
    if (parser.positionalArguments().size() != 1 || parser.value(QStringLiteral("output")).isEmpty()) {
        printError({}, QStringLiteral("usage: corvane plot FILE.KR2 -o OUT.png [--width W] [--height H] [--sensors REC.csv]"));
        return ExitUsage;
    }
    const int width = sideOption(parser, QStringLiteral("width"), kDefaultWidth);
    const int height = sideOption(parser, QStringLiteral("height"), kDefaultHeight);
    // Both sizes are checked before returning, so --width 50 --height 50 prints two messages and
    // then gives one ExitUsage.
    if (width == 0 || height == 0)
        return ExitUsage;

    std::vector<SegmentRecord> records;
    if (!loadSessionAsOpened(parser.positionalArguments().constFirst(), records))
        return ExitFailed;

    const Timeline timeline = buildTimeline(records);
    // The graph is drawn first and the sensor lanes are painted over it afterwards.
    QImage image = ui::renderTimelineImage(timeline, QSize(width, height));
    // The recording is read only after the session has loaded and been drawn. When it fails, no
    // PNG is written.
    if (parser.isSet(QStringLiteral("sensors")) && !overlaySensors(image, timeline, parser.value(QStringLiteral("sensors"))))
        return ExitFailed;
    // Encoding into memory first means a failed encoding leaves any existing OUT untouched; only a
    // complete PNG reaches replaceFileContents.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // isNull catches a render that produced no image, before save is even tried.
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        printError(QStringLiteral("ERROR!"), QStringLiteral("The image could not be drawn."));
        return ExitFailed;
    }
    const QString out = parser.value(QStringLiteral("output"));
    const FileResult written = replaceFileContents(out, png);
    if (!written) {
        printError(QStringLiteral("File write ERROR!"), written.error);
        return ExitFailed;
    }
    return ExitOk;
}

const CliCommandRegistration registerPlot(QStringLiteral("plot"),
                                          QStringLiteral("draw a session's timeline graph into a PNG image"), runPlot,
                                          true);

} // namespace
} // namespace corvane::cli
