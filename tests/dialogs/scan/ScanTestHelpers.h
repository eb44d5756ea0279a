#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

// Runs the event loop until the signal comes or the time is up; true when it came.
template <typename Sender, typename Signal> bool WaitForSignal(Sender* sender, Signal signal, int timeoutMs)
{
    QEventLoop loop;
    bool bCame = false;
    QObject::connect(sender, signal, &loop, [&]() {
        bCame = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return bCame;
}

// SANE with its "test" backend only: a configuration folder whose dll.conf names nothing else, so no real
// scanner or network search takes part. SANE reads the folder's name once per process and keeps it, so one
// folder serves the whole test program and stays until it ends.
class SaneTestBackend
{
public:
    SaneTestBackend()
    {
        static QTemporaryDir* folder = []() {
            auto* dir = new QTemporaryDir;
            QFile dll(dir->filePath(QStringLiteral("dll.conf")));
            if (dll.open(QIODevice::WriteOnly))
                dll.write("test\n");
            qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir->path()));
            return dir;
        }();
        (void)folder;
    }
};
