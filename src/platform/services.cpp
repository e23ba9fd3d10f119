#include "platform/services.h"

#include <algorithm>

namespace velloq {

int Random::below(int n) {
    int k = static_cast<int>(next() * n);
    return std::clamp(k, 0, n - 1);
}

ClockSeededRandom::ClockSeededRandom(const Clock& clock)
    : m_engine(static_cast<std::uint64_t>(clock.now().toMSecsSinceEpoch())) {}

double ClockSeededRandom::next() {
    // 53 random bits give every double in [0, 1) on the grid of 2^-53.
    return static_cast<double>(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace velloq
