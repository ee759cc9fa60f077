/*
 * Shows two texts in a pair of edits and reports the user's changes to them. Show converts bytes
 * to Qt text on the way in, Name and Comment convert back on the way out, and FShowing is set in
 * between to mute Edited.
 */
#include "app/CommentPane.h"

#include "ui/WidgetText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TCommentPane::TCommentPane(QWidget* parent) : QWidget(parent)
{
    NameEdit = new QLineEdit(this);
    NameEdit->setPlaceholderText(tr("本手名称"));
    NameEdit->setFocusPolicy(Qt::ClickFocus);
    CommentEdit = new QPlainTextEdit(this);
    CommentEdit->setPlaceholderText(tr("注释"));
    CommentEdit->setFocusPolicy(Qt::ClickFocus);
    // Otherwise the Tab key would type a tab into the comment.
    CommentEdit->setTabChangesFocus(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(NameEdit);
    layout->addWidget(CommentEdit, 1);
    connect(NameEdit, &QLineEdit::textEdited, this, [this] { Edited(); });
    // Unlike the name's textEdited, textChanged is also raised by setPlainText, which is why Show
    // has to set FShowing.
    connect(CommentEdit, &QPlainTextEdit::textChanged, this, [this] { Edited(); });
}

void TCommentPane::Show(const std::string& name, const std::string& comment)
{
    FShowing = true;
    const QString shownName = ::Shown(name);
    const QString shownComment = ::Shown(comment);
    if (NameEdit->text() != shownName)
        NameEdit->setText(shownName);
    // Setting the text again would reset the comment's cursor and undo history, so an unchanged
    // comment is left alone.
    if (CommentEdit->toPlainText() != shownComment)
        CommentEdit->setPlainText(shownComment);
    NameEdit->setCursorPosition(0);
    FShowing = false;
}

void TCommentPane::SetEditable(bool editable)
{
    NameEdit->setReadOnly(!editable);
    CommentEdit->setReadOnly(!editable);
}

void TCommentPane::LeaveFocus()
{
    for (QWidget* edit : {static_cast<QWidget*>(NameEdit), static_cast<QWidget*>(CommentEdit)})
        if (edit->hasFocus())
            edit->clearFocus();
}

std::string TCommentPane::Name() const
{
    return ToGb18030(NameEdit->text());
}

std::string TCommentPane::Comment() const
{
    return ToGb18030(CommentEdit->toPlainText());
}

void TCommentPane::Edited()
{
    if (!FShowing && OnEdited)
        OnEdited(Name(), Comment());
}
