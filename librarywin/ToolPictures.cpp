/*
 * Paints small icons in code, each on its own transparent 16 x 16 pixmap. ToolPicture picks a case
 * and combines shared shapes (a page, a drum, an arrow) with lines and polygons of its own. Later
 * shapes cover earlier ones, so the order of the draw calls is part of each picture. The helpers
 * leave the painter's pen and brush changed, so a case sets its own again before it draws anything
 * further.
 */
#include "librarywin/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The top right corner is cut off by 4 units and two short lines mark the fold. Pen and brush stay
// changed on return.
void DrawPage(QPainter& p, const QRectF& r)
{
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - 4, r.top());
    page.lineTo(r.right(), r.top() + 4);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
    p.setPen(QPen(QColor(128, 128, 160), 1));
    // Starts below the fold and stops short of the bottom edge: a page from 0.5 to 12.5 gets lines
    // at 6.5, 8.5 and 10.5.
    for (qreal y = r.top() + 6; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A library: a short cylinder of records.
void DrawDrum(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal cap = 3;
    p.setPen(QPen(QColor(40, 40, 80), 1));
    p.setBrush(colour);
    QPainterPath body;
    body.moveTo(r.left(), r.top() + cap / 2);
    body.lineTo(r.left(), r.bottom() - cap / 2);
    // Angles run counter-clockwise from three o'clock, in degrees, so this follows the lower half
    // of the ellipse from the left side to the right. The path stays open at the top, where the
    // lid drawn next covers the edge.
    body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    body.lineTo(r.right(), r.top() + cap / 2);
    p.drawPath(body);
    p.setBrush(colour.lighter(140));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
    p.setBrush(Qt::NoBrush);
    const qreal mid = (r.top() + r.bottom()) / 2;
    // Unlike arcTo, drawArc counts in sixteenths of a degree, hence the factor 16.
    p.drawArc(QRectF(r.left(), mid - cap / 2, r.width(), cap), 180 * 16, 180 * 16);
}

// The two points must differ, because the direction is divided by their distance.
void DrawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    // The tip lies 2 beyond the end point, the base 3 behind it and 3 to either side. From (4, 13)
    // to (8, 10) the length is 5 and u is (0.8, -0.6), which puts the tip at (9.6, 8.8).
    head << to + u * 2 << to - u * 3 + n * 3 << to - u * 3 - n * 3;
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    p.drawPolygon(head);
}

}  // namespace

QPixmap ToolPicture(TToolPicture which)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor drum(70, 110, 200);
    const QColor green(0, 140, 40);
    switch (which) {
    case TToolPicture::Create:
        DrawDrum(p, QRectF(1.5, 3.5, 10, 11), drum);
        p.setPen(QPen(QColor(200, 150, 0), 1));
        p.setBrush(QColor(255, 220, 40));
        p.drawPolygon(QPolygonF{QPointF(12.5, 0.5), QPointF(13.7, 3.3), QPointF(15.5, 4), QPointF(13.7, 4.7),
                                QPointF(12.5, 7.5), QPointF(11.3, 4.7), QPointF(9.5, 4), QPointF(11.3, 3.3)});
        break;
    case TToolPicture::Open: {
        p.setPen(QPen(QColor(128, 96, 0), 1));
        p.setBrush(QColor(230, 190, 60));
        p.drawPolygon(QPolygonF{QPointF(0.5, 3.5), QPointF(5.5, 3.5), QPointF(7, 5), QPointF(13.5, 5),
                                QPointF(13.5, 14.5), QPointF(0.5, 14.5)});
        // The lighter front flap goes over the folder's back and shares its bottom edge.
        p.setBrush(QColor(255, 225, 110));
        p.drawPolygon(QPolygonF{QPointF(3, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 14.5), QPointF(0.5, 14.5)});
        break;
    }
    case TToolPicture::Close:
        DrawDrum(p, QRectF(1.5, 2.5, 10, 12), drum);
        p.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 8.5), QPointF(14.5, 13.5));
        p.drawLine(QPointF(14.5, 8.5), QPointF(9.5, 13.5));
        break;
    case TToolPicture::ImportFiles:
        DrawPage(p, QRectF(0.5, 0.5, 9, 12));
        DrawDrum(p, QRectF(8.5, 7.5, 7, 8), drum);
        DrawArrow(p, QPointF(4, 13), QPointF(8, 10), green);
        break;
    case TToolPicture::ImportLibrary:
        DrawDrum(p, QRectF(0.5, 0.5, 7, 8), drum.darker(130));
        DrawDrum(p, QRectF(8.5, 7.5, 7, 8), drum);
        DrawArrow(p, QPointF(3.5, 11), QPointF(7.5, 12), green);
        break;
    case TToolPicture::Edit: {
        DrawPage(p, QRectF(0.5, 0.5, 10, 14));
        // The pencil is drawn upright around the origin, then moved and turned 45 degrees
        // clockwise, so its point (0, 5.5) lands near (7.1, 12.9). The restore puts the
        // coordinates back.
        p.save();
        p.translate(11, 9);
        p.rotate(45);
        p.setPen(QPen(QColor(60, 40, 0), 1));
        p.setBrush(QColor(240, 200, 40));
        p.drawRect(QRectF(-1.8, -8, 3.6, 10));
        p.setBrush(QColor(240, 200, 160));
        p.drawPolygon(QPolygonF{QPointF(-1.8, 2), QPointF(1.8, 2), QPointF(0, 5.5)});
        p.restore();
        break;
    }
    case TToolPicture::Back: {
        const QColor blue(20, 70, 190);
        p.setPen(QPen(blue, 2.2, Qt::SolidLine, Qt::RoundCap));
        // Without this the open bend would be filled as an area.
        p.setBrush(Qt::NoBrush);
        QPainterPath bend;
        bend.moveTo(6, 5);
        bend.lineTo(10, 5);
        bend.cubicTo(15.5, 5, 15.5, 13, 10, 13);
        bend.lineTo(5, 13);
        p.drawPath(bend);
        p.setPen(QPen(blue, 1));
        p.setBrush(blue);
        p.drawPolygon(QPolygonF{QPointF(1, 5), QPointF(6.5, 0.8), QPointF(6.5, 9.2)});
        break;
    }
    case TToolPicture::PositionSearch: {
        // A corner of a board with two stones, under a magnifying glass.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 180, 80));
        p.drawRect(QRectF(0.5, 0.5, 11, 11));
        p.setPen(QPen(QColor(90, 60, 10), 1));
        for (const double v : {3.0, 6.5, 10.0}) {
            p.drawLine(QPointF(v, 0.5), QPointF(v, 11.5));
            p.drawLine(QPointF(0.5, v), QPointF(11.5, v));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(3, 3), 2.2, 2.2);
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::black, 0.7));
        p.drawEllipse(QPointF(6.5, 6.5), 2.2, 2.2);
        p.setPen(QPen(QColor(20, 70, 190), 1.6));
        // The lens stays unfilled so that the board shows through it.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(9.5, 9.5), 3.5, 3.5);
        p.setPen(QPen(QColor(20, 70, 190), 2.4, Qt::SolidLine, Qt::RoundCap));
        // The rim crosses the diagonal near 11.97, so the handle starts just outside it.
        p.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
        break;
    }
    }
    return pixmap;
}
