#include "TodoItem.h"

#include "ModelHost.h"
#include "Options.h"
#include "TodoItemAlarmRunnable.h"
#include "TodoItemView.h"
#include "TodoModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Ampersand, less-than, greater-than and double quote; nothing else is touched. A text
// without any of them (most summaries) is given back as it is, without a copy.
QString escapeHtml(const QString& text) {
    const auto special = [](char16_t c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"'; };
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = begin + text.size();
    const char16_t* p = std::find_if(begin, end, special);
    if (p == end)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    const char16_t* run = begin;
    // Each step appends the plain run before p, then the entity for *p, and searches for the next
    // special character after it; for example, "a<b" gives "a", then "&lt;", then the tail "b"
    // appended after the loop.
    for (; p != end; p = std::find_if(p + 1, end, special)) {
        out.append(QStringView(run, p - run));
        switch (*p) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        // Only a double quote reaches here, because find_if stops at the four special characters
        // alone.
        default: out += QLatin1String("&quot;"); break;
        }
        run = p + 1;
    }
    out.append(QStringView(run, end - run));
    return out;
}

QString wrapped(QLatin1String before, const QString& text, QLatin1String after) {
    QString out;
    // One allocation covers the whole result, since all three lengths are known.
    out.reserve(before.size() + text.size() + after.size());
    out += before;
    out += text;
    out += after;
    return out;
}

} // namespace

std::shared_ptr<TodoItem> TodoItem::create(ModelHost& host, std::optional<QString> summary,
                                           std::optional<QString> text, qint64 alarm, bool completed) {
    auto item = std::make_shared<TodoItem>(Passkey(), host,
                                           Fields{std::move(summary), std::move(text), alarm, completed, host.now()});
    item->buildView();
    return item;
}

std::shared_ptr<TodoItem> TodoItem::create(ModelHost& host, const QString& summary) {
    return create(host, summary, QString(), 0, false);
}

std::shared_ptr<TodoItem> TodoItem::create(ModelHost& host) { return create(host, QString()); }

std::shared_ptr<TodoItem> TodoItem::restore(ModelHost& host, Fields stored) {
    if (stored.start == 0)
        stored.start = host.now();
    auto item = std::make_shared<TodoItem>(Passkey(), host, std::move(stored));
    item->buildView();
    return item;
}

// The snooze delay is read from the options once, so later changes to the setting do not reach
// this item.
TodoItem::TodoItem(Passkey, ModelHost& host, Fields fields)
    : _host(host), _snoozeDelay(host.options().getSnoozeDelay()), _summary(std::move(fields.summary)),
      _text(std::move(fields.text)), _alarm(fields.alarm), _completed(fields.completed), _start(fields.start) {}

TodoItem::~TodoItem() {
    // An alarm thread must not outlive the item it would fire for.
    if (_alarmRunnable)
        _alarmRunnable->stopThread();
}

void TodoItem::buildView() {
    _view = _host.createItemView(*this);
    // An item made or loaded with a past alarm is fired from now on.
    refreshAlarmStatus();
}

std::optional<QString> TodoItem::getSummary() const {
    std::lock_guard lock(_mutex);
    return _summary;
}

std::optional<QString> TodoItem::getText() const {
    std::lock_guard lock(_mutex);
    return _text;
}

qint64 TodoItem::getAlarm() const {
    std::lock_guard lock(_mutex);
    return _alarm;
}

qint64 TodoItem::getStart() const {
    std::lock_guard lock(_mutex);
    return _start;
}

bool TodoItem::isComplete() const {
    std::lock_guard lock(_mutex);
    return _completed;
}

bool TodoItem::isAlarmTriggered() const {
    std::lock_guard lock(_mutex);
    return _alarmStripShown && _alarm != 0;
}

TodoItem::Fields TodoItem::storedFields() const {
    std::lock_guard lock(_mutex);
    return Fields{_summary, _text, _alarm, _completed, _start};
}

std::shared_ptr<TodoItemAlarmRunnable> TodoItem::getAlarmRunnable() const {
    std::lock_guard lock(_mutex);
    return _alarmRunnable;
}

StatsTally::Share TodoItem::share() const {
    // Three flags from the fields: completed, alarm set on an open item, and fired. For example,
    // alarm 5000, not completed and strip shown give false, true, true.
    return StatsTally::Share{_completed, _alarm != 0 && !_completed, _alarmStripShown && _alarm != 0};
}

void TodoItem::recount(const StatsTally::Share& before) {
    // An unlisted item has no tally to move; _listings weights the move by how often the list
    // holds the item.
    if (_tally)
        _tally->change(before, share(), _listings);
}

void TodoItem::listIn(StatsTally& tally) {
    std::lock_guard lock(_mutex);
    // Listing the item again in the same tally only raises the count.
    if (_tally && _tally != &tally)
        throw std::logic_error("a to-do item is already listed in another list");
    _tally = &tally;
    ++_listings;
    tally.add(share(), 1);
}

int TodoItem::unlistFrom(StatsTally& tally) {
    std::lock_guard lock(_mutex);
    // A tally that does not hold the item, or an item with no listing left, changes nothing and
    // reports 0.
    if (_tally != &tally || _listings == 0)
        return 0;
    tally.add(share(), -1);
    if (--_listings == 0)
        _tally = nullptr;
    return _listings;
}

void TodoItem::markModified() {
    if (TodoModel* model = _host.model())
        model->modified();
}

void TodoItem::setSummary(const QString& summary) {
    {
        std::lock_guard lock(_mutex);
        _summary = summary;
    }
    updatePlinthTitle();
    markModified();
}

void TodoItem::textChanged(const QString& text) {
    {
        std::lock_guard lock(_mutex);
        _text = text;
    }
    markModified();
}

void TodoItem::setAlarm(qint64 time) {
    {
        std::lock_guard lock(_mutex);
        // Checked under the lock, which is then released, because cancelAlarm and the later steps
        // take the lock themselves.
        if (time == _alarm)
            return;
    }
    // Runs before the new time is stored because it clears _alarm. With no thread held it does
    // nothing, and the store below still happens. setAlarm(0) clears the alarm, and scheduleAlarm
    // then starts nothing.
    cancelAlarm();
    {
        std::lock_guard lock(_mutex);
        const StatsTally::Share before = share();
        _alarm = time;
        recount(before);
    }
    refreshAlarmStatus();
    markModified();
    scheduleAlarm();
}

void TodoItem::cancelAlarm() {
    std::shared_ptr<TodoItemAlarmRunnable> held;
    {
        std::lock_guard lock(_mutex);
        if (!_alarmRunnable)
            return;
        // Taken out under the lock so a queued runFiringTask no longer matches it. It is stopped
        // only after the lock is released, since the item calls out only while unlocked.
        held = std::exchange(_alarmRunnable, nullptr);
        const StatsTally::Share before = share();
        _alarm = 0;
        recount(before);
    }
    held->stopThread();
    _host.alarmCancelling();
}

void TodoItem::stopAlarmRunnable() {
    std::shared_ptr<TodoItemAlarmRunnable> held;
    {
        std::lock_guard lock(_mutex);
        held = std::exchange(_alarmRunnable, nullptr);
    }
    if (held)
        held->stopThread();
}

void TodoItem::scheduleAlarm() {
    const auto interval = _host.alarmCheckInterval();
    std::shared_ptr<TodoItemAlarmRunnable> fresh;
    std::shared_ptr<TodoItemAlarmRunnable> replaced;
    {
        std::lock_guard lock(_mutex);
        if (_alarm == 0)
            return;
        fresh = std::make_shared<TodoItemAlarmRunnable>(_host, weak_from_this(), _alarm,
                                                        ALARM_THREAD_PREFIX + _summary.value_or(QString()), interval);
        replaced = std::exchange(_alarmRunnable, fresh);
    }
    // A thread left running would fire a second time, for the old alarm.
    if (replaced)
        replaced->stopThread();
    _host.startThread(fresh);
}

void TodoItem::snooze() {
    // Without a view, the delay the item was made with is used. Example: nothing selected and a
    // setting of 0 give 900 s, so the alarm becomes now + 900000 ms.
    std::optional<int> selected = _view ? _view->selectedSnoozeDelay() : std::optional<int>(_snoozeDelay);
    if (!selected || *selected <= 0) {
        // No entry selected (a hand-edited delay that matches none): the settings' delay.
        const int setting = _host.options().getSnoozeDelay();
        selected = setting > 0 ? setting : FALLBACK_SNOOZE_DELAY;
    }
    setAlarm(_host.now() + qint64(*selected) * 1000);
}

void TodoItem::toggleCompletedStatus() {
    bool fired = false;
    {
        std::lock_guard lock(_mutex);
        const StatsTally::Share before = share();
        _completed = !_completed;
        recount(before);
        // Read under the same lock as the flip, so it reflects the strip as it was before the
        // refresh below.
        fired = _alarmStripShown && _alarm != 0;
    }
    updatePlinthTitle();
    // When the cancel cleared the alarm, the refresh after it hides the strip.
    if (fired)
        cancelAlarm();
    refreshAlarmStatus();
    markModified();
}

void TodoItem::refreshAlarmStatus() {
    const qint64 now = _host.now();
    {
        std::lock_guard lock(_mutex);
        const StatsTally::Share before = share();
        // Shown from the alarm time on: alarm 1000 with now 1000 shows it, now 999 does not, and a
        // completed item never shows it.
        _alarmStripShown = _alarm > 0 && _alarm <= now && !_completed;
        recount(before);
    }
    if (_view)
        _view->refreshAlarmStatus();
    _host.updateStatusbar();
}

void TodoItem::alarmTrigger() {
    refreshAlarmStatus();
    // shared_from_this needs the owning shared pointer that the factories create.
    _host.showItem(shared_from_this());
}

void TodoItem::runFiringTask(const TodoItemAlarmRunnable& runnable) {
    bool completed = false;
    std::optional<QString> summary;
    {
        std::lock_guard lock(_mutex);
        // Cancelled, snoozed or rescheduled since the thread queued this: the user has already
        // dealt with this alarm.
        if (_alarmRunnable.get() != &runnable || runnable.isStopped())
            return;
        completed = _completed;
        summary = _summary;
    }
    // An item no longer in the model's list is not shown; with no model the check is skipped.
    if (TodoModel* model = _host.model(); model && model->indexOfItem(this) < 0)
        return;
    // A completed item's alarm is cleared instead of shown.
    if (completed) {
        setAlarm(0);
        return;
    }
    _host.showTrayAlarmMessage(_host.nls(QStringLiteral("alarm-tray-title")), summary.value_or(QString()));
    alarmTrigger();
}

QString TodoItem::getPlinthTitle(bool fired) const {
    std::optional<QString> summary;
    bool completed = false;
    {
        std::lock_guard lock(_mutex);
        summary = _summary;
        completed = _completed;
    }
    // Escaped before wrapping, so a '<' in a summary shows as text inside the markup.
    const QString s = escapeHtml(summary.value_or(QString()));
    if (completed)
        return wrapped(QLatin1String("<html><p><strike>"), s, QLatin1String("</strike></p></html>"));
    if (fired)
        return wrapped(QLatin1String("<html><p><font color=\"red\"><b>"), s, QLatin1String("</b></font></p></html>"));
    return wrapped(QLatin1String("<html><p>"), s, QLatin1String("</p></html>"));
}

QString TodoItem::toString() const { return getPlinthTitle(false); }

void TodoItem::updatePlinthTitle() {
    if (_view)
        _view->updatePlinthTitle();
}

void TodoItem::focusEditor() {
    if (_view)
        _view->focusEditor();
}

QWidget* TodoItem::getPlinth() { return _view ? _view->plinth() : nullptr; }
QWidget* TodoItem::getDragInitiator() { return getPlinth(); }
QWidget* TodoItem::getBlind() { return _view ? _view->blind() : nullptr; }
bool TodoItem::hasBlind() const { return !_view || _view->hasBlind(); }
