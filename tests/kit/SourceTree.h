#pragma once

#include <QDir>
#include <QString>

namespace kit {

// A file or folder of the source tree, by its path from the top folder ("resources/fonts/glyph-map.tsv"), so
// that no test depends on the folder it is started in.
inline QString SourcePath(const QString& relative)
{
    return QStringLiteral(CANTIVO_SOURCE_DIR "/") + relative;
}

// A file in the images folder of the build's test output (made when missing): pictures a test leaves for a
// look, and those of failed drawing tests.
inline QString OutputImagePath(const QString& name)
{
    const QString folder = QStringLiteral(CANTIVO_TEST_OUTPUT_DIR "/images");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

} // namespace kit
