// An album that fills the unit's session memory (19967 bytes before rounding,
// 312 data messages) sent by BuildSessionUpload to the in-process simulated
// unit at 19200 baud, Timer1 at its fastest (10 ms), in real time:
//  - elapsed time, from the press of the button to the last byte on the wire
//    (checking and refreshing both session files included), over the wire time
//    of the upload's bytes (budget 1.05);
//  - the event loop during that upload, probed by a repeating zero timer: the
//    99th percentile and the longest gap between two turns (budgets 16 ms and 50 ms).
#include "link/devicelink.h"
#include "manager/sessionupload.h"
#include "seams/clock.h"
#include "seams/waiter.h"
#include "sim/simdeviceport.h"
#include "support/testworkspace.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

constexpr int kTickMs = 10;
constexpr int kDataMessages = 312;

class SilentPrompt : public Prompt {
public:
    PromptAnswer ask(const PromptMessage&) override { return PromptAnswer::Ok; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// Two session files of 1000 and 663 default segments: 3 + 4 + 12002 + 7958 = 19967 bytes.
struct FullAlbum {
    QTemporaryDir dir;
    QStringList paths;
    FullAlbum()
    {
        for (const int count : {1000, 663}) {
            std::vector<SegmentRecord> records;
            for (int n = 1; n <= count; ++n)
                records.push_back(test::regularSegment(n));
            paths << dir.filePath(QStringLiteral("s%1.KR2").arg(count));
            test::writeSession(paths.last(), records);
        }
    }
};

// One link on the simulated port with Timer1 running, as in the editor.
struct LiveLink {
    SteadyClock clock;
    SimDevicePort port{clock};
    LinkState state;
    SilentPrompt prompt;
    EventLoopWaiter waiter;
    DeviceLink link{state, waiter, prompt};
    QTimer timer1;

    LiveLink()
    {
        link.attachPort(port);
        timer1.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer1, &QTimer::timeout, [this] { link.PacingTick(); });
        timer1.start(kTickMs);
        state.commPortNumber = 1;
        link.openAt(DeviceBaud::Upload19200);
    }

    bool imageIntact(const QStringList& paths)
    {
        const QByteArray image = uploadImageBytes({test::readSession(paths[0]), test::readSession(paths[1])},
                                                  UploadArea::Primary);
        return port.unit().counters().badChecksums == 0
               && port.unit().memoryImage().mid(0x8000, image.size()) == image;
    }
};

// Gaps between two turns of the event loop, in milliseconds.
struct EventLoopProbe {
    QTimer timer;
    QElapsedTimer clock;
    std::vector<double> gaps;
    qint64 last = 0;
    double longest = 0;
    double longestEndedAt = 0; // ms after the start: where the window stalled

    EventLoopProbe()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            gaps.push_back((now - last) / 1e6);
            if (gaps.back() > longest) {
                longest = gaps.back();
                longestEndedAt = now / 1e6;
            }
            last = now;
        });
    }
    void start()
    {
        gaps.clear();
        clock.start();
        last = 0;
        longest = 0;
        timer.start(0);
    }
    double percentile(double p)
    {
        if (gaps.empty())
            return 0;
        std::sort(gaps.begin(), gaps.end());
        return gaps[std::min(gaps.size() - 1, static_cast<std::size_t>(p * gaps.size()))];
    }
};

SessionUploadOutcome sendPrimary(LiveLink& live, QStringList& paths)
{
    SessionUploadRequest request;
    request.paths = &paths;
    request.area = UploadArea::Primary;
    return BuildSessionUpload(request, &live.link, live.prompt);
}

void BM_AlbumUploadAt19200(benchmark::State& st)
{
    FullAlbum album;
    for (auto _ : st) {
        LiveLink live;
        QStringList paths = album.paths;
        const double wireSeconds = (3 + 7 + kDataMessages * 69.0 + 7) * 10.0 / 19200.0;
        const double start = live.clock.seconds();
        const SessionUploadOutcome outcome = sendPrimary(live, paths);
        const double elapsed = live.clock.seconds() - start;
        st.SetIterationTime(elapsed);
        st.counters["wire_s"] = wireSeconds;
        st.counters["elapsed_over_wire"] = elapsed / wireSeconds;
        if (outcome != SessionUploadOutcome::Sent || !live.imageIntact(paths))
            st.SkipWithError("the simulated unit did not receive the album intact");
    }
}
BENCHMARK(BM_AlbumUploadAt19200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_EventLoopDuringAlbumUpload(benchmark::State& st)
{
    FullAlbum album;
    for (auto _ : st) {
        LiveLink live;
        EventLoopProbe probe;
        QStringList paths = album.paths;
        probe.start();
        const SessionUploadOutcome outcome = sendPrimary(live, paths);
        probe.timer.stop();
        st.counters["turns"] = static_cast<double>(probe.gaps.size());
        st.counters["p99_gap_ms"] = probe.percentile(0.99);
        st.counters["max_gap_ms"] = probe.longest;
        st.counters["max_gap_ended_at_ms"] = probe.longestEndedAt;
        if (outcome != SessionUploadOutcome::Sent || !live.imageIntact(paths))
            st.SkipWithError("the simulated unit did not receive the album intact");
    }
}
BENCHMARK(BM_EventLoopDuringAlbumUpload)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
