/*
 * Maps shortcuts, addressed by kind, set and index, to numbered keys of an INI file. The entry
 * getters see set 0 as two lists joined end to end: the set's own section, then the changed
 * shortcuts of that kind, which FindModifiedShortkey picks out of a section shared by both kinds.
 * The Add and Replace methods for entries reach only the set's own section. The changed shortcuts
 * are read and rewritten as one whole list, and the static pair does so on the file that the
 * preferences name.
 */
#include "settings/env/CIniFile_EditEnvShortkey.h"

#include "settings/prefs/CDlgPreference_General.h"
#include "settings/services/CEnvServices.h"

namespace {

const QString kModified = QStringLiteral("Modified Shortkey");
const QString kOptionGroup = QStringLiteral("Option Group Index");
const QString kOptionGroupKey = QStringLiteral("Option Group Index Key");
const QString kCount = QStringLiteral("Count");

CMString Key(const char* format, int index)
{
    return QString::asprintf(format, index);
}

} // namespace

CIniFile_EditEnvShortkey::CIniFile_EditEnvShortkey() = default;

CIniFile_EditEnvShortkey::CIniFile_EditEnvShortkey(const CMString& name) : CIniFile(name) {}

CIniFile_EditEnvShortkey::~CIniFile_EditEnvShortkey() = default;

// The set number follows the words directly: kind 1, set 2 gives "Edit Shortkey2". A kind other
// than 0 and 1 gives an empty name.
CMString CIniFile_EditEnvShortkey::GetSectionName(int kind, int set)
{
    if (kind == 0)
        return QStringLiteral("Menu Shortkey") + QString::number(set);
    if (kind == 1)
        return QStringLiteral("Edit Shortkey") + QString::number(set);
    return CMString();
}

// The shared section stores no kind, so an entry belongs to a kind when that kind's command table
// contains its id. Say entry 0 is in the table once, entry 1 not at all and entry 2 twice: n = 0
// gives 0, n = 1 and n = 2 both give 2, and n = 3 gives -1. n must be 0 or more, because a
// negative n would stop at the first entry with a nonzero id, whatever its kind.
int CIniFile_EditEnvShortkey::FindModifiedShortkey(int kind, int n)
{
    const CEnvServices* services = CEnvServices::Get();
    const int count = GetInt(kModified, kCount, 0);
    int matches = 0;
    for (int j = 0; j < count; ++j) {
        const int id = GetInt(kModified, Key("Shortkey%d_CommandID", j), 0);
        if (id == 0)
            continue;
        // An id that the table holds twice counts twice.
        const int occurrences = services->CountCommandInTable(kind, id);
        // matches counts the hits before entry j, so this entry covers n from matches to matches +
        // occurrences - 1. With no occurrence the range is empty and the search goes on.
        if (n < matches + occurrences)
            return j;
        matches += occurrences;
    }
    return -1;
}

int CIniFile_EditEnvShortkey::GetShortkeyCount(int kind, int set)
{
    int count = GetInt(GetSectionName(kind, set), kCount, 0);
    if (set == 0) {
        // Counts upwards until the search fails, so the total follows the same rule that
        // GetEntryValue uses to find the entries. Each round searches from the start again.
        for (int i = 0; FindModifiedShortkey(kind, i) >= 0; ++i)
            ++count;
    }
    return count;
}

// With 5 entries of its own, index 7 in set 0 means changed shortcut 2 of the kind. An index past
// both lists gives 0, whereas a key missing from a section gives sectionDefault, which is -1 for
// key code and modify key.
int CIniFile_EditEnvShortkey::GetEntryValue(int kind, int set, int index, const char* format,
                                            int sectionDefault)
{
    const CMString section = GetSectionName(kind, set);
    const int count = GetInt(section, kCount, 0);
    if (set == 0 && index >= count) {
        const int modified = FindModifiedShortkey(kind, index - count);
        return modified < 0 ? 0 : GetInt(kModified, Key(format, modified), sectionDefault);
    }
    return GetInt(section, Key(format, index), sectionDefault);
}

int CIniFile_EditEnvShortkey::GetCommandID(int kind, int set, int index)
{
    return GetEntryValue(kind, set, index, "Shortkey%d_CommandID", 0);
}

int CIniFile_EditEnvShortkey::GetKeyCode(int kind, int set, int index)
{
    return GetEntryValue(kind, set, index, "Shortkey%d_KeyCode", -1);
}

int CIniFile_EditEnvShortkey::GetModifyKey(int kind, int set, int index)
{
    return GetEntryValue(kind, set, index, "Shortkey%d_ModifyKey", -1);
}

int CIniFile_EditEnvShortkey::GetOptionGroupIndex()
{
    return GetInt(kOptionGroup, kOptionGroupKey, 0);
}

// In set 0 the changed shortcuts begin at this count, so it has to agree with the number of
// entries written to the section.
void CIniFile_EditEnvShortkey::AddShortkeyCount(int kind, int set, int value)
{
    AddInt(GetSectionName(kind, set), kCount, value);
}

void CIniFile_EditEnvShortkey::AddCommandID(int kind, int set, int index, int value)
{
    AddInt(GetSectionName(kind, set), Key("Shortkey%d_CommandID", index), value);
}

void CIniFile_EditEnvShortkey::AddKeyCode(int kind, int set, int index, int value)
{
    AddInt(GetSectionName(kind, set), Key("Shortkey%d_KeyCode", index), value);
}

void CIniFile_EditEnvShortkey::AddModifyKey(int kind, int set, int index, int value)
{
    AddInt(GetSectionName(kind, set), Key("Shortkey%d_ModifyKey", index), value);
}

void CIniFile_EditEnvShortkey::AddOptionGroupIndex(int value)
{
    AddInt(kOptionGroup, kOptionGroupKey, value);
}

bool CIniFile_EditEnvShortkey::ReplaceShortkeyCount(int kind, int set, int value)
{
    return ReplaceInt(GetSectionName(kind, set), kCount, value);
}

bool CIniFile_EditEnvShortkey::ReplaceCommandID(int kind, int set, int index, int value)
{
    return ReplaceInt(GetSectionName(kind, set), Key("Shortkey%d_CommandID", index), value);
}

bool CIniFile_EditEnvShortkey::ReplaceKeyCode(int kind, int set, int index, int value)
{
    return ReplaceInt(GetSectionName(kind, set), Key("Shortkey%d_KeyCode", index), value);
}

bool CIniFile_EditEnvShortkey::ReplaceModifyKey(int kind, int set, int index, int value)
{
    return ReplaceInt(GetSectionName(kind, set), Key("Shortkey%d_ModifyKey", index), value);
}

bool CIniFile_EditEnvShortkey::ReplaceOptionGroupIndex(int value)
{
    return ReplaceInt(kOptionGroup, kOptionGroupKey, value);
}

void CIniFile_EditEnvShortkey::RemoveModifiedShortkeys()
{
    RemoveSection(kModified);
}

// Entries with command id 0 are dropped, so a position in the result can be lower than the index
// FindModifiedShortkey returns for the same entry.
QVector<CIniFile_EditEnvShortkey::ModifiedShortkey> CIniFile_EditEnvShortkey::ReadModifiedShortkeys()
{
    QVector<ModifiedShortkey> shortkeys;
    const int count = GetInt(kModified, kCount, 0);
    for (int j = 0; j < count; ++j) {
        ModifiedShortkey entry;
        entry.nCommandID = GetInt(kModified, Key("Shortkey%d_CommandID", j), 0);
        entry.nKeyCode = GetInt(kModified, Key("Shortkey%d_KeyCode", j), -1);
        entry.nModifyKey = GetInt(kModified, Key("Shortkey%d_ModifyKey", j), -1);
        if (entry.nCommandID != 0)
            shortkeys << entry;
    }
    return shortkeys;
}

void CIniFile_EditEnvShortkey::WriteModifiedShortkeys(const QVector<ModifiedShortkey>& shortkeys)
{
    // The old section goes first, or keys of a longer earlier list would remain beside the new
    // ones.
    RemoveModifiedShortkeys();
    AddInt(kModified, kCount, shortkeys.size());
    for (int j = 0; j < shortkeys.size(); ++j) {
        AddInt(kModified, Key("Shortkey%d_CommandID", j), shortkeys.at(j).nCommandID);
        AddInt(kModified, Key("Shortkey%d_KeyCode", j), shortkeys.at(j).nKeyCode);
        AddInt(kModified, Key("Shortkey%d_ModifyKey", j), shortkeys.at(j).nModifyKey);
    }
}

namespace {

// The shortcut file the options name; a run that never read an edit environment names none and keeps its
// changed shortcuts in the default file.
CMString ShortkeyFileName()
{
    CMString name = CDlgPreference_General::GetState_ShortKeyFileName();
    if (name.isEmpty())
        name = QStringLiteral("/KelEnv/ShortKey/default.ini");
    return name;
}

} // namespace

QVector<CIniFile_EditEnvShortkey::ModifiedShortkey> CIniFile_EditEnvShortkey::LoadModifiedShortkeys()
{
    // The name is looked up anew at each call, so a load and a later save use the same file only
    // while the preference stays the same.
    CIniFile_EditEnvShortkey file(ShortkeyFileName());
    return file.ReadModifiedShortkeys();
}

bool CIniFile_EditEnvShortkey::SaveModifiedShortkeys(const QVector<ModifiedShortkey>& shortkeys)
{
    CIniFile_EditEnvShortkey file(ShortkeyFileName());
    file.WriteModifiedShortkeys(shortkeys);
    const bool saved = file.Save();
    // The result reports this one Save; with the flag cleared, the object's destruction makes no
    // second attempt.
    file.SetModified(false);
    return saved;
}
