#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

#include "bank/items.h"
#include "bank/subject.h"
#include "ui/screen.h"

class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace velloq {

class RichTextBox;

// The item selection screen (Form1): a controller browses the current subject's items with their statistics and
// builds the exam as a list of item numbers, by hand, at random or by criteria, then hands it to the exam settings.
class ItemSelectionScreen : public Screen {
    Q_OBJECT

public:
    explicit ItemSelectionScreen(AppContext& context);
    ~ItemSelectionScreen() override;

    void onLoad() override;

    // What the criteria, objective-list and blueprint screens work on.
    // The candidate list's entries, in item order ("001(3) objective text | category" in file mode).
    QStringList candidateEntries() const;
    // The selected list: item numbers in exam order (a number may repeat).
    QStringList selectedNumbers() const;
    // Appends drawn item numbers to the selected list and updates the count beside it. Drawn items keep their
    // pick count and date.
    void appendSelected(const QStringList& numbers);
    // The subject's items as the screen read them on opening, in item order (the candidate list's order).
    const std::vector<Item>& items() const { return m_items; }

    // Shows and enables the buttons that are locked for an examinee (called by the unlock prompt).
    Q_INVOKABLE void unlockButtons();

    // The commands, as the buttons run them.
    void nextItem();
    void previousItem();
    void findItem();
    void nextPage();
    void previousPage();
    // Picks the candidate entry at `row` (a double-click on it) or the selected candidate (Command2).
    void pickAt(int row);
    void pickSelected();
    // Unpicks the selected-list entry at `row` (a double-click on it) or the selected entry (Command1).
    void unpickAt(int row);
    void unpickSelected();
    void drawRandom();
    void openCriteria();
    void handOver();
    void backToLogin();

    // The item on show (its index in items(); -1 when none) and, in plain mode, the page on show (1 … 4).
    int currentIndex() const { return m_current; }
    int currentPage() const { return m_page; }
    // The statistics text written for the item on show (CR LF line ends), empty when it has none.
    const QString& statistics() const { return m_statistics; }
    // The date the next unpick gives back (Null before any pick of an item picked before).
    const QVariant& rememberedDate() const { return m_remembered; }

private:
    void buildControls();
    void connectControls();
    QPushButton* button(const QString& name, const QString& caption, const QString& tip = QString());
    void applyRole();
    void applyChoiceLayout();
    bool readItems();
    void listFileMode();
    void listPlainMode();
    void showItem(int index);
    void showStatistics();
    void showLabels(const Item& item);
    void showContent(const Item& item);
    // Opens the passage and picture viewers for an item that has a passage or pictures, once they exist.
    void openViewersFor(const Item& item);
    void showPage();
    SubjectItems subjectItems();
    // Writes a pick of `number` to the bank; false when nothing may be added to the list (the write failed).
    bool recordPick(const QString& number);
    // Writes an unpick of `number`; false when the entry must stay in the list (the write failed).
    bool recordUnpick(const QString& number);
    void updateCount();
    int indexOfNumber(const QString& number) const;
    void openOver(const QString& formName);

    Subject m_subject;
    bool m_subjectRead = false;
    bool m_fileMode = true;
    std::vector<Item> m_items;
    int m_current = -1;
    QVariant m_remembered;
    QString m_statistics;
    std::array<QString, 4> m_pages;
    int m_page = 1;

    QListWidget* m_candidates = nullptr;      // List1
    QListWidget* m_selected = nullptr;        // List2
    QLabel* m_count = nullptr;                // Label1
    QLabel* m_number = nullptr;               // Label3
    std::array<QLabel*, 5> m_labels{};        // Label4 … Label8
    RichTextBox* m_stem = nullptr;            // RichTextBox2
    std::array<RichTextBox*, 5> m_choices{};  // RichTextBox3 … RichTextBox7
    QWidget* m_itemPanel = nullptr;
    QGridLayout* m_panel = nullptr;             // stem row, then a row per choice
    QPlainTextEdit* m_statisticsBox = nullptr;  // Text1
    RichTextBox* m_pageBox = nullptr;           // RichTextBox1
};

}  // namespace velloq
