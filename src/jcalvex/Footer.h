#pragma once
// The picker's bottom bar: [clock][time editor] ... [Cancel] [OK]. OK is enabled while the
// selection is complete; the time editor while a start day is chosen.
#include "jcalvex/ChangeListener.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class Selection;
class TimeEditor;
class View;

class Footer : public QWidget, public ChangeListener {
    Q_OBJECT
public:
    static constexpr int CLOCK_GAP = 2;
    static constexpr int BUTTON_GAP = 4;
    static constexpr int OK_EXTRA_PADDING = 8;

    Footer(View& view, std::shared_ptr<Selection> selection, bool withTime, QWidget* parent = nullptr);
    ~Footer() override;

    void addOkButtonListener(std::function<void()> listener);
    void addCancelButtonListener(std::function<void()> listener);
    // True without a time editor; otherwise whether the typed time is valid (see TimeEditor).
    bool checkTime();

    void stateChanged(const ChangeEvent& event) override;

    // Where footers built from now on read the clock image (tests point it elsewhere).
    static void setClockImagePath(const QString& path);
    static QString clockImagePath();

    QPushButton* getOkButton() const { return _okButton; }
    QPushButton* getCancelButton() const { return _cancelButton; }
    TimeEditor* getTimeEditor() const { return _timeEditor; }
    QLabel* getClockLabel() const { return _clockLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<Selection> _selection;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;
    TimeEditor* _timeEditor = nullptr;
    QLabel* _clockLabel = nullptr;
};
