#pragma once
// A panel whose border is a HorizontalTopBorder: a line along its top, contents inset by
// the border's 1 pixel on every side.
#include "HorizontalTopBorder.h"

#include <QWidget>

class TopLinePanel : public QWidget {
    Q_OBJECT
public:
    explicit TopLinePanel(const HorizontalTopBorder& border, QWidget* parent = nullptr);
    const HorizontalTopBorder& border() const { return _border; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HorizontalTopBorder _border;
};
