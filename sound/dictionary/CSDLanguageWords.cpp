/*
 * Reads the language words as nested counted lists: the body holds words, and a word holds one
 * entry per language. DeleteRecords frees both levels, the entries going with their word's
 * destructor.
 */
#include "sound/dictionary/CSDLanguageWords.h"

bool CSDLanguage::Read(QIODevice* device)
{
    // Five strings take at least one length byte each, which gives the minimum of 5 for an entry
    // below.
    return CSDKelDict::ReadString(device, &m_strLanguage) && CSDKelDict::ReadString(device, &m_strName) &&
           CSDKelDict::ReadString(device, &m_strStaff) && CSDKelDict::ReadString(device, &m_strShort) &&
           CSDKelDict::ReadString(device, &m_strLong);
}

CSDLanguageWord::~CSDLanguageWord()
{
    DeleteRecords(m_entries);
}

bool CSDLanguageWord::Read(QIODevice* device)
{
    return CSDKelDict::ReadString(device, &m_strId) && CSDKelDict::ReadString(device, &m_strName) &&
           ReadRecordList(device, 5, m_entries, m_pOwner);
}

CSDLanguageWords::~CSDLanguageWords()
{
    Clear();
}

bool CSDLanguageWords::ReadBody(QIODevice* device)
{
    // The smallest word is two length bytes and a four-byte entry count, 6 bytes.
    return ReadRecordList(device, 2 + 4, m_words, GetOwner());
}

void CSDLanguageWords::Clear()
{
    DeleteRecords(m_words);
}
