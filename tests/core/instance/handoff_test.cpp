/*
 * Checks how a second start hands a file path to an editor that is already running. A request is a
 * four-byte little-endian length followed by the UTF-8 path. HandoffRequestReader accepts the
 * bytes in any pieces and refuses malformed ones. instanceServerName gives one local socket name
 * per program folder. The channel tests run a real InstanceServer on this thread while the client
 * blocks on another thread and reads the answer the server's callback returned.
 */
#include "instance/handoffrequest.h"
#include "instance/instancechannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

using namespace corvane;
using State = HandoffRequestReader::State;

namespace {

// Feeds `bytes` in pieces of `piece` bytes and returns the last state.
State feedInPieces(HandoffRequestReader& reader, const QByteArray& bytes, qsizetype piece)
{
    // With no bytes at all, the reader's current state is returned unchanged.
    State state = reader.state();
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        state = reader.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return state;
}

// Writes the length prefix independently of the text, so a test can build a prefix that disagrees
// with the bytes that follow.
QByteArray lengthThen(std::uint32_t n, const QByteArray& text)
{
    QByteArray bytes;
    // Least significant byte first: 5 gives 05 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
    return bytes + text;
}

// Runs the second start's side on another thread while this one serves events.
HandoffResult handOverWhileServing(const QString& name, const QString& path)
{
    // The client blocks for up to 2000 ms. The server lives on this thread, so this thread keeps
    // processing events until the future is ready; otherwise the server could never accept or
    // answer. The by-reference capture holds because the future is waited on before returning.
    auto result = std::async(std::launch::async, [&] { return handOverToRunningInstance(name, path, 2000); });
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

QString uniqueName()
{
    // Process id plus a counter keeps socket names apart between tests and between concurrent test
    // processes.
    static int n = 0;
    return QStringLiteral("corvane-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

} // namespace

TEST(HandoffRequest, BytesAreTheLittleEndianLengthThenTheUtf8Path)
{
    EXPECT_EQ(packHandoffRequest(QStringLiteral("a.KR2")), QByteArray("\x05\x00\x00\x00" "a.KR2", 9));
    EXPECT_EQ(packHandoffRequest(QString()), QByteArray(4, '\0'));
    const QString umlaut = QStringLiteral("/tmp/\u00fc.KR2"); // u-umlaut is two bytes in UTF-8
    // "/tmp/" (5 bytes) plus ü (2) plus ".KR2" (4) is 11 bytes, hence the 0x0B length.
    EXPECT_EQ(packHandoffRequest(umlaut), QByteArray("\x0B\x00\x00\x00/tmp/\xC3\xBC.KR2", 15));
    // 300 is 0x012C, so the prefix is 2C 01 00 00.
    EXPECT_EQ(packHandoffRequest(QString(300, u'x')).left(4), QByteArray("\x2C\x01\x00\x00", 4));
}

TEST(HandoffRequest, ReadsThePathInAnyPieces)
{
    // The empty path packs to just four zero bytes. The leading U+FEFF must survive as part of the
    // path and not be dropped as a byte order mark.
    for (const QString& path : {QStringLiteral("/home/u/My Sessions/relax.KR2"), QStringLiteral("/tmp/\u00fc\u4e2d.KR2"),
                                QString(), QStringLiteral("\ufeff/starts with a byte order mark.KR2")}) {
        const QByteArray bytes = packHandoffRequest(path);
        // Piece sizes of 1 and 3 split the length prefix, 4 ends exactly at it, 5 splits just
        // after it, and the last size sends everything at once.
        for (qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4), qsizetype(5), bytes.size()}) {
            HandoffRequestReader reader;
            EXPECT_EQ(feedInPieces(reader, bytes, piece), State::Complete) << path.toStdString() << " in " << piece;
            EXPECT_EQ(reader.path(), path);
        }
    }
}

TEST(HandoffRequest, MalformedRequestsAreRefused)
{
    const struct {
        const char* what;
        QByteArray bytes;
        State state;
    } cases[] = {
        {"length not yet complete", QByteArray("\x05\x00\x00", 3), State::NeedMore},
        {"path not yet complete", lengthThen(5, "a.KR"), State::NeedMore},
        {"longest path", lengthThen(kMaxHandoffPathBytes, QByteArray(kMaxHandoffPathBytes, 'x')), State::Complete},
        {"path over the limit", lengthThen(kMaxHandoffPathBytes + 1, ""), State::Invalid},
        {"length of four gigabytes", QByteArray("\xFF\xFF\xFF\xFF", 4), State::Invalid},
        {"bytes after the path", lengthThen(1, "ab"), State::Invalid},
        {"not UTF-8", lengthThen(2, "\xFF\xFE"), State::Invalid},
        {"NUL in the path", lengthThen(3, QByteArray("a\0b", 3)), State::Invalid},
    };
    for (const auto& c : cases) {
        HandoffRequestReader reader;
        EXPECT_EQ(reader.feed(c.bytes), c.state) << c.what;
        // A refused request never exposes a partial path.
        if (c.state == State::Invalid) {
            EXPECT_TRUE(reader.path().isEmpty()) << c.what;
        }
    }
    HandoffRequestReader complete;
    ASSERT_EQ(complete.feed(packHandoffRequest(QStringLiteral("a"))), State::Complete);
    // Once complete, any further byte turns the reader invalid and clears the path it had.
    EXPECT_EQ(complete.feed("x"), State::Invalid) << "a later piece after a complete request";
    EXPECT_TRUE(complete.path().isEmpty());
}

TEST(HandoffRequest, OneNamePerProgramFolderWhateverTheWayItIsWritten)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("home"));
    QDir(dir.path()).mkpath(QStringLiteral("other"));
    // The link, the ".." detour and the trailing slash all lead to the same folder and must give
    // the same name, while a different folder gives a different one.
    QFile::link(dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("link")));
    const QString name = instanceServerName(dir.filePath(QStringLiteral("home")));
    EXPECT_EQ(instanceServerName(dir.filePath(QStringLiteral("link"))), name);
    EXPECT_EQ(instanceServerName(dir.filePath(QStringLiteral("other/../home/"))), name);
    EXPECT_NE(instanceServerName(dir.filePath(QStringLiteral("other"))), name);
    // The name must not contain "/" and must stay short.
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_LE(name.size(), 40); // socket paths are limited to about 100 bytes
}

TEST(HandoffRequest, FailureTextsNameTheFileThatWasNotOpened)
{
    const QString running = QStringLiteral(" Corvane Session Editor is already running.");
    // With no path, the failure text is the running-instance message unchanged. With a path, a
    // paragraph naming the file is added, and for Busy a hint about the open dialog follows.
    EXPECT_EQ(handoffFailedText(running, HandoffResult::NoAnswer, QString()), running);
    EXPECT_EQ(handoffFailedText(running, HandoffResult::Busy, QStringLiteral("/s/a.KR2")),
              QStringLiteral(" Corvane Session Editor is already running.\n\nIt has a dialog open, so it did not "
                             "open\n/s/a.KR2\nClose the dialog and open the file again."));
    EXPECT_EQ(handoffFailedText(running, HandoffResult::NoAnswer, QStringLiteral("/s/a.KR2")),
              QStringLiteral(" Corvane Session Editor is already running.\n\nIt did not answer, so it did not "
                             "open\n/s/a.KR2"));
}

TEST(InstanceChannel, TheRunningEditorGetsThePathAndItsAnswerReachesTheSecondStart)
{
    // Each answer the editor's callback returns must reach the client unchanged, and the callback
    // must see the exact path, including a non-ASCII letter and a space.
    for (HandoffAnswer answer : {HandoffAnswer::Opening, HandoffAnswer::Busy}) {
        QStringList received;
        InstanceServer server([&](const QString& path) {
            received << path;
            return answer;
        });
        const QString name = uniqueName();
        ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
        const HandoffResult result = handOverWhileServing(name, QStringLiteral("/home/u/\u00e4 b.KR2"));
        EXPECT_EQ(result, answer == HandoffAnswer::Opening ? HandoffResult::Opening : HandoffResult::Busy);
        EXPECT_EQ(received, QStringList{QStringLiteral("/home/u/\u00e4 b.KR2")});
    }
}

TEST(InstanceChannel, NoRunningEditorMeansNoAnswer)
{
    // Nobody listens on a fresh unique name, so the 500 ms attempt ends with NoAnswer.
    EXPECT_EQ(handOverToRunningInstance(uniqueName(), QStringLiteral("/a.KR2"), 500), HandoffResult::NoAnswer);
}

TEST(InstanceChannel, ASocketLeftByACrashedEditorIsTakenOver)
{
    const QString name = uniqueName();
    // A plain file is placed where a local socket of this name would live, as if left behind by a
    // crashed editor. listen must still succeed.
    const QString leftOver = QDir(QDir::tempPath()).filePath(name);
    QFile file(leftOver);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    int requests = 0;
    InstanceServer server([&](const QString&) {
        ++requests;
        return HandoffAnswer::Opening;
    });
    ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
    // An empty path is still a complete request, so the callback runs once.
    EXPECT_EQ(handOverWhileServing(name, QString()), HandoffResult::Opening);
    EXPECT_EQ(requests, 1);
}

TEST(InstanceChannel, AMalformedRequestIsRefusedWithoutReachingTheEditor)
{
    bool called = false;
    InstanceServer server([&](const QString&) {
        called = true;
        return HandoffAnswer::Opening;
    });
    const QString name = uniqueName();
    ASSERT_TRUE(server.listen(name));
    // A raw client sends only the 0xFFFFFFFF length, which the reader refuses at once, and then
    // waits for whatever reply comes back.
    auto answer = std::async(std::launch::async, [&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        socket.waitForConnected(2000);
        socket.write(QByteArray("\xFF\xFF\xFF\xFF", 4));
        socket.waitForBytesWritten(2000);
        socket.waitForReadyRead(2000);
        return socket.readAll();
    });
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The server answers with the single byte "R" and never calls the editor's callback.
    EXPECT_EQ(answer.get(), QByteArray("R"));
    EXPECT_FALSE(called);
}
