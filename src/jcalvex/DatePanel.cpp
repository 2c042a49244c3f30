/*
 * Shows one month of a View as a seven-column grid of cells and turns clicks into selection
 * changes. The panel listens to the view and the selection and rebuilds the whole cell list on any
 * change. A build lays out the weekday header, the greyed last days of the previous month, the
 * month's days with their states and markers, greyed next-month days and finally the pushpin. Left
 * clicks pick a day; right clicks offer an hour for a selected day.
 */
#include "DatePanel.h"

#include "jcalvex/CustomMarker.h"
#include "jcalvex/HourMenu.h"
#include "jcalvex/InvalidTimeException.h"
#include "jcalvex/LocalCalendar.h"
#include "jcalvex/Selection.h"
#include "jcalvex/View.h"

#include <QDate>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

DatePanel::DatePanel(View* view, const MarkerList* customMarkers, std::shared_ptr<Selection> selection,
                     bool withTime, QWidget* parent)
    : QWidget(parent), _view(view), _selection(std::move(selection)) {
    Q_ASSERT(view);
    // Markers are filed before the first build, which looks them up by day.
    if (customMarkers)
        fileMarkers(*customMarkers);
    if (withTime)
        _hourPopup = new HourMenu([this](int hour) { hourChosen(hour); }, this);
    setFixedSize(WIDTH, HEIGHT);
    // The picker's background shows through between and behind the cells.
    setAutoFillBackground(false);
    // The destructor unregisters from both, so the view and selection must still exist when the
    // panel goes.
    if (_selection)
        _selection->addSelectionChangedListener(this);
    _view->addViewChangedListener(this);
    buildCells();
}

DatePanel::~DatePanel() {
    if (_selection)
        _selection->removeSelectionChangedListener(this);
    if (_view)
        _view->removeViewChangedListener(this);
}

void DatePanel::stateChanged(const ChangeEvent&) { rebuild(); }

void DatePanel::rebuild() {
    buildCells();
    update();
}

// Moves the listener from the old view to the new one; a null view leaves the panel empty.
void DatePanel::setView(View* view) {
    if (_view)
        _view->removeViewChangedListener(this);
    _view = view;
    if (_view)
        _view->addViewChangedListener(this);
    rebuild();
}

void DatePanel::setSelection(std::shared_ptr<Selection> selection) {
    if (_selection)
        _selection->removeSelectionChangedListener(this);
    _selection = std::move(selection);
    if (_selection)
        _selection->addSelectionChangedListener(this);
    rebuild();
}

void DatePanel::setCustomMarkers(const MarkerList* customMarkers) {
    // A null list keeps the markers already filed and skips the rebuild.
    if (!customMarkers)
        return;
    fileMarkers(*customMarkers);
    rebuild();
}

void DatePanel::fileMarkers(const MarkerList& markers) {
    // Groups markers by the day of their instant and replaces any earlier filing; markers sharing
    // a day keep their list order.
    QHash<YearMonthDay, MarkerList> byDay;
    for (const auto& marker : markers)
        byDay[YearMonthDay(marker->getDate())].push_back(marker);
    _customMarkers = std::move(byDay);
}

void DatePanel::buildCells() {
    std::vector<std::shared_ptr<Cell>> cells;
    // Without a view the panel paints nothing and no click finds a cell.
    if (!_view) {
        _cells = std::move(cells);
        return;
    }
    const YearMonthDay today(LocalCalendar::now());
    const int viewYear = _view->getYear();
    const int viewMonth = _view->getMonth();
    // The model leaves the month unchecked: the calendar rolls it over like any other field.
    const QDate first = QDate(viewYear == 0 ? 1 : viewYear, 1, 1).addMonths(viewMonth);
    // Months count on from January, so 13 in 2024 gives February 2025; QDate has no year 0, so 0
    // is read as 1.
    const int prevLen = first.addMonths(-1).daysInMonth();
    const int firstDow = first.dayOfWeek();

    const QLocale locale;
    // The header starts at the locale's first weekday and wraps from 7 to 1. A Monday-first locale
    // and a month starting on Wednesday give firstCol 3.
    int dow = locale.firstDayOfWeek();
    int firstCol = 1;
    for (int col = 1; col <= 7; ++col) {
        cells.push_back(std::make_shared<DayOfWeekCell>(locale.dayName(dow, QLocale::ShortFormat),
                                                        QRect(LEFT_START + X_GAP * (col - 1), HEADER_Y_START, X_GAP, Y_GAP),
                                                        0));
        if (dow == firstDow)
            firstCol = col;
        dow = dow % 7 + 1;
    }
    // count includes the seven header cells, so count % 7 is the column of the next cell.
    int count = 7;
    for (int k = 1; k < firstCol; ++k) {
        // The leading days end with the previous month's last day: prevLen 31 and firstCol 3 give
        // 30 and 31.
        cells.push_back(std::make_shared<DisabledCell>(QString::number(prevLen - firstCol + 1 + k),
                                                       QRect(LEFT_START + X_GAP * (k - 1), MAIN_Y_START, X_GAP, Y_GAP), 0));
        ++count;
    }

    const Selection* selection = _selection.get();
    auto sameDay = [&](const std::optional<YearMonthDay>& d, int day) {
        return d && d->getYear() == viewYear && d->getMonth() == viewMonth && d->getDay() == day;
    };
    std::optional<qint64> rangeLow;
    std::optional<qint64> rangeHigh;
    // The range ends are ordered, so a range picked from later to earlier still shades.
    if (selection && selection->isSelectingRange() && selection->getStart() && selection->getEnd()) {
        const qint64 a = selection->getStart()->getDate();
        const qint64 b = selection->getEnd()->getDate();
        rangeLow = std::min(a, b);
        rangeHigh = std::max(a, b);
    }

    int y = MAIN_Y_START;
    std::shared_ptr<PushpinCell> pin;
    const int monthLength = first.daysInMonth();
    for (int day = 1; day <= monthLength; ++day) {
        const int col = count % 7;
        const QRect rect(LEFT_START + X_GAP * col, y, X_GAP, Y_GAP);
        int state = (today.getYear() == viewYear && today.getMonth() == viewMonth && today.getDay() == day)
                        ? Cell::STATE_TODAY
                        : 0;
        // In range mode the start day gets the pin. Once an end exists, a day is shaded when the
        // view's instant for it lies between the ends.
        if (selection && selection->isSelectingRange() && selection->getStart()) {
            if (sameDay(selection->getStart(), day)) {
                state |= Cell::STATE_START;
                pin = std::make_shared<PushpinCell>(rect);
            }
            if (selection->getEnd()) {
                if (sameDay(selection->getEnd(), day))
                    state |= Cell::STATE_END;
                const qint64 midnight = _view->getDate(day);
                if (midnight >= *rangeLow && midnight <= *rangeHigh)
                    state |= Cell::STATE_RANGE;
            }
        } else if (selection && !selection->isSelectingRange() && sameDay(selection->getStart(), day)) {
            state |= Cell::STATE_START;
        }
        MarkerList markers;
        if (_customMarkers) {
            auto it = _customMarkers->constFind(YearMonthDay(viewYear, viewMonth, day));
            if (it != _customMarkers->constEnd())
                markers = *it;
        }
        cells.push_back(std::make_shared<DayOfMonthCell>(QString::number(day), rect, state, std::move(markers)));
        if (col == 6)
            y += Y_GAP;
        ++count;
    }
    // Next-month days, numbered from 1, fill the grid until it holds CELL_COUNT cells, header
    // included.
    for (int n = 1; count < CELL_COUNT; ++n, ++count) {
        const int col = count % 7;
        cells.push_back(std::make_shared<DisabledCell>(QString::number(n), QRect(LEFT_START + X_GAP * col, y, X_GAP, Y_GAP), 0));
        if (col == 6)
            y += Y_GAP;
    }
    // Appended last, the pin paints over the days, while hit-testing still finds the start day's
    // cell under it first.
    if (pin)
        cells.push_back(pin);
    _cells = std::move(cells);
}

std::shared_ptr<Cell> DatePanel::getCellInBounds(const QPoint& point) const {
    for (const auto& cell : _cells) {
        if (cell->contains(point))
            return cell;
    }
    return nullptr;
}

void DatePanel::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // Cells are painted in list order, so the pin, which comes last, lies over the days.
    for (const auto& cell : _cells)
        cell->paint(g);
}

void DatePanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Held here: picking a day rebuilds the cells while this one is still in use.
        const auto cell = std::dynamic_pointer_cast<DayOfMonthCell>(getCellInBounds(point));
        if (!cell)
            return;
        const int day = cell->getText().toInt();
        try {
            if (_selection) {
                // A listener may veto by throwing InvalidTimeException; the markers then get no
                // click.
                _selection->fireSelectionChanging();
                _selection->set(YearMonthDay(_view->getYear(), _view->getMonth(), day));
            }
            cell->handleClick(event);
        } catch (const InvalidTimeException&) {
            // Vetoed: the time editor is already showing why.
        }
    } else if (event->button() == Qt::RightButton && _hourPopup) {
        const auto cell = std::dynamic_pointer_cast<DayOfMonthCell>(getCellInBounds(point));
        if (!cell)
            return;
        // The day is kept for hourChosen. The menu opens only over a selected day, with its
        // current hour checked or none.
        _popupDay = YearMonthDay(_view->getYear(), _view->getMonth(), cell->getText().toInt());
        if (_selection && _selection->isSelected(*_popupDay)) {
            const auto time = _selection->getTime(*_popupDay);
            _hourPopup->checkHour(time ? std::optional<int>(time->getHour()) : std::nullopt);
            _hourPopup->popup(mapToGlobal(point));
        }
    }
}

void DatePanel::hourChosen(int hour) {
    // Sets the hour at minute 0; does nothing before any right click or without a selection.
    if (_selection && _popupDay)
        _selection->setTime(*_popupDay, HourMinute(hour, 0));
}
