#include "foundation/draw/MusicFonts.h"

#include <QFontDatabase>
#include <QString>

// The resources are compiled into a static library; its registration has to be pulled in by name, outside any
// namespace.
static void InitFontResources()
{
    Q_INIT_RESOURCE(cantivo_resources);
}

bool RegisterMusicFonts()
{
    // Font ids of this process's registrations; -1 until a font was registered.
    static int sMusicFontId = -1;
    static int sFlagFontId = -1;

    InitFontResources();
    if (sMusicFontId < 0)
        sMusicFontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NeumalisSc.ttf"));
    if (sFlagFontId < 0)
        sFlagFontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NeumalisSce.ttf"));
    return sMusicFontId >= 0 && sFlagFontId >= 0;
}
