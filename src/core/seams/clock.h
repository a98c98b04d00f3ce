#pragma once
// Time and randomness seams. The core reads time only through Clock and draws
// random numbers only through UniformSource, so tests can drive both.

#include <chrono>
#include <cstdint>
#include <random>

namespace corvane {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double seconds() const = 0; // monotonic, arbitrary origin
};

class SteadyClock final : public Clock {
public:
    double seconds() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class UniformSource {
public:
    virtual ~UniformSource() = default;
    virtual double next() = 0; // uniform in [0, 1)
};

// Fixed seed: every run of the program draws the same sequence.
class SeededUniformSource final : public UniformSource {
public:
    explicit SeededUniformSource(std::uint32_t seed = 327680) : m_engine(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

private:
    std::mt19937 m_engine;
};

} // namespace corvane
