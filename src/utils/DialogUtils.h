#pragma once
// The titled group panel of the option pages: 4 pixels outside the frame and 4 between the
// frame and the children.
#include <QString>

class QGroupBox;

class DialogUtils {
public:
    static QGroupBox* groupBox(const QString& title);
};
