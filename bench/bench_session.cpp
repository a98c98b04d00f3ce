// Open (with its normalization) and save of a 500-segment session.
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"
#include "support/testworkspace.h"

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// Records that all need work on open: soft flags cleared, numbers wrong.
std::vector<SegmentRecord> unnormalizedSession(int count)
{
    std::vector<SegmentRecord> records = newSessionRecords(count);
    for (auto& r : records) {
        r.SegNum = 0;
        r.SoftFlags = 0;
        r.Ch1FreqStart = 12.3f;
    }
    return records;
}

void BM_OpenNormalizeSave500(benchmark::State& state)
{
    test::TestWorkspace tw;
    const QString path = tw.path(QStringLiteral("bench.KR2"));
    // Packed once; the timed loop reads these bytes back from disk.
    const QByteArray original = packSessionRecords(unnormalizedSession(kMaxSegments));
    for (auto _ : state) {
        // The file is rewritten untimed each iteration, because the save in the previous iteration
        // replaced it.
        state.PauseTiming();
        test::writeFileBytes(path, original);
        state.ResumeTiming();
        tw->document.openChosenFile(path);
        tw->document.setModified(true);
        tw->document.saveSession();
        // Closed so the next iteration opens the file afresh.
        tw->document.closeFile();
    }
}
BENCHMARK(BM_OpenNormalizeSave500)->Unit(benchmark::kMillisecond);

void BM_NormalizeRecords500(benchmark::State& state)
{
    const std::vector<SegmentRecord> original = unnormalizedSession(kMaxSegments);
    for (auto _ : state) {
        // Copied each time because normalizeRecords works on the vector in place; the copy falls
        // inside the timing.
        std::vector<SegmentRecord> records = original;
        normalizeRecords(records);
        // Keeps the normalized data from being optimized away.
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_NormalizeRecords500)->Unit(benchmark::kMicrosecond);

} // namespace
