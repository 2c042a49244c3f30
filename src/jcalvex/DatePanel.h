#pragma once
// The picker's month grid: weekday names and six weeks of the shown month. A left-button
// release on a day of the month picks it; in time mode a right-button release on a chosen
// day offers its whole hours. The cells are rebuilt on every change of view or selection.
#include "jcalvex/Cells.h"
#include "jcalvex/ChangeListener.h"
#include "jcalvex/YearMonthDay.h"

#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class HourMenu;
class Selection;
class View;

class DatePanel : public QWidget, public ChangeListener {
    Q_OBJECT
public:
    static constexpr int LEFT_START = 6;
    static constexpr int HEADER_Y_START = 2;
    static constexpr int MAIN_Y_START = 24;
    static constexpr int X_GAP = 32;
    static constexpr int Y_GAP = 20;
    static constexpr int WIDTH = 237;
    static constexpr int HEIGHT = 146;
    static constexpr int CELL_COUNT = 49;

    // The view is required; markers and selection may be none.
    DatePanel(View* view, const MarkerList* customMarkers = nullptr, std::shared_ptr<Selection> selection = nullptr,
              bool withTime = false, QWidget* parent = nullptr);
    ~DatePanel() override;

    void stateChanged(const ChangeEvent& event) override;
    void setView(View* view);
    void setSelection(std::shared_ptr<Selection> selection);
    // With none, the old markers stay.
    void setCustomMarkers(const MarkerList* customMarkers);
    View* getView() const { return _view; }
    const std::shared_ptr<Selection>& getSelection() const { return _selection; }
    const std::optional<YearMonthDay>& getPopupDay() const { return _popupDay; }
    // The first cell in paint order holding the point, or none.
    std::shared_ptr<Cell> getCellInBounds(const QPoint& point) const;

    const std::vector<std::shared_ptr<Cell>>& getCells() const { return _cells; }
    HourMenu* getHourMenu() const { return _hourPopup; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildCells();
    void rebuild();
    void fileMarkers(const MarkerList& markers);
    void hourChosen(int hour);

    View* _view = nullptr;
    std::vector<std::shared_ptr<Cell>> _cells;
    std::shared_ptr<Selection> _selection;
    std::optional<QHash<YearMonthDay, MarkerList>> _customMarkers;
    HourMenu* _hourPopup = nullptr;
    std::optional<YearMonthDay> _popupDay;
};
