/*
 * Tests how a file path handed to a running window is taken. takeHandedFile answers at once with
 * Opening, Busy or Refused, and the tests check the session state only after processEvents. Each
 * test starts the program with first-run settings, shows a bare main window and writes small
 * session files into the test workspace. The cases are a plain open, an open session with changes
 * that must first pass the save question, a modal dialog in the way, and an empty path that only
 * raises the window.
 */
#include "app/lifecycle.h"
#include "support/testworkspace.h"
#include "ui/app/instancehandoff.h"
#include "ui/app/mainwindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::MainWindow;
using corvane::ui::takeHandedFile;

namespace {

class HandoffUiTest : public ::testing::Test {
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

    // Writes `segments` regular records under `name` and returns the absolute path, the form
    // compared with currentSessionPath.
    QString session(const QString& name, int segments)
    {
        writeSession(tw.path(name), regularSegments(segments));
        return QFileInfo(tw.path(name)).absoluteFilePath();
    }
};

TEST_F(HandoffUiTest, TheHandedFileOpensInTheRunningWindow)
{
    const QString handed = session(QStringLiteral("handed.KR2"), 3);
    EXPECT_EQ(takeHandedFile(*window, handed), HandoffAnswer::Opening);
    QCoreApplication::processEvents();
    EXPECT_EQ(tw->session.currentSessionPath, handed);
    EXPECT_TRUE(tw->session.tableShown);
    EXPECT_EQ(tw->session.segmentCount, 3);
}

TEST_F(HandoffUiTest, AnOpenSessionWithChangesIsClosedWithTheUsualQuestionFirst)
{
    // No declines to save and lets the handed file replace the open one; Cancel stops the close,
    // so the open session stays.
    const struct {
        PromptAnswer answer;
        bool handedOpens;
    } cases[] = {{PromptAnswer::No, true}, {PromptAnswer::Cancel, false}};
    for (const auto& c : cases) {
        const QString open = session(QStringLiteral("open.KR2"), 2);
        const QString handed = session(QStringLiteral("handed.KR2"), 4);
        window->openSessionFile(open);
        // Marking the document modified is what brings up the save question during the handoff.
        tw->document.setModified(true);
        tw.prompt.clear();
        tw.prompt.queue(c.answer);

        EXPECT_EQ(takeHandedFile(*window, handed), HandoffAnswer::Opening);
        QCoreApplication::processEvents();
        // Exactly one question is asked, whichever answer is given.
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Save changes to current file?"));
        EXPECT_EQ(tw->session.currentSessionPath, c.handedOpens ? handed : open);
        EXPECT_TRUE(tw->session.tableShown);
        // After a cancelled handoff the old session is still open and modified; it is marked clean
        // and closed so the next case starts with nothing open.
        if (!c.handedOpens) {
            tw->document.setModified(false);
            window->closeSession();
        }
    }
}

TEST_F(HandoffUiTest, WhileADialogIsOpenTheFileIsLeftAlone)
{
    const QString handed = session(QStringLiteral("handed.KR2"), 3);
    QMessageBox dialog(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                       QMessageBox::Yes | QMessageBox::No, window.get());
    HandoffAnswer answer = HandoffAnswer::Refused;
    // The zero-delay timer fires inside dialog.exec(), so the handoff is tried while the modal
    // dialog is up; done() then lets exec return.
    QTimer::singleShot(0, &dialog, [&] {
        answer = takeHandedFile(*window, handed);
        dialog.done(QMessageBox::No);
    });
    dialog.exec();
    QCoreApplication::processEvents();
    // Busy leaves everything as it was: no table is shown and the handed path is not the session.
    EXPECT_EQ(answer, HandoffAnswer::Busy);
    EXPECT_FALSE(tw->session.tableShown);
    EXPECT_NE(tw->session.currentSessionPath, handed);
}

TEST_F(HandoffUiTest, WithoutAFileTheWindowComesToTheFrontAndOpensNothing)
{
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    // An empty path is also answered Opening, but only restores the minimized window.
    EXPECT_EQ(takeHandedFile(*window, QString()), HandoffAnswer::Opening);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(tw->session.tableShown);
}

} // namespace
