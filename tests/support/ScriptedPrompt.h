#pragma once

#include "ui/Prompt.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// A prompt that answers from a script in place of the user and records every question, so widget
// tests never block in a modal loop. Installed for its lifetime.
class TScriptedPrompt final : public TPrompt {
public:
    struct TMessage {
        QString Text;
        QString Caption;
        TPromptIcon Icon;
        TPromptButtons Buttons;
    };
    struct TFileQuestion {
        bool Save;
        QString Title;
        QString Filter;
        // For a save question: whether the dialog itself asks before an existing file is chosen.
        bool ConfirmsOverwrite = true;
    };

    // Answers for the next message boxes, in order; when they run out, IdOk / IdCancel is given.
    std::deque<int> Answers;
    // Names for the next file dialogs, in order; when they run out, the dialog is cancelled. For a
    // dialog that selects several files, one entry holds the names separated by '\n'.
    std::deque<QString> FileNames;
    // The filter entries the next filtered save dialogs choose, in order; 0 when they run out.
    std::deque<int> ChosenFilters;
    // Acts on a modal dialog in place of the user; its return value is ShowModal's result. Without
    // it the dialog is rejected.
    std::function<int(QDialog&)> OnDialog;
    // Looks at the window around a message box while it would be shown.
    std::function<void(const TMessage&)> OnMessage;

    std::vector<TMessage> Messages;
    std::vector<TFileQuestion> FileQuestions;
    std::vector<QDialog*> Dialogs;

    TScriptedPrompt() : FPrevious(SetPrompt(this)) {}
    ~TScriptedPrompt() override { SetPrompt(FPrevious); }
    TScriptedPrompt(const TScriptedPrompt&) = delete;
    TScriptedPrompt& operator=(const TScriptedPrompt&) = delete;

    int MessageBox(QWidget*, const QString& text, const QString& caption, TPromptIcon icon,
                   TPromptButtons buttons) override
    {
        Messages.push_back({text, caption, icon, buttons});
        if (OnMessage)
            OnMessage(Messages.back());
        if (Answers.empty()) {
            const bool hasCancel = buttons == TPromptButtons::OkCancel || buttons == TPromptButtons::YesNoCancel;
            return hasCancel ? IdCancel : IdOk;
        }
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    QString OpenFileName(QWidget*, const QString& title, const QString& filter) override
    {
        return NextFile(false, title, filter);
    }

    QStringList OpenFileNames(QWidget*, const QString& title, const QString& filter) override
    {
        const QString names = NextFile(false, title, filter);
        return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'));
    }

    QString SaveFileName(QWidget*, const QString& title, const QString& filter) override
    {
        return NextFile(true, title, filter);
    }

    QString SaveFileNameFiltered(QWidget*, const QString& title, const QString& filter, int& chosenFilter) override
    {
        chosenFilter = 0;
        if (!ChosenFilters.empty()) {
            chosenFilter = ChosenFilters.front();
            ChosenFilters.pop_front();
        }
        return NextFile(true, title, filter);
    }

    QString SaveFileNameUnconfirmed(QWidget*, const QString& title, const QString& filter) override
    {
        return NextFile(true, title, filter, false);
    }

    int ShowModal(QDialog& dialog) override
    {
        Dialogs.push_back(&dialog);
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        const int result = OnDialog ? OnDialog(dialog) : QDialog::Rejected;
        dialog.hide();
        return result;
    }

private:
    QString NextFile(bool save, const QString& title, const QString& filter, bool confirmsOverwrite = true)
    {
        FileQuestions.push_back({save, title, filter, confirmsOverwrite});
        if (FileNames.empty())
            return QString();
        QString name = FileNames.front();
        FileNames.pop_front();
        return name;
    }

    TPrompt* FPrevious;
};
