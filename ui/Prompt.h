#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <utility>

class QDialog;
class QWidget;

// The picture a message box shows beside its text.
enum class TPromptIcon { None, Information, Warning, Error, Question };

// The buttons a message box offers.
enum class TPromptButtons { Ok, OkCancel, YesNo, YesNoCancel };

// The code of the button that closed a message box; callers compare with these numbers.
enum TPromptAnswer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

// Every modal question, file dialog and modal window of the program goes through one TPrompt, so
// that tests can answer in place of the user and never block in a modal loop.
class TPrompt {
public:
    virtual ~TPrompt() = default;

    // Shows a modal message box and returns the code of the button pressed; closing the box
    // without a button gives IdCancel when it has a Cancel button, else IdOk or IdNo.
    virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption, TPromptIcon icon,
                           TPromptButtons buttons) = 0;

    // Asks for an existing file; filter is "description|patterns|description|patterns..." with
    // patterns separated by ';'. Returns the chosen name, empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) = 0;

    // Asks for one or more existing files, with the same filter form; the names in the order the
    // dialog gives them, none when cancelled. By default a single-file question.
    virtual QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& filter)
    {
        const QString name = OpenFileName(parent, title, filter);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }

    // Asks for a file name to write, with the same filter form; empty when cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter) = 0;

    // The same question, also telling which entry of the filter (0 for the first) was chosen, so
    // that a name typed without an extension can get that entry's. By default SaveFileName with
    // the first entry.
    virtual QString SaveFileNameFiltered(QWidget* parent, const QString& title, const QString& filter,
                                         int& chosenFilter)
    {
        chosenFilter = 0;
        return SaveFileName(parent, title, filter);
    }

    // The same question for a caller that deals with an existing file itself (it asks its own
    // question, or replaces the file by design): the dialog does not ask about it. By default the
    // question of SaveFileName.
    virtual QString SaveFileNameUnconfirmed(QWidget* parent, const QString& title, const QString& filter)
    {
        return SaveFileName(parent, title, filter);
    }

    // Runs dialog modally and returns its result (QDialog::Accepted or QDialog::Rejected).
    virtual int ShowModal(QDialog& dialog) = 0;
};

// The prompt in force: the real one with message boxes and file dialogs unless a test installed
// its own.
TPrompt& Prompt();

// Installs prompt (not owned; nullptr brings the real one back) and returns the one it replaces.
TPrompt* SetPrompt(TPrompt* prompt);

// The setting that keeps the last folder of the file dialogs with this filter: libraries (*.dbf),
// pictures (*.bmp, *.png) or game records (any other).
const char* DialogFolderKey(const QString& filter);

// Turns a "description|patterns|..." filter into the toolkit's form. The description is shown as
// it stands; "*.*" stands for every file, as users of the filter expect.
QString ToolkitFileFilter(const QString& filter);

// The program's standard error report: shows what failed in an error box captioned with the
// application's name, through Prompt(). The program goes on afterwards.
void ShowErrorReport(const std::exception& error);

// Runs action and reports an exception that escapes it with ShowErrorReport. Handlers that the
// toolkit calls are run through this, because the toolkit's widget code cannot be unwound.
template <typename Action>
void RunReported(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    }
}
