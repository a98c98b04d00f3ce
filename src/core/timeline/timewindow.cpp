/*
 * Keeps the graph's visible time window inside the session. Every public function passes its
 * result through inside() last, so the window always lies within 0..total and spans at least 100
 * tenths, or the whole session if that is shorter.
 */
#include "timeline/timewindow.h"

#include <algorithm>

namespace corvane {

namespace {

// A total of 0 or less counts as 1 tenth, so spans and the division in zoomWindow never use 0.
double sessionLength(long long totalTenths) { return std::max<double>(static_cast<double>(totalTenths), 1.0); }

TimeWindow inside(TimeWindow w, double total)
{
    w.span = std::clamp(w.span, std::min(kMinWindowTenths, total), total);
    // Start is clamped so the window ends no later than the session does.
    w.start = std::clamp(w.start, 0.0, total - w.span);
    return w;
}

} // namespace

TimeWindow wholeSession(long long totalTenths)
{
    return {0, sessionLength(totalTenths)};
}

TimeWindow zoomWindow(const TimeWindow& window, double anchor, double factor, long long totalTenths)
{
    const double total = sessionLength(totalTenths);
    const TimeWindow current = inside(window, total);
    TimeWindow zoomed = current;
    zoomed.span = std::clamp(current.span * factor, std::min(kMinWindowTenths, total), total);
    // The anchor keeps its fraction of the window.
    const double fraction = std::clamp((anchor - current.start) / current.span, 0.0, 1.0);
    zoomed.start = anchor - fraction * zoomed.span;
    return inside(zoomed, total);
}

TimeWindow followRange(const TimeWindow& window, double first, double last, long long totalTenths)
{
    const double total = sessionLength(totalTenths);
    TimeWindow w = inside(window, total);
    if (last < first)
        std::swap(first, last);
    // A range wider than the window, or one beginning before it, aligns the start to first. A
    // range ending after the window aligns the end to last. Otherwise the window stays put.
    if (last - first >= w.span || first < w.start)
        w.start = first;
    else if (last > w.finish())
        w.start = last - w.span;
    return inside(w, total);
}

} // namespace corvane
