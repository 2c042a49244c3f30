#pragma once
// The modal OK/Cancel frame of the program's dialogs. A concrete dialog answers the hooks
// below; the frame builds itself around the content when first shown (so the hooks of the
// concrete class apply), places itself centred on its owner (on the screen when the owner is
// hidden) inside the work area, and handles OK, Cancel, Escape and the close box.
//
// Use: make one dialog per use, exec() it, read wasAccepted() and the dialog's results, then
// delete it.
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <optional>

class Nls;
class QHBoxLayout;
class QPushButton;

class AbstractOrbinetDialog : public QDialog {
    Q_OBJECT
public:
    // The name of the action that Escape runs.
    static inline const QString ESCAPE_ACTION_KEY = QStringLiteral("ESCAPE_ACTION_KEY");
    static constexpr int BORDER = 8;           // around everything
    static constexpr int BUTTON_BAR_GAP = 8;   // between the content and the button row
    static constexpr int BUTTON_GAP = 4;       // between OK and Cancel
    static constexpr int OK_EXTRA_MARGIN = 8;  // left and right inside the OK button
    static constexpr int PICTURE_GAP = 8;      // between the side picture's frame and the content

    // owner: the window the dialog belongs to (may be null); nls: the texts of the buttons.
    AbstractOrbinetDialog(QWidget* owner, const Nls& nls);
    ~AbstractOrbinetDialog() override;

    // True only when OK closed the dialog.
    bool wasAccepted() const { return _accepted; }
    // Both buttons exist from construction on, also when the button row leaves one out; they
    // get their texts when the dialog is built.
    QPushButton* getOkButton() const { return _okButton; }
    QPushButton* getCancelButton() const { return _cancelButton; }

    // Resizable by default exactly when getMinimumDialogSize() gives a size. A dialog that is
    // not resizable is packed to its content when first shown. Call before the first show.
    void setResizable(bool resizable);
    bool isResizable() const;

    // The rectangle moved into the work area of the dialog's screen; its size never changes.
    QRect checkBounds(const QRect& bounds) const;

    // The first show builds, sizes and places the dialog. A missing button text fails here
    // (MissingResourceFailure), before anything is shown.
    void setVisible(bool visible) override;
    int exec() override;

protected:
    // The dialog's content, placed in the centre. Required.
    virtual QWidget* getContent() = 0;
    // Placed above the content when not null.
    virtual QWidget* getHeader() { return nullptr; }
    // Shown left of the content in a gray frame when not null.
    virtual QPixmap getDialogSidePicture() const { return {}; }
    // The size of a resizable dialog when first shown.
    virtual QSize getDefaultSize() const { return QSize(300, 300); }
    // The smallest size of the dialog; none: not resizable, packed at the first show.
    virtual std::optional<QSize> getMinimumDialogSize() const { return QSize(200, 200); }
    // Text keys of the buttons; none leaves the button out (no OK: no default button either).
    virtual std::optional<QString> getOkButtonNls() const;
    virtual std::optional<QString> getCancelButtonNls() const;
    // The row below the content: stretch, OK, a gap when both buttons exist, Cancel. An
    // override may call this and insert its own buttons into the returned row.
    virtual QHBoxLayout* buildButtonBar();
    // Asked when OK is pressed; false keeps the dialog open.
    virtual bool acceptDialog() { return true; }
    // Binds Escape (anywhere in the dialog) to closing it without accepting.
    virtual void addEscapeKeyHandler();
    // Runs at the first show, before the frame is built (the multi-page dialog adds its pages).
    virtual void prepareContents() {}

    const Nls& nls() const { return _nls; }
    QWidget* owner() const { return _parent; }

private:
    void realise();
    void buildUI();
    void place();
    void okPressed();

    QPushButton* _okButton;
    QPushButton* _cancelButton;
    QPointer<QWidget> _parent;
    bool _accepted = false;
    const Nls& _nls;
    std::optional<bool> _resizable;
    bool _built = false;
};
