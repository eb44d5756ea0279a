/*
 * Keeps named chord suffixes and their interval digits in an ini file below the environment root.
 * Opening drops what is held, checks the path, creates and fills a missing file, loads it, and
 * saves when built-in rows were added. Both sections share GetChord and AddChord and differ in the
 * section name passed. The row count is a key of its own, so whoever adds rows must also write the
 * count.
 */
#include "settings/env/CIniFile_Chord.h"

#include "foundation/io/CMFile.h"
#include "settings/services/CEnvServices.h"

#include <QDir>

namespace {

const QString kAllChord = QStringLiteral("All Chord");
const QString kUserChord = QStringLiteral("User Chord");

CMString Key(const char* format, int index)
{
    return QString::asprintf(format, index);
}

} // namespace

const char* const CIniFile_Chord::kFileName = "/KelEnv/Library/ChordInfo.ini";

CIniFile_Chord::CIniFile_Chord()
{
    LoadOrCreate(kFileName);
}

CIniFile_Chord::~CIniFile_Chord() = default;

bool CIniFile_Chord::LoadOrCreate(const CMString& name)
{
    RemoveAll();
    SetModified(false);
    const CMString root = GetEnvRoot();
    // Checked before any folder or file is made. On refusal the path is emptied, so the object no
    // longer points at the file it held before.
    if (!IsPathInside(root + name, root)) {
        SetPath(CMString());
        return false;
    }
    SetPath(QDir::cleanPath(root + name));
    const bool create = !FileExists();
    if (create) {
        CreateEnvFolders();
        CMFile::TestCreate(GetPath());
        RemoveAll();
        AddBuiltInChords();
    }
    // The new file is empty until the defaults are saved, so loading it adds nothing to them.
    if (!Load().IsUsable())
        return false;
    // Earlier builds knew no suffixes and wrote a library without them, which names no chord: it gets the
    // built-in rows, the user's own section kept.
    bool repaired = false;
    // A missing Count reads as 0. A library just created has its rows already, and with no
    // definitions to offer the file is left as it is.
    if (!create && GetAllChordCount() <= 0 && CEnvServices::Get()->GetChordDefCount() > 0) {
        RemoveSection(kAllChord);
        AddBuiltInChords();
        repaired = true;
    }
    return !(create || repaired) || SaveIfModified();
}

void CIniFile_Chord::AddBuiltInChords()
{
    const CEnvServices* services = CEnvServices::Get();
    const int count = services->GetChordDefCount();
    // Both callers empty the section first, so rows 0 to count - 1 stand there once.
    AddAllChordCount(count);
    for (int i = 0; i < count; ++i)
        AddAllChord(i, services->GetChordDefName(i), services->GetChordDefKeyNum(i));
}

int CIniFile_Chord::GetAllChordCount()
{
    return GetInt(kAllChord, QStringLiteral("Count"), 0);
}

int CIniFile_Chord::GetUserChordCount()
{
    return GetInt(kUserChord, QStringLiteral("Count"), 0);
}

bool CIniFile_Chord::GetChord(const CMString& section, int index, CMString* name, int* keyNum)
{
    const CMString text = GetString(section, Key("Name%d", index), CMString());
    int digits = -1;
    if (!text.isEmpty())
        digits = GetInt(section, Key("KeyNum%d", index), -1);
    // Both outputs are written even on failure: a missing name gives an empty text and -1, a name
    // without digits gives the name and -1.
    if (name)
        *name = text;
    if (keyNum)
        *keyNum = digits;
    return !text.isEmpty() && digits != -1;
}

bool CIniFile_Chord::GetAllChord(int index, CMString* name, int* keyNum)
{
    return GetChord(kAllChord, index, name, keyNum);
}

bool CIniFile_Chord::GetUserChord(int index, CMString* name, int* keyNum)
{
    return GetChord(kUserChord, index, name, keyNum);
}

void CIniFile_Chord::AddAllChordCount(int count)
{
    AddInt(kAllChord, QStringLiteral("Count"), count);
}

void CIniFile_Chord::AddUserChordCount(int count)
{
    AddInt(kUserChord, QStringLiteral("Count"), count);
}

void CIniFile_Chord::AddChord(const CMString& section, int index, const CMString& name, int keyNum)
{
    // Index 3 gives "Name3" and "KeyNum3", the pair GetChord reads back.
    AddString(section, Key("Name%d", index), name);
    AddInt(section, Key("KeyNum%d", index), keyNum);
}

void CIniFile_Chord::AddAllChord(int index, const CMString& name, int keyNum)
{
    AddChord(kAllChord, index, name, keyNum);
}

void CIniFile_Chord::AddUserChord(int index, const CMString& name, int keyNum)
{
    AddChord(kUserChord, index, name, keyNum);
}
