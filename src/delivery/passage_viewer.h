#pragma once

#include <QString>
#include <optional>

#include "bank/items.h"
#include "ui/screen.h"

class QLineEdit;
class QPushButton;

namespace velloq {

class RichTextBox;

// The passage viewer (Form22): the reading passage of an item, with steps to the previous or next item that has
// one, and a search. During an exam (the question paper's session is open) it steps over the exam's positions and
// the number box shows positions; otherwise (opened from the item selection) it steps over the subject's items by
// number and the number box shows item numbers.
class PassageViewer : public Screen {
    Q_OBJECT

  public:
    explicit PassageViewer(AppContext& context);
    ~PassageViewer() override;

    // During an exam: shows the passage of the question paper's shown position, or of the first position after it
    // that has one.
    void onLoad() override;
    void onActivate() override;

    // Outside an exam: shows the passage of the item numbered `number` (typed: "7" is item "007"). The item
    // selection calls it with the item it shows after opening the viewer.
    void showItem(const QString& number);

    // The 0-based position index of the passage shown during an exam.
    int cursor() const { return m_cursor; }

    void next();
    void previous();
    void search();

  private:
    bool inExam();
    // The subject the viewer works on: the exam's, or the current subject of the shared state.
    std::optional<SubjectItems> items();
    // The item of that number; nullopt when there is none (a store failure has been shown).
    std::optional<Item> findItem(const QString& number);
    // The item at position index `index` when it has a passage.
    std::optional<Item> passageAt(int index);
    void showPassage(const Item& item);
    void stepInExam(int step);
    void stepOverItems(int step);
    void fail(const QString& message);

    RichTextBox* m_box = nullptr;
    QLineEdit* m_number = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    int m_cursor = 0;
    QString m_itemNumber;  // outside an exam: the item shown ("007")
};

}  // namespace velloq
