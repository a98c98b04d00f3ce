// An album sent through the link to the simulated unit: the messages on the
// wire, the image in the unit's memory, the sessions dropped on the way, the
// refusals, the erase of the utility area, the include file and the dialog's
// actions that start all of it.
#include "manager/album.h"
#include "manager/managermessages.h"
#include "manager/sessionupload.h"
#include "manager/sessionuploadactions.h"
#include "manager/sessionuploadmessages.h"
#include "sim/simunit.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Every upload's wire starts with these three bytes; the two refusals that abort after starting
// leave exactly two copies of them.
const QByteArray kStart = QByteArray::fromHex("A38A13");

class SendAlbumTest : public ::testing::Test {
protected:
    SendAlbumTest() : link(state, tw.waiter, tw.prompt)
    {
        link.attachPort(port);
        tw.waiter.step = [this] { link.PacingTick(); };
        state.commPortNumber = 1; // the upload baud is the start-up default
        link.OpenDevicePort();
    }

    // Writes a session file of `segments` regular segments into the workspace and returns its
    // path.
    QString session(const QString& name, int segments)
    {
        const QString path = tw.path(name);
        writeSession(path, regularSegments(segments));
        return path;
    }

    SessionUploadOutcome send(UploadArea area, bool includeFile = false)
    {
        SessionUploadRequest request;
        // The lists are passed by pointer, so BuildSessionUpload can remove failed sessions from
        // the fixture's own lists, as the dropped-files test checks.
        request.names = &names;
        request.paths = &paths;
        request.area = area;
        request.includeFile = includeFile;
        // includePath is always filled in but is only written when includeFile is set.
        request.includePath = tw.path(QStringLiteral("album.inc"));
        return BuildSessionUpload(request, &link, tw.prompt);
    }

    void setAlbum(const QStringList& sessionPaths)
    {
        paths = sessionPaths;
        names.clear();
        // names stays parallel to paths, index for index, holding only the file names.
        for (const QString& p : sessionPaths)
            names << QFileInfo(p).fileName();
    }

    // What the unit made of everything on the wire.
    sim::SimUnit unitAfterWire()
    {
        sim::SimUnit unit;
        // The log is kept in a member so the tests can check it after the unit is returned.
        log = unit.receive(port.wire());
        return unit;
    }

    TestWorkspace tw;
    LinkState state;
    FakeDevicePort port;
    DeviceLink link;
    QStringList names;
    QStringList paths;
    QStringList log;
};

} // namespace

TEST_F(SendAlbumTest, OneSessionOfOneSegmentLandsAtTheBottomOrTheTopOfSessionMemory)
{
    struct Case {
        UploadArea area;
        int address;
        QStringList log;
        QByteArray addressFrame;
        QByteArray endFrame;
    };
    // The primary image of 19 bytes fits one 64-byte data message. The utility image ends in a
    // trailer that fills a 128-byte block, so it needs two messages, and END carries the message
    // count.
    const Case cases[] = {
        {UploadArea::Primary, 0x8000,
         {QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS 8000"), QStringLiteral("DATA 8000 +64"),
          QStringLiteral("END 1")},
         QByteArray::fromHex("A38A008000 01AD"), QByteArray::fromHex("A38A050001 0133")},
        {UploadArea::Utility, 0xCD80,
         {QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS CD80"), QStringLiteral("DATA CD80 +64"),
          QStringLiteral("DATA CDC0 +64"), QStringLiteral("END 2")},
         QByteArray::fromHex("A38A00CD80 027A"), QByteArray::fromHex("A38A050002 0134")},
    };
    for (const Case& t : cases) {
        port.writes.clear();
        setAlbum({session(QStringLiteral("one.KR2"), 1)});
        ASSERT_EQ(send(t.area), SessionUploadOutcome::Sent);
        EXPECT_TRUE(tw.prompt.messages.empty());
        EXPECT_EQ(state.queueCount, 0); // waited until everything had left
        EXPECT_FALSE(state.upload.active);

        // The wire is the 3 start bytes, then a 7-byte address frame, the data frames, and finally
        // a 7-byte end frame.
        const QByteArray wire = port.wire();
        EXPECT_EQ(wire.left(3), kStart);
        EXPECT_EQ(wire.mid(3, 7), t.addressFrame);
        EXPECT_EQ(wire.right(7), t.endFrame);
        const sim::SimUnit unit = unitAfterWire();
        EXPECT_EQ(log, t.log);
        EXPECT_EQ(unit.counters().badChecksums, 0);
        // The expected memory comes from the same image builder, so this checks that transport and
        // placement are faithful rather than what the image contains.
        const QByteArray image = uploadImageBytes({readSession(paths[0])}, t.area);
        EXPECT_EQ(unit.memoryImage().mid(t.address, image.size()), image);
    }
}

TEST_F(SendAlbumTest, AFullSessionMemoryIsPacedThroughTheQueue)
{
    // 3 + 4 + (2 + 12 x 1000) + (2 + 12 x 663) = 19967 bytes: 312 data messages.
    setAlbum({session(QStringLiteral("a.KR2"), 1000), session(QStringLiteral("b.KR2"), 663)});
    ASSERT_EQ(send(UploadArea::Primary), SessionUploadOutcome::Sent);
    const sim::SimUnit unit = unitAfterWire();
    EXPECT_EQ(unit.counters().badChecksums, 0);
    // The unit logs END with the number of data messages it received.
    EXPECT_EQ(log.last(), QStringLiteral("END 312"));
    const QByteArray image = uploadImageBytes({readSession(paths[0]), readSession(paths[1])}, UploadArea::Primary);
    // 19967 bytes rounded up to whole 64-byte messages is 312 x 64 = 19968, which is exactly the
    // size of session memory.
    ASSERT_EQ(image.size(), 312 * 64);
    EXPECT_EQ(unit.memoryImage().mid(0x8000, image.size()), image);
}

TEST_F(SendAlbumTest, FilesThatFailAreDroppedFromBothListsAndTheRestIsSent)
{
    const QString bad = tw.path(QStringLiteral("bad.KR2"));
    // 46 zero bytes make a file that the loader reports as improperly formatted.
    writeFileBytes(bad, QByteArray(46, '\0'));
    const QString gone = tw.path(QStringLiteral("gone.KR2"));
    const QString a = session(QStringLiteral("a.KR2"), 2);
    const QString c = session(QStringLiteral("c.KR2"), 3);
    // The album order mixes good and failing entries so the test can check that the survivors keep
    // their order.
    setAlbum({a, gone, bad, c});

    ASSERT_EQ(send(UploadArea::Primary), SessionUploadOutcome::Sent);
    // Each failure gives one message, in album order: the missing file first, then the malformed
    // one.
    ASSERT_EQ(tw.prompt.messages.size(), 2u);
    EXPECT_EQ(tw.prompt.messages[0].text, SessionUploadMessages::sessionNotFound(gone).text);
    EXPECT_EQ(tw.prompt.messages[1].text, SessionUploadMessages::sessionImproperFormat(bad).text);
    EXPECT_EQ(paths, (QStringList{a, c}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.KR2"), QStringLiteral("c.KR2")}));
    // A file that fails to load is not rewritten by the refresh.
    EXPECT_EQ(readFileBytes(bad), QByteArray(46, '\0'));

    const sim::SimUnit unit = unitAfterWire();
    // The directory is 3 + 2 x 2 = 7 bytes, so a starts at 0x8007. a is 2 + 24 = 26 bytes long, so
    // c starts at 0x8021. The 71-byte image rounds to a size of 0x0080.
    EXPECT_EQ(unit.memoryImage().mid(0x8000, 7), QByteArray::fromHex("02 0080 8007 8021"));
}

TEST_F(SendAlbumTest, RefusalsAndAbortsSendNoImage)
{
    const QString gone = tw.path(QStringLiteral("gone.KR2"));
    const QString big1 = session(QStringLiteral("big1.KR2"), 1000);
    const QString big2 = session(QStringLiteral("big2.KR2"), 663);
    const QString big3 = session(QStringLiteral("big3.KR2"), 664);
    const QString one = session(QStringLiteral("one.KR2"), 1);
    struct Case {
        const char* what;
        QStringList album;
        UploadArea area;
        bool portOpen;
        PromptMessage lastMessage;
        QByteArray wire;
    };
    // In the first two cases the refusal comes after two start sequences have gone out. In the
    // other three cases nothing at all is written.
    const Case cases[] = {
        {"the utility trailer pushes the image past session memory", {big1, big2}, UploadArea::Utility, true,
         SessionUploadMessages::imageTooLarge(), kStart + kStart},
        {"no session survives", {gone}, UploadArea::Primary, true, SessionUploadMessages::sessionNotFound(gone),
         kStart + kStart},
        {"the album does not fit at all", {big1, big3}, UploadArea::Primary, true, ManagerMessages::albumTooLarge(),
         {}},
        {"the port is not open", {one}, UploadArea::Primary, false, SessionUploadMessages::portNotOpen(), {}},
        {"more than 100 sessions", QStringList(101, one), UploadArea::Primary, true,
         ManagerMessages::tooManySessions(), {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // The port state is set for each case because an earlier case may have closed it.
        if (t.portOpen)
            link.OpenDevicePort();
        else
            link.CloseDevicePort();
        port.writes.clear();
        // The prompt is cleared so that last() refers to this case's message.
        tw.prompt.clear();
        setAlbum(t.album);
        EXPECT_NE(send(t.area), SessionUploadOutcome::Sent);
        ASSERT_FALSE(tw.prompt.messages.empty());
        EXPECT_EQ(tw.prompt.last().title, t.lastMessage.title);
        EXPECT_EQ(tw.prompt.last().text, t.lastMessage.text);
        // Waiting for the queue to drain means that bytes queued but not yet paced out are also
        // counted on the wire.
        tw.waiter.waitUntil([this] { return state.queueCount == 0; }, state.abortWaits);
        EXPECT_EQ(port.wire(), t.wire);
        EXPECT_FALSE(state.upload.active);
    }
    // The too-large message is shown with the critical icon.
    EXPECT_EQ(SessionUploadMessages::imageTooLarge().icon, PromptIcon::Critical);
}

TEST_F(SendAlbumTest, AnEmptyAlbumErasesTheUtilityAreaOnlyWhenTheUserAgrees)
{
    struct Case {
        const char* what;
        UploadArea area;
        bool includeFile;
        std::optional<PromptAnswer> answer; // the erase question was asked
        SessionUploadOutcome outcome;
        QStringList log;
        QString message; // the one message shown
    };
    const QString kErase = QStringLiteral("Do you wish to erase the Utility Session Data");
    const QStringList erased{QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS CD80"),
                             QStringLiteral("DATA CD80 +64"), QStringLiteral("DATA CDC0 +64"), QStringLiteral("END 2")};
    // Only the utility area without an include file asks the question. Yes erases the area with a
    // 128-byte image of 0xFF and reports Erased; every other case stops without writing anything.
    const Case cases[] = {
        {"utility, yes", UploadArea::Utility, false, PromptAnswer::Yes, SessionUploadOutcome::Erased, erased, kErase},
        {"utility, no", UploadArea::Utility, false, PromptAnswer::No, SessionUploadOutcome::Stopped, {}, kErase},
        {"primary", UploadArea::Primary, false, std::nullopt, SessionUploadOutcome::Stopped, {},
         QStringLiteral("The album holds no sessions.\r\nNothing was sent.")},
        {"include file", UploadArea::Utility, true, std::nullopt, SessionUploadOutcome::Stopped, {},
         QStringLiteral("The album holds no sessions.\r\nNo include file was written.")},
    };
    QByteArray erasedWire;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        port.writes.clear();
        tw.prompt.clear();
        // An answer is queued only in the cases where the question is expected.
        if (t.answer)
            tw.prompt.queue(*t.answer);
        setAlbum({});
        EXPECT_EQ(send(t.area, t.includeFile), t.outcome);
        // Exactly one message per case: either the question itself or the notice that the album is
        // empty.
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().title, QStringLiteral("No sessions selected"));
        EXPECT_EQ(tw.prompt.last().text, t.message);
        unitAfterWire();
        EXPECT_EQ(log, t.log);
        // The erase case's wire is kept so its bytes can be checked after the loop.
        if (t.outcome == SessionUploadOutcome::Erased)
            erasedWire = port.wire();
    }
    // Both data messages carry nothing but 0xFF, the trailer included.
    const QByteArray& wire = erasedWire;
    // 3 start bytes + a 7-byte address frame + two 69-byte data frames + a 7-byte end frame = 155
    // bytes.
    ASSERT_EQ(wire.size(), 3 + 7 + 2 * 69 + 7);
    // Each data frame's 64 payload bytes start 3 bytes into the frame; the first frame begins at
    // offset 10.
    EXPECT_EQ(wire.mid(10 + 3, 64), QByteArray(64, '\xFF'));
    EXPECT_EQ(wire.mid(10 + 69 + 3, 64), QByteArray(64, '\xFF'));
}

TEST_F(SendAlbumTest, TheIncludeFileQueuesNothing)
{
    setAlbum({session(QStringLiteral("a.KR2"), 2), session(QStringLiteral("b.KR2"), 1)});
    SessionUploadRequest request;
    request.names = &names;
    request.paths = &paths;
    request.includeFile = true;
    request.includePath = tw.path(QStringLiteral("My.inc"));
    // No link is passed, because writing the include file does not use one.
    ASSERT_EQ(BuildSessionUpload(request, nullptr, tw.prompt), SessionUploadOutcome::IncludeWritten);
    EXPECT_EQ(readFileBytes(request.includePath),
              includeFileText({readSession(paths[0]), readSession(paths[1])}));
    EXPECT_EQ(state.queueCount, 0);
    EXPECT_TRUE(port.wire().isEmpty());
}

TEST_F(SendAlbumTest, ClosingTheDialogDuringTheUploadAbortsIt)
{
    int ticks = 0;
    // The step runs a pacing tick and, on the fifth tick, raises the flag a closed dialog would
    // raise, so the abort lands partway through the upload.
    tw.waiter.step = [&] {
        link.PacingTick();
        if (++ticks == 5)
            state.abortWaits = true; // the dialog was closed
    };
    // 200 segments make an image long enough that the abort on the fifth tick arrives before the
    // upload is done.
    setAlbum({session(QStringLiteral("a.KR2"), 200)});
    EXPECT_EQ(send(UploadArea::Utility), SessionUploadOutcome::Aborted);
    EXPECT_FALSE(state.upload.active);
    // Messages are still queued after the abort; the test checks the last of them.
    ASSERT_GT(state.queueCount, 0);
    EXPECT_EQ(state.transmitQueue[static_cast<std::size_t>(state.queueCount - 1)][3], 19);
}

TEST_F(SendAlbumTest, TheProgressNamesTheAreaAndEndsFull)
{
    for (const UploadArea area : {UploadArea::Primary, UploadArea::Utility}) {
        QStringList labels;
        int lastBar = -1;
        // Only visible progress views are recorded; the label and bar come from the view the link
        // emits.
        const auto connection = QObject::connect(&link, &DeviceLink::uploadProgress,
                                                 [&](const UploadProgressView& view) {
                                                     if (view.visible) {
                                                         labels << view.label;
                                                         lastBar = view.barValue;
                                                     }
                                                 });
        setAlbum({session(QStringLiteral("a.KR2"), 100)});
        ASSERT_EQ(send(area), SessionUploadOutcome::Sent);
        // The connection is dropped inside the loop because the lambda refers to labels and
        // lastBar, which go out of scope when the iteration ends.
        QObject::disconnect(connection);
        ASSERT_FALSE(labels.isEmpty());
        // The first label names the area through uploadProgressName.
        EXPECT_EQ(labels.front(), QStringLiteral("Uploading %1 Data.").arg(uploadProgressName(area)));
        // The bar's last visible value is 100.
        EXPECT_EQ(lastBar, 100);
    }
}

// ---- The session manager's actions ------------------------------------------

class AlbumActionsTest : public SendAlbumTest {
protected:
    // The dialog shares the prompt, waiter and abort flag with the link. Its album holds one good
    // session and one path that was never written.
    AlbumActionsTest() : dialog(tw->manager, tw->document, tw->folder, tw.prompt, tw.waiter, state.abortWaits)
    {
        // The upload actions are registered on the manager for this link before the dialog loads.
        registerSessionUploadActions(tw->manager, link);
        dialog.formLoad();
        dialog.albumName = QStringLiteral("Evening.KA2");
        dialog.albumPaths = {session(QStringLiteral("a.KR2"), 2), tw.path(QStringLiteral("gone.KR2"))};
        dialog.albumNames = {QStringLiteral("a.KR2"), QStringLiteral("gone.KR2")};
    }
    FileManager dialog;
};

TEST_F(AlbumActionsTest, SendToUtilityAreaUploadsTheAlbumListsAndCloses)
{
    dialog.actionCaption = ActionCaption::SendToUtilityArea;
    EXPECT_EQ(dialog.runAction(), ActionOutcome::Close);
    // The missing session is removed from the dialog's album as it is sent.
    EXPECT_EQ(dialog.albumNames, QStringList{QStringLiteral("a.KR2")});
    EXPECT_EQ(dialog.sizeOfAll, QStringLiteral("31")); // 3 + 2 + 2 + 24
    unitAfterWire();
    // The second log entry is the address frame, which shows the album went to the utility area.
    EXPECT_EQ(log.value(1), QStringLiteral("ADDRESS CD80"));
}

TEST_F(AlbumActionsTest, SendToPrimaryAreaAsksFirst)
{
    // The caption still names the utility area, yet sendPrimary sends to 0x8000, so the caption
    // does not choose the area for this call.
    dialog.actionCaption = ActionCaption::SendToUtilityArea;
    tw.prompt.queue(PromptAnswer::No);
    // Answering No keeps the dialog open and sends nothing.
    EXPECT_EQ(dialog.sendPrimary(), ActionOutcome::Stay);
    EXPECT_TRUE(port.wire().isEmpty());

    tw.prompt.queue(PromptAnswer::Yes);
    EXPECT_EQ(dialog.sendPrimary(), ActionOutcome::Close);
    // The overwrite question is the first message shown.
    EXPECT_EQ(tw.prompt.messages.front().title, QStringLiteral("Request to overwrite Primary Session Data"));
    unitAfterWire();
    EXPECT_EQ(log.value(1), QStringLiteral("ADDRESS 8000"));
}

TEST_F(AlbumActionsTest, MakeIncFileWritesTheAlbumsIncludeFileInTheProgramFolder)
{
    // includeFileMode is set on the manager before the action runs.
    tw->manager.includeFileMode = true;
    dialog.actionCaption = ActionCaption::MakeIncFile;
    EXPECT_EQ(dialog.runAction(), ActionOutcome::Close);
    // The include file takes the album's name, Evening.KA2 becoming Evening.inc, and goes in the
    // program folder.
    const QByteArray text = readFileBytes(tw->folder.file(QStringLiteral("Evening.inc")));
    // TopSeshnNum is 1 because the missing session was dropped.
    EXPECT_TRUE(text.startsWith("TopSeshnNum\tEqu\t1\r\n")) << text.toStdString();
    EXPECT_TRUE(port.wire().isEmpty());
}

TEST_F(SendAlbumTest, ASecondPressDuringTheUploadSendsNothingMore)
{
    setAlbum({session(QStringLiteral("a.KR2"), 40)});
    QStringList againNames{QStringLiteral("a.KR2")};
    QStringList againPaths = paths;
    std::optional<SessionUploadOutcome> second;
    // During the first upload's waits, each step tries a second upload to the primary area, once.
    tw.waiter.step = [&] {
        link.PacingTick();
        if (!second) {
            SessionUploadRequest again;
            again.names = &againNames;
            again.paths = &againPaths;
            again.area = UploadArea::Primary;
            second = BuildSessionUpload(again, &link, tw.prompt);
        }
    };
    ASSERT_EQ(send(UploadArea::Utility), SessionUploadOutcome::Sent);
    // The second request is turned away with Stopped while the first upload is running.
    EXPECT_EQ(second, SessionUploadOutcome::Stopped);
    unitAfterWire();
    EXPECT_EQ(log.count(QStringLiteral("UPLOAD_START")), 1);
    // The wire holds a single upload and nothing addressed to the primary area.
    EXPECT_EQ(log.count(QStringLiteral("ADDRESS 8000")), 0);
}
