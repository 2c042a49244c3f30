#pragma once
// Puts parts of a window's focus chain (the order Tab follows) in a given order.
#include <vector>

class QWidget;

namespace FocusChain {

// Places the widgets of each subtree, one subtree after the other in the order given, right
// behind anchor in the focus chain of anchor's window. Inside a subtree the widgets keep their
// order, the subtree's root first. Every widget of a subtree moves, also those Tab passes over
// (they are where widgets made inside them later are chained). Widgets whose focus goes to a
// proxy stay where they are: Tab never stops at them.
void arrangeBehind(QWidget* anchor, const std::vector<QWidget*>& subtrees);
// Places root and the widgets inside it that follow it in the chain (all of them, right after
// root joined the window) right behind anchor, keeping their order.
void moveSubtreeBehind(QWidget* anchor, QWidget* root);
// Places the widgets, in the order given, right behind anchor. Widgets of another window and
// widgets whose focus goes to a proxy stay where they are.
void placeBehind(QWidget* anchor, const std::vector<QWidget*>& order);

} // namespace FocusChain
