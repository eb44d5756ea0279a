/*
 * Moves a list of file names between memory and one INI section. Reading and writing share one
 * clean-up, and the static pair wraps a single read or a single write in an object that lives only
 * for that call.
 */
#include "settings/env/CIniFile_EditEnvRecent.h"

#include "foundation/strings/CMStringList.h"

namespace {

// String table 1 entry of the recent-file file's name ("/Scan.ini").
constexpr int kRecentFileNameId = 35;

const QString kSection = QStringLiteral("Recent File");

// The first of several equal names stays, in its place: a, empty, b, a becomes a, b.
QStringList Cleaned(const QStringList& files)
{
    QStringList cleaned;
    for (const QString& file : files) {
        if (!file.isEmpty() && !cleaned.contains(file))
            cleaned << file;
    }
    return cleaned;
}

} // namespace

CIniFile_EditEnvRecent::CIniFile_EditEnvRecent()
    : CIniFile(QStringLiteral("/KelEnv") + LoadTableString(1, kRecentFileNameId))
{
}

CIniFile_EditEnvRecent::~CIniFile_EditEnvRecent() = default;

QStringList CIniFile_EditEnvRecent::ReadRecentFiles()
{
    const int count = GetInt(kSection, QStringLiteral("Count"), 0);
    QStringList files;
    for (int i = 0; i < count && i < kMaxRecentFiles; ++i)
        files << GetString(kSection, QString::asprintf("File%d_Name", i), CMString());
    return Cleaned(files);
}

void CIniFile_EditEnvRecent::WriteRecentFiles(const QStringList& files)
{
    // Cleaning comes before the cut, so empty names and repeats use up no places.
    const QStringList cleaned = Cleaned(files).mid(0, kMaxRecentFiles);
    // Without this, File%d_Name keys of a longer earlier list would stay behind.
    RemoveSection(kSection);
    AddInt(kSection, QStringLiteral("Count"), cleaned.size());
    for (int i = 0; i < cleaned.size(); ++i)
        AddString(kSection, QString::asprintf("File%d_Name", i), cleaned.at(i));
}

QStringList CIniFile_EditEnvRecent::LoadRecentFileList()
{
    CIniFile_EditEnvRecent file;
    return file.ReadRecentFiles();
}

bool CIniFile_EditEnvRecent::SaveRecentFileList(const QStringList& files)
{
    CIniFile_EditEnvRecent file;
    file.WriteRecentFiles(files);
    const bool saved = file.Save();
    // Cleared even after a failed Save, so that destroying the object does not write again.
    file.SetModified(false);
    return saved;
}
