#pragma once
// The pop-up menu of an item's text area: Cut, Copy, Paste, Select All. Made when first opened:
// every opened body has a text area, few ever show its menu.
#include "PopupMenuMouseListener.h"

class BodyTextArea;
class Nls;
class QAction;

class TextAreaPopupMouseListener : public PopupMenuMouseListener {
    Q_OBJECT
public:
    // nls gives the entries' texts and must outlive the listener.
    TextAreaPopupMouseListener(BodyTextArea* textArea, const Nls& nls);

    // Cut and Copy need a selection, Select All some text; Paste is always offered.
    QMenu* prepareMenu() override;

    // The entries; nullptr until the menu is made.
    QMenu* menu() const { return _popupMenu; }
    QAction* cutItem() const { return _cutMI; }
    QAction* copyItem() const { return _copyMI; }
    QAction* pasteItem() const { return _pasteMI; }
    QAction* selectAllItem() const { return _selectAllMI; }

private:
    void buildMenu();

    BodyTextArea* _textArea;
    const Nls& _nls;
    QMenu* _popupMenu = nullptr;
    QAction* _cutMI = nullptr;
    QAction* _copyMI = nullptr;
    QAction* _pasteMI = nullptr;
    QAction* _selectAllMI = nullptr;
};
