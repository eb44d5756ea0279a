#include "platform/sound/SystemSounds.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSound>

void Beep()
{
    // The alert goes through the windowing platform, which exists only once a GUI application does.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

bool PlaySoundFile(int nSound)
{
    const QString path = QDir::current().absoluteFilePath(QString::number(nSound));
    if (!QFileInfo(path).isFile())
        return false;
    // A short notification sound; with no sound device Qt drops it quietly.
    QSound::play(path);
    return true;
}
