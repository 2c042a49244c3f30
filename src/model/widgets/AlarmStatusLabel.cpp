#include "AlarmStatusLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>

AlarmStatusLabel::AlarmStatusLabel(QWidget* parent) : QLabel(parent) {
    // Plain text to QLabel itself, so it makes no document; the HTML is drawn here.
    setTextFormat(Qt::PlainText);
}

void AlarmStatusLabel::setHtml(const QString& html) {
    if (html == text())
        return;
    setText(html);
    _sizeHint = QSize();
    // What a reader reads is the text, not its markup.
    setAccessibleName(layOut(-1)->toPlainText());
    updateGeometry();
    update();
}

QTextDocument* AlarmStatusLabel::layOut(qreal textWidth) const {
    // One document for every alarm line, on the GUI thread only.
    static QTextDocument* shared = [] {
        auto* doc = new QTextDocument();
        doc->setUndoRedoEnabled(false);
        return doc;
    }();
    // As QLabel sets up its rich text: its font, its alignment, no wrapping, no margins.
    shared->setDefaultFont(font());
    shared->setHtml(text());
    QTextOption option = shared->defaultTextOption();
    option.setAlignment(alignment());
    option.setWrapMode(QTextOption::ManualWrap);
    shared->setDefaultTextOption(option);
    QTextFrameFormat frame = shared->rootFrame()->frameFormat();
    frame.setMargin(0);
    shared->rootFrame()->setFrameFormat(frame);
    shared->setTextWidth(textWidth);
    return shared;
}

QRect AlarmStatusLabel::documentRect() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QSize AlarmStatusLabel::sizeHint() const {
    if (!_sizeHint.isValid()) {
        ensurePolished();
        const QSizeF size = layOut(-1)->size();
        const QMargins contents = contentsMargins();
        _sizeHint = QSize(int(std::ceil(size.width())) + 2 * margin() + contents.left() + contents.right(),
                          int(std::ceil(size.height())) + 2 * margin() + contents.top() + contents.bottom())
                        .expandedTo(minimumSize());
    }
    return _sizeHint;
}

QSize AlarmStatusLabel::minimumSizeHint() const { return sizeHint(); }

void AlarmStatusLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect rect = documentRect();
    QTextDocument* doc = layOut(rect.width());
    // Centred vertically, as QLabel places its text.
    const qreal height = doc->documentLayout()->documentSize().height();
    qreal y = 0;
    if (alignment() & Qt::AlignVCenter)
        y = std::max<qreal>((rect.height() - height) / 2, 0);
    else if (alignment() & Qt::AlignBottom)
        y = std::max<qreal>(rect.height() - height, 0);
    const QRect area = QRectF(rect.x(), rect.y() + y, rect.width(), rect.height()).toAlignedRect();
    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), area.size()));
    doc->documentLayout()->draw(&painter, context);
}

void AlarmStatusLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::ContentsRectChange)
        _sizeHint = QSize();
    QLabel::changeEvent(event);
}
