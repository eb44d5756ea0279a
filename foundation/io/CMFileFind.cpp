#include "foundation/io/CMFileFind.h"

#include "foundation/io/CMFile.h"

#include <QDir>
#include <algorithm>

CMFileFind::CMFileFind() : QObject(nullptr) {}

CMFileFind::~CMFileFind() = default;

bool CMFileFind::FindFiles(const CMString& folder)
{
    m_strFolder = folder;
    m_Entries.clear();
    m_nCurrent = -1;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QDir dir(folder);
    m_Entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    return !m_Entries.isEmpty();
}

bool CMFileFind::FindNextFile()
{
    if (m_nCurrent + 1 >= m_Entries.size())
        return false;
    ++m_nCurrent;
    return true;
}

const QFileInfo* CMFileFind::Current() const
{
    if (m_nCurrent < 0 || m_nCurrent >= m_Entries.size())
        return nullptr;
    return &m_Entries.at(m_nCurrent);
}

CMString CMFileFind::GetFilePath() const
{
    const QFileInfo* entry = Current();
    return entry ? entry->absoluteFilePath() : CMString();
}

CMString CMFileFind::GetFileName() const
{
    const QFileInfo* entry = Current();
    return entry ? entry->fileName() : CMString();
}

CMString CMFileFind::GetFolderPath() const
{
    const QFileInfo* entry = Current();
    return entry ? entry->absolutePath() : CMString();
}

CMString CMFileFind::GetFileTitle() const
{
    const QFileInfo* entry = Current();
    return entry ? CMFile::GetFileTitle(entry->fileName()) : CMString();
}
