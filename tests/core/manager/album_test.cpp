/*
 * Drives FileManager the way the file dialog does. It covers building, saving and loading album
 * lists of session paths, repairing entries whose session file has moved, sending albums, and
 * checking names typed into the boxes of actions that write a file. runAction dispatches on the
 * string in actionCaption; actions of other subsystems work only once registered on the
 * workspace's manager. ws.prompt records every message and answers from a queue. While the dialog
 * waits for the user it calls ws.waiter.step, where a test acts as the user. Albums are limited to
 * 19967 bytes and 100 sessions.
 */
#include "manager/album.h"
#include "manager/filemanager.h"
#include "manager/managermessages.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class AlbumPanel : public ::testing::Test {
protected:
    // Creates both folders, loads the form and shows the sessions folder, so picked names resolve
    // there.
    AlbumPanel()
        : fm(ws->manager, ws->document, ws->folder, ws.prompt, ws.waiter, ws->link.abortWaits)
    {
        QDir().mkpath(sessions());
        QDir().mkpath(moved());
        fm.formLoad();
        fm.setFolder(sessions());
    }

    QString sessions() const { return ws.path(QStringLiteral("sessions")); }
    QString moved() const { return ws.path(QStringLiteral("moved.here")); }
    // Writes `records` zero-filled 45-byte records. The record count alone decides the session's
    // upload size.
    QString session(const QString& name, int records = 2, const QString& folder = {})
    {
        const QString path = QDir(folder.isEmpty() ? sessions() : folder).filePath(name);
        writeFileBytes(path, QByteArray(45 * records, '\0'));
        return path;
    }
    // Opens the album file `name` of the sessions folder as the dialog does.
    void openAlbum(const QString& name)
    {
        // Picking a .KA2 file while the caption is OpenNewAlbum switches the caption to OpenAlbum.
        // Opening the album keeps the dialog open.
        fm.actionCaption = ActionCaption::OpenNewAlbum;
        fm.pickFile(name);
        EXPECT_EQ(fm.actionCaption, ActionCaption::OpenAlbum);
        EXPECT_EQ(fm.runAction(), ActionOutcome::Stay);
    }

    TestWorkspace ws;
    FileManager fm;
};

} // namespace

TEST(AlbumSize, TotalIsThreePlusTwoPerSessionPlusTheirUploadSizes)
{
    // The upload size is 12 bytes per whole 45-byte record plus 2. 90 bytes are two records,
    // giving 12 × 2 + 2 = 26. 44 bytes hold no whole record, giving 2.
    EXPECT_EQ(sessionUploadSize(0), 2);
    EXPECT_EQ(sessionUploadSize(44), 2);
    EXPECT_EQ(sessionUploadSize(90), 26);
    EXPECT_FALSE(isAlbumTooLarge(19967));
    EXPECT_TRUE(isAlbumTooLarge(19968));
}

TEST_F(AlbumPanel, TotalOneByteBelowTheSessionMemoryIsAcceptedAndMoreIsRefused)
{
    // 3 + 2 x 2 + (12 x 1000 + 2) + (12 x 663 + 2) = 19967
    session(QStringLiteral("a.KR2"), 1000);
    session(QStringLiteral("b.KR2"), 663);
    fm.actionCaption = ActionCaption::SendToUtilityArea;
    fm.pickFile(QStringLiteral("a.KR2"));
    fm.addToList();
    fm.pickFile(QStringLiteral("b.KR2"));
    fm.addToList();
    EXPECT_EQ(fm.sizeOfAll, QStringLiteral("19967"));
    EXPECT_FALSE(fm.albumTooLarge);
    EXPECT_TRUE(ws.prompt.messages.empty());

    // A third, empty session adds 4 bytes: too large, with the message.
    session(QStringLiteral("c.KR2"), 0);
    fm.pickFile(QStringLiteral("c.KR2"));
    fm.addToList();
    // The empty session adds 2 for its list entry and 2 for its upload size: 19967 + 4 = 19971.
    EXPECT_EQ(fm.sizeOfAll, QStringLiteral("19971"));
    EXPECT_TRUE(fm.albumTooLarge);
    ASSERT_EQ(ws.prompt.messages.size(), 1u);
    EXPECT_EQ(ws.prompt.last().text, QStringLiteral("Session data occupies too much space!\r\nPlease remove a session from the list."));
    EXPECT_EQ(ws.prompt.last().icon, PromptIcon::Exclamation);

    // Adding more is refused while it is too large; cutting one brings it back.
    fm.pickFile(QStringLiteral("a.KR2"));
    // While albumTooLarge is set, addToList adds nothing and the list stays at three.
    fm.addToList();
    EXPECT_EQ(fm.albumNames.size(), 3);
    fm.albumSelection = 2;
    // Cutting the last entry moves the selection to the new last entry. It also recomputes the
    // total, which clears the flag.
    fm.cutFromList();
    EXPECT_EQ(fm.albumNames, QStringList({QStringLiteral("a.KR2"), QStringLiteral("b.KR2")}));
    EXPECT_EQ(fm.albumPaths.size(), 2);
    EXPECT_FALSE(fm.albumTooLarge);
    EXPECT_EQ(fm.albumSelection, 1);
}

TEST_F(AlbumPanel, AHundredAndFirstSessionIsRefused)
{
    session(QStringLiteral("s.KR2"), 1);
    fm.actionCaption = ActionCaption::SendToUtilityArea;
    fm.pickFile(QStringLiteral("s.KR2"));
    // One session may be listed repeatedly. Each of the first 100 additions is silent.
    for (int i = 0; i < 100; ++i)
        fm.addToList();
    EXPECT_TRUE(ws.prompt.messages.empty());
    fm.addToList();
    EXPECT_EQ(fm.albumNames.size(), 100);
    EXPECT_EQ(fm.albumPaths.size(), 100);
    ASSERT_EQ(ws.prompt.messages.size(), 1u);
    EXPECT_EQ(ws.prompt.last().text, QStringLiteral("A maximum of 100 sessions\r\ncan be uploaded at a time!"));
    EXPECT_EQ(ws.prompt.last().icon, PromptIcon::Information);
}

TEST_F(AlbumPanel, ReservedAndEmptyAlbumNamesAreRefused)
{
    session(QStringLiteral("s.KR2"));
    fm.actionCaption = ActionCaption::SendToUtilityArea;
    fm.pickFile(QStringLiteral("s.KR2"));
    fm.addToList();
    // All four spellings count as the reserved name, whatever their case or extension. Each
    // refusal requests focus on the album name box.
    for (const char* name : {"new.ka2", "NEW.KA2", "New", "new.kal"}) {
        ws.prompt.clear();
        fm.albumName = QString::fromLatin1(name);
        fm.saveAlbumList();
        ASSERT_EQ(ws.prompt.messages.size(), 1u) << name;
        EXPECT_EQ(ws.prompt.last().text, QStringLiteral("< New.KA2 > is a reserved file name.\r\nPlease select another ALBUM NAME."));
        EXPECT_EQ(fm.focusRequest, FileManager::Focus::AlbumName);
    }
    ws.prompt.clear();
    fm.albumName.clear();
    fm.saveAlbumList();
    EXPECT_EQ(ws.prompt.last().text, QStringLiteral("No file specified.\r\nPlease type in ALBUM NAME."));
    // Neither refusal writes an album file.
    EXPECT_EQ(QDir(sessions()).entryList({QStringLiteral("*.KA2")}, QDir::Files).size(), 0);
}

TEST_F(AlbumPanel, SavedAlbumHoldsOneFullPathPerLineAndLoadsBack)
{
    const QString a = session(QStringLiteral("a.KR2"));
    const QString b = session(QStringLiteral("b.KR2"));
    fm.actionCaption = ActionCaption::SendToUtilityArea;
    for (const char* name : {"b.KR2", "a.KR2"}) {
        fm.pickFile(QString::fromLatin1(name));
        fm.addToList();
    }
    fm.albumName = QStringLiteral("Evening.v2.ka2");
    fm.saveAlbumList();
    // The typed extension is replaced by an upper-case .KA2, while the inner .v2 stays part of the
    // name.
    EXPECT_EQ(fm.albumName, QStringLiteral("Evening.v2.KA2"));
    const QString album = QDir(sessions()).filePath(QStringLiteral("Evening.v2.KA2"));
    // The album file holds one full path per CRLF-terminated line, in list order.
    EXPECT_EQ(readFileBytes(album), (b + "\r\n" + a + "\r\n").toUtf8());

    FileManager again(ws->manager, ws->document, ws->folder, ws.prompt, ws.waiter, ws->link.abortWaits);
    again.formLoad();
    again.actionCaption = ActionCaption::OpenNewAlbum;
    again.pickFile(QStringLiteral("Evening.v2.KA2"));
    again.runAction();
    EXPECT_EQ(again.albumNames, QStringList({QStringLiteral("b.KR2"), QStringLiteral("a.KR2")}));
    EXPECT_EQ(again.albumPaths, QStringList({b, a}));
    EXPECT_EQ(again.actionCaption, ActionCaption::SendToUtilityArea);
    EXPECT_TRUE(again.sendPrimaryVisible);
    EXPECT_EQ(again.pattern, QStringLiteral("*.KR2"));
    // The fresh dialog recomputes the total: 3 + 2 × 2 + 26 + 26 for two 2-record sessions.
    EXPECT_EQ(again.sizeOfAll, QString::number(3 + 4 + 26 + 26));
}

TEST_F(AlbumPanel, NoFileChosenOpensTheReservedNewAlbum)
{
    fm.actionCaption = ActionCaption::OpenNewAlbum;
    fm.runAction();
    EXPECT_EQ(fm.albumName, QStringLiteral("New.KA2"));
    // With no file picked, the action falls back to New.KA2 in the program folder.
    EXPECT_EQ(fm.albumPath, ws->folder.file(QStringLiteral("New.KA2")));
    EXPECT_TRUE(fm.albumNames.isEmpty());
    EXPECT_TRUE(fm.albumPanelVisible);
    EXPECT_TRUE(ws.prompt.messages.empty());
    EXPECT_FALSE(QFile::exists(fm.albumPath)); // nothing is created by looking
}

TEST_F(AlbumPanel, IncludeFileModeTurnsTheActionIntoMakeIncFile)
{
    ws->manager.includeFileMode = true;
    fm.actionCaption = ActionCaption::OpenNewAlbum;
    fm.runAction();
    EXPECT_EQ(fm.actionCaption, ActionCaption::MakeIncFile);
    EXPECT_FALSE(fm.sendPrimaryVisible);
}

TEST_F(AlbumPanel, LineWithoutFolderIsLookedUpInTheFolderShown)
{
    const QString a = session(QStringLiteral("a.KR2"));
    // The line names only a file, so it is resolved against the folder shown when the album opens.
    writeFileBytes(QDir(sessions()).filePath(QStringLiteral("rel.KA2")), "a.KR2\r\n");
    openAlbum(QStringLiteral("rel.KA2"));
    EXPECT_EQ(fm.albumPaths, QStringList({a}));
    EXPECT_TRUE(ws.prompt.messages.empty());
    // The album now names the folder where the session was found.
    EXPECT_EQ(readFileBytes(QDir(sessions()).filePath(QStringLiteral("rel.KA2"))), (a + "\r\n").toUtf8());
}

TEST_F(AlbumPanel, MovedSessionIsFoundSilentlyWithUseAsDefaultAndTheAlbumIsRewritten)
{
    const QString a = session(QStringLiteral("a.KR2"));
    const QString gone = QDir(sessions()).filePath(QStringLiteral("b.KR2"));
    const QString b = session(QStringLiteral("b.KR2"), 3, moved());
    const QString albumFile = QDir(moved()).filePath(QStringLiteral("trip.KA2"));
    writeFileBytes(albumFile, (a + "\r\n" + gone + "\r\n").toUtf8());

    // With useAsDefault set, a missing session is looked for in the shown folder without asking.
    // The waiter therefore never steps and no prompt appears.
    fm.useAsDefault = true;
    fm.setFolder(moved());
    openAlbum(QStringLiteral("trip.KA2"));

    EXPECT_EQ(fm.albumPaths, QStringList({a, b}));
    EXPECT_TRUE(ws.prompt.messages.empty());
    EXPECT_EQ(ws.waiter.stepsRun, 0);
    EXPECT_EQ(readFileBytes(albumFile), (a + "\r\n" + b + "\r\n").toUtf8());
}

TEST_F(AlbumPanel, MissingSessionAsksTheUserWhoPointsAtItsNewFolder)
{
    const QString gone = QDir(sessions()).filePath(QStringLiteral("b.KR2"));
    const QString b = session(QStringLiteral("b.KR2"), 1, moved());
    writeFileBytes(QDir(sessions()).filePath(QStringLiteral("trip.KA2")), (gone + "\r\n").toUtf8());

    QString noticeSeen;
    int step = 0;
    // The step runs while the dialog waits on the question. Each runAction tries the folder now
    // shown. The first try, in the folder the file vanished from, fails and leads to a second
    // question.
    ws.waiter.step = [&] {
        // The user first presses "Set New Path" in the wrong folder, then in the right one.
        noticeSeen = fm.findNotice;
        EXPECT_EQ(fm.actionCaption, ActionCaption::SetNewPath);
        EXPECT_EQ(fm.cutCaption, QStringLiteral("Delete from Album"));
        EXPECT_EQ(fm.pattern, QStringLiteral("b.KR2"));
        EXPECT_TRUE(fm.useAsDefaultVisible);
        EXPECT_TRUE(fm.findNoticeVisible);
        fm.setFolder(++step == 1 ? sessions() : moved());
        fm.runAction();
    };
    openAlbum(QStringLiteral("trip.KA2"));

    EXPECT_EQ(step, 2);
    EXPECT_EQ(noticeSeen, QStringLiteral("The session file ...\r\n< ") + sessions() + QStringLiteral("/\r\nb.KR2 >\r\n"
                                         "was not found. Please select\r\na new path or delete the\r\nsession from the album."));
    EXPECT_EQ(fm.albumPaths, QStringList({b}));
    // Once the file is found, the dialog restores its normal captions, hides the question controls
    // and rewrites the album with the new path.
    EXPECT_EQ(fm.cutCaption, QStringLiteral("Cut From List"));
    EXPECT_FALSE(fm.useAsDefaultVisible);
    EXPECT_FALSE(fm.findNoticeVisible);
    EXPECT_EQ(fm.actionCaption, ActionCaption::SendToUtilityArea);
    EXPECT_EQ(readFileBytes(QDir(sessions()).filePath(QStringLiteral("trip.KA2"))), (b + "\r\n").toUtf8());
}

TEST_F(AlbumPanel, DeleteFromAlbumLeavesTheSessionOut)
{
    const QString a = session(QStringLiteral("a.KR2"));
    const QString gone = QDir(sessions()).filePath(QStringLiteral("gone.KR2"));
    const QString album = QDir(sessions()).filePath(QStringLiteral("trip.KA2"));
    writeFileBytes(album, (gone + "\r\n" + a + "\r\n").toUtf8());
    // Cutting during the question drops the missing entry, and the load goes on with the next
    // line.
    ws.waiter.step = [&] { fm.cutFromList(); };
    openAlbum(QStringLiteral("trip.KA2"));
    EXPECT_EQ(fm.albumPaths, QStringList({a}));
    EXPECT_EQ(readFileBytes(album), (a + "\r\n").toUtf8());
}

TEST_F(AlbumPanel, ClosingTheDialogDuringTheQuestionAbandonsTheLoad)
{
    const QString a = session(QStringLiteral("a.KR2"));
    const QByteArray content = (a + "\r\n/nowhere/x.KR2\r\n" + a + "\r\n").toUtf8();
    const QString album = QDir(sessions()).filePath(QStringLiteral("trip.KA2"));
    writeFileBytes(album, content);
    // Cancelling keeps only entries loaded before the missing line and leaves the file untouched.
    // The repeated a after that line is never loaded.
    ws.waiter.step = [&] { fm.cancel(); };
    openAlbum(QStringLiteral("trip.KA2"));
    EXPECT_EQ(fm.albumPaths, QStringList({a}));
    EXPECT_EQ(readFileBytes(album), content);
    EXPECT_TRUE(fm.cancelRequested);
}

TEST_F(AlbumPanel, EmptyLineStopsTheLoadWithoutRewriting)
{
    const QString a = session(QStringLiteral("a.KR2"));
    // The empty second line is reported as Load Album Error #1 and ends the load. The entry before
    // it stays listed, and the file is not rewritten even though that entry had no folder.
    const QByteArray content = ("a.KR2\r\n\r\n" + a + "\r\n").toUtf8();
    const QString album = QDir(sessions()).filePath(QStringLiteral("trip.KA2"));
    writeFileBytes(album, content);
    openAlbum(QStringLiteral("trip.KA2"));
    ASSERT_EQ(ws.prompt.messages.size(), 1u);
    EXPECT_EQ(ws.prompt.last().title, QStringLiteral("Load Album Error #1"));
    EXPECT_EQ(ws.prompt.last().text, QStringLiteral("Unexpected Session Name"));
    EXPECT_EQ(fm.albumNames, QStringList({QStringLiteral("a.KR2")}));
    EXPECT_EQ(readFileBytes(album), content);
}

TEST_F(AlbumPanel, AlbumOfMoreThanAHundredLinesLoadsButIsNotSent)
{
    const QString s = session(QStringLiteral("s.KR2"), 1);
    QByteArray content;
    for (int i = 0; i < 101; ++i)
        content += (s + "\r\n").toUtf8();
    writeFileBytes(QDir(sessions()).filePath(QStringLiteral("big.KA2")), content);
    int sent = 0;
    ws->manager.registerAction(ActionCaption::SendToUtilityArea, [&](FileManager& m) {
        ++sent;
        EXPECT_EQ(m.uploadArea, kUtilityArea);
        return ActionOutcome::Close;
    });
    openAlbum(QStringLiteral("big.KA2"));
    EXPECT_EQ(fm.albumNames.size(), 101);

    // Over 100 entries, sending is refused with the adding message and the handler is not called.
    // Cutting one entry lets the send through, and the handler's Close becomes runAction's result.
    EXPECT_EQ(fm.runAction(), ActionOutcome::Stay);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(ws.prompt.last().text, QStringLiteral("A maximum of 100 sessions\r\ncan be uploaded at a time!"));

    fm.albumSelection = 0;
    fm.cutFromList();
    EXPECT_EQ(fm.runAction(), ActionOutcome::Close);
    EXPECT_EQ(sent, 1);
}

TEST_F(AlbumPanel, SendToPrimaryAreaAsksAndSendsWithAreaThirteen)
{
    session(QStringLiteral("s.KR2"), 1);
    int area = 0;
    // Sending to the primary area reuses the registered SendToUtilityArea handler; uploadArea
    // tells the two areas apart.
    ws->manager.registerAction(ActionCaption::SendToUtilityArea, [&](FileManager& m) {
        area = m.uploadArea;
        return ActionOutcome::Close;
    });
    fm.actionCaption = ActionCaption::OpenNewAlbum;
    fm.runAction();
    // Answering No leaves the handler uncalled. Yes calls it with kPrimaryArea and hides the
    // primary send button.
    ws.prompt.queue(PromptAnswer::No);
    EXPECT_EQ(fm.sendPrimary(), ActionOutcome::Stay);
    EXPECT_EQ(area, 0);
    EXPECT_EQ(ws.prompt.last().title, QStringLiteral("Request to overwrite Primary Session Data"));
    ws.prompt.queue(PromptAnswer::Yes);
    EXPECT_EQ(fm.sendPrimary(), ActionOutcome::Close);
    EXPECT_EQ(area, kPrimaryArea);
    EXPECT_FALSE(fm.sendPrimaryVisible);
}

TEST_F(AlbumPanel, ActionsOfOtherSubsystemsSayTheyAreMissingUntilRegistered)
{
    // Each caption reports itself unavailable until a handler is registered, and the dialog stays
    // open.
    for (const QString& caption : {ActionCaption::UpLoadCode, ActionCaption::ConvertToBinary, ActionCaption::SaveTableAs,
                                   ActionCaption::OpenTable, ActionCaption::SendSoundData, ActionCaption::SendToUtilityArea}) {
        ws.prompt.clear();
        fm.actionCaption = caption;
        EXPECT_EQ(fm.runAction(), ActionOutcome::Stay);
        ASSERT_EQ(ws.prompt.messages.size(), 1u);
        EXPECT_EQ(ws.prompt.last().text, QStringLiteral("'%1' is not available in this build of the program.").arg(caption));
    }
    QString seenPath;
    ws->manager.registerAction(ActionCaption::UpLoadCode, [&](FileManager& m) {
        seenPath = m.manager().selectedPath;
        return ActionOutcome::Close;
    });
    fm.actionCaption = ActionCaption::UpLoadCode;
    fm.fileText = QStringLiteral("code.kts");
    EXPECT_EQ(fm.runAction(), ActionOutcome::Close);
    // The handler gets the typed name joined to the shown folder through manager().selectedPath.
    EXPECT_EQ(seenPath, sessions() + QStringLiteral("/code.kts"));
}

TEST_F(AlbumPanel, SoundTableListTakesAtMostFour)
{
    // Only four sound tables are kept; the fifth, t4.snd, is dropped without a message.
    for (int i = 0; i < 5; ++i) {
        fm.pickFile(QStringLiteral("t%1.snd").arg(i));
        fm.addSoundTable();
    }
    EXPECT_EQ(fm.soundNames.size(), 4);
    EXPECT_EQ(fm.soundPaths.constLast(), sessions() + QStringLiteral("/t3.snd"));
    fm.soundSelection = 0;
    fm.cutSoundTable();
    EXPECT_EQ(fm.soundNames.constFirst(), QStringLiteral("t1.snd"));
    fm.clearSoundTables();
    EXPECT_TRUE(fm.soundPaths.isEmpty());
    EXPECT_TRUE(ws.prompt.messages.empty());
}

TEST_F(AlbumPanel, SavingOverAnotherAlbumAsksFirst)
{
    const QString a = session(QStringLiteral("a.KR2"));
    const QString other = QDir(sessions()).filePath(QStringLiteral("other.KA2"));
    writeFileBytes(other, "keep\r\n");
    fm.actionCaption = ActionCaption::OpenNewAlbum;
    fm.runAction();
    fm.pickFile(QStringLiteral("a.KR2"));
    fm.addToList();
    // "other" gains .KA2 and so names the existing file, which brings up the overwrite question.
    fm.albumName = QStringLiteral("other");
    ws.prompt.queue(PromptAnswer::No);
    fm.saveAlbumList();
    EXPECT_EQ(ws.prompt.last().text, QStringLiteral("File already exists !\rDo you wish to overwrite it?"));
    EXPECT_EQ(readFileBytes(other), QByteArray("keep\r\n"));
    ws.prompt.queue(PromptAnswer::Yes);
    fm.saveAlbumList();
    EXPECT_EQ(readFileBytes(other), (a + "\r\n").toUtf8());
    // Saving the album under its own name again asks nothing.
    ws.prompt.clear();
    fm.saveAlbumList();
    EXPECT_TRUE(ws.prompt.messages.empty());
}

TEST_F(AlbumPanel, DoubleClickAddsToTheAlbumInBothModes)
{
    session(QStringLiteral("a.KR2"));
    // A double click adds the session whether or not include-file mode turned the action into
    // MakeIncFile.
    for (bool include : {false, true}) {
        ws->manager.includeFileMode = include;
        fm.actionCaption = ActionCaption::OpenNewAlbum;
        fm.fileText.clear();
        fm.runAction();
        EXPECT_EQ(fm.doubleClickFile(QStringLiteral("a.KR2")), ActionOutcome::Stay);
        EXPECT_EQ(fm.albumNames, QStringList({QStringLiteral("a.KR2")})) << include;
        EXPECT_TRUE(ws.prompt.messages.empty());
    }
}

// The name boxes of the actions that write a file take a name or a path.
using NameBox = AlbumPanel;

TEST_F(NameBox, AnAlbumIsSavedWhereItsTypedPathSaysAndNowhereElse)
{
    const QString a = session(QStringLiteral("a.KR2"));
    fm.actionCaption = ActionCaption::SendToUtilityArea;
    fm.pickFile(QStringLiteral("a.KR2"));
    fm.addToList();

    // Typed paths are resolved against the shown folder. A missing folder is reported with native
    // separators, nothing is written, and the typed text stays in the box.
    fm.albumName = QStringLiteral("nowhere/trip");
    fm.saveAlbumList();
    ASSERT_EQ(ws.prompt.messages.size(), 1u);
    EXPECT_EQ(ws.prompt.last().text, QStringLiteral("There is no folder\r%1\rNothing was written.")
                                         .arg(QDir::toNativeSeparators(sessions() + QStringLiteral("/nowhere"))));
    EXPECT_EQ(fm.focusRequest, FileManager::Focus::AlbumName);
    EXPECT_EQ(fm.albumName, QStringLiteral("nowhere/trip")); // kept for mending

    ws.prompt.clear();
    // A path leading out of the shown folder is accepted. After saving, albumName keeps only the
    // file name with .KA2, and albumPath holds the full path.
    fm.albumName = QStringLiteral("../moved.here/trip");
    fm.saveAlbumList();
    EXPECT_TRUE(ws.prompt.messages.empty());
    const QString album = QDir(moved()).filePath(QStringLiteral("trip.KA2"));
    EXPECT_EQ(readFileBytes(album), (a + "\r\n").toUtf8());
    EXPECT_EQ(fm.albumName, QStringLiteral("trip.KA2"));
    EXPECT_EQ(fm.albumPath, album);
    EXPECT_EQ(QDir(sessions()).entryList({QStringLiteral("*.KA2")}, QDir::Files).size(), 0);
}

TEST_F(NameBox, ARenamedFileGoesToTheTypedFolderAndABadNameLosesNothing)
{
    QDir().mkpath(sessions() + QStringLiteral("/sub"));
    const QString tone = QDir(sessions()).filePath(QStringLiteral("tone.snd"));
    writeFileBytes(tone, QByteArray(269, '\1'));
    fm.actionCaption = ActionCaption::RenameFile;
    fm.pickFile(QStringLiteral("tone.snd"));

    const struct {
        const char* typed;
        const char* text;
    } refused[] = {
        {"nowhere/bright", "There is no folder\r%1/nowhere\rNothing was written."},
        {"..", "'..' is not a file name.\rType a name, or a path to a file."},
        {"sub/", "'sub/' ends in a folder separator and names no file.\rType the file name after it."},
        {"sub", "%1/sub\ris a folder, not a file.\rOpen it in the folder list, or type a file name."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        ws.prompt.clear();
        fm.renameText = QString::fromLatin1(c.typed);
        EXPECT_EQ(fm.runAction(), ActionOutcome::Stay);
        ASSERT_EQ(ws.prompt.messages.size(), 1u);
        EXPECT_EQ(ws.prompt.last().text, QDir::toNativeSeparators(QString::fromLatin1(c.text).replace(QStringLiteral("%1"), sessions())));
        EXPECT_EQ(fm.focusRequest, FileManager::Focus::RenameAs);
        EXPECT_EQ(readFileBytes(tone), QByteArray(269, '\1'));
    }

    ws.prompt.clear();
    // A name without extension keeps the original .snd. The file is moved into sub, not copied.
    fm.renameText = QStringLiteral("sub/bright");
    EXPECT_EQ(fm.runAction(), ActionOutcome::Close);
    EXPECT_TRUE(ws.prompt.messages.empty());
    EXPECT_FALSE(QFile::exists(tone));
    EXPECT_EQ(readFileBytes(sessions() + QStringLiteral("/sub/bright.snd")), QByteArray(269, '\1'));
}

TEST_F(NameBox, ASoundTableIsOnlySavedUnderANameThatCanBeWritten)
{
    QStringList seen;
    ws->manager.registerAction(ActionCaption::SaveTableAs, [&](FileManager& m) {
        seen << m.manager().selectedPath;
        return ActionOutcome::Close;
    });
    fm.actionCaption = ActionCaption::SaveTableAs;
    // An empty name, a missing folder and "." are each refused before the handler runs, with focus
    // on the file name box.
    for (const char* typed : {"", "nowhere/bell", "."}) {
        fm.fileText = QString::fromLatin1(typed);
        EXPECT_EQ(fm.runAction(), ActionOutcome::Stay) << typed;
        EXPECT_EQ(fm.focusRequest, FileManager::Focus::FileName);
    }
    ASSERT_EQ(ws.prompt.messages.size(), 3u);
    EXPECT_EQ(ws.prompt.messages[0].text, QStringLiteral("No file name was typed.\rType a name, or a path to a file."));
    EXPECT_TRUE(seen.isEmpty());

    fm.fileText = QStringLiteral("../moved.here/bell");
    EXPECT_EQ(fm.runAction(), ActionOutcome::Close);
    // The typed name reaches the handler without an added extension.
    EXPECT_EQ(seen, QStringList({QDir(moved()).filePath(QStringLiteral("bell"))}));
}

TEST_F(NameBox, TheDialogOpensInTheLastSessionsFolderWhileItIsThere)
{
    // No session is open; the user last browsed to "moved.here".
    const QStringList recent = {QDir(sessions()).filePath(QStringLiteral("a.KR2"))};
    FileManager dialog(ws->manager, ws->document, ws->folder, ws.prompt, ws.waiter, ws->link.abortWaits);
    // Browsing in another dialog is remembered through the workspace objects both dialogs share.
    // The second case below relies on this.
    fm.setFolder(moved());
    dialog.formLoad(recent);
    EXPECT_EQ(dialog.folderPath, sessions());

    // The last session's folder is gone: the folder browsed last, then the program folder.
    ASSERT_TRUE(QDir(sessions()).removeRecursively());
    dialog.formLoad(recent);
    EXPECT_EQ(dialog.folderPath, moved());
    ASSERT_TRUE(QDir(moved()).removeRecursively());
    dialog.formLoad(recent);
    EXPECT_EQ(dialog.folderPath, QDir::cleanPath(ws->folder.path));
}
