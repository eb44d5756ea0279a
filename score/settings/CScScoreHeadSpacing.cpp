/*
 * Holds fifteen score-wide engraving distances, each stored as one byte or one signed 16-bit
 * number, and moves them between callers, the change record and the tagged stream. ByteField and
 * MarginField turn a property id into the address of its member, and property setting, reading and
 * writing all go through these two lookups. The named setters report a change before storing it,
 * and copying and scaling are built on them, whereas SetProperty and the stream reader store
 * straight into the members. After a read, files of one stream version get their first-bar note
 * space derived from the ordinary one.
 */
#include "score/settings/CScScoreHeadSpacing.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/settings/SettingsStream.h"

#include <QIODevice>

using namespace ScSettingsStream;

namespace {

// The order of the records in the stream.
constexpr int kWriteOrder[] = {
    CScScoreHeadSpacing::kPropSpaceBeforeClef,
    CScScoreHeadSpacing::kPropSpaceBeforeKey,
    CScScoreHeadSpacing::kPropSpaceBeforeTime,
    CScScoreHeadSpacing::kPropGapKeySigns,
    CScScoreHeadSpacing::kPropSpaceBeforeBarline,
    CScScoreHeadSpacing::kPropSpaceBeforeNote,
    CScScoreHeadSpacing::kPropSpaceBeforeNoteInFirstBar,
    CScScoreHeadSpacing::kPropGapNoteAndFS,
    CScScoreHeadSpacing::kPropGapNoteAndDot,
    CScScoreHeadSpacing::kPropTieSlurWidth,
    CScScoreHeadSpacing::kPropRUpMargin,
    CScScoreHeadSpacing::kPropRDownMargin,
    CScScoreHeadSpacing::kPropRLeftMargin,
    CScScoreHeadSpacing::kPropRRightMargin,
    CScScoreHeadSpacing::kPropRFrameThick,
};

} // namespace

// The members have no initializers in the class, so a new field must be added to this list or it
// starts out indeterminate. These defaults also stand for any record a stream lacks, since reading
// only overwrites the fields whose tags it meets.
CScScoreHeadSpacing::CScScoreHeadSpacing(CScObject* superObject)
    : CScObject(superObject), m_nSpaceBeforeClef(GetDefaultSpaceBeforeClef()),
      m_nSpaceBeforeKey(GetDefaultSpaceBeforeKey()), m_nGapKeySigns(GetDefaultGapKeySigns()),
      m_nSpaceBeforeTime(GetDefaultSpaceBeforeTime()),
      m_nSpaceBeforeNoteInFirstBar(GetDefaultSpaceBeforeNoteInFirstBar()),
      m_nSpaceBeforeNote(GetDefaultSpaceBeforeNote()), m_nGapNoteAndFS(GetDefaultGapNoteAndFS()),
      m_nGapNoteAndDot(GetDefaultGapNoteAndDot()), m_nSpaceBeforeBarline(GetDefaultSpaceBeforeBarline()),
      m_nTieSlurWidth(GetDefaultTieSlurWidth()), m_nRUpMargin(GetDefaultRUpMargin()),
      m_nRDownMargin(GetDefaultRDownMargin()), m_nRLeftMargin(GetDefaultRLeftMargin()),
      m_nRRightMargin(GetDefaultRRightMargin()), m_nRFrameThick(GetDefaultRFrameThick())
{
    SetObjectKind(ScKind::kScoreHeadSpacing);
}

unsigned char* CScScoreHeadSpacing::ByteField(int id)
{
    // Answers null for the margin ids as well as for unknown ones, so callers try MarginField
    // next. The pointer type also fixes the width of the value: one byte in SetProperty and in the
    // stream record.
    switch (id) {
    case kPropSpaceBeforeClef:
        return &m_nSpaceBeforeClef;
    case kPropSpaceBeforeKey:
        return &m_nSpaceBeforeKey;
    case kPropSpaceBeforeTime:
        return &m_nSpaceBeforeTime;
    case kPropSpaceBeforeBarline:
        return &m_nSpaceBeforeBarline;
    case kPropSpaceBeforeNote:
        return &m_nSpaceBeforeNote;
    case kPropGapKeySigns:
        return &m_nGapKeySigns;
    case kPropGapNoteAndFS:
        return &m_nGapNoteAndFS;
    case kPropGapNoteAndDot:
        return &m_nGapNoteAndDot;
    case kPropTieSlurWidth:
        return &m_nTieSlurWidth;
    case kPropRFrameThick:
        return &m_nRFrameThick;
    case kPropSpaceBeforeNoteInFirstBar:
        return &m_nSpaceBeforeNoteInFirstBar;
    default:
        return nullptr;
    }
}

short* CScScoreHeadSpacing::MarginField(int id)
{
    // The 16-bit counterpart of ByteField. No id may appear in both switches, because callers ask
    // ByteField first and would then treat the margin as a single byte.
    switch (id) {
    case kPropRUpMargin:
        return &m_nRUpMargin;
    case kPropRDownMargin:
        return &m_nRDownMargin;
    case kPropRLeftMargin:
        return &m_nRLeftMargin;
    case kPropRRightMargin:
        return &m_nRRightMargin;
    default:
        return nullptr;
    }
}

// ChangeObject must run before the assignment, while Member still holds the old value that is
// passed along with the new one. Id has to be the one the lookup maps to Member, so that
// SetProperty with that id reaches the same field. No test for an equal value is made here.
#define CANTIVO_SPACING_BYTE_SETTER(Name, Id, Member)                                                        \
    void CScScoreHeadSpacing::Set##Name(unsigned char value)                                                 \
    {                                                                                                        \
        ChangeObject<unsigned char>(this, Id, Member, value);                                                \
        Member = value;                                                                                      \
    }
#define CANTIVO_SPACING_MARGIN_SETTER(Name, Id, Member)                                                      \
    void CScScoreHeadSpacing::Set##Name(short value)                                                         \
    {                                                                                                        \
        ChangeObject<short>(this, Id, Member, value);                                                        \
        Member = value;                                                                                      \
    }

CANTIVO_SPACING_BYTE_SETTER(SpaceBeforeClef, kPropSpaceBeforeClef, m_nSpaceBeforeClef)
CANTIVO_SPACING_BYTE_SETTER(SpaceBeforeKey, kPropSpaceBeforeKey, m_nSpaceBeforeKey)
CANTIVO_SPACING_BYTE_SETTER(GapKeySigns, kPropGapKeySigns, m_nGapKeySigns)
CANTIVO_SPACING_BYTE_SETTER(SpaceBeforeTime, kPropSpaceBeforeTime, m_nSpaceBeforeTime)
CANTIVO_SPACING_BYTE_SETTER(SpaceBeforeNoteInFirstBar, kPropSpaceBeforeNoteInFirstBar,
                            m_nSpaceBeforeNoteInFirstBar)
CANTIVO_SPACING_BYTE_SETTER(SpaceBeforeNote, kPropSpaceBeforeNote, m_nSpaceBeforeNote)
CANTIVO_SPACING_BYTE_SETTER(GapNoteAndFS, kPropGapNoteAndFS, m_nGapNoteAndFS)
CANTIVO_SPACING_BYTE_SETTER(GapNoteAndDot, kPropGapNoteAndDot, m_nGapNoteAndDot)
CANTIVO_SPACING_BYTE_SETTER(SpaceBeforeBarline, kPropSpaceBeforeBarline, m_nSpaceBeforeBarline)
CANTIVO_SPACING_BYTE_SETTER(TieSlurWidth, kPropTieSlurWidth, m_nTieSlurWidth)
CANTIVO_SPACING_BYTE_SETTER(RFrameThick, kPropRFrameThick, m_nRFrameThick)
CANTIVO_SPACING_MARGIN_SETTER(RUpMargin, kPropRUpMargin, m_nRUpMargin)
CANTIVO_SPACING_MARGIN_SETTER(RDownMargin, kPropRDownMargin, m_nRDownMargin)
CANTIVO_SPACING_MARGIN_SETTER(RLeftMargin, kPropRLeftMargin, m_nRLeftMargin)
CANTIVO_SPACING_MARGIN_SETTER(RRightMargin, kPropRRightMargin, m_nRRightMargin)

#undef CANTIVO_SPACING_BYTE_SETTER
#undef CANTIVO_SPACING_MARGIN_SETTER

void CScScoreHeadSpacing::CopySettings(CScScoreHeadSpacing* other)
{
    if (!other)
        return;
    // A new field needs its own line here; nothing ties this list to kWriteOrder or to the
    // lookups.
    SetSpaceBeforeClef(other->m_nSpaceBeforeClef);
    SetSpaceBeforeKey(other->m_nSpaceBeforeKey);
    SetSpaceBeforeTime(other->m_nSpaceBeforeTime);
    SetGapKeySigns(other->m_nGapKeySigns);
    SetSpaceBeforeBarline(other->m_nSpaceBeforeBarline);
    SetSpaceBeforeNote(other->m_nSpaceBeforeNote);
    SetSpaceBeforeNoteInFirstBar(other->m_nSpaceBeforeNoteInFirstBar);
    SetGapNoteAndFS(other->m_nGapNoteAndFS);
    SetGapNoteAndDot(other->m_nGapNoteAndDot);
    SetTieSlurWidth(other->m_nTieSlurWidth);
    SetRUpMargin(other->m_nRUpMargin);
    SetRDownMargin(other->m_nRDownMargin);
    SetRLeftMargin(other->m_nRLeftMargin);
    SetRRightMargin(other->m_nRRightMargin);
    SetRFrameThick(other->m_nRFrameThick);
}

void CScScoreHeadSpacing::ScaleRehearsalFrame(int newSize, int oldSize)
{
    if (oldSize == 0)
        return;
    // The factor is a whole percentage, cut toward zero: going from size 12 to 15 gives 125, from
    // 12 to 7 gives 58 rather than 58.33.
    const int factor = static_cast<short>(newSize * 100 / oldSize);
    // Each product is cut toward zero again. At 125 percent a margin of 50 becomes 62 and a
    // thickness of 4 becomes 5; at 58 percent they become 29 and 2. Because of this rounding,
    // scaling down and back up need not restore the old values.
    SetRUpMargin(static_cast<short>(m_nRUpMargin * factor / 100));
    SetRDownMargin(static_cast<short>(m_nRDownMargin * factor / 100));
    SetRLeftMargin(static_cast<short>(m_nRLeftMargin * factor / 100));
    SetRRightMargin(static_cast<short>(m_nRRightMargin * factor / 100));
    SetRFrameThick(static_cast<unsigned char>(m_nRFrameThick * factor / 100));
}

void CScScoreHeadSpacing::SetProperty(int id, const void* value)
{
    // The pointer must refer to an unsigned char for a byte id and to a short for a margin id, the
    // same types the setters hand to ChangeObject. The store is direct and reports no change of
    // its own.
    if (!value)
        return;
    if (unsigned char* field = ByteField(id)) {
        *field = *static_cast<const unsigned char*>(value);
        return;
    }
    if (short* field = MarginField(id)) {
        *field = *static_cast<const short*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScScoreHeadSpacing::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObject::ReadObject(device, length, context))
        return false;
    // This has to follow the base read, which would otherwise leave the note space at its default
    // when it is copied. With version 768 and a note space of 6, the first-bar space becomes 6
    // instead of the default 10. If no version can be obtained, the condition fails and the field
    // is left alone.
    unsigned short version = 0;
    // The oldest files had one space before the first note for every bar.
    if (GetStreamVersion(context, &version) && version == 768)
        m_nSpaceBeforeNoteInFirstBar = m_nSpaceBeforeNote;
    return true;
}

bool CScScoreHeadSpacing::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The cast keeps tags from 128 up from turning negative where char is signed. The ids handled
    // here, 101 to 115, are the same either way.
    const int id = static_cast<unsigned char>(tag);
    if (unsigned char* field = ByteField(id))
        return ScStreamReadValue<quint8>(device, field);
    if (short* field = MarginField(id))
        return ScStreamReadValue<qint16>(device, field);
    // Tags that neither lookup knows go to the base class with the original char.
    return CScObject::ReadProperty(device, tag, context);
}

bool CScScoreHeadSpacing::WriteProperties(QIODevice* device, void*)
{
    // The sequence is that of kWriteOrder, not of the numbers: 115 comes right after 105. An id
    // found by neither lookup would be skipped without an error, so a new property needs an entry
    // in both places.
    for (int id : kWriteOrder) {
        if (unsigned char* field = ByteField(id)) {
            // The first failed write ends the loop, leaving the records before it already on the
            // device.
            if (!WriteTagged<quint8>(device, id, *field))
                return false;
        } else if (short* field = MarginField(id)) {
            if (!WriteTagged<qint16>(device, id, *field))
                return false;
        }
    }
    return true;
}

void CScScoreHeadSpacing::Invalidate()
{
    InvalidateOwningScore(this);
}
