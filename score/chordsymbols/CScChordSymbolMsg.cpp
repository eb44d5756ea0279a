#include "score/chordsymbols/CScChordSymbolMsg.h"

#include "score/chordsymbols/ChordNames.h"
#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"
#include "settings/fretboard/CFretBoardData.h"

#include <algorithm>
#include <cstring>

namespace {

QString AccidentalText(char acci)
{
    return acci == 1 ? QStringLiteral("#") : acci == 2 ? QStringLiteral("b") : QString();
}

} // namespace

CScChordSymbolMsg::CScChordSymbolMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kChordSymbol);
}

CMString CScChordSymbolMsg::GetRootText() const
{
    return CMString(QString(QChar::fromLatin1(m_cRootKey)) + AccidentalText(m_nRootAcci));
}

CMString CScChordSymbolMsg::GetBaseText() const
{
    QString accidental = AccidentalText(m_nBaseAcci);
    if (m_nBaseAcci == 4)
        accidental = QStringLiteral("x");
    else if (m_nBaseAcci == 5)
        accidental = QStringLiteral("bb");
    return CMString(QString(QChar::fromLatin1(m_cBaseKey)) + accidental);
}

CMString CScChordSymbolMsg::GetChordText() const
{
    QString text = GetRootText();
    if (!QString(m_suffix).contains(QLatin1String("(major)"), Qt::CaseInsensitive))
        text += m_suffix;
    if (m_cBaseKey)
        text += QLatin1Char('/') + QString(GetBaseText());
    return CMString(text);
}

void CScChordSymbolMsg::SetRootKeyChar(char key)
{
    ForgetLayout();
    ChangeMember<char>(this, kPropRootKey, m_cRootKey, key);
}

void CScChordSymbolMsg::SetRootAcci(char acci)
{
    ForgetLayout();
    ChangeMember<char>(this, kPropRootAcci, m_nRootAcci, acci);
}

void CScChordSymbolMsg::SetBaseKeyChar(char key)
{
    ForgetLayout();
    ChangeMember<char>(this, kPropBaseKey, m_cBaseKey, key);
}

void CScChordSymbolMsg::SetBaseAcci(char acci)
{
    ForgetLayout();
    ChangeMember<char>(this, kPropBaseAcci, m_nBaseAcci, acci);
}

void CScChordSymbolMsg::SetSuffixString(const CMString& suffix)
{
    ForgetLayout();
    if (suffix != m_suffix)
        ChangeMember<CMString>(this, kPropSuffix, m_suffix, suffix);
}

bool CScChordSymbolMsg::SetChordText(const CMString& typed)
{
    CMString text = typed;
    const int rootLength = GetChordRootLength(text);
    if (rootLength == 0)
        return false;
    const CMString root = CMString(text.left(rootLength));
    CMString rest = CMString(text.mid(rootLength));
    CMString suffix;
    const int suffixLength = GetChordSuffixLength(rest);
    if (suffixLength > 0) {
        suffix = CMString(rest.left(suffixLength));
        rest = CMString(rest.mid(suffixLength));
    }
    const int bassLength = GetChordBassLength(rest);
    const CMString bass = CMString(rest.mid(1, bassLength));
    char letter = 0;
    char accidental = 0;
    ParseKeyName(root, &letter, &accidental);
    SetRootKeyChar(letter);
    SetRootAcci(accidental);
    SetSuffixString(suffix.isEmpty() ? CMString(QStringLiteral("(major)")) : suffix);
    ParseKeyName(bass, &letter, &accidental);
    SetBaseKeyChar(letter);
    SetBaseAcci(accidental);
    return true;
}

int CScChordSymbolMsg::SetAttribute(int code, int value, void* data)
{
    if (code != MakeActionCode("ChSS"))
        return CScObject::SetAttribute(code, value, data);
    const int word = data ? *static_cast<const int*>(data) : value;
    const int oldSize = word / 1000;
    // A staff that had no size gives no factor: the symbol stays where it is.
    if (oldSize >= 1)
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * (word % 1000) / oldSize));
    return 0;
}

void CScChordSymbolMsg::SetStringOfFrets(unsigned char strings)
{
    ForgetLayout();
    ChangeMember<unsigned char>(this, kPropStringOfFrets, m_nStringOfFrets,
                                std::min<unsigned char>(strings, kMaxFrameStrings));
}

void CScChordSymbolMsg::SetNumOfFrets(unsigned char frets)
{
    ForgetLayout();
    ChangeMember<unsigned char>(this, kPropNumOfFrets, m_nNumOfFrets, frets);
}

void CScChordSymbolMsg::SetFretBaseLineNo(unsigned char base)
{
    ForgetLayout();
    ChangeMember<unsigned char>(this, kPropFretBaseLineNo, m_nFretBaseLineNo, base);
}

void CScChordSymbolMsg::SetFingerPos(const unsigned char* bytes, int count)
{
    ForgetLayout();
    FingerBytes fingers = m_aFingerPos;
    for (int i = 0; bytes && i < std::min(count, kMaxFrameStrings); ++i)
        fingers[static_cast<size_t>(i)] = bytes[i];
    ChangeMember<FingerBytes>(this, kPropFingerPos, m_aFingerPos, fingers);
}

void CScChordSymbolMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScChordSymbolMsg*>(other)) {
        m_nStringOfFrets = source->m_nStringOfFrets;
        m_nNumOfFrets = source->m_nNumOfFrets;
        m_nFretBaseLineNo = source->m_nFretBaseLineNo;
        m_aFingerPos = source->m_aFingerPos;
        m_cRootKey = source->m_cRootKey;
        m_nRootAcci = source->m_nRootAcci;
        m_cBaseKey = source->m_cBaseKey;
        m_nBaseAcci = source->m_nBaseAcci;
        m_suffix = source->m_suffix;
        m_bCapo = source->m_bCapo;
        m_fret = source->m_fret;
        m_bHasFret = source->m_bHasFret;
        m_bFretLoadedFromFile = source->m_bFretLoadedFromFile;
    }
}

void CScChordSymbolMsg::ForgetLayout()
{
    // A change of the name or the diagram, an undone one too, makes the next drawing measure again.
    m_rcText = m_rcTextFret = CMRect();
    m_nNameWidth = -1;
}

void CScChordSymbolMsg::SetProperty(int id, const void* value)
{
    if (id >= kPropRootKey && id <= kPropFingerPos)
        ForgetLayout();
    switch (id) {
    case kPropRootKey:
        m_cRootKey = *static_cast<const char*>(value);
        break;
    case kPropRootAcci:
        m_nRootAcci = *static_cast<const char*>(value);
        break;
    case kPropBaseKey:
        m_cBaseKey = *static_cast<const char*>(value);
        break;
    case kPropBaseAcci:
        m_nBaseAcci = *static_cast<const char*>(value);
        break;
    case kPropSuffix:
        m_suffix = *static_cast<const CMString*>(value);
        break;
    case kPropStringOfFrets:
        m_nStringOfFrets = *static_cast<const unsigned char*>(value);
        break;
    case kPropNumOfFrets:
        m_nNumOfFrets = *static_cast<const unsigned char*>(value);
        break;
    case kPropFretBaseLineNo:
        m_nFretBaseLineNo = *static_cast<const unsigned char*>(value);
        break;
    case kPropFingerPos:
        m_aFingerPos = *static_cast<const FingerBytes*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

namespace {

// A chord letter: "A" to "H" (H is the German B); a bass may also be 0 (none).
bool IsChordKeyChar(qint8 value, bool zeroAllowed)
{
    return (zeroAllowed && value == 0) || (value >= 'A' && value <= 'H');
}

} // namespace

bool CScChordSymbolMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A damaged letter or accidental would spell a chord that cannot be transposed; the object is refused.
    qint8 value = 0;
    switch (static_cast<unsigned char>(tag)) {
    case kPropRootKey:
        if (!ScStreamReadValue<qint8>(device, &value) || !IsChordKeyChar(value, false))
            return false;
        m_cRootKey = value;
        return true;
    case kPropBaseKey:
        if (!ScStreamReadValue<qint8>(device, &value) || !IsChordKeyChar(value, true))
            return false;
        m_cBaseKey = value;
        return true;
    case kPropRootAcci:
    case kPropBaseAcci:
        if (!ScStreamReadValue<qint8>(device, &value) || value < 0 || value > 5)
            return false;
        (static_cast<unsigned char>(tag) == kPropRootAcci ? m_nRootAcci : m_nBaseAcci) = value;
        return true;
    case kPropSuffix:
        return m_suffix.Read(device, ScTagged::StringKind(context));
    case kPropCapo: {
        quint8 capo = 0;
        if (!ScStreamReadValue<quint8>(device, &capo))
            return false;
        m_bCapo = capo != 0;
        return true;
    }
    case kPropFretDiagram: {
        CFretDiagramInfo fret;
        CMString fingers;
        CMString arcs;
        qint8 base = 0;
        const int kind = ScTagged::StringKind(context);
        if (!ScStreamReadValue<qint8>(device, &fret.m_nFretsShown) ||
            !ScStreamReadValue<qint8>(device, &fret.m_nStrings) || !fingers.Read(device, kind) ||
            !arcs.Read(device, kind) || !ScStreamReadValue<qint8>(device, &base))
            return false;
        const QByteArray fingerBytes = fingers.toLatin1();
        const QByteArray arcBytes = arcs.toLatin1();
        // The fields end with a zero byte: longer texts are no diagram of ours.
        if (fingerBytes.size() >= CFretDiagramInfo::kTextSize || arcBytes.size() >= CFretDiagramInfo::kTextSize)
            return false;
        std::memcpy(fret.m_szFingers, fingerBytes.constData(), static_cast<size_t>(fingerBytes.size()));
        std::memcpy(fret.m_szArcs, arcBytes.constData(), static_cast<size_t>(arcBytes.size()));
        fret.m_cBase = static_cast<char>(base);
        m_fret = fret;
        m_bHasFret = true;
        m_bFretLoadedFromFile = true;
        return true;
    }
    case kPropStringOfFrets: {
        quint8 strings = 0;
        if (!ScStreamReadValue<quint8>(device, &strings) || strings > kMaxFrameStrings)
            return false;
        m_nStringOfFrets = strings;
        return true;
    }
    case kPropNumOfFrets:
        return ScStreamReadValue<quint8>(device, &m_nNumOfFrets);
    case kPropFretBaseLineNo:
        return ScStreamReadValue<quint8>(device, &m_nFretBaseLineNo);
    case kPropFingerPos: {
        quint8 count = 0;
        if (!ScStreamReadValue<quint8>(device, &count) || count > kMaxFrameStrings)
            return false;
        for (size_t i = 0; i < count; ++i) {
            if (!ScStreamReadValue<quint8>(device, &m_aFingerPos[i]))
                return false;
        }
        return true;
    }
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScChordSymbolMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!Write<qint8>(device, kPropRootKey, m_cRootKey) ||
        !Write<qint8>(device, kPropRootAcci, m_nRootAcci) ||
        (m_cBaseKey && (!Write<qint8>(device, kPropBaseKey, m_cBaseKey) ||
                        !Write<qint8>(device, kPropBaseAcci, m_nBaseAcci))) ||
        (!m_suffix.IsEmpty() && !ScTagged::WriteString(device, kPropSuffix, m_suffix)) ||
        (m_bCapo && !Write<quint8>(device, kPropCapo, 1)))
        return false;
    if (m_bHasFret) {
        if (!device->putChar(static_cast<char>(kPropFretDiagram)) ||
            !ScStreamWriteValue<qint8>(device, m_fret.m_nFretsShown) ||
            !ScStreamWriteValue<qint8>(device, m_fret.m_nStrings) ||
            !CMString(QString::fromLatin1(m_fret.m_szFingers)).Write(device) ||
            !CMString(QString::fromLatin1(m_fret.m_szArcs)).Write(device) ||
            !ScStreamWriteValue<qint8>(device, static_cast<qint8>(m_fret.m_cBase)))
            return false;
    }
    if ((m_nStringOfFrets != kMaxFrameStrings && !Write<quint8>(device, kPropStringOfFrets, m_nStringOfFrets)) ||
        (m_nNumOfFrets != 4 && !Write<quint8>(device, kPropNumOfFrets, m_nNumOfFrets)) ||
        (m_nFretBaseLineNo != 0 && !Write<quint8>(device, kPropFretBaseLineNo, m_nFretBaseLineNo)))
        return false;
    if (m_aFingerPos != FingerBytes{1, 1, 1, 1, 1, 1}) {
        if (!Write<quint8>(device, kPropFingerPos, static_cast<quint8>(kMaxFrameStrings)))
            return false;
        for (unsigned char finger : m_aFingerPos) {
            if (!ScStreamWriteValue<quint8>(device, finger))
                return false;
        }
    }
    return CScObject::WriteProperties(device, context);
}

bool CScChordSymbolMsg::SetFretFromLibrary(CFretBoardData* library)
{
    if (!library)
        return false;
    // The library names roots and basses by letter and accidental; a chord without bass is filed under " ".
    auto noteName = [](char letter, char acci) {
        QByteArray name(1, letter);
        if (acci == 1)
            name += '#';
        else if (acci == 2)
            name += 'b';
        return name;
    };
    const QByteArray suffix = m_suffix.toLatin1();
    const QByteArray root = noteName(m_cRootKey, m_nRootAcci);
    const QByteArray bass = m_cBaseKey ? noteName(m_cBaseKey, m_nBaseAcci) : QByteArray(" ");
    CFretDiagramInfo fret;
    unsigned char base = 0;
    if (!library->GetChordFrets(suffix.constData(), root.constData(), bass.constData(), 0, &fret.m_nFretsShown,
                                &fret.m_nStrings, fret.m_szFingers, fret.m_szArcs, &base))
        return false;
    fret.m_cBase = static_cast<char>(base);
    m_fret = fret;
    m_bHasFret = true;
    m_bFretLoadedFromFile = false;
    return true;
}

int GetKeyPitchClass(char letter, char acci)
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

CScChordSymbolMsg* CScChordSymbolMsg::PlaceInBar(CScObject* bar, const CMString& name, short time,
                                                 const CMPoint& offset)
{
    auto* list = qobject_cast<CScObjectList*>(bar);
    if (!list || !IsChordName(name))
        return nullptr;
    auto* chord = qobject_cast<CScChordSymbolMsg*>(CreateScObject(&CScChordSymbolMsg::staticMetaObject, bar));
    if (!chord)
        return nullptr;
    ChordNameParts parts;
    QString capo;
    if (ParseChordName(name.toLatin1().constData(), &parts)) {
        chord->SetRootKeyChar(parts.cRoot);
        chord->SetRootAcci(static_cast<char>(parts.nRootAccidental));
        chord->SetSuffixString(CMString(parts.suffix.isEmpty() ? QStringLiteral("(major)") : parts.suffix));
        chord->SetBaseKeyChar(parts.cBass);
        chord->SetBaseAcci(static_cast<char>(parts.nBassAccidental));
    } else if (ParseCapoChordName(name, &capo) && chord->SetChordText(CMString(capo))) {
        // The shape chord with the sounding chord in brackets after it, which the suffix keeps.
        chord->SetCapoChord(true);
    } else {
        chord->DestroyObject();
        return nullptr;
    }
    chord->SetFlag8(true);
    chord->SetFlag9(false);
    chord->SetTimePosition(time);
    chord->SetOffsetPoint(offset);
    CScScore* score = bar->GetScore();
    if (score && score->GetHeadFont())
        chord->SetColor(score->GetHeadFont()->GetColorChordSymbol(), true);
    list->AddSubObject(chord);
    return chord;
}
