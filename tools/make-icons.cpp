// make-icons OUT: writes the desktop icons into OUT as the hicolor theme lays them out,
// OUT/hicolor/NxN/apps/tarvel-go.png at each size and OUT/hicolor/scalable/apps/tarvel-go.svg,
// all drawn by the program's own picture code. The build runs it; the install copies OUT.

#include "view/ProgramPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WritePng(const QString& folder, int size)
{
    const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
    return QDir().mkpath(dir) && ProgramPicture::Image(size).save(dir + QStringLiteral("/tarvel-go.png"), "PNG");
}

bool WriteSvg(const QString& folder)
{
    const QString dir = folder + QStringLiteral("/hicolor/scalable/apps");
    if (!QDir().mkpath(dir))
        return false;
    QSvgGenerator svg;
    svg.setFileName(dir + QStringLiteral("/tarvel-go.svg"));
    svg.setSize(QSize(ProgramPicture::DesignSize, ProgramPicture::DesignSize));
    svg.setViewBox(QRect(0, 0, ProgramPicture::DesignSize, ProgramPicture::DesignSize));
    svg.setTitle(QStringLiteral("Tarvel围棋"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    ProgramPicture::Paint(painter);
    return painter.end();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons OUT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int size : Sizes) {
        if (!WritePng(folder, size)) {
            std::fprintf(stderr, "make-icons: cannot write the %dx%d icon under %s\n", size, size, argv[1]);
            return 1;
        }
    }
    if (!WriteSvg(folder)) {
        std::fprintf(stderr, "make-icons: cannot write the scalable icon under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
