#pragma once
// Places an item component's plinth on top and its blind below it. The blind gets its full
// preferred size even while folded, so a fold can take its image at once.
#include <QSize>

class QWidget;
class TrellinItemComponent;

class TrellinItemLayout {
public:
    explicit TrellinItemLayout(TrellinItemComponent* component);

    // The component's width; the plinth's height plus, when shown, the blind's.
    QSize preferredLayoutSize() const;
    QSize minimumLayoutSize() const { return preferredLayoutSize(); }
    QSize maximumLayoutSize() const { return preferredLayoutSize(); }
    void layoutContainer() const;

    // A widget's preferred height: its size hint within its minimum and maximum height.
    static int preferredHeight(const QWidget* widget);

private:
    int plinthHeight() const;

    TrellinItemComponent* _component;
};
