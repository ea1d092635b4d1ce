/*
 * Produces a repeatable sequence of 32-bit pseudo-random numbers from a 64-bit state and a seed.
 */
#include "engine/random.h"

namespace engine {

void Random::setSeed(std::uint64_t seed) {
    m_state = 0;
    m_inc = (seed << 1u) | 1u;
    next();
    m_state += seed;
    next();
}

std::uint32_t Random::next() {
    // PCG32 (XSH RR): small, fast and well distributed.
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = std::uint32_t(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; shifting by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

} // namespace engine
