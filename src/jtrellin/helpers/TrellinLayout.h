#pragma once
// Stacks the list's item components in model order, without gaps, at the viewport's width.
#include <QSize>

class ComponentModelMappings;
class JTrellin;
class TrellinModel;

class TrellinLayout {
public:
    TrellinLayout(TrellinModel* model, ComponentModelMappings* mappings);

    // Preferred, minimum and maximum size are the same: the viewport's width and the sum
    // of the components' heights, at least the viewport's height.
    QSize preferredLayoutSize(JTrellin* trellin) const;
    QSize minimumLayoutSize(JTrellin* trellin) const { return preferredLayoutSize(trellin); }
    QSize maximumLayoutSize(JTrellin* trellin) const { return preferredLayoutSize(trellin); }
    void layoutContainer(JTrellin* trellin) const;

private:
    ComponentModelMappings* _mappings;
    TrellinModel* _model;
};
