/*
 * Reads a three-level tree: the list reads ensembles, an ensemble reads its families, and a family
 * reads its instrument ids. Clearing or destroying an upper level frees the records below it.
 */
#include "sound/dictionary/CSDEnsembleList.h"

bool CSDEnsembleFamily::Read(QIODevice* device)
{
    qint32 count = 0;
    if (!CSDKelDict::ReadString(device, &m_strTag) || !CSDKelDict::ReadString(device, &m_strName) ||
        !CSDKelDict::ReadString(device, &m_strId) || !CSDKelDict::ReadSignedCount(device, 4, &count))
        return false;
    // ReadSignedCount has already refused a negative count and one needing more than the bytes
    // left, so a damaged count cannot cause a huge allocation here.
    m_instrumentIds.assign(count, -1);
    for (qint32& id : m_instrumentIds) {
        if (!CSDKelDict::ReadInt(device, &id))
            return false;
    }
    return CSDKelDict::ReadInt(device, &m_nLanguageWord);
}

CSDEnsemble::~CSDEnsemble()
{
    ClearFamilies();
}

bool CSDEnsemble::Read(QIODevice* device)
{
    if (!CSDKelDict::ReadString(device, &m_strTag) || !CSDKelDict::ReadString(device, &m_strName) ||
        !CSDKelDict::ReadString(device, &m_strId) || !CSDKelDict::ReadString(device, &m_strFamilyId) ||
        !CSDKelDict::ReadInt(device, &m_nInstrumentId))
        return false;
    // Three length bytes, a count and a language word at the least.
    if (!ReadRecordList(device, 11, m_families, m_pOwner))
        return false;
    // The language word comes after the nested families; leaving it unread would start the next
    // ensemble four bytes early.
    return CSDKelDict::ReadInt(device, &m_nLanguageWord);
}

void CSDEnsemble::ClearFamilies()
{
    DeleteRecords(m_families);
}

CSDEnsembleList::~CSDEnsembleList()
{
    Clear();
}

bool CSDEnsembleList::ReadBody(QIODevice* device)
{
    // Four length bytes, then the instrument id, the family count and the language word.
    return ReadRecordList(device, 4 + 12, m_ensembles, GetOwner());
}

void CSDEnsembleList::Clear()
{
    DeleteRecords(m_ensembles);
}
