/*
 * Renders a widget with its children into a transparent image of its size, and formats a widget's
 * class, object name and geometry as one line of text.
 */
#include "jtrellin/helpers/ComponentUtil.h"

#include <QWidget>

namespace ComponentUtil {

QImage componentImage(QWidget* widget) {
    if (!widget || widget->width() <= 0 || widget->height() <= 0)
        return QImage();
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    // A widget that fills its own background gets that background painted too; otherwise only what
    // it draws lands on the transparent fill.
    if (widget->autoFillBackground())
        flags |= QWidget::DrawWindowBackground;
    widget->render(&image, QPoint(), QRegion(), flags);
    return image;
}

QString componentText(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("null");
    const QRect g = widget->geometry();
    return QStringLiteral("%1[%2,%3,%4,%5x%6]")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

} // namespace ComponentUtil
