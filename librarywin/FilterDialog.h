#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The small dialog that asks for one line of text, used for the library's filter. Its result is
// the text InputText shared with the caller: the caller sets it (and Edit1) before showing the
// dialog; "确  定" replaces it with what the box holds and closes; "取  消" or closing the dialog
// leaves it as it was.
class TInputForm : public QDialog {
    Q_OBJECT

public:
    QLabel* Label1 = nullptr;  // "输入过滤字串："
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;  // "确  定", the default button (Enter)
    QPushButton* Button2 = nullptr;  // "取  消"
    QPushButton* Button3 = nullptr;  // "清  除", offered while a filter is on

    // The shared text, GBK bytes as the library's rows hold them.
    std::string InputText;

    explicit TInputForm(QWidget* parent = nullptr);

    // Sets the shared text and shows it in the box, selected and with the focus.
    void SetText(const std::string& gbk);

    // "确  定": InputText := the box's text in GBK, then closes.
    void Button1Click();
    // "取  消": closes; InputText stays.
    void Button2Click();
    // "清  除": InputText := empty (every game shown again), then closes as "确  定" does.
    void Button3Click();
    // Whether "清  除" can be pressed: while something is in force that it would clear.
    void OfferClear(bool offered);
};
