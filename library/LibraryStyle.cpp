/*
 * Lists both families so that Qt tries them in order; the pixel size ignores screen DPI.
 */
#include "library/LibraryStyle.h"

#include <QStringList>

namespace LibraryStyle {

QFont FormFont(int pixelSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace LibraryStyle
