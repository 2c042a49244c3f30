/*
 * Paints the whole widget with a white to light grey gradient from the top-left to the
 * bottom-right corner, then a one-pixel black frame just inside its edges.
 */
#include "Background.h"

#include <QLinearGradient>
#include <QPainter>

Background::Background(QWidget* parent) : QWidget(parent) {}

void Background::paintEvent(QPaintEvent*) {
    QPainter g(this);
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(192, 192, 192));
    g.fillRect(rect(), gradient);
    g.setPen(QPen(Qt::black, 1));
    g.drawRect(0, 0, width() - 1, height() - 1);
}
