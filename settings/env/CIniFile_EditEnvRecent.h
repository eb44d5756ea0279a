#pragma once

#include "settings/env/CIniFile.h"

#include <QStringList>

// The recently opened files, "/KelEnv/Scan.ini": section "Recent File" with "Count" and "File%d_Name".
class CIniFile_EditEnvRecent : public CIniFile
{
public:
    // Files the list keeps at most.
    static constexpr int kMaxRecentFiles = 16;

    CIniFile_EditEnvRecent();
    ~CIniFile_EditEnvRecent() override;

    // The names 0 .. Count - 1 in index order, most recent first; empty names and repeats are left out.
    QStringList ReadRecentFiles();
    // Rewrites the section with the names in order, without empty names and repeats, at most
    // kMaxRecentFiles of them. The file is written when the object goes.
    void WriteRecentFiles(const QStringList& files);

    // Start-up and exit points: read the list; write it (false when the file could not be written).
    static QStringList LoadRecentFileList();
    static bool SaveRecentFileList(const QStringList& files);
};
