// The printed table of a 500-segment session as a PDF (budget: 2 s), and the
// table layout alone on a surface that draws nothing.
#include "print/sessionprint.h"
#include "session/sessionbuilder.h"
#include "support/scriptedprompt.h"
#include "ui/print/painter/sessionpdf.h"

#include <QFont>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// Regular segments with a biofeedback pair and a supplemental segment every
// fifty, so that every kind of block is laid out.
SessionPrintJob fullSession()
{
    // Starts from kMaxSegments new records; with 500, i takes 40, 90, …, 490, so in each block of
    // fifty indices 40 and 41 become a biofeedback pair and index 45 a supplemental segment, ten
    // of each in all.
    std::vector<SegmentRecord> records = newSessionRecords(kMaxSegments);
    for (int i = 40; i + 1 < kMaxSegments; i += 50) {
        // Each marked segment gets its kind both in ModeFlags and as that kind's tag in its time
        // text, the two set together.
        records[i].ModeFlags = static_cast<std::uint8_t>(SegmentKind::Biofeedback1);
        records[i].setSegTimeText(kindTag(SegmentKind::Biofeedback1));
        records[i + 1].ModeFlags = static_cast<std::uint8_t>(SegmentKind::Biofeedback2);
        records[i + 1].setSegTimeText(kindTag(SegmentKind::Biofeedback2));
        records[i + 5].ModeFlags = static_cast<std::uint8_t>(SegmentKind::Supplemental);
        records[i + 5].setSegTimeText(kindTag(SegmentKind::Supplemental));
    }
    // Normalized once, outside the timed loops, so both benchmarks share the same records and time
    // printing only.
    normalizeRecords(records);
    return {QStringLiteral("Bench.KR2"), records};
}

void BM_SessionPdf500(benchmark::State& state)
{
    const SessionPrintJob job = fullSession();
    // The application font's family at size 10; the job, font and prompt are all built once,
    // before timing starts.
    const PrintFontSettings font{QGuiApplication::font().family(), 10, false, false};
    test::ScriptedPrompt prompt;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Each iteration renders the whole PDF; any result other than Printed records an error and
        // leaves the loop at once.
        const SessionPdf pdf = printSessionPdf(job, font, defaultPageLayout(), prompt);
        if (pdf.result != PrintResult::Printed) {
            state.SkipWithError("the session did not print");
            break;
        }
        // Only the last PDF's size is kept, reported after the loop as pdf_bytes.
        bytes = pdf.bytes.size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SessionPdf500)->Unit(benchmark::kMillisecond);

// Fixed metrics; what is drawn goes nowhere.
class NullSurface : public PrintSurface {
public:
    QStringList installedFonts() const override { return {QStringLiteral("Null")}; }
    QString fontName() const override { return QStringLiteral("Null"); }
    void setFontName(const QString&) override {}
    double fontSize() const override { return m_size; }
    void setFontSize(double points) override { m_size = points; }
    bool bold() const override { return false; }
    void setBold(bool) override {}
    bool italic() const override { return false; }
    void setItalic(bool) override {}
    // Each character is half the font size wide and a line is 1.2 sizes high: at size 10, "ABCD"
    // measures 20 wide and 12 high.
    double textWidth(const QString& text) const override { return text.size() * m_size * 0.5; }
    double textHeight(const QString&) const override { return m_size * 1.2; }
    // A fixed 540 by 720 area, the same for every run.
    double printableWidth() const override { return 540; }
    double printableHeight() const override { return 720; }
    // The text length goes through DoNotOptimize so the call keeps its work; returning true
    // reports each draw as done.
    bool drawText(double, double, const QString& text, double) override
    {
        benchmark::DoNotOptimize(text.size());
        return true;
    }
    bool drawLine(double, double, double, double) override { return true; }
    bool newPage() override { return true; }
    bool endJob() override { return true; }
    void cancelJob() override {}
    QString errorString() const override { return {}; }

private:
    // Starts at 10 and changes only through setFontSize, so measured widths and heights follow the
    // layout's chosen size.
    double m_size = 10;
};

void BM_SessionTableLayout500(benchmark::State& state)
{
    const SessionPrintJob job = fullSession();
    test::ScriptedPrompt prompt;
    for (auto _ : state) {
        // A new surface each iteration, so the font size left by the previous run does not carry
        // over.
        NullSurface surface;
        benchmark::DoNotOptimize(printSession(surface, prompt, job));
    }
}
BENCHMARK(BM_SessionTableLayout500)->Unit(benchmark::kMillisecond);

} // namespace
