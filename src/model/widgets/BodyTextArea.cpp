#include "BodyTextArea.h"

#include "ItemWidgetConstants.h"
#include "jtrellin/JTrellin.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTextFrame>
#include <cmath>
#include <memory>

namespace {

// Margins inside the document (top 0, left 2, bottom 2, right 2), so its size includes them
// and they take the text's background.
void setTextMargins(QTextDocument* doc) {
    QTextFrameFormat format = doc->rootFrame()->frameFormat();
    format.setTopMargin(0);
    format.setLeftMargin(2);
    format.setBottomMargin(2);
    format.setRightMargin(2);
    doc->rootFrame()->setFrameFormat(format);
}

} // namespace

BodyTextArea::BodyTextArea(const QString& text, QWidget* parent) : QTextEdit(parent), _mirror(text) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // A word longer than the line is broken inside it rather than running off the edge.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The parchment is painted under the text (see paintEvent) rather than set in the palette,
    // which the area's viewport and scroll bars would each copy.
    viewport()->setAutoFillBackground(false);

    document()->setDocumentMargin(0);
    document()->setUndoRedoEnabled(false);
    setPlainText(text);
    document()->setUndoRedoEnabled(true);
    setTextMargins(document());
    // Should Qt ever read a text in differently from what the mirror expects, follow Qt.
    if (const QString raw = document()->toRawText(); raw != _mirror.document())
        _mirror = PlainTextMirror(QString(raw).replace(QChar(QChar::ParagraphSeparator), u'\n'));

    // Only now: filling the text is no edit of the user's.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed != 0 || added != 0)
            documentEdited();
    });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &BodyTextArea::keepCursorInView);
}

void BodyTextArea::documentEdited() {
    if (_mirror.update(document()->toRawText()))
        emit storedTextChanged(_mirror.stored());
}

int BodyTextArea::heightForWidth(int width) const {
    QTextDocument* doc = document();
    const qreal textWidth = std::max(0, width);
    qreal height = 0;
    if (std::abs(doc->textWidth() - textWidth) < 0.5) {
        height = doc->size().height();
    } else {
        // Measured on a copy: the shown document keeps the width of the widget.
        std::unique_ptr<QTextDocument> copy(doc->clone());
        copy->setDefaultFont(doc->defaultFont());
        copy->setDefaultTextOption(doc->defaultTextOption());
        copy->setDocumentMargin(doc->documentMargin());
        setTextMargins(copy.get());
        copy->setTextWidth(textWidth);
        height = copy->size().height();
    }
    return static_cast<int>(std::ceil(height));
}

QSize BodyTextArea::sizeHint() const {
    const int w = width() > 0 ? width() : QTextEdit::sizeHint().width();
    return QSize(w, heightForWidth(w));
}

QSize BodyTextArea::minimumSizeHint() const { return QSize(0, fontMetrics().height()); }

void BodyTextArea::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void BodyTextArea::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), ItemWidgetConstants::PARCHMENT);
    }
    QTextEdit::paintEvent(event);
}

void BodyTextArea::keyPressEvent(QKeyEvent* event) {
    // The text keeps Tab for itself, so without these a keyboard user could not leave it
    // forwards: the tool bar below and the items after it would be out of reach.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool forward = event->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier;
    const bool back = (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Tab)
        && modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (forward || back) {
        event->accept();
        // QTextEdit's own refuses while Tab is typed into the text.
        QWidget::focusNextPrevChild(forward);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void BodyTextArea::keepCursorInView() {
    if (!hasFocus() || !isVisible())
        return;
    // The area never scrolls itself; the list around it does. After the list has taken up a
    // new height, so the cursor's line is inside the body.
    QPointer<BodyTextArea> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->isVisible())
                return;
            for (QWidget* w = self->parentWidget(); w; w = w->parentWidget()) {
                if (auto* list = qobject_cast<JTrellin*>(w)) {
                    const QRect cursor = self->cursorRect().adjusted(0, 0, 0, 2);
                    list->scrollRectToVisible(QRect(self->viewport()->mapTo(list, cursor.topLeft()), cursor.size()));
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}
