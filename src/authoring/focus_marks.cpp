/*
 * Keeps at most one of the five marks set: focusReceived clears all of them before setting one,
 * and marked returns that index or -1.
 */
#include "authoring/focus_marks.h"

namespace velloq {

void FocusMarks::focusReceived(int index) {
    if (index < 0 || index >= Count) return;
    m_marks.fill(false);
    m_marks[static_cast<std::size_t>(index)] = true;
}

void FocusMarks::clear() { m_marks.fill(false); }

bool FocusMarks::isMarked(int index) const {
    return index >= 0 && index < Count && m_marks[static_cast<std::size_t>(index)];
}

int FocusMarks::marked() const {
    for (int i = 0; i < Count; ++i) {
        if (m_marks[static_cast<std::size_t>(i)]) return i;
    }
    return -1;
}

}  // namespace velloq
