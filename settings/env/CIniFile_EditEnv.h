#pragma once

#include "settings/env/CIniFile.h"

#include <QStringList>

// The notation editor's environment file "/KelEnv/Edit4.ini": the general preferences, the background
// theme, the default tie and slur widths, the tuplet defaults, the play set, the master volume, the play
// flags, auto save, the custom tool bar and the floating windows. It is opened only in application modes 1
// to 3. LoadEditEnv reads everything into the process-wide states; SaveEditEnv writes them back into the
// sections, and the object's destruction writes the file. The static operations work on the environment's
// temporary-files folder, and on nothing outside it.
class CIniFile_EditEnv : public CIniFile
{
public:
    static constexpr int kWrittenVersion = 420;
    // Buttons of the custom tool bar that are written at most.
    static constexpr int kMaxToolBarButtons = 100;

    CIniFile_EditEnv();
    ~CIniFile_EditEnv() override;

    void LoadEditEnv();
    void SaveEditEnv();
    int GetVersion() const { return m_nVersion; }

    // The start-up and exit points of the application: open the file, load or save, write. SaveAtExit is
    // false when the file could not be written (also in application mode 0, which keeps no editor file).
    static void LoadAtStartUp();
    static bool SaveAtExit();

    // The temporary-files folder: environment root + "/KelEnv/TempFiles".
    static CMString GetTempFolder();
    // Visible files: plain files, not links, whose names do not start with a dot; in name order.
    static bool HasTempFiles();
    static CMString GetTempFileAt(int index);
    static void ClearTempFiles();
    // Deletes the visible files of a folder; nothing unless the folder is the temporary-files folder or
    // lies inside it.
    static void DeleteFolderFiles(const CMString& folder);
    // Deletes one file of the temporary-files folder; a name with a path separator, "." or ".." deletes
    // nothing.
    static void DeleteTempFile(const CMString& name);

private:
    static QStringList VisibleFiles(const CMString& folder);

    void LoadGeneral();
    void LoadBackground();
    void LoadTuplet();
    void LoadDrumSet();
    void LoadPlayAndAutoSave();
    void SaveGeneral();
    void SaveBackground();
    void SaveCustomToolBar();
    void SaveFloatingPos();
    void SaveTuplet();
    void SavePlayAndAutoSave();

    int m_nVersion = 0;
};
