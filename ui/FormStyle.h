#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The look that the program's windows share.
namespace FormStyle {

// The windows' background and the background of their edit boxes.
inline const QColor Silver{0xC0, 0xC0, 0xC0};

// The face 宋体 at pixelSize pixels, falling back to the installed Chinese face where 宋体 is
// missing, as it is on most Linux desktops.
QFont FormFont(int pixelSize = 12);

// Gives widget the silver background.
void SetSilverBackground(QWidget* widget);

// Moves window to the centre of the screen it is on (or the primary screen).
void CenterOnScreen(QWidget* window);

}  // namespace FormStyle
