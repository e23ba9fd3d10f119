#pragma once

#include "ui/screen.h"

namespace velloq {

// The picture viewer (Form19): the five pictures of an item, one large and four small.
class PictureViewer : public Screen {
    Q_OBJECT

public:
    explicit PictureViewer(AppContext& context);
    ~PictureViewer() override;

    void onLoad() override;
};

}  // namespace velloq
