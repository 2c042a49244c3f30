#include "HtmlTitleButton.h"

#include "ItemWidgetConstants.h"
#include "TitleButtonAccessible.h"
#include "model/TodoItem.h"
#include "utils/IconFactory.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QHash>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <cmath>
#include <memory>

HtmlTitleButton::HtmlTitleButton(QWidget* parent) : QAbstractButton(parent) {
    TitleButtonAccessible::install();
    // Neither the item component holding the title nor the title itself takes notice of
    // children coming, being polished or going (the title's are its click and menu handlers):
    // thousands of such events are spared.
    setAttribute(Qt::WA_NoChildEventsForParent);
    setAttribute(Qt::WA_NoChildEventsFromChildren);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

namespace {

// The documents of the titles painted last, a few dozen at most (GUI thread only): a title in
// view is painted again and again, and laying its HTML out anew each time would cost more
// than the rest of its painting; a document for every title ever shown would cost each some
// ten kilobytes.
class TitleDocuments {
public:
    static constexpr std::size_t SIZE = 64;

    // The title's document, laid out afresh when it was not among the last ones (fresh true).
    QTextDocument* documentFor(const HtmlTitleButton* title, bool& fresh) {
        for (Slot& slot : _slots) {
            if (slot.title == title) {
                fresh = false;
                return slot.document.get();
            }
        }
        Slot& slot = _slots[_next];
        _next = (_next + 1) % SIZE;
        if (!slot.document) {
            slot.document = std::make_unique<QTextDocument>();
            slot.document->setUndoRedoEnabled(false);
            slot.document->setDocumentMargin(0);
        }
        slot.title = title;
        fresh = true;
        return slot.document.get();
    }
    // The title changed its text or font, or went.
    void forget(const HtmlTitleButton* title) {
        for (Slot& slot : _slots) {
            if (slot.title == title)
                slot.title = nullptr;
        }
    }
    static TitleDocuments& instance() {
        static TitleDocuments documents;
        return documents;
    }

private:
    struct Slot {
        const HtmlTitleButton* title = nullptr;
        std::unique_ptr<QTextDocument> document;
    };
    std::array<Slot, SIZE> _slots;
    std::size_t _next = 0;
};

} // namespace

HtmlTitleButton::~HtmlTitleButton() { TitleDocuments::instance().forget(this); }

QString HtmlTitleButton::displayForm(const QString& html) {
    // Qt's rich text ignores <strike>. The summary inside is escaped, so the tags are ours.
    QString out = html;
    out.replace(QStringLiteral("<strike>"), QStringLiteral("<s>"));
    out.replace(QStringLiteral("</strike>"), QStringLiteral("</s>"));
    return out;
}

void HtmlTitleButton::setHtml(const QString& html) {
    if (html == _html)
        return;
    _html = html;
    _idealWidth = -1;
    TitleDocuments::instance().forget(this);
    update();
}

QTextDocument* HtmlTitleButton::document() const {
    bool fresh = false;
    QTextDocument* doc = TitleDocuments::instance().documentFor(this, fresh);
    if (fresh) {
        doc->setDefaultFont(font());
        doc->setHtml(displayForm(_html));
        if (doc->characterCount() > ItemWidgetConstants::TITLE_MAX_CHARACTERS + 1) {
            QTextCursor rest(doc);
            rest.setPosition(ItemWidgetConstants::TITLE_MAX_CHARACTERS);
            rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            rest.removeSelectedText();
        }
    }
    if (_idealWidth < 0) {
        setTextWidth(*doc, -1); // the unwrapped width
        _idealWidth = doc->idealWidth();
    }
    return doc;
}

void HtmlTitleButton::setTextWidth(QTextDocument& doc, qreal width) {
    // Every call lays the whole document out again, even for the width it has: done on each
    // paint, a very long summary would hold the window for seconds at every repaint.
    if (doc.textWidth() != width)
        doc.setTextWidth(width);
}

namespace {

// One picture for all the title buttons (GUI thread only): reading it for each of thousands
// of items with an alarm would cost more than the rest of their title.
QPixmap clockPicture(const QString& path) {
    static QHash<QString, QPixmap> pictures;
    auto it = pictures.find(path);
    if (it == pictures.end())
        it = pictures.insert(path, IconFactory::getInstance().getIcon(path).toIcon().pixmap(ItemWidgetConstants::ICON_SIZE));
    return *it;
}

} // namespace

void HtmlTitleButton::setClockIcons(bool alarmSet, bool alarmTriggered) {
    if (alarmSet == _alarmSetIconShown && alarmTriggered == _alarmTriggerIconShown)
        return;
    _alarmSetIconShown = alarmSet;
    _alarmTriggerIconShown = alarmTriggered;
    update();
}

int HtmlTitleButton::iconRoom() const {
    const int shown = int(_alarmSetIconShown) + int(_alarmTriggerIconShown);
    return shown * (ItemWidgetConstants::ICON_SIZE + ItemWidgetConstants::TITLE_ICON_MARGIN);
}

void HtmlTitleButton::paintIcons(QPainter& painter) {
    int right = width() - ItemWidgetConstants::TITLE_ICON_MARGIN;
    const int y = (height() - ItemWidgetConstants::ICON_SIZE) / 2;
    const std::pair<bool, QString> icons[] = {{_alarmTriggerIconShown, QStringLiteral("/resources/red_clock.png")},
                                              {_alarmSetIconShown, QStringLiteral("/resources/clock.png")}};
    for (const auto& [shown, path] : icons) {
        if (!shown)
            continue;
        right -= ItemWidgetConstants::ICON_SIZE;
        // As a label showing the picture would draw it.
        QPixmap picture = clockPicture(path);
        if (!isEnabled()) {
            QStyleOption option;
            option.initFrom(this);
            picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        style()->drawItemPixmap(&painter, QRect(right, y, ItemWidgetConstants::ICON_SIZE, ItemWidgetConstants::ICON_SIZE),
                                Qt::AlignLeft | Qt::AlignVCenter, picture);
        right -= ItemWidgetConstants::TITLE_ICON_MARGIN;
    }
}

QSize HtmlTitleButton::sizeHint() const {
    if (_idealWidth < 0)
        document();
    const int text = static_cast<int>(std::ceil(_idealWidth));
    return QSize(text + 2 * ItemWidgetConstants::TITLE_ICON_MARGIN + iconRoom(), TodoItem::DEFAULT_PLINTH_HEIGHT);
}

QSize HtmlTitleButton::minimumSizeHint() const { return QSize(0, TodoItem::DEFAULT_PLINTH_HEIGHT); }

void HtmlTitleButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButton, option);
    paintIcons(painter);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    area.setRight(area.right() - iconRoom());
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QTextDocument* doc = document();
    setTextWidth(*doc, _idealWidth > area.width() ? area.width() : -1);
    const QSizeF size = doc->size();
    // Centred, as a button centres its text.
    const qreal x = area.left() + std::max<qreal>(0, (area.width() - size.width()) / 2);
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    painter.setClipRect(area);
    painter.translate(x, y);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                             QPalette::ButtonText));
    context.clip = QRectF(area.left() - x, area.top() - y, area.width(), area.height());
    doc->documentLayout()->draw(&painter, context);
}

void HtmlTitleButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        _idealWidth = -1;
        TitleDocuments::instance().forget(this);
    }
    QAbstractButton::changeEvent(event);
}

void HtmlTitleButton::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
