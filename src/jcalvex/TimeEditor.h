#pragma once
// The picker's time field: an editable drop-down of the half hours whose text edits the
// selection's start time keystroke by keystroke and shows it whenever the selection changes.
// An unreadable time is refused at OK, Enter and day clicks with a callout above the field.
#include "jcalvex/ChangeListener.h"
#include "jcalvex/HourMinute.h"

#include <QComboBox>
#include <memory>
#include <optional>

class QLineEdit;
class Selection;

class TimeEditor : public QComboBox {
    Q_OBJECT
public:
    explicit TimeEditor(std::shared_ptr<Selection> selection, QWidget* parent = nullptr);
    ~TimeEditor() override;

    // True when the typed time is valid (then any callout of this field closes); otherwise
    // shows the "invalid-time" callout, focuses the field and returns false.
    bool validateInput();
    bool isInputValid() const;
    // The typed text read by the parse rules, unchecked.
    HourMinute parseInput() const;
    // parseInput with an hour outside 0-23 or a minute outside 0-59 replaced by 0.
    HourMinute getTime() const;
    // Shows the time as "HH:mm" ("00:00" for none).
    void setTime(const std::optional<HourMinute>& time);
    QLineEdit* getTextComponent() const;

    // 0 for the empty text or one that is not a decimal integer (digits of any script).
    static int safeParseInt(const QString& text);
    static HourMinute parse(const QString& text);
    static QString format(const std::optional<HourMinute>& time);

    QSize sizeHint() const override;
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class SelectionChanged;
    class SelectionChanging;

    void textUpdated();
    void checkTime();
    // Makes the list's current entry the one showing the given text (none when no entry does)
    // without changing what the field shows.
    void moveCurrentIndexTo(const QString& text);

    std::shared_ptr<Selection> _selection;
    std::unique_ptr<SelectionChanged> _changedListener;
    std::unique_ptr<SelectionChanging> _changingListener;
    bool _updating = false;
};
