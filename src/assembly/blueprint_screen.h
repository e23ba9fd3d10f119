#pragma once

#include "ui/screen.h"

namespace velloq {

// The exam blueprint (frmBlueprint): a grid of the subject's objectives by cognitive-domain categories with the number
// of items the bank holds in each cell; the teacher types how many to draw in each cell, and the drawn items are
// appended to the selection screen's selected list in objective order.
class BlueprintScreen : public Screen {
    Q_OBJECT

public:
    explicit BlueprintScreen(AppContext& context);
    ~BlueprintScreen() override;

    void onLoad() override;
};

}  // namespace velloq
