/*
 * Keeps a score's descriptive texts, version number, print count, lock and last page position, and
 * moves them to and from a tagged stream. The public text setters all pass through SetText, and
 * TextField maps a property id to its member for setting, loading and saving alike. Loading runs
 * through ReadObject, which corrects the page index once the base class has read the stream.
 * Saving takes the page position afresh from the owning score, so WriteProperties also changes
 * this object.
 */
#include "score/settings/CScScoreHeadInfo.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/settings/SettingsStream.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

#include <QIODevice>

using namespace ScSettingsStream;

namespace {

// Version 768 files stored a page index even for locked scores; such a score opens on its first page.
constexpr unsigned short kVersionWithLockedPageIndex = 768;

} // namespace

CScScoreHeadInfo::CScScoreHeadInfo(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kScoreHeadInfo);
}

// Null means that the id is not a text property; SetProperty and ReadProperty rely on this to go
// on to their numeric ids and then to the base class.
CMString* CScScoreHeadInfo::TextField(int id)
{
    switch (id) {
    case kPropTitle:
        return &m_strTitle;
    case kPropWriter:
        return &m_strWriter;
    case kPropComposer:
        return &m_strComposer;
    case kPropArranger:
        return &m_strArranger;
    case kPropMadeYear:
        return &m_strMadeYear;
    case kPropCopyright:
        return &m_strCopyright;
    case kPropComment:
        return &m_strComment;
    case kPropPartScoreName:
        return &m_strPartScoreName;
    default:
        return nullptr;
    }
}

// The id must be one that TextField knows, because the result is used without a test. ChangeObject
// has to run while the field still holds the old text, so the assignment comes last.
void CScScoreHeadInfo::SetText(int id, const CMString& text)
{
    CMString* field = TextField(id);
    ChangeObject<CMString>(this, id, *field, text);
    *field = text;
}

void CScScoreHeadInfo::SetVersion(unsigned short version)
{
    ChangeMember<unsigned short>(this, kPropVersion, m_nVersion, version);
}

void CScScoreHeadInfo::SetTitle(const CMString& text)
{
    SetText(kPropTitle, text);
}

void CScScoreHeadInfo::SetWriter(const CMString& text)
{
    SetText(kPropWriter, text);
}

void CScScoreHeadInfo::SetComposer(const CMString& text)
{
    SetText(kPropComposer, text);
}

void CScScoreHeadInfo::SetArranger(const CMString& text)
{
    SetText(kPropArranger, text);
}

void CScScoreHeadInfo::SetMadeYear(const CMString& text)
{
    SetText(kPropMadeYear, text);
}

void CScScoreHeadInfo::SetCopyright(const CMString& text)
{
    SetText(kPropCopyright, text);
}

void CScScoreHeadInfo::SetComment(const CMString& text)
{
    SetText(kPropComment, text);
}

void CScScoreHeadInfo::SetPartScoreName(const CMString& text)
{
    SetText(kPropPartScoreName, text);
}

void CScScoreHeadInfo::SetPrintCount(unsigned short count)
{
    ChangeMember<unsigned short>(this, kPropPrintCount, m_nPrintCount, count);
}

// The lock is a bit of the flag word, not a member of its own, so it is saved under kPropFlags.
void CScScoreHeadInfo::SetLocked(bool locked)
{
    SetFlag(kFlagLocked, locked, true);
}

// The lock and the saved page index are not copied; they stay those of this object. Null changes
// nothing.
void CScScoreHeadInfo::CopySettings(CScScoreHeadInfo* other)
{
    if (!other)
        return;
    SetVersion(other->m_nVersion);
    SetTitle(other->m_strTitle);
    SetWriter(other->m_strWriter);
    SetComposer(other->m_strComposer);
    SetArranger(other->m_strArranger);
    SetMadeYear(other->m_strMadeYear);
    SetCopyright(other->m_strCopyright);
    SetComment(other->m_strComment);
    SetPartScoreName(other->m_strPartScoreName);
    SetPrintCount(other->m_nPrintCount);
}

// Assigns directly, without the change record that the setters make. The value must point to the
// type that belongs to the id: CMString for texts, unsigned short for version and print count.
void CScScoreHeadInfo::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    if (CMString* field = TextField(id)) {
        *field = *static_cast<const CMString*>(value);
        return;
    }
    if (id == kPropVersion) {
        m_nVersion = *static_cast<const unsigned short*>(value);
        return;
    }
    if (id == kPropPrintCount) {
        m_nPrintCount = *static_cast<const unsigned short*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScScoreHeadInfo::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObject::ReadObject(device, length, context))
        return false;
    // This must follow the base read, since both the lock and the page index come from the stream.
    // A locked version 768 score stored with index 5 ends up with 0; an unlocked one keeps 5.
    unsigned short version = 0;
    if (GetStreamVersion(context, &version) && version == kVersionWithLockedPageIndex && IsLocked())
        m_nSavedPageIndex = 0;
    return true;
}

bool CScScoreHeadInfo::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A plain char may be signed, so without the cast a tag byte of 200 would become -56 and match
    // no id.
    const int id = static_cast<unsigned char>(tag);
    if (CMString* field = TextField(id))
        return field->Read(device, StringKindOf(context));
    switch (id) {
    case kPropVersion:
        return ScStreamReadValue<quint16>(device, &m_nVersion);
    case kPropSavedPageIndex:
        return ScStreamReadValue<qint32>(device, &m_nSavedPageIndex);
    case kPropPrintCount:
        return ScStreamReadValue<quint16>(device, &m_nPrintCount);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScScoreHeadInfo::WriteProperties(QIODevice* device, void*)
{
    if (!WriteTagged<quint16>(device, kPropVersion, m_nVersion))
        return false;
    // The ids from kPropTitle to kPropComment must stay consecutive and all be known to TextField,
    // as its result is used untested. Empty texts write no record.
    for (int id = kPropTitle; id <= kPropComment; ++id) {
        const CMString* text = TextField(id);
        if (!text->isEmpty() && (!PutTag(device, id) || !text->Write(device)))
            return false;
    }
    // The index is 0 for a locked score, and also when there is no owning score, no current page
    // or a negative page index.
    m_nSavedPageIndex = 0;
    if (!IsLocked()) {
        if (CScScore* score = OwningScore(this)) {
            if (CScPage* page = score->GetCurrentPage(false))
                m_nSavedPageIndex = page->GetIndexInSuper();
        }
        if (m_nSavedPageIndex < 0)
            m_nSavedPageIndex = 0;
    }
    if (!WriteTagged<qint32>(device, kPropSavedPageIndex, m_nSavedPageIndex))
        return false;
    // The flag word carries the lock; the editing-session bits are never stored. It is written even when 0:
    // without it the settings read back with the flags of new settings, which are not 0.
    const unsigned int flags = GetFlag() & ~(kFlagEditStarted | kFlagSelected);
    if (!WriteTagged<quint32>(device, kPropFlags, flags))
        return false;
    if (!m_strPartScoreName.isEmpty() &&
        (!PutTag(device, kPropPartScoreName) || !m_strPartScoreName.Write(device)))
        return false;
    // The default count is left out, so on reading no record touches the member.
    if (m_nPrintCount != kDefaultPrintCount && !WriteTagged<quint16>(device, kPropPrintCount, m_nPrintCount))
        return false;
    return true;
}

void CScScoreHeadInfo::Invalidate()
{
    InvalidateOwningScore(this);
}
