/*
 * Gathers the strings that a window's widgets display and holds the Chinese and English strings
 * expected of each program window, so that tests can compare the two. A walk over a window and its
 * child widgets collects the shown texts, while the expected ones come from one column of a table.
 * Both lists pass through the same sorting and removal of duplicates before they are compared in
 * both directions. The windows are built together and looked up by the names the table uses, so a
 * name changed in one place must change in the other.
 */
#include "InterfaceTexts.h"

#include "app/About.h"
#include "app/ChallengeDialog.h"
#include "app/EngineDialog.h"
#include "app/GameInfoDialog.h"
#include "app/MainWindow.h"
#include "app/NewGameDialog.h"
#include "app/ReviewWindow.h"
#include "librarywin/FilterDialog.h"
#include "librarywin/LibraryWindow.h"
#include "librarywin/PositionSearchDialog.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>

#include <memory>
#include <stdexcept>

namespace {

// Whitespace alone is dropped, but a kept text is added untrimmed: " 秒" keeps its leading space,
// and the table must spell it the same way. Callers can therefore pass empty captions without
// testing them first.
void AddText(QStringList& texts, const QString& text)
{
    if (!text.trimmed().isEmpty())
        texts << text;
}

// What widget itself shows: its caption, title or items, its tooltip and its actions.
void AddOwnTexts(QStringList& texts, const QWidget* widget)
{
    // A title set on an embedded child is not drawn by a title bar, so it is taken from windows
    // alone.
    if (widget->isWindow())
        AddText(texts, widget->windowTitle());
    AddText(texts, widget->toolTip());
    // The casts are independent tests, not a chain, and a widget that matches none of them still
    // gives its tooltip and actions. This one also covers check boxes, radio buttons and tool
    // buttons, which derive from QAbstractButton.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        AddText(texts, button->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        AddText(texts, label->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        AddText(texts, group->title());
    // The typed content is left out, since it is data and not interface text. The line edits
    // inside spin boxes and editable combo boxes come through here too, as child widgets.
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        AddText(texts, edit->placeholderText());
    // Takes the items of the closed list as well, not just the current one, so a choice such as
    // 让9子 needs its row in the table.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        for (int i = 0; i < combo->count(); ++i)
            AddText(texts, combo->itemText(i));
    // QSpinBox and QDoubleSpinBox are siblings, and their common base QAbstractSpinBox has no
    // prefix or suffix, so each type needs its own cast.
    if (const auto* spin = qobject_cast<const QSpinBox*>(widget)) {
        AddText(texts, spin->prefix());
        AddText(texts, spin->suffix());
    }
    if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(widget)) {
        AddText(texts, spin->prefix());
        AddText(texts, spin->suffix());
    }
    // A table view may have no model yet, hence the null test. The header texts are the model's,
    // read in their display role; the cells are data and are not collected.
    if (const auto* table = qobject_cast<const QTableView*>(widget); table != nullptr && table->model() != nullptr)
        for (int column = 0; column < table->model()->columnCount(); ++column)
            AddText(texts, table->model()->headerData(column, Qt::Horizontal).toString());
    // For a menu or menu bar these are its entries. Separators normally have no text, and AddText
    // drops them.
    for (const QAction* action : widget->actions()) {
        AddText(texts, action->text());
        // An action without a tooltip of its own reports its text with the mnemonic mark removed.
        // That derived text is skipped, or the table would need a second row for it: "文件[&F]"
        // would also give "文件[F]". Here both sides of the comparison are "文件[F]", so an empty
        // string is passed and AddText ignores it. text() returns a copy, so the action keeps its
        // mark.
        AddText(texts, action->toolTip() == action->text().remove(QLatin1Char('&')) ? QString() : action->toolTip());
    }
}

// Gives both sides of a comparison the same form, whatever the order of widgets or rows. The list
// is taken by value, so the caller's copy stays as it was. removeDuplicates keeps the first of
// equal strings and leaves the rest in order, so the result is still sorted.
QStringList Sorted(QStringList texts)
{
    texts.sort();
    texts.removeDuplicates();
    return texts;
}

}  // namespace

// findChildren searches recursively but does not return the window itself, which is therefore
// added first. Child dialogs and menus that have the window as an ancestor are reached as well,
// open or not.
QStringList ReadableTexts(const QWidget* window)
{
    QStringList texts;
    AddOwnTexts(texts, window);
    for (const QWidget* child : window->findChildren<QWidget*>())
        AddOwnTexts(texts, child);
    return Sorted(texts);
}

// isVisible needs the widget's ancestors to be shown too, up to its nearest window, so an unshown
// window gives no texts of its own or of its embedded children. A widget merely covered by another
// still counts as visible. Each child is tested by itself, because a popup can differ from the
// window it belongs to.
QStringList VisibleTexts(const QWidget* window)
{
    QStringList texts;
    if (window->isVisible())
        AddOwnTexts(texts, window);
    for (const QWidget* child : window->findChildren<QWidget*>())
        if (child->isVisible())
            AddOwnTexts(texts, child);
    return Sorted(texts);
}

// Tests single UTF-16 units and stops at the first hit. 围 (U+56F4) lies in the first range, which
// also takes in kana, and the full-width colon (U+FF1A) in the third; the last range is Hangul
// syllables. △ (U+25B3), × (U+00D7) and … (U+2026) lie outside, so English texts may use them.
// Characters beyond U+FFFF arrive as surrogates (D800 to DFFF), which no range covers, so they
// give false.
bool HasCjk(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF)
            || (u >= 0xAC00 && u <= 0xD7AF))
            return true;
    }
    return false;
}

// Every text each window shows when it opens, in both languages: a widget's new text comes here
// with its English, which is the translation's (translations/tarvel-go_en.ts) too.
const std::vector<TWindowTexts>& InterfaceTexts()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Texts are compared whole: the two spaces in "确  定", the line break in a tooltip and
    // the & of a menu title all count. One Chinese text may stand in several rows with different
    // English, as 结束 does with End and Done, and repeated rows do no harm. The row for 中文 is the
    // same in both columns, so HasCjk is true for an English text there.
    static const std::vector<TWindowTexts> texts{
        {"main window",
         {
             {"Tarvel围棋 0.99 测试版", "Tarvel Go 0.99 beta"},
             {"标记最后一手", "Mark last move"},
             {"分析", "Analyse"},
             {"复盘分析…", "Game review…"},
             {"简单棋子", "Plain stones"},
             {"精细棋子", "Shaded stones"},
             {"坐标：横 1–19，竖 a–s", "Coordinates: 1–19 across, a–s down"},
             {"坐标：横 A–T，竖 19–1", "Coordinates: A–T across, 19–1 up"},
             {"语言", "Language"},
             {"跟随系统", "System default"},
             {"中文", "中文"},
             {"English", "English"},
             {"新游戏 (Ctrl+N)", "New game (Ctrl+N)"},
             {"新游戏", "New game"},
             {"读文件 (Ctrl+O)\n右键：最近打开的文件", "Open (Ctrl+O)\nRight-click: recent files"},
             {"读文件", "Open"},
             {"保存 (Ctrl+S)", "Save (Ctrl+S)"},
             {"保存", "Save"},
             {"另存为 (Ctrl+Shift+S)", "Save as (Ctrl+Shift+S)"},
             {"另存为", "Save as"},
             {"悔棋 (Ctrl+Z)", "Undo (Ctrl+Z)"},
             {"悔棋", "Undo"},
             {"复盘", "Review"},
             {"计算结果", "Score"},
             {"存入棋谱库", "To library"},
             {"棋谱库 (Ctrl+L)", "Library (Ctrl+L)"},
             {"棋谱库", "Library"},
             {"网络对战", "Network"},
             {"人机对战", "Computer"},
             {"上一手 (←，滚轮向上；PageUp 后退十手，Home 第一手)",
              "Previous move (←, wheel up; PageUp back ten moves, Home first move)"},
             {"上一手", "Previous"},
             {"下一手 (→，滚轮向下；PageDown 前进十手；↑↓ 上一个、下一个变化)",
              "Next move (→, wheel down; PageDown forward ten moves; ↑↓ previous, next variation)"},
             {"下一手", "Next"},
             {"结束 (End，Esc)", "End (End, Esc)"},
             {"结束", "End"},
             {"到", "Go"},
             {"自动复盘 (空格键)", "Auto replay (Space)"},
             {"自动复盘", "Auto replay"},
             {"自动复盘每一手的间隔（0.2～10秒）", "Seconds between moves of the automatic review (0.2 to 10)"},
             {" 秒", " s"},
             {"计算", "Count"},
             {"取消清除", "Restore"},
             {"结束 (Esc)", "Done (Esc)"},
             {"结束", "Done"},
             {"A", "A"},
             {"△", "△"},
             {"□", "□"},
             {"○", "○"},
             {"×", "×"},
             {"标签：点击棋盘加上或去掉字母", "Label: click the board to add or remove a letter"},
             {"三角：点击棋盘加上或去掉", "Triangle: click the board to add or remove"},
             {"方块：点击棋盘加上或去掉", "Square: click the board to add or remove"},
             {"圆圈：点击棋盘加上或去掉", "Circle: click the board to add or remove"},
             {"叉：点击棋盘加上或去掉", "Cross: click the board to add or remove"},
             {"删除变化", "Delete variation"},
             {"设为主线", "Make main line"},
             {"本手名称", "Name of this move"},
             {"棋谱信息", "Game info"},
             {"存图像", "Save image"},
             {"关于 (F1)", "About (F1)"},
             {"关于", "About"},
             {"落子闪烁", "Flash"},
             {"显示序号", "Numbers"},
             {"Tarvel 0.99 测试版", "Tarvel 0.99 beta"},
             {"挑战", "Challenge"},
             {"离开", "Leave"},
             {"本机IP地址：", "Local IP:"},
             {"IP地址：", "IP address:"},
             {"IPv4 或 IPv6 地址、主机名，可加 :端口，如 [fe80::1]:800",
              "IPv4 or IPv6 address or host name, optionally with :port, such as [fe80::1]:800"},
             {"端口：", "Port:"},
             {"信息窗口：", "Messages:"},
             {"对方落子时声音提醒", "Sound on opponent's move"},
             {"停一手", "Pass"},
             {"认输", "Resign"},
         }},
        {"library window",
         {
             {"Tarvel棋谱库管理", "Tarvel Game Library"},
             {"文件[&F]", "&File"},
             {"编辑[&E]", "&Edit"},
             {"查找[&S]", "&Search"},
             {"创建新的棋谱库", "New library"},
             {"打开棋谱库", "Open library"},
             {"关闭棋谱库", "Close library"},
             {"导入数据", "Import"},
             {"导出数据", "Export"},
             {"返回", "Back"},
             {"导入Tarvel棋谱库", "Import Tarvel library"},
             {"导入SGF、MGT文件", "Import SGF, MGT files"},
             {"导入其它棋谱库", "Import other libraries"},
             {"导出SGF、MGT文件", "Export SGF, MGT files"},
             {"导出Tarvel棋谱库", "Export Tarvel library"},
             {"编辑记录", "Edit game info"},
             {"模糊查找", "Search by words"},
             {"设置过滤条件", "Set filter"},
             {"按局面查找", "Search by position"},
             {"修改", "Edit"},
             {"打开", "Open"},
             {"删除", "Delete"},
             {"创建新棋谱库", "New library"},
             {"赛事", "Event"},
             {"执黑", "Black"},
             {"执白", "White"},
             {"结果", "Result"},
             {"落子数", "Moves"},
             {"路数", "Board"},
             {"日期", "Date"},
             {"地点", "Place"},
             {"显示全部棋谱", "Show all games"},
             {"匹配手", "At move"},
             {"下一手", "Next"},
             {"次数", "Games"},
             {"黑胜", "Black wins"},
             {"首局", "First game"},
             {"取消", "Cancel"},
         }},
        {"filter",
         {
             {"输入信息", "Input"},
             {"输入过滤字串：", "Filter text:"},
             {"确  定", "OK"},
             {"取  消", "Cancel"},
             {"清  除", "Clear"},
         }},
        {"about",
         {
             {"关于Tarvel", "About Tarvel"},
             {"Tarvel围棋", "Tarvel Go"},
             {"0.99 测试版", "0.99 beta"},
             {"Tarvel围棋 Linux 版，Tarvel Go 项目出品", "Tarvel Go for Linux, by the Tarvel Go project"},
             {"更新主页：", "Web:"},
             {"点这里访问Tarvel围棋天地", "Visit the Tarvel Go site"},
             {"https://tarvel.example.org/", "https://tarvel.example.org/"},
             {"或：", "or:"},
             {"点这里访问Tarvel Go项目的主页", "Visit the Tarvel Go project's home page"},
             {"https://example.org/tarvel/", "https://example.org/tarvel/"},
             {"联系邮箱：", "E-mail:"},
             {"点这里给我来信", "Write to me"},
             {"tarvel@example.org", "tarvel@example.org"},
             {"tarvel-go@example.org", "tarvel-go@example.org"},
             {"启动时显示本窗口", "Show this window at start"},
             {"确  定", "OK"},
         }},
        {"game information",
         {
             {"棋谱信息", "Game info"}, {"赛  事：", "Event:"},  {"地  点：", "Place:"},  {"执  黑：", "Black:"},
             {"执  白：", "White:"},    {"黑段位：", "B rank:"}, {"白段位：", "W rank:"}, {"黑用时：", "B time:"},
             {"白用时：", "W time:"},   {"落子数：", "Moves:"},  {"结  果：", "Result:"}, {"日  期：", "Date:"},
             {"时  间：", "Time:"},     {"局  数：", "Round:"},  {"贴  目：", "Komi:"},   {"来  源：", "Source:"},
             {"用户名：", "User:"},     {"确  定", "OK"},        {"取  消", "Cancel"},
         }},
        {"playing the computer",
         {
             {"人机对战", "Computer"},
             {"电脑引擎：", "Engine:"},
             {"棋  盘：", "Board:"},
             {"19路", "19×19"},
             {"13路", "13×13"},
             {"9路", "9×9"},
             {"GNU Go", "GNU Go"},
             {"其他引擎（命令行）", "Other engine (command line)"},
             {"命 令 行：", "Command:"},
             {"程序 --参数 ...", "program --options ..."},
             {"棋  力：", "Strength:"},
             {"级别 ", "Level "},
             {"你  执：", "You play:"},
             {"执黑", "Black"},
             {"执白", "White"},
             {"让  子：", "Handicap:"},
             {"不让子", "No handicap"},
             {"让2子", "2 stones"},
             {"让3子", "3 stones"},
             {"让4子", "4 stones"},
             {"让5子", "5 stones"},
             {"让6子", "6 stones"},
             {"让7子", "7 stones"},
             {"让8子", "8 stones"},
             {"让9子", "9 stones"},
             {"贴  目：", "Komi:"},
             {"限  时：", "Time:"},
             {" 秒/步", " s/move"},
             {"你的名字：", "Your name:"},
             {"确  定", "OK"},
             {"取  消", "Cancel"},
         }},
        {"challenge",
         {
             {"对局设定", "Game setup"},
             {"执白", "White"},
             {"执黑", "Black"},
             {"我方：", "I play:"},
             {"不让子", "No handicap"},
             {"黑先放2子", "2 stones for Black"},
             {"黑先放3子", "3 stones for Black"},
             {"黑先放4子", "4 stones for Black"},
             {"黑先放5子", "5 stones for Black"},
             {"黑先放6子", "6 stones for Black"},
             {"黑先放7子", "7 stones for Black"},
             {"黑先放8子", "8 stones for Black"},
             {"黑先放9子", "9 stones for Black"},
             {"让子：", "Handicap:"},
             {"贴目：", "Komi:"},
             {"限时", "Time limit"},
             {" 分钟", " min"},
             {"基本时间：", "Main time:"},
             {" 秒", " s"},
             {"读秒：", "Byo-yomi:"},
             {" 次", " times"},
             {"读秒次数：", "Periods:"},
             {"提出", "Propose"},
             {"按原设定", "Keep setup"},
             {"棋盘：", "Board:"},
             {"19路", "19×19"},
             {"13路", "13×13"},
             {"9路", "9×9"},
         }},
        {"search by position",
         {
             {"按局面查找", "Search by position"},
             {"查找棋盘上这一部分的局面", "Search the position in this part of the board"},
             {"全盘", "Whole board"},
             {"左上角", "Upper left corner"},
             {"右上角", "Upper right corner"},
             {"左下角", "Lower left corner"},
             {"右下角", "Lower right corner"},
             {"在棋盘上用右键框选范围", "Drag a region on the board with the right button"},
             {"黑白互换也算", "Colours swapped count too"},
             {"查找", "Search"},
             {"取消", "Cancel"},
         }},
        {"new game",
         {
             {"新游戏", "New game"},
             {"棋  盘：", "Board:"},
             {"19路", "19×19"},
             {"13路", "13×13"},
             {"9路", "9×9"},
             {"确  定", "OK"},
             {"取  消", "Cancel"},
         }},
        {"game review",
         {
             {"复盘分析", "Game review"},
             {"分析", "Analyse"},
             {"地盘", "Territory"},
             {"分析时在棋盘上用淡色方块标出电脑引擎判断的双方地盘",
              "While analysing, faint squares on the board show each side's territory as the engine sees it"},
             {"电脑引擎为棋盘上的局面给出最佳着法和形势判断（F5）",
              "The engine gives its best moves and its estimate of the position on the board (F5)"},
             {"开始复盘", "Review"},
             {"取消", "Cancel"},
             {"同时运行的电脑引擎数", "How many engines run at once"},
             {"损失超过这么多目的着法算作失误", "A move that loses more points than this is a mistake"},
             {"引擎数：", "Engines:"},
             {"失误（目）：", "Mistake (points):"},
         }},
    };
    return texts;
}

// Picks one column and decodes it as UTF-8. The two languages can give lists of different length:
// in the main window 结束 has two rows, which become one text in Chinese but remain two, Done and
// End, in English.
QStringList TableTexts(const TWindowTexts& window, bool english)
{
    QStringList texts;
    for (const auto& [chinese, englishText] : window.Texts)
        texts << QString::fromUtf8(english ? englishText : chinese);
    return Sorted(texts);
}

// Compares the lists as sets, so order and repeats do not matter. With a table of A and B and a
// window showing B and C, the result names C as shown but not in the table, then A as in the table
// but not shown. Each entry begins with a line break, so the whole can be appended to a failure
// message.
std::string TableDifference(const QStringList& table, const QStringList& shown)
{
    std::string difference;
    for (const QString& text : shown)
        if (!table.contains(text))
            difference += "\n  shown, not in the table of tests/app/InterfaceTexts.cpp: \"" + text.toStdString() + '"';
    for (const QString& text : table)
        if (!shown.contains(text))
            difference += "\n  in the table, not shown: \"" + text.toStdString() + '"';
    return difference;
}

// Holds the windows by value and without parents, so a QApplication must exist before one is made.
// Members are destroyed in reverse order: Form1 goes last, after the windows its pointers name, so
// its destructor must not use them. Defining the struct here spares the header the includes of the
// window classes.
struct TProgramWindows::TParts {
    TForm1 Form1;
    TForm2 Form2;
    TInputForm InputForm;
    TAboutForm AboutForm;
    TEditSgfInfo GameInfo;
    TEngineForm EngineForm;
    // As the challenger sees it with a ring master whose program takes the board size.
    TChallengeDialog Challenge{true};
    TPositionSearchDialog PositionSearch;
    TNewGameForm NewGame{19};
    TReviewWindow Review;
};

TProgramWindows::TProgramWindows() : FParts(new TParts)
{
    // The pointers are set before show, because the main window opens its about dialog at its
    // first activation and needs it by then. The constructor shows no other window, so
    // VisibleTexts depends on a test showing the one it asks about.
    FParts->Form1.Form2 = &FParts->Form2;
    FParts->Form2.InputForm = &FParts->InputForm;
    FParts->Form1.AboutForm = &FParts->AboutForm;
    FParts->Form1.show();
}

// Defined here, where TParts is complete; delete needs the full type to run the windows'
// destructors.
TProgramWindows::~TProgramWindows()
{
    delete FParts;
}

// The result belongs to this object and must not be deleted or used after it. The names repeat the
// Window strings of InterfaceTexts, ten in both places, and are compared exactly, case and spaces
// included.
const QWidget* TProgramWindows::Window(const std::string& name) const
{
    const std::pair<const char*, const QWidget*> windows[] = {
        {"main window", &FParts->Form1},         {"library window", &FParts->Form2},
        {"filter", &FParts->InputForm},          {"about", &FParts->AboutForm},
        {"game information", &FParts->GameInfo}, {"playing the computer", &FParts->EngineForm},
        {"challenge", &FParts->Challenge},       {"search by position", &FParts->PositionSearch},
        {"new game", &FParts->NewGame},          {"game review", &FParts->Review},
    };
    for (const auto& [windowName, window] : windows)
        if (name == windowName)
            return window;
    // Throwing makes a misspelt or unregistered name fail with that name in the message, where a
    // null pointer would crash in the caller's walk over the widgets.
    throw std::invalid_argument("no window " + name);
}
