/*
 * Builds the about dialog in its constructor, placing every control by pixel position and letting
 * the lower ones move down as the font grows. After that it only reacts to events. A click on a
 * link goes to HomePageClick or EmailClick, and both end in OpenIfArmed, which checks the link and
 * its address before OpenAddress gets it. The check box and ShownAtStart share one stored setting,
 * and focus that lands on the note is passed on to the button.
 */
#include "app/About.h"

#include "app/SoftLabel.h"
#include "ui/FormStyle.h"
#include "ui/Settings.h"
#include "view/ProgramPicture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The width is final, while ClientHeight and MemoHeight are lower limits that the constructor
// exceeds when the font needs more room.
constexpr int ClientWidth = 266;
constexpr int ClientHeight = 315;
constexpr int MemoHeight = 88;

QLabel* PlacedLabel(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The caption is the address itself: the click handlers read it back with text(), so changing what
// a link shows also changes what it opens.
TSoftLabel* PlacedLink(QWidget* parent, const char* address, const QString& hint, int x, int y)
{
    auto* link = new TSoftLabel(parent);
    link->setText(QString::fromUtf8(address));
    link->setToolTip(hint);
    link->move(x, y);
    link->adjustSize();
    return link;
}

QString NoteText()
{
    // The two parts are translated separately under the same context. The first ends in a line
    // break, so the closing lines begin on a line of their own.
    return QCoreApplication::translate("TAboutForm",
                                       "感谢您使用《Tarvel围棋》软件。\n"
                                       "\n"
                                       "如果您发现测试版软件出错或有不妥之处，\n"
                                       "请来信告诉我，我会第一时间给您回复。\n"
                                       "\n")
           + QCoreApplication::translate("TAboutForm", AboutSettings::NoteClosingLines);
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent), OpenAddress(&QDesktopServices::openUrl)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("关于Tarvel"));
    setFont(FormStyle::FormFont());

    Image1 = new QLabel(this);
    Image1->setGeometry(17, 15, 64, 64);
    Image1->setPixmap(QPixmap::fromImage(ProgramPicture::Image()));

    Label1 = new QLabel(tr("Tarvel围棋"), this);
    QFont titleFont = FormStyle::FormFont(21);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label1->move(126, 32);
    Label1->adjustSize();
    // The title is wider at the fallback face's metrics; keep it inside the dialog.
    if (Label1->x() + Label1->width() > ClientWidth - 4)
        Label1->move(ClientWidth - 4 - Label1->width(), Label1->y());

    Label2 = PlacedLabel(this, tr("0.99 测试版"), 136, 66);
    Label3 = PlacedLabel(this, tr(AboutSettings::MakerLine), 18, 101);
    // The four link rows are spaced by the face's line height (at least the 16 pixels they were
    // drawn for), and everything below them moves down with them.
    const int step = std::max(16, fontMetrics().lineSpacing() + 1);
    const int firstRow = 118;
    Label4 = PlacedLabel(this, tr("更新主页："), 16, firstRow);
    SoftLabel1 = PlacedLink(this, AboutSettings::WebAddress1, tr("点这里访问Tarvel围棋天地"), 80, firstRow);
    Label6 = PlacedLabel(this, tr("或："), 52, firstRow + step);
    HomePage = PlacedLink(this, AboutSettings::WebAddress2, tr(AboutSettings::SecondWebHint), 80, firstRow + step);
    Label5 = PlacedLabel(this, tr("联系邮箱："), 16, firstRow + 2 * step);
    SoftLabel2 = PlacedLink(this, AboutSettings::MailAddress1, tr("点这里给我来信"), 80, firstRow + 2 * step);
    Label7 = PlacedLabel(this, tr("或："), 52, firstRow + 3 * step);
    Email = PlacedLink(this, AboutSettings::MailAddress2, tr("点这里给我来信"), 80, firstRow + 3 * step);
    // With the smallest step of 16 the rows start at 118, 134, 150 and 166, and the separator lies
    // at 118 + 64 + 2 = 184.
    const int separatorTop = firstRow + 4 * step + 2;
    // One handler serves both links because it takes the address from the sender's caption.
    for (TSoftLabel* link : {SoftLabel1, HomePage})
        link->OnClick = [this](TSoftLabel* sender) { HomePageClick(sender); };
    for (TSoftLabel* link : {SoftLabel2, Email})
        link->OnClick = [this](TSoftLabel* sender) { EmailClick(sender); };

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Panel1->setGeometry(8, separatorTop, 249, 2);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->document()->setDocumentMargin(1);
    Memo1->setPlainText(NoteText());
    FormStyle::SetSilverBackground(Memo1);
    // The text cursor shape belongs to the viewport, so the arrow has to be set there and not on
    // the edit.
    Memo1->viewport()->setCursor(Qt::ArrowCursor);
    Memo1->setContextMenuPolicy(Qt::NoContextMenu);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Focus events go to the edit and not to its viewport, so this is the object to watch;
    // eventFilter does the rest.
    Memo1->installEventFilter(this);
    // The note is sized to show all its lines at the face's line height.
    const int lines = Memo1->document()->blockCount();
    // Each line break starts a block, so blockCount gives the lines as long as none wraps. The
    // untranslated note has 7: at a line spacing of 15 that makes 7 * 16 + 8 = 120, which wins
    // over MemoHeight.
    const int needed = lines * (Memo1->fontMetrics().lineSpacing() + 1) + 8;
    const int memoHeight = std::max(MemoHeight, needed);
    Memo1->setGeometry(15, separatorTop + 9, 234, memoHeight);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Whether the dialog greets the user at the next start; the dialog itself is the setting's
    // place, where the user meets it.
    const int boxTop = separatorTop + 9 + memoHeight + 4;
    CheckBox1 = new QCheckBox(tr("启动时显示本窗口"), this);
    CheckBox1->setChecked(ShownAtStart());
    CheckBox1->move(16, boxTop);
    CheckBox1->adjustSize();
    // Connected after setChecked, so showing the stored state does not write it back. A toggle is
    // saved at once, however the dialog is closed later.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [](bool checked) { TSettings().SetFlag(TSettings::AboutAtStart, checked); });
    const int buttonTop = boxTop + CheckBox1->height() + 4;

    Button1 = new QPushButton(tr("确  定"), this);
    Button1->setGeometry(96, buttonTop, 71, 21);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    setFixedSize(ClientWidth, std::max(ClientHeight, buttonTop + 21 + 12));
    Button1->setFocus();
}

bool TAboutForm::ShownAtStart()
{
    // The fallback is true, so the dialog is shown until the user turns it off.
    return TSettings().Flag(TSettings::AboutAtStart, true);
}

// The link's cursor doubles as its armed state: without the pointing hand a click does nothing. An
// empty OpenAddress also ends the call here, because calling an empty std::function would throw.
void TAboutForm::OpenIfArmed(TSoftLabel* sender, const QString& address)
{
    if (sender->cursor().shape() != Qt::PointingHandCursor || !OpenAddress)
        return;
    // Strict parsing rejects malformed text instead of repairing it. An address without a scheme,
    // such as "example.org", parses as a relative URL and is then dropped by the scheme test.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return;
    OpenAddress(url);
}

void TAboutForm::HomePageClick(TSoftLabel* sender)
{
    OpenIfArmed(sender, sender->text());
}

void TAboutForm::EmailClick(TSoftLabel* sender)
{
    // The caption is a bare mail address without a scheme, so OpenIfArmed would refuse it without
    // this prefix.
    OpenIfArmed(sender, QStringLiteral("mailto:") + sender->text());
}

void TAboutForm::Memo1Enter()
{
    Button1->setFocus(Qt::TabFocusReason);
}

void TAboutForm::Button1Click()
{
    // Accepting only hides the dialog; the object stays and can be shown again.
    accept();
}

// The focus event is not swallowed: after the button has been given the focus, the base class
// still decides whether the event goes on to the note.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusIn)
        Memo1Enter();
    return QDialog::eventFilter(watched, event);
}
