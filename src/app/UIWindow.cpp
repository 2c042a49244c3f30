// The main window's widgets and listeners: menus, tool bar, folding list with its pop-up,
// status bar, and the listeners that keep the window's bounds and state in the settings.
#include "UI.h"

#include "actions/AboutAction.h"
#include "actions/AddTodoAction.h"
#include "actions/CloseUIAction.h"
#include "actions/ExportAction.h"
#include "actions/Helper.h"
#include "actions/HelpAction.h"
#include "actions/ImportAction.h"
#include "actions/OptionsAction.h"
#include "actions/PrintTodoAction.h"
#include "actions/QtFileChooser.h"
#include "actions/VisitWebsiteAction.h"
#include "impexp/ImpExpFactory.h"
#include "jtrellin/JTrellin.h"
#include "jtrellin/event/TrellinItemMovedEvent.h"
#include "model/Constants.h"
#include "model/ExceptionHandler.h"
#include "model/Options.h"
#include "model/TodoItem.h"
#include "model/TodoModel.h"
#include "model/widgets/TodoItemWidgets.h"
#include "utils/core/Failure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>

QAction* UI::getAddTodoAction() const { return _addTodoAction; }

void UI::createActions() {
    _addTodoAction = new AddTodoAction(*this, *this, this);
    _printTodoAction = new PrintTodoAction(*this, nullptr, this);
}

void UI::createMenubar() {
    QMenuBar* bar = menuBar();
    const auto menuTitle = [this](const QString& key) {
        const QString mnemonic = _nls.get(key + QStringLiteral("_mnemonic"));
        if (mnemonic.isEmpty())
            throw MissingResourceFailure(key + QStringLiteral("_mnemonic"));
        return Helper::mnemonicText(_nls.get(key), Helper::mnemonicOf(mnemonic));
    };

    QMenu* file = bar->addMenu(menuTitle(QStringLiteral("filemenu")));
    file->setToolTipsVisible(true);
    file->addAction(_addTodoAction);
    file->addSeparator();
    _impExpFactory = std::make_shared<ImpExpFactory>(*this);
    FileChooser& chooser = _services.fileChooser ? *_services.fileChooser : QtFileChooser::instance();
    file->addAction(new ImportAction(*this, *_impExpFactory, chooser, this));
    file->addAction(new ExportAction(*this, *_impExpFactory, chooser, this));
    file->addSeparator();
    file->addAction(new OptionsAction(*this, OptionsChoosers::standard(_nls), this));
    file->addSeparator();
    file->addAction(_printTodoAction);
    file->addSeparator();
    file->addAction(new CloseUIAction(*this, this));

    QMenu* help = bar->addMenu(menuTitle(QStringLiteral("helpmenu")));
    help->setToolTipsVisible(true);
    auto* helpAction = new HelpAction(*this, this);
    addAction(helpAction); // F1 works wherever the focus is in the window
    help->addAction(helpAction);
    help->addSeparator();
    help->addAction(new VisitWebsiteAction(*this, this));
    help->addSeparator();
    help->addAction(new AboutAction(*this, this));
}

void UI::createToolbar() {
    _toolbar = new QToolBar(this);
    _toolbar->setContentsMargins(2, 1, 2, 1);
    _toolbar->setMovable(false);
    _toolbar->setFloatable(false);
    _toolbar->setIconSize(QSize(16, 16));
    _toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    _toolbar->addAction(_addTodoAction);
    _toolbar->addAction(_printTodoAction);
    for (QWidget* child : _toolbar->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    _toolbar->setFocusPolicy(Qt::NoFocus);
    addToolBar(Qt::TopToolBarArea, _toolbar);
}

void UI::createTrellin(TodoModel* model) {
    _trellin = new JTrellin(model);
    _trellin->addTrellinItemMovedListener(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(_trellin);
    // Reached by Tab, never by a click: Qt hands a click on something that takes no focus (a
    // body's tool bar button, its alarm line, the list's background) to the nearest ancestor
    // that takes it, which would be the scroll area, and the next Tab would then start again
    // at the first item, scrolling the list there.
    scroll->setFocusPolicy(Qt::TabFocus);
    setCentralWidget(scroll);

    _trellinPopup = new QMenu(this);
    _trellinPopup->addAction(_addTodoAction);
    _trellinPopup->addSeparator();
    _trellinPopup->addAction(_printTodoAction);

    _trellin->installEventFilter(this);
}

void UI::createStatusbar() {
    _statusbar = new QWidget(this);
    auto* layout = new QHBoxLayout(_statusbar);
    layout->setContentsMargins(4, 1, 4, 1);
    _statusbarText = new QLabel(_statusbar);
    _statusbarText->setTextFormat(Qt::PlainText);
    layout->addWidget(_statusbarText);
    layout->addStretch(1);
    updateStatusbar();
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    bar->addWidget(_statusbar, 1);
    setStatusBar(bar);
}

bool UI::eventFilter(QObject* watched, QEvent* event) {
    // Releases on the list's empty area (between or below the items): the pop-up, or a new
    // item on a double click. Items handle their own mouse.
    if (watched == _trellin && event->type() == QEvent::MouseButtonDblClick) {
        _trellinDoubleClicked = true;
    } else if (watched == _trellin && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool doubleClick = _trellinDoubleClicked;
        _trellinDoubleClicked = false;
        if (_trellin->childComponentAt(mouse->position().toPoint()) == _trellin) {
            if (mouse->button() == Qt::RightButton)
                _trellinPopup->popup(mouse->globalPosition().toPoint());
            else if (doubleClick && mouse->button() == Qt::LeftButton && _addTodoAction->isEnabled())
                _addTodoAction->actionPerformed();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void UI::updateStatusbar() {
    TodoModel* model = _model.load();
    if (!model)
        return;
    const ModelStats stats = model->getStats();
    publishFiredCount(stats.getTotalTriggeredAlarms());
    if (!_statusbarText)
        return;
    _statusbarText->setText(
        _nls.format(QStringLiteral("statusbar"),
                    {stats.getTotalCompleted(), stats.getTotalItems(), stats.getTotalTriggeredAlarms(),
                     stats.getTotalAlarms(), stats.getTotalItems() - stats.getTotalCompleted()}));
}

void UI::stateChanged(const TrellinChangeEvent&) { updateStatusbar(); }

void UI::trellinItemMoved(const TrellinItemMovedEvent& event) {
    if (TodoModel* model = _model.load())
        model->move(event.getFromIndex(), event.getToIndex());
}

void UI::showItem(const std::shared_ptr<TodoItem>& item) {
    if (!_trellin || !item)
        return;
    if (!_trellin->isExpanded(item.get())) {
        // The body is filled in first, so the fold sees its real size.
        TodoItemWidgets::prepareToUnfold(*item);
        _trellin->expand(item.get());
    }
    _trellin->scrollItemToVisible(item.get());
}

void UI::showFrame() {
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isVisible()) {
        raise();
    } else {
        show();
    }
    // The user asked for the window: it takes the focus too (a window manager may still
    // decide otherwise), which also ends the repeating alarm notification.
    activateWindow();
}

bool UI::trayAvailable() const {
    return _services.trayAvailable ? _services.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void UI::closeToTray() {
    if (trayAvailable())
        hide();
    else
        showMinimized();
}

void UI::savePosition() {
    Options* options = _options.load();
    if (!options || !_windowBuilt || options->getWindowState() != Options::WINDOWSTATE_NORMAL)
        return;
    // On X11 the resize of a maximise may come before its state change.
    if (isMaximized() || isMinimized() || isFullScreen())
        return;
    const QPoint at = pos();
    if (at.x() < 0 || at.y() < 0)
        return;
    options->setDefaultFrameBounds({at.x(), at.y(), width(), height()});
}

void UI::windowHidden() {
    Options* options = _options.load();
    if (!options || !options->getTrayInform())
        return;
    showTrayBasicMessage(_nls.get(QStringLiteral("title")), _nls.get(QStringLiteral("tray-inform")));
    options->setTrayInform(false);
    options->save();
}

void UI::windowStateChanged() {
    Options* options = _options.load();
    if (!options || !_windowBuilt)
        return;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        options->setWindowState(Options::WINDOWSTATE_MINIMIZED);
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        options->setWindowState(Options::WINDOWSTATE_MAXIMIZED);
    else
        options->setWindowState(Options::WINDOWSTATE_NORMAL);
}
