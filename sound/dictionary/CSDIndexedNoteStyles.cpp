/*
 * Reads note styles, each with a set of note heads whose codes and details lie apart in the file,
 * and answers whether a style contains a given head code. The dictionary owns the styles and frees
 * them in Clear.
 */
#include "sound/dictionary/CSDIndexedNoteStyles.h"

bool CSDNoteStyle::Read(QIODevice* device)
{
    if (!CSDKelDict::ReadString(device, &m_strTag) || !CSDKelDict::ReadString(device, &m_strName))
        return false;
    // The file gives the four codes first and their details after the flags.
    for (Head& head : m_heads) {
        if (!CSDKelDict::ReadInt(device, &head.nCode))
            return false;
    }
    if (!CSDKelDict::ReadInt(device, &m_nStyleValue))
        return false;
    for (quint8& flag : m_flags) {
        if (!CSDKelDict::ReadByte(device, &flag))
            return false;
    }
    for (Head& head : m_heads) {
        for (qint32& detail : head.details) {
            if (!CSDKelDict::ReadInt(device, &detail))
                return false;
        }
    }
    return true;
}

// A code of -1 marks a slot without a head, so asking for -1 answers false even when such a slot
// exists.
bool CSDNoteStyle::HasNoteHead(int code) const
{
    for (const Head& head : m_heads) {
        if (head.nCode != -1 && head.nCode == code)
            return true;
    }
    return false;
}

CSDIndexedNoteStyles::~CSDIndexedNoteStyles()
{
    Clear();
}

bool CSDIndexedNoteStyles::ReadBody(QIODevice* device)
{
    // In read order: two length bytes, four codes, the style value, the flag bytes, and 24 detail
    // numbers, six for each of the four heads; 123 bytes in all.
    return ReadRecordList(device, 2 + 16 + 4 + 5 + 96, m_styles, GetOwner());
}

void CSDIndexedNoteStyles::Clear()
{
    DeleteRecords(m_styles);
}
