#include "settings/env/CIniFileSection.h"

namespace {

const QChar kCR(13);

bool IsLineEnd(QChar ch)
{
    return ch == QChar(13) || ch == QChar(10);
}

// A value or key may not carry a line end: it would cut the line in two and could even open a section.
CMString OneLine(const CMString& text)
{
    CMString line = text;
    line.replace(QChar(13), QChar(' '));
    line.replace(QChar(10), QChar(' '));
    return line;
}

} // namespace

CIniFileSection::CIniFileSection() = default;

CIniFileSection::~CIniFileSection() = default;

int CIniFileSection::ValueToInt(const CMString& value)
{
    bool ok = false;
    const int n = value.toInt(&ok, 10);
    return ok ? n : 0;
}

int CIniFileSection::FindKeyLine(const CMString& key, int from) const
{
    if (key.isEmpty())
        return -1;
    const CMString sought = key + QLatin1Char('=');
    int pos = from;
    while (pos >= 0 && pos < m_strBody.size()) {
        pos = m_strBody.indexOf(sought, pos, Qt::CaseInsensitive);
        if (pos < 0)
            return -1;
        if (pos == 0 || IsLineEnd(m_strBody.at(pos - 1)))
            return pos;
        ++pos;
    }
    return -1;
}

int CIniFileSection::FindOccurrence(const CMString& key, int index) const
{
    if (index < 0)
        return -1;
    int pos = FindKeyLine(key, 0);
    for (int i = 0; i < index && pos >= 0; ++i)
        pos = FindKeyLine(key, pos + key.size() + 1);
    return pos;
}

int CIniFileSection::ValueEnd(int valueStart) const
{
    int end = valueStart;
    while (end < m_strBody.size() && !IsLineEnd(m_strBody.at(end)))
        ++end;
    return end;
}

CMString CIniFileSection::GetStringAt(const CMString& key, int index, const CMString& strDefault) const
{
    const int pos = FindOccurrence(key, index);
    if (pos < 0)
        return strDefault;
    const int start = pos + key.size() + 1;
    return m_strBody.mid(start, ValueEnd(start) - start);
}

CMString CIniFileSection::GetString(const CMString& key, const CMString& strDefault) const
{
    return GetStringAt(key, 0, strDefault);
}

int CIniFileSection::GetInt(const CMString& key, int nDefault) const
{
    const int pos = FindOccurrence(key, 0);
    if (pos < 0)
        return nDefault;
    return ValueToInt(GetStringAt(key, 0, CMString()));
}

int CIniFileSection::GetKeyCount(const CMString& key) const
{
    int count = 0;
    for (int pos = FindKeyLine(key, 0); pos >= 0; pos = FindKeyLine(key, pos + key.size() + 1))
        ++count;
    return count;
}

bool CIniFileSection::RemoveKey(const CMString& key, int index)
{
    const int pos = FindOccurrence(key, index);
    if (pos < 0)
        return false;
    int end = ValueEnd(pos + key.size() + 1);
    // The line end goes with the line: CR, LF or CR LF.
    if (end < m_strBody.size() && m_strBody.at(end) == kCR)
        ++end;
    if (end < m_strBody.size() && m_strBody.at(end) == QChar(10))
        ++end;
    m_strBody.remove(pos, end - pos);
    return true;
}

void CIniFileSection::AddInt(const CMString& key, int value)
{
    m_strBody += OneLine(key) + QLatin1Char('=') + QString::number(value) + kCR;
}

void CIniFileSection::AddString(const CMString& key, const CMString& value)
{
    if (value.isEmpty())
        return;
    m_strBody += OneLine(key) + QLatin1Char('=') + OneLine(value) + kCR;
}

bool CIniFileSection::ReplaceInt(const CMString& key, int value)
{
    return ReplaceString(key, QString::number(value));
}

bool CIniFileSection::ReplaceString(const CMString& key, const CMString& value)
{
    if (m_strBody.isEmpty())
        return false;
    const CMString oldValue = GetString(key, CMString());
    if (oldValue.isEmpty())
        return false;
    const CMString newValue = OneLine(value);
    bool replaced = false;
    for (int pos = FindKeyLine(key, 0); pos >= 0;) {
        const int start = pos + key.size() + 1;
        const int end = ValueEnd(start);
        if (m_strBody.mid(start, end - start) == oldValue) {
            m_strBody.replace(start, end - start, newValue);
            replaced = true;
            pos = FindKeyLine(key, start + newValue.size());
        } else {
            pos = FindKeyLine(key, end);
        }
    }
    return replaced;
}

bool CIniFileSection::NextValue(const CMString& key, CMString* value)
{
    int pos = FindKeyLine(key, m_nCursor);
    if (pos < 0 && m_nCursor > 0)
        pos = FindKeyLine(key, 0);
    if (pos < 0) {
        m_nCursor = 0;
        return false;
    }
    const int start = pos + key.size() + 1;
    const int end = ValueEnd(start);
    m_nCursor = end;
    *value = m_strBody.mid(start, end - start);
    return true;
}

CMString CIniFileSection::GetNextString(const CMString& key, const CMString& strDefault)
{
    CMString value;
    return NextValue(key, &value) ? value : strDefault;
}

int CIniFileSection::GetNextInt(const CMString& key, int nDefault)
{
    CMString value;
    return NextValue(key, &value) ? ValueToInt(value) : nDefault;
}

CMString CIniFileSection::GetHeadLine() const
{
    return QLatin1Char('[') + m_strName + QLatin1Char(']') + kCR;
}

CMString CIniFileSection::GetEndLine() const
{
    return QLatin1Char('[') + m_strName + QLatin1String("_End]") + kCR + kCR;
}
