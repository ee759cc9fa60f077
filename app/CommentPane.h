#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;

// The pane beside the board that shows the current node's name and comment and lets the user
// edit them. Texts come and go as GB18030 bytes. The edits take the keyboard only when clicked
// into, so the window's review keys act everywhere else; OnEdited is raised for the user's own
// edits, never for what Show puts there.
class TCommentPane : public QWidget {
    Q_OBJECT

public:
    // The node's name (N) and its comment (C).
    QLineEdit* NameEdit = nullptr;
    QPlainTextEdit* CommentEdit = nullptr;

    // Raised after the user changed the name or the comment, with both as they stand now.
    std::function<void(const std::string& name, const std::string& comment)> OnEdited;

    explicit TCommentPane(QWidget* parent = nullptr);

    // Shows a node's name and comment (the cursor at the start) without raising OnEdited.
    void Show(const std::string& name, const std::string& comment);
    // Editing allowed (a node is shown) or not (counting, a game over the network's turn).
    void SetEditable(bool editable);
    // Gives up the keyboard when one of the edits has it.
    void LeaveFocus();
    // The texts as they stand, in GB18030.
    std::string Name() const;
    std::string Comment() const;

private:
    void Edited();

    bool FShowing = false;
};
