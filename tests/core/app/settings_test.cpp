/*
 * Tests the settings file and the start-up and shut-down steps around it. parse runs text through
 * the same two steps the program uses, items first and then Settings, with a screen size against
 * which the saved window position is checked. The cases cover item syntax, first-run defaults,
 * clamping, the screen check, and exact round trips, including shorter files that lack the
 * trailing items. They also cover the recent-sessions list, what startUp and shutDown leave in the
 * work folder, the single-instance lock and the factory sessions folders. TestWorkspace supplies a
 * folder and a prompt that records each message.
 */
#include "app/lifecycle.h"
#include "app/settingsfile.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Large enough that every saved position in these tests lies on screen; the screen-check test
// passes its own smaller size.
const QSize kScreen(19200, 14400);

Settings parse(const QByteArray& text, QSize screen = kScreen)
{
    return settingsFromItems(parseSettingsItems(text), screen);
}

TEST(SettingsSyntax, CommasAndLineEndsSeparateItemsAlike)
{
    // Traced item by item: "1," gives a number; the quoted "a, b" keeps its comma; " #TRUE#" is a
    // logical despite the spaces; \r\n separates like a comma; -2.5 is a number; "x"junk keeps x
    // and drops the rest; the ",," gives an empty item; and lowercase #false# is still a logical,
    // which makes 7 items.
    const auto items = parseSettingsItems("1,\"a, b\" , #TRUE#\r\n-2.5\n\"x\"junk,,#false#");
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].asNumber(), 1);
    EXPECT_EQ(items[1].asText(), QStringLiteral("a, b"));
    EXPECT_TRUE(items[2].asLogical());
    EXPECT_EQ(items[3].asNumber(), -2.5);
    EXPECT_EQ(items[4].asText(), QStringLiteral("x"));
    EXPECT_EQ(items[5].type, SettingsItem::Type::Empty);
    EXPECT_EQ(items[6].type, SettingsItem::Type::Logical);
    EXPECT_FALSE(items[6].asLogical());
}

TEST(SettingsFile, FirstRunFileReadsBackAsTheDefaults)
{
    // The text written on a first run must read back as these defaults; the 0 and the font record
    // are simply its inputs.
    const Settings s = parse(firstRunSettings(0, {QStringLiteral("Courier"), 10, false, false, 0}));
    EXPECT_EQ(s.commPortNumber, 2);
    EXPECT_EQ(s.windowTop, 0);
    EXPECT_EQ(s.windowLeft, 0);
    EXPECT_FALSE(s.codePanelShown);
    EXPECT_FALSE(s.sensorPanelShown);
    EXPECT_EQ(s.visibleRows, 7);
    EXPECT_EQ(s.transferSpeed, 1);
    EXPECT_EQ(s.repeatDelay, 2);
    EXPECT_FALSE(s.noRepeat);
    // Compared byte for byte with the default block.
    const std::array<std::uint8_t, 24> block{0, 15, 30, 95, 243, 98, 96, 104, 15, 131, 60, 25,
                                             0, 17, 1,  2,  2,   85, 60, 71, 0,  192, 255, 255};
    EXPECT_EQ(s.defaultBFBlock, block);
    const std::array<bool, 6> checked{true, false, false, false, false, false};
    EXPECT_EQ(s.spclValueChecked, checked);
    const std::array<QString, 6> captions{QStringLiteral("7.83"), QStringLiteral("15.66"), QStringLiteral("273.2"),
                                          QStringLiteral("200"), QStringLiteral("192"), QStringLiteral("37")};
    EXPECT_EQ(s.spclValueCaption, captions);
    EXPECT_FALSE(s.sendBiofeedbackToDevice);
    EXPECT_EQ(s.printFont.name, QStringLiteral("Courier"));
    EXPECT_EQ(s.printFont.index, 0);
}

TEST(SettingsFile, OutOfRangeValuesAreClamped)
{
    // The first case traces as port 0 to 2, rows 2 to 3, speed 0 to 1 and delay -1 to 0. The
    // second gives port 5 to 2, rows 30 to 25, speed 9 to 6 and delay 11 to 10. So rows stay in
    // 3..25, speed in 1..6 and delay in 0..10, while a port of 0 or 5 falls back to 2. The third
    // case is in range and unchanged.
    struct Case {
        const char* line1to8;
        int port, rows, speed, delay;
    } const cases[] = {
        {"0\n0\n0\n#FALSE#\n#FALSE#\n2\n0\n-1", 2, 3, 1, 0},
        {"5\n0\n0\n#FALSE#\n#FALSE#\n30\n9\n11", 2, 25, 6, 10},
        {"3\n0\n0\n#FALSE#\n#FALSE#\n12\n4\n5", 3, 12, 4, 5},
    };
    for (const auto& c : cases) {
        const Settings s = parse(QByteArray(c.line1to8) + "\n\"True\"\n");
        EXPECT_EQ(s.commPortNumber, c.port) << c.line1to8;
        EXPECT_EQ(s.visibleRows, c.rows) << c.line1to8;
        EXPECT_EQ(s.transferSpeed, c.speed) << c.line1to8;
        EXPECT_EQ(s.repeatDelay, c.delay) << c.line1to8;
        EXPECT_TRUE(s.noRepeat);
    }
}

TEST(SettingsFile, PositionFromALargerScreenComesBackAtZeroOnThatAxis)
{
    const QByteArray text = "1\n20000\n9000\n#TRUE#\n#FALSE#\n7\n1\n2\n\"False\"\n";
    // On a 15360x11520 screen, a top of 20000 exceeds 11520 and becomes 0, while a left of 9000
    // fits within 15360 and is kept.
    const Settings s = parse(text, QSize(15360, 11520));
    EXPECT_EQ(s.windowTop, 0);   // 20000 is beyond the height
    EXPECT_EQ(s.windowLeft, 9000); // still on the screen
    EXPECT_TRUE(s.codePanelShown);
}

TEST(SettingsFile, WrittenFileReadsBackUnchanged)
{
    Settings s;
    s.commPortNumber = 4;
    s.windowTop = 300;
    s.windowLeft = 450;
    s.sensorPanelShown = true;
    s.visibleRows = 12;
    s.transferSpeed = 3;
    s.repeatDelay = 0;
    s.noRepeat = true;
    s.defaultBFBlock[5] = 7;
    s.spclValueChecked = {false, true, true, false, false, true};
    s.spclValueCaption[2] = QStringLiteral("300.5");
    s.sendBiofeedbackToDevice = true;
    s.printFont = {QStringLiteral("DejaVu Sans"), 9.5, true, false, 3};
    s.timelinePanelShown = false;
    const QByteArray text = formatSettings(s);
    EXPECT_TRUE(text.startsWith("4\r\n300\r\n450\r\n#FALSE#\r\n#TRUE#\r\n12\r\n3\r\n0\r\n\"True\"\r\n0\r\n"));
    EXPECT_TRUE(text.endsWith("\"DejaVu Sans\",9.5,#TRUE#,#FALSE#,3\r\n#FALSE#\r\n0\r\n"));
    const Settings back = parse(text);
    EXPECT_FALSE(back.timelinePanelShown);
    // A file from before the timeline panel shows it.
    EXPECT_TRUE(parse(text.left(text.lastIndexOf("#FALSE#"))).timelinePanelShown);
    // Formatting what was parsed gives identical bytes, so writing and reading undo each other for
    // these values.
    EXPECT_EQ(formatSettings(back), text);
}

TEST(SettingsFile, KeepsTheRecentSessionsNewestFirst)
{
    Settings s;
    s.recentSessions = {QStringLiteral("/home/ann/b.KR2"), QStringLiteral("/home/ann/a, b.KR2")};
    const QByteArray text = formatSettings(s);
    // The count comes first, then each path in quotes, newest first; the quotes let the comma in
    // "a, b" survive.
    EXPECT_TRUE(text.endsWith("#TRUE#\r\n2\r\n\"/home/ann/b.KR2\"\r\n\"/home/ann/a, b.KR2\"\r\n"));
    EXPECT_EQ(parse(text).recentSessions, s.recentSessions);
    // A file from before the recent sessions has none, and everything else as written.
    const Settings old = parse(text.left(text.indexOf("2\r\n\"/home")));
    EXPECT_TRUE(old.recentSessions.isEmpty());
    EXPECT_TRUE(old.timelinePanelShown);
    // A count larger than the list reads what is there.
    EXPECT_EQ(parse(text.left(text.indexOf("2\r\n\"/home")) + "5\r\n\"/x.KR2\"\r\n").recentSessions,
              QStringList{QStringLiteral("/x.KR2")});
}

TEST(SettingsFile, RememberingASessionMovesItToTheFrontOfAtMostEight)
{
    QStringList recent;
    // Nine paths go into a list capped at kRecentSessionsMax: /s/1 drops out, /s/9 is first and
    // /s/2 is last.
    for (int i = 1; i <= 9; ++i)
        recent = rememberRecentSession(recent, QStringLiteral("/s/%1.KR2").arg(i));
    ASSERT_EQ(recent.size(), kRecentSessionsMax);
    EXPECT_EQ(recent.first(), QStringLiteral("/s/9.KR2"));
    EXPECT_EQ(recent.last(), QStringLiteral("/s/2.KR2"));
    // Remembering a path already listed moves it to the front without a duplicate, and the size
    // stays the same.
    recent = rememberRecentSession(recent, QStringLiteral("/s/5.KR2"));
    EXPECT_EQ(recent.first(), QStringLiteral("/s/5.KR2"));
    EXPECT_EQ(recent.count(QStringLiteral("/s/5.KR2")), 1);
    EXPECT_EQ(recent.size(), kRecentSessionsMax);
    // Paths the file could not give back unchanged are not kept.
    for (const char* unstorable : {"/s/\"quoted\".KR2", "/s/\u0416.KR2", ""})
        EXPECT_EQ(rememberRecentSession(recent, QString::fromUtf8(unstorable)), recent) << unstorable;
}

TEST(StartUp, WritesTheTemplateCreatesTheFirstRunFileAndAnnouncesIt)
{
    TestWorkspace tw;
    // A stale backup is planted to show that startUp removes it.
    writeFileBytes(tw->folder.backupFile(), "stale");
    startUp(*tw, kScreen, {QStringLiteral("Mono"), 10, false, false, 0});
    EXPECT_EQ(readFileBytes(tw->folder.templateFile()), packSegmentBytes(defaultSegment()));
    EXPECT_FALSE(QFile::exists(tw->folder.backupFile()));
    // Exactly one message, with OK and Cancel, after which the port is the default 2 and the
    // settings file exists.
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("No initialzation file found"));
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Need to select Comm Port"));
    EXPECT_EQ(tw.prompt.last().buttons, PromptButtons::OkCancel);
    EXPECT_EQ(tw->settings.commPortNumber, 2);
    EXPECT_TRUE(QFile::exists(tw->folder.settingsFile()));

    // A second start finds the file and asks nothing.
    tw.prompt.clear();
    startUp(*tw, kScreen, {});
    EXPECT_TRUE(tw.prompt.messages.empty());
}

TEST(ShutDown, RemovesTemporaryFilesAndWritesSettings)
{
    TestWorkspace tw;
    // Six temporary files are planted; after shutDown the only file left in the folder is the
    // settings file it wrote.
    for (const char* name : {"TempAlbFile.Tem", "Backup.bak", "New.KR2", "Temp.clp", "IntSeshnBuffr.Tmp", "tempPaste.tmp"})
        writeFileBytes(tw->folder.file(QString::fromLatin1(name)), "x");
    tw->settings.visibleRows = 11;
    shutDown(*tw);
    EXPECT_EQ(QDir(tw->folder.path).entryList(QDir::Files), QStringList{QStringLiteral("Corvane.In2")});
    QFile f(tw->folder.settingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The row count set before shutDown is read back from the file that was written.
    EXPECT_EQ(settingsFromItems(parseSettingsItems(f.readAll()), kScreen).visibleRows, 11);
}

TEST(SingleInstanceLock, SecondInstanceInTheSameFolderIsRefused)
{
    TestWorkspace tw;
    // The first lock is held while the object lives, so a second one on the same folder fails.
    SingleInstance first(tw->folder);
    EXPECT_TRUE(first.acquired());
    SingleInstance second(tw->folder);
    EXPECT_FALSE(second.acquired());
    EXPECT_EQ(alreadyRunningText(QStringLiteral("Corvane Session Editor")),
              QStringLiteral(" Corvane Session Editor is already running."));
}

TEST(FactorySessions, FoldersAreMadeUnderTheBaseFolderAndAMissingArchiveIsReported)
{
    TestWorkspace tw;
    const QString base = tw.path(QStringLiteral("base"));
    QDir().mkpath(base);
    // With no archive present, nothing starts and the error names the archive file, yet the
    // folders are still made. The first call reports the folder one level above the programs
    // subfolder; the second call, which finds the subfolder, works in it.
    const LaunchResult first = launchFactorySessions(tw->folder, base);
    EXPECT_FALSE(first.started);
    EXPECT_TRUE(first.error.contains(QStringLiteral("Corv2Seshns.exe")));
    EXPECT_EQ(first.workingFolder, QDir(base).filePath(QStringLiteral("CorvEd2")));
    EXPECT_TRUE(QFileInfo(QDir(base).filePath(QStringLiteral("CorvEd2/Corvane Programs"))).isDir());
    const LaunchResult second = launchFactorySessions(tw->folder, base);
    EXPECT_EQ(second.workingFolder, QDir(base).filePath(QStringLiteral("CorvEd2/Corvane Programs")));
}

} // namespace
