/*
 * Gives assistive technologies an interface for each HtmlTitleButton. A Qt accessible factory,
 * registered once by install, answers that class name with a TitleButtonAccessible. The interface
 * names the button from its accessible name, or else from its HTML title with the tags stripped.
 * It reports the button pressed while down and offers a press action only while the button is
 * enabled.
 */
#include "TitleButtonAccessible.h"

#include "HtmlTitleButton.h"

#include <QKeySequence>
#include <QLatin1String>
#include <QRegularExpression>

namespace {

QAccessibleInterface* titleAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("HtmlTitleButton"))
        return new TitleButtonAccessible(static_cast<HtmlTitleButton*>(object));
    return nullptr;
}

// The title's text: its HTML is tags around an escaped summary.
QString plainTitle(const QString& html) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = QString(html).remove(tags);
    // &amp; is replaced last, so "&amp;lt;" ends as the text "&lt;". Replacing &amp; first would
    // turn that same text into "<".
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

TitleButtonAccessible::TitleButtonAccessible(HtmlTitleButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

void TitleButtonAccessible::install() {
#if QT_CONFIG(accessibility)
    // A function-local static runs its initializer once, so repeated install calls register the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(titleAccessible);
        return true;
    }();
    Q_UNUSED(installed);
#endif
}

HtmlTitleButton* TitleButtonAccessible::button() const { return static_cast<HtmlTitleButton*>(widget()); }

QString TitleButtonAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        QString name = widget()->accessibleName();
        if (name.isEmpty())
            name = plainTitle(button()->html());
        if (!name.isEmpty())
            return name;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State TitleButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (button()->isDown())
        state.pressed = true;
    return state;
}

QStringList TitleButtonAccessible::actionNames() const {
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction();
    names << QAccessibleWidget::actionNames();
    return names;
}

void TitleButtonAccessible::doAction(const QString& actionName) {
    // A disabled button takes no action at all, not even the base class's actions.
    if (!widget()->isEnabled())
        return;
    if (actionName == pressAction())
        button()->animateClick();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList TitleButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction())
        return QStringList() << button()->shortcut().toString();
    return QStringList();
}
