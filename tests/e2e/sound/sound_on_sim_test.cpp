// Sound tables made and sent by `corvane sound` arrive in the memory image of
// `corvane sim --dump` at CE00, one after the other.
#include "sound/soundfile.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The path of the command-line program, fixed when the test is built.
const QString kCli = QStringLiteral(CORVANE_CLI);

} // namespace

TEST(SoundOnSim, ThreeTablesMadeOnTheCommandLineLandBackToBackAtCE00)
{
    QTemporaryDir dir;
    const QStringList shapes{QStringLiteral("sine,sine,sine,sine"), QStringLiteral("square,triangle,sine,sawtooth"),
                             QStringLiteral("sawtooth,sine,sine,square")};
    const QStringList amps{QStringLiteral("100,0,0,0"), QStringLiteral("80,30,0,60"), QStringLiteral("50,0,100,10")};
    QStringList files;
    for (int n = 0; n < 3; ++n) {
        files << dir.filePath(QStringLiteral("t%1.snd").arg(n));
        const CliRun made = runCli({QStringLiteral("sound"), QStringLiteral("make"), QStringLiteral("-o"), files.last(),
                                    QStringLiteral("--amp"), amps[n], QStringLiteral("--shape"), shapes[n]});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        // Each successful make prints a line starting with its gain.
        EXPECT_TRUE(made.out.startsWith(QStringLiteral("gain "))) << made.out.toStdString();
    }

    const QString dump = dir.filePath(QStringLiteral("image.bin"));
    QProcess sim;
    sim.start(kCli, {QStringLiteral("sim"), QStringLiteral("--dump"), dump});
    // The simulator's first line is its pseudo-terminal path; stderr is shown if it never comes.
    const QStringList first = readLines(sim, 1, 5000);
    ASSERT_EQ(first.size(), 1) << sim.readAllStandardError().toStdString();

    QStringList send{QStringLiteral("sound"), QStringLiteral("send")};
    // Maps port 2 to the simulator; the three files are sent in the order given.
    send << files << QStringLiteral("--port") << QStringLiteral("2=") + first.front();
    const CliRun sent = runCli(send);
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();

    QStringList expected{QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS CE00")};
    // Three tables of 256 bytes are 768 bytes, sent as 12 blocks of 64 at CE00, CE40 … D0C0. For
    // example m = 1 gives "DATA CE40 +64", in upper-case hex.
    for (int m = 0; m < 12; ++m)
        expected << QStringLiteral("DATA %1 +64").arg(QString::number(0xCE00 + 64 * m, 16).toUpper());
    expected << QStringLiteral("END 12");
    EXPECT_EQ(readLines(sim, expected.size(), 10000), expected);

    sim.terminate();
    // The dump is read only after the simulator has finished.
    ASSERT_TRUE(sim.waitForFinished(5000));
    const QByteArray memory = readFileBytes(dump);
    // The image spans the whole 16-bit address space.
    ASSERT_EQ(memory.size(), 65536);
    for (int n = 0; n < 3; ++n) {
        const QByteArray samples = readFileBytes(files[n]).mid(kSoundSamplesOffset, 256);
        ASSERT_EQ(samples.size(), 256);
        // Table n must occupy the 256 bytes at CE00 + 256 n, matching the sample bytes at
        // kSoundSamplesOffset in its .snd file.
        EXPECT_EQ(memory.mid(0xCE00 + 256 * n, 256), samples) << "table " << n + 1;
    }
    EXPECT_EQ(memory.mid(0xCE00 + 768, 16), QByteArray(16, '\xFF')); // nothing after the third table
}

TEST(SoundOnSim, RefusalsOfTheCommandLine)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("a.snd"));
    // A default table for the send cases.
    ASSERT_EQ(runCli({QStringLiteral("sound"), QStringLiteral("make"), QStringLiteral("-o"), table}).exitCode, 0);
    struct Case {
        QStringList args;
        int exitCode;
        QString error;
    };
    // An empty error string is contained in any stderr, so for those cases only the exit code is
    // checked.
    const Case cases[] = {
        {{QStringLiteral("make"), QStringLiteral("-o"), dir.filePath(QStringLiteral("z.snd")), QStringLiteral("--amp"),
          QStringLiteral("0,0,0,0")},
         1, QStringLiteral("All Amplitude values are set to zero")},
        {{QStringLiteral("send"), QStringLiteral("--frames")}, 1, QStringLiteral("No sound tables have been selected.")},
        {{QStringLiteral("send"), table, table, table, table, table, QStringLiteral("--frames")}, 2, {}},
        {{QStringLiteral("make"), QStringLiteral("-o"), dir.filePath(QStringLiteral("z.snd")), QStringLiteral("--shape"),
          QStringLiteral("sine,sine,wobble,sine")},
         2, {}},
    };
    for (const Case& t : cases) {
        const CliRun run = runCli(QStringList{QStringLiteral("sound")} + t.args);
        EXPECT_EQ(run.exitCode, t.exitCode) << t.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(t.error)) << run.err.toStdString();
    }
    // No refused make may have created its output file.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("z.snd"))));
}
