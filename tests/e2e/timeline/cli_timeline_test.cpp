/*
 * Runs the command line's lint and plot commands end to end against session files written into a
 * temporary folder. The fixture's session() helper writes five default segment records, lets a
 * callback edit them first, and returns the path that each case passes to runCli. Lint is checked
 * for its text lines, its JSON form and its exit codes. Plot is checked for the size and content
 * of its image. A table of refusals shows that exit 1 marks an unreadable or missing input and
 * exit 2 a usage error.
 */
#include "session/sessionbuilder.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class TimelineCli : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for each TEST_F, so every test gets its own empty folder.
    QTemporaryDir dir;

    // Five default segments; `change` edits them before they are written.
    QString session(const QString& name, const std::function<void(std::vector<SegmentRecord>&)>& change = {})
    {
        // The callback sees indices 0 to 4, while lint reports segments one-based, so an edit to
        // r[1] is reported as segment 2.
        std::vector<SegmentRecord> records = newSessionRecords(5);
        if (change)
            change(records);
        // Reusing a name overwrites the file, so each lint case writes s.KR2 anew over the
        // previous case's file.
        const QString path = dir.filePath(name);
        test::writeSession(path, records);
        return path;
    }
};

TEST_F(TimelineCli, LintPrintsOneLinePerFindingAndFailsOnWarnings)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<SegmentRecord>&)> change;
        int exitCode;
        QStringList lines;
    };
    // The messages show channel 1 at 8 Hz by default. Setting segments 3 and 4 to 15 Hz gives one
    // flicker warning on each, plus abrupt jumps into segment 3 and out at segment 5. Any warning
    // makes the exit code 1, while an info-only finding keeps it 0.
    const std::vector<Case> cases{
        {"clean", {}, 0, {}},
        {"info only", [](auto& r) { r[1].setSegTimeText(QStringLiteral(" 0:00.5")); }, 0,
         {QStringLiteral("2 short-segment: plays only 0.5 s")}},
        {"flicker", [](auto& r) { r[2].Ch1FreqStart = r[2].Ch1FreqFinish = r[3].Ch1FreqStart = r[3].Ch1FreqFinish = 15.0f; },
         1,
         {QStringLiteral("3 abrupt-jump: jumps at its start: channel 1 from 8 to 15 Hz"),
          QStringLiteral("3 flicker-15-25: channel 1 flickers at 15 Hz, within 15-25 Hz, the flicker most likely to "
                         "provoke a seizure in photosensitive people"),
          QStringLiteral("4 flicker-15-25: channel 1 flickers at 15 Hz, within 15-25 Hz, the flicker most likely to "
                         "provoke a seizure in photosensitive people"),
          QStringLiteral("5 abrupt-jump: jumps at its start: channel 1 from 15 to 8 Hz")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli({QStringLiteral("lint"), session(QStringLiteral("s.KR2"), c.change)});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // SkipEmptyParts drops the trailing newline, so the clean case passes only if nothing at
        // all is printed.
        EXPECT_EQ(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.lines);
    }
}

TEST_F(TimelineCli, LintJsonCarriesTheSameFindings)
{
    // The first segment's channel 1 now ramps from 8 Hz to 30 Hz and crosses 15-25 Hz, so the
    // first finding is a warning on segment 1.
    const QString path = session(QStringLiteral("j.KR2"), [](auto& r) { r[0].Ch1FreqFinish = 30.0f; });
    const CliRun run = runCli({QStringLiteral("lint"), path, QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(run.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_TRUE(root.value(QStringLiteral("warning")).toBool());
    const QJsonArray findings = root.value(QStringLiteral("findings")).toArray();
    ASSERT_GE(findings.size(), 1);
    const QJsonObject first = findings.at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("segment")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("code")).toString(), QStringLiteral("flicker-15-25"));
    EXPECT_EQ(first.value(QStringLiteral("level")).toString(), QStringLiteral("warning"));
}

TEST_F(TimelineCli, RefusalsAndUsageErrors)
{
    const QString good = session(QStringLiteral("g.KR2"));
    const QString bad = dir.filePath(QStringLiteral("bad.KR2"));
    // 44 zero bytes make a file that exists but is refused with exit 1, the same as a missing file
    // and unlike the exit 2 for usage errors.
    test::writeFileBytes(bad, QByteArray(44, '\0'));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const std::vector<std::pair<QStringList, int>> cases{
        {{QStringLiteral("lint"), bad}, 1},
        {{QStringLiteral("lint"), dir.filePath(QStringLiteral("missing.KR2"))}, 1},
        {{QStringLiteral("lint")}, 2},
        {{QStringLiteral("lint"), good, QStringLiteral("--format"), QStringLiteral("xml")}, 2},
        {{QStringLiteral("plot"), bad, QStringLiteral("-o"), png}, 1},
        {{QStringLiteral("plot"), good}, 2},
        {{QStringLiteral("plot"), good, QStringLiteral("-o"), png, QStringLiteral("--width"), QStringLiteral("12x")}, 2},
        {{QStringLiteral("plot"), good, QStringLiteral("-o"), png, QStringLiteral("--height"), QStringLiteral("100000")}, 2},
    };
    for (const auto& [args, exitCode] : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(runCli(args).exitCode, exitCode);
    }
    EXPECT_FALSE(QFile::exists(png)); // nothing written by a refused plot
    // Lint and plot only read their input: the refused file still holds its 44 zero bytes.
    EXPECT_EQ(test::readFileBytes(bad), QByteArray(44, '\0'));
}

TEST_F(TimelineCli, PlotWritesAnImageOfExactlyTheAskedSize)
{
    const QString path = session(QStringLiteral("p.KR2"), [](auto& r) { r[2].Ch1FreqFinish = 30.0f; });
    // The empty extra list tests the 1200 by 400 default, and the last case shows that giving only
    // --height keeps the default width.
    const std::vector<std::tuple<QStringList, int, int>> cases{
        {{}, 1200, 400},
        {{QStringLiteral("--width"), QStringLiteral("640"), QStringLiteral("--height"), QStringLiteral("240")}, 640, 240},
        {{QStringLiteral("--height"), QStringLiteral("900")}, 1200, 900},
    };
    for (const auto& [extra, width, height] : cases) {
        const QString png = dir.filePath(QStringLiteral("plot-%1x%2.png").arg(width).arg(height));
        const CliRun run = runCli(QStringList{QStringLiteral("plot"), path, QStringLiteral("-o"), png} + extra);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(width, height));
        // Not a blank page: the bands and ramps make many colours.
        QSet<QRgb> colours;
        // Sampling every seventh pixel keeps the check cheap, and more than 20 distinct colours
        // rules out a blank or single-colour image.
        for (int x = 0; x < width; x += 7)
            for (int y = 0; y < height; y += 7)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20);
    }
}

} // namespace
