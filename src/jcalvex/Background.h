#pragma once
// The picker's content panel: a diagonal white to light grey gradient in a black frame.
#include <QWidget>

class Background : public QWidget {
    Q_OBJECT
public:
    explicit Background(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
