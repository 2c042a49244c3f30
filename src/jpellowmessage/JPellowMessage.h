#pragma once
// A speech-bubble window that points at a target widget and shows a wrapped message. It
// follows the target, closes on a click inside the bubble, when the target's hierarchy is
// shown, hidden or changed, or when a newer callout is shown for the same target.
#include "jpellowmessage/PellowRenderer.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <memory>

class TargetFollower;

class JPellowMessage : public QWidget {
    Q_OBJECT
public:
    static constexpr int POSITION_BELOW_TARGET = 0;
    static constexpr int POSITION_ABOVE_TARGET = 1;
    static constexpr int POSITION_BELOW_TARGET_NO_OVERLAP = 10;
    static constexpr int POSITION_ABOVE_TARGET_NO_OVERLAP = 11;
    static constexpr int EXTRA_Y_OFFSET_FROM_TARGET = 2;
    static constexpr int EXTRA_X_OFFSET_FROM_TARGET = 0;
    static constexpr int SHADOW_DEPTH = 4;
    static constexpr double SHADOW_TRANSPARENCY = 0.5;

    // Each form closes the target's previous callout, then shows a new one and returns it.
    // Throws std::logic_error when the target is not inside a window, and whatever the
    // renderer throws while measuring (an empty message).
    static JPellowMessage* show(QWidget* target, const QString& message);
    static JPellowMessage* show(QWidget* target, const QString& message, int position);
    static JPellowMessage* show(QWidget* target, const QString& message, int position, const QColor& background);
    static JPellowMessage* show(QWidget* target, const QString& message, int position,
                                std::shared_ptr<const PellowRenderer> renderer);

    static JPellowMessage* getPellowForTarget(QWidget* target);

    JPellowMessage(QWidget* owner, QWidget* target, const QString& message, int position,
                   std::shared_ptr<const PellowRenderer> renderer);
    ~JPellowMessage() override;

    // Stops following, hides and disposes of the window and unregisters it; safe to repeat.
    // Hides QWidget::close on purpose: a callout is never reopened.
    void close();

    void updateLocation();
    int calculateYOffset() const;

    QWidget* getTarget() const { return _target; }
    const QString& getMessage() const { return _message; }
    int getPosition() const { return _position; }
    const QPainterPath& getOutline() const { return _outline; }
    bool isClosed() const { return _closed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void unregister();

    TargetFollower* _follower = nullptr;
    QPainterPath _outline;
    std::shared_ptr<const PellowRenderer> _renderer;
    QPointer<QWidget> _target;
    QWidget* _targetKey; // registry key; never dereferenced
    QString _message;
    QPointer<QWidget> _window;
    QColor _backgroundColor;
    int _position;
    QPoint _pressPoint;
    Qt::MouseButton _pressButton = Qt::NoButton;
    bool _closed = false;
};
