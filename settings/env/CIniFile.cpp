#include "settings/env/CIniFile.h"

#include "foundation/io/CMFile.h"
#include "foundation/strings/CMStringList.h"
#include "settings/env/CIniFileSection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// String table 1 holds the names of the seven history folders at these ids.
constexpr int kFirstHistoryFolderId = 25;
constexpr int kHistoryFolderCount = 7;

} // namespace

CIniFile::CIniFile() = default;

CIniFile::CIniFile(const CMString& name)
{
    SetEnvFolder(name, false);
}

CIniFile::~CIniFile()
{
    RemoveAll();
}

void CIniFile::Init(const CMString& name)
{
    RemoveAll();
    m_bModified = false;
    SetEnvFolder(name, false);
}

CMString CIniFile::GetEnvRoot()
{
    return CMFile::GetSystemFolder(CMFile::kFolderEnvironment);
}

bool CIniFile::IsPathInside(const CMString& path, const CMString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString cleanFolder = QDir::cleanPath(folder);
    return QDir::cleanPath(path).startsWith(cleanFolder + QLatin1Char('/'));
}

void CIniFile::SetEnvFolder(const CMString& name, bool user)
{
    m_strPath.clear();
    if (user) {
        m_strPath = name;
    } else {
        const CMString root = GetEnvRoot();
        const CMString path = root + name;
        // A name from a stored preference or a caller could hold ".." and reach any file of the user.
        if (!IsPathInside(path, root))
            return;
        m_strPath = QDir::cleanPath(path);
    }
    CreateEnvFolders();
    Load();
}

void CIniFile::CreateEnvFolders()
{
    const CMString appData = CMFile::GetSystemFolder(CMFile::kFolderAppData);
    if (appData.isEmpty())
        return;
    CMFile::CreateFolder(appData);
    const CMString root = GetEnvRoot();
    CMFile::CreateFolder(root);

    const CMString env = root + QLatin1String("/KelEnv");
    const CMString temp = env + QLatin1String("/TempFiles");
    const CMString history = temp + QLatin1String("/History");
    QStringList folders = {
        env,
        env + QLatin1String("/Library"),
        env + QLatin1String("/MusicSymbols"),
        env + QLatin1String("/Rhythm"),
        env + QLatin1String("/Rhythm/Patterns"),
        env + QLatin1String("/Template"),
        env + QLatin1String("/ShortKey"),
        env + QLatin1String("/Theme"),
        env + QLatin1String("/Theme/TileImage"),
        env + QLatin1String("/Theme/NatureImage"),
        env + QLatin1String("/Theme/UserImage"),
        env + QLatin1String("/DrumTable"),
        temp,
        history,
    };
    for (int i = 0; i < kHistoryFolderCount; ++i)
        folders << history + LoadTableString(1, kFirstHistoryFolderId + i);
    folders << temp + QLatin1String("/OCR");
    for (const QString& folder : folders)
        CMFile::CreateFolder(folder);
}

CMReadResult CIniFile::Load()
{
    m_loadResult = CMReadResult::Failed(QStringLiteral("no file to read"));
    if (m_strPath.isEmpty())
        return m_loadResult;
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadResult = CMReadResult::Failed(QStringLiteral("file cannot be opened"));
        return m_loadResult;
    }
    if (file.size() > kMaxFileBytes) {
        m_loadResult = CMReadResult::Failed(QStringLiteral("file too large"));
        return m_loadResult;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    m_loadResult = ParseText(CMString::Decode8Bit(bytes.constData(), bytes.size()));
    return m_loadResult;
}

CMReadResult CIniFile::ParseText(const CMString& text)
{
    const auto damaged = [](int at) {
        return CMReadResult::Partial(QStringLiteral("sections after the damage dropped"), at);
    };
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            return CMReadResult::Ok();
        const int close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            return damaged(open);
        const CMString name = text.mid(open + 1, close - open - 1);
        const CMString marker = QLatin1Char('[') + name + QLatin1String("_End]");
        const int end = text.indexOf(marker, close + 1, Qt::CaseInsensitive);
        if (end < 0)
            return damaged(open);
        // The character behind "]" ends the head line.
        const int bodyStart = close + 2;
        auto* section = new CIniFileSection;
        section->SetName(name);
        if (end > bodyStart)
            section->SetBody(text.mid(bodyStart, end - bodyStart));
        AppendSection(section);
        pos = end + marker.size() + 1;
    }
    return CMReadResult::Ok();
}

CMString CIniFile::ToText() const
{
    CMString text;
    for (CIniFileSection* section = m_pFirstSection; section; section = section->GetNext())
        text += section->GetHeadLine() + section->GetBody() + section->GetEndLine();
    return text;
}

bool CIniFile::SaveIfModified()
{
    if (!m_bModified)
        return true;
    if (!Save())
        return false;
    m_bModified = false;
    return true;
}

bool CIniFile::Save()
{
    if (m_strPath.isEmpty())
        return false;
    QSaveFile file(m_strPath);
    // Unbuffered: a buffered QSaveFile reports success for a write the disk cut short (a full disk, a size
    // limit), and would then replace the old file by the truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = ToText().toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int CIniFile::GetSectionCount() const
{
    int count = 0;
    for (CIniFileSection* section = m_pFirstSection; section; section = section->GetNext())
        ++count;
    return count;
}

CIniFileSection* CIniFile::GetSectionAt(int index) const
{
    if (index < 0)
        return nullptr;
    CIniFileSection* section = m_pFirstSection;
    for (int i = 0; section && i < index; ++i)
        section = section->GetNext();
    return section;
}

CIniFileSection* CIniFile::FindSection(const CMString& name) const
{
    for (CIniFileSection* section = m_pFirstSection; section; section = section->GetNext()) {
        if (section->GetName() == name)
            return section;
    }
    return nullptr;
}

void CIniFile::AppendSection(CIniFileSection* section)
{
    if (!section)
        return;
    section->SetNext(nullptr);
    if (!m_pFirstSection) {
        m_pFirstSection = section;
        return;
    }
    CIniFileSection* last = m_pFirstSection;
    while (last->GetNext())
        last = last->GetNext();
    last->SetNext(section);
}

void CIniFile::RemoveSection(const CMString& name)
{
    CIniFileSection* previous = nullptr;
    for (CIniFileSection* section = m_pFirstSection; section; section = section->GetNext()) {
        if (section->GetName() == name) {
            if (previous)
                previous->SetNext(section->GetNext());
            else
                m_pFirstSection = section->GetNext();
            delete section;
            m_bModified = true;
            return;
        }
        previous = section;
    }
}

void CIniFile::RemoveAll()
{
    while (m_pFirstSection) {
        CIniFileSection* next = m_pFirstSection->GetNext();
        delete m_pFirstSection;
        m_pFirstSection = next;
    }
    m_bModified = true;
}

bool CIniFile::FileExists() const
{
    return !m_strPath.isEmpty() && CMFile::FileExists(m_strPath);
}

bool CIniFile::DeleteFile()
{
    return !m_strPath.isEmpty() && CMFile::Remove(m_strPath);
}

CIniFileSection* CIniFile::FindOrAddSection(const CMString& name)
{
    CIniFileSection* section = FindSection(name);
    if (!section) {
        section = new CIniFileSection;
        section->SetName(name);
        AppendSection(section);
    }
    return section;
}

int CIniFile::GetInt(const CMString& section, const CMString& key, int nDefault)
{
    const CIniFileSection* found = FindSection(section);
    return found ? found->GetInt(key, nDefault) : nDefault;
}

CMString CIniFile::GetString(const CMString& section, const CMString& key, const CMString& strDefault)
{
    const CIniFileSection* found = FindSection(section);
    return found ? found->GetString(key, strDefault) : strDefault;
}

int CIniFile::GetKeyCount(const CMString& section, const CMString& key) const
{
    const CIniFileSection* found = FindSection(section);
    return found ? found->GetKeyCount(key) : 0;
}

CMString CIniFile::GetStringAt(const CMString& section, const CMString& key, int index,
                               const CMString& strDefault) const
{
    const CIniFileSection* found = FindSection(section);
    return found ? found->GetStringAt(key, index, strDefault) : strDefault;
}

void CIniFile::RemoveKey(const CMString& section, const CMString& key, int index)
{
    CIniFileSection* found = FindSection(section);
    if (!found)
        return;
    m_bModified = true;
    found->RemoveKey(key, index);
}

void CIniFile::AddInt(const CMString& section, const CMString& key, int value)
{
    m_bModified = true;
    FindOrAddSection(section)->AddInt(key, value);
}

void CIniFile::AddString(const CMString& section, const CMString& key, const CMString& value)
{
    m_bModified = true;
    FindOrAddSection(section)->AddString(key, value);
}

bool CIniFile::ReplaceString(const CMString& section, const CMString& key, const CMString& value)
{
    CIniFileSection* found = FindSection(section);
    if (!found || !found->ReplaceString(key, value))
        return false;
    m_bModified = true;
    return true;
}

bool CIniFile::ReplaceInt(const CMString& section, const CMString& key, int value)
{
    return ReplaceString(section, key, QString::number(value));
}

void CIniFile::ClearValue(const CMString& section, const CMString& key)
{
    ReplaceString(section, key, CMString());
}
