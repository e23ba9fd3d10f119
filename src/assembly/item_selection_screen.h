#pragma once

#include <QString>
#include <QStringList>

#include "ui/screen.h"

namespace velloq {

// The item selection screen (Form1): a controller browses the current subject's items with their statistics and
// builds the exam as a list of item numbers, by hand, at random or by criteria, then hands it to the exam settings.
class ItemSelectionScreen : public Screen {
    Q_OBJECT

public:
    explicit ItemSelectionScreen(AppContext& context);
    ~ItemSelectionScreen() override;

    void onLoad() override;

    // What the criteria, objective-list and blueprint screens work on.
    // The candidate list's entries, in item order ("001(3) objective text | category" in file mode).
    QStringList candidateEntries() const;
    // The selected list: item numbers in exam order (a number may repeat).
    QStringList selectedNumbers() const;
    // Appends drawn item numbers to the selected list and updates the count beside it. Drawn items keep their
    // pick count and date.
    void appendSelected(const QStringList& numbers);

    // Shows and enables the buttons that are locked for an examinee (called by the unlock prompt).
    Q_INVOKABLE void unlockButtons();
};

}  // namespace velloq
