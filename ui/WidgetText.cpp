#include "ui/WidgetText.h"

#include "record/Errors.h"
#include "record/Gb18030.h"

#include <QFile>

QString Shown(std::string_view text)
{
    return QString::fromStdString(Gb18030::ToUtf8(text));
}

std::string ToGb18030(const QString& text)
{
    return Gb18030::FromUtf8(text.toStdString());
}

std::string LocalName(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

QString ExtensionOf(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? name.mid(dot) : QString();
}

QString WithExtension(const QString& name, const QString& ext)
{
    return ExtensionOf(name).compare(ext, Qt::CaseInsensitive) == 0 ? name : name + ext;
}

int WholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError("'" + text.toStdString() + "' 不是有效的整数");
    return value;
}
