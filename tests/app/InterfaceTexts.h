#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

class QWidget;

// The texts a user can read in a window and its children, hidden ones included: window titles,
// captions of buttons, boxes, labels and group boxes, the actions of its menus, tooltips, combo
// box items, spin box prefixes and suffixes, placeholders and column headers. Sorted, each once.
QStringList ReadableTexts(const QWidget* window);

// The texts of the widgets shown on the screen within window.
QStringList VisibleTexts(const QWidget* window);

// Whether text holds a CJK character (ideographs, CJK punctuation, full-width forms).
bool HasCjk(const QString& text);

// Each window of the program as it opens, with the texts it shows in Chinese and in English.
struct TWindowTexts {
    std::string Window;
    std::vector<std::pair<const char*, const char*>> Texts;  // Chinese, English
};
const std::vector<TWindowTexts>& InterfaceTexts();
// The texts of one language of a window's table, sorted as ReadableTexts gives them.
QStringList TableTexts(const TWindowTexts& window, bool english);
// What the window shows that its table lacks and what the table has that the window does not
// show, for a failure that says which row of InterfaceTexts.cpp to add or mend; empty when alike.
std::string TableDifference(const QStringList& table, const QStringList& shown);

// The windows of InterfaceTexts, made as the program makes them; the main window is shown.
class TProgramWindows {
public:
    TProgramWindows();
    ~TProgramWindows();
    const QWidget* Window(const std::string& name) const;

private:
    struct TParts;
    TParts* FParts;
};
