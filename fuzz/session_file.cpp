// Session file input: open with validation and normalization must never crash,
// and a malformed file must stay byte for byte as it was.
#include "app/workspace.h"
#include "session/sessiondocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

class SilentPrompt : public corvane::Prompt {
public:
    corvane::PromptAnswer ask(const corvane::PromptMessage&) override { return corvane::PromptAnswer::Ok; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static SilentPrompt prompt;
    static corvane::EventLoopWaiter waiter;
    static corvane::SteadyClock clock;
    static corvane::SeededUniformSource uniform;
    static corvane::Workspace ws(dir.filePath(QStringLiteral("program")), {prompt, waiter, clock, uniform});

    const QString path = dir.filePath(QStringLiteral("fuzz.KR2"));
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(input);
    }
    const bool opened = ws.document.openChosenFile(path);
    ws.document.closeFile();
    if (!opened) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        if (f.readAll() != input)
            std::abort(); // a malformed file was rewritten
    }
    return 0;
}
