/*
 * Makes each shared parchment palette once, on its first use, from the application palette. It
 * hands out copies set to a widget's colour group for painting.
 */
#include "BodyPalette.h"

#include "ItemWidgetConstants.h"

#include <QApplication>
#include <QWidget>

namespace BodyPalette {

namespace {

QPalette parchment(bool buttons) {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, ItemWidgetConstants::PARCHMENT);
    // Only the tool bar's buttons get parchment as Button; the strip's buttons keep the
    // application's face.
    if (buttons)
        p.setColor(QPalette::Button, ItemWidgetConstants::PARCHMENT);
    return p;
}

} // namespace

const QPalette& strip() {
    static const QPalette palette = parchment(false);
    return palette;
}

const QPalette& toolBar() {
    static const QPalette palette = parchment(true);
    return palette;
}

QPalette forPainting(const QPalette& palette, const QWidget* widget) {
    QPalette p = palette;
    p.setCurrentColorGroup(widget->palette().currentColorGroup());
    return p;
}

} // namespace BodyPalette
