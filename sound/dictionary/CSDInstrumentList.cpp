/*
 * Reads the instrument definitions and derives staff properties from them. An instrument stores
 * only a stave type id; the class flags, the staff kind and the key signature answer come from
 * looking that id up through the owner at each call. The list owns its instruments and can collect
 * those that share a sound.
 */
#include "sound/dictionary/CSDInstrumentList.h"

#include "sound/dictionary/CSDStaveType.h"
#include "sound/dictionary/CSDSynthesizer.h"

bool CSDInstrument::Read(QIODevice* device)
{
    // The order of the chain is the file layout. The sound (m_nPatchID) comes late, after the
    // level and before the two flag bytes.
    return CSDKelDict::ReadString(device, &m_strTag) && CSDKelDict::ReadString(device, &m_strName) &&
           CSDKelDict::ReadInt(device, &m_nId) && CSDKelDict::ReadString(device, &m_strStaffName) &&
           CSDKelDict::ReadString(device, &m_strShortName) && CSDKelDict::ReadString(device, &m_strLongName) &&
           CSDKelDict::ReadString(device, &m_strBracketGroup) && CSDKelDict::ReadInt(device, &m_nHighest2) &&
           CSDKelDict::ReadInt(device, &m_nLowest2) && CSDKelDict::ReadInt(device, &m_nInnerHighest2) &&
           CSDKelDict::ReadInt(device, &m_nInnerLowest2) && CSDKelDict::ReadInt(device, &m_nStaveType) &&
           CSDKelDict::ReadInt(device, &m_nExtra) && CSDKelDict::ReadInt(device, &m_nStaves) &&
           CSDKelDict::ReadInt(device, &m_nClef) && CSDKelDict::ReadInt(device, &m_nOtherClef) &&
           CSDKelDict::ReadInt(device, &m_nThirdClef) && CSDKelDict::ReadString(device, &m_strGlissando) &&
           CSDKelDict::ReadInt(device, &m_nPartDiat) && CSDKelDict::ReadInt(device, &m_nPartChrom2) &&
           CSDKelDict::ReadInt(device, &m_nScoreDiat) && CSDKelDict::ReadInt(device, &m_nScoreChrom2) &&
           CSDKelDict::ReadInt(device, &m_nPan) && CSDKelDict::ReadInt(device, &m_nVolume) &&
           CSDKelDict::ReadInt(device, &m_nLevel) && CSDKelDict::ReadInt(device, &m_nPatchID) &&
           CSDKelDict::ReadByte(device, &m_nVoice) && CSDKelDict::ReadByte(device, &m_nNative) &&
           CSDKelDict::ReadInt(device, &m_nLanguageWord);
}

int CSDInstrument::GetStaveClassFlags() const
{
    // Without an owner there is nothing to look the id up in, so the result is the same as for an
    // unknown stave type.
    const CSDStaveType* type = m_pOwner ? m_pOwner->GetStaveTypeAt(m_nStaveType) : nullptr;
    if (!type)
        return 0;
    return type->GetStaveClass() | (IsNativeStave() ? CSDStaveType::kNativeClass : 0);
}

int CSDInstrument::GetStaffKind() const
{
    // The order of the tests decides when several class bits are set: pitched wins over
    // percussion, and so on down. The native bit matters only for one-line percussion, where it
    // turns 2 into 7.
    const int flags = GetStaveClassFlags();
    if (flags & CSDStaveType::kPitchedClass)
        return 0;
    if (flags & CSDStaveType::kPercussionClass)
        return 1;
    if (flags & CSDStaveType::kOneLinePercussionClass)
        return (flags & CSDStaveType::kNativeClass) ? 7 : 2;
    if (flags & CSDStaveType::kRhythmClass)
        return 3;
    if (flags & CSDStaveType::kNumberClass)
        return 4;
    // No known class bit, which includes an unknown stave type with flags 0, counts as pitched.
    return 0;
}

bool CSDInstrument::HasNoKeySignatures() const
{
    const CSDStaveType* type = m_pOwner ? m_pOwner->GetStaveTypeAt(m_nStaveType) : nullptr;
    // An unknown stave type therefore gives a pitched staff (kind 0) that shows no key signatures.
    return !type || !type->GetKeySignatures();
}

CSDInstrumentList::~CSDInstrumentList()
{
    Clear();
}

bool CSDInstrumentList::ReadBody(QIODevice* device)
{
    // Seven length bytes and 82 bytes of numbers.
    return ReadRecordList(device, 7 + 82, m_instruments, GetOwner());
}

void CSDInstrumentList::Clear()
{
    DeleteRecords(m_instruments);
}

bool CSDInstrumentList::GetInstrumentsByPatchID(int patchId, CSDRecordList<CSDInstrument>* found) const
{
    for (int i = 0; i < m_instruments.GetSize(); ++i) {
        // The found list borrows the pointers: this dictionary still owns the instruments, so the
        // caller must not delete them nor use them after Clear.
        if (m_instruments.GetAt(i)->GetPatchID() == patchId)
            found->Add(m_instruments.GetAt(i));
    }
    return found->GetSize() > 0;
}
