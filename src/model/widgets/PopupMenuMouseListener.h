#pragma once
// Opens a widget's pop-up menu on the right-button release (the one rule for every pop-up of
// the program). The right-button press and release are kept from the widgets around, which
// have pop-up menus of their own (the list's).
#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

class PopupMenuMouseListener : public QObject {
    Q_OBJECT
public:
    // Listens to target and dies with it.
    explicit PopupMenuMouseListener(QWidget* target);

    // The menu, made if needed, with its entries enabled for the present state.
    virtual QMenu* prepareMenu() = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* target() const { return _target; }

private:
    QPointer<QWidget> _target;
};
