#pragma once
// The stretch of session time the graph shows: zoomed by the mouse wheel and
// moved along when the grid scrolls to segments outside it. Tenths of a second.

namespace corvane {

struct TimeWindow {
    double start = 0;
    double span = 1;

    double finish() const { return start + span; }
    bool operator==(const TimeWindow&) const = default;
};

// Zooming in stops at 10 seconds on screen (or the whole session, if shorter).
constexpr double kMinWindowTenths = 100;

// The whole session (at least one tenth, so an empty session still maps).
TimeWindow wholeSession(long long totalTenths);

// Zoom by `factor` (below 1 zooms in) keeping the time under the pointer,
// `anchor`, where it is; the window stays inside the session.
TimeWindow zoomWindow(const TimeWindow& window, double anchor, double factor, long long totalTenths);

// The window moved as little as possible to show first..last; a range wider
// than the window starts it at `first`. Also brings a window left from a
// longer session back inside this one.
TimeWindow followRange(const TimeWindow& window, double first, double last, long long totalTenths);

} // namespace corvane
