/*
 * Builds a fixed-size dialog with one text box and three buttons, and converts its text between
 * the GBK bytes the caller holds and what the box shows. SetText fills both sides before the
 * dialog is shown, and the button handlers settle what InputText holds when it closes. Confirming
 * and clearing both end in accept(), so an accepted dialog with an empty InputText can come from
 * either.
 */
#include "librarywin/FilterDialog.h"

#include "ui/FormStyle.h"
#include "ui/WidgetText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TInputForm::TInputForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("输入信息"));
    setFont(FormStyle::FormFont());

    Label1 = new QLabel(tr("输入过滤字串："), this);
    Label1->setGeometry(11, 10, 337, 16);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(11, 28, 337, 21);
    Label1->setBuddy(Edit1);

    Button1 = new QPushButton(tr("确  定"), this);
    Button1->setGeometry(50, 63, 75, 23);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = new QPushButton(tr("取  消"), this);
    Button2->setGeometry(141, 63, 75, 23);
    // An auto-default button becomes the default while it has the focus; with this off, Enter
    // still confirms after the user tabs to it.
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    Button3 = new QPushButton(tr("清  除"), this);
    Button3->setGeometry(232, 63, 75, 23);
    Button3->setAutoDefault(false);
    // Stays off until the caller says through OfferClear that there is something to clear.
    Button3->setEnabled(false);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    setFixedSize(358, 96);
    Edit1->setFocus();
}

void TInputForm::SetText(const std::string& gbk)
{
    InputText = gbk;
    Edit1->setText(Shown(gbk));
    // Each time the dialog is shown the box takes what is typed, in place of the filter in force.
    Edit1->selectAll();
    Edit1->setFocus();
}

void TInputForm::Button1Click()
{
    InputText = ToGb18030(Edit1->text());
    accept();
}

void TInputForm::Button2Click()
{
    reject();
}

void TInputForm::Button3Click()
{
    InputText.clear();
    Edit1->clear();
    accept();
}

void TInputForm::OfferClear(bool offered)
{
    Button3->setEnabled(offered);
}
