/*
 * Builds a row of checkable buttons, one for each mark shape, and keeps at most one pressed. A
 * click passes through SetTool, which stores the choice and then sets all the buttons to match it.
 * Other code may call SetTool as well, with no value to put the tool down.
 */
#include "app/MarkupTools.h"

#include <QHBoxLayout>
#include <QToolButton>

TMarkupTools::TMarkupTools(QWidget* parent) : QWidget(parent)
{
    const std::array<QString, 5> glyphs{QStringLiteral("A"), QStringLiteral("△"), QStringLiteral("□"),
                                        QStringLiteral("○"), QStringLiteral("×")};
    const std::array<QString, 5> tips{tr("标签：点击棋盘加上或去掉字母"), tr("三角：点击棋盘加上或去掉"),
                                      tr("方块：点击棋盘加上或去掉"), tr("圆圈：点击棋盘加上或去掉"),
                                      tr("叉：点击棋盘加上或去掉")};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Shapes, glyphs, tips and Buttons are matched by index, so a new or moved shape needs the
    // same change in each.
    for (std::size_t i = 0; i < Shapes.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(glyphs[i]);
        button->setToolTip(tips[i]);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedSize(24, 21);
        layout->addWidget(button);
        Buttons[i] = button;
        const TMarkShape shape = Shapes[i];
        // The signal carries the state after the click, so pressing the chosen button again
        // arrives as false and clears the tool. SetTool's setChecked does not emit clicked, so it
        // cannot call itself through here.
        connect(button, &QToolButton::clicked, this,
                [this, shape](bool checked) { SetTool(checked ? std::optional<TMarkShape>(shape) : std::nullopt); });
    }
    layout->addStretch(1);
}

void TMarkupTools::SetTool(std::optional<TMarkShape> tool)
{
    FTool = tool;
    // An empty tool equals no shape, which releases every button.
    for (std::size_t i = 0; i < Shapes.size(); ++i)
        Buttons[i]->setChecked(tool == Shapes[i]);
}
