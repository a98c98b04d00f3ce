// Sessions of any bytes as the album upload lays them out: refreshing the records
// twice changes nothing the first time did not, and the image names the sessions,
// its size and each session's address, carries every record's 12 device bytes
// where its address says, and ends as its area requires.
// Input: one byte choosing 1-3 sessions, then their records, shared out in order.
#include "manager/sessionupload.h"
#include "session/sessionfile.h"

#include <cstdlib>

namespace {

int wordAt(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint8_t>(bytes[at]) << 8 | static_cast<std::uint8_t>(bytes[at + 1]);
}

void checkImage(const std::vector<corvane::SessionRecords>& sessions, corvane::UploadArea area)
{
    using namespace corvane;
    std::vector<int> counts;
    for (const SessionRecords& s : sessions)
        counts.push_back(static_cast<int>(s.size()));
    const UploadLayout layout = uploadLayout(counts, area);
    const QByteArray image = uploadImageBytes(sessions, area);
    const int n = static_cast<int>(sessions.size());
    if (image.size() < layout.unrounded || static_cast<std::uint8_t>(image[0]) != n || wordAt(image, 1) != layout.size)
        std::abort();
    for (int i = 0; i < n; ++i) {
        const qsizetype block = wordAt(image, 3 + 2 * i) - layout.address;
        const SessionRecords& s = sessions[static_cast<std::size_t>(i)];
        if (block < 3 + 2 * n || block + 2 + kDeviceBytesSize * qsizetype(s.size()) > image.size())
            std::abort();
        for (std::size_t r = 0; r < s.size(); ++r) {
            const auto device = s[r].deviceBytes();
            if (image.mid(block + 2 + kDeviceBytesSize * qsizetype(r), kDeviceBytesSize)
                != QByteArrayView(device.data(), kDeviceBytesSize))
                std::abort(); // a record's bytes are not where its session's address says
        }
    }
    if (area == UploadArea::Primary && (image.size() % 64 != 0 || image.size() - layout.unrounded >= 64))
        std::abort();
    if (area == UploadArea::Utility
        && (image.size() != layout.size || wordAt(image, image.size() - 4) != layout.size
            || wordAt(image, image.size() - 2) != layout.address))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    if (size == 0)
        return 0;
    const int n = 1 + data[0] % 3;
    const SessionRecords all = unpackSessionRecords(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)));
    std::vector<SessionRecords> sessions;
    for (int i = 0; i < n; ++i) {
        SessionRecords s(all.begin() + qsizetype(all.size()) * i / n, all.begin() + qsizetype(all.size()) * (i + 1) / n);
        if (s.empty())
            return 0; // an album names sessions of at least one segment
        refreshForUpload(s);
        SessionRecords again = s;
        refreshForUpload(again);
        if (packSessionRecords(again) != packSessionRecords(s))
            std::abort();
        sessions.push_back(std::move(s));
    }
    checkImage(sessions, UploadArea::Primary);
    checkImage(sessions, UploadArea::Utility);
    return 0;
}
