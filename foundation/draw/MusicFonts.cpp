#include "foundation/draw/MusicFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <atomic>
#include <mutex>

// The resources are compiled into a static library; its registration has to be pulled in by name, outside any
// namespace.
static void InitFontResources()
{
    Q_INIT_RESOURCE(cantivo_resources);
}

bool RegisterMusicFonts()
{
    // Every drawing context calls this before it measures anything, so after the first success the answer
    // costs one load.
    static std::atomic<bool> sRegistered{false};
    if (sRegistered.load(std::memory_order_acquire))
        return true;
    // The font database exists only in a GUI application; a later call, once there is one, registers.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;

    static std::mutex sMutex;
    const std::lock_guard<std::mutex> lock(sMutex);
    // Font ids of this process's registrations; -1 until a font was registered.
    static int sMusicFontId = -1;
    static int sFlagFontId = -1;

    InitFontResources();
    if (sMusicFontId < 0)
        sMusicFontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NeumalisSc.ttf"));
    if (sFlagFontId < 0)
        sFlagFontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NeumalisSce.ttf"));
    const bool bRegistered = sMusicFontId >= 0 && sFlagFontId >= 0;
    if (bRegistered)
        sRegistered.store(true, std::memory_order_release);
    return bRegistered;
}
