/*
 * Reads and writes single values of a per-user QSettings store; the readers turn a missing or
 * unusable value into the fallback or an empty result.
 */
#include "ui/Settings.h"

#include <QVariant>

TSettings::TSettings()
    : FStore(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarvel-go"), QStringLiteral("tarvel-go"))
{
}

bool TSettings::Flag(const char* key, bool fallback) const
{
    // Compared as text because an INI file gives a saved bool back as a string; any other
    // spelling, such as "1", reads as fallback.
    const QString text = FStore.value(QLatin1String(key)).toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

int TSettings::Number(const char* key, int fallback, int low, int high) const
{
    bool ok = false;
    const int value = FStore.value(QLatin1String(key)).toString().toInt(&ok, 10);
    // A value outside the range is replaced, not clamped: with 1..10 and fallback 5, a stored 12
    // gives 5.
    return ok && value >= low && value <= high ? value : fallback;
}

QString TSettings::Text(const char* key) const
{
    const QVariant value = FStore.value(QLatin1String(key));
    return value.canConvert<QString>() ? value.toString() : QString();
}

QStringList TSettings::Texts(const char* key) const
{
    const QVariant value = FStore.value(QLatin1String(key));
    // A list of one entry may come back from the file as a plain string, which still converts to a
    // one-entry list.
    if (value.canConvert<QStringList>())
        return value.toStringList();
    return {};
}

QByteArray TSettings::Bytes(const char* key) const
{
    return FStore.value(QLatin1String(key)).toByteArray();
}

void TSettings::SetFlag(const char* key, bool value)
{
    FStore.setValue(QLatin1String(key), value);
}

void TSettings::SetNumber(const char* key, int value)
{
    FStore.setValue(QLatin1String(key), value);
}

void TSettings::SetText(const char* key, const QString& value)
{
    FStore.setValue(QLatin1String(key), value);
}

void TSettings::SetTexts(const char* key, const QStringList& value)
{
    FStore.setValue(QLatin1String(key), value);
}

void TSettings::SetBytes(const char* key, const QByteArray& value)
{
    FStore.setValue(QLatin1String(key), value);
}
