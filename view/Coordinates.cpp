#include "view/Coordinates.h"

QString ColumnTitle(int column, TCoordinates form)
{
    if (form == TCoordinates::Classic)
        return QString::number(column + 1);
    // "I" is left out: on a board it is too easily read as "J" or "1".
    return QString(QChar(char16_t(u'A' + column + (column >= 8 ? 1 : 0))));
}

QString RowTitle(int row, TCoordinates form, int size)
{
    if (form == TCoordinates::Classic)
        return QString(QChar(char16_t(u'a' + row)));
    return QString::number(size - row);
}

QString PointName(int column, int row, TCoordinates form, int size)
{
    if (form == TCoordinates::Classic)
        return QStringLiteral("(%1,%2)").arg(ColumnTitle(column, form), RowTitle(row, form, size));
    return ColumnTitle(column, form) + RowTitle(row, form, size);
}
