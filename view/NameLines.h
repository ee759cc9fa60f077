#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The lines a player's name takes in the narrow column beside the board: wrapped at spaces (and
// between Chinese characters), a word too wide for the column elided with "…", and when more
// lines are needed than maxLines the last one ends in "…".
QStringList NameLines(const QString& name, const QFont& font, int width, int maxLines);
