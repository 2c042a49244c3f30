#pragma once
// The pop-up menu of an item's text area: Cut, Copy, Paste, Select All.
#include "PopupMenuMouseListener.h"

class BodyTextArea;
class Nls;
class QAction;

class TextAreaPopupMouseListener : public PopupMenuMouseListener {
    Q_OBJECT
public:
    TextAreaPopupMouseListener(BodyTextArea* textArea, const Nls& nls);

    // Cut and Copy need a selection, Select All some text; Paste is always offered.
    QMenu* prepareMenu() override;

    QAction* cutItem() const { return _cutMI; }
    QAction* copyItem() const { return _copyMI; }
    QAction* pasteItem() const { return _pasteMI; }
    QAction* selectAllItem() const { return _selectAllMI; }

private:
    BodyTextArea* _textArea;
    QMenu* _popupMenu;
    QAction* _cutMI;
    QAction* _copyMI;
    QAction* _pasteMI;
    QAction* _selectAllMI;
};
