#pragma once

#include <cstdint>

namespace engine {

/// Seedable uniform 32-bit random source (PCG32): the same seed gives the same sequence.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x60d07) { setSeed(seed); }
    /// Restarts the sequence from a seed.
    void setSeed(std::uint64_t seed);
    /// The next uniform 32-bit number.
    std::uint32_t next();
    /// A number in [0, n) taken as next() % n; 0 when n is 0.
    std::uint32_t nextBelow(std::uint32_t n) { return n == 0 ? 0 : next() % n; }
    /// A float in [0, 1).
    float nextFloat() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

} // namespace engine
