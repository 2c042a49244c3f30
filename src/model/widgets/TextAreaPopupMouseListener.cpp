#include "TextAreaPopupMouseListener.h"

#include "BodyTextArea.h"
#include "utils/core/Nls.h"

#include <QMenu>

TextAreaPopupMouseListener::TextAreaPopupMouseListener(BodyTextArea* textArea, const Nls& nls)
    // Mouse events of a text edit arrive at its viewport.
    : PopupMenuMouseListener(textArea->viewport()), _textArea(textArea), _popupMenu(new QMenu(textArea)) {
    _cutMI = _popupMenu->addAction(nls.get(QStringLiteral("cut")), textArea, &QTextEdit::cut);
    _copyMI = _popupMenu->addAction(nls.get(QStringLiteral("copy")), textArea, &QTextEdit::copy);
    _pasteMI = _popupMenu->addAction(nls.get(QStringLiteral("paste")), textArea, &QTextEdit::paste);
    _popupMenu->addSeparator();
    _selectAllMI = _popupMenu->addAction(nls.get(QStringLiteral("selectall")), textArea, &QTextEdit::selectAll);
}

QMenu* TextAreaPopupMouseListener::prepareMenu() {
    const QTextCursor cursor = _textArea->textCursor();
    const bool selection = cursor.selectionEnd() - cursor.selectionStart() != 0;
    _cutMI->setEnabled(selection);
    _copyMI->setEnabled(selection);
    _pasteMI->setEnabled(true);
    _selectAllMI->setEnabled(!_textArea->document()->isEmpty());
    return _popupMenu;
}
