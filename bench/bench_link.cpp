// The paced link against the in-process simulated unit, in real time:
//  - a full session-memory upload (start, address, 312 data messages, end) at
//    19200 baud with Timer1 at its fastest (10 ms): elapsed time over the wire
//    time of its bytes (budget 1.15);
//  - one live segment frame at 4800 baud, from EnqueueFrame to its last byte on
//    the wire, over its wire time (budget: one tick plus 1.2 x the wire time).
#include "link/devicelink.h"
#include "sim/simdeviceport.h"
#include "link/uploadsequence.h"
#include "seams/clock.h"
#include "seams/waiter.h"

#include <QTimer>
#include <benchmark/benchmark.h>
#include <random>

using namespace corvane;

namespace {

constexpr int kTickMs = 10;
constexpr int kSessionMemoryBytes = 0xCE00 - 0x8000; // 19968 bytes = 312 data messages

class SilentPrompt : public Prompt {
public:
    PromptAnswer ask(const PromptMessage&) override { return PromptAnswer::Ok; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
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

    explicit LiveLink(DeviceBaud baud)
    {
        link.attachPort(port);
        timer1.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer1, &QTimer::timeout, [this] { link.PacingTick(); });
        timer1.start(kTickMs);
        state.commPortNumber = 1;
        state.deviceBaud = baud;
        link.OpenDevicePort();
        waitUntilWireIdle(); // the live marker of the open
    }

    void waitUntilWireIdle()
    {
        waiter.waitUntil([this] { return state.queueCount == 0 && port.bytesToWrite() == 0; }, state.abortWaits);
    }
};

void BM_SessionUploadAt19200(benchmark::State& st)
{
    for (auto _ : st) {
        LiveLink live(DeviceBaud::Upload19200);
        const QByteArray image(kSessionMemoryBytes, '\x5A');
        const int dataMessages = dataMessageCount(image.size());
        const double wireBytes = 3 + 7 + dataMessages * 69.0 + 7;
        const double wireSeconds = wireBytes * 10.0 / 19200.0;

        const double start = live.clock.seconds();
        UploadSequence upload(live.link);
        upload.start(QStringLiteral("Primary Session"), dataMessages);
        upload.queueSection(0x8000, image);
        upload.waitUntilDrained();
        upload.finish();
        live.waitUntilWireIdle();
        const double elapsed = live.clock.seconds() - start;

        st.SetIterationTime(elapsed);
        st.counters["data_messages"] = dataMessages;
        st.counters["wire_s"] = wireSeconds;
        st.counters["elapsed_over_wire"] = elapsed / wireSeconds;
        if (live.port.unit().counters().badChecksums != 0 || live.port.unit().memory()[0x8000] != 0x5A)
            st.SkipWithError("the simulated unit did not receive the image intact");
    }
}
BENCHMARK(BM_SessionUploadAt19200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_LiveSegmentAt4800(benchmark::State& st)
{
    LiveLink live(DeviceBaud::Live4800);
    std::mt19937 phase(42);
    const double wireSeconds = 17 * 10.0 / 4800.0;
    double worst = 0;
    double total = 0;
    int frames = 0;
    for (auto _ : st) {
        // Enqueue at a random point between two ticks, as an edit would.
        const double pause = std::uniform_real_distribution<double>(0.0, kTickMs / 1000.0)(phase);
        const double resume = live.clock.seconds() + pause;
        live.waiter.waitUntil([&] { return live.clock.seconds() >= resume; }, live.state.abortWaits);

        const double start = live.clock.seconds();
        live.link.QueueLiveSegment(defaultSegment().deviceBytes(), LiveRow::Start);
        live.waitUntilWireIdle();
        const double elapsed = live.clock.seconds() - start;
        st.SetIterationTime(elapsed);
        worst = std::max(worst, elapsed);
        total += elapsed;
        ++frames;
    }
    st.counters["wire_ms"] = wireSeconds * 1000;
    st.counters["mean_over_wire"] = total / frames / wireSeconds;
    st.counters["worst_over_wire"] = worst / wireSeconds;
    // The budget is one tick plus 1.2 x the wire time: this is the factor left after the tick.
    st.counters["worst_minus_tick_over_wire"] = (worst - kTickMs / 1000.0) / wireSeconds;
}
BENCHMARK(BM_LiveSegmentAt4800)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
