/*
 * A rich-text label that passes link clicks to the DesktopLauncher rather than letting Qt open
 * them, and reports a throwing launch in a modal critical box.
 */
#include "JHtmlLabel.h"

#include "DesktopLauncher.h"
#include "utils/core/Failure.h"

#include <QMessageBox>
#include <QUrl>

JHtmlLabel::JHtmlLabel(const QString& html, DesktopLauncher& launcher, QWidget* boxOwner, const QString& boxTitle,
                       QWidget* parent)
    : QLabel(parent), _launcher(launcher), _boxOwner(boxOwner), _boxTitle(boxTitle) {
    setTextFormat(Qt::RichText);
    setText(html);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    // Links react to the mouse; the text itself cannot be selected or dragged.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With external opening off, every click arrives at linkActivatedBy through linkActivated.
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, &JHtmlLabel::linkActivatedBy);
}

void JHtmlLabel::linkActivatedBy(const QString& link) {
    QString message;
    try {
        _launcher.browse(QUrl(link));
        return;
    } catch (const Failure& failure) {
        // A Failure without a message shows "null", matching the text of Failure::what().
        message = failure.message().value_or(QStringLiteral("null"));
    } catch (const std::exception& failure) {
        message = QString::fromUtf8(failure.what());
    }
    QMessageBox box(QMessageBox::Critical, _boxTitle, QStringLiteral("Exception: ") + message, QMessageBox::Ok,
                    _boxOwner);
    // Plain text keeps characters in the message from being read as HTML.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
