#pragma once
// The picker's top bar: the month between its previous and next buttons on the left, the
// year between its buttons on the right. It steps the view and shows whatever the view shows.
#include "jcalvex/ChangeListener.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QLabel;
class QToolButton;
class Selection;
class View;

class Header : public QWidget, public ChangeListener {
    Q_OBJECT
public:
    static constexpr int ARROW_SIZE = 9;
    static constexpr int BUTTON_MARGIN = 3;

    // The selection is accepted and not used: the header never changes it.
    Header(View& view, std::shared_ptr<Selection> selection, QWidget* parent = nullptr);
    ~Header() override;

    void stateChanged(const ChangeEvent& event) override;

    QLabel* getMonthLabel() const { return _monthLabel; }
    QLabel* getYearLabel() const { return _yearLabel; }
    QToolButton* getPrevMonthButton() const { return _prevMonth; }
    QToolButton* getNextMonthButton() const { return _nextMonth; }
    QToolButton* getPrevYearButton() const { return _prevYear; }
    QToolButton* getNextYearButton() const { return _nextYear; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString monthName(int month) const;

    QStringList _monthDescriptions;
    View& _view;
    QLabel* _monthLabel = nullptr;
    QLabel* _yearLabel = nullptr;
    QToolButton* _prevMonth = nullptr;
    QToolButton* _nextMonth = nullptr;
    QToolButton* _prevYear = nullptr;
    QToolButton* _nextYear = nullptr;
};
