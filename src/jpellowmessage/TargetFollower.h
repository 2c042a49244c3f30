#pragma once
// Watches a widget and its ancestors up to its window on behalf of a pop-up placed against it:
// a move or resize of any of them means "relocate", and the widget (or an ancestor) being
// shown, hidden, reparented or destroyed means "detached".
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class TargetFollower : public QObject {
    Q_OBJECT
public:
    TargetFollower(QWidget* target, std::function<void()> moved, std::function<void()> detached,
                   QObject* parent = nullptr);
    ~TargetFollower() override;

    // Removes every filter; no callback comes afterwards.
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> _watched;
    std::function<void()> _moved;
    std::function<void()> _detached;
    QMetaObject::Connection _destroyedConnection;
    bool _stopped = false;
};
