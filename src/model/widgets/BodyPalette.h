#pragma once
// The colours the controls of an item's body paint with. The body is parchment: its panels
// paint it themselves, and its buttons and list paint with these palettes (the application's,
// with parchment as Window, from which the style takes their outline, and for the tool bar's
// buttons also as Button, their face under the pointer). The palettes are never set on the
// widgets: a widget with a palette of its own gives each widget inside a copy, and the style
// caches its pictures of a control per palette, so each body would pay for its own copies and
// pictures. One instance of each serves every body. GUI thread only.
#include <QPalette>

class QWidget;

namespace BodyPalette {

// The fired-alarm strip's buttons and snooze list.
const QPalette& strip();
// The tool bar's buttons.
const QPalette& toolBar();
// The palette to paint the widget with: palette in the widget's present colour group (the
// shared colours stay shared).
QPalette forPainting(const QPalette& palette, const QWidget* widget);

} // namespace BodyPalette
