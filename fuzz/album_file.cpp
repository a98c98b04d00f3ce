// Album file input: loading an album must never crash, the two album lists stay
// index-parallel, a load stopped by an empty line leaves the file as it was,
// and a rewritten album names only sessions that exist.
#include "app/workspace.h"
#include "manager/album.h"
#include "manager/filemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

class SilentPrompt : public corvane::Prompt {
public:
    corvane::PromptAnswer ask(const corvane::PromptMessage&) override { return corvane::PromptAnswer::Ok; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// Answers every missing-session question with "Delete from Album".
class DeleteFromAlbumWaiter : public corvane::Waiter {
public:
    corvane::FileManager* manager = nullptr;
    bool waitUntil(const std::function<bool()>& condition, const bool& abortWaits) override
    {
        if (abortWaits)
            return false;
        if (manager)
            manager->cutFromList();
        return condition();
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static SilentPrompt prompt;
    static DeleteFromAlbumWaiter waiter;
    static corvane::SteadyClock clock;
    static corvane::SeededUniformSource uniform;
    static corvane::Workspace ws(dir.filePath(QStringLiteral("program")), {prompt, waiter, clock, uniform});
    static const bool sessionsWritten = [] {
        QDir().mkpath(dir.filePath(QStringLiteral("s")));
        for (const char* name : {"a.KR2", "b.KR2"}) {
            QFile f(QDir(dir.filePath(QStringLiteral("s"))).filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(90, '\0'));
        }
        return true;
    }();
    (void)sessionsWritten;

    const QString album = dir.filePath(QStringLiteral("s/fuzz.KA2"));
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(album);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(input);
    }
    corvane::FileManager fm(ws.manager, ws.document, ws.folder, prompt, waiter, ws.link.abortWaits);
    waiter.manager = &fm;
    fm.formLoad();
    fm.setFolder(dir.filePath(QStringLiteral("s")));
    fm.albumPath = album;
    const bool loaded = fm.LoadAlbum();
    waiter.manager = nullptr;

    if (fm.albumNames.size() != fm.albumPaths.size())
        std::abort();
    if (!loaded && readAll(album) != input)
        std::abort(); // a load that stopped rewrote the album
    if (loaded) {
        for (const QString& line : corvane::readAlbumFile(album).lines) {
            if (!QFileInfo(line).isFile())
                std::abort(); // the rewritten album names a missing session
        }
    }
    return 0;
}
