#include "ui/FileDrops.h"

#include <QMimeData>
#include <QUrl>

QStringList DroppedFiles(const QMimeData* data)
{
    QStringList names;
    if (data == nullptr || !data->hasUrls())
        return names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            names << url.toLocalFile();
    return names;
}

bool IsLibraryName(const QString& name)
{
    return name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}
