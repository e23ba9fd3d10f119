#pragma once

#include "ui/screen.h"

namespace velloq {

class RichTextBox;

// The objective list (Form28): the selection screen's candidate list as text.
class ObjectiveListWindow : public Screen {
    Q_OBJECT

public:
    explicit ObjectiveListWindow(AppContext& context);
    ~ObjectiveListWindow() override;

    void onLoad() override;

private:
    RichTextBox* m_text = nullptr;  // RichTextBox1
};

}  // namespace velloq
