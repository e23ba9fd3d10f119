#pragma once

#include "ui/screen.h"

class QLineEdit;

namespace velloq {

// The subject-delete window (Form40): empties the item table of the current subject, or deletes one item chosen
// by its number with the renumbering of every later item. Both commands ask before they delete.
class DeleteSubjectWindow : public Screen {
    Q_OBJECT

public:
    explicit DeleteSubjectWindow(AppContext& context);

    void onLoad() override;

    void deleteAllItems();  // msubject12
    void deleteOneItem();   // msubject13

private:
    QLineEdit* m_subject = nullptr;
};

}  // namespace velloq
