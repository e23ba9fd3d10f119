#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace velloq {

struct Item;

// The exam blueprint (frmBlueprint): a grid of the subject's objectives by cognitive-domain categories with the number
// of items the bank holds in each cell; the teacher types how many to draw in each cell, and the drawn items are
// appended to the selection screen's selected list in objective order.
class BlueprintScreen : public Screen {
    Q_OBJECT

public:
    explicit BlueprintScreen(AppContext& context);
    ~BlueprintScreen() override;

    void onLoad() override;

    // Grid layout: column 0 the objective number, column 1 its text, then one column per category and the totals
    // column; one row per objective, then the totals row.
    static constexpr int kFirstCategoryColumn = 2;
    int objectiveCount() const { return static_cast<int>(m_objectives.size()); }
    int categoryCount() const { return static_cast<int>(m_categories.size()); }
    // The count box of an objective row and a category (0-based), nullptr outside the grid.
    QSpinBox* countBox(int objectiveRow, int category) const;

private:
    void fillGrid(const std::vector<Item>& items);
    void updateTotals();
    void draw();

    QTableWidget* m_grid = nullptr;         // MSFlexGrid1
    QLineEdit* m_pLow = nullptr;            // Text1
    QLineEdit* m_pHigh = nullptr;           // Text2
    QLabel* m_subject = nullptr;            // Label1
    std::vector<int> m_objectives;          // objective number of each row
    QStringList m_categories;               // category of each category column
    std::vector<std::vector<int>> m_stock;  // items the bank holds, by row and category
};

}  // namespace velloq
