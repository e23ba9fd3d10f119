#pragma once

#include <array>

namespace velloq {

// Which of the stem and choice 1 … 4 boxes of an item screen had the focus last. Receiving the focus in one of
// them sets its mark and clears the four others; the choice 5 box and the answer box set no mark, so the font menu
// keeps aiming at the box of the stem or choices 1 … 4 that had the focus before. All marks start cleared.
class FocusMarks {
  public:
    static constexpr int Stem = 0;
    static constexpr int Count = 5;  // stem, choices 1 … 4

    // Marks box `index` (0 stem, 1 … 4 choices); any other index (choice 5, the answer box) leaves the marks.
    void focusReceived(int index);
    void clear();
    bool isMarked(int index) const;
    // The marked box, or -1 when none is marked.
    int marked() const;

  private:
    std::array<bool, Count> m_marks{};
};

}  // namespace velloq
