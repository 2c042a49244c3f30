#pragma once
// One item of a folding list: a title part that is always shown (the plinth) and a body
// that the list folds open and shut (the blind). The item owns both widgets; the list
// only borrows them while it shows the item and never deletes them.
#include <QString>

class QWidget;

class TrellinItem {
public:
    virtual ~TrellinItem() = default;

    // The always-shown title part. Asked again after every model change; a different
    // widget replaces the one shown.
    virtual QWidget* getPlinth() = 0;
    // The widget on which a drag gesture drags this item; nullptr: the item cannot be dragged.
    virtual QWidget* getDragInitiator() = 0;
    // Height given to the plinth; KEEP_PLINTH_HEIGHT keeps the plinth's current height.
    virtual int getDefaultPlinthHeight() const = 0;
    // The foldable body. The list sets its geometry even while it is folded, but never
    // shows or paints a folded body, so an item may fill it in only when first needed.
    virtual QWidget* getBlind() = 0;
    // Whether the item has made its blind. An item that makes its blind only when first asked
    // for it answers false until then, and the list asks for it only when it folds the item
    // open (or when the item has made it meanwhile): a list of thousands of folded items then
    // holds no bodies at all.
    virtual bool hasBlind() const { return true; }

    virtual QString toString() const = 0;

    static constexpr int KEEP_PLINTH_HEIGHT = -1;
};
