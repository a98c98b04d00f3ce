#pragma once
// The wait seam. Operations that must wait (for queue space, for the queue to
// drain, for some ticks) let events run until their condition holds; every wait
// gives up at once when the abort flag (AbortWaits) is set.

#include <functional>

namespace corvane {

class Waiter {
public:
    virtual ~Waiter() = default;
    // Returns true when the condition held, false when the wait was aborted.
    virtual bool waitUntil(const std::function<bool()>& condition, const bool& abortWaits) = 0;
};

// Real waiter: runs the Qt event loop (so timer ticks keep coming) between checks.
class EventLoopWaiter final : public Waiter {
public:
    bool waitUntil(const std::function<bool()>& condition, const bool& abortWaits) override;
};

} // namespace corvane
