// Structural edits on a large session, each a whole editor command: the new
// table built, the session file replaced atomically and the session reopened
// (normalized). Budget: 16 ms each.
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"
#include "session/tableedit.h"
#include "support/testworkspace.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace corvane;

namespace {

// A session of count segments with a supplemental segment every 25 and a
// biofeedback pair every 50, as real sessions mix them.
std::vector<SegmentRecord> mixedSession(int count)
{
    std::vector<SegmentRecord> records = newSessionRecords(count);
    // n is the 1-based segment number and r its record, and the last segment is never marked; with
    // 500, pairs fall on 10/11, 60/61, …, 460/461 and supplementals on 25, 50, 75, …, 475.
    for (int n = 1; n < count; ++n) {
        SegmentRecord& r = records[n - 1];
        if (n % 50 == 10 && n + 1 < count) {
            r.ModeFlags = static_cast<std::uint8_t>(SegmentKind::Biofeedback1);
            records[n].ModeFlags = static_cast<std::uint8_t>(SegmentKind::Biofeedback2);
            r.setSegTimeText(kindTag(SegmentKind::Biofeedback1));
            records[n].setSegTimeText(kindTag(SegmentKind::Biofeedback2));
            // Skips the pair's second segment so it cannot also be made supplemental.
            ++n;
        } else if (n % 25 == 0) {
            r.ModeFlags = static_cast<std::uint8_t>(SegmentKind::Supplemental);
            r.setSegTimeText(kindTag(SegmentKind::Supplemental));
        }
    }
    // A malformed table stops the whole benchmark process instead of timing wrong input.
    if (!isWellFormedTable(records))
        std::abort();
    return records;
}

// tw is declared first, so editor and path are built on a workspace that already exists.
struct Fixture {
    test::TestWorkspace tw;
    TableEditor editor{tw->document, tw->tableEdit};
    QString path = tw.path(QStringLiteral("bench.KR2"));
    QByteArray original;

    explicit Fixture(int count) : original(packSessionRecords(mixedSession(count))) {}

    // Rewrites the original bytes and reopens them, since each command replaces the session file,
    // then sets the editor segment.
    void reset(int editorSegment)
    {
        test::writeFileBytes(path, original);
        tw->document.openChosenFile(path);
        tw->session.segmentInEditor = editorSegment;
    }
};

void BM_InsertRowInto499(benchmark::State& state)
{
    // 499 segments with segment 251 in the editor; the reset is untimed, so only the insert is
    // measured.
    Fixture f(499);
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(251);
        state.ResumeTiming();
        if (!f.editor.insertRow())
            state.SkipWithError("insert refused");
    }
}
BENCHMARK(BM_InsertRowInto499)->Unit(benchmark::kMillisecond);

void BM_Paste100Into400(benchmark::State& state)
{
    Fixture f(400);
    // The copy of segments 101 to 200 is made once; each iteration pastes it at segment 201 of a
    // freshly reset 400.
    f.reset(1);
    f.tw->session.selectionStart = 101;
    f.tw->session.selectionFinish = 200;
    f.editor.copySelection();
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(201);
        state.ResumeTiming();
        if (!f.editor.paste())
            state.SkipWithError("paste refused");
    }
}
BENCHMARK(BM_Paste100Into400)->Unit(benchmark::kMillisecond);

void BM_DeleteFrom500(benchmark::State& state)
{
    Fixture f(500);
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(251);
        state.ResumeTiming();
        if (!f.editor.deleteEditorSegment()) // the question is answered Yes
            state.SkipWithError("delete refused");
    }
}
BENCHMARK(BM_DeleteFrom500)->Unit(benchmark::kMillisecond);

void BM_Cut100From500(benchmark::State& state)
{
    Fixture f(500);
    for (auto _ : state) {
        state.PauseTiming();
        f.reset(1);
        // The selection is set after the reset, inside the untimed part, so each cut removes 201
        // to 300 from the same 500.
        f.tw->session.selectionStart = 201;
        f.tw->session.selectionFinish = 300;
        state.ResumeTiming();
        if (!f.editor.cutSelection())
            state.SkipWithError("cut refused");
    }
}
BENCHMARK(BM_Cut100From500)->Unit(benchmark::kMillisecond);

} // namespace
