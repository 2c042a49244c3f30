#pragma once
// Helpers for the printing tests: a measuring device in points, a measurer whose fonts have a
// leading, and a way to act on a modal dialog once it is up.
#include "print/TextMeasurer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>

namespace printtest {

// A paint device of 72 dots per inch: one device unit is one point, as on paper.
inline QImage* pointDevice() {
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(2835);
        return i;
    }();
    return &image;
}

// Qt's measurements with extra leading on every font and line (the fonts installed here have
// none, which would hide where the leading counts).
class LeadingMeasurer : public TextMeasurer {
public:
    explicit LeadingMeasurer(qreal extra) : _real(pointDevice()), _extra(extra) {}
    FontHeights heights(const QFont& font) const override {
        FontHeights h = _real.heights(font);
        h.leading += _extra;
        return h;
    }
    qreal advance(const QFont& font, const QString& text) const override { return _real.advance(font, text); }
    LaidLine layoutLine(const QString& text, const QFont& font) const override {
        LaidLine line = _real.layoutLine(text, font);
        line.leading += _extra;
        return line;
    }
    std::vector<LaidLine> breakLines(const QString& paragraph, const QFont& font, qreal width) const override {
        std::vector<LaidLine> lines = _real.breakLines(paragraph, font, width);
        for (LaidLine& line : lines)
            line.leading += _extra;
        return lines;
    }

private:
    QtTextMeasurer _real;
    qreal _extra;
};

// Runs action on the next modal dialog of type T once it is showing (polling, so it also
// works for dialogs opened by a command that is still running).
template <typename T>
void onNextModal(std::function<void(T*)> action) {
    auto* timer = new QTimer();
    timer->setInterval(5);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, started] {
        if (started->elapsed() > 10000) { // never came: give up rather than act on a later test
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

} // namespace printtest
