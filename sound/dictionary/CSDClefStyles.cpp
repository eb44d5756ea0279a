/*
 * Reads the clef records, each in fixed field order, into a list that the dictionary owns.
 */
#include "sound/dictionary/CSDClefStyles.h"

bool CSDClefStyle::Read(QIODevice* device)
{
    // The chain stops at the first failed read, and the fields after it keep their earlier values.
    return CSDKelDict::ReadString(device, &m_strTag) && CSDKelDict::ReadString(device, &m_strName) &&
           CSDKelDict::ReadString(device, &m_strId) && CSDKelDict::ReadInt(device, &m_nCode) &&
           CSDKelDict::ReadInt(device, &m_nMiddleLine) && CSDKelDict::ReadInt(device, &m_nReferenceLine) &&
           CSDKelDict::ReadInt(device, &m_nValue4) && CSDKelDict::ReadInt(device, &m_nValue5);
}

CSDClefStyles::~CSDClefStyles()
{
    // The base destructor cannot reach this override, so the records are freed here.
    Clear();
}

bool CSDClefStyles::ReadBody(QIODevice* device)
{
    // Three length bytes and five numbers at the least.
    return ReadRecordList(device, 23, m_styles, GetOwner());
}

void CSDClefStyles::Clear()
{
    DeleteRecords(m_styles);
}
