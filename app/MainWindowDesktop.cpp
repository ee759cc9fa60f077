/*
 * The start list, the recent files menu and drops meet in OpenFile, which sends a library name to
 * the library window and anything else through CheckSave onto the board. Review input from the
 * keys and the wheel passes ReviewKeysApply first; ReviewLingers then decides whether stepping
 * back must start the review again. Choices in the board menu act at once and are written to
 * TSettings, from which LoadSettings brings them back at start-up. BuildDesktopSide ties these
 * parts together and needs the buttons, the board, the tree panel and the check boxes to exist
 * already, since it uses them without a null check.
 */
#include "app/CommentPane.h"
#include "app/MainWindow.h"
#include "librarywin/LibraryWindow.h"
#include "ui/FileDrops.h"
#include "ui/InterfaceLanguage.h"
#include "ui/Prompt.h"
#include "ui/RecentFiles.h"
#include "ui/Settings.h"
#include "ui/WidgetText.h"
#include "view/BoardOverlay.h"
#include "view/BoardView.h"
#include "view/GameTreePanel.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <unistd.h>
#include <utility>

// The desktop side of the window: files from the command line and from drops, keyboard shortcuts
// and the mouse wheel, the board's right-click menu, the recent files and the settings that last.

void TForm1::BuildDesktopSide()
{
    // ButtonShortcut replaces the whole tooltip with caption and key, so the right-click hint for
    // Button2 further down has to be added after these calls.
    ButtonShortcut(Button3, QKeySequence(Qt::CTRL | Qt::Key_N));
    ButtonShortcut(Button2, QKeySequence(Qt::CTRL | Qt::Key_O));
    ButtonShortcut(Button1, QKeySequence(Qt::CTRL | Qt::Key_S));
    ButtonShortcut(Button10, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ButtonShortcut(Button9, QKeySequence(Qt::CTRL | Qt::Key_Z));
    ButtonShortcut(Button14, QKeySequence(Qt::Key_F1));
    ButtonShortcut(Button13, QKeySequence(Qt::CTRL | Qt::Key_L));

    // The review's keys act while the review panel shows; an edit box with the focus keeps the
    // keys it edits with.
    AddShortcut(QKeySequence(Qt::Key_Left), [this] { ReviewTo(Game1.Record.MoveCount - 1); });
    // The forward keys do nothing on a lingering panel: the game already stands at its end, and
    // ReviewTo would start the review again only to stay there.
    AddShortcut(QKeySequence(Qt::Key_Right), [this] {
        if (!ReviewLingers)
            Go1->ReviewStep(1);
    });
    AddShortcut(QKeySequence(Qt::Key_PageUp), [this] { ReviewTo(Game1.Record.MoveCount - 10); });
    AddShortcut(QKeySequence(Qt::Key_PageDown), [this] {
        if (!ReviewLingers)
            ReviewTo(Game1.Record.MoveCount + 10);
    });
    AddShortcut(QKeySequence(Qt::Key_Home), [this] { ReviewTo(1); });
    AddShortcut(QKeySequence(Qt::Key_Up), [this] { StepVariation(-1); });
    AddShortcut(QKeySequence(Qt::Key_Down), [this] { StepVariation(1); });
    AddShortcut(QKeySequence(Qt::Key_End), [this] { Button7Click(); });
    // AddShortcut also lets keys through on a lingering panel, where no review is left to run by
    // itself, so Space checks for psReviewing on its own.
    AddShortcut(QKeySequence(Qt::Key_Space), [this] {
        if (Game1.Status == psReviewing)
            CheckBox3->toggle();
    });
    // Esc stays out of FReviewKeys because it must also act while counting. It is made before
    // UpdateReviewKeys runs, which would otherwise skip it and leave it enabled.
    FEscapeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(FEscapeKey, &QShortcut::activated, this, [this] { RunReported([this] { EscapePressed(); }); });
    UpdateReviewKeys();
    Button11->setToolTip(tr("上一手 (←，滚轮向上；PageUp 后退十手，Home 第一手)"));
    Button6->setToolTip(tr("下一手 (→，滚轮向下；PageDown 前进十手；↑↓ 上一个、下一个变化)"));
    Button7->setToolTip(tr("结束 (End，Esc)"));
    CheckBox3->setToolTip(tr("自动复盘 (空格键)"));
    Button20->setToolTip(tr("结束 (Esc)"));

    BuildBoardMenu();

    RecentMenu = new QMenu(this);
    Button2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Button2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        FillRecentMenu();
        RecentMenu->popup(Button2->mapToGlobal(at));
    });
    Button2->setToolTip(tr("%1\n右键：最近打开的文件").arg(Button2->toolTip()));

    setAcceptDrops(true);
    Go1->installEventFilter(this);
    TreePanel1->viewport()->installEventFilter(this);
    // Needs the actions made by BuildBoardMenu. The two check boxes are connected to TSettings
    // only after this call, so that loading their values does not write them straight back.
    LoadSettings();
    connect(CheckBox2, &QCheckBox::toggled, this,
            [](bool checked) { TSettings().SetFlag(TSettings::FlashDownChess, checked); });
    connect(CheckBox1, &QCheckBox::toggled, this,
            [](bool checked) { TSettings().SetFlag(TSettings::DisplayNo, checked); });
}

// The shortcut belongs to the window and is kept in FReviewKeys for UpdateReviewKeys to switch.
// The condition is asked again when the key is pressed, so a key still enabled after the state has
// changed does nothing.
void TForm1::AddShortcut(const QKeySequence& key, std::function<void()> handler)
{
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [this, handler = std::move(handler)] {
        if (ReviewKeysApply())
            RunReported(handler);
    });
    FReviewKeys.push_back(shortcut);
}

// The result depends on Game1.Status, Game1.Mode and ReviewLingers at the moment of the call.
// After a change to one of them this has to run again, or the keys keep their old state.
void TForm1::UpdateReviewKeys()
{
    const bool review = ReviewKeysApply();
    for (QShortcut* key : FReviewKeys)
        key->setEnabled(review);
    // FEscapeKey is null until BuildDesktopSide has made it, so a call before that switches
    // nothing here.
    if (FEscapeKey != nullptr)
        FEscapeKey->setEnabled(review || LocalCount());
}

void TForm1::ButtonShortcut(QPushButton* button, const QKeySequence& key)
{
    button->setToolTip(button->text() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText)
                       + QLatin1Char(')'));
    auto* shortcut = new QShortcut(key, this);
    // Only a button the user could press now: the column is hidden during a review, while
    // counting and in network mode.
    connect(shortcut, &QShortcut::activated, this, [this, button] {
        // isVisibleTo(this) looks at the button and its parents below the window, so a hidden
        // column rules the key out. click() then takes the same path as the mouse.
        if (button->isVisibleTo(this) && button->isEnabled())
            button->click();
    });
}

bool TForm1::ReviewKeysApply() const
{
    return Game1.Status == psReviewing || ReviewLingers;
}

bool TForm1::LocalCount() const
{
    return (Game1.Status == psCounting || Game1.Status == psCounted) && Game1.Mode != gmNetwork;
}

// The target is a move number, not a distance. PageUp at move 4 asks for -6, which is clamped to 0
// and gives a step of -4; PageDown at move 25 of 30 asks for 35, clamped to 30, a step of 5.
void TForm1::ReviewTo(int target)
{
    if (ReviewLingers) {
        // The game was reviewed to its end: stepping back reviews it again from there.
        ReviewLingers = false;
        // If the review cannot start, the position stays as it is, but the panel no longer counts
        // as lingering.
        if (!Go1->StartReview())
            return;
    }
    if (Game1.Status != psReviewing)
        return;
    // Beyond either end the review shows the first or the last move anyway; clamping first keeps
    // the difference inside the integer range.
    const int wanted = std::clamp(target, 0, std::max(Game1.ReviewTotal, 0));
    // MoveCount is read after a possible StartReview, so the step is right even if starting the
    // review moved the position.
    Go1->ReviewStep(wanted - Game1.Record.MoveCount);
}

// The board is already in play here, so there is no review to end. Running the play status handler
// by hand lets the window follow the cleared flag.
void TForm1::LeaveLingeringReview()
{
    ReviewLingers = false;
    Go1PlayStatusChange();
}

// On a lingering panel the status is no longer psReviewing, so dropping the flag takes the place
// of EndReview. A network game's count is left alone, because LocalCount excludes it.
void TForm1::EscapePressed()
{
    if (ReviewLingers) {
        LeaveLingeringReview();
    } else if (Game1.Status == psReviewing) {
        Go1->EndReview();
    } else if (LocalCount()) {
        Go1->EndCount();
        SetStatusText(1, QString());
    }
}

// Negative steps, from a wheel turned down, go forward, and positive ones go back. Each call moves
// by one move at most. The result is true even when a lingering panel ignores a forward turn, so
// the wheel event still counts as used.
bool TForm1::ReviewWheel(int steps)
{
    if (steps == 0 || !ReviewKeysApply())
        return false;
    RunReported([&] {
        // Away from the user: forward one move a notch; towards: back.
        if (steps < 0) {
            if (!ReviewLingers)
                Go1->ReviewStep(1);
        } else {
            ReviewTo(Game1.Record.MoveCount - 1);
        }
    });
    return true;
}

void TForm1::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 units for a usual wheel notch: -120 becomes -1, while -40 becomes 0, which
    // ReviewWheel turns down, so the event goes on to QWidget.
    if (ReviewWheel(event->angleDelta().y() / 120))
        event->accept();
    else
        QWidget::wheelEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The board takes no wheel itself; it is caught here so that it steps the review wherever the
    // pointer is on the board.
    if (watched == Go1 && event->type() == QEvent::Wheel)
        return ReviewWheel(static_cast<QWheelEvent*>(event)->angleDelta().y() / 120);
    // A click on the board or the tree leaves the comment pane, so that the review's keys act again.
    if ((watched == Go1 || watched == TreePanel1->viewport()) && event->type() == QEvent::MouseButtonPress)
        CommentPane1->LeaveFocus();
    // A mouse press is only observed: it falls through to here, so the board or the tree still
    // receives the click.
    return QWidget::eventFilter(watched, event);
}

// The actions are gathered in the board's own action list and the menu is filled from that, so an
// action added to Go1 after the menu is built does not appear in it. The language submenu is in
// the menu alone.
void TForm1::BuildBoardMenu()
{
    LastMoveAction = new QAction(tr("标记最后一手"), Go1);
    LastMoveAction->setCheckable(true);
    LastMoveAction->setChecked(Go1->ShowLastMove());
    // toggled also fires when setChecked changes the value, so LoadSettings brings the board into
    // line just by setting this action.
    connect(LastMoveAction, &QAction::toggled, this, [this](bool checked) {
        RunReported([&] { Go1->SetShowLastMove(checked); });
        TSettings().SetFlag(TSettings::ShowLastMove, checked);
    });
    auto* separator = new QAction(Go1);
    separator->setSeparator(true);
    auto* styles = new QActionGroup(Go1);
    const std::array<QString, 2> names{tr("简单棋子"), tr("精细棋子")};
    for (int style = 0; style < 2; ++style) {
        QAction* action = StoneStyleActions[std::size_t(style)] = new QAction(names[std::size_t(style)], styles);
        action->setCheckable(true);
        action->setChecked(Go1->ChessBitmapType() == style);
        // triggered fires for the user's choice but not for setChecked, so LoadSettings has to
        // apply the stone style itself. The coordinate actions below work the same way.
        connect(action, &QAction::triggered, this, [this, style] {
            RunReported([&] {
                Go1->SetChessBitmapType(style);
                Go1->UpdateTurnImage();
            });
            TSettings().SetNumber(TSettings::StoneStyle, style);
        });
    }
    auto* coordinatesSeparator = new QAction(Go1);
    coordinatesSeparator->setSeparator(true);
    auto* forms = new QActionGroup(Go1);
    const std::array<QString, 2> formNames{tr("坐标：横 1–19，竖 a–s"), tr("坐标：横 A–T，竖 19–1")};
    for (int form = 0; form < 2; ++form) {
        QAction* action = CoordinateActions[std::size_t(form)] = new QAction(formNames[std::size_t(form)], forms);
        action->setCheckable(true);
        action->setChecked(int(Coordinates) == form);
        connect(action, &QAction::triggered, this, [this, form] {
            RunReported([&] { SetCoordinates(TCoordinates(form)); });
            TSettings().SetNumber(TSettings::Coordinates, form);
        });
    }
    auto* analyse = new QAction(tr("分析"), Go1);
    analyse->setShortcut(QKeySequence(Qt::Key_F5));
    // The key works wherever the window has the focus, not only over the board.
    analyse->setShortcutContext(Qt::WindowShortcut);
    connect(analyse, &QAction::triggered, this, [this] { RunReported([this] { ToggleAnalysis(); }); });
    auto* review = new QAction(tr("复盘分析…"), Go1);
    connect(review, &QAction::triggered, this, [this] { RunReported([this] { ShowReviewWindow(); }); });
    auto* engineSeparator = new QAction(Go1);
    engineSeparator->setSeparator(true);
    Go1->addAction(LastMoveAction);
    Go1->addAction(separator);
    Go1->addActions(styles->actions());
    Go1->addAction(coordinatesSeparator);
    Go1->addActions(forms->actions());
    Go1->addAction(engineSeparator);
    Go1->addAction(analyse);
    Go1->addAction(review);
    addAction(analyse);
    auto* menu = new QMenu(Go1);
    menu->addActions(Go1->actions());
    BuildLanguageMenu(menu->addMenu(tr("语言")));
    // With this policy Qt only emits a signal, which leaves the handler free to show no menu.
    Go1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Go1, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
        // While a region of the board is being chosen for a position search the right button
        // draws it; the menu would interrupt the drag.
        if (const auto* overlay = Go1->findChild<TBoardOverlay*>(); overlay != nullptr && overlay->Armed())
            return;
        menu->popup(Go1->mapToGlobal(at));
    });
}

void TForm1::BuildLanguageMenu(QMenu* menu)
{
    // Each language by its own name, so that a user who cannot read the other finds their own.
    const std::array<std::pair<QString, QString>, 3> choices{{{tr("跟随系统"), QString()},
                                                              {QStringLiteral("中文"), QStringLiteral("zh")},
                                                              {QStringLiteral("English"), QStringLiteral("en")}}};
    auto* group = new QActionGroup(menu);
    const QString setting = LanguageSetting();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const auto& [name, value] = choices[i];
        QAction* action = LanguageActions[i] = menu->addAction(name);
        group->addAction(action);
        action->setCheckable(true);
        action->setChecked(value == setting);
        connect(action, &QAction::triggered, this, [this, value] {
            // triggered also fires for the entry already ticked, which needs no message. The
            // setting is read afresh because an earlier choice in this run may have changed it
            // since the menu was built.
            if (value == LanguageSetting())
                return;
            SetLanguageSetting(value);
            // The windows are made in one language; the next start makes them in the new one.
            Prompt().MessageBox(this, tr("界面语言将在下次启动本程序时改变。"), tr("语言"), TPromptIcon::Information,
                                TPromptButtons::Ok);
        });
    }
}

void TForm1::LoadSettings()
{
    const TSettings settings;
    CheckBox2->setChecked(settings.Flag(TSettings::FlashDownChess, true));
    CheckBox1->setChecked(settings.Flag(TSettings::DisplayNo, false));
    LastMoveAction->setChecked(settings.Flag(TSettings::ShowLastMove, true));
    const int style = settings.Number(TSettings::StoneStyle, 1, 0, 1);
    // The turn image shows a stone too, so it is redrawn together with the style.
    if (style != Go1->ChessBitmapType()) {
        Go1->SetChessBitmapType(style);
        Go1->UpdateTurnImage();
    }
    // style and form index arrays of two actions, so both must stay within 0..1.
    StoneStyleActions[std::size_t(style)]->setChecked(true);
    const int form = settings.Number(TSettings::Coordinates, 0, 0, 1);
    if (form != int(Coordinates))
        SetCoordinates(TCoordinates(form));
    CoordinateActions[std::size_t(form)]->setChecked(true);
    // The setting is in milliseconds and the box in seconds: 1500 shows as 1.5. The limits 200 and
    // 10000 match MinReviewSeconds and MaxReviewSeconds.
    SpinEdit1->setValue(settings.Number(TSettings::ReviewInterval, Go1->AutoReviewTimes(), 200, 10000) / 1000.0);
    const QByteArray place = settings.Bytes(TSettings::MainWindowPlace);
    if (!place.isEmpty())
        restoreGeometry(place);
}

// Runs each time the menu is asked for, so that it shows the list as it stands then. An empty list
// gets one disabled entry, which gives the menu something to show.
void TForm1::FillRecentMenu()
{
    RecentMenu->clear();
    const QStringList names = TRecentFiles::List();
    if (names.isEmpty()) {
        RecentMenu->addAction(tr("(没有最近打开的文件)"))->setEnabled(false);
        return;
    }
    for (const QString& name : names) {
        QAction* item = RecentMenu->addAction(ShownName(QFileInfo(name).fileName()));
        item->setToolTip(ShownName(name));
        item->setData(name);
        connect(item, &QAction::triggered, this, [this, name] { RunReported([&] { OpenRecent(name); }); });
    }
}

void TForm1::OpenRecent(const QString& name)
{
    // Asked with the name's own bytes, which a name that is not UTF-8 keeps only there.
    if (::access(LocalName(name).c_str(), F_OK) != 0) {
        // Only a missing file is handled here; one that exists but cannot be read goes on to
        // OpenFile.
        TRecentFiles::Remove(name);
        Prompt().MessageBox(this, tr("文件 %1 已不存在，已从最近打开的文件中删除。").arg(ShownName(name)), tr("读文件"),
                            TPromptIcon::Warning, TPromptButtons::Ok);
        return;
    }
    OpenFile(name);
}

void TForm1::OpenFile(const QString& name)
{
    if (IsLibraryName(name))
        OpenLibrary(name);
    else
        OpenGame(name);
}

void TForm1::OpenGame(const QString& name)
{
    // IdNo also stands for a game that was saved or had no changes. With any other answer, or when
    // a failed save throws, the load is never reached and the board keeps its game.
    if (CheckSave() != IdNo)
        return;
    LoadGameFile(name);
}

void TForm1::OpenLibrary(const QString& name)
{
    // Form2 is set only after this window has been made, and until then a library name is ignored.
    // CheckSave is not asked, since opening a library does not by itself replace the game on the
    // board.
    if (Form2 == nullptr)
        return;
    Form2->OpenNamedLibrary(name);
    Button13Click();
}

void TForm1::OpenAtStart(const QStringList& names)
{
    FStartFiles = names;
}

void TForm1::OpenStartFiles()
{
    // The list is emptied before the message box and the opening, so a second call in the
    // meantime, or after a failure, finds nothing to open.
    const QStringList names = std::exchange(FStartFiles, QStringList());
    if (names.isEmpty())
        return;
    if (names.size() > 1)
        Prompt().MessageBox(this, tr("一次只能打开一个文件，打开的是第一个：%1").arg(ShownName(names.front())),
                            tr(Caption), TPromptIcon::Information, TPromptButtons::Ok);
    OpenFile(names.front());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    const QStringList names = DroppedFiles(event->mimeData());
    // An unaccepted drag gets no drop, so files are turned away here already when the button could
    // not be pressed.
    if (!names.isEmpty() && Button2->isVisibleTo(this) && Button2->isEnabled())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList names = DroppedFiles(event->mimeData());
    if (names.isEmpty())
        return;
    event->acceptProposedAction();
    RunReported([&] { DropFiles(names); });
}

void TForm1::DropFiles(const QStringList& names)
{
    // The button is checked again because the state may have changed since the drag entered, and
    // because this method can be called without a drag.
    if (names.isEmpty() || !Button2->isVisibleTo(this) || !Button2->isEnabled())
        return;
    OpenFile(names.front());
}
