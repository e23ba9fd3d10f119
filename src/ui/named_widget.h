#pragma once

#include <QString>
#include <QWidget>

#include <utility>

namespace velloq {

// Creates a widget of type W as `new W(args..., parent)` and gives it its form name (the objectName that code and
// tests find it by). Example: named<QPushButton>(u"Command1"_s, central, u"ตกลง"_s).
template <class W, class... Args>
W* named(const QString& name, QWidget* parent, Args&&... args) {
    auto* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

// Gives the widget a tool tip, unless the tip is empty (the widget then keeps none), and returns it.
template <class W>
W* withToolTip(W* widget, const QString& tip) {
    if (!tip.isEmpty()) widget->setToolTip(tip);
    return widget;
}

}  // namespace velloq
