#pragma once

#include <QList>
#include <QString>

#include "bank/exam_draws.h"
#include "ui/screen.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace velloq {

// The criteria screen (Form26): draws items at random within an objective by difficulty P, by P and discrimination R,
// by category, or across the subject by category alone, and appends them to the selection screen's selected list.
class CriteriaScreen : public Screen {
    Q_OBJECT

public:
    explicit CriteriaScreen(AppContext& context);
    ~CriteriaScreen() override;

    void onLoad() override;

    CriteriaMode mode() const;

private:
    // Shows the controls the chosen mode uses and hides the others.
    void showControlsOfMode();
    // Fills the first and last item boxes and the how-many list for the objective chosen.
    void chooseObjective(int index);
    void draw();
    void drawInObjective();
    void drawByCategoryOnly();

    QRadioButton* m_modeP = nullptr;         // Option4
    QRadioButton* m_modePR = nullptr;        // Option2
    QRadioButton* m_modeObjCat = nullptr;    // Option1
    QRadioButton* m_modeCategory = nullptr;  // Option3
    QComboBox* m_objective = nullptr;        // Combo1
    QLineEdit* m_first = nullptr;            // Text1
    QLineEdit* m_last = nullptr;             // Text2
    QComboBox* m_howMany = nullptr;          // Combo2
    QLineEdit* m_pLow = nullptr;             // Text3
    QLineEdit* m_pHigh = nullptr;            // Text4
    QLineEdit* m_rLow = nullptr;             // Text5
    QLineEdit* m_rHigh = nullptr;            // Text6
    QComboBox* m_category = nullptr;         // Combo3
    // The controls (with their labels) that come and go with the mode.
    QList<QWidget*> m_objectivePart;  // objective, first/last, how many, P bounds
    QList<QWidget*> m_rPart;          // R bounds
    QList<QWidget*> m_categoryPart;   // category
};

}  // namespace velloq
