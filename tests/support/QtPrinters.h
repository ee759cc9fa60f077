#pragma once

#include <QString>

#include <ostream>

// GoogleTest shows Qt texts as text, not as their code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
