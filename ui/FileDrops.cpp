#include "ui/FileDrops.h"

#include "ui/WidgetText.h"

#include <QMimeData>
#include <QUrl>

QStringList DroppedFiles(const QMimeData* data)
{
    QStringList names;
    if (data == nullptr || !data->hasUrls())
        return names;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // The path's percent escapes are the name's bytes: decoding them as UTF-8, as
        // toLocalFile does, would turn a name in another charset into replacement characters.
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        const QString host = url.host();
        if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            names << FromLocalName(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
        else
            names << url.toLocalFile();
    }
    return names;
}

QStringList CommandLineFiles(int argc, const char* const* argv)
{
    QStringList names;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i)
        names << FromLocalName(argv[i]);
    return names;
}

bool IsLibraryName(const QString& name)
{
    return name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}
