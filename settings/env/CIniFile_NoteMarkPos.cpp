/*
 * Turns a mark number and a property name into one key of a single section. The public getters and
 * setters are thin wrappers around Get and Add, which build the key the same way, so a value is
 * found again under the name it was written with.
 */
#include "settings/env/CIniFile_NoteMarkPos.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("NoteMarkPos");
// Shared by the constructor and GetFilePath, so that both mean the same file.
const QString kFileName = QStringLiteral("/KelEnv/Library/NoteMarkDefPos.ini");

} // namespace

CIniFile_NoteMarkPos::CIniFile_NoteMarkPos() : CIniFile(kFileName) {}

CMString CIniFile_NoteMarkPos::GetFilePath()
{
    return QDir::cleanPath(GetEnvRoot() + kFileName);
}

CIniFile_NoteMarkPos::~CIniFile_NoteMarkPos() = default;

int CIniFile_NoteMarkPos::Get(int mark, const char* name)
{
    // Mark 3 with "NoteUpPos" reads the key "NoteMarkPos3_NoteUpPos". Because -1 stands for a
    // missing key, a stored -1 cannot be told apart from no entry.
    return GetInt(kSection, QString::asprintf("NoteMarkPos%d_", mark) + QLatin1String(name), -1);
}

void CIniFile_NoteMarkPos::Add(int mark, const char* name, int value)
{
    AddInt(kSection, QString::asprintf("NoteMarkPos%d_", mark) + QLatin1String(name), value);
}

// clang-format off
int CIniFile_NoteMarkPos::GetMarkDirectAuto(int mark) { return Get(mark, "MarkDirectAuto"); }
int CIniFile_NoteMarkPos::GetMarkDirectUp(int mark) { return Get(mark, "MarkDirectUp"); }
int CIniFile_NoteMarkPos::GetMarkDirectDown(int mark) { return Get(mark, "MarkDirectDown"); }
// The comparison matters: a missing key reads -1, which would turn into true if it were converted
// to bool directly.
bool CIniFile_NoteMarkPos::GetNotOverlap5Line(int mark) { return Get(mark, "NotOverlap5Line") > 0; }
bool CIniFile_NoteMarkPos::GetAlwaysOut5Line(int mark) { return Get(mark, "AlwaysOut5Line") > 0; }
int CIniFile_NoteMarkPos::Get5LineUpPos(int mark) { return Get(mark, "5LineUpPos"); }
int CIniFile_NoteMarkPos::Get5LineDownPos(int mark) { return Get(mark, "5LineDownPos"); }
int CIniFile_NoteMarkPos::GetNoteUpPos(int mark) { return Get(mark, "NoteUpPos"); }
int CIniFile_NoteMarkPos::GetNoteDownPos(int mark) { return Get(mark, "NoteDownPos"); }

void CIniFile_NoteMarkPos::AddMarkDirectAuto(int mark, int value) { Add(mark, "MarkDirectAuto", value); }
void CIniFile_NoteMarkPos::AddMarkDirectUp(int mark, int value) { Add(mark, "MarkDirectUp", value); }
void CIniFile_NoteMarkPos::AddMarkDirectDown(int mark, int value) { Add(mark, "MarkDirectDown", value); }
// Flags are stored as 1 or 0, which fits the "> 0" test of the getters.
void CIniFile_NoteMarkPos::AddNotOverlap5Line(int mark, bool value) { Add(mark, "NotOverlap5Line", value ? 1 : 0); }
void CIniFile_NoteMarkPos::AddAlwaysOut5Line(int mark, bool value) { Add(mark, "AlwaysOut5Line", value ? 1 : 0); }
void CIniFile_NoteMarkPos::Add5LineUpPos(int mark, int value) { Add(mark, "5LineUpPos", value); }
void CIniFile_NoteMarkPos::Add5LineDownPos(int mark, int value) { Add(mark, "5LineDownPos", value); }
void CIniFile_NoteMarkPos::AddNoteUpPos(int mark, int value) { Add(mark, "NoteUpPos", value); }
void CIniFile_NoteMarkPos::AddNoteDownPos(int mark, int value) { Add(mark, "NoteDownPos", value); }
// clang-format on
