#include "foundation/util/PlatformHelpers.h"

#include <QApplication>
#include <QDir>
#include <QSound>
#include <QStandardPaths>
#include <QFileInfo>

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

CMString GetDocumentsFolderName()
{
    return CMString(QStandardPaths::displayName(QStandardPaths::DocumentsLocation));
}

int GetFontCharset(const CMString& faceName)
{
    (void)faceName;
    return 0;
}

bool IsSingleByteChar(char ch, short nCharset)
{
    (void)ch;
    (void)nCharset;
    return true;
}

int PreparePrintPage()
{
    return 0;
}
