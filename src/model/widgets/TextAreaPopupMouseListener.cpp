/*
 * Builds the text area's Cut, Copy, Paste and Select All menu at the first right-button release.
 * At each opening, it enables the entries again from the cursor's selection and the document's
 * content.
 */
#include "TextAreaPopupMouseListener.h"

#include "BodyTextArea.h"
#include "utils/core/Nls.h"

#include <QMenu>

TextAreaPopupMouseListener::TextAreaPopupMouseListener(BodyTextArea* textArea, const Nls& nls)
    // Mouse events of a text edit arrive at its viewport.
    : PopupMenuMouseListener(textArea->viewport()), _textArea(textArea), _nls(nls) {}

void TextAreaPopupMouseListener::buildMenu() {
    _popupMenu = new QMenu(_textArea);
    // Each entry calls the matching QTextEdit slot on the text area. The menu is a child of the
    // text area, and each action belongs to the menu, so both go when the text area goes.
    _cutMI = _popupMenu->addAction(_nls.get(QStringLiteral("cut")), _textArea, &QTextEdit::cut);
    _copyMI = _popupMenu->addAction(_nls.get(QStringLiteral("copy")), _textArea, &QTextEdit::copy);
    _pasteMI = _popupMenu->addAction(_nls.get(QStringLiteral("paste")), _textArea, &QTextEdit::paste);
    _popupMenu->addSeparator();
    _selectAllMI = _popupMenu->addAction(_nls.get(QStringLiteral("selectall")), _textArea, &QTextEdit::selectAll);
}

QMenu* TextAreaPopupMouseListener::prepareMenu() {
    if (!_popupMenu)
        buildMenu();
    const QTextCursor cursor = _textArea->textCursor();
    const bool selection = cursor.selectionEnd() - cursor.selectionStart() != 0;
    _cutMI->setEnabled(selection);
    _copyMI->setEnabled(selection);
    _pasteMI->setEnabled(true);
    _selectAllMI->setEnabled(!_textArea->document()->isEmpty());
    return _popupMenu;
}
