/*
 * Gives windows a shared font, a silver background and a centred position, each through a function
 * that works alone and keeps no state.
 */
#include "ui/FormStyle.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace FormStyle {

QFont FormFont(int pixelSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixelSize);
    return font;
}

void SetSilverBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Silver);
    palette.setColor(QPalette::Base, Silver);
    widget->setPalette(palette);
    // Without this a child widget leaves its parent's background showing instead of painting
    // Silver.
    widget->setAutoFillBackground(true);
}

void CenterOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    // A frame 400 wide on an area 1920 wide that begins at x = 0 goes to x = 760.
    window->move(available.x() + (available.width() - frame.width()) / 2,
                 available.y() + (available.height() - frame.height()) / 2);
}

}  // namespace FormStyle
