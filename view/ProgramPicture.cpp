#include "view/ProgramPicture.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace ProgramPicture {

void Paint(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One device pixel in the design's units, for lines that must not fade away when scaled down.
    const qreal scale = std::max(painter.transform().m11(), 1e-6);
    const qreal pixel = 1.0 / scale;
    painter.fillRect(QRectF(0, 0, DesignSize, DesignSize), QColor(240, 176, 0));
    // Below half size a full pixel of grid would drown the stones; a lighter line keeps the board.
    painter.setPen(QPen(Qt::black, std::max(1.0, (scale < 0.5 ? 0.6 : 1.0) * pixel)));
    for (int i = 0; i < 4; ++i) {
        const int at = 8 + i * 16;
        painter.drawLine(QPointF(at, 8), QPointF(at, 63));
        painter.drawLine(QPointF(8, at), QPointF(63, at));
    }
    painter.setPen(QPen(Qt::black, std::max(2.0, pixel)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, 1, 62, 62));
    auto stone = [&painter](QPointF centre, QColor light, QColor dark) {
        QRadialGradient shade(centre - QPointF(3, 3), 9);
        shade.setColorAt(0, light);
        shade.setColorAt(1, dark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawEllipse(centre, 7.5, 7.5);
    };
    stone(QPointF(24, 24), QColor(110, 110, 110), Qt::black);
    stone(QPointF(40, 40), Qt::white, QColor(190, 190, 190));
    stone(QPointF(40, 24), QColor(110, 110, 110), Qt::black);
    painter.restore();
}

QImage Image(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.scale(qreal(size) / DesignSize, qreal(size) / DesignSize);
    Paint(painter);
    return picture;
}

}  // namespace ProgramPicture
