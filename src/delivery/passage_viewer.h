#pragma once

#include "ui/screen.h"

namespace velloq {

// The passage viewer (Form22): the reading passage of an item, with steps to the previous or next item that has one.
class PassageViewer : public Screen {
    Q_OBJECT

public:
    explicit PassageViewer(AppContext& context);
    ~PassageViewer() override;

    void onLoad() override;
};

}  // namespace velloq
