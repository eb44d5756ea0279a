#pragma once

#include "kit/TempFolder.h"

#include <QByteArray>
#include <QFile>

namespace kit {

// While it lives, the program finds no temporary folder of its own: TMPDIR names a folder below a plain
// file, which nobody, root included, can create.
class NoTemporaryFolder
{
public:
    NoTemporaryFolder()
        : m_hadTmpDir(qEnvironmentVariableIsSet("TMPDIR"))
        , m_oldTmpDir(qgetenv("TMPDIR"))
    {
        QFile blocker(m_base.file(QStringLiteral("blocker")));
        if (blocker.open(QIODevice::WriteOnly))
            blocker.close();
        qputenv("TMPDIR", QFile::encodeName(m_base.file(QStringLiteral("blocker/tmp"))));
    }
    ~NoTemporaryFolder()
    {
        if (m_hadTmpDir)
            qputenv("TMPDIR", m_oldTmpDir);
        else
            qunsetenv("TMPDIR");
    }
    NoTemporaryFolder(const NoTemporaryFolder&) = delete;
    NoTemporaryFolder& operator=(const NoTemporaryFolder&) = delete;

private:
    TempFolder m_base;
    bool m_hadTmpDir;
    QByteArray m_oldTmpDir;
};

} // namespace kit
