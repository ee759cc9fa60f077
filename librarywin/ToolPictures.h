#pragma once

#include <QPixmap>

// The pictures of the library window's tool bar.
enum class TToolPicture { Create, Open, Close, ImportFiles, ImportLibrary, Edit, Back, PositionSearch };

// The picture, 16 x 16, painted: the window needs no picture files.
QPixmap ToolPicture(TToolPicture which);
