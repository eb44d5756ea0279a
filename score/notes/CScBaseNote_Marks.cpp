/*
 * Adds, removes and re-lays the marks that hang under a note, and carries out the commands that
 * put a symbol on it. ToggleNoteMark is the centre: it deletes the marks of the same group, puts
 * the remaining ones back through ReinsertNoteMarks after each deletion, and then makes a new mark
 * unless the requested kind was among those removed. Marks are ordinary children of the note, so
 * each walk filters the child chain, and walks that delete go over guarded copies.
 */
#include "score/notes/CScBaseNote.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadSize.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

bool IsRestFermata(int kind)
{
    return kind == CScNoteMarkMsg::kFermata || kind == CScNoteMarkMsg::kFermataInverted;
}

// The mark children as guarded pointers: a walk over them survives marks that are deleted or moved to the
// end of the chain meanwhile.
QVector<QPointer<CScNoteMarkMsg>> GuardedMarks(CScBaseNote* note)
{
    QVector<QPointer<CScNoteMarkMsg>> marks;
    for (CScNoteMarkMsg* mark : note->GetNoteMarks())
        marks.append(mark);
    return marks;
}

} // namespace

QVector<CScNoteMarkMsg*> CScBaseNote::GetNoteMarks()
{
    QVector<CScNoteMarkMsg*> marks;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* mark = qobject_cast<CScNoteMarkMsg*>(sub))
            marks.append(mark);
    }
    return marks;
}

CScNoteMarkMsg* CScBaseNote::ToggleNoteMark(int kind, bool select)
{
    // Reads the keyboard at the moment of the call, so a modifier held down now decides the side
    // on which the mark is placed.
    return ToggleNoteMark(kind, select, static_cast<int>(QGuiApplication::queryKeyboardModifiers()));
}

CScNoteMarkMsg* CScBaseNote::ToggleNoteMark(int kind, bool select, int modifiers)
{
    bool add = true;
    // Deleting a mark re-inserts the others, which moves them to the end of the chain: the walk goes over a
    // copy taken before, and skips marks already gone.
    for (const QPointer<CScNoteMarkMsg>& guarded : GuardedMarks(this)) {
        CScNoteMarkMsg* mark = guarded.data();
        // A guarded pointer turns null only when the object is destroyed. A mark that is deleted
        // but still allocated has to be caught by its flag or by its changed super object.
        if (!mark || mark->IsDeleted() || mark->GetSuperObject() != this)
            continue;
        if (!mark->IsSameGroup(static_cast<short>(kind)))
            continue;
        // The same kind means the call switches the mark off; another kind of the group is
        // replaced by the new one.
        if (mark->GetKind() == kind)
            add = false;
        // Done before the deletion, so that the selection does not keep a mark that is gone.
        if (CScSelect* selection = GetSelect())
            selection->RemoveSelectObject(mark, false);
        mark->Delete(true);
        ReinsertNoteMarks(static_cast<unsigned long>(-1));
    }
    auto* chord = qobject_cast<CScStem*>(this);
    auto* rest = qobject_cast<CScRest*>(this);
    // Chords take every kind, rests just the two fermatas. The group's old marks are gone by now
    // even when nothing new is made, so null may also mean that a mark was switched off.
    if (!add || (!chord && !(rest && IsRestFermata(kind))))
        return nullptr;

    auto* mark = new CScNoteMarkMsg(this);
    mark->SetKind(static_cast<short>(kind));
    mark->SetFlag(kFlagSelected, select, false);
    mark->SetColor(GetColor(), false);
    if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kPlaceFirstVariant))
        mark->SetPlacementSide(this, true);
    else if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kPlaceSecondVariant))
        mark->SetPlacementSide(this, false);
    AddSubObject(mark);

    if (chord) {
        CScNoteHead* first = chord->GetFirstNoteHead();
        if (first)
            mark->SetSizePercent(static_cast<short>(first->GetSizePercent()));
        // A stroke on a stemless chord goes where the stem would point.
        if (GetNoteType() < 2 && mark->IsTremoloStroke()) {
            const unsigned char direction = GetMultiVoiceStemDirection();
            bool flip = direction == 2;
            if (direction == 0 && first) {
                // Smaller y is higher up. With staff size 10 the limit is -20: heads at -30 and
                // -20 have their middle at -25 and flip the stroke, heads at -10 and 0 give -5 and
                // do not.
                const int middle = (first->GetHeadPosY() + chord->GetLastNoteHead()->GetHeadPosY()) / 2;
                flip = middle <= -2 * GetStaffSize();
            }
            if (flip)
                mark->SetPlacementFlipped(true);
        }
    } else {
        mark->SetSizePercent(static_cast<short>(rest->GetSizePercent()));
    }
    // Comes after size, side and flip are set, so the mark is applied with its final values.
    mark->ApplyToNote(true, static_cast<unsigned long>(-1));
    return mark;
}

bool CScBaseNote::RemoveAllNoteMarks()
{
    bool any = false;
    for (const QPointer<CScNoteMarkMsg>& guarded : GuardedMarks(this)) {
        if (guarded && !guarded->IsDeleted()) {
            guarded->Delete(true);
            any = true;
        }
    }
    return any;
}

bool CScBaseNote::HasNoteMarkOfGroup(short kind)
{
    for (CScNoteMarkMsg* mark : GetNoteMarks()) {
        if (!mark->IsDeleted() && mark->IsSameGroup(kind))
            return true;
    }
    return false;
}

void CScBaseNote::ReinsertNoteMarks(unsigned long mode)
{
    const QVector<CScNoteMarkMsg*> marks = GetNoteMarks();
    const bool except = CScObjectIDManager::GetExceptObjectIDSetting();
    // The setting is shared by the whole program. It is off while the marks go out and in, and a
    // return added before the last line would leave it off.
    CScObjectIDManager::SetExceptObjectIDSetting(false);
    // The marks must outlive this removal, because the next loop adds the same pointers again.
    // Taking them all off first keeps their order among themselves.
    for (CScNoteMarkMsg* mark : marks)
        RemoveSubObject(mark, false);
    for (CScNoteMarkMsg* mark : marks) {
        AddSubObject(mark);
        mark->ApplyToNote(false, mode);
    }
    CScObjectIDManager::SetExceptObjectIDSetting(except);
}

void CScBaseNote::CompleteAction(int code, void* data)
{
    switch (code) {
    case MakeActionCode("Mnmk"):
        if (!data)
            return;
        // Invalidated before and after, so that both the old and the new extent are repainted.
        Invalidate();
        ToggleNoteMark(*static_cast<const short*>(data), false);
        Invalidate();
        break;
    case MakeActionCode("CrMB"):
        if (data) {
            if (CScScore* score = GetScore()) {
                auto* symbol = static_cast<CScObject*>(data);
                // A line spanner's template belongs to the score where the palette placed it: each score
                // makes its own copy (or takes its own off again) instead of taking the template over.
                if (qobject_cast<CScMultiBarMsg*>(symbol))
                    score->CreateSpannerBetweenNotes(symbol, this, this);
                else
                    score->AttachSymbolToNotes(symbol, this, this);
            }
        }
        Invalidate();
        break;
    default:
        CScObjectList::CompleteAction(code, data);
    }
}

int GetNoteGlyphOffset(QObject* object, CScBaseNote* note)
{
    // The result is the left edge of the glyph's box at the drawn font size, less 1.5 and cut to
    // an integer: a left edge of 50 at font size 40 gives 20 - 1.5, so 18. A missing object, a
    // chord without heads and other kinds of note give 0.
    if (!object)
        return 0;
    unsigned short glyph = 0;
    double fontSize = 0;
    if (auto* chord = qobject_cast<CScStem*>(note)) {
        CScNoteHead* head = chord->GetFirstNoteHead();
        if (!head)
            return 0;
        int type = chord->GetNoteType();
        if (chord->GetTremolo() && type != 0)
            --type;
        glyph = CScKayFontCode::GetInstance()
                    ->GetNoteHead(head->GetHeadGlyphKind(static_cast<short>(type)))
                    .unicode();
        fontSize = chord->GetStaffSize() * 4.0 * head->GetSizePercent() / 100.0;
    } else if (auto* rest = qobject_cast<CScRest*>(note)) {
        glyph = rest->GetRestGlyph(nullptr).unicode();
        fontSize = rest->GetStaffSize() * 4.0 * rest->GetSizePercent() / 100.0;
    } else if (!note) {
        auto* placed = qobject_cast<CScObject*>(object);
        if (!placed)
            return 0;
        glyph = 0xF0D9;
        int lineSpace = 1;
        CScScore* score = placed->GetScore();
        if (score && score->GetHeadSize())
            lineSpace = score->GetHeadSize()->GetStaffHeightPt();
        fontSize = 4.0 * lineSpace / 100.0;
    } else {
        return 0;
    }
    const tagRECT box = NoteGlyphBoxes::GetGlyphBoxRect(glyph);
    return static_cast<int>(box.left * fontSize / 100.0 - 1.5);
}
