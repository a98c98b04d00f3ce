/*
 * Tests the session manager dialog as the main window's file commands show it: open, save as,
 * rename, delete, the album builder for upload or include files, and conversion of old-format
 * sessions. Each test writes session files into a sessions folder and a second folder, moved.here,
 * of the test workspace. whenDialogShows is armed with the user's actions before a menu action or
 * window method runs the dialog modally. Questions and messages go through tw.prompt, whose queued
 * answers and recorded messages the tests check; files, session state and the window title are
 * checked after the dialog returns.
 */
#include "app/lifecycle.h"
#include "link/devicelink.h"
#include "support/fakedeviceport.h"
#include "session/oldformat.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/manager/managerui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::FileManagerDialog;
using corvane::ui::MainWindow;

namespace {

class ManagerUiTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<MainWindow> window;
    ui::ManagerUi* managerUi = nullptr;
    // Counts the dialogs the armed callbacks really found, so a test can tell how often the
    // manager was shown.
    int dialogsSeen = 0;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<MainWindow>(*tw);
        managerUi = ui::installManagerUi(*window);
        window->show();
        // Both folders exist before any test writes into them or points the dialog at them.
        QDir().mkpath(sessions());
        QDir().mkpath(moved());
    }

    QString sessions() const { return tw.path(QStringLiteral("sessions")); }
    QString moved() const { return tw.path(QStringLiteral("moved.here")); }
    QString inSessions(const QString& name) const { return QDir(sessions()).filePath(name); }

    // Writes `records` regular segments under `name` in the sessions folder unless another folder
    // is given, and returns the full path.
    QString writeSessionFile(const QString& name, int records, const QString& folder = {})
    {
        const QString path = QDir(folder.isEmpty() ? sessions() : folder).filePath(name);
        writeSession(path, regularSegments(records));
        return path;
    }

    // Runs `user` on the dialog once it is shown modally; a dialog the user
    // left open is cancelled so that the test cannot hang.
    void whenDialogShows(std::function<void(FileManagerDialog&)> user)
    {
        // The zero-delay timer fires once the modal dialog's event loop runs, when
        // activeModalWidget is the dialog; each call arms one timer, so it serves one showing
        // only.
        QTimer::singleShot(0, [this, user] {
            auto* dialog = qobject_cast<FileManagerDialog*>(QApplication::activeModalWidget());
            // With no manager dialog modal, the failure is recorded and the user actions are not
            // run.
            if (!dialog) {
                ADD_FAILURE() << "no session manager dialog";
                return;
            }
            ++dialogsSeen;
            user(*dialog);
            // Rejecting a dialog left open ends the modal loop, so the call that showed it returns
            // and the test goes on.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    static QPushButton* button(FileManagerDialog& d, const char* name)
    {
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QLineEdit* edit(FileManagerDialog& d, const char* name)
    {
        return d.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QListWidget* list(FileManagerDialog& d, const char* name)
    {
        return d.findChild<QListWidget*>(QString::fromLatin1(name));
    }
    // Makes `name` the current item of the file list; exactly one exact match must be shown, else
    // the assertion lists what is shown.
    static void pick(FileManagerDialog& d, const QString& name)
    {
        QListWidget* files = list(d, "filFM");
        const auto items = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString() << " not shown in " << d.shownFiles().join(u' ').toStdString();
        files->setCurrentItem(items.constFirst());
    }
    // Clears the field, then types the text key by key so the dialog sees the edits as the user's.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Opens `name` from the sessions folder with the dialog's main button, as the first step of
    // tests that need an open session.
    void openSession(const QString& name)
    {
        whenDialogShows([this, name](FileManagerDialog& d) {
            d.setFolder(sessions());
            pick(d, name);
            button(d, "cmdFileOption")->click();
        });
        window->openSession();
    }
    // The title label carries the session's file name, with a read-only mark when the file cannot
    // be written.
    QString title() const { return window->titleLabel()->text(); }
};

} // namespace

TEST_F(ManagerUiTest, OpenShowsTheFilteredFolderAndMakesThePickedFileTheSession)
{
    // calm.KR2 and LOUD.kr2 match the filter in either case of the extension, while notes.txt must
    // not be listed.
    const QString calm = writeSessionFile(QStringLiteral("calm.KR2"), 3);
    const QByteArray beforeOpen = readFileBytes(calm);
    writeSessionFile(QStringLiteral("LOUD.kr2"), 1);
    writeFileBytes(inSessions(QStringLiteral("notes.txt")), "x");

    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Open session file"));
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Open"));
        // The name field is read-only when opening, so a file is chosen by picking it.
        EXPECT_TRUE(edit(d, "txtFM")->isReadOnly());
        d.setFolder(sessions());
        EXPECT_EQ(d.shownFiles(), QStringList({QStringLiteral("calm.KR2"), QStringLiteral("LOUD.kr2")}));
        pick(d, QStringLiteral("calm.KR2"));
        EXPECT_EQ(edit(d, "txtFM")->text(), QStringLiteral("calm.KR2"));
        // Return in the name field does what the Open button does.
        QTest::keyClick(edit(d, "txtFM"), Qt::Key_Return);
    });
    window->action(QStringLiteral("mnuOpenFile"))->trigger();

    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_TRUE(tw->session.tableShown);
    EXPECT_EQ(tw->session.currentSessionPath, calm);
    EXPECT_EQ(title(), QStringLiteral("calm.KR2"));
    EXPECT_EQ(tw->session.segmentCount, 3);
    EXPECT_EQ(readFileBytes(tw->session.backupPath), beforeOpen); // taken before normalizing
    // The folder opened from is remembered with a trailing slash.
    EXPECT_EQ(tw->manager.sessionFolder, sessions() + u'/');
    EXPECT_FALSE(tw->link.abortWaits);
    // A normal open asks and tells the user nothing.
    EXPECT_TRUE(tw.prompt.messages.empty());
}

TEST_F(ManagerUiTest, OpenOfAMissingFileTellsTheUserAndStays)
{
    whenDialogShows([&](FileManagerDialog& d) {
        d.setFolder(sessions());
        // Setting the model's fileText directly names a file that is not in the folder.
        d.model().fileText = QStringLiteral("gone.KR2");
        button(d, "cmdFileOption")->click();
        // A missing file keeps the dialog open and gives one message with the full path, its lines
        // split by carriage returns.
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().text.toStdString(),
                  QStringLiteral("%1\rNo such file or directory\rUse 'New File' to create a new session")
                      .arg(inSessions(QStringLiteral("gone.KR2")))
                      .toStdString());
        EXPECT_FALSE(QFile::exists(inSessions(QStringLiteral("gone.KR2"))));
        tw.prompt.clear();
        // An empty name is refused with its own message.
        d.model().fileText.clear();
        button(d, "cmdFileOption")->click();
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Invalid filename"));
        // Cancel ends the dialog, so nothing is opened.
        button(d, "cmdCancel")->click();
    });
    window->openSession();
    EXPECT_FALSE(tw->session.tableShown);
}

TEST_F(ManagerUiTest, SaveAsCopiesTheEditsRevertsTheOldFileAndRefusesTheScratchName)
{
    const QString calm = writeSessionFile(QStringLiteral("calm.KR2"), 2);
    const QByteArray asOpened = readFileBytes(calm);
    openSession(QStringLiteral("calm.KR2"));
    // Segment 2 gets pitch 400 in the document and the document is marked modified, giving Save As
    // unsaved edits to carry over.
    SegmentRecord r;
    ASSERT_TRUE(tw->document.readSegment(2, r));
    r.PitchStart = 400;
    tw->document.writeSegment(2, r);
    tw->document.setModified(true);

    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Save session file as ..."));
        EXPECT_EQ(edit(d, "txtFM")->text(), QStringLiteral("calm.KR2"));
        // "new" gets the session extension and becomes the scratch name New.KR2, whatever its
        // case, so it is refused and the dialog stays.
        type(edit(d, "txtFM"), QStringLiteral("new"));
        QTest::keyClick(edit(d, "txtFM"), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Cannot Save As 'New.KR2'\rUse another name"));
        type(edit(d, "txtFM"), QStringLiteral("evening.txt"));
        button(d, "cmdFileOption")->click();
    });
    ASSERT_TRUE(window->saveSessionAs());

    // ".txt" is none of the program's extensions: it stays part of the name.
    const QString evening = inSessions(QStringLiteral("evening.txt.KR2"));
    EXPECT_EQ(tw->session.currentSessionPath, evening);
    EXPECT_EQ(title(), QStringLiteral("evening.txt.KR2"));
    // The copy holds the edits, so the new session starts unmodified.
    EXPECT_FALSE(tw->session.sessionModified);
    EXPECT_EQ(readSession(evening)[1].PitchStart, 400);
    EXPECT_EQ(readFileBytes(calm), asOpened); // the old file is as it was before the visit
    // The backup now matches the new file rather than calm.KR2.
    EXPECT_EQ(readFileBytes(tw->session.backupPath), readFileBytes(evening));
}

TEST_F(ManagerUiTest, SaveAsOverAnExistingFileAsksFirst)
{
    writeSessionFile(QStringLiteral("calm.KR2"), 2);
    const QString other = writeSessionFile(QStringLiteral("other.KR2"), 1);
    openSession(QStringLiteral("calm.KR2"));
    // No answers the overwrite question.
    tw.prompt.queue(PromptAnswer::No);
    whenDialogShows([&](FileManagerDialog& d) {
        type(edit(d, "txtFM"), QStringLiteral("other"));
        button(d, "cmdFileOption")->click();
        // After declining, the dialog stays open; the helper then rejects it, which is why
        // saveSessionAs returns false.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("File already exists !\rDo you wish to overwrite it?"));
    });
    EXPECT_FALSE(window->saveSessionAs());
    EXPECT_EQ(readFileBytes(other).size(), 45);
    EXPECT_EQ(title(), QStringLiteral("calm.KR2"));
}

TEST_F(ManagerUiTest, RenameRefusesTheScratchNameAndMovesTheOpenSession)
{
    const QString calm = writeSessionFile(QStringLiteral("calm.KR2"), 2);
    writeSessionFile(QStringLiteral("New.KR2"), 1);
    openSession(QStringLiteral("calm.KR2"));
    // The backup taken at open is kept to show that a rename does not renew it.
    const QByteArray backup = readFileBytes(tw->session.backupPath);
    tw->document.setModified(true);

    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Rename associated file"));
        EXPECT_TRUE(d.findChild<QGroupBox*>(QStringLiteral("frmRename"))->isVisible());
        // One refusal text serves both the source and the destination case.
        const QString refusal = QStringLiteral("Cannot use 'New.KR2' as the source or\rdestination when renaming a session\r"
                                               "Select another session name.");
        // "New.KR2" as the source ...
        pick(d, QStringLiteral("New.KR2"));
        type(edit(d, "txtRename"), QStringLiteral("other"));
        button(d, "cmdFileOption")->click();
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().text, refusal);
        // ... and as the destination, in any case.
        pick(d, QStringLiteral("calm.KR2"));
        type(edit(d, "txtRename"), QStringLiteral("new"));
        QTest::keyClick(edit(d, "txtRename"), Qt::Key_Return);
        // Return in the rename field acts as the main button does: a second refusal, and the
        // dialog still open.
        ASSERT_EQ(tw.prompt.messages.size(), 2u);
        EXPECT_EQ(tw.prompt.last().text, refusal);
        EXPECT_TRUE(d.isVisible());
        // An empty destination puts the focus back on it.
        edit(d, "txtRename")->clear();
        // Both the field and the model's renameText are cleared so that an empty destination
        // reaches the check.
        d.model().renameText.clear();
        button(d, "cmdFileOption")->click();
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("'Rename As' file name not acceptable"));

        type(edit(d, "txtRename"), QStringLiteral("quiet"));
        button(d, "cmdFileOption")->click();
    });
    window->action(QStringLiteral("mnuRename"))->trigger();

    const QString quiet = inSessions(QStringLiteral("quiet.KR2"));
    // The open session moves with the rename, while New.KR2 stays where it was.
    EXPECT_FALSE(QFile::exists(calm));
    EXPECT_TRUE(QFile::exists(quiet));
    EXPECT_TRUE(QFile::exists(inSessions(QStringLiteral("New.KR2"))));
    EXPECT_EQ(tw->session.currentSessionPath, quiet);
    EXPECT_EQ(title(), QStringLiteral("quiet.KR2"));
    EXPECT_TRUE(tw->session.tableShown);
    // Still the same visit: its backup and its unsaved changes are kept.
    EXPECT_TRUE(tw->session.sessionModified);
    EXPECT_EQ(readFileBytes(tw->session.backupPath), backup);
}

TEST_F(ManagerUiTest, RenamingAnotherFileLeavesTheOpenSessionAlone)
{
    writeSessionFile(QStringLiteral("calm.KR2"), 2);
    // A file that is not a session, so that renaming a file of another type can be tried.
    writeFileBytes(inSessions(QStringLiteral("tone.snd")), QByteArray(269, '\1'));
    const QString other = writeSessionFile(QStringLiteral("other.KR2"), 1);
    openSession(QStringLiteral("calm.KR2"));
    whenDialogShows([&](FileManagerDialog& d) {
        pick(d, QStringLiteral("tone.snd"));
        type(edit(d, "txtRename"), QStringLiteral("bright.kts")); // keeps its type
        button(d, "cmdFileOption")->click();
    });
    window->action(QStringLiteral("mnuRename"))->trigger();
    // The typed extension .kts is replaced by the file's own .snd.
    EXPECT_TRUE(QFile::exists(inSessions(QStringLiteral("bright.snd"))));
    EXPECT_FALSE(QFile::exists(inSessions(QStringLiteral("tone.snd"))));

    whenDialogShows([&](FileManagerDialog& d) {
        pick(d, QStringLiteral("other.KR2"));
        type(edit(d, "txtRename"), QStringLiteral("other"));
        button(d, "cmdFileOption")->click(); // the same name: nothing may be lost
    });
    window->action(QStringLiteral("mnuRename"))->trigger();
    EXPECT_EQ(readFileBytes(other).size(), 45);

    // Another session renamed while one is open: the open one stays open.
    tw->document.setModified(true);
    whenDialogShows([&](FileManagerDialog& d) {
        pick(d, QStringLiteral("other.KR2"));
        type(edit(d, "txtRename"), QStringLiteral("second"));
        button(d, "cmdFileOption")->click();
    });
    window->action(QStringLiteral("mnuRename"))->trigger();
    EXPECT_TRUE(QFile::exists(inSessions(QStringLiteral("second.KR2"))));
    // The open session's title, path and modified flag are untouched by renaming another file.
    EXPECT_EQ(title(), QStringLiteral("calm.KR2"));
    EXPECT_EQ(tw->session.currentSessionPath, inSessions(QStringLiteral("calm.KR2")));
    EXPECT_TRUE(tw->session.sessionModified);
}

TEST_F(ManagerUiTest, DeletingTheOpenSessionClosesItWithoutASaveQuestion)
{
    const QString calm = writeSessionFile(QStringLiteral("calm.KR2"), 2);
    openSession(QStringLiteral("calm.KR2"));
    tw->document.setModified(true);
    // Yes answers the delete confirmation, the only question expected in this test.
    tw.prompt.queue(PromptAnswer::Yes);
    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Delete associated file"));
        EXPECT_EQ(edit(d, "txtFM")->text(), QStringLiteral("calm.KR2"));
        button(d, "cmdFileOption")->click();
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Do you really want to delete this file?"));
        // After the delete the name field is emptied and the file leaves the list.
        EXPECT_TRUE(edit(d, "txtFM")->text().isEmpty());
        EXPECT_FALSE(d.shownFiles().contains(QStringLiteral("calm.KR2")));
        EXPECT_TRUE(d.isVisible()); // the dialog stays for more deletions
        button(d, "cmdCancel")->click();
    });
    window->action(QStringLiteral("mnuDelSeshn"))->trigger();

    EXPECT_FALSE(QFile::exists(calm));
    // Deleting the open session closes it without saving, and openFileDeleted is false once the
    // command has finished.
    EXPECT_FALSE(tw->session.tableShown);
    EXPECT_FALSE(tw->session.sessionOpen);
    EXPECT_FALSE(tw->manager.openFileDeleted);
    EXPECT_EQ(tw.prompt.messages.size(), 1u); // no "Save changes" question
}

TEST_F(ManagerUiTest, TheScratchSessionCannotBeDeleted)
{
    // The scratch session New.KR2 is refused for delete and stays on disk.
    writeSessionFile(QStringLiteral("New.KR2"), 1);
    whenDialogShows([&](FileManagerDialog& d) {
        d.setFolder(sessions());
        pick(d, QStringLiteral("New.KR2"));
        button(d, "cmdFileOption")->click();
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Cannot Delete 'New.KR2'\rSelect another session name."));
    });
    window->action(QStringLiteral("mnuDelSeshn"))->trigger();
    EXPECT_TRUE(QFile::exists(inSessions(QStringLiteral("New.KR2"))));
}

TEST_F(ManagerUiTest, AlbumBuiltSavedAndReloadedAfterItsSessionsMoved)
{
    const QString a = writeSessionFile(QStringLiteral("a.KR2"), 2);
    writeSessionFile(QStringLiteral("b.KR2"), 3);
    writeSessionFile(QStringLiteral("c.KR2"), 1);

    // Build and save the album.
    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("UpLoad Session Data to Corvane Unit"));
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Open (New) Album"));
        d.setFolder(sessions());
        EXPECT_TRUE(d.shownFiles().isEmpty()); // "*.KA2" only
        // With no album picked, the main button starts a new album named New.KA2 and becomes the
        // send button.
        button(d, "cmdFileOption")->click();
        EXPECT_EQ(edit(d, "txtAlbmName_0")->text(), QStringLiteral("New.KA2"));
        EXPECT_TRUE(d.findChild<QGroupBox*>(QStringLiteral("fraAlbumMngr"))->isVisible());
        EXPECT_TRUE(button(d, "cmdSendPrimary")->isVisible());
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Send to Utility Area"));
        for (const char* name : {"a.KR2", "b.KR2", "c.KR2"}) {
            pick(d, QString::fromLatin1(name));
            button(d, "cmdAdd2List")->click();
        }
        // Label10_1 is checked against a sum written out term by term; Label10_0 follows the
        // current album entry.
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label10_1"))->text(), QString::number(3 + 6 + 26 + 38 + 14));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label10_0"))->text(), QStringLiteral("14")); // c, just added
        list(d, "lstAlbum_0")->setCurrentRow(2);
        list(d, "lstAlbum_0")->setFocus();
        // Delete on the focused album list removes the current row, c, which is added again so the
        // album ends as a, b, c.
        QTest::keyClick(list(d, "lstAlbum_0"), Qt::Key_Delete);
        EXPECT_EQ(list(d, "lstAlbum_0")->count(), 2);
        pick(d, QStringLiteral("c.KR2"));
        button(d, "cmdAdd2List")->click();
        list(d, "lstAlbum_0")->setCurrentRow(1);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label10_0"))->text(), QStringLiteral("38"));
        type(edit(d, "txtAlbmName_0"), QStringLiteral("trip"));
        // Saving adds the .KA2 extension to the typed name.
        button(d, "cmdSaveAlbm")->click();
        EXPECT_EQ(edit(d, "txtAlbmName_0")->text(), QStringLiteral("trip.KA2"));
        button(d, "cmdCancel")->click();
    });
    window->action(QStringLiteral("mnuSeshnUtes"))->trigger();
    const QString album = inSessions(QStringLiteral("trip.KA2"));
    ASSERT_TRUE(QFile::exists(album));

    // b and c move away.
    ASSERT_TRUE(QFile::rename(inSessions(QStringLiteral("b.KR2")), QDir(moved()).filePath(QStringLiteral("b.KR2"))));
    ASSERT_TRUE(QFile::rename(inSessions(QStringLiteral("c.KR2")), QDir(moved()).filePath(QStringLiteral("c.KR2"))));

    int questions = 0;
    FileManagerDialog* dialog = nullptr;
    // While the album reloads, the dialog waits for the user on the missing b.KR2; this step plays
    // the user through the dialog pointer stored before the reload starts.
    tw.waiter.step = [&] {
        // The user answers the missing-session question: the folder the
        // session went to, "Use selected path ...", then "Set New Path".
        ++questions;
        FileManagerDialog& d = *dialog;
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Set New Path"));
        EXPECT_EQ(button(d, "cmdCut")->text(), QStringLiteral("Delete from Album"));
        EXPECT_FALSE(button(d, "cmdAdd2List")->isEnabled());
        auto* notice = d.findChild<QPlainTextEdit*>(QStringLiteral("txtFindSeshn"));
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->toPlainText().contains(QStringLiteral("b.KR2 >\nwas not found. Please select")));
        d.setFolder(moved());
        EXPECT_EQ(d.shownFiles(), QStringList({QStringLiteral("b.KR2")}));
        auto* useAsDefault = d.findChild<QCheckBox*>(QStringLiteral("chkUseAsDefault"));
        EXPECT_TRUE(useAsDefault->isVisible());
        // After this choice c, moved to the same folder, is found without a second question, as
        // checked below.
        useAsDefault->click();
        button(d, "cmdFileOption")->click();
    };
    whenDialogShows([&](FileManagerDialog& d) {
        dialog = &d;
        d.setFolder(sessions());
        pick(d, QStringLiteral("trip.KA2"));
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Open Album"));
        button(d, "cmdFileOption")->click();
        // One question only, for b.
        EXPECT_EQ(questions, 1); // c was found without asking
        EXPECT_EQ(button(d, "cmdCut")->text(), QStringLiteral("Cut From List"));
        EXPECT_FALSE(d.findChild<QPlainTextEdit*>(QStringLiteral("txtFindSeshn"))->isVisible());
        QStringList names;
        for (int i = 0; i < list(d, "lstAlbum_0")->count(); ++i)
            names << list(d, "lstAlbum_0")->item(i)->text();
        EXPECT_EQ(names, QStringList({QStringLiteral("a.KR2"), QStringLiteral("b.KR2"), QStringLiteral("c.KR2")}));
        button(d, "cmdCancel")->click();
    });
    window->action(QStringLiteral("mnuSeshnUtes"))->trigger();

    const QString b = QDir(moved()).filePath(QStringLiteral("b.KR2"));
    const QString c = QDir(moved()).filePath(QStringLiteral("c.KR2"));
    // The album file now lists a at its old path and b and c at their new ones, each line ended by
    // CR LF.
    EXPECT_EQ(readFileBytes(album), (a + "\r\n" + b + "\r\n" + c + "\r\n").toUtf8());
    // No wait was left aborted.
    EXPECT_FALSE(tw->link.abortWaits);
}

TEST_F(ManagerUiTest, SessionManagerAsksAboutUnsavedChangesFirst)
{
    writeSessionFile(QStringLiteral("calm.KR2"), 2);
    openSession(QStringLiteral("calm.KR2"));
    tw->document.setModified(true);
    // No answers the unsaved-data question, so the manager never opens; the only dialog seen is
    // the one that opened calm.
    tw.prompt.queue(PromptAnswer::No);
    window->action(QStringLiteral("mnuSeshnUtes"))->trigger();
    EXPECT_EQ(dialogsSeen, 1); // only the open
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Data in the open file has not been saved.\r\nIf you want to send the open data file \r\n"
                                                    "you should save it before proceeding.\r\nDo you wish to procede?"));
}

TEST_F(ManagerUiTest, ConvertOldSessionsThroughTheDialogAndCancelConvertsNothing)
{
    // One old-format record is packed to bytes, and the file holds two copies of it.
    OldSegmentRecord old;
    old.freqStart = old.freqFinish = 8.0f;
    const char text[] = " 0:20.0";
    std::copy(text, text + 7, old.segTime.begin());
    const auto packed = packOldSegment(old);
    const QByteArray oldBytes(reinterpret_cast<const char*>(packed.data()), kOldSegmentRecordSize);
    writeFileBytes(inSessions(QStringLiteral("old.Kro")), oldBytes + oldBytes);

    whenDialogShows([&](FileManagerDialog& d) {
        d.setFolder(sessions());
        // Cancel converts nothing, so no .Kr2 file appears.
        button(d, "cmdCancel")->click();
    });
    window->action(QStringLiteral("mnuConvFormat"))->trigger();
    EXPECT_FALSE(QFile::exists(inSessions(QStringLiteral("old.Kr2"))));

    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Convert 'Kro' sessions to 'Kr2' format"));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("lblUpdateMsg"))->isVisible());
        d.setFolder(sessions());
        EXPECT_EQ(d.shownFiles(), QStringList({QStringLiteral("old.Kro")}));
        button(d, "cmdFileOption")->click();
    });
    window->action(QStringLiteral("mnuConvFormat"))->trigger();
    // The converted file is written beside the old one, which is left unchanged, and no conversion
    // list file remains.
    EXPECT_EQ(readFileBytes(inSessions(QStringLiteral("old.Kr2"))).size(), 90);
    EXPECT_EQ(readFileBytes(inSessions(QStringLiteral("old.Kro"))), oldBytes + oldBytes);
    EXPECT_FALSE(QFile::exists(conversionListFile(tw->folder.path)));
    // The conversion panel is hidden and no message was shown when the run ends.
    EXPECT_FALSE(managerUi->conversionPanel()->isVisible());
    EXPECT_TRUE(tw.prompt.messages.empty());
}

TEST_F(ManagerUiTest, SessionManagerOpensThePortAt19200UnlessAnIncludeFileIsMade)
{
    FakeDevicePort port;
    // Port and baud are set before the command so the opening can be read from the fake port's log
    // of opens.
    tw->deviceLink.attachPort(port);
    tw->link.commPortNumber = 3;
    tw->link.deviceBaud = DeviceBaud::Live4800;

    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_TRUE(port.isOpen());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("UpLoad Session Data to Corvane Unit"));
    });
    window->action(QStringLiteral("mnuSeshnUtes"))->trigger();
    // Port 3 was opened at 19200 baud despite the Live4800 setting, and closed again when the
    // dialog ended.
    EXPECT_EQ(port.opens, QStringList({QStringLiteral("3 19200,N,8,1")}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(tw->link.abortWaits);

    // The include-file variant of the manager opens no port.
    whenDialogShows([&](FileManagerDialog& d) {
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Make an Include File from Session Data"));
        button(d, "cmdFileOption")->click(); // the new album
        EXPECT_EQ(button(d, "cmdFileOption")->text(), QStringLiteral("Make .INC file"));
        EXPECT_FALSE(button(d, "cmdSendPrimary")->isVisible());
        // An empty album closes the dialog with a message instead of writing a file.
        button(d, "cmdFileOption")->click(); // an empty album makes no include file
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(tw.prompt.last().text, QStringLiteral("The album holds no sessions.\r\nNo include file was written."));
    });
    window->action(QStringLiteral("mnuSeshnIncFile"))->trigger();
    EXPECT_EQ(port.opens.size(), 1);
    // includeFileMode is off again after the command.
    EXPECT_FALSE(tw->manager.includeFileMode);
}

TEST_F(ManagerUiTest, ASessionTheUserMayNotWriteOpensReadOnlyAndSaysSo)
{
    const QString calm = writeSessionFile(QStringLiteral("calm.KR2"), 2);
    const QByteArray before = readFileBytes(calm);
    // All write permissions are removed from calm.KR2 before it is opened.
    QFile::setPermissions(calm, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    openSession(QStringLiteral("calm.KR2"));
    EXPECT_TRUE(tw->session.tableShown);
    EXPECT_TRUE(tw->session.readOnly);
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Read-only session"));
    EXPECT_EQ(title(), QStringLiteral("calm.KR2 (read-only)"));
    // Opening leaves the read-only file byte for byte as it was.
    EXPECT_EQ(readFileBytes(calm), before);
}

TEST_F(ManagerUiTest, OpenAndRenameActOnExactlyTheDottedNamePicked)
{
    const QString plain = writeSessionFile(QStringLiteral("calm.KR2"), 1);
    const QString dotted = writeSessionFile(QStringLiteral("calm.v2.KR2"), 3);
    const QByteArray plainBytes = readFileBytes(plain);

    // Only the dotted file is opened: three segments, not calm.KR2's one.
    openSession(QStringLiteral("calm.v2.KR2"));
    EXPECT_EQ(tw->session.currentSessionPath, dotted);
    EXPECT_EQ(tw->session.segmentCount, 3);

    whenDialogShows([&](FileManagerDialog& d) {
        d.setFolder(sessions());
        pick(d, QStringLiteral("calm.v2.KR2"));
        // The dot in the typed name is not taken as an extension; the session extension is added
        // after the whole name.
        type(edit(d, "txtRename"), QStringLiteral("2024.05 calm"));
        button(d, "cmdFileOption")->click();
    });
    window->action(QStringLiteral("mnuRename"))->trigger();
    const QString renamed = inSessions(QStringLiteral("2024.05 calm.KR2"));
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_FALSE(QFile::exists(dotted));
    // The similarly named calm.KR2 is untouched.
    EXPECT_EQ(readFileBytes(plain), plainBytes);
    EXPECT_EQ(tw->session.currentSessionPath, renamed);
}

TEST_F(ManagerUiTest, TheConversionPanelShowsItsCaptionWhileFilesAreConverted)
{
    writeFileBytes(inSessions(QStringLiteral("short.Kro")), QByteArray(34, '\0')); // asks mid-way
    QString caption;
    bool shown = false;
    // The prompt callback runs while the question is up, the only moment the progress caption and
    // panel can be seen.
    tw.prompt.onAsk = [&](const PromptMessage&) {
        auto* label = window->findChild<QLabel*>(QStringLiteral("fraProgBar1Caption"));
        ASSERT_NE(label, nullptr);
        caption = label->text();
        shown = label->isVisible() && window->progressPanel()->isVisible();
    };
    whenDialogShows([&](FileManagerDialog& d) {
        d.setFolder(sessions());
        button(d, "cmdFileOption")->click();
    });
    window->action(QStringLiteral("mnuConvFormat"))->trigger();
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(caption, QStringLiteral("File Conversion in Progress"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(window->progressText()->text(), QStringLiteral("Converting file..."));
    // After the run the progress text remains but the panel is hidden.
    EXPECT_FALSE(window->progressPanel()->isVisible());
}

TEST_F(ManagerUiTest, TheDialogOpensInTheFolderOfTheOpenSessionElseOfTheLastOne)
{
    writeSessionFile(QStringLiteral("calm.KR2"), 2);
    writeSessionFile(QStringLiteral("b.KR2"), 1, moved());
    const auto shownFolder = [](FileManagerDialog& d) {
        return d.findChild<QLabel*>(QStringLiteral("lblFolderPath"))->text();
    };
    QString seen;
    QStringList seenFiles;
    const auto look = [&](FileManagerDialog& d) {
        seen = shownFolder(d);
        seenFiles = d.shownFiles();
    };

    // A new run, nothing open: the last session was used in "moved.here".
    tw->settings.recentSessions = {QDir(moved()).filePath(QStringLiteral("b.KR2"))};
    whenDialogShows(look);
    window->openSession();
    // The folder label shows the path with native separators.
    EXPECT_EQ(seen, QDir::toNativeSeparators(moved()));
    EXPECT_EQ(seenFiles, QStringList({QStringLiteral("b.KR2")}));

    // With calm open, the session manager opens beside it even after the user
    // browsed elsewhere in it.
    openSession(QStringLiteral("calm.KR2"));
    whenDialogShows([&](FileManagerDialog& d) {
        look(d);
        // Browsing elsewhere inside this dialog does not change where the next one opens, as the
        // Save As below shows.
        d.setFolder(moved());
    });
    window->action(QStringLiteral("mnuSeshnUtes"))->trigger();
    EXPECT_EQ(seen, QDir::toNativeSeparators(sessions()));
    whenDialogShows(look);
    window->saveSessionAs();
    EXPECT_EQ(seen, QDir::toNativeSeparators(sessions()));
    EXPECT_EQ(seenFiles, QStringList({QStringLiteral("calm.KR2")}));

    // Closed, and the scratch session made: where calm was, not the program folder.
    ASSERT_TRUE(window->closeSession());
    window->newSession();
    // The new scratch session has no folder of its own, so the dialog must fall back to where calm
    // was.
    ASSERT_TRUE(window->createNewSession());
    ASSERT_TRUE(tw->document.isScratchSession());
    whenDialogShows(look);
    window->saveSessionAs();
    EXPECT_EQ(seen, QDir::toNativeSeparators(sessions()));
    // Five showings: the first open, the open of calm, the manager, and two of Save As.
    EXPECT_EQ(dialogsSeen, 5);
}

TEST_F(ManagerUiTest, SaveAsWritesWhereATypedPathSaysAndRefusesAFolderThatIsNotThere)
{
    writeSessionFile(QStringLiteral("calm.KR2"), 2);
    openSession(QStringLiteral("calm.KR2"));
    whenDialogShows([&](FileManagerDialog& d) {
        QLineEdit* name = edit(d, "txtFM");
        // A relative path in the name is taken from the sessions folder; a missing subfolder is
        // refused with its native path.
        type(name, QStringLiteral("nowhere/evening"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().text,
                  QStringLiteral("There is no folder\r%1\rNothing was written.")
                      .arg(QDir::toNativeSeparators(inSessions(QStringLiteral("nowhere")))));
        EXPECT_EQ(name->text(), QStringLiteral("nowhere/evening")); // left to mend

        // A path up out of sessions and into moved.here is accepted.
        type(name, QStringLiteral("../moved.here/evening"));
        QTest::mouseClick(button(d, "cmdFileOption"), Qt::LeftButton);
    });
    ASSERT_TRUE(window->saveSessionAs());

    const QString evening = QDir(moved()).filePath(QStringLiteral("evening.KR2"));
    EXPECT_EQ(tw->session.currentSessionPath, evening);
    EXPECT_EQ(title(), QStringLiteral("evening.KR2"));
    EXPECT_EQ(readSession(evening).size(), 2u);
    // Nothing was written in the sessions folder, not even a folder for the refused path.
    EXPECT_EQ(QDir(sessions()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({QStringLiteral("calm.KR2")}));
    // No message came after the one for the missing folder.
    EXPECT_EQ(tw.prompt.messages.size(), 1u);
}
