#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kit {

// A private folder that lives as long as the test and is removed afterwards.
class TempFolder
{
public:
    TempFolder() = default;
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace kit
