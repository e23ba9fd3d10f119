#pragma once

#include <QByteArray>
#include <QString>

namespace velloq::bench {

// The RTF of a line of content as teachers write it: Thai text in a Thai font, a superscript, a few symbols, and
// optionally a picture (an ellipse), so that reading and showing it costs what real content costs.
QByteArray formulaRtf(const QString& text, const QString& superscript = QStringLiteral("2"), bool picture = false);

// Walks a screen through a subject's items one step per call, forward to the last item and back to the first,
// turning before a step past an end would bring up its message.
class ItemWalk {
  public:
    explicit ItemWalk(int items) : m_items(items) {}
    template <class Screen>
    void step(Screen& screen) {
        if (m_forward) {
            screen.nextItem();
            ++m_position;
        } else {
            screen.previousItem();
            --m_position;
        }
        if ((m_forward && m_position == m_items - 1) || (!m_forward && m_position == 0)) m_forward = !m_forward;
    }

  private:
    int m_items;
    int m_position = 0;
    bool m_forward = true;
};

}  // namespace velloq::bench
