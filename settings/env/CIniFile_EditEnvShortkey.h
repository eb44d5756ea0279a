#pragma once

#include "settings/env/CIniFile.h"

#include <QVector>

// Keyboard shortcut sets of the two command tables (kind 0 menu commands, kind 1 edit commands) in sections
// "Menu Shortkey%d" and "Edit Shortkey%d" (by set number), the shortcuts the user changed ("Modified
// Shortkey", both kinds in one list) and the chosen option group. In set 0 of a kind, the changed
// shortcuts of that kind follow the set's own entries.
class CIniFile_EditEnvShortkey : public CIniFile
{
public:
    struct ModifiedShortkey
    {
        int nCommandID = 0;
        int nKeyCode = 0;
        int nModifyKey = 0;
        bool operator==(const ModifiedShortkey& other) const
        {
            return nCommandID == other.nCommandID && nKeyCode == other.nKeyCode &&
                   nModifyKey == other.nModifyKey;
        }
    };

    // Opens nothing.
    CIniFile_EditEnvShortkey();
    // Opens the file of that name below the environment root.
    explicit CIniFile_EditEnvShortkey(const CMString& name);
    ~CIniFile_EditEnvShortkey() override;

    static CMString GetSectionName(int kind, int set);
    int GetShortkeyCount(int kind, int set);
    int GetCommandID(int kind, int set, int index);
    int GetKeyCode(int kind, int set, int index);
    int GetModifyKey(int kind, int set, int index);
    int GetOptionGroupIndex();
    // Index in "Modified Shortkey" of the n-th changed shortcut of the kind, -1 when there are fewer.
    int FindModifiedShortkey(int kind, int n);

    void AddShortkeyCount(int kind, int set, int value);
    void AddCommandID(int kind, int set, int index, int value);
    void AddKeyCode(int kind, int set, int index, int value);
    void AddModifyKey(int kind, int set, int index, int value);
    void AddOptionGroupIndex(int value);
    bool ReplaceShortkeyCount(int kind, int set, int value);
    bool ReplaceCommandID(int kind, int set, int index, int value);
    bool ReplaceKeyCode(int kind, int set, int index, int value);
    bool ReplaceModifyKey(int kind, int set, int index, int value);
    bool ReplaceOptionGroupIndex(int value);
    void RemoveModifiedShortkeys();

    // The changed shortcuts in stored order, and their replacement.
    QVector<ModifiedShortkey> ReadModifiedShortkeys();
    void WriteModifiedShortkeys(const QVector<ModifiedShortkey>& shortkeys);

    // Start-up and exit points, on the shortcut file that the general preferences name.
    static QVector<ModifiedShortkey> LoadModifiedShortkeys();
    static bool SaveModifiedShortkeys(const QVector<ModifiedShortkey>& shortkeys);

private:
    int GetEntryValue(int kind, int set, int index, const char* format, int sectionDefault);
};
