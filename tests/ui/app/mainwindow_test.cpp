#include "app/lifecycle.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::MainWindow;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<MainWindow>(*tw);
        window->show();
    }

    QAction* act(const char* name) { return window->action(QString::fromLatin1(name)); }
};

TEST_F(MainWindowTest, StartsWithNoSessionAndOnlyLandedCommandsEnabled)
{
    EXPECT_TRUE(act("mnuNewFile")->isEnabled());
    EXPECT_FALSE(act("mnuSaveFile")->isEnabled());
    EXPECT_FALSE(act("mnuCloseFile")->isEnabled());
    EXPECT_FALSE(act("mnuCopy")->isEnabled()); // nothing implements it in this test
    EXPECT_TRUE(act("mnuExit")->isEnabled());
    EXPECT_FALSE(act("mnuConvrtSX")->isVisible());
    EXPECT_EQ(window->toolbarLabel(11)->text(), QStringLiteral("View Realtime"));
    EXPECT_EQ(window->toolbarLabel(0)->toolTip(), QStringLiteral("Close current session file"));
    EXPECT_TRUE(window->isToolbarEnabled(9));
    EXPECT_FALSE(window->isToolbarEnabled(3));
}

TEST_F(MainWindowTest, NewShowsThePanelAndEnterCreatesTheSession)
{
    act("mnuNewFile")->trigger();
    auto* panel = window->findChild<QWidget*>(QStringLiteral("fraOpenNew"));
    auto* count = window->findChild<QLineEdit*>(QStringLiteral("txtNumNewSegs"));
    ASSERT_TRUE(panel && count);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    count->setText(QStringLiteral("30"));
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(tw->session.segmentCount, 30);
    EXPECT_EQ(window->titleLabel()->text(), QStringLiteral("New.KR2"));
    EXPECT_FALSE(act("mnuNewFile")->isEnabled());
    EXPECT_TRUE(act("mnuSaveFile")->isEnabled());
    EXPECT_TRUE(window->isToolbarEnabled(0));
}

TEST_F(MainWindowTest, CreateRefusalKeepsThePanelOpen)
{
    act("mnuNewFile")->trigger();
    window->findChild<QLineEdit*>(QStringLiteral("txtNumNewSegs"))->setText(QStringLiteral("501"));
    window->findChild<QPushButton*>(QStringLiteral("cmdNewSegs"))->click();
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Create New Session"));
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("fraOpenNew"))->isVisible());
    EXPECT_FALSE(tw->session.tableShown);
}

TEST_F(MainWindowTest, ClosingTheWindowWithAModifiedNamedSessionAndNoRevertsIt)
{
    const QString path = tw.path(QStringLiteral("mine.KR2"));
    writeSession(path, {regularSegment(), regularSegment(), regularSegment()});
    const QByteArray before = readFileBytes(path);
    window->openSessionFile(path);
    SegmentRecord r;
    tw->document.readSegment(2, r);
    r.Ch2BriteStart = 3;
    tw->document.writeSegment(2, r);
    tw->document.setModified(true);
    writeFileBytes(tw->folder.clipboardFile(), "x");

    tw.prompt.queue(PromptAnswer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(tw.prompt.last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_FALSE(QFile::exists(tw->folder.clipboardFile()));
    EXPECT_FALSE(QFile::exists(tw->folder.backupFile()));
    EXPECT_TRUE(QFile::exists(tw->folder.settingsFile()));
}

TEST_F(MainWindowTest, ExitIsRefusedWhileTheScratchSessionsSaveAsIsCancelled)
{
    act("mnuNewFile")->trigger();
    window->createNewSession();
    tw->document.setModified(true);
    window->hooks().saveSessionAsDialog = [] { return false; };
    tw.prompt.queue(PromptAnswer::Yes);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(tw->session.tableShown);
}

TEST_F(MainWindowTest, ToolbarRightClickOnSaveRunsSaveAs)
{
    int saveAsCalls = 0;
    window->hooks().saveSessionAsDialog = [&] { ++saveAsCalls; return true; };
    const QString path = tw.path(QStringLiteral("named.KR2"));
    writeSession(path, {regularSegment()});
    window->openSessionFile(path);
    window->refreshCommands();
    QTest::mouseClick(window->toolbarLabel(2), Qt::RightButton);
    EXPECT_EQ(saveAsCalls, 1);
    QTest::mouseClick(window->toolbarLabel(2), Qt::LeftButton); // plain save of a named session
    EXPECT_EQ(saveAsCalls, 1);
}

} // namespace
