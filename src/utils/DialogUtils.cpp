#include "DialogUtils.h"

#include <QGroupBox>

QGroupBox* DialogUtils::groupBox(const QString& title) {
    auto* box = new QGroupBox(title);
    box->setFlat(false);
    box->setAlignment(Qt::AlignLeading);
    // The style draws the frame; these are the inner four pixels, the outer ones come from the
    // caller's layout spacing plus the style's own frame margin.
    box->setContentsMargins(4, 4, 4, 4);
    box->setStyleSheet(QStringLiteral("QGroupBox { margin: 4px; }"));
    box->setAutoFillBackground(false);
    return box;
}
