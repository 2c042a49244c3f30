/*
 * Shows each prompt as a modal Qt dialog run by exec, so each call returns only after the user
 * closes the box.
 */
#include "QtPrompts.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconFor(Prompts::Kind kind) {
    switch (kind) {
    case Prompts::Kind::Information: return QMessageBox::Information;
    case Prompts::Kind::Warning: return QMessageBox::Warning;
    case Prompts::Kind::Error: return QMessageBox::Critical;
    case Prompts::Kind::Question: return QMessageBox::Question;
    // Plain, like any value not listed, gets no icon.
    case Prompts::Kind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtPrompts::message(QWidget* owner, const QString& title, const QString& text, Kind kind) {
    QMessageBox box(iconFor(kind), title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtPrompts::confirm(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    // Enter answers Yes; any other way of closing the box returns false.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::input(QWidget* owner, const QString& title, const QString& label,
                                        const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner, title, label, QLineEdit::Normal, initial, &ok);
    // ok is false only on cancel, so an accepted empty text still returns an empty string rather
    // than none.
    if (!ok)
        return std::nullopt;
    return text;
}
