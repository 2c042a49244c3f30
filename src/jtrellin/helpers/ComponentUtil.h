#pragma once
// Still images and text forms of widgets.
#include <QImage>
#include <QString>

class QWidget;

namespace ComponentUtil {

// The widget painted with its children (not its explicitly hidden ones) into a transparent
// premultiplied ARGB image of exactly its size; also works for hidden widgets. A widget
// with a zero side gives a null image rather than failing.
QImage componentImage(QWidget* widget);

// "ClassName[objectName,x,y,wxh]", or "null".
QString componentText(const QWidget* widget);

} // namespace ComponentUtil
