/*
 * Splits a name into lines for a given font and width. QTextLayout picks the breaks, then lines
 * still too wide are elided, and last the surplus lines are dropped.
 */
#include "view/NameLines.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace {

const QString Ellipsis = QString(QChar(0x2026));

// text cut so that it and a closing "…" fit width.
QString WithEllipsis(QString text, const QFontMetrics& metrics, int width)
{
    // If not even the ellipsis fits, the text runs empty and the ellipsis is returned alone.
    while (!text.isEmpty() && metrics.horizontalAdvance(text + Ellipsis) > width)
        text.chop(1);
    return text.trimmed() + Ellipsis;
}

}  // namespace

QStringList NameLines(const QString& name, const QFont& font, int width, int maxLines)
{
    const QString text = name.simplified();
    QStringList lines;
    if (text.isEmpty() || maxLines < 1)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words but not inside one, so a long word can overrun the width; the measuring
    // pass below catches it.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();

    const QFontMetrics metrics(font);
    for (QString& line : lines)
        if (metrics.horizontalAdvance(line) > width)
            line = WithEllipsis(line, metrics, width);
    if (lines.size() > maxLines) {
        // An ellipsis is added even to a line that fits, to show that more followed, but not
        // twice.
        const QString last = lines[maxLines - 1];
        lines = lines.mid(0, maxLines - 1);
        lines << (last.endsWith(Ellipsis) ? last : WithEllipsis(last, metrics, width));
    }
    return lines;
}
