// The request a second start of the editor sends to the running one: any bytes in
// any pieces give the same outcome, a complete request's path is sent again as the
// same bytes, and a refused request names no path.
#include "instance/handoffrequest.h"

#include <cstdlib>

namespace {

corvane::HandoffRequestReader readInPieces(const uint8_t* data, size_t size, size_t piece)
{
    corvane::HandoffRequestReader reader;
    for (size_t at = 0; at < size; at += piece)
        reader.feed(QByteArrayView(data + at, static_cast<qsizetype>(std::min(piece, size - at))));
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    using State = HandoffRequestReader::State;
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 13;
    const HandoffRequestReader whole = readInPieces(data + 1, size - 1, size);
    const HandoffRequestReader pieces = readInPieces(data + 1, size - 1, piece);
    if (whole.state() != pieces.state() || whole.path() != pieces.path())
        std::abort();
    if (whole.state() == State::Invalid && !whole.path().isEmpty())
        std::abort();
    if (whole.state() == State::Complete
        && packHandoffRequest(whole.path()) != QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)))
        std::abort(); // the path would not travel unchanged
    return 0;
}
