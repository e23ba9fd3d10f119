#pragma once

#include <QtGlobal>

#include "platform/services.h"

namespace velloq::test {

// A small deterministic generator, so that every run draws the same way for the same seed.
class SeededRandom final : public Random {
  public:
    explicit SeededRandom(quint32 seed) : m_state(seed) {}
    double next() override {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / double(1u << 24);
    }

  private:
    quint32 m_state;
};

}  // namespace velloq::test
