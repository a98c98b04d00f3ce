// The simulated unit's frame decoder on arbitrary byte streams: it never crashes,
// and how the stream is cut into chunks does not change the messages it reads.
// The unit then applies the whole stream (memory image and log lines).
#include "sim/framedecoder.h"
#include "sim/simunit.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstdlib>

namespace {

using corvane::sim::DecodedMessage;

bool sameMessages(const std::vector<DecodedMessage>& a, const std::vector<DecodedMessage>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DecodedMessage& x, const DecodedMessage& y) {
        return x.kind == y.kind && x.group == y.group && x.command == y.command && x.data == y.data
            && x.sumReceived == y.sumReceived && x.sumComputed == y.sumComputed && x.junkBytes == y.junkBytes;
    });
}

void append(std::vector<DecodedMessage>& to, std::vector<DecodedMessage>&& more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the chunk size of the second reading.
    const qsizetype chunk = data[0] % 16 + 1;
    const QByteArrayView stream(data + 1, static_cast<qsizetype>(size - 1));

    corvane::sim::FrameDecoder whole;
    std::vector<DecodedMessage> wholeMessages = whole.feed(stream);
    append(wholeMessages, whole.flush());

    corvane::sim::FrameDecoder pieces;
    std::vector<DecodedMessage> piecesMessages;
    for (qsizetype i = 0; i < stream.size(); i += chunk)
        append(piecesMessages, pieces.feed(stream.sliced(i, std::min(chunk, stream.size() - i))));
    append(piecesMessages, pieces.flush());

    if (!sameMessages(wholeMessages, piecesMessages))
        std::abort();

    corvane::sim::SimUnit unit;
    unit.setKeepHistory(false);
    unit.receive(stream);
    unit.flush();
    return 0;
}
