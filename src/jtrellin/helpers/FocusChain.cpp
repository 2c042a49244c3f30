#include "jtrellin/helpers/FocusChain.h"

#include <QHash>
#include <QWidget>
#include <utility>

namespace FocusChain {

void arrangeBehind(QWidget* anchor, const std::vector<QWidget*>& subtrees) {
    if (!anchor || subtrees.empty())
        return;
    QHash<const QWidget*, std::size_t> rootIndex;
    rootIndex.reserve(qsizetype(subtrees.size()));
    for (std::size_t i = 0; i < subtrees.size(); ++i)
        rootIndex.insert(subtrees[i], i);

    // Each subtree's widgets in their present chain order: one walk round the window's chain.
    std::vector<std::vector<QWidget*>> members(subtrees.size());
    QWidget* window = anchor->window();
    QWidget* w = window;
    do {
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
            if (auto it = rootIndex.constFind(p); it != rootIndex.cend()) {
                if (w != p)
                    members[*it].push_back(w);
                break;
            }
        }
        w = w->nextInFocusChain();
    } while (w && w != window);

    // Nothing to do when the chain already runs so behind the anchor (the components made in
    // model order at start-up, say).
    bool ordered = true;
    QWidget* next = anchor->nextInFocusChain();
    for (std::size_t i = 0; i < subtrees.size() && ordered; ++i) {
        ordered = next == subtrees[i];
        next = next ? next->nextInFocusChain() : nullptr;
        for (std::size_t k = 0; k < members[i].size() && ordered; ++k) {
            ordered = next == members[i][k];
            next = next ? next->nextInFocusChain() : nullptr;
        }
    }
    if (ordered)
        return;

    std::vector<QWidget*> order;
    for (std::size_t i = 0; i < subtrees.size(); ++i) {
        order.push_back(subtrees[i]);
        order.insert(order.end(), members[i].begin(), members[i].end());
    }
    placeBehind(anchor, order);
}

void moveSubtreeBehind(QWidget* anchor, QWidget* root) {
    if (!anchor || !root || anchor->window() != root->window())
        return;
    // The root and the widgets inside it that follow it in the chain, as a widget brings them
    // along into a window.
    std::vector<QWidget*> order{root};
    for (QWidget* w = root->nextInFocusChain(); w && w != root && root->isAncestorOf(w); w = w->nextInFocusChain())
        order.push_back(w);
    placeBehind(anchor, order);
}

void placeBehind(QWidget* anchor, const std::vector<QWidget*>& order) {
    // setTabOrder takes only widgets that can have the focus: the others can for a moment.
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> policies;
    const auto movable = [&policies](QWidget* x) {
        if (x->focusProxy())
            return false;
        if (x->focusPolicy() == Qt::NoFocus) {
            policies.emplace_back(x, Qt::NoFocus);
            x->setFocusPolicy(Qt::TabFocus);
        }
        return true;
    };
    QWidget* window = anchor->window();
    if (movable(anchor)) {
        QWidget* previous = anchor;
        for (QWidget* x : order) {
            if (x->window() != window || !movable(x))
                continue;
            QWidget::setTabOrder(previous, x);
            previous = x;
        }
    }
    for (const auto& [x, policy] : policies)
        x->setFocusPolicy(policy);
}

} // namespace FocusChain
