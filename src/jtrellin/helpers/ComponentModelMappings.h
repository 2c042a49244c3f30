#pragma once
// Which item component shows which item of the list's model. Components are made when
// first asked for and dropped once their item has left the model.
#include <QHash>
#include <QPointer>

class JTrellin;
class TrellinItem;
class TrellinItemComponent;

class ComponentModelMappings {
public:
    explicit ComponentModelMappings(JTrellin* trellin);

    // Forgets every mapping; the components go at the next checkMappings().
    void reset();
    // The item's component, made (folded, shown, a child of the list) when it has none.
    TrellinItemComponent* getTrellinItemComponent(TrellinItem* item);
    // The item's component or nullptr; never makes one (safe while painting).
    TrellinItemComponent* findTrellinItemComponent(const TrellinItem* item) const;
    // Brings every component up to date with its item and removes the components whose
    // item is no longer in the model (or that are no longer mapped). True if any went.
    bool checkMappings();
    // The item has left the model: its component goes, without a look at the other items.
    void removeItem(const TrellinItem* item);
    // Removes every component at once, without asking the model or the items anything.
    void clear();

private:
    void removeComponent(TrellinItemComponent* component);

    JTrellin* _trellin;
    // Only the GUI thread uses the mappings, so they take no lock.
    QHash<const TrellinItem*, QPointer<TrellinItemComponent>> _mappings;
};
