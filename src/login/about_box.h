#pragma once

#include "ui/screen.h"

namespace velloq {

// The about box: the program's name and its makers.
class AboutBox : public Screen {
    Q_OBJECT

public:
    explicit AboutBox(AppContext& context);
};

}  // namespace velloq
