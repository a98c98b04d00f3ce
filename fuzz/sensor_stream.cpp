// The byte stream the unit passes on: any bytes, cut into any chunks, give
// readings only for channels 0..5 with 16-bit values, and cutting the stream
// differently never changes what is found.
#include "link/sensorreceiver.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::pair<int, int>> readAll(const uint8_t* data, size_t size, size_t piece)
{
    corvane::SensorReceiver receiver;
    corvane::ChunkAssembler assembler;
    std::vector<std::pair<int, int>> readings;
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = std::min(piece, size - at);
        assembler.feed(data + at, n, [&](const std::array<std::uint8_t, corvane::kSensorPacketSize>& chunk) {
            if (const auto r = receiver.receiveChunk(chunk)) {
                if (r->channel < 0 || r->channel > 5 || r->value < 0 || r->value > 0xFFFF)
                    std::abort();
                readings.emplace_back(r->channel, r->value);
            }
        });
        receiver.fadeTick();
    }
    return readings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 17;
    if (readAll(data + 1, size - 1, piece) != readAll(data + 1, size - 1, 9))
        std::abort();
    return 0;
}
