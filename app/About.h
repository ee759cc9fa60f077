#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TSoftLabel;

// What the about dialog says about the project: its addresses, the maker's line and the closing
// lines of the note (source texts of the translation). The addresses stay under example.org until the project has its
// own.
namespace AboutSettings {
inline constexpr const char* WebAddress1 = "https://tarvel.example.org/";
inline constexpr const char* WebAddress2 = "https://example.org/tarvel/";
inline constexpr const char* MailAddress1 = "tarvel@example.org";
inline constexpr const char* MailAddress2 = "tarvel-go@example.org";
inline constexpr const char* MakerLine = QT_TRANSLATE_NOOP("TAboutForm", "Tarvel围棋 Linux 版，Tarvel Go 项目出品");
inline constexpr const char* SecondWebHint = QT_TRANSLATE_NOOP("TAboutForm", "点这里访问Tarvel Go项目的主页");
inline constexpr const char* NoteClosingLines =
    QT_TRANSLATE_NOOP("TAboutForm", "本软件可以自由复制和使用。\n祝您下棋愉快！");
}  // namespace AboutSettings

// The about dialog: the program's name and version, two web links, two mail links and a note.
// It is created once, hidden; at start it is shown beside the main window without holding it up,
// later modally whenever asked. Its check box says whether it is shown at the next start.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    TSoftLabel* SoftLabel1 = nullptr;
    QLabel* Label6 = nullptr;
    TSoftLabel* HomePage = nullptr;
    QLabel* Label5 = nullptr;
    TSoftLabel* SoftLabel2 = nullptr;
    QLabel* Label7 = nullptr;
    TSoftLabel* Email = nullptr;
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "启动时显示本窗口", the lasting setting
    QPushButton* Button1 = nullptr;

    // Hands an address to the desktop's default program; tests replace it. Only http, https and
    // mailto addresses ever reach it.
    std::function<bool(const QUrl&)> OpenAddress;

    explicit TAboutForm(QWidget* parent = nullptr);

    // Whether the dialog is to be shown when the program starts (the setting of CheckBox1).
    static bool ShownAtStart();

    // Opens the clicked web link's caption, only while the link is armed.
    void HomePageClick(TSoftLabel* sender);
    // Opens "mailto:" followed by the clicked mail link's caption, only while the link is armed.
    void EmailClick(TSoftLabel* sender);
    // The note never keeps the focus: it goes on to the OK button.
    void Memo1Enter();
    // Closes the dialog.
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenIfArmed(TSoftLabel* sender, const QString& address);
};
