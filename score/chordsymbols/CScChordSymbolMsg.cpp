#include "score/chordsymbols/CScChordSymbolMsg.h"

#include "score/chordsymbols/ChordNames.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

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

CMString CScChordSymbolMsg::GetChordString() const
{
    QString text = QString(QChar::fromLatin1(m_cRootKey)) + AccidentalText(m_nRootAcci) + m_suffix;
    if (m_cBaseKey)
        text += QLatin1Char('/') + QString(QChar::fromLatin1(m_cBaseKey)) + AccidentalText(m_nBaseAcci);
    return CMString(text);
}

void CScChordSymbolMsg::SetRootKeyChar(char key)
{
    ChangeMember<char>(this, kPropRootKey, m_cRootKey, key);
}

void CScChordSymbolMsg::SetRootAcci(char acci)
{
    ChangeMember<char>(this, kPropRootAcci, m_nRootAcci, acci);
}

void CScChordSymbolMsg::SetBaseKeyChar(char key)
{
    ChangeMember<char>(this, kPropBaseKey, m_cBaseKey, key);
}

void CScChordSymbolMsg::SetBaseAcci(char acci)
{
    ChangeMember<char>(this, kPropBaseAcci, m_nBaseAcci, acci);
}

void CScChordSymbolMsg::SetSuffixString(const CMString& suffix)
{
    if (suffix != m_suffix)
        ChangeMember<CMString>(this, kPropSuffix, m_suffix, suffix);
}

bool CScChordSymbolMsg::SetChordString(const CMString& text)
{
    ChordNameParts parts;
    const QByteArray bytes = text.toLatin1();
    if (!ParseChordName(bytes.constData(), &parts) || parts.cRoot < 'A' || parts.cRoot > 'G')
        return false;
    SetRootKeyChar(parts.cRoot);
    SetRootAcci(static_cast<char>(parts.nRootAccidental));
    SetSuffixString(CMString(parts.suffix));
    SetBaseKeyChar(parts.cBass);
    SetBaseAcci(static_cast<char>(parts.nBassAccidental));
    return true;
}

void CScChordSymbolMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScChordSymbolMsg*>(other)) {
        m_cRootKey = source->m_cRootKey;
        m_nRootAcci = source->m_nRootAcci;
        m_cBaseKey = source->m_cBaseKey;
        m_nBaseAcci = source->m_nBaseAcci;
        m_suffix = source->m_suffix;
        m_bCapo = source->m_bCapo;
    }
}

void CScChordSymbolMsg::SetProperty(int id, const void* value)
{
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
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScChordSymbolMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropRootKey:
        return ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_cRootKey));
    case kPropRootAcci:
        return ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_nRootAcci));
    case kPropBaseKey:
        return ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_cBaseKey));
    case kPropBaseAcci:
        return ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_nBaseAcci));
    case kPropSuffix:
        return m_suffix.Read(device, ScTagged::StringKind(context));
    case kPropCapo: {
        quint8 capo = 0;
        if (!ScStreamReadValue<quint8>(device, &capo))
            return false;
        m_bCapo = capo != 0;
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
    return CScObject::WriteProperties(device, context);
}
