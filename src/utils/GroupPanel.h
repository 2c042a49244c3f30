#pragma once
// A titled frame with 4 pixels of space outside the frame and 4 between the frame and the
// children. Qt's group box reckons its own room for the title and the line whenever the style or
// font changes, so the extra space is added on top of that each time, never in its place.
#include <QGroupBox>

class GroupPanel : public QGroupBox {
public:
    static constexpr int OUTER_SPACE = 4;
    static constexpr int INNER_SPACE = 4;

    explicit GroupPanel(const QString& title, QWidget* parent = nullptr);

    // Where the frame is drawn: the widget less the outer space.
    QRect frameRect() const;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshMargins();
};
