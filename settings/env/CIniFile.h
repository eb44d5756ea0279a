#pragma once

#include "foundation/core/CMString.h"
#include "foundation/io/CMReadResult.h"

class CIniFileSection;

// One environment ini file held in memory as a list of sections, read whole when it is opened and written
// back whole by an explicit Save (or SaveIfModified) whose result the owner checks. Text form: per section a
// head line "[name]", its lines of key "=" value, the end line "[name_End]" and one empty line, each line
// ended by CR; the bytes are UTF-8. Section names compare exactly, keys and end markers without regard to
// case. Every file of the environment folder except the fretboard library derives from this class and only
// maps its records to sections and keys.
class CIniFile
{
public:
    // Largest file that Load accepts; environment files are a few kilobytes.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    CIniFile();
    // Opens the file of that name below the environment root (SetEnvFolder with user false).
    explicit CIniFile(const CMString& name);
    // Frees the sections. Changes not saved by then are lost: a save can fail, and only the owner can tell
    // the user.
    virtual ~CIniFile();

    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // For an object that holds no sections yet: clears the list and the modified flag, then opens the name.
    void Init(const CMString& name);

    // Opens a file: the path is the environment root followed by the name, or, with user set, the name
    // itself as a complete path. A name that would lead out of the environment root opens nothing and
    // leaves the path empty. Creates the folder tree and reads the file.
    virtual void SetEnvFolder(const CMString& name, bool user);
    virtual int GetInt(const CMString& section, const CMString& key, int nDefault);
    virtual CMString GetString(const CMString& section, const CMString& key, const CMString& strDefault);

    // The environment root: the user's application-data folder followed by "/EnvInfo".
    static CMString GetEnvRoot();
    // Creates the root and the whole folder tree below it; existing folders stay, failures are ignored.
    static void CreateEnvFolders();
    // True when the path, once cleaned, lies strictly inside the folder.
    static bool IsPathInside(const CMString& path, const CMString& folder);

    // Appends the sections of the file at the path. Failed when it cannot be opened or is too large; partial
    // when the text is damaged and the sections after the damage were dropped. The result is also kept for
    // GetLoadResult, so that whoever opened the file through a constructor can tell the user.
    CMReadResult Load();
    const CMReadResult& GetLoadResult() const { return m_loadResult; }
    // Appends the sections found in the text; stops at the first "[" without "]" or without its end marker
    // and keeps what was found before: then partial ("sections after the damage dropped") with the character
    // offset of that "[". Does not set the modified flag.
    CMReadResult ParseText(const CMString& text);
    // Writes the whole file through a temporary file that replaces the old one only when every byte was
    // written; false (the old file kept) otherwise. Leaves the modified flag as it was.
    bool Save();
    // Saves when the file was changed and then clears the modified flag; true when nothing needed saving.
    // A failed save leaves the flag set, so the owner may try again.
    bool SaveIfModified();
    // The file's text as Save writes it.
    CMString ToText() const;

    int GetSectionCount() const;
    CIniFileSection* GetSectionAt(int index) const;
    CIniFileSection* FindSection(const CMString& name) const;
    // Takes ownership; null is ignored. Does not set the modified flag.
    void AppendSection(CIniFileSection* section);
    void RemoveSection(const CMString& name);
    void RemoveAll();
    void SetModified(bool modified) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }

    CMString GetPath() const { return m_strPath; }
    bool FileExists() const;
    bool DeleteFile();

    int GetKeyCount(const CMString& section, const CMString& key) const;
    CMString GetStringAt(const CMString& section, const CMString& key, int index,
                         const CMString& strDefault) const;
    void RemoveKey(const CMString& section, const CMString& key, int index);
    void AddInt(const CMString& section, const CMString& key, int value);
    // An empty value appends nothing, but the section is created and the file counts as changed.
    void AddString(const CMString& section, const CMString& key, const CMString& value);
    bool ReplaceString(const CMString& section, const CMString& key, const CMString& value);
    bool ReplaceInt(const CMString& section, const CMString& key, int value);
    // Leaves the line with nothing behind "=".
    void ClearValue(const CMString& section, const CMString& key);

protected:
    void SetPath(const CMString& path) { m_strPath = path; }

private:
    CIniFileSection* FindOrAddSection(const CMString& name);

    CMString m_strPath;
    CIniFileSection* m_pFirstSection = nullptr;
    bool m_bModified = false;
    CMReadResult m_loadResult;
};
