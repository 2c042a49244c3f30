#pragma once
// The About box: the product's picture, title, version and revision and a link to the web
// site, with an OK button only. While it has the focus, Ctrl+Shift+M shows the memory report
// and Ctrl+Shift+G hands unused memory back to the system.
#include "utils/AbstractOrbinetDialog.h"

class CommandHost;

class AboutDialog : public AbstractOrbinetDialog {
    Q_OBJECT
public:
    static inline const QString SIDE_PICTURE = QStringLiteral(":/resources/veskal-wizard.png");
    static constexpr int DEFAULT_WIDTH = 370;
    static constexpr int DEFAULT_HEIGHT = 340;
    // The title of the memory report (what an information box is called by default).
    static inline const QString MEMORY_REPORT_TITLE = QStringLiteral("Message");

    // Owned by the main window.
    explicit AboutDialog(CommandHost& host);

    // The About text: title, version, the site link and the revision.
    static QString aboutText(const QString& title);

protected:
    QPixmap getDialogSidePicture() const override;
    QSize getDefaultSize() const override { return QSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }
    QWidget* getContent() override;
    std::optional<QString> getCancelButtonNls() const override { return std::nullopt; }

private:
    void showMemoryReport();

    CommandHost& _host;
};
