#pragma once
// Stacks the list's item components in model order, without gaps, at the viewport's width.
#include <QSize>
#include <vector>

class ComponentModelMappings;
class JTrellin;
class TrellinItemComponent;
class TrellinModel;

class TrellinLayout {
public:
    TrellinLayout(TrellinModel* model, ComponentModelMappings* mappings);

    // Preferred, minimum and maximum size are the same: the viewport's width and the sum
    // of the components' heights, at least the viewport's height.
    QSize preferredLayoutSize(JTrellin* trellin) const;
    QSize minimumLayoutSize(JTrellin* trellin) const { return preferredLayoutSize(trellin); }
    QSize maximumLayoutSize(JTrellin* trellin) const { return preferredLayoutSize(trellin); }
    void layoutContainer(JTrellin* trellin) const { layOut(trellin, nullptr); }
    // Places the components and returns the list's preferred size, in one pass over the
    // model; order (when given) receives the components in model order.
    QSize layOut(JTrellin* trellin, std::vector<TrellinItemComponent*>* order) const;

private:
    ComponentModelMappings* _mappings;
    TrellinModel* _model;
};
