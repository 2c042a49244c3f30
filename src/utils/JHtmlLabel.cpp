#include "JHtmlLabel.h"

#include "DesktopLauncher.h"
#include "utils/core/Failure.h"

#include <QUrl>

JHtmlLabel::JHtmlLabel(const QString& html, DesktopLauncher* launcher,
                       std::function<void(const QString&)> reportFailure, QWidget* parent)
    : QLabel(parent), _launcher(launcher), _reportFailure(std::move(reportFailure)) {
    setTextFormat(Qt::RichText);
    setText(html);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    // Links react to the mouse; the text itself cannot be selected or dragged.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, &JHtmlLabel::linkActivatedBy);
}

void JHtmlLabel::linkActivatedBy(const QString& link) {
    try {
        _launcher->browse(QUrl(link));
    } catch (const Failure& failure) {
        if (_reportFailure)
            _reportFailure(QStringLiteral("Exception: ") + failure.message().value_or(QStringLiteral("null")));
    } catch (const std::exception& failure) {
        if (_reportFailure)
            _reportFailure(QStringLiteral("Exception: ") + QString::fromUtf8(failure.what()));
    }
}
