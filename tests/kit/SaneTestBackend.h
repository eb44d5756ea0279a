#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace kit {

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

} // namespace kit
