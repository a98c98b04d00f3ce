// The simulated unit's frame decoder on arbitrary byte streams: it must never
// crash, and how the stream is cut into chunks must not change what it reads.
#include "sim/simunit.h"

#include <QByteArray>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the chunk size of the second reading.
    const qsizetype chunk = data[0] % 16 + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    corvane::sim::SimUnit whole;
    const QStringList wholeLog = whole.receive(stream) + whole.flush();

    corvane::sim::SimUnit pieces;
    QStringList piecesLog;
    for (qsizetype i = 0; i < stream.size(); i += chunk)
        piecesLog << pieces.receive(stream.mid(i, chunk));
    piecesLog << pieces.flush();

    if (wholeLog != piecesLog || whole.memoryImage() != pieces.memoryImage())
        std::abort();
    return 0;
}
