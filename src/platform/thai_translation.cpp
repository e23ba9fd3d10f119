/*
 * Loads the embedded Thai translation and installs it on the application.
 */
#include "platform/thai_translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace velloq {

using namespace Qt::StringLiterals;

bool installThaiTranslation(QCoreApplication& app) {
    // The application becomes the translator's parent and keeps it alive after a successful
    // install; on failure it is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(u":/velloq/translations/velloq_th.qm"_s) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace velloq
