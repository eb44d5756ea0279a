#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notemarks/NoteMarkPositions.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "score/dynamics/MarkDrawing.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/RelatedScores.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/placement/MarkPlacement.h"
#include "score/effects/CScFermataEffect.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScRongumEffect.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Arrow keys move a mark on a note no nearer than this to its page's top or bottom edge.
constexpr int kPageMarginForKeys = 12;

// The side in force for a kind in a voice context: the position table's, the built-in rule for kinds beyond
// it.
int PlacementSide(short kind, int voiceContext)
{
    if (kind < 0 || kind >= kNoteMarkPositionCount)
        return CScNoteMarkMsg::SideCode(kind, voiceContext);
    const auto mark = static_cast<unsigned short>(kind);
    switch (std::clamp(voiceContext, 0, 2)) {
    case 1:
        return GetNoteMarkSideUpper(mark);
    case 2:
        return GetNoteMarkSideLower(mark);
    default:
        return GetNoteMarkSideOneVoice(mark);
    }
}

} // namespace

CScNoteMarkMsg::CScNoteMarkMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kNoteMark);
}

void CScNoteMarkMsg::SetKind(short kind)
{
    if (kind == m_nKind && GetEffect())
        return;
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
    DeriveEffect();
    ForgetMeasuredArea();
}

void CScNoteMarkMsg::ForgetMeasuredArea()
{
    // Another figure or size has other brackets: the next bounds or drawing measures them again.
    m_rcLeftBracket = m_rcRightBracket = CMRect();
    ResetCachedRect();
}

void CScNoteMarkMsg::DeriveEffect()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    CScScoreHeadPlay* play = score->GetHeadPlay();
    CScBaseEffect* effect = nullptr;
    if (m_nKind >= 57 && m_nKind <= 64) {
        static const unsigned char kFigureKinds[8] = {0, 1, 4, 5, 6, 7, 2, 3};
        SetNoteRongumEffect(kFigureKinds[m_nKind - 57], 0, 0, 0, 0);
        return;
    } else if (m_nKind >= 65 && m_nKind <= 68) {
        SetRongumEffect(static_cast<unsigned char>(m_nKind - 65), 0, 0, 0);
        return;
    } else {
        effect = CreateNoteMarkEffect(m_nKind);
        // The score's articulation values stand in for the table's: 0 marcato and 1 accent velocity, 2
        // tenuto, 3 staccato and 4 staccatissimo length, 5 fermata tempo.
        auto artic = [play](int index, int fallback) {
            return play ? static_cast<int>(play->GetArticValue(index)) : fallback;
        };
        if (auto* attr = dynamic_cast<CScNoteAttrEffect*>(effect)) {
            if (m_nKind == 0 || m_nKind == 1)
                attr->SetDynamicScale(static_cast<short>(artic(0, attr->GetDynamicScale())));
            else if (m_nKind == 29)
                attr->SetDynamicScale(static_cast<short>(artic(1, attr->GetDynamicScale())));
            else if (m_nKind == 25)
                attr->SetDurationScale(static_cast<unsigned char>(artic(2, attr->GetDurationScale()) & 0xFF));
            else if (m_nKind == 31)
                attr->SetDurationScale(static_cast<unsigned char>(artic(3, attr->GetDurationScale()) & 0xFF));
            else if (m_nKind == 14 || m_nKind == 15)
                attr->SetDurationScale(static_cast<unsigned char>(artic(4, attr->GetDurationScale()) & 0xFF));
        } else if (auto* fermata = dynamic_cast<CScFermataEffect*>(effect)) {
            fermata->SetTempoScale(static_cast<short>(artic(5, fermata->GetTempoScale())));
        }
    }
    SetEffect(effect);
}

void CScNoteMarkMsg::SetNoteRongumEffect(unsigned char effectKind, unsigned char rongumKind, short depth,
                                         short delay, short length)
{
    auto* own = dynamic_cast<CScNoteRongumEffect*>(GetEffect());
    if (own && own->GetEffectKind() == effectKind && own->GetRongumKind() == rongumKind &&
        own->GetPlayDepth() == depth && own->GetDelay() == delay && own->GetPlayLength() == length)
        return;
    auto* rongum = new CScNoteRongumEffect;
    rongum->SetEffectKind(effectKind);
    rongum->SetRongumKind(rongumKind);
    rongum->SetPlayDepth(depth);
    rongum->SetDelay(delay);
    rongum->SetPlayLength(length);
    SetEffect(rongum);
}

void CScNoteMarkMsg::SetRongumEffect(unsigned char rongumKind, short depth, short delay, short cycle)
{
    auto* own = dynamic_cast<CScRongumEffect*>(GetEffect());
    if (own && own->GetRongumKind() == rongumKind && own->GetPlayDepth() == depth &&
        own->GetDelay() == delay && own->GetPlayCycle() == cycle)
        return;
    auto* rongum = new CScRongumEffect;
    rongum->SetRongumKind(rongumKind);
    rongum->SetPlayDepth(depth);
    rongum->SetDelay(delay);
    rongum->SetPlayCycle(cycle);
    SetEffect(rongum);
}

unsigned char CScNoteMarkMsg::GetVoice()
{
    CScObject* parent = GetSuperObject();
    if (qobject_cast<CScBaseNote*>(parent))
        return parent->GetVoice();
    return 0;
}

bool CScNoteMarkMsg::IsPlacedAbove() const
{
    if (m_nPlacement != kUnplaced)
        return m_nPlacement == kAbove;
    auto* note = qobject_cast<CScBaseNote*>(GetSuperObject());
    bool above = !IsPlacementFlipped();
    if (note && note->GetSuperBar() && !IsTremoloStroke()) {
        const bool atRest = qobject_cast<CScRest*>(note) != nullptr;
        bool decided = true;
        if (DecideSide(PlacementSide(m_nKind, VoiceContextOf(note)), GetStemSide(note), atRest, &decided))
            above = decided;
    }
    return above;
}

void CScNoteMarkMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ForgetMeasuredArea();
}

void CScNoteMarkMsg::SetVoice(unsigned char voice)
{
    ChangeMember<unsigned char>(this, kPropVoice, m_nVoice, voice);
}

void CScNoteMarkMsg::SetPlacement(unsigned char placement)
{
    ChangeMember<unsigned char>(this, kPropPlacement, m_nPlacement, placement);
}

bool CScNoteMarkMsg::IsSameGroup(short kind) const
{
    const short own = m_nKind;
    auto in = [](short k, short low, short high) { return k >= low && k <= high; };
    auto trillFamily = [&](short k) { return in(k, 32, 35) || in(k, 44, 46); };
    auto wavyFamily = [&](short k) { return in(k, 57, 62) || in(k, 65, 68); };
    if (kind == own)
        return true;
    if (in(own, 20, 23) && in(kind, 20, 23))
        return true;
    if ((own == 24 || own == 26) && (kind == 24 || kind == 26))
        return true;
    if (in(own, 57, 64) && in(kind, 57, 64))
        return true;
    if (wavyFamily(own) && wavyFamily(kind))
        return true;
    if (trillFamily(own) && trillFamily(kind))
        return true;
    // Kinds 0 to 19 come in pairs that differ only in their side.
    return in(own, 0, 19) && in(kind, 0, 19) && (own ^ 1) == kind;
}

void CScNoteMarkMsg::SetPlacementFlipped(bool on)
{
    if (m_nKind >= 57 && m_nKind <= 68)
        on = false;
    SetFlag(kFlagFlipped, on, true);
}

void CScNoteMarkMsg::SetPlacementSide(QObject* note, bool above)
{
    auto* base = qobject_cast<CScBaseNote*>(note);
    SetPlacementFlipped(false);
    bool defaultAbove = true;
    if (IsTremoloStroke() || !base || !base->GetSuperBar()) {
        defaultAbove = true;
    } else {
        const bool atRest = qobject_cast<CScRest*>(base) != nullptr;
        const int code = PlacementSide(m_nKind, VoiceContextOf(base));
        if (!DecideSide(code, GetStemSide(base), atRest, &defaultAbove))
            defaultAbove = above;
    }
    if (defaultAbove != above)
        SetPlacementFlipped(true);
    SetPlacement(above ? kAbove : kBelow);
}

void CScNoteMarkMsg::SetPlacementSideAtPoint(CScBaseNote* note, CMPoint point, int modifiers)
{
    if (!note)
        return;
    bool above = true;
    if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kPlaceFirstVariant)) {
        above = true;
    } else if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kPlaceSecondVariant)) {
        above = false;
    } else {
        int top = 0;
        int bottom = 0;
        if (auto* chord = qobject_cast<CScStem*>(note); chord && chord->GetFirstNoteHead()) {
            // Heads shown on another staff are met where they are drawn: the top and bottom points move by
            // their heads' view offsets.
            top = chord->GetTopPoint().y() + chord->GetPosY() +
                  chord->GetFirstNoteHead()->GetViewBarOffset().y();
            bottom = chord->GetBottomPoint().y() + chord->GetPosY() +
                     chord->GetLastNoteHead()->GetViewBarOffset().y();
        } else {
            const CMRect box = note->GetBoundRect();
            top = box.top() + note->GetPosY();
            bottom = box.bottom() + note->GetPosY();
        }
        if (point.y() >= top && point.y() <= bottom) {
            // On the note itself the point says nothing: the mark's own rules choose.
            SetPlacementFlipped(false);
            return;
        }
        above = point.y() < top;
    }
    SetPlacementSide(note, above);
}

int CScNoteMarkMsg::SideCode(short kind, int voiceContext)
{
    enum : int
    {
        kHead = 0,
        kStem = 1,
        kUp = 2,
        kDown = 3
    };
    const int context = std::clamp(voiceContext, 0, 2);
    if (kind >= 0 && kind <= 11)
        return kind % 2 == 0 ? kDown : kUp;
    switch (kind) {
    case 12:
    case 14:
    case 17:
    case 18:
        return kUp;
    case 13:
    case 15:
    case 16:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
        return kDown;
    case 24:
    case 25:
    case 29:
    case 31:
    case 47:
    case 56:
        return context == 0 ? kHead : context == 1 ? kUp : kDown;
    default:
        break;
    }
    if (kind >= 57 && kind <= 68)
        return kUp;
    // Strings' and ornaments' marks: above, except below a lower voice.
    return context == 2 ? kDown : kUp;
}

int CScNoteMarkMsg::GetStemSide(CScObject* note)
{
    auto* chord = qobject_cast<CScStem*>(note);
    if (!chord)
        return 3;
    if (chord->GetNoteType() <= 1)
        return 1;
    return chord->GetAutoStemType() == 2 ? 2 : 1;
}

int CScNoteMarkMsg::GetStaffPosition(bool bottomEdge)
{
    CMRect box = GetGlyphRect();
    box.DeflateRect(4, 4);
    const int ls = std::max(1, GetLineSpace());
    const int c = GetPosY() + (bottomEdge ? box.bottom() : box.top());
    return c < 0 ? (-2 * c) / ls + 1 : (-2 * c) / ls;
}

bool CScNoteMarkMsg::DecideSide(int code, int stemSide, bool atRest, bool* above) const
{
    const bool flipped = IsPlacementFlipped();
    if (atRest) {
        if (code == 0 || code == 3) {
            *above = flipped;
            return true;
        }
        if (code == 1 || code == 2) {
            *above = !flipped;
            return true;
        }
        return false;
    }
    switch (code) {
    case 0:
        if (stemSide != 1 && stemSide != 2)
            return false;
        *above = (stemSide == 2) != flipped;
        return true;
    case 1:
        if (stemSide != 1 && stemSide != 2)
            return false;
        *above = (stemSide == 1) != flipped;
        return true;
    case 2:
        *above = !flipped;
        return true;
    case 3:
        *above = flipped;
        return true;
    default:
        return false;
    }
}

int CScNoteMarkMsg::VoiceContextOf(CScBaseNote* note)
{
    CScBar* bar = note ? note->GetSuperBar() : nullptr;
    if (!bar)
        return 0;
    const int parity = note->GetVoice() % 2;
    bool mixed = false;
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !mixed; sub = sub->GetNextObject()) {
        auto* other = qobject_cast<CScBaseNote*>(sub);
        if (other && other->GetVoice() % 2 != parity)
            mixed = true;
    }
    if (!mixed)
        return 0;
    // The odd voices are the upper ones, whichever way a chord's stem was turned.
    return parity == 1 ? 1 : 2;
}

void CScNoteMarkMsg::ApplyToNote(bool updateStem, unsigned long flags)
{
    const int forced = static_cast<int>(static_cast<long>(flags));
    const int voiceContext = forced >= 0 && forced <= 2 ? forced : -1;
    if (auto* chord = qobject_cast<CScStem*>(GetSuperObjectOfKind(ScKind::kStem))) {
        if (updateStem && IsTremoloStroke() && chord->GetSuperBar() && chord->GetFirstNoteHead()) {
            LayoutStemForStrokes(chord);
            return;
        }
        PlaceAtChord(chord, voiceContext);
        return;
    }
    if (auto* rest = qobject_cast<CScRest*>(GetSuperObjectOfKind(ScKind::kRest)))
        PlaceAtRest(rest, voiceContext);
}

CScStem* CScNoteMarkMsg::StrokeReferenceChord(CScStem* chord, int stemSide)
{
    CScBeam* beam = chord->GetBeam();
    if (!beam)
        return chord;
    CScStem* reference = chord;
    int best = chord->GetStemMiddleY() + chord->GetPosY();
    for (CScBaseNote* note = beam->GetFirstNoteInBeam(); note; note = beam->GetNextNoteInBeam(note)) {
        auto* other = qobject_cast<CScStem*>(note);
        if (!other || other == chord || !other->GetFirstNoteHead())
            continue;
        const int middle = other->GetStemMiddleY() + other->GetPosY();
        if (stemSide == 1 ? middle < best : middle > best) {
            best = middle;
            reference = other;
        }
    }
    return reference;
}

void CScNoteMarkMsg::LayoutStemForStrokes(CScStem* chord)
{
    // The strokes' count sets the stem's length, and a beamed stem moves the whole beam: the marks of every
    // chord whose stem end moved stand again, this one among them.
    const auto direction = static_cast<unsigned char>(GetStemSide(chord));
    QVector<CScStem*> chords;
    if (CScBeam* beam = chord->GetBeam()) {
        beam->Invalidate();
        beam->UpdateBeamLayout(direction);
        beam->Invalidate();
        for (CScBaseNote* note = beam->GetFirstNoteInBeam(); note; note = beam->GetNextNoteInBeam(note)) {
            if (auto* each = qobject_cast<CScStem*>(note))
                chords.append(each);
        }
    } else {
        if (chord->GetNoteType() > 1)
            chord->SetStemDirection(direction, false);
        chords.append(chord);
    }
    if (!chords.contains(chord))
        chords.append(chord);
    for (CScStem* each : chords) {
        each->Invalidate();
        for (CScNoteMarkMsg* mark : each->GetNoteMarks()) {
            if (!mark->IsDeleted())
                mark->ApplyToNote(false, static_cast<unsigned long>(-1));
        }
        each->Invalidate();
    }
}

void CScNoteMarkMsg::PlaceAtChord(CScStem* chord, int voiceContext)
{
    if (!chord->GetSuperBar() || !chord->GetFirstNoteHead())
        return;
    CMRect box = GetGlyphRect();
    box.DeflateRect(4, 4);
    if (m_nKind == 67)
        box.setRight(static_cast<int>(box.right() * 0.8));
    const int ls = std::max(1, GetLineSpace());
    const int s = std::max(1, chord->GetStaffSize());
    const int stemSide = GetStemSide(chord);
    const bool hasStem = chord->GetNoteType() > 1;
    const CMPoint top = chord->GetTopPoint();
    const CMPoint bottom = chord->GetBottomPoint();
    CScNoteHead* topHead = chord->GetFirstNoteHead();
    CScNoteHead* bottomHead = chord->GetLastNoteHead();
    const int width = box.right() - box.left();
    const int height = box.bottom() - box.top();

    if (IsTremoloStroke()) {
        // The strokes cross the stem at its middle; a stemless chord takes them where its stem would be.
        int x = 0;
        int y = 0;
        if (hasStem) {
            x = (stemSide == 1 ? top.x() : bottom.x()) - width / 2;
            // Strokes on the stems of one beam stand in one line, at the middle of the stem that reaches
            // highest (stems up) or lowest (stems down). The height is found in the bar and kept in this
            // chord's frame. The music font's stroke figures are centred on their baseline: the figure's
            // own bottom is taken off, so that its middle (not its baseline) meets the stem's.
            CScStem* reference = StrokeReferenceChord(chord, stemSide);
            y = reference->GetStemMiddleY() + reference->GetPosY() + height / 2 - box.bottom();
            if (stemSide == 1 && y > s)
                y = s;
            else if (stemSide == 2 && y - height < -5 * s)
                y = -5 * s + height;
            y -= chord->GetPosY();
        } else {
            x = top.x() - width / 2;
            y = IsPlacementFlipped() ? bottomHead->GetHeadPosY() + 5 * s / 4 - box.top()
                            : topHead->GetHeadPosY() - 5 * s / 4 - box.bottom();
        }
        // The head the y is kept from is chosen before the y is stored.
        SetAnchoredAtHead(hasStem || !IsPlacementFlipped());
        SetPlacement(IsPlacementFlipped() ? kBelow : kAbove);
        SetOffsetPoint(x, y);
        return;
    }
    if (m_nKind == 57 || m_nKind == 58 || m_nKind == 63 || m_nKind == 64) {
        // The jazz strokes leave from (or lead into) the head at the stem's far end.
        CScNoteHead* head = stemSide == 1 ? bottomHead : topHead;
        const CMPoint at = head->GetHeadPos();
        int x = 0;
        int y = at.y();
        if (m_nKind <= 58) {
            x = at.x() + head->CalcHeadSize() + ls / 4;
        } else {
            x = at.x() - width + ls / 4;
            y += m_nKind == 63 ? height : -height;
        }
        SetAnchoredAtHead(true);
        SetPlacement(kAbove);
        SetOffsetPoint(x, y);
        return;
    }

    // A mark beyond the stem's end of a beamed chord also clears the half of the beam that reaches past the
    // stem's end.
    int beamOffset = 0;
    if (CScBeam* beam = chord->GetBeam())
        beamOffset = ((beam->GetBeamThickness() + 1) / 2 + 1) / 2;
    const int context = voiceContext >= 0 ? voiceContext : VoiceContextOf(chord);
    const int code = m_nKind == kStaccato ? 0 : PlacementSide(m_nKind, context);
    bool above = true;
    if (DecideSide(code, stemSide, false, &above)) {
        int x = 0;
        int y = 0;
        if (above) {
            const int d = GetNoteMarkGapAbove(Mark()) * ls / 6;
            x = top.x() - (box.left() + box.right()) / 2;
            y = top.y() - box.bottom() - d;
            if (stemSide == 1)
                y -= beamOffset;
            if (IsNoteMarkOutsideStaff(Mark())) {
                // A top head shown on another staff takes the mark outside that staff.
                const int limit =
                    -4 * ls + topHead->GetViewBarOffset().y() - GetNoteMarkStaffGapAbove(Mark()) * ls / 6;
                if (y >= limit)
                    y = limit - box.bottom();
            } else if (IsNoteMarkInSpace(Mark())) {
                const int c = y + box.bottom();
                const int p = c < 0 ? (-2 * c) / ls + 1 : (-2 * c) / ls;
                if (p <= 9)
                    y = (p % 2 != 0 ? -3 * p * ls / 6 : -3 * (p + 1) * ls / 6) + height / 2 - box.bottom();
            }
        } else {
            const int d = GetNoteMarkGapBelow(Mark()) * ls / 6;
            x = bottom.x() - (box.left() + box.right()) / 2;
            y = bottom.y() + height + d - box.bottom();
            if (stemSide == 2)
                y += beamOffset;
            if (IsNoteMarkOutsideStaff(Mark())) {
                const int limit =
                    GetNoteMarkStaffGapBelow(Mark()) * ls / 6 + bottomHead->GetViewBarOffset().y();
                if (limit >= y - height)
                    y = limit + height - box.bottom();
            } else if (IsNoteMarkInSpace(Mark())) {
                const int c = y + box.top();
                const int p = c < 0 ? (-2 * c) / ls + 1 : (-2 * c) / ls;
                if (p >= 0)
                    y = (p % 2 != 0 ? (6 - 3 * p) * ls / 6 : (3 - 3 * p) * ls / 6) + height / 2 - box.bottom();
            }
        }
        // A mark on the side of the heads follows the outer head there; one beyond the stem's end follows
        // the chord.
        SetAnchoredAtHead(above ? stemSide != 1 : stemSide == 1);
        SetPlacement(above ? kAbove : kBelow);
        SetOffsetPoint(x, y);
    }
    StackAgainstEarlierMarks(chord, top.y(), bottom.y(), 8);
}

int CScNoteMarkMsg::GetAnchorY()
{
    auto* chord = qobject_cast<CScStem*>(GetSuperObject());
    CScNoteHead* topHead = chord ? chord->GetFirstNoteHead() : nullptr;
    if (!topHead)
        return 0;
    if (m_bYFromChord) {
        // A mark read from a stream holds its y from the chord. Its heads know where they stand only once
        // the chord's bar is laid out in a system; until then the chord is the anchor.
        CScBar* bar = chord->GetSuperBar();
        if (!bar || !bar->GetSuperSystemStaff())
            return 0;
        m_bYFromChord = false;
        const int anchor = GetAnchorY();
        int y = CScObject::GetPosY() - GetPlacementShiftY() - anchor;
        CScObject::SetProperty(kPropPosY, &y);
        return anchor;
    }
    CScNoteHead* bottomHead = chord->GetLastNoteHead();
    if (!bottomHead)
        bottomHead = topHead;
    const bool hasStem = chord->GetNoteType() > 1;
    const bool stemUp = GetStemSide(chord) == 1;
    if (IsTremoloStroke()) {
        if (hasStem)
            return (stemUp ? topHead : bottomHead)->GetHeadPosY();
        return (IsNoteHeadDir() ? topHead : bottomHead)->GetHeadPosY();
    }
    if (IsNoteHeadDir())
        return (stemUp ? bottomHead : topHead)->GetHeadPosY();
    // Heads and stem are laid out in the chord's own frame: the chord itself lies at 0 there.
    return hasStem ? 0 : topHead->GetHeadPosY();
}

int CScNoteMarkMsg::GetPosY()
{
    // The anchor first: finding it may turn a y read from a stream into one kept from it.
    const int anchor = GetAnchorY();
    return CScObject::GetPosY() + anchor;
}

void CScNoteMarkMsg::SetPosY(int y)
{
    CScObject::SetPosY(y - GetAnchorY());
}

void CScNoteMarkMsg::SetAnchoredAtHead(bool on)
{
    if (on == IsNoteHeadDir())
        return;
    // The mark keeps its place while the head it is kept from changes.
    const int y = GetPosY();
    SetNoteHeadDir(on);
    SetPosY(y);
}

void CScNoteMarkMsg::StoreChordRelativeY(bool toStream)
{
    const int anchor = GetAnchorY();
    if (anchor == 0 || m_bYFromChord)
        return;
    int y = CScObject::GetPosY() - GetPlacementShiftY() + (toStream ? anchor : -anchor);
    CScObject::SetProperty(kPropPosY, &y);
}

void CScNoteMarkMsg::PlaceAtRest(CScRest* rest, int voiceContext)
{
    if (!rest->GetSuperBar())
        return;
    CMRect box = GetGlyphRect();
    box.DeflateRect(4, 4);
    const int ls = std::max(1, GetLineSpace());
    // The rest's box as it stands in its own frame: a mark of a rest drawn away from its place (centred in
    // its bar, or shown on another staff) is moved with it by its absolute position, not twice.
    CMRect restBox = rest->GetBoundRect();
    restBox.OffsetRect(-rest->GetDrawOffset());
    const int restX = (restBox.left() + restBox.right()) / 2;
    const int restY = rest->GetPosY();
    const int height = box.bottom() - box.top();
    const int context = voiceContext >= 0 ? voiceContext : VoiceContextOf(rest);
    bool above = true;
    if (DecideSide(PlacementSide(m_nKind, context), 3, true, &above)) {
        int x = restX - (box.left() + box.right()) / 2;
        int y = 0;
        if (above) {
            y = restBox.top() - box.bottom() - GetNoteMarkGapAbove(Mark()) * ls / 6;
            if (IsNoteMarkOutsideStaff(Mark())) {
                const int limit = -4 * ls - GetNoteMarkStaffGapAbove(Mark()) * ls / 6;
                if (y + restY >= limit)
                    y = limit - box.bottom() - restY;
            }
        } else {
            y = restBox.bottom() + height + GetNoteMarkGapBelow(Mark()) * ls / 6 - box.bottom();
            if (IsNoteMarkOutsideStaff(Mark())) {
                const int limit = GetNoteMarkStaffGapBelow(Mark()) * ls / 6;
                if (limit >= y + restY - height)
                    y = limit + height - box.bottom() - restY;
            }
        }
        SetPlacement(above ? kAbove : kBelow);
        SetOffsetPoint(x, y);
    }
    StackAgainstEarlierMarks(rest, restBox.top(), restBox.bottom(), 4);
}

void CScNoteMarkMsg::StackAgainstEarlierMarks(CScBaseNote* note, int noteTop, int noteBottom, int margin)
{
    int top = noteTop;
    int bottom = noteBottom;
    bool any = false;
    for (CScNoteMarkMsg* other : note->GetNoteMarks()) {
        if (other == this)
            break;
        const short kind = other->GetKind();
        if (kind == 57 || kind == 58 || kind == 63 || kind == 64 || other->IsDeleted())
            continue;
        const CMRect rect = other->GetGlyphRect();
        bottom = std::max(bottom, other->GetPosY() + rect.bottom());
        top = std::min(top, other->GetPosY() + rect.top());
        any = true;
    }
    if (!any)
        return;
    const CMRect own = GetGlyphRect();
    const int y = GetPosY();
    if (y + own.top() >= bottom || top >= y + own.bottom())
        return;
    // Marks above the note go on top of the earlier ones, marks below it under them.
    if (y + own.bottom() < noteTop + margin) {
        SetPosY(top - own.bottom());
        return;
    }
    if (y + own.top() <= noteBottom - margin)
        return;
    SetPosY(bottom - own.top());
}

int CScNoteMarkMsg::GetFontSize()
{
    const int ls = GetLineSpace();
    int size = 4 * ls * m_nSizePercent / 100;
    if (m_nKind == 26)
        size = static_cast<int>(size * 1.5);
    return std::max(1, size);
}

unsigned short CScNoteMarkMsg::GetGlyphCode() const
{
    if (m_nKind < 0 || m_nKind > 56)
        return CScKayFontCode::GetInstance()->GetNoteMark(0).unicode();
    return CScKayFontCode::GetInstance()->GetNoteMark(m_nKind).unicode();
}

CMRect CScNoteMarkMsg::GetGlyphRect()
{
    const int fs = GetFontSize();
    const double scale = fs / 100.0;
    tagRECT box = NoteGlyphBoxes::GetGlyphBoxRect(GetGlyphCode());
    if (m_nKind >= 57 && m_nKind <= 68) {
        // The drawn figures' boxes in hundredths of the font size.
        static const int kFigureBoxes[][4] = {
            {0, 66, -45, 0}, {0, 66, 0, 45}, {0, 45, -53, 0}, {0, 45, -53, 0},
            {0, 50, -35, 0}, {0, 35, -35, 0}, {0, 66, -45, 0}, {0, 66, 0, 45},
            {0, 76, -12, 12}, {0, 76, -12, 12}, {0, 76, -12, 12}, {0, 76, -12, 12},
        };
        const int* figure = kFigureBoxes[m_nKind - 57];
        box = tagRECT{figure[0], figure[2], figure[1], figure[3]};
    }
    CMRect rect(static_cast<int>(box.left * scale - 0.5), static_cast<int>(box.top * scale - 0.5),
                static_cast<int>(box.right * scale + 0.5), static_cast<int>(box.bottom * scale + 0.5));
    rect.NormalizeRect();
    if (m_nKind == 47)
        rect.setRight(static_cast<int>(rect.right() * 2.2));
    else if (m_nKind == 56)
        rect.setLeft(rect.left() - fs * 4 / 96);
    rect.InflateRect(4, 4);
    return rect;
}

CMRect CScNoteMarkMsg::GetBoundRect()
{
    CMRect bound = GetGlyphRect();
    if (GetBracketKind() == 0)
        return bound;
    // The brackets' shapes are known once drawn: a mark not drawn since its brackets changed is drawn off
    // the screen, so that a press on a bracket and a repaint reach them.
    if (m_rcLeftBracket.IsRectEmpty() || m_rcRightBracket.IsRectEmpty())
        MarkDrawing::MeasureMark(this);
    bound.UnionRect(&bound, &m_rcLeftBracket, false);
    bound.UnionRect(&bound, &m_rcRightBracket, false);
    return bound;
}

namespace {

// Model units a nudge of the note-mark tool moves a mark outward.
constexpr int kNudgeStep = 4;
// How far beside a note's heads a press or drop still reaches the note.
constexpr int kHeadReach = 8;

// The heads' extent across in the bar's frame (a rest's figure); empty for a chord without heads.
CMRect HeadsInBar(CScBaseNote* note)
{
    CMRect span;
    if (auto* chord = qobject_cast<CScStem*>(note)) {
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
            CMRect body = head->GetBoundRect();
            body.OffsetRect(head->GetOffsetPoint());
            span = span.IsRectEmpty() ? body : CMRect(span.united(body));
        }
    } else {
        span = note->GetBoundRect();
    }
    if (!span.IsRectEmpty())
        span.OffsetRect(note->GetOffsetPoint());
    return span;
}

} // namespace

CScBaseNote* CScNoteMarkMsg::FindNoteAtX(CScBar* bar, CMPoint point)
{
    if (!bar)
        return nullptr;
    auto notes = [bar](auto&& take) -> CScBaseNote* {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && !note->IsDeleted() && note->IsDrawable() &&
                (qobject_cast<CScStem*>(note) || qobject_cast<CScRest*>(note)) && take(note))
                return note;
        }
        return nullptr;
    };
    // A press on a head, a stem or a rest means that note, whichever voice is current.
    if (CScBaseNote* under = notes([&point](CScBaseNote* note) {
            CMRect box = note->GetBoundRect();
            box.OffsetRect(note->GetOffsetPoint());
            box.InflateRect(0, 0, 1, 1);
            return !box.IsRectEmpty() && box.PtInRect(point);
        }))
        return under;
    // Above or below the staff the current voice's note at that x is meant: in two voices the other voice's
    // chord often stands at the same x.
    CScScore* score = bar->GetScore();
    const unsigned char current =
        score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    return notes([&point, current](CScBaseNote* note) {
        if (current != 0 && note->GetVoice() != 0 && note->GetVoice() != current)
            return false;
        const CMRect span = HeadsInBar(note);
        return !span.IsRectEmpty() && point.x() >= span.left() - kHeadReach &&
               point.x() <= span.right() + kHeadReach;
    });
}

bool CScNoteMarkMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!score || !score->IsEditStatus() || !point || !page || score->GetEdit()->GetEditObject() != this)
        return CScObject::MouseDown(dc, point, modifiers);
    CMPoint at(*point);
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&at, &local, false, false);
    // A press must meet its note, and lie no further above or below the staff than its height twice.
    const int ls = std::max(1, bar ? bar->GetLineSpace() : 1);
    if (!bar || local.y() < -12 * ls || local.y() > 8 * ls)
        return false;
    CScBaseNote* note = FindNoteAtX(bar, local);
    if (!note)
        return false;
    auto* rest = qobject_cast<CScRest*>(note);
    if (rest && m_nKind != kFermata && m_nKind != kFermataInverted) {
        // A rest carries fermatas only: any other mark pressed there stands free in the bar at the point.
        BarMarkPlacement::PlaceAtPoint(this, point, tr("A mark cannot be placed outside a bar."));
        return true;
    }
    // The same mark pressed again with the nudge modifier moves 4 units further out instead of going.
    if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kNoteMarkMouseDown)) {
        for (CScNoteMarkMsg* mark : note->GetNoteMarks()) {
            if (mark->IsDeleted() || mark->GetKind() != m_nKind)
                continue;
            auto* chord = qobject_cast<CScStem*>(note);
            // The mark's y lies in the rest's own frame: the rest's box is met there too, without the shift
            // of a rest drawn centred or on another staff.
            const int noteTop = chord ? chord->GetTopPoint().y()
                                      : note->GetBoundRect().top() - (rest ? rest->GetDrawOffset().y() : 0);
            const int y = mark->GetPosY();
            const bool outwardUp = y + mark->GetGlyphRect().bottom() < noteTop;
            CMString nudge(QCoreApplication::translate("CScNoteMarkMsg", "Move Note Mark"));
            const bool nudging = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &nudge, true);
            note->Invalidate();
            mark->SetPosY(y + (outwardUp ? -kNudgeStep : kNudgeStep));
            note->Invalidate();
            if (nudging)
                CScActionProcess::EndProcess(false, score, nullptr, false);
            return true;
        }
    }
    CMString name(QCoreApplication::translate("CScNoteMarkMsg", "Note Mark"));
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("Mnmk"), score, &name, true);
    note->Invalidate();
    // A mark pressed above or below its note stands on that side; one pressed on the note takes the side
    // its own rules give. Tremolo strokes go where the stem (or a stemless chord's heads) puts them.
    CScNoteMarkMsg* added = note->ToggleNoteMark(m_nKind, false, modifiers);
    if (added && !added->IsTremoloStroke()) {
        added->SetPlacementSideAtPoint(note, local, modifiers);
        added->ApplyToNote(true, static_cast<unsigned long>(-1));
    }
    note->Invalidate();
    // The same chord in the part scores takes the mark (or gives it up) too, on the side it took here, in the
    // same step.
    CMPtrArray twins;
    CollectSameObjects(note, &twins);
    for (int i = 0; i < twins.GetSize(); ++i) {
        auto* twin = qobject_cast<CScBaseNote*>(static_cast<CScObject*>(twins.GetAt(i)));
        if (!twin)
            continue;
        twin->Invalidate();
        CScNoteMarkMsg* copy = twin->ToggleNoteMark(m_nKind, false, modifiers);
        if (copy && added && !added->IsTremoloStroke()) {
            copy->SetPlacementSide(twin, added->IsPlacedAbove());
            copy->ApplyToNote(true, static_cast<unsigned long>(-1));
        }
        twin->Invalidate();
    }
    if (opened)
        CScActionProcess::EndProcess(false, score, nullptr, false);
    return true;
}

void CScNoteMarkMsg::DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode)
{
    auto* note = qobject_cast<CScBaseNote*>(GetSuperObject());
    if (!note) {
        CScObject::DragMoveTo(score, target, modifiers, mode);
        // Only the release of the selection's drag hands the mark to a chord: a key's move of a free mark
        // goes through here too and leaves it free.
        if (mode == 1 && score && !score->IsPartScore() && GetCurrentEditObject() == this &&
            CScActionProcess::GetActionProcessingFlag() &&
            CScActionProcess::GetActionCode() == MakeActionCode("MgMv"))
            AttachToNoteAtDrop();
        return;
    }
    // Taken off its note the mark would stand free in the bar, and the note would no longer play it.
    CScSelect* select = score ? score->GetSelect() : nullptr;
    auto* page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    if (!select || !select->IsAnySelected() || select->IsRangeSelectMode() || !page)
        return;
    ClampPointToPage(page, &target, kPageMarginForKeys);
    const int dy = target.y() - GetPositionOnPages(this).y();
    if (dy == 0)
        return;
    note->Invalidate();
    SetPosY(GetPosY() + dy);
    note->Invalidate();
}

bool CScNoteMarkMsg::AttachToNoteAtDrop()
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    CScScore* score = GetScore();
    if (!bar || !score || IsPageAnchored())
        return false;
    // The figure's middle is where the user sees the mark dropped, not its origin at the glyph's left end.
    const CMPoint drop = GetOffsetPoint() + GetGlyphRect().CenterPoint();
    CScBaseNote* note = FindNoteAtX(bar, drop);
    if (!note)
        return false;
    const unsigned char current = score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    if (current != 0 && note->GetVoice() != 0 && note->GetVoice() != current)
        return false;
    const bool atRest = qobject_cast<CScRest*>(note) != nullptr;
    if (!qobject_cast<CScStem*>(note) && !(atRest && (m_nKind == kFermata || m_nKind == kFermataInverted)))
        return false;
    // The mark still hangs in the bar: any mark of its group on the chord is another one.
    if (note->HasNoteMarkOfGroup(m_nKind))
        return false;
    Invalidate();
    note->Invalidate();
    bar->RemoveSubObject(this, false);
    SetSuperObject(note);
    SetSubOfStem(false);
    SetPlacementSideAtPoint(note, drop, 0);
    note->AddSubObject(this);
    ApplyToNote(true, static_cast<unsigned long>(-1));
    note->Invalidate();
    return true;
}

bool CScNoteMarkMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    // While the tool places, the view hands the double click on as a press of its own: the tool's second
    // press comes from there, and the double click itself is only taken.
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return true;
    return SelectAloneOnDoubleClick(dc, point, modifiers);
}

short CScNoteMarkMsg::HitPart(CMDC* /*dc*/, QPoint* point)
{
    CScScore* score = GetScore();
    if (!score || !point)
        return -1;
    CScObject* parent = GetSuperObject();
    const unsigned char current = score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    if (parent && (parent->IsKindOf(ScKind::kStem) || parent->IsKindOf(ScKind::kRest))) {
        const unsigned char voice = parent->GetVoice();
        if (voice != 0 && current != 0 && voice != current)
            return -1;
    }
    CMRect box = GetBoundRect();
    // Edges included: a click on the box's last row still takes the mark.
    box.InflateRect(0, 0, 1, 1);
    return box.PtInRect(CMPoint(*point)) ? 0 : -1;
}

void CScNoteMarkMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    CScObject* parent = GetSuperObject();
    CMColorRef color = GetColor();
    CMRect arrow;
    // A mark free in its bar shows, selected alone, where its time stands; on a note the note shows it.
    if (qobject_cast<CScBar*>(parent) && !m_bClosedToStem)
        color = MIDIMessageDrawing::ColourAndArrow(this, dc, score, &arrow);
    else if (IsSelected() && !dc->IsPrinting())
        color = gColorSelection;
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    if (voices && voices->GetCurrentVoice() != 0 && parent &&
        (parent->IsKindOf(ScKind::kStem) || parent->IsKindOf(ScKind::kRest))) {
        const unsigned char voice = parent->GetVoice();
        if (voice != 0 && voice != voices->GetCurrentVoice())
            color = voices->GetVoiceColor(0);
    }
    const int fs = GetFontSize();
    CMDCState state(dc);
    const CMColorRef oldText = dc->SetTextColor(color);
    if (m_nKind >= 0 && m_nKind <= 56) {
        CMFont font;
        font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), fs, dc, 0);
        dc->SelectFont(&font);
        const int oldAlign = dc->SetTextAlign(CMDC::kAlignLeft | CMDC::kAlignBaseline);
        const QChar glyph(GetGlyphCode());
        const CMFontSize extent = dc->DrawChar(0, 0, glyph, true);
        if (m_nKind == 47)
            dc->DrawChar(static_cast<int>(1.25 * extent.GetWidth()), 0, glyph, true);
        dc->SetTextAlign(oldAlign);
        if (m_nKind == 56) {
            // The vertical stroke before the accent.
            const tagRECT box = NoteGlyphBoxes::GetGlyphBoxRect(GetGlyphCode());
            const double scale = fs / 100.0;
            const int strokeTop = static_cast<int>(box.top * scale - 0.5);
            const int strokeBottom = static_cast<int>(box.bottom * scale + 0.5);
            const int w = std::max(1, fs * 2 / 96);
            dc->FillSolidRect(CMRect(-w, strokeTop, 0, strokeBottom), color);
        }
    } else if (m_nKind >= 57 && m_nKind <= 68) {
        DrawFigure(dc, color);
    }
    dc->SetTextColor(oldText);
    // The brackets of its bracket kind stand beside the figure, reaching 8 over and under it.
    const CMRect figure = GetGlyphRect();
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(
        DrawBracketsBeside(dc, figure, color, m_nSizePercent, &m_rcLeftBracket, &m_rcRightBracket), arrow));
}

void CScNoteMarkMsg::DrawFigure(CMDC* dc, const CMColorRef& color)
{
    CMRect b = GetGlyphRect();
    b.DeflateRect(4, 4);
    const int bw = b.right() - b.left();
    const int bh = b.bottom() - b.top();
    CMBrush brush(color, false);
    CMDCState state(dc);
    dc->SelectBrush(&brush);
    CMPen pen(0, std::max(1, m_nSizePercent / 25), color);
    dc->SelectPen(&pen);
    switch (m_nKind) {
    case 57:
    case 58:
    case 63:
    case 64: {
        // A tapering stroke from the origin to the far corner: rising for the doit and the scoop, falling
        // for the fall-off and the plop.
        const double sx = bw / 60.0;
        const double sy = bh / 45.0;
        const bool rises = m_nKind == 57 || m_nKind == 63;
        const double a = rises ? -25 : 35;
        const double c = rises ? -35 : 25;
        CMPoint points[10] = {
            CMPoint(static_cast<int>(2 * sx), 4),
            CMPoint(static_cast<int>(25 * sx), 4),
            CMPoint(static_cast<int>(55 * sx), static_cast<int>(a * sy + 3 * (1 - sy))),
            CMPoint(bw, rises ? -bh : bh),
            CMPoint(static_cast<int>(55 * sx), static_cast<int>(c * sy - 3 * (1 - sy))),
            CMPoint(static_cast<int>(25 * sx), -4),
            CMPoint(static_cast<int>(2 * sx), -4),
            CMPoint(0, 0),
            CMPoint(0, 0),
        };
        points[9] = points[0];
        dc->DrawCurve(points, 10, 1);
        break;
    }
    case 59:
    case 60: {
        static const short kOutline[31][2] = {
            {500, 165}, {658, 44},  {775, 0},   {1000, 0},  {1000, 36}, {742, 33},  {548, 217}, {792, 422},
            {810, 837}, {500, 837}, {190, 837}, {208, 422}, {452, 217}, {258, 33},  {0, 36},    {0, 0},
            {225, 0},   {342, 44},  {500, 165}, {500, 165}, {500, 274}, {500, 274}, {278, 501}, {341, 736},
            {500, 737}, {659, 737}, {722, 501}, {500, 274}, {500, 274}, {500, 165}, {500, 165},
        };
        const double sx = bw / 50.0;
        const double v = (m_nKind == 59 ? -1.0 : 1.0) * bh / 41.85;
        CMPoint points[31];
        for (int i = 0; i < 31; ++i) {
            const double y = m_nKind == 59 ? kOutline[i][1] : kOutline[i][1] - 837;
            points[i] = CMPoint(static_cast<int>(kOutline[i][0] * 0.05 * sx), static_cast<int>(v * y * 0.05));
        }
        dc->DrawCurve(points, 31, 1);
        break;
    }
    case 61: {
        const CMPoint base[2] = {CMPoint(b.left(), b.bottom()), CMPoint(b.right(), b.bottom())};
        const CMPoint upright[2] = {CMPoint(bw / 2, b.top()), CMPoint(bw / 2, b.bottom())};
        dc->Polyline(base, 2);
        dc->Polyline(upright, 2);
        break;
    }
    case 62: {
        const CMPoint corner[3] = {CMPoint(b.left(), b.top()), CMPoint(b.left(), b.bottom()),
                                   CMPoint(b.right(), b.bottom())};
        dc->Polyline(corner, 3);
        break;
    }
    default: {
        const int ls = std::max(2, GetLineSpace() * m_nSizePercent / 100);
        const int figure = m_nKind == 65 || m_nKind == 66 ? 0 : 2;
        if (m_nKind == 66 || m_nKind == 68) {
            CMPen lead(0, std::max(1, ls / 6), color);
            dc->SelectPen(&lead);
            const CMPoint line[2] = {CMPoint(0, 0), CMPoint(ls, 0)};
            dc->Polyline(line, 2);
            DrawWave(dc, CMPoint(ls, 0), figure);
        } else {
            DrawWave(dc, CMPoint(0, 0), figure);
        }
        break;
    }
    }
}

void CScNoteMarkMsg::DrawWave(CMDC* dc, CMPoint start, int figure)
{
    const int ls = std::max(2, GetLineSpace() * m_nSizePercent / 100);
    const int h = ls / 2;
    const double length = 3.0 * ls - start.x();
    if (h <= 0 || length <= 0)
        return;
    // The shrinking figure's ratio r solves a geometric sum; both the ratio and the logarithm's argument
    // are kept inside (0, 1) so that no length gives an undefined count.
    double r = 1.0;
    double count = 0;
    if (figure == 0) {
        count = std::floor(length / h);
    } else {
        r = 1.0 - h / (1.0 + length);
        r = std::clamp(r, 0.00001, 0.99999);
        const double inside = std::clamp(1.0 - (length / h) * (1.0 - r), 1e-9, 1.0);
        count = std::floor(std::log(inside) / std::log(r));
    }
    const int halves = static_cast<int>(std::clamp(count, 0.0, 64.0));
    if (halves <= 0)
        return;
    const int n = 6 * halves + 1;
    std::vector<CMPoint> points(static_cast<size_t>(n), CMPoint(0, 0));
    double sx = h / 245.0;
    double sy = -h / 240.0;
    double x0 = 0;
    auto at = [&](double x, double y) {
        return CMPoint(start.x() + static_cast<int>(x0 + x * sx), start.y() + static_cast<int>(y * sy));
    };
    for (int i = 0; i < halves; ++i) {
        if (i % 2 == 0) {
            points[n - 3 * i - 2] = at(17, 240);
            points[n - 3 * i - 3] = at(173, 240);
            points[n - 3 * i - 4] = at(315, 0);
            points[3 * i + 1] = at(35, 71);
            points[3 * i + 2] = at(104, 69);
            points[3 * i + 3] = at(145, 0);
        } else {
            points[n - 3 * i - 2] = at(350, -59);
            points[n - 3 * i - 3] = at(373, -62);
            points[n - 3 * i - 4] = at(410, 0);
            points[3 * i + 1] = at(289, -240);
            points[3 * i + 2] = at(393, -240);
            points[3 * i + 3] = at(490, 0);
            x0 += 490 * sx;
            if (figure == 2) {
                sx *= r * r;
                sy *= r * r;
            }
        }
    }
    points[0] = start;
    points[static_cast<size_t>(n - 1)] = points[0];
    CMDCState state(dc);
    dc->SetClipRect(CMRect(start.x(), start.y() - h, start.x() + static_cast<int>(length), start.y() + h));
    dc->DrawCurve(points.data(), n, 1);
}

void CScNoteMarkMsg::ReplacePlaybackEffect(int code, int value)
{
    // A fresh effect for every change, so that the old one comes back on undo; a mark that plays in another
    // way (or not at all) keeps what it has.
    CScBaseEffect* effect = GetEffect();
    if (auto* attr = dynamic_cast<CScNoteAttrEffect*>(effect)) {
        if (code != MakeActionCode("VeSc") && code != MakeActionCode("DuSc"))
            return;
        auto* next = static_cast<CScNoteAttrEffect*>(CScBaseEffect::CreateCopy(attr));
        if (!next)
            return;
        if (code == MakeActionCode("VeSc"))
            next->SetDynamicScale(static_cast<short>(std::clamp(value, 1, 999)));
        else
            next->SetDurationScale(static_cast<unsigned char>(std::clamp(value, 1, 100)));
        SetEffect(next);
        return;
    }
    if (auto* trill = dynamic_cast<CScNoteTrillEffect*>(effect)) {
        if (code != MakeActionCode("NtPr") && code != MakeActionCode("NtST"))
            return;
        auto* next = static_cast<CScNoteTrillEffect*>(CScBaseEffect::CreateCopy(trill));
        if (!next)
            return;
        if (code == MakeActionCode("NtPr"))
            next->SetPressMode(static_cast<unsigned char>(value & 0xFF));
        else
            next->SetStep(static_cast<short>(std::clamp(value, -99, 99)));
        SetEffect(next);
    }
}

int CScNoteMarkMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("BRAC")) {
        // Brackets of another kind have other shapes: the next drawing measures them again.
        const int result = CScObject::SetAttribute(code, value, data);
        ForgetMeasuredArea();
        // Drawn once off the screen, the mark's repaint area holds its new brackets.
        MarkDrawing::MeasureMark(this);
        Invalidate();
        return result;
    }
    if (code == MakeActionCode("ChSS")) {
        // The staff's size changed from old to new (value old x 1000 + new): the mark keeps its place
        // relative to the size. A size from nothing gives no factor, and the mark stays.
        const int change = data ? *static_cast<const int*>(data) : 0;
        const int oldSize = change / 1000;
        const int newSize = change % 1000;
        if (oldSize <= 0)
            return 0;
        if (GetSuperObjectOfKind(ScKind::kStem) || GetSuperObjectOfKind(ScKind::kRest)) {
            // The head the mark is kept from scales with the staff by itself: only the mark's own offset
            // from it is scaled, before or after the heads have moved.
            GetAnchorY();
            SetPosX(GetPosX() * newSize / oldSize);
            CScObject::SetPosY((CScObject::GetPosY() - GetPlacementShiftY()) * newSize / oldSize);
        } else
            SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * newSize / oldSize));
        return 0;
    }
    if (code == MakeActionCode("FmSc")) {
        // Only a fermata plays with a tempo scale; the new effect keeps the step undoable.
        if (data && dynamic_cast<CScFermataEffect*>(GetEffect())) {
            const short scale = static_cast<short>(std::clamp<qint32>(*static_cast<const qint32*>(data), 1, 400));
            if (static_cast<CScFermataEffect*>(GetEffect())->GetTempoScale() != scale) {
                auto* effect = new CScFermataEffect;
                effect->SetTempoScale(scale);
                SetEffect(effect);
            }
        }
        return 0;
    }
    if (code == MakeActionCode("TrVa")) {
        // A tremolo's period in milliseconds (0: repetitions follow from the strokes and the note value). The
        // effect is replaced, not edited, so that the one the undo record holds stays as it was.
        auto* tremolo = dynamic_cast<CScNoteTremoloEffect*>(GetEffect());
        if (!tremolo || !data)
            return 0;
        const int period = *static_cast<const int*>(data);
        // The page offers up to 999 ms; a longer period would no longer sound as a tremolo.
        constexpr int kMaxTremoloPeriodMS = 999;
        if (period < 0 || period > kMaxTremoloPeriodMS)
            return 0;
        auto* replacement = new CScNoteTremoloEffect;
        replacement->SetTailCount(tremolo->GetTailCount());
        replacement->SetDivMS(static_cast<unsigned short>(period));
        SetEffect(replacement);
        return 0;
    }
    if (code == MakeActionCode("VeSc") || code == MakeActionCode("DuSc") || code == MakeActionCode("NtPr") ||
        code == MakeActionCode("NtST")) {
        ReplacePlaybackEffect(code, data ? *static_cast<const int*>(data) : value);
        return 0;
    }
    if (code == MakeActionCode("DelO")) {
        DeleteAndCloseUp(data);
        return 0;
    }
    if (code == MakeActionCode("OffX") || code == MakeActionCode("OffY")) {
        MoveByArrowKey(code == MakeActionCode("OffX"), data);
        return 0;
    }
    if (code == MakeActionCode("MvOb")) {
        MoveInGroup(data);
        return 0;
    }
    auto* note = qobject_cast<CScBaseNote*>(GetSuperObject());
    if (code == MakeActionCode("BaPl")) {
        // The flip command's own call carries no record; the completion's second call (flag cleared) is for
        // the spanners and must not turn the mark back. A chord that flips hands the code on to its marks:
        // only a mark selected by itself turns, the others follow the chord's new stem by their rules.
        if ((data && (static_cast<const unsigned char*>(data)[8] & 1) == 0) || !note || !IsSelected() ||
            note->IsSelected())
            return 0;
        const bool except = CScObjectIDManager::GetExceptObjectIDSetting();
        CScObjectIDManager::SetExceptObjectIDSetting(false);
        note->Invalidate();
        // The paired kinds are one mark drawn for each side; the others keep their kind and stand flipped.
        if (m_nKind >= 0 && m_nKind <= 19)
            SetKind(static_cast<short>(m_nKind ^ 1));
        else
            SetPlacementFlipped(!IsPlacementFlipped());
        // The note's other marks close up without this one, which then stacks outside them.
        note->RemoveSubObject(this, false);
        note->ReinsertNoteMarks(static_cast<unsigned long>(-1));
        note->AddSubObject(this);
        ApplyToNote(true, static_cast<unsigned long>(-1));
        note->Invalidate();
        CScObjectIDManager::SetExceptObjectIDSetting(except);
        return 0;
    }
    if (code == MakeActionCode("SymZ")) {
        const short before = m_nSizePercent;
        Invalidate();
        SetSizePercent(static_cast<short>(data ? *static_cast<const int*>(data) : value));
        if (note && m_nSizePercent != before) {
            note->ReinsertNoteMarks(static_cast<unsigned long>(-1));
            note->Invalidate();
        }
        Invalidate();
        return 0;
    }
    if (code == MakeActionCode("DSPl")) {
        // New articulation values of the score reach the kinds that play with them.
        static const short kPlayedWithScoreValues[] = {0, 1, 14, 15, 18, 19, 25, 29, 31};
        if (GetScore() && std::find(std::begin(kPlayedWithScoreValues), std::end(kPlayedWithScoreValues),
                                    m_nKind) != std::end(kPlayedWithScoreValues))
            DeriveEffect();
        return 0;
    }
    if (code != MakeActionCode("ChKn"))
        return CScObject::SetAttribute(code, value, data);
    const short next = NextFormKind(m_nKind);
    if (next == m_nKind)
        return 0;
    Invalidate();
    SetKind(next);
    if (GetSuperObjectOfKind(ScKind::kStem) || GetSuperObjectOfKind(ScKind::kRest)) {
        // The other form of the mark stands at the height the user gave this one; the rules place it across.
        const int y = GetPosY();
        ApplyToNote(true, static_cast<unsigned long>(-1));
        SetPosY(y);
    }
    Invalidate();
    return 0;
}

void CScNoteMarkMsg::DeleteAndCloseUp(void* request)
{
    // The request's flag tells the caller that something went.
    if (request)
        static_cast<unsigned char*>(request)[16] = 1;
    auto* note = qobject_cast<CScBaseNote*>(GetSuperObject());
    Delete(true);
    // The note's other marks were stacked outside this one: they close up where it stood.
    if (note) {
        note->ReinsertNoteMarks(static_cast<unsigned long>(-1));
        note->Invalidate();
    }
}

void CScNoteMarkMsg::MoveInGroup(void* request)
{
    const auto* move = static_cast<const CScMoveRequest*>(request);
    CScScore* score = GetScore();
    if (!move || !score || (move->ptStep.x() == 0 && move->ptStep.y() == 0))
        return;
    CScObject* super = GetSuperObject();
    if (!qobject_cast<CScBaseNote*>(super) && !score->IsPartScore() && !IsPageAnchored()) {
        MoveWithGroup(request);
        return;
    }
    // Moved by the user: the mark placement no longer shifts it, so its stored place is where it stands.
    if (MarkPlacement::IsPlacedKind(this))
        TakePlacementIntoHand();
    Invalidate();
    SetOffsetPoint(GetPosX() + move->ptStep.x(), GetPosY() + move->ptStep.y());
    Invalidate();
    if (super)
        super->Invalidate();
}

void CScNoteMarkMsg::MoveByArrowKey(bool horizontal, void* request)
{
    CScScore* score = GetScore();
    if (!score || !request)
        return;
    const int distance = static_cast<const CScMoveRequest*>(request)->nStep;
    if (auto* note = qobject_cast<CScBaseNote*>(GetSuperObject())) {
        // A mark on a note keeps the note's time: only its height moves, kept inside the page.
        auto* page = horizontal ? nullptr : qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
        if (!page)
            return;
        const int onPage = GetPositionOnPages(this).y() - page->GetAbsolutePos().y();
        const int wanted =
            std::clamp(onPage + distance, kPageMarginForKeys, page->GetHeight() - kPageMarginForKeys);
        if (wanted == onPage)
            return;
        note->Invalidate();
        SetPosY(GetPosY() + wanted - onPage);
        note->Invalidate();
        return;
    }
    Invalidate();
    if (score->IsPartScore()) {
        // A part score's mark mirrors the main score's: only its own offsets move.
        if (horizontal)
            SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + distance));
        else
            SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + distance));
    } else if (IsPageAnchored()) {
        if (horizontal)
            MoveByX(distance);
        else
            MoveByY(distance);
    } else {
        // A mark free in a bar is made again where the key moved it, in the bar it then stands in.
        RelocateByStep(request, horizontal, false);
        return;
    }
    Invalidate();
}

void CScNoteMarkMsg::CompleteAction(int code, void* data)
{
    auto* given = static_cast<CScObject*>(data);
    auto* note = qobject_cast<CScBaseNote*>(GetSuperObject());
    switch (code) {
    case MakeActionCode("ChME"):
        // A jazz figure's play values edited in another score.
        if (auto* source = given ? given->GetEffect() : nullptr) {
            if (auto* figure = dynamic_cast<CScNoteRongumEffect*>(source))
                SetNoteRongumEffect(figure->GetEffectKind(), figure->GetRongumKind(), figure->GetPlayDepth(),
                                    figure->GetDelay(), figure->GetPlayLength());
            else if (auto* wave = dynamic_cast<CScRongumEffect*>(source))
                SetRongumEffect(wave->GetRongumKind(), wave->GetPlayDepth(), wave->GetDelay(),
                                wave->GetPlayCycle());
        }
        break;
    case MakeActionCode("DlNM"):
        if (note)
            DeleteAndCloseUp(nullptr);
        break;
    case MakeActionCode("DlTN"):
        Delete(true);
        break;
    case MakeActionCode("MOFS"):
        // The mark moved at its note in another score takes the same place here.
        if (!given || given == this || !note)
            break;
        note->Invalidate();
        SetPosY(given->GetPosY());
        SetStaffStep(given->GetStaffStep());
        SetStaffStepOffsetY(given->GetStaffStepOffsetY());
        note->Invalidate();
        break;
    default:
        CScObject::CompleteAction(code, data);
    }
}

short CScNoteMarkMsg::NextFormKind(short kind)
{
    auto cycle = [kind](short low, short high) { return static_cast<short>(kind == high ? low : kind + 1); };
    if (kind >= 20 && kind <= 23)
        return cycle(20, 23);
    if (kind == 24 || kind == 26)
        return kind == 24 ? 26 : 24;
    if (kind >= 32 && kind <= 35)
        return cycle(32, 35);
    if (kind >= 40 && kind <= 42)
        return cycle(40, 42);
    if (kind >= 44 && kind <= 46)
        return cycle(44, 46);
    if (kind >= 48 && kind <= 53)
        return cycle(48, 53);
    if (kind >= 57 && kind <= 68)
        return static_cast<short>(kind % 2 == 1 ? kind + 1 : kind - 1);
    return kind;
}

void CScNoteMarkMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScNoteMarkMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_nSizePercent = source->m_nSizePercent;
        m_nVoice = source->m_nVoice;
        m_nPlacement = source->m_nPlacement;
        // The copy may stand at other heads: it takes the y from the chord and finds its own anchor.
        const int anchor = source->GetAnchorY();
        int y = source->CScObject::GetPosY() - source->GetPlacementShiftY() + anchor;
        CScObject::SetProperty(kPropPosY, &y);
        m_bYFromChord = true;
    }
}

void CScNoteMarkMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropKind:
        m_nKind = *static_cast<const short*>(value);
        ForgetMeasuredArea();
        break;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        ForgetMeasuredArea();
        break;
    case kPropVoice:
        m_nVoice = *static_cast<const unsigned char*>(value);
        break;
    case kPropPlacement:
        m_nPlacement = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScNoteMarkMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind:
        return ScStreamReadValue<qint16>(device, &m_nKind);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropVoice:
        return ScStreamReadValue<quint8>(device, &m_nVoice);
    case kPropPlacement:
        // The side the layout had found, kept by older streams only; the layout finds it again.
        if (!m_bReadingPlacementTag)
            return CScObject::ReadProperty(device, tag, context);
        if (!ScStreamReadValue<quint8>(device, &m_nPlacement))
            return false;
        return m_nPlacement <= kBelow;
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScNoteMarkMsg::ReadObject(QIODevice* device, int length, void* context)
{
    auto* stream = static_cast<CScStreamContext*>(context);
    const int version = stream ? stream->nVersion : CScStreamContext::kWriteVersion;
    m_bYFromChord = true;
    if (version < kFirstVersionWithFlagSides) {
        m_nKind = 0;
        m_nVoice = 0;
    }
    m_bReadingPlacementTag = version < kFirstVersionWithFlagSides;
    const bool read = CScObject::ReadObject(device, length, context);
    m_bReadingPlacementTag = false;
    if (!read)
        return false;
    if (version < kFirstVersionWithCentredHarmonic && m_nKind == 26) {
        CMRect box = GetGlyphRect();
        const int shift = (box.right() - box.left()) / 6;
        if (qobject_cast<CScBar*>(GetSuperObject()))
            SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() - shift));
        else
            SetPosX(GetPosX() - shift);
    }
    if (version < kFirstVersionWithMordentEffects &&
        (m_nKind == 24 || m_nKind == 26 || (m_nKind >= 44 && m_nKind <= 46)))
        DeriveEffect();
    return true;
}

void CScNoteMarkMsg::KeepPlacedSideInFlag()
{
    if (m_nPlacement == kUnplaced || (m_nKind >= 57 && m_nKind <= 68))
        return;
    // Every rule of DecideSide turns its answer over with the flag: the rules' own side is its answer turned
    // back. Where they decide nothing, an unplaced mark stands above unless flipped.
    bool rulesAbove = true;
    auto* note = qobject_cast<CScBaseNote*>(GetSuperObject());
    if (note && note->GetSuperBar() && !IsTremoloStroke()) {
        const bool atRest = qobject_cast<CScRest*>(note) != nullptr;
        bool decided = true;
        if (DecideSide(PlacementSide(m_nKind, VoiceContextOf(note)), GetStemSide(note), atRest, &decided))
            rulesAbove = decided != IsPlacementFlipped();
    }
    const bool flipped = (m_nPlacement == kAbove) != rulesAbove;
    if (flipped != IsPlacementFlipped())
        SetFlag(kFlagFlipped, flipped, false);
}

bool CScNoteMarkMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // The placed side is stored as the flag against the rules a reader finds at the note. Those rules may
    // have moved since the mark was placed (recognition turns stems and sorts voices after it puts the
    // marks), so the flag is brought back to the side the mark stands on before it is written.
    KeepPlacedSideInFlag();
    if (!Write<qint16>(device, kPropKind, m_nKind) ||
        (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent)) ||
        (m_nVoice != 1 && !Write<quint8>(device, kPropVoice, m_nVoice)))
        return false;
    // Streams keep the y from the chord, whatever the mark follows inside the program.
    StoreChordRelativeY(true);
    const bool written = CScObject::WriteProperties(device, context);
    StoreChordRelativeY(false);
    return written;
}
