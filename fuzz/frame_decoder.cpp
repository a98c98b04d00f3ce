// The simulated unit's frame decoder on arbitrary byte streams: it must never
// crash, and how the stream is cut into chunks must not change what it reads.
#include "sim/simunit.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the chunk size of the second reading.
    const qsizetype chunk = data[0] % 16 + 1;
    const QByteArrayView stream(data + 1, static_cast<qsizetype>(size - 1));

    corvane::sim::SimUnit whole;
    whole.setKeepHistory(false);
    const QStringList wholeLog = whole.receive(stream) + whole.flush();

    corvane::sim::SimUnit pieces;
    pieces.setKeepHistory(false);
    QStringList piecesLog;
    for (qsizetype i = 0; i < stream.size(); i += chunk)
        piecesLog << pieces.receive(stream.sliced(i, std::min(chunk, stream.size() - i)));
    piecesLog << pieces.flush();

    if (wholeLog != piecesLog || whole.memory() != pieces.memory())
        std::abort();
    return 0;
}
