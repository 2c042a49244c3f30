/*
 * Sets its contents margins from the border's insets and paints the border across its whole
 * rectangle on every paint event.
 */
#include "TopLinePanel.h"

#include <QPainter>

TopLinePanel::TopLinePanel(const HorizontalTopBorder& border, QWidget* parent) : QWidget(parent), _border(border) {
    setContentsMargins(_border.getBorderInsets());
}

void TopLinePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    _border.paintBorder(painter, rect());
}
