// Random preference file bytes: only a file of one 66-byte record is read, the
// record packs back to its own bytes, and randomizing a session with it - whatever
// limits a damaged file holds and whatever the draws - leaves special segments as
// they were and every segment as opening the session would leave it.
// Input: the 66 bytes of the record, then the draws (two bytes each).
#include "random/randomizer.h"
#include "random/randomprefs.h"
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"

#include <cstdlib>

namespace {

class DrawsFromBytes : public corvane::UniformSource {
public:
    explicit DrawsFromBytes(QByteArrayView bytes) : m_bytes(bytes) {}
    double next() override
    {
        if (m_bytes.size() < 2)
            return 0.0;
        const auto lo = static_cast<std::uint8_t>(m_bytes[m_at % m_bytes.size()]);
        const auto hi = static_cast<std::uint8_t>(m_bytes[(m_at + 1) % m_bytes.size()]);
        m_at += 2;
        return (lo | hi << 8) / 65536.0;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

std::vector<corvane::SegmentRecord> sessionWithAllKinds()
{
    using namespace corvane;
    std::vector<SegmentRecord> table = newSessionRecords(6);
    table[2].ModeFlags = static_cast<std::uint8_t>(SegmentKind::Biofeedback1);
    table[3].ModeFlags = static_cast<std::uint8_t>(SegmentKind::Biofeedback2);
    table[4].ModeFlags = static_cast<std::uint8_t>(SegmentKind::Supplemental);
    normalizeRecords(table);
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (randomPrefsFromBytes(input).has_value() != (input.size() == kRandomPrefsSize))
        std::abort();
    if (input.size() < kRandomPrefsSize)
        return 0;
    const RandomPrefs prefs = unpackRandomPrefs(data);
    const auto packed = packRandomPrefs(prefs);
    if (QByteArrayView(packed.data(), kRandomPrefsSize) != QByteArrayView(data, kRandomPrefsSize))
        std::abort(); // a field did not survive unpacking and packing

    static const std::vector<SegmentRecord> before = sessionWithAllKinds();
    std::vector<SegmentRecord> table = before;
    DrawsFromBytes draws(QByteArrayView(data + kRandomPrefsSize, static_cast<qsizetype>(size) - kRandomPrefsSize));
    randomizeTable(table, 1, static_cast<int>(table.size()), prefs, draws);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!before[i].isRegular() && packSegment(table[i]) != packSegment(before[i]))
            std::abort(); // a special segment was changed
    }
    const QByteArray randomized = packSessionRecords(table);
    normalizeRecords(table);
    if (packSessionRecords(table) != randomized)
        std::abort(); // opening the randomized session would change it again
    return 0;
}
