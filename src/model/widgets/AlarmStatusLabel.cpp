#include "AlarmStatusLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QRegularExpression>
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
    // What a reader reads is the text, not its markup (the line's HTML is tags around a
    // date or a text, without entities).
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    setAccessibleName(QString(html).remove(tags));
    updateGeometry();
    update();
}

QTextDocument* AlarmStatusLabel::layOut(qreal textWidth) const {
    // One document for every alarm line, on the GUI thread only; it keeps the text it was
    // given last, which is mostly the one asked for again.
    static QTextDocument* shared = [] {
        auto* doc = new QTextDocument();
        doc->setUndoRedoEnabled(false);
        return doc;
    }();
    static QString sharedText;
    static QFont sharedFont;
    static Qt::Alignment sharedAlignment;
    // As QLabel sets up its rich text: its font, its alignment, no wrapping, no margins.
    if (sharedText != text() || sharedFont != font() || sharedFont.resolveMask() != font().resolveMask()
        || sharedAlignment != alignment()) {
        shared->setDefaultFont(font());
        shared->setHtml(text());
        QTextOption option = shared->defaultTextOption();
        option.setAlignment(alignment());
        option.setWrapMode(QTextOption::ManualWrap);
        shared->setDefaultTextOption(option);
        QTextFrameFormat frame = shared->rootFrame()->frameFormat();
        frame.setMargin(0);
        shared->rootFrame()->setFrameFormat(frame);
        sharedText = text();
        sharedFont = font();
        sharedAlignment = alignment();
    }
    if (shared->textWidth() != textWidth)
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
