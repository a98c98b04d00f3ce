#include "print/sessionprint.h"

#include "print/columntable.h"
#include "print/fontfit.h"
#include "print/printrows.h"
#include "print/printsurface.h"
#include "print/tableprinter.h"
#include "seams/prompt.h"
#include "session/sessiondocument.h"
#include "session/sessiontime.h"

#include <utility>

namespace corvane {

namespace {

class SessionTableWriter {
public:
    explicit SessionTableWriter(TablePrinter& out) : m_out(out) {}

    bool write(const SessionPrintJob& job)
    {
        const QString total = formatTotalTime(totalTenths(job.records));
        if (!m_out.printBand({headerRow(job.sessionName, total)}) || !regularHeadings())
            return false;
        for (size_t i = 0; i < job.records.size();) {
            const size_t used = writeSegment(job.records, i);
            if (used == 0)
                return false;
            i += used;
        }
        return flushBand();
    }

private:
    // Writes the segment at index i; returns the records it took (a
    // biofeedback pair takes two), 0 when the surface failed.
    size_t writeSegment(const std::vector<SegmentRecord>& records, size_t i)
    {
        const SegmentRecord& r = records[i];
        switch (r.kind()) {
        case SegmentKind::Regular: return regularRow(regularDataRow(r)) ? 1 : 0;
        case SegmentKind::Biofeedback1:
            if (i + 1 < records.size() && records[i + 1].kind() == SegmentKind::Biofeedback2)
                return block(biofeedbackRows(r, records[i + 1])) ? 2 : 0;
            return regularRow(unpairedBiofeedbackRow(r)) ? 1 : 0;
        case SegmentKind::Biofeedback2: return regularRow(unpairedBiofeedbackRow(r)) ? 1 : 0;
        case SegmentKind::Supplemental: return block(supplementalRows(r)) ? 1 : 0;
        }
        return 0;
    }

    // The regular headings stand above regular rows: at the start, on every new
    // page (the table printer's page heading) and again after a block of
    // another kind. They keep room for one data row below them.
    bool regularHeadings()
    {
        const QList<PrintRow> headings = regularHeadingRows();
        if (!m_out.ensureRoom(headings.size() + 1))
            return false;
        m_headingsStand = true;
        return m_out.pageHeadingIsLast() || m_out.printBand(headings);
    }

    bool regularRow(const PrintRow& row)
    {
        if (!m_headingsStand && !regularHeadings())
            return false;
        m_band << row;
        return m_band.size() < kMaxBandRows || flushBand();
    }

    // A biofeedback or supplemental block: its headings and data rows as one
    // band, on one page.
    bool block(const QList<PrintRow>& rows)
    {
        if (!flushBand() || !m_out.ensureRoom(rows.size()) || !m_out.printBand(rows))
            return false;
        m_headingsStand = false;
        return true;
    }

    bool flushBand()
    {
        const QList<PrintRow> band = std::exchange(m_band, {});
        return m_out.printBand(band);
    }

    TablePrinter& m_out;
    QList<PrintRow> m_band;
    bool m_headingsStand = false;
};

} // namespace

PrintResult printSession(PrintSurface& surface, Prompt& prompt, const SessionPrintJob& job)
{
    if (!fitPrintFont(surface, surface.fontName(), prompt)) {
        surface.cancelJob();
        return PrintResult::FontRefused;
    }
    const ColumnTable columns(surface);
    TablePrinter out(surface, columns);
    out.setPageHeading(regularHeadingRows());
    SessionTableWriter writer(out);
    if (writer.write(job) && surface.endJob())
        return PrintResult::Printed;

    prompt.ask(PrintMessages::printingError(surface.errorString()));
    if (out.anythingPrinted())
        surface.cancelJob();
    else
        surface.endJob();
    return PrintResult::Failed;
}

std::optional<SessionPrintJob> openSessionPrintJob(SessionDocument& document)
{
    const SessionState& state = document.state();
    SessionPrintJob job{state.currentSessionName, document.readAllSegments()};
    if (job.records.empty() || static_cast<int>(job.records.size()) != state.segmentCount)
        return std::nullopt;
    return job;
}

} // namespace corvane
