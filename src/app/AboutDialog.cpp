/*
 * Builds the About dialog over the main window: a fixed-size window whose content is an HTML label
 * with the title, version, site link and revision. Links open through the host's launcher. Two
 * shortcuts are added as well: Ctrl+Shift+M shows the memory figures in an information box over
 * the main window, and Ctrl+Shift+G calls MemoryReport::reclaim.
 */
#include "AboutDialog.h"

#include "MemoryReport.h"
#include "Prompts.h"
#include "actions/CommandHost.h"
#include "model/Constants.h"
#include "utils/JHtmlLabel.h"
#include "utils/core/Nls.h"

#include <QAction>

AboutDialog::AboutDialog(CommandHost& host) : AbstractOrbinetDialog(host.mainWindow(), host.getNls()), _host(host) {
    setWindowTitle(host.getNls().get(QStringLiteral("about-tooltip")));
    setResizable(false);

    // Hidden diagnostics, bound while this window has the focus; they go with the dialog.
    auto* debug = new QAction(this);
    debug->setObjectName(QStringLiteral("DebugAction"));
    debug->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    // WindowShortcut means the keys work only while this dialog's window is active. The actions
    // are children of the dialog, so they are destroyed with it.
    debug->setShortcutContext(Qt::WindowShortcut);
    connect(debug, &QAction::triggered, this, [this] { showMemoryReport(); });
    addAction(debug);

    auto* reclaim = new QAction(this);
    reclaim->setObjectName(QStringLiteral("GCAction"));
    reclaim->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    reclaim->setShortcutContext(Qt::WindowShortcut);
    connect(reclaim, &QAction::triggered, this, [] { MemoryReport::reclaim(); });
    addAction(reclaim);
}

QString AboutDialog::aboutText(const QString& title) {
    QString site = Constants::WEBSITE_ADDRESS;
    // Trailing slashes are chopped, so the link text shows none while the href adds exactly one:
    // "site/" and "site//" both give the text "site" and the href "site/".
    while (site.endsWith(u'/'))
        site.chop(1);
    QString revision = Constants::REVISION;
    // Every dollar sign is removed from the revision, so a text like "$Rev: 12 $" shows as "Rev:
    // 12 ".
    revision.remove(u'$');
    return QStringLiteral("<html><body >") + QStringLiteral("<b style=\"font-size: 18pt;\">") + title +
           QStringLiteral("</b>") + QStringLiteral("<p>") + QStringLiteral("Version: ") + Constants::VERSION +
           QStringLiteral("<p>") + QStringLiteral("<p><a href=\"") + site + QStringLiteral("/\">") + site +
           QStringLiteral("</a></p>") + QStringLiteral("<p>") + QStringLiteral("<p style=\"font-size: 10pt;\">") +
           revision + QStringLiteral("</p>") + QStringLiteral("</body></html>");
}

QPixmap AboutDialog::getDialogSidePicture() const { return QPixmap(SIDE_PICTURE); }

QWidget* AboutDialog::getContent() {
    const Nls& nls = _host.getNls();
    // A link that cannot be opened is reported over the main window.
    return new JHtmlLabel(aboutText(nls.get(QStringLiteral("title"))), _host.launcher(), _host.mainWindow(),
                          nls.get(QStringLiteral("title")), this);
}

void AboutDialog::showMemoryReport() {
    // Over the main window, not over this dialog.
    _host.prompts().message(_host.mainWindow(), MEMORY_REPORT_TITLE, MemoryReport::text(MemoryReport::figures()),
                            Prompts::Kind::Information);
}
