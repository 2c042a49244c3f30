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
    // Places the components; order (when given) receives them in model order.
    void layoutContainer(JTrellin* trellin, std::vector<TrellinItemComponent*>* order = nullptr) const;

private:
    ComponentModelMappings* _mappings;
    TrellinModel* _model;
};
