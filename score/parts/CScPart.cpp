/*
 * Keeps one part of a score: its names, sound, key range and transpositions, its staves as
 * sub-objects, and a multi-node list held beside them. Edits go through setters that record the
 * change, while SetProperty stores the same property ids straight into the members. Those ids are
 * also the stream tags of WriteProperties and ReadProperty, so renumbering one makes existing
 * files unreadable. Writing leaves out values at their default, and ReadProperty converts the
 * older stream forms as it meets them. Each path that changes the program either looks the synth
 * patch up again or copies the patch along with it.
 */
#include "score/parts/CScPart.h"

#include "foundation/core/Colors.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadView.h"

#include <QIODevice>

namespace {

// Without a stream context the data counts as being in the current write version, so the reader
// does not apply the conversions meant for old files by mistake.
unsigned short StreamVersion(void* context)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    return streamContext ? streamContext->nVersion : CScStreamContext::kWriteVersion;
}

// The second header byte tells CMString::Read how the text is encoded; without a context the kind
// is 0.
int StringEncodingKind(void* context)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    return streamContext ? streamContext->nHeaderBytes[1] : 0;
}

// A tag takes one byte. Values above 127 may turn negative in a plain char, which is why
// ReadProperty casts the tag back to unsigned char before comparing.
bool PutTag(QIODevice* device, int tag)
{
    return device->putChar(static_cast<char>(tag));
}

// Callers name T explicitly because it fixes the width in the stream: quint8 takes one byte,
// qint16 two. The matching case of ReadProperty must read the same type, or every tag after it is
// read from the wrong position.
template <typename T> bool WriteTagged(QIODevice* device, int tag, T value)
{
    return PutTag(device, tag) && ScStreamWriteValue<T>(device, value);
}

// The text follows its tag directly; a failed tag stops the text from being written.
bool WriteTaggedString(QIODevice* device, int tag, const CMString& text)
{
    return PutTag(device, tag) && text.Write(device);
}

// Whether the score is viewed transposed (the switch of its view settings).
bool IsViewedTransposed(CScScore* score)
{
    // The score is not tested here, so callers must rule out null first. A score without view
    // settings counts as not transposed.
    CScScoreHeadView* view = score->GetHeadView();
    return view && view->IsViewTransScore();
}

// Old streams had no percussion bracket group: their groups from that index on shift up by one.
constexpr unsigned char kPercussionBracketGroup = 3;
// Old streams name the percussion kit with this preset byte.
constexpr unsigned char kOldPercussionPreset = 128;

} // namespace

// The program starts as the patch of preset 0, the same value WriteProperties treats as the
// default and leaves out. Changing it here alone would make files without a program tag load with
// another sound.
CScPart::CScPart(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kPart);
    m_nProgramNo = static_cast<short>(ScSoundCatalogue::GetPresetPatchID(0));
    UpdateSynthPatch();
    // This list is not one of the sub-objects, which are the staves. It therefore needs its own
    // step wherever the part deletes, writes, reads, renumbers or checks its contents.
    m_pMultiNodeList = new CScMultiNodeList(this);
    // The first GetSynthPatch looks the patch up again for the device in use then.
    m_nSynthDeviceIndex = -1;
}

CScPart::~CScPart()
{
    delete m_pMultiNodeList;
}

// ---- recorded setters
// ------------------------------------------------------------------------------------------

void CScPart::SetPartName(const CMString& name)
{
    ChangeMember<CMString>(this, kPropPartName, m_strPartName, name);
}

void CScPart::SetAbbrevName(const CMString& name)
{
    ChangeMember<CMString>(this, kPropAbbrevName, m_strAbbrevName, name);
}

void CScPart::SetPartOption(unsigned char option)
{
    ChangeMember<unsigned char>(this, kPropPartOption, m_nPartOption, option);
}

void CScPart::SetProgramNo(short program)
{
    // An unchanged program leaves no record and spares the patch lookup.
    if (program == m_nProgramNo)
        return;
    ChangeMember<short>(this, kPropProgramNo, m_nProgramNo, program);
    // Must follow the change, because the lookup takes no argument and works from the stored
    // program.
    UpdateSynthPatch();
}

// Sets the semitones only. The matching diatonic steps are a property of their own, set by
// SetPartDiat, so a caller that changes the interval has to set both.
void CScPart::SetPartTranspose(char semitones)
{
    ChangeMember<char>(this, kPropPartTranspose, m_nPartTranspose, semitones);
}

void CScPart::SetMidiKeyRange(int lowest, int highest)
{
    const auto low = static_cast<unsigned char>(lowest);
    const auto high = static_cast<unsigned char>(highest);
    // The two ends have separate property ids, so one call can leave two recorded changes.
    ChangeMember<unsigned char>(this, kPropLowestMidiKey, m_nLowestMidiKey, low);
    ChangeMember<unsigned char>(this, kPropHighestMidiKey, m_nHighestMidiKey, high);
}

void CScPart::SetInstrumentID(short id)
{
    ChangeMember<short>(this, kPropInstrumentID, m_nInstrumentID, id);
}

void CScPart::SetBracketGroupID(unsigned char group)
{
    ChangeMember<unsigned char>(this, kPropBracketGroupID, m_nBracketGroupID, group);
}

void CScPart::SetPartDiat(char steps)
{
    ChangeMember<char>(this, kPropPartDiat, m_nPartDiat, steps);
}

void CScPart::SetScoreTranspose(char semitones)
{
    ChangeMember<char>(this, kPropScoreTranspose, m_nScoreTranspose, semitones);
}

void CScPart::SetScoreDiat(char steps)
{
    ChangeMember<char>(this, kPropScoreDiat, m_nScoreDiat, steps);
}

void CScPart::SetScannedName(const CMString& name)
{
    ChangeMember<CMString>(this, kPropScannedName, m_strScannedName, name);
}

void CScPart::SetInstrumentName(const CMString& name)
{
    ChangeMember<CMString>(this, kPropInstrumentName, m_strInstrumentName, name);
}

void CScPart::SetPartID(short id)
{
    ChangeMember<short>(this, kPropPartID, m_nPartID, id);
}

void CScPart::SetColor(const CMColorRef& color, bool record)
{
    // ChangeObject is given the old and the new colour for the record; the member itself is
    // assigned below in either case. With record false the colour changes without leaving anything
    // to undo.
    if (record)
        ChangeObject<CMColorRef>(this, kPropColor, m_partColor, color);
    m_partColor = color;
}

void CScPart::SetNoteTransposeEffect(const CScNoteTransposeEffect& effect)
{
    ChangeMember<CScNoteTransposeEffect>(this, kPropNoteTransposeEffect, m_noteTransposeEffect, effect);
}

void CScPart::SetNoneKeySignPart(bool on)
{
    // Held as a flag of the object and not as a property, so SetProperty has no case for it.
    SetFlag(kFlagNoneKeySign, on, true);
}

// Stores a value by its property id without recording a change. The pointer carries no type, so
// each case must cast to exactly the type that the setter of the same id passes to ChangeMember;
// when a member's type changes, both places have to change.
void CScPart::SetProperty(int id, const void* value)
{
    // Null values and ids outside the part's range belong to the base class. Id 52 is handed on as
    // well, whatever the range says.
    if (!value || id == 52 || id < kPropPartName || id > kPropNoteTransposeEffect) {
        CScObjectList::SetProperty(id, value);
        return;
    }
    switch (id) {
    case kPropPartName:
        m_strPartName = *static_cast<const CMString*>(value);
        break;
    case kPropAbbrevName:
        m_strAbbrevName = *static_cast<const CMString*>(value);
        break;
    case kPropPartOption:
        m_nPartOption = *static_cast<const unsigned char*>(value);
        break;
    case kPropProgramNo:
        m_nProgramNo = *static_cast<const short*>(value);
        // Keeps the patch in step with the program here too, since this path does not pass through
        // SetProgramNo.
        UpdateSynthPatch();
        break;
    case kPropPartTranspose:
        m_nPartTranspose = *static_cast<const char*>(value);
        break;
    case kPropPartValue:
        m_nPartValue = *static_cast<const short*>(value);
        break;
    case kPropLowestMidiKey:
        m_nLowestMidiKey = *static_cast<const unsigned char*>(value);
        break;
    case kPropHighestMidiKey:
        m_nHighestMidiKey = *static_cast<const unsigned char*>(value);
        break;
    case kPropInstrumentID:
        m_nInstrumentID = *static_cast<const short*>(value);
        break;
    case kPropBracketGroupID:
        m_nBracketGroupID = *static_cast<const unsigned char*>(value);
        break;
    case kPropPartDiat:
        m_nPartDiat = *static_cast<const char*>(value);
        break;
    case kPropScoreTranspose:
        m_nScoreTranspose = *static_cast<const char*>(value);
        break;
    case kPropScoreDiat:
        m_nScoreDiat = *static_cast<const char*>(value);
        break;
    case kPropScannedName:
        m_strScannedName = *static_cast<const CMString*>(value);
        break;
    case kPropInstrumentName:
        m_strInstrumentName = *static_cast<const CMString*>(value);
        break;
    case kPropPartID:
        m_nPartID = *static_cast<const short*>(value);
        break;
    case kPropColor:
        m_partColor = *static_cast<const CMColorRef*>(value);
        break;
    case kPropNoteTransposeEffect:
        m_noteTransposeEffect = *static_cast<const CScNoteTransposeEffect*>(value);
        break;
    // An id inside the range but without a case is ignored and does not reach the base class.
    default:
        break;
    }
}

// ---- transposition in force
// ------------------------------------------------------------------------------------

char CScPart::GetCurrentTranspose()
{
    CScScore* score = GetScore();
    // A part score and a score viewed transposed use the part's own transposition, any other score
    // uses the score transposition. With 2 for the part and 0 for the score, the result is 2 in a
    // part score and 0 in a full score not viewed transposed. The null test comes first because
    // the two calls after it need a score.
    if (!score || score->IsPartScore() || IsViewedTransposed(score))
        return m_nPartTranspose;
    return m_nScoreTranspose;
}

char CScPart::GetCurrentDiat()
{
    CScScore* score = GetScore();
    // Has to make the same choice as GetCurrentTranspose, or semitones and diatonic steps would
    // come from different intervals.
    if (!score || score->IsPartScore() || IsViewedTransposed(score))
        return m_nPartDiat;
    return m_nScoreDiat;
}

// ---- navigation
// ------------------------------------------------------------------------------------------------

CScPart* CScPart::GetNextPart() const
{
    // Null at the end of the chain, and also when the neighbour is not a part.
    return qobject_cast<CScPart*>(GetNextObject());
}

CScPart* CScPart::GetPrevPart() const
{
    return qobject_cast<CScPart*>(GetPrevObject());
}

int CScPart::GetPartIndex()
{
    auto* list = qobject_cast<CScObjectList*>(GetSuperObject());
    // A part that is not inside a list has index -1.
    return list ? list->GetSubObjectIndex(this) : -1;
}

CScPartList* CScPart::GetPartList() const
{
    return qobject_cast<CScPartList*>(GetSuperObject());
}

int CScPart::GetStaffCount()
{
    // Counts sub-objects without looking at their kind. This holds because ReadSubObjects lets
    // nothing but staves into the chain.
    return GetSubObjectCount();
}

void CScPart::EmitInstrumentChanged()
{
    // A part outside a score has nobody to notify, so the call does nothing.
    if (CScScore* score = GetScore())
        emit score->instrumentChanged();
}

// ---- copy
// ------------------------------------------------------------------------------------------------------

void CScPart::CopyValuesFrom(const CScPart* source)
{
    // Plain assignments that record nothing; CopyFrom is the recorded counterpart. A new member
    // has to be added to both, or one kind of copy silently loses it.
    m_strPartName = source->m_strPartName;
    m_strAbbrevName = source->m_strAbbrevName;
    m_nPartOption = source->m_nPartOption;
    m_nProgramNo = source->m_nProgramNo;
    // The patch is copied together with the program it belongs to, so no lookup is needed here.
    m_pSynthPatch = source->m_pSynthPatch;
    m_nPartTranspose = source->m_nPartTranspose;
    m_nPartValue = source->m_nPartValue;
    m_nInstrumentID = source->m_nInstrumentID;
    m_nPartID = source->m_nPartID;
    m_partColor = source->m_partColor;
    m_nLowestMidiKey = source->m_nLowestMidiKey;
    m_nHighestMidiKey = source->m_nHighestMidiKey;
    m_nBracketGroupID = source->m_nBracketGroupID;
    m_nPartDiat = source->m_nPartDiat;
    m_nScoreTranspose = source->m_nScoreTranspose;
    m_nScoreDiat = source->m_nScoreDiat;
    m_strScannedName = source->m_strScannedName;
    m_strInstrumentName = source->m_strInstrumentName;
    m_noteTransposeEffect = source->m_noteTransposeEffect;
}

void CScPart::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScPart*>(other);
    // The base class deals with a source that is null or no part, and with copying a part onto
    // itself.
    if (!source || source == this) {
        CScObjectList::CopyData(other);
        return;
    }
    // Base data and values come first, the staves last, so the part already has its new values
    // while its staves are re-created.
    CopyBaseData(source);
    CopyValuesFrom(source);
    // The staves are re-created from the source; the multi-node list, the automatic channel and the device
    // index stay the part's own.
    CScObjectList::CopyData(source);
}

// A copy inside an edit transaction must be undone like any other change of the part, so every value goes
// through its recorded setter and the staves through the list's recorded copy.
void CScPart::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScPart*>(other);
    if (!source || source == this) {
        CScObjectList::CopyFrom(other);
        return;
    }
    // Calls the CScObject version on purpose, past the list class; the staves follow at the end,
    // once the values are set.
    CScObject::CopyFrom(source);
    SetPartName(source->m_strPartName);
    SetAbbrevName(source->m_strAbbrevName);
    SetPartOption(source->m_nPartOption);
    // The setter looks the patch up again, where CopyValuesFrom takes over the source's pointer.
    SetProgramNo(source->m_nProgramNo);
    SetPartTranspose(source->m_nPartTranspose);
    // Recorded and then assigned by hand, in the same way as SetColor does it.
    ChangeObject<short>(this, kPropPartValue, m_nPartValue, source->m_nPartValue);
    m_nPartValue = source->m_nPartValue;
    SetInstrumentID(source->m_nInstrumentID);
    SetPartID(source->m_nPartID);
    SetColor(source->m_partColor, true);
    SetMidiKeyRange(source->m_nLowestMidiKey, source->m_nHighestMidiKey);
    SetBracketGroupID(source->m_nBracketGroupID);
    SetPartDiat(source->m_nPartDiat);
    SetScoreTranspose(source->m_nScoreTranspose);
    SetScoreDiat(source->m_nScoreDiat);
    SetScannedName(source->m_strScannedName);
    SetInstrumentName(source->m_strInstrumentName);
    SetNoteTransposeEffect(source->m_noteTransposeEffect);
    CScObjectList::CopyFrom(source);
}

// ---- stream
// ----------------------------------------------------------------------------------------------------

bool CScPart::WriteProperties(QIODevice* device, void* context)
{
    // ReadProperty leaves a member alone when its tag is absent, so each default tested in this
    // method must equal the value a new part starts with. The playback transposition is the
    // exception: it is written even when it is 0.
    if (!m_strPartName.isEmpty() && !WriteTaggedString(device, kPropPartName, m_strPartName))
        return false;
    if (!m_strAbbrevName.isEmpty() && !WriteTaggedString(device, kPropAbbrevName, m_strAbbrevName))
        return false;
    if (!m_strScannedName.isEmpty() && !WriteTaggedString(device, kPropScannedName, m_strScannedName))
        return false;
    if (!m_strInstrumentName.isEmpty() &&
        !WriteTaggedString(device, kPropInstrumentName, m_strInstrumentName))
        return false;
    if (m_nPartOption != 0 && !WriteTagged<quint8>(device, kPropPartOption, m_nPartOption))
        return false;
    // Written as the sound's text id and not as a number; ReadProperty turns the text back into a
    // program.
    if (m_nProgramNo != ScSoundCatalogue::GetPresetPatchID(0) &&
        !WriteTaggedString(device, kPropProgramNo, ScSoundCatalogue::GetSoundIDOfProgram(m_nProgramNo)))
        return false;
    if (m_nPartTranspose != 0 && !WriteTagged<qint8>(device, kPropPartTranspose, m_nPartTranspose))
        return false;
    // The default of the part value is 1, not 0, so a value of 0 is written.
    if (m_nPartValue != 1 && !WriteTagged<qint16>(device, kPropPartValue, m_nPartValue))
        return false;
    if (m_nLowestMidiKey != 0 && !WriteTagged<quint8>(device, kPropLowestMidiKey, m_nLowestMidiKey))
        return false;
    if (m_nHighestMidiKey != 127 && !WriteTagged<quint8>(device, kPropHighestMidiKey, m_nHighestMidiKey))
        return false;
    // -1 means no instrument and is left out; otherwise the catalogue supplies a text that
    // FindInstrumentIDIndex resolves on reading.
    if (m_nInstrumentID != -1 &&
        !WriteTaggedString(device, kPropInstrumentID,
                           ScSoundCatalogue::Get()->GetInstrumentIDText(m_nInstrumentID)))
        return false;
    if (m_nBracketGroupID != 0 &&
        !WriteTaggedString(device, kPropBracketGroupID,
                           ScSoundCatalogue::GetBracketGroupName(m_nBracketGroupID)))
        return false;
    if (m_nPartDiat != 0 && !WriteTagged<qint8>(device, kPropPartDiat, m_nPartDiat))
        return false;
    if (m_nScoreTranspose != 0 && !WriteTagged<qint8>(device, kPropScoreTranspose, m_nScoreTranspose))
        return false;
    if (m_nScoreDiat != 0 && !WriteTagged<qint8>(device, kPropScoreDiat, m_nScoreDiat))
        return false;
    // In a part's stream tag 8 is the playback transposition, not a time position.
    if (!WriteTagged<qint16>(device, CScNoteTransposeEffect::kTagTranspose,
                             m_noteTransposeEffect.GetTranspose()))
        return false;
    if (m_nPartID != -1 && !WriteTagged<qint16>(device, kPropPartID, m_nPartID))
        return false;
    // The colour writes its own bytes, so only the tag is put in front of it. Black counts as the
    // default.
    if (m_partColor != gColorBlack && !(PutTag(device, kPropColor) && m_partColor.Write(device)))
        return false;
    return CScObjectList::WriteProperties(device, context);
}

bool CScPart::ReadProperty(QIODevice* device, char tag, void* context)
{
    const unsigned short version = StreamVersion(context);
    // Newer streams name program, instrument and bracket group by text, older ones use a preset
    // byte, a long name and a group number. The cases below branch on this, because reading the
    // wrong form would also consume the wrong number of bytes.
    const bool textForm = version >= kFirstVersionWithSoundTexts;
    switch (static_cast<unsigned char>(tag)) {
    case kPropPartName:
        return m_strPartName.Read(device, StringEncodingKind(context));
    case kPropAbbrevName:
        return m_strAbbrevName.Read(device, StringEncodingKind(context));
    case kPropScannedName:
        return m_strScannedName.Read(device, StringEncodingKind(context));
    case kPropInstrumentName:
        return m_strInstrumentName.Read(device, StringEncodingKind(context));
    case kPropPartOption:
        return ScStreamReadValue<quint8>(device, &m_nPartOption);
    case kPropProgramNo: {
        if (textForm) {
            CMString soundId;
            if (!soundId.Read(device, StringEncodingKind(context)))
                return false;
            m_nProgramNo = static_cast<short>(ScSoundCatalogue::GetProgramOfSoundID(soundId));
        } else {
            quint8 preset = 0;
            if (!ScStreamReadValue<quint8>(device, &preset))
                return false;
            // The percussion byte is tested before the dictionary is asked: 128 becomes program
            // -1, and the part name stays as it is.
            if (preset == kOldPercussionPreset) {
                m_nProgramNo = -1;
            } else {
                // A preset the dictionary lacks (also any byte above 128) gives the fallback sound and no
                // name.
                const ScInstrumentDef* def = ScSoundCatalogue::Get()->GetPresetInstrument(preset);
                m_nProgramNo = static_cast<short>(def ? def->nPatchId : ScSoundCatalogue::kFallbackProgram);
                // The preset's staff name only fills a gap. A name read earlier is kept, and a
                // name tag that comes later replaces this one.
                if (def && m_strPartName.isEmpty())
                    m_strPartName = def->strStaffName;
            }
        }
        // Runs for both stream forms, after either has stored the program.
        UpdateSynthPatch();
        return true;
    }
    case kPropPartTranspose:
        // The cast is needed because char and qint8 are distinct types, though both are one byte
        // wide.
        if (!ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_nPartTranspose)))
            return false;
        // For old streams the diatonic steps are derived from the semitones just read. A diatonic
        // tag that comes later in the stream still overrides them.
        if (!textForm)
            m_nPartDiat = static_cast<char>(DiatonicFromChromatic(m_nPartTranspose));
        return true;
    case kPropPartValue:
        return ScStreamReadValue<qint16>(device, &m_nPartValue);
    case kPropLowestMidiKey:
        return ScStreamReadValue<quint8>(device, &m_nLowestMidiKey);
    case kPropHighestMidiKey:
        return ScStreamReadValue<quint8>(device, &m_nHighestMidiKey);
    case kPropInstrumentID: {
        CMString text;
        if (!text.Read(device, StringEncodingKind(context)))
            return false;
        if (textForm) {
            m_nInstrumentID = static_cast<short>(ScSoundCatalogue::Get()->FindInstrumentIDIndex(text));
        } else {
            // Old streams hold the long name. It is resolved to a definition whose id is stored,
            // and a name without a definition gives -1, the value for no instrument.
            const int index = ScSoundCatalogue::FindInstrumentByLongName(text);
            const ScInstrumentDef* def = ScSoundCatalogue::Get()->GetInstrument(index);
            m_nInstrumentID = def ? def->nId : -1;
        }
        return true;
    }
    case kPropBracketGroupID:
        if (textForm) {
            CMString name;
            if (!name.Read(device, StringEncodingKind(context)))
                return false;
            m_nBracketGroupID = static_cast<unsigned char>(ScSoundCatalogue::GetBracketGroupIndex(name));
            return true;
        }
        if (!ScStreamReadValue<quint8>(device, &m_nBracketGroupID))
            return false;
        // The shift comes before the range test, so the test sees the new number: 2 stays 2, 3
        // becomes 4, and a byte of 255 wraps to 0.
        if (m_nBracketGroupID >= kPercussionBracketGroup)
            ++m_nBracketGroupID;
        // A group the table lacks has no name to be written under: like an unknown name, it is group 0.
        if (m_nBracketGroupID >= ScSoundCatalogue::kBracketGroupCount)
            m_nBracketGroupID = 0;
        return true;
    case kPropPartDiat:
        return ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_nPartDiat));
    case kPropScoreTranspose:
        return ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_nScoreTranspose));
    case kPropScoreDiat:
        return ScStreamReadValue<qint8>(device, reinterpret_cast<qint8*>(&m_nScoreDiat));
    case kPropPartID:
        return ScStreamReadValue<qint16>(device, &m_nPartID);
    case kPropColor:
        return m_partColor.Read(device);
    case CScNoteTransposeEffect::kTagTranspose: {
        qint16 semitones = 0;
        if (!ScStreamReadValue<qint16>(device, &semitones))
            return false;
        m_noteTransposeEffect.SetTranspose(semitones);
        return true;
    }
    // Tags the part does not know may belong to the base class, so they are passed on and not
    // refused here.
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

bool CScPart::WriteSubObjects(QIODevice* device, void* context)
{
    // The multi-node list goes first, then the staves; if the list fails to write, the staves are
    // not attempted.
    return m_pMultiNodeList->WriteObject(device, context) && CScObjectList::WriteSubObjects(device, context);
}

bool CScPart::ReadSubObjects(QIODevice* device, int length, void* context)
{
    CScStreamDepthGuard depth;
    // The depth guard limits how deeply records may nest. The length is compared with the bytes
    // left before it is added to the position, so a damaged length cannot place the end beyond the
    // stream.
    if (!depth.IsWithinBound() || !device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    return ScWalkStreamRecords(device, device->pos() + length, context, ScRecordEnd::kExact,
                               [&](const ScStreamRecord& record) {
                                   // Read into the list the constructor made, so no second list is
                                   // created and the part's pointer stays the same.
                                   if (record.nKind == ScKind::kMultiNodeList)
                                       return m_pMultiNodeList->ReadObject(device, record.nLength, context);
                                   // A part's chain holds staves only: every staff walk relies on it, so
                                   // anything else a damaged or newer file puts there is passed over by its
                                   // length.
                                   if (record.nKind != ScKind::kStaff)
                                       return ScStreamSkipTo(device, record.GetBodyEnd());
                                   return ReadSubObject(device, record.nKind, record.nLength, context);
                               })
        .IsOk();
}

// ---- object ids
// ------------------------------------------------------------------------------------------------

void CScPart::RenumberObjectID(short id, bool clear)
{
    // The multi-node list is numbered from 1 whatever id is passed in; only the staves' side
    // continues from the given id.
    m_pMultiNodeList->RenumberObjectID(1, clear);
    CScObjectList::RenumberObjectID(id, clear);
}

bool CScPart::HasDuplicateObjectIDs()
{
    // Each side is checked by itself, in line with the separate numbering: an id used once in the
    // multi-node list and once among the staves is not reported as a duplicate.
    return m_pMultiNodeList->HasDuplicateObjectIDs() || CScObjectList::HasDuplicateObjectIDs();
}
