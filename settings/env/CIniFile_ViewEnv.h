#pragma once

#include "settings/env/CIniFile.h"

// The view state of the notation editor, "/KelEnv/View.ini" (format version "3.01"): ruler, page view mode,
// edit state, edit tool window, zoom, play-position mode and the floating windows' positions, sizes and
// visibility. An override name, set once for the process, stores the state in another file of the same
// folder.
class CIniFile_ViewEnv : public CIniFile
{
public:
    static const char* const kVersion;
    static constexpr int kWindowKindCount = 28;

    // Opens nothing; LoadViewEnv and SaveViewEnv open the file.
    CIniFile_ViewEnv();
    ~CIniFile_ViewEnv() override;

    void LoadViewEnv();
    void SaveViewEnv();
    CMString GetVersion() const { return m_strVersion; }

    // The override file name is the prefix followed by string 35 of table 7; the version is written instead
    // of "3.01". A prefix that is not a plain file name (a path separator, "." or "..") is refused and
    // clears the override. An empty prefix clears it too.
    static void SetViewEnvOverride(const CMString& prefix, const CMString& version);
    static CMString GetOverrideName();

    // The points at which the score view host loads and saves the view state. SaveAtExit is false when the
    // file could not be written.
    static void LoadAtStartUp();
    static bool SaveAtExit();

private:
    void OpenByName();
    void LoadPreferences();
    void LoadFloatingPos();

    CMString m_strVersion;
};
