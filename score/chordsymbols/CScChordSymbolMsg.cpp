#include "score/chordsymbols/CScChordSymbolMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

namespace {

// Letters are ASCII "A" to "H"; an accidental is 0..5 (3, the natural, is never stored on a root).
bool IsKeyChar(char letter, bool orNone)
{
    return (orNone && letter == 0) || (letter >= 'A' && letter <= 'H');
}

} // namespace

CScChordSymbolMsg::CScChordSymbolMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kChordSymbol);
}

void CScChordSymbolMsg::SetRootKeyChar(char letter)
{
    ChangeMember<char>(this, kPropRootKeyChar, m_cRootKeyChar, letter);
}

void CScChordSymbolMsg::SetRootAcci(char acci)
{
    ChangeMember<char>(this, kPropRootAcci, m_nRootAcci, acci);
}

void CScChordSymbolMsg::SetBaseKeyChar(char letter)
{
    ChangeMember<char>(this, kPropBaseKeyChar, m_cBaseKeyChar, letter);
}

void CScChordSymbolMsg::SetBaseAcci(char acci)
{
    ChangeMember<char>(this, kPropBaseAcci, m_nBaseAcci, acci);
}

void CScChordSymbolMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScChordSymbolMsg*>(other)) {
        m_cRootKeyChar = source->m_cRootKeyChar;
        m_nRootAcci = source->m_nRootAcci;
        m_cBaseKeyChar = source->m_cBaseKeyChar;
        m_nBaseAcci = source->m_nBaseAcci;
    }
}

void CScChordSymbolMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropRootKeyChar:
        m_cRootKeyChar = *static_cast<const char*>(value);
        break;
    case kPropRootAcci:
        m_nRootAcci = *static_cast<const char*>(value);
        break;
    case kPropBaseKeyChar:
        m_cBaseKeyChar = *static_cast<const char*>(value);
        break;
    case kPropBaseAcci:
        m_nBaseAcci = *static_cast<const char*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScChordSymbolMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    qint8 value = 0;
    switch (static_cast<unsigned char>(tag)) {
    case kPropRootKeyChar:
        if (!ScStreamReadValue<qint8>(device, &value) || !IsKeyChar(value, false))
            return false;
        m_cRootKeyChar = value;
        return true;
    case kPropBaseKeyChar:
        if (!ScStreamReadValue<qint8>(device, &value) || !IsKeyChar(value, true))
            return false;
        m_cBaseKeyChar = value;
        return true;
    case kPropRootAcci:
    case kPropBaseAcci:
        if (!ScStreamReadValue<qint8>(device, &value) || value < 0 || value > 5)
            return false;
        (static_cast<unsigned char>(tag) == kPropRootAcci ? m_nRootAcci : m_nBaseAcci) = value;
        return true;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScChordSymbolMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if ((m_cRootKeyChar != 0 && !Write<qint8>(device, kPropRootKeyChar, m_cRootKeyChar)) ||
        (m_nRootAcci != 0 && !Write<qint8>(device, kPropRootAcci, m_nRootAcci)) ||
        (m_cBaseKeyChar != 0 && !Write<qint8>(device, kPropBaseKeyChar, m_cBaseKeyChar)) ||
        (m_nBaseAcci != 0 && !Write<qint8>(device, kPropBaseAcci, m_nBaseAcci)))
        return false;
    return CScObject::WriteProperties(device, context);
}

int GetKeyCharSemitone(char letter, char acci)
{
    int semitone = 0;
    switch (letter) {
    case 'A':
        semitone = 9;
        break;
    case 'B':
    case 'H':
        semitone = 11;
        break;
    case 'D':
        semitone = 2;
        break;
    case 'E':
        semitone = 4;
        break;
    case 'F':
        semitone = 5;
        break;
    case 'G':
        semitone = 7;
        break;
    default:
        break;
    }
    switch (acci) {
    case 1:
        semitone += 1;
        break;
    case 2:
        semitone -= 1;
        break;
    case 4:
        semitone += 2;
        break;
    case 5:
        semitone -= 2;
        break;
    default:
        break;
    }
    if (semitone < 0)
        semitone += 12;
    return semitone % 12;
}

void SpellSemitone(int semitone, char* letter, char* acci, unsigned char keyKind)
{
    static const char kSharpLetters[12] = {'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B'};
    static const char kFlatLetters[12] = {'C', 'D', 'D', 'E', 'E', 'F', 'G', 'G', 'A', 'A', 'B', 'B'};
    static const bool kBlack[12] = {false, true,  false, true,  false, false,
                                    true,  false, true,  false, true,  false};
    const int i = ((semitone % 12) + 12) % 12;
    const bool sharps = keyKind == 1;
    if (letter)
        *letter = sharps ? kSharpLetters[i] : kFlatLetters[i];
    if (acci)
        *acci = kBlack[i] ? (sharps ? 1 : 2) : 0;
}
