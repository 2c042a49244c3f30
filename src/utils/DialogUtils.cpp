/*
 * Makes option-page group boxes as parentless GroupPanel instances.
 */
#include "DialogUtils.h"

#include "GroupPanel.h"

QGroupBox* DialogUtils::groupBox(const QString& title) {
    return new GroupPanel(title);
}
