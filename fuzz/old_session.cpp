// Old session input: the conversion must never crash, a malformed file gives
// no session, a well-formed one a session of 45 bytes per old record whose
// segments are all regular, and the old file is never changed.
#include "session/oldformat.h"
#include "session/segmentrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

class SilentPrompt : public corvane::Prompt {
public:
    corvane::PromptAnswer ask(const corvane::PromptMessage&) override { return corvane::PromptAnswer::Yes; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static SilentPrompt prompt;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const std::optional<QByteArray> converted = corvane::convertOldSessionBytes(input);
    if (converted.has_value() != corvane::isWellFormedOldLength(input.size()))
        std::abort();
    if (converted) {
        const qsizetype records = input.size() / corvane::kOldSegmentRecordSize;
        if (converted->size() != records * corvane::kSegmentRecordSize)
            std::abort();
        for (qsizetype i = 0; i < records; ++i) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(converted->constData()) + i * corvane::kSegmentRecordSize;
            if (!corvane::unpackSegment(bytes).isRegular())
                std::abort();
        }
    }

    // Through the files, as the conversion command runs.
    const QString old = dir.filePath(QStringLiteral("fuzz.Kro"));
    {
        QFile f(old);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(input);
    }
    QFile::remove(dir.filePath(QStringLiteral("fuzz.Kr2")));
    corvane::convertOldSessionFiles({old}, prompt);
    QFile f(old);
    f.open(QIODevice::ReadOnly);
    if (f.readAll() != input)
        std::abort(); // the old file was changed
    if (QFile::exists(dir.filePath(QStringLiteral("fuzz.Kr2"))) != converted.has_value())
        std::abort();
    return 0;
}
