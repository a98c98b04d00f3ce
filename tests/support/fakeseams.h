#pragma once
// Test implementations of the time, randomness and wait seams.

#include "seams/clock.h"
#include "seams/waiter.h"

#include <deque>
#include <functional>

namespace corvane::test {

class ManualClock : public Clock {
public:
    double seconds() const override { return now; }
    void advance(double s) { now += s; }
    double now = 1000.0;
};

class ScriptedUniformSource : public UniformSource {
public:
    std::deque<double> values;
    double fallback = 0.5;
    double next() override
    {
        if (values.empty())
            return fallback;
        const double v = values.front();
        values.pop_front();
        return v;
    }
};

// Runs a step function (normally the pacing tick) between checks, so a wait
// completes synchronously inside a test. Gives up after maxSteps.
class SteppingWaiter : public Waiter {
public:
    std::function<void()> step;
    int maxSteps = 1000000;
    int stepsRun = 0;
    bool waitUntil(const std::function<bool()>& condition, const bool& abortWaits) override
    {
        for (int i = 0; i < maxSteps; ++i) {
            if (abortWaits)
                return false;
            if (condition())
                return true;
            if (!step)
                return false;
            step();
            ++stepsRun;
        }
        return false;
    }
};

} // namespace corvane::test
