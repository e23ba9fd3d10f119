#pragma once

#include "ui/screen.h"

namespace velloq {

// The criteria screen (Form26): draws items at random within an objective by difficulty P, by P and discrimination R,
// by category, or across the subject by category alone, and appends them to the selection screen's selected list.
class CriteriaScreen : public Screen {
    Q_OBJECT

public:
    explicit CriteriaScreen(AppContext& context);
    ~CriteriaScreen() override;

    void onLoad() override;
};

}  // namespace velloq
