/*
 * Keeps a rhythm pattern, its MIDI messages and staff settings, and shows it in a bar as a line of
 * text. A click goes through PlaceForClick and a drag or nudge through ReplaceAfterNudge; both
 * reach PlaceInBar, which turns a point into a time in the bar. DrawName measures the text as it
 * draws it, and the setters empty that rectangle so that GetBoundRect measures again. On loading,
 * ReadProperty fills the two lists and FixUpPrograms then settles the program of each staff, which
 * needs both lists complete.
 */
#include "score/rhythm/CScRhythmMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/effects/CScMIDIEventEffect.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>
#include <QPoint>

#include <cstdlib>

namespace {

// The name's rectangle grows by this much on every side so that a click just beside it still takes it.
constexpr int kHitMargin = 12;
// A rhythm symbol placed on a chord symbol stands this far above it.
constexpr int kAboveChordSymbol = 96;
// The size of one message in the stream: four 16-bit fields, the status byte, a 16-bit nData1 and
// two more bytes make 13. The old form has nData1 in one byte, so 12. ReadMessages checks its
// count against these, so they must follow the fields it reads.
constexpr int kMessageBytes = 13;
constexpr int kOldMessageBytes = 12;
// Volume, channel, a 16-bit program and transpose make 5 bytes; the old form's one-byte program
// makes 4.
constexpr int kStaffInfoBytes = 5;
constexpr int kOldStaffInfoBytes = 4;
// The warning of a placement click that meets no bar, and the name of its undo step.
constexpr int kMessageTable = 5;
constexpr int kMessageNoBarForClick = 88;
constexpr int kActionNameTable = 4;
constexpr int kNamePlaceRhythm = 185;

// Without a context the data counts as being in the form written today.
unsigned short VersionOf(void* context)
{
    return context ? static_cast<CScStreamContext*>(context)->nVersion : CScStreamContext::kWriteVersion;
}

// A bar of the music, not one of a page's auxiliary system, holds the symbol.
CScBar* MusicBarOf(CScObject* object)
{
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar));
    return bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar) ? bar : nullptr;
}

} // namespace

CScRhythmMsg::CScRhythmMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kRhythm);
}

CScRhythmMsg::~CScRhythmMsg()
{
    RemoveAllPatternData();
}

// The record stays owned by this object. The pointer outlives additions to the list, since each
// record is allocated by itself, but not RemoveAllPatternData or a CopyData into this object.
_MidiMsg* CScRhythmMsg::GetMidiMsg(int index) const
{
    return index >= 0 && index < GetMidiMsgCount() ? m_arrMidiMsg[static_cast<size_t>(index)].get() : nullptr;
}

_STAFFINFO* CScRhythmMsg::GetStaffInfo(int index) const
{
    return index >= 0 && index < GetStaffInfoCount() ? m_arrStaffInfo[static_cast<size_t>(index)].get() : nullptr;
}

// Takes ownership, so the message must come from new and must not be deleted by the caller. Null
// is ignored.
void CScRhythmMsg::AddMidiMsg(_MidiMsg* message)
{
    if (message)
        m_arrMidiMsg.emplace_back(message);
}

void CScRhythmMsg::AddStaffInfo(_STAFFINFO* info)
{
    if (info)
        m_arrStaffInfo.emplace_back(info);
}

void CScRhythmMsg::RemoveAllPatternData()
{
    m_arrMidiMsg.clear();
    m_arrStaffInfo.clear();
}

void CScRhythmMsg::SetName(const QString& name)
{
    const CMString text(name);
    if (text == m_strName)
        return;
    // Must come before the assignment, while m_strName still holds the old value to pass along.
    // The rectangles are emptied afterwards because both were measured from the old text.
    ChangeObject<CMString>(this, kPropName, m_strName, text);
    m_strName = text;
    ResetCachedRect();
    m_rcText.SetRectEmpty();
}

void CScRhythmMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeObject<short>(this, kPropSizePercent, m_nSizePercent, percent);
    m_nSizePercent = percent;
    ResetCachedRect();
    m_rcText.SetRectEmpty();
}

// Ties the symbol to a time instead of a free x: the point is snapped to a grid of the bar or to a
// nearer note. Without a guide column or a time signature there is no time to find, and the point
// is kept as a plain offset.
void CScRhythmMsg::PlaceInBar(CScBar* bar, CMPoint point)
{
    if (!bar)
        return;
    SetSuperObject(bar);
    CScGuideBar* column = bar->GetSuperGuideBar();
    auto* timeSign = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    if (!column || !timeSign) {
        SetOffsetPoint(point.x(), point.y());
        return;
    }
    const int length = static_cast<short>(bar->GetGuideBarMaxDuration());
    int time = static_cast<short>(column->FindTimeAtPosX(point.x(), 1, nullptr));
    // A quarter of the bar below two beats, half beats for two and three, beats from four on.
    const int n = timeSign->GetTimeUp();
    const int steps = n < 2 ? 4 : (n < 4 ? 2 * n : n);
    const int grid = static_cast<int>(static_cast<double>(length) / steps + 0.5);
    // Adding half a grid step rounds to the nearest one. With length 480 and n = 4 the grid is
    // 120, and time 170 gives (60 + 170) / 120 = 1, so 120. With n = 3 there are 6 steps of 80. A
    // bar without length gives grid 0 and time 0.
    time = grid > 0 ? (grid / 2 + time) / grid * grid : 0;
    // A note nearer to the point than the grid point takes the symbol to its own time.
    CScObject* nearest = nullptr;
    int nearestDistance = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!qobject_cast<CScBaseNote*>(sub))
            continue;
        const int distance = std::abs(sub->GetPosX() - point.x());
        if (!nearest || distance < nearestDistance) {
            nearest = sub;
            nearestDistance = distance;
        }
    }
    const int gridX = column->GetPosXAtTime(time, 0);
    // Distances are compared in x, not in time. On a tie the grid point wins, and between two
    // equally near notes the first in the bar.
    if (nearest && nearestDistance < std::abs(gridX - point.x()))
        time = nearest->GetTimePosition();
    SetTimePosition(time);
    SetTimeSliceOffsetX(0);
    SetPosY(point.y());
}

// The name is an aid on the screen: it is left out in print, outside the high-speed draw mode, in
// a locked score and outside the notation layout. A null score just skips the lock test.
bool CScRhythmMsg::IsShown(CMDC* dc, CScScore* score)
{
    if (!dc || dc->IsPrinting() || !dc->GetHighSpeedDrawMode())
        return false;
    if (score && score->IsScoreLocked())
        return false;
    return ApplicationMode::IsNotationLayout();
}

void CScRhythmMsg::DrawName(CMDC* dc, CScScore* score)
{
    CMRect arrow;
    const CMColorRef colour = MIDIMessageDrawing::ColourAndArrow(this, dc, score, &arrow);
    const CMColorRef oldColor = dc->SetTextColor(colour);
    // The size truncates after the first division and after the last: 55 % at 24 units gives 5 points.
    const int points = (m_nSizePercent * 10 / 100) * GetLineSpace() / 24;
    const QFont oldFont = BarSymbolDrawing::SelectTextFont(dc, CMString("Verdana"), points, 0);
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);
    // Drawn at the origin with the extent's ascent above it, so the rectangle's top is negative.
    // m_rcText keeps the bare text, while the cached rectangle adds the margin and the arrow.
    // Font, alignment and colour are put back because the caller goes on using the same dc.
    const CMFontSize extent = dc->TextOut(0, 0, m_strName);
    dc->SetTextAlign(oldAlign);
    m_rcText = CMRect(0, -extent.GetAscent(), extent.GetWidth(), extent.GetDescent());
    CMRect cached = m_rcText;
    cached.InflateRect(kHitMargin, kHitMargin);
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(cached, arrow));
    dc->SelectFont(&oldFont);
    dc->SetTextColor(oldColor);
}

// An empty m_rcText means not measured yet. Drawing the name for measurement fills it as a side
// effect of DrawName, so a symbol can be asked for its bounds before it has been drawn.
CMRect CScRhythmMsg::GetBoundRect()
{
    if (m_rcText.IsRectEmpty())
        BarSymbolDrawing::MeasureByDrawing([this](CMDC* dc) { DrawName(dc, GetScore()); });
    return m_rcText;
}

void CScRhythmMsg::Draw(CMDC* dc, CScScore* score)
{
    // While the score is out of edit status, a symbol whose own edit has started is not drawn.
    if (!IsShown(dc, score) || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    DrawName(dc, score);
}

short CScRhythmMsg::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsShown(dc, GetScore()))
        return -1;
    return MIDIMessageDrawing::Contains(GetBoundRect(), *point) ? 0 : -1;
}

// The first chord symbol in the bar whose box holds the point wins, and the pattern takes both its
// time and its slice offset, so the two stand at the same x. Elsewhere PlaceInBar chooses the
// time. The bar must not be null.
void CScRhythmMsg::PlaceForClick(CScBar* bar, CMPoint local)
{
    // On a chord symbol the pattern starts with the chord, a little above it.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kChordSymbol))
            continue;
        CMRect box = sub->GetBoundRect();
        // The chord symbol's box is relative to the symbol; the click is in the bar's coordinates.
        box.translate(sub->GetPosX(), sub->GetPosY());
        if (MIDIMessageDrawing::Contains(box, QPoint(local.x(), local.y()))) {
            SetTimePosition(sub->GetTimePosition());
            SetTimeSliceOffsetX(sub->GetTimeSliceOffsetX());
            SetPosY(sub->GetPosY() - kAboveChordSymbol);
            return;
        }
    }
    PlaceInBar(bar, local);
}

// Clears the place for a pattern: other rhythm symbols at the same time go, the pattern itself
// stays. A container that is no object list, or a pattern of another kind, changes nothing.
void CScRhythmMsg::DeleteRhythmsAtTimeOf(CScObject* container, CScObject* pattern)
{
    auto* list = qobject_cast<CScObjectList*>(container);
    if (!list || !pattern || !pattern->IsKindOf(ScKind::kRhythm))
        return;
    const int time = pattern->GetTimePosition();
    for (CScObject* sub = list->GetFirstSubObject(); sub;) {
        // Fetched before the deletion, which may take sub out of the list.
        CScObject* next = sub->GetNextObject();
        if (sub != pattern && sub->IsKindOf(ScKind::kRhythm) && !sub->IsDeleted() && sub->GetTimePosition() == time)
            sub->Delete(true);
        sub = next;
    }
}

// A click places the symbol only while the score is in edit status; otherwise the base class
// handles it. In edit status the click counts as handled even when it meets no bar.
bool CScRhythmMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    BarMarkPlacement::PlaceAtPoint(
        this, point, LoadTableString(kMessageTable, kMessageNoBarForClick),
        BarMarkPlacement::Owner::kBarUnderClick,
        [this](CScBar* bar, CMPoint* local) { PlaceForClick(bar, *local); },
        LoadTableString(kActionNameTable, kNamePlaceRhythm));
    return true;
}

void CScRhythmMsg::DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode)
{
    CScObject::DragMoveTo(score, target, modifiers, mode);
    ReplaceAfterNudge();
}

bool CScRhythmMsg::IsOverAStaff()
{
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (!page || !GetSuperObjectOfKind(ScKind::kBar))
        return false;
    CScObject* found = nullptr;
    CMPoint local;
    return FindDropTarget(page, GetPositionOnPages(this) - page->GetAbsolutePos(), &found, &local);
}

// Ties a moved symbol to a time again without shifting it on the page. PlaceInBar snaps the time
// and sets the slice offset to 0, so what is left between the old x and the new one goes into that
// offset: dropped at 130 with the time's x at 118, it gets 12. Symbols in an auxiliary bar are
// left as they are.
void CScRhythmMsg::ReplaceAfterNudge()
{
    CScBar* bar = MusicBarOf(this);
    if (!bar)
        return;
    const CMPoint at = GetOffsetPoint();
    PlaceInBar(bar, at);
    SetTimeSliceOffsetX(static_cast<short>(at.x() - GetPosX()));
}

int CScRhythmMsg::SetAttribute(int code, int value, void* data)
{
    const int word = data ? *static_cast<const int*>(data) : value;
    switch (code) {
    case MakeActionCode("ChSS"): {
        ScaleStaffStepOffsetY(word);
        return 0;
    }
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"):
        // Here data is a move request, not an int, and without one nothing moves. The symbol is
        // invalidated before and after, so that both its old and its new area are redrawn.
        if (data) {
            const int distance = static_cast<const CScMoveRequest*>(data)->nStep;
            Invalidate();
            if (code == MakeActionCode("OffX"))
                MoveByX(distance);
            else
                MoveByY(distance);
            ReplaceAfterNudge();
            Invalidate();
        }
        return 0;
    case MakeActionCode("SymZ"):
        Invalidate();
        SetSizePercent(static_cast<short>(word & 0xFFFF));
        Invalidate();
        return 0;
    default:
        return CScObject::SetAttribute(code, value, data);
    }
}

void CScRhythmMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    auto* source = qobject_cast<CScRhythmMsg*>(other);
    // A source of another kind gives its base data only. Copying from itself must stop here, since
    // RemoveAllPatternData would destroy the very records to be copied.
    if (!source || source == this)
        return;
    SetName(source->m_strName);
    SetSizePercent(source->m_nSizePercent);
    m_nBarCount = source->m_nBarCount;
    // Set after the name and the size, whose setters reset the cached rectangle.
    SetCachedRect(source->GetCachedRect());
    RemoveAllPatternData();
    // Each record is duplicated, because both objects own and delete their own.
    for (const auto& message : source->m_arrMidiMsg)
        m_arrMidiMsg.push_back(std::make_unique<_MidiMsg>(*message));
    for (const auto& info : source->m_arrStaffInfo)
        m_arrStaffInfo.push_back(std::make_unique<_STAFFINFO>(*info));
}

// Stores the value without a ChangeObject call, unlike the setters. For the name, value must point
// to a CMString, for the size to a short.
void CScRhythmMsg::SetProperty(int id, const void* value)
{
    if (id == kPropName) {
        m_strName = *static_cast<const CMString*>(value);
        return;
    }
    if (id == kPropSizePercent) {
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScRhythmMsg::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObject::ReadObject(device, length, context))
        return false;
    // Waits until the whole object has been read, so the messages and the staff settings may stand
    // in either order in the stream.
    FixUpPrograms(VersionOf(context) < kPatchIdVersion);
    return true;
}

bool CScRhythmMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const bool oldForm = VersionOf(context) < kPatchIdVersion;
    // char may be signed, and a tag above 127 would then be negative and match no case.
    switch (static_cast<unsigned char>(tag)) {
    case kPropName:
        return m_strName.Read(device, ScTagged::StringKind(context));
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kTagBarCount:
        return ScStreamReadValue<qint32>(device, &m_nBarCount);
    case kTagMessages:
        return ReadMessages(device, oldForm);
    case kTagStaffInfos:
        return ReadStaffInfos(device, oldForm);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// The count is checked against the bytes left before anything is allocated: 100 messages need 1300
// bytes, or 1200 in the old form. A read that fails later returns false with the messages before
// it already in the list.
bool CScRhythmMsg::ReadMessages(QIODevice* device, bool oldForm)
{
    qint16 count = 0;
    if (!ScStreamReadValue<qint16>(device, &count) || count < 0 ||
        ScStreamBytesLeft(device) < qint64(count) * (oldForm ? kOldMessageBytes : kMessageBytes))
        return false;
    for (int i = 0; i < count; ++i) {
        auto message = std::make_unique<_MidiMsg>();
        bool ok = ScStreamReadValue<qint16>(device, &message->nStaff) &&
                  ScStreamReadValue<qint16>(device, &message->nBar) &&
                  ScStreamReadValue<qint16>(device, &message->nPos) &&
                  ScStreamReadValue<qint16>(device, &message->nLength) &&
                  ScStreamReadValue<quint8>(device, &message->byStatus);
        if (ok && oldForm) {
            quint8 byte = 0;
            ok = ScStreamReadValue<quint8>(device, &byte);
            // Old program changes named a preset; a preset the catalogue lacks names no sound (-1).
            message->nData1 = (message->byStatus & 0xF0) == 0xC0
                                  ? static_cast<short>(CScMIDIEventEffect::GetPresetPatchID(byte))
                                  : static_cast<short>(byte);
        } else if (ok) {
            ok = ScStreamReadValue<qint16>(device, &message->nData1);
        }
        ok = ok && ScStreamReadValue<quint8>(device, &message->byData2) &&
             ScStreamReadValue<quint8>(device, &message->byData3);
        if (!ok)
            return false;
        m_arrMidiMsg.push_back(std::move(message));
    }
    return true;
}

bool CScRhythmMsg::ReadStaffInfos(QIODevice* device, bool oldForm)
{
    qint16 count = 0;
    if (!ScStreamReadValue<qint16>(device, &count) || count < 0 ||
        ScStreamBytesLeft(device) < qint64(count) * (oldForm ? kOldStaffInfoBytes : kStaffInfoBytes))
        return false;
    for (int i = 0; i < count; ++i) {
        auto info = std::make_unique<_STAFFINFO>();
        bool ok = ScStreamReadValue<quint8>(device, &info->byVolume) &&
                  ScStreamReadValue<quint8>(device, &info->byChannel);
        if (ok && oldForm) {
            // Read even for the percussion channel (9 of 0 to 15), which has no use for it, or
            // byTranspose would be taken from the wrong byte.
            quint8 byte = 0;
            ok = ScStreamReadValue<quint8>(device, &byte);
            if (info->byChannel % 16 == 9) {
                info->nProgram = -1;
            } else {
                // A one-based preset; one outside the catalogue's list plays the catalogue's fallback sound
                // rather than whatever lies past the list.
                const int patch = CScMIDIEventEffect::GetPresetPatchID(static_cast<unsigned char>(byte - 1));
                info->nProgram = static_cast<short>(patch >= 0 ? patch : ScSoundCatalogue::kFallbackProgram);
            }
        } else if (ok) {
            ok = ScStreamReadValue<qint16>(device, &info->nProgram);
        }
        ok = ok && ScStreamReadValue<quint8>(device, &info->byTranspose);
        if (!ok)
            return false;
        m_arrStaffInfo.push_back(std::move(info));
    }
    return true;
}

// Runs after loading. For the old form it first moves program changes to their staves, since the
// second part looks messages up by staff. Status 0xC3 becomes 0xC0 and the message goes to the
// staff with channel 3, the last one if several share it; with no such staff, or channel 0, the
// staff stays as read.
void CScRhythmMsg::FixUpPrograms(bool oldForm)
{
    if (oldForm) {
        // Old program changes carried their staff as the channel nibble.
        for (const auto& message : m_arrMidiMsg) {
            if ((message->byStatus & 0xF0) != 0xC0)
                continue;
            const int channel = message->byStatus & 0x0F;
            message->byStatus = 0xC0;
            if (channel == 0)
                continue;
            for (int s = 0; s < GetStaffInfoCount(); ++s)
                if (m_arrStaffInfo[static_cast<size_t>(s)]->byChannel == channel)
                    message->nStaff = static_cast<short>(s);
        }
    }
    // A staff starts with the last sounding program change before its first note-on. With programs
    // 5 and 12, a note and then program 40, it gets 12. Staves marked -1, such as old percussion
    // ones, are passed over, and the messages stay in the list.
    for (int s = 0; s < GetStaffInfoCount(); ++s) {
        _STAFFINFO* info = m_arrStaffInfo[static_cast<size_t>(s)].get();
        if (info->nProgram == -1)
            continue;
        const _MidiMsg* program = nullptr;
        for (const auto& message : m_arrMidiMsg) {
            if (message->nStaff != s)
                continue;
            if ((message->byStatus & 0xF0) == 0x90)
                break;
            // A program change that names no sound leaves the staff's program as it is.
            if ((message->byStatus & 0xF0) == 0xC0 && message->nData1 >= 0)
                program = message.get();
        }
        if (program)
            info->nProgram = program->nData1;
    }
}

// Writes the present form only, each record with its fields in the order and widths that
// ReadMessages and ReadStaffInfos expect when oldForm is false. Records carry no tags or lengths
// of their own, so a change on one side must be made on the other. An empty name and empty lists
// are left out; size and bar count are written even at their defaults.
bool CScRhythmMsg::WriteProperties(QIODevice* device, void* context)
{
    if ((!m_strName.IsEmpty() && !ScTagged::WriteString(device, kPropName, m_strName)) ||
        !ScTagged::Write<qint16>(device, kPropSizePercent, m_nSizePercent) ||
        !ScTagged::Write<qint32>(device, kTagBarCount, m_nBarCount))
        return false;
    // The counts are 16-bit: a pattern can never hold more.
    if (m_arrMidiMsg.size() > 32767 || m_arrStaffInfo.size() > 32767)
        return false;
    if (!m_arrMidiMsg.empty()) {
        if (!ScTagged::Write<qint16>(device, kTagMessages, static_cast<qint16>(m_arrMidiMsg.size())))
            return false;
        for (const auto& message : m_arrMidiMsg)
            if (!ScStreamWriteValue<qint16>(device, message->nStaff) ||
                !ScStreamWriteValue<qint16>(device, message->nBar) ||
                !ScStreamWriteValue<qint16>(device, message->nPos) ||
                !ScStreamWriteValue<qint16>(device, message->nLength) ||
                !ScStreamWriteValue<quint8>(device, message->byStatus) ||
                !ScStreamWriteValue<qint16>(device, message->nData1) ||
                !ScStreamWriteValue<quint8>(device, message->byData2) ||
                !ScStreamWriteValue<quint8>(device, message->byData3))
                return false;
    }
    if (!m_arrStaffInfo.empty()) {
        if (!ScTagged::Write<qint16>(device, kTagStaffInfos, static_cast<qint16>(m_arrStaffInfo.size())))
            return false;
        for (const auto& info : m_arrStaffInfo)
            if (!ScStreamWriteValue<quint8>(device, info->byVolume) ||
                !ScStreamWriteValue<quint8>(device, info->byChannel) ||
                !ScStreamWriteValue<qint16>(device, info->nProgram) ||
                !ScStreamWriteValue<quint8>(device, info->byTranspose))
                return false;
    }
    return CScObject::WriteProperties(device, context);
}
