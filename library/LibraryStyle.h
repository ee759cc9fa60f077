#pragma once

#include <QFont>

// The look the library's windows share with the rest of the program: the face 宋体 at 12
// pixels, with the installed Chinese face where 宋体 is missing.
namespace LibraryStyle {

QFont FormFont(int pixelSize = 12);

}  // namespace LibraryStyle
