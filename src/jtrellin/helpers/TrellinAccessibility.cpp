/*
 * Installs an accessibility factory that gives the list and its item components a generic widget
 * interface after one direct class-name check.
 */
#include "jtrellin/helpers/TrellinAccessibility.h"

#include <QAccessibleWidget>
#include <QLatin1String>
#include <QWidget>

namespace {

QAccessibleInterface* trellinAccessible(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TrellinItemComponent") || className == QLatin1String("JTrellin"))
        return new QAccessibleWidget(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

namespace TrellinAccessibility {

void install() {
#if QT_CONFIG(accessibility)
    // The function-local static runs the lambda only once, so repeated install() calls never
    // register the factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(trellinAccessible);
        return true;
    }();
    Q_UNUSED(installed);
#endif
}

} // namespace TrellinAccessibility
