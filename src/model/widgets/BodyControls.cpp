/*
 * Paints the body's panels and controls in parchment. The two panels fill the area to repaint
 * themselves. The three controls repeat the style's usual drawing, but with an option that carries
 * a BodyPalette palette instead of the widget's own.
 */
#include "BodyControls.h"

#include "BodyPalette.h"
#include "ItemWidgetConstants.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolButton>
#include <QStylePainter>

void ParchmentPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), ItemWidgetConstants::PARCHMENT);
}

void ItemToolBar::paintEvent(QPaintEvent* event) {
    {
        // Scoped so this painter ends before TopLinePanel paints its line on the same widget,
        // since Qt allows one active painter per device at a time.
        QPainter painter(this);
        painter.fillRect(event->rect(), ItemWidgetConstants::PARCHMENT);
    }
    TopLinePanel::paintEvent(event);
}

ItemToolButton::ItemToolButton(QAction* action, QWidget* parent) : QToolButton(parent) {
    setDefaultAction(action);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// As QToolButton, QPushButton and QComboBox paint themselves, with the body's palette.

void ItemToolButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Set to the widget's present colour group, so a disabled or inactive button still paints as
    // one.
    option.palette = BodyPalette::forPainting(BodyPalette::toolBar(), this);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void StripButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = BodyPalette::forPainting(BodyPalette::strip(), this);
    painter.drawControl(QStyle::CE_PushButton, option);
}

void StripComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.palette = BodyPalette::forPainting(BodyPalette::strip(), this);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no row selected (index -1) and a placeholder set, the label shows the placeholder in
    // the palette's placeholder colour instead of an empty field.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
