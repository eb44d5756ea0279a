#pragma once

#include "foundation/core/CMString.h"

#include <QFileInfo>
#include <QList>
#include <QObject>

// Lists the plain files of one folder, one by one, in name order.
class CMFileFind : public QObject
{
public:
    CMFileFind();
    ~CMFileFind() override;

    // Lists the folder's files: hidden ones included, sub-folders and symbolic links left out, sorted by
    // name (exact code-unit order). No entry is current afterwards. True if at least one file was found.
    bool FindFiles(const CMString& folder);
    // Makes the next entry current; false, changing nothing, when there is none.
    bool FindNextFile();
    int GetCount() const { return m_Entries.size(); }

    // The current entry; empty when there is none.
    CMString GetFilePath() const;
    CMString GetFileName() const;
    // Its folder, without a trailing separator.
    CMString GetFolderPath() const;
    // Its name without the extension (from the last dot on, as CMFile::GetFileTitle).
    CMString GetFileTitle() const;
    bool IsDirectory() const { return false; }
    void Close() {}

private:
    const QFileInfo* Current() const;

    QList<QFileInfo> m_Entries;
    int m_nCurrent = -1;
    CMString m_strFolder;
};
