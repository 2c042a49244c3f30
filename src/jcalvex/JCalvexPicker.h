#pragma once
// The modal pop-up calendar placed against a target widget. The static entry points build the
// selection, open the picker, wait until it closes and return what the user accepted, or none.
// At most one picker is open per target; it follows the target and closes when the target is
// hidden, shown again or moved to another parent.
#include "jcalvex/Calvex.h"

#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

class Background;
class DatePanel;
class Footer;
class Header;
class Selection;
class TargetFollower;
class View;

class JCalvexPicker : public QDialog {
    Q_OBJECT
public:
    static constexpr int ALIGN_BOTTOM_LEFT_TARGET = 0;
    static constexpr int ALIGN_BOTTOM_RIGHT_TARGET = 1;
    static constexpr int ALIGN_TOP_LEFT_TARGET = 2;
    static constexpr int ALIGN_TOP_RIGHT_TARGET = 3;
    static constexpr int EXTRA_Y_OFFSET_FROM_TARGET = -2;
    static constexpr int WIDTH = 239;
    static constexpr int HEIGHT = 208;

    // Opens the picker modally and returns it closed (none when its owner went away
    // meanwhile). Throws std::logic_error when the target is not inside a frame.
    static std::unique_ptr<JCalvexPicker> show(QWidget* target, std::shared_ptr<Selection> selection, int position,
                                               bool withTime);
    static std::optional<qint64> showSingleSelection(QWidget* target, std::optional<qint64> instant,
                                                     int position = ALIGN_BOTTOM_LEFT_TARGET);
    // The accepted day and time (minute precision), or none when cancelled.
    static std::optional<qint64> showSingleSelectionWithTime(QWidget* target, std::optional<qint64> instant,
                                                             int position = ALIGN_BOTTOM_LEFT_TARGET);
    static std::optional<Calvex> showRangeSelection(QWidget* target, std::optional<Calvex> range,
                                                    int position = ALIGN_BOTTOM_LEFT_TARGET);
    static std::optional<Calvex> showRangeSelectionWithTime(QWidget* target, std::optional<Calvex> range,
                                                            int position = ALIGN_BOTTOM_LEFT_TARGET);

    static JCalvexPicker* getPickerForTarget(QWidget* target);

    JCalvexPicker(QWidget* owner, QWidget* target, std::shared_ptr<Selection> selection, int position,
                  bool withTime);
    ~JCalvexPicker() override;

    bool wasDialogAccepted() const { return _wasDialogAccepted; }
    // Ordered: the earlier instant first.
    Calvex getCalvex() const;
    std::optional<qint64> getDate() const;
    // Stops following, hides the dialog (ending its modal wait) and unregisters it; safe to
    // repeat. Hides QDialog's close on purpose.
    void close();
    bool checkTime();
    void updateLocation();
    int calculateXOffset() const;
    int calculateYOffset() const;

    const std::shared_ptr<Selection>& getSelection() const { return _selection; }
    View& getView() const { return *_view; }
    Header* getHeader() const { return _header; }
    DatePanel* getDatePanel() const { return _datePanel; }
    Footer* getFooter() const { return _footer; }
    QWidget* getTarget() const { return _target; }

    // The main window a picker for the target belongs to, or none.
    static QWidget* frameOf(QWidget* target);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void unregister();

    TargetFollower* _follower = nullptr;
    QPointer<QWidget> _target;
    QWidget* _targetKey; // registry key; never dereferenced
    int _position;
    Background* _background = nullptr;
    Footer* _footer = nullptr;
    Header* _header = nullptr;
    DatePanel* _datePanel = nullptr;
    std::shared_ptr<Selection> _selection;
    std::unique_ptr<View> _view;
    bool _wasDialogAccepted = false;
    bool _closed = false;
};
