// The wave table generator: one ComputeSoundTable as a slider release runs it,
// alone and with the window's graph and table text redrawn (offscreen), and the
// longest computation a typed factor can cause.
#include "sound/wavegenerator.h"
#include "support/scriptedprompt.h"
#include "ui/sound/tableplayer.h"
#include "ui/sound/wavegendialog.h"
#include "ui/sound/wavepictures.h"

#include <QCoreApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// Four harmonics in use, each of another shape: every shape is computed.
GeneratorControls mixedControls()
{
    GeneratorControls c;
    c.harmonics[0] = {100, 0, WaveShape::Sine};
    c.harmonics[1] = {60, 32, WaveShape::Triangle};
    c.harmonics[2] = {40, 64, WaveShape::Square};
    c.harmonics[3] = {80, 200, WaveShape::Sawtooth};
    c.amplification = QStringLiteral("2.5"); // lowered a few times before it fits
    return c;
}

void BM_ComputeSoundTable(benchmark::State& state)
{
    for (auto _ : state) {
        GeneratorControls c = mixedControls();
        benchmark::DoNotOptimize(ComputeSoundTable(c));
    }
}
BENCHMARK(BM_ComputeSoundTable)->Unit(benchmark::kMicrosecond);

// The largest factor the box takes on a table that fits only at 399.9: about
// six thousand passes, the bound of the overflow loop.
void BM_ComputeSoundTableLargestFactor(benchmark::State& state)
{
    for (auto _ : state) {
        GeneratorControls c;
        c.harmonics = {Harmonic{1, 0, WaveShape::Square}, Harmonic{0, 0, WaveShape::Sine},
                       Harmonic{0, 0, WaveShape::Sine}, Harmonic{0, 0, WaveShape::Sine}};
        c.amplification = QStringLiteral("1000");
        benchmark::DoNotOptimize(ComputeSoundTable(c));
    }
}
BENCHMARK(BM_ComputeSoundTableLargestFactor)->Unit(benchmark::kMillisecond);

// A slider let go in the window: the table computed, the boxes, the graph and
// the table text shown, and the graph painted at once.
void BM_ComputeWithGraphRedrawn(benchmark::State& state)
{
    QTemporaryDir folder;
    SoundFileState sound;
    test::ScriptedPrompt prompt;
    auto player = ui::TablePlayer::withoutOutput(QStringLiteral("benchmark"));
    ui::WaveGenDialog dialog(sound, folder.path(), prompt, false, {}, player.get());
    dialog.resize(1000, 640);
    dialog.show();
    QCoreApplication::processEvents();
    auto* graph = dialog.findChild<ui::WaveGraph*>(QStringLiteral("Picture1"));
    int phase = 0;
    for (auto _ : state) {
        // A different table each time, as a user moving a phase slider makes.
        phase = (phase + 7) % 257;
        dialog.findChild<QSlider*>(QStringLiteral("sldPhase_3"))->setValue(phase);
        dialog.computeSoundTable();
        graph->repaint();
    }
}
BENCHMARK(BM_ComputeWithGraphRedrawn)->Unit(benchmark::kMicrosecond);

} // namespace
