#pragma once

#include "ui/screen.h"

namespace velloq {

// The fill-in answer sheet (Form36): one answer box a position; the typed answers are judged when sent.
class FillInSheet : public Screen {
    Q_OBJECT

public:
    explicit FillInSheet(AppContext& context);
    ~FillInSheet() override;

    void onLoad() override;
};

}  // namespace velloq
