#pragma once
// One fold's timer handler: moves the body's percentage one step per tick and queues the
// repaint, or the finish once the percentage has gone past its end. It holds the list's
// drag block for the fold.
#include <QObject>
#include <QPointer>

class JTrellin;
class TrellinItemComponent;

class AnimationTimerEvent : public QObject {
    Q_OBJECT

public:
    AnimationTimerEvent(QObject* owner, JTrellin* trellin, TrellinItemComponent* component, bool expanding,
                        int step);

    bool isExpanding() const { return _expanding; }
    bool isDone() const { return _done; }

public slots:
    void actionPerformed();

private:
    QPointer<JTrellin> _trellin;
    TrellinItemComponent* _thissic;
    int _step;
    bool _expanding;
    bool _done = false;
};
