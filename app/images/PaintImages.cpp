// Build-time program: paints the pictures of the main window into a folder and writes the resource list that
// compiles them into the application.
//
// Usage: cantivo_paint_images OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/images/*, OUTPUT_FOLDER/icons/*, OUTPUT_FOLDER/style/* and OUTPUT_FOLDER/images.qrc; exit status 1 when a
// picture could not be painted or written (a glyph missing from the music font, a full disk).

#include "app/images/ImagePainters.h"

#include "foundation/draw/MusicFonts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // Painting needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: cantivo_paint_images OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    if (!RegisterMusicFonts()) {
        std::fputs("cantivo_paint_images: the music fonts could not be registered\n", stderr);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("images")) || !out.mkpath(QStringLiteral("icons")) ||
        !out.mkpath(QStringLiteral("style"))) {
        std::fprintf(stderr, "cantivo_paint_images: cannot make the folders below %s\n", argv[1]);
        return 1;
    }

    QString list;
    QTextStream qrc(&list);
    qrc << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/Image/Resources\">\n";
    int nFailures = 0;
    for (const PaintedImage& picture : MainWindowImages()) {
        const QImage image = picture.paint();
        const QString path = out.filePath(picture.path);
        // The window icon is an icon file; every other picture is PNG data, whatever the case of its suffix.
        const QByteArray format = path.endsWith(QLatin1String(".ico")) ? "ico" : "png";
        QImageWriter writer(path, format);
        if (image.isNull() || !writer.write(image)) {
            std::fprintf(stderr, "cantivo_paint_images: %s could not be painted (%s)\n",
                         qPrintable(picture.path),
                         image.isNull() ? "nothing drawn or a glyph missing from the music font"
                                        : qPrintable(writer.errorString()));
            ++nFailures;
            continue;
        }
        qrc << "    <file>" << picture.path << "</file>\n";
    }
    qrc << "  </qresource>\n</RCC>\n";
    qrc.flush();

    QSaveFile file(out.filePath(QStringLiteral("images.qrc")));
    if (!file.open(QIODevice::WriteOnly) || file.write(list.toUtf8()) < 0 || !file.commit()) {
        std::fputs("cantivo_paint_images: cannot write images.qrc\n", stderr);
        return 1;
    }
    return nFailures == 0 ? 0 : 1;
}
