/*
 * Advances one fold per timer tick: each call steps the component's percentage toward 100 or 0,
 * clamps it and marks the fold done, then queues a repaint of the folds or the component's finish.
 * Construction takes a drag block from the list's drag listener.
 */
#include "jtrellin/helpers/AnimationTimerEvent.h"

#include "jtrellin/JTrellin.h"
#include "jtrellin/helpers/HandlerGuard.h"
#include "jtrellin/helpers/TrellinDndListener.h"
#include "jtrellin/helpers/TrellinItemComponent.h"

AnimationTimerEvent::AnimationTimerEvent(QObject* owner, JTrellin* trellin, TrellinItemComponent* component,
                                         bool expanding, int step)
    : QObject(owner), _trellin(trellin), _thissic(component), _step(step), _expanding(expanding) {
    trellin->getTrellinDndListener()->addDragBlock();
}

void AnimationTimerEvent::actionPerformed() {
    if (_done || !_trellin)
        return;
    // A reference: the step writes straight into the component's percentage.
    int& percent = _thissic->_percent;
    if (_expanding) {
        percent += _step;
        // With step 5 from 0, the twentieth tick reaches exactly 100 and is not done; the
        // twenty-first gives 105, clamps to 100 and finishes.
        if (percent > 100) {
            percent = 100;
            _done = true;
        }
    } else {
        percent -= _step;
        if (percent < 0) {
            percent = 0;
            _done = true;
        }
    }
    // The work is queued, not done inside the tick. A fold frame changes no geometry, so a
    // repaint of what moves is all it needs.
    JTrellin* list = _trellin;
    if (!_done) {
        QMetaObject::invokeMethod(list, [list] { list->repaintFolds(); }, Qt::QueuedConnection);
    } else {
        QPointer<TrellinItemComponent> component(_thissic);
        // Captured so finishFold is told which fold ended.
        const quint64 fold = _thissic->_fold;
        QMetaObject::invokeMethod(
            list,
            [component, fold] {
                if (component)
                    HandlerGuard::run("TrellinItemComponent: finishing a fold failed",
                                      [&component, fold] { component->finishFold(fold); });
            },
            Qt::QueuedConnection);
    }
}
