// Commands on a chord: splitting heads off into a chord of their own, joining the next chord with a
// two-chord tremolo, and naming the chord's pitches as a chord symbol. They run inside the transaction of the
// command that calls them.

#include "score/notes/CScStem.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScBraceMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "settings/env/CIniFile_Chord.h"

#include <QByteArray>
#include <algorithm>

#include <cstring>

namespace {

// The name of a pitch as a chord symbol writes it. The accidental codes are also the character
// codes that NameText puts into the text and AddChordSymbol reads back, so all three have to keep
// the same numbers.
struct NoteName
{
    char cLetter = 'C';
    char nAccidental = 0; // 0 none, 1 sharp, 2 flat
};

// The name of a pitch class spelled for the key: sharps in sharp keys, flats otherwise.
NoteName NameOfPitchClass(int pitchClass, bool sharpKey)
{
    // The tables are indexed by semitones above C. For a black key the kLetters entry is replaced
    // below: pitch class 10 becomes A with code 1 in a sharp key and B with code 2 otherwise.
    static const char kLetters[12] = {'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B'};
    static const char kSharpLetters[12] = {'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B'};
    static const char kFlatLetters[12] = {'C', 'D', 'D', 'E', 'E', 'F', 'G', 'G', 'A', 'A', 'B', 'B'};
    static const bool kBlack[12] = {false, true,  false, true,  false, false,
                                    true,  false, true,  false, true,  false};
    // The second modulo brings negative input into 0 to 11, since % keeps the sign in C++: -1
    // gives 11, which is B.
    const int pc = ((pitchClass % 12) + 12) % 12;
    NoteName name;
    name.cLetter = kLetters[pc];
    if (kBlack[pc]) {
        name.cLetter = sharpKey ? kSharpLetters[pc] : kFlatLetters[pc];
        name.nAccidental = sharpKey ? 1 : 2;
    }
    return name;
}

QString NameText(const NoteName& name)
{
    // The result is the letter alone or the letter with one code character, so a reader of the
    // whole chord name knows where the type begins.
    QString text(QLatin1Char(name.cLetter));
    // The chord-symbol text writes its accidentals as the codes 1 (sharp) and 2 (flat) after the letter.
    if (name.nAccidental != 0)
        text += QChar(static_cast<ushort>(name.nAccidental));
    return text;
}

struct ChordNaming
{
    bool bFound = false;
    NoteName root;
    QString type;
    bool bBass = false;
    NoteName bass;
};

} // namespace

// ---- splitting
// ------------------------------------------------------------------------------------------------

void CScStem::SplitUnselectedHeads(bool keepDirection)
{
    // The selected heads stay in this chord and the others move to a new chord at the same time in
    // the same bar. A chord without heads, or one whose heads are all selected, has nothing to
    // part and is left as it was.
    if (GetNoteHeadCount() == 0)
        return;
    bool allSelected = true;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        allSelected = allSelected && head->IsSelected();
    if (allSelected)
        return;
    if (GetBeam())
        BeamOff(false);
    // The tuplets are taken from the last to the first, so that a tuplet leaving the chord's list
    // does not shift the indexes still to be visited.
    for (int i = GetTupletCount() - 1; i >= 0; --i) {
        if (CScTuplet* tuplet = GetTuplet(static_cast<short>(i)))
            tuplet->Delete(true);
    }
    CScBar* bar = GetSuperBar();
    if (!bar)
        return;
    auto* chord = new CScStem(bar);
    // The direction is read while the chord still has all its heads; with keepDirection both
    // chords get this one back at the end, whatever heads they hold by then.
    const unsigned char direction = GetAutoStemType();
    // The heads are collected before any of them moves, because taking a head out during the walk
    // would break the GetNextNoteHead chain that the walk follows.
    QVector<CScNoteHead*> moving;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (!head->IsSelected())
            moving.append(head);
    }
    for (CScNoteHead* head : moving) {
        // The head object itself changes chords and no copy is made, so the removal has to leave
        // it alive for the insertion on the next line.
        RemoveSubObject(head, false);
        chord->InsertNoteHead(head);
    }
    chord->SetStemType(m_StemType);
    chord->SetStemJoinType(m_StemJoinType);
    chord->SetLinePosY(GetLinePosY());
    chord->SetVoice(GetVoice());
    chord->SetNoteDuration(GetNoteType(), GetDotCount());
    chord->SetDotPosX(GetDotPosX());
    chord->SetTimePosition(GetTimePosition());
    // The new chord stands half a staff size to the left so that the two do not cover each other:
    // with a staff size of 32, an offset of 10 becomes -6.
    chord->SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() - GetStaffSize() / 2));
    bar->AddSubObject(chord);
    if (keepDirection) {
        chord->SetStemDirection(direction, false);
        SetStemDirection(direction, false);
    } else {
        chord->UpdateAutoStem();
        UpdateAutoStem();
    }
    chord->Invalidate();
    Invalidate();
}

// Moves the listed heads into a new chord and returns it, or null for an empty list or a chord
// outside a bar. Unlike SplitUnselectedHeads it takes the heads from the caller, not from the
// selection, and leaves the new chord in the same column. With autoStem each chord finds its own
// direction; otherwise both keep the one this chord had before.
CScStem* CScStem::SplitHeads(const QVector<CScObject*>& heads, bool autoStem)
{
    if (heads.isEmpty())
        return nullptr;
    const unsigned char direction = GetAutoStemType();
    CScBar* bar = GetSuperBar();
    if (!bar)
        return nullptr;
    auto* chord = new CScStem(bar);
    if (GetBeam())
        BeamOff(false);
    for (int i = GetTupletCount() - 1; i >= 0; --i) {
        if (CScTuplet* tuplet = GetTuplet(static_cast<short>(i)))
            tuplet->Delete(true);
    }
    for (CScObject* object : heads) {
        auto* head = qobject_cast<CScNoteHead*>(object);
        // The list may hold other objects or heads of other chords. They are passed over, since a
        // head can be taken out only of the chord that owns it.
        if (!head || !object->IsKindOf(ScKind::kNoteHead) || head->GetSuperStem() != this)
            continue;
        RemoveSubObject(head, false);
        chord->InsertNoteHead(head);
    }
    chord->SetStemType(m_StemType);
    chord->SetStemJoinType(m_StemJoinType);
    chord->SetLinePosY(GetLinePosY());
    chord->SetVoice(GetVoice());
    chord->SetNoteDuration(GetNoteType(), GetDotCount());
    chord->SetDotPosX(GetDotPosX());
    chord->SetTimePosition(GetTimePosition());
    chord->SetTimeSliceOffsetX(GetTimeSliceOffsetX());
    bar->AddSubObject(chord);
    for (CScStem* each : {chord, this}) {
        if (autoStem)
            each->UpdateAutoStem();
        else
            each->SetStemDirection(direction, false);
        each->Invalidate();
    }
    return chord;
}

// ---- dynamics and arpeggios
// ---------------------------------------------------------------------------------

namespace {

// Tells whether some chord at this time in the bar has already carried out the current command.
// Chords of several voices can share a time, and a toggle run once for each of them would undo
// itself. The mark stays until SetCommandApplied(false) clears it on the chord that carries it.
bool IsCommandMarkedAt(CScBar* bar, int time)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kStem) && sub->GetTimePosition() == time &&
            sub->GetFlag(CScStem::kFlagCommandApplied))
            return true;
    }
    return false;
}

// The matches are returned as a list of their own, so callers can delete the objects without
// disturbing a walk through the bar.
QVector<CScObject*> ObjectsAt(CScBar* bar, int kind, int time)
{
    QVector<CScObject*> found;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(kind) && sub->GetTimePosition() == time)
            found.append(sub);
    }
    return found;
}

} // namespace

// Clears the dynamics at the chord's time and then adds the wanted kind, unless that kind was
// among those cleared. With kind 5 standing there, a call with 5 leaves none and a call with 3
// replaces the 5 by a 3. Nothing happens while a chord at this time carries the command mark.
void CScStem::ToggleDynamic(short kind)
{
    CScBar* bar = GetSuperBar();
    const int time = GetTimePosition();
    if (!bar || IsCommandMarkedAt(bar, time))
        return;
    bar->Invalidate();
    // Set before the toggle is decided, so that the mark also stands when the call ends with a
    // removal; otherwise the next chord at this time would add the dynamic again.
    SetCommandApplied(true);
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    bool sameKind = false;
    for (CScObject* object : ObjectsAt(bar, ScKind::kDynamic, time)) {
        if (auto* dynamic = qobject_cast<CScDynamicMsg*>(object))
            sameKind = sameKind || dynamic->GetDynamicKind() == kind;
        // The object leaves the selection before it is deleted, so that the selection does not
        // keep an entry for it.
        if (select)
            select->RemoveSelectObject(object, false);
        object->Delete(true);
    }
    if (sameKind)
        return;
    auto* dynamic = new CScDynamicMsg(bar);
    dynamic->SetDynamicKind(kind);
    dynamic->SetColor(GetColor(), true);
    // Below the staff, under the chord's lowest point. The notation layout places it by its time and its
    // offset from the time's column; the scan layout draws the x it stores, which is the chord's own there.
    const int under = GetBottomPoint().x();
    dynamic->SetPosX(GetPosX() + under);
    dynamic->SetTimePosition(time);
    dynamic->SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + under));
    dynamic->SetPosY(3 * GetStaffSize());
    bar->AddSubObject(dynamic);
    bar->Invalidate();
}

// Removes the arpeggios at the chord's time, or adds one if there were none. The thickness is not
// compared: asking for a thick one where a thin one stands just removes the thin one. A new
// arpeggio needs two heads unless force is set. Null therefore means a removal as well as a
// refusal, and a caller cannot tell them apart by the result.
CScObject* CScStem::ToggleArpeggio(short thick, bool force)
{
    CScBar* bar = GetSuperBar();
    const int time = GetTimePosition();
    if (!bar || IsCommandMarkedAt(bar, time))
        return nullptr;
    bar->Invalidate();
    SetCommandApplied(true);
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    const QVector<CScObject*> existing = ObjectsAt(bar, ScKind::kArpeggio, time);
    for (CScObject* object : existing) {
        if (select)
            select->RemoveSelectObject(object, false);
        object->Delete(true);
    }
    if (!existing.isEmpty() || (GetNoteHeadCount() < 2 && !force))
        return nullptr;
    CScArpeggioMsg* arpeggio = CreateArpeggio(thick != 0);
    // With no multiple selection the new arpeggio becomes the selection. The mark is lifted at
    // once, as there are no further chords to hold back, and the next call on this chord can
    // toggle again.
    if (arpeggio && select && !select->IsMultiSelected()) {
        SetCommandApplied(false);
        select->ClearSelection(false);
        select->AddSelectObject(arpeggio, false);
    }
    bar->Invalidate();
    return arpeggio;
}

namespace {

// Where a mark before a chord's heads stands: half a staff size before them, a quarter more when an
// accidental stands before them; x relative to the time's column, y and height those of the heads.
struct BeforeHeads
{
    int time;
    CMRect heads;
    int offsetX;
};

// Shared by CreateArpeggio and CreateNonArpeggio so that both marks keep the same distance. With a
// staff size of 32 the gap is 16, or 24 when there is an accidental.
BeforeHeads PlaceBeforeHeads(CScStem* chord)
{
    BeforeHeads place;
    place.time = chord->GetTimePosition();
    place.heads = chord->GetHeadsRect();
    place.heads.NormalizeRect();
    const int s = chord->GetStaffSize();
    int gap = s / 2;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        // One accidental is enough to widen the gap; further ones add nothing, so the search stops
        // here.
        if (head->CalcVarietyKind(true) != 0) {
            gap += s / 4;
            break;
        }
    }
    // The chord's own distance from its time's column, as the notation layout places it: in the scan layout
    // its x is the one stored (none for a score read from a file), which is no distance from any column.
    place.offsetX = place.heads.left() + chord->GetTimeSliceOffsetX() + chord->GetPlacementShiftX() - gap;
    return place;
}

} // namespace

// Builds the arpeggio over the height of the heads and puts it into the bar. It neither looks for
// an existing one nor redraws the bar; ToggleArpeggio does both around this call.
CScArpeggioMsg* CScStem::CreateArpeggio(bool thick)
{
    CScBar* bar = GetSuperBar();
    if (!bar)
        return nullptr;
    const BeforeHeads place = PlaceBeforeHeads(this);
    auto* arpeggio = qobject_cast<CScArpeggioMsg*>(CreateScObject(&CScArpeggioMsg::staticMetaObject, bar));
    if (!arpeggio)
        return nullptr;
    arpeggio->SetPosY(place.heads.top());
    arpeggio->SetHeight(static_cast<short>(place.heads.Height()));
    arpeggio->SetWidth(0);
    arpeggio->SetColor(GetColor(), true);
    arpeggio->SetThicked(thick);
    arpeggio->SetTimePosition(place.time);
    arpeggio->SetTimeSliceOffsetX(static_cast<short>(place.offsetX));
    bar->AddSubObject(arpeggio);
    return arpeggio;
}

CScBraceMsg* CScStem::CreateNonArpeggio()
{
    CScBar* bar = GetSuperBar();
    if (!bar)
        return nullptr;
    const BeforeHeads place = PlaceBeforeHeads(this);
    auto* bracket = qobject_cast<CScBraceMsg*>(CreateScObject(&CScBraceMsg::staticMetaObject, bar));
    if (!bracket)
        return nullptr;
    // Its arms a quarter of a staff size long, reaching towards the heads.
    const int arm = std::max(4, GetStaffSize() / 4);
    bracket->SetPosY(place.heads.top());
    bracket->SetHeight(static_cast<short>(place.heads.Height()));
    bracket->SetWidth(static_cast<short>(arm));
    bracket->SetColor(GetColor(), true);
    bracket->SetTimePosition(place.time);
    // The bracket starts one arm's length further left, so that its width ends where an arpeggio
    // would stand and does not run into the heads.
    bracket->SetTimeSliceOffsetX(static_cast<short>(place.offsetX - arm));
    bar->AddSubObject(bracket);
    return bracket;
}

// ---- two-chord tremolo
// ----------------------------------------------------------------------------------------

bool CScStem::AddTremoloToNext(unsigned char kind)
{
    // The next chord must be selected too, neither chord may have a tremolo yet, and note type and
    // dots must agree, because the two chords share one tremolo. If any of this fails, nothing is
    // created.
    auto* next = qobject_cast<CScStem*>(GetNextNote(false, true, false));
    if (!next || !next->IsSelected() || GetTremolo() || next->GetTremolo() ||
        next->GetNoteType() != GetNoteType() || next->GetDotCount() != GetDotCount())
        return false;
    CScPart* part = GetPart();
    auto* tremolo = part ? qobject_cast<CScTremolo*>(part->CreateMultiNodeObject(ScKind::kTremolo)) : nullptr;
    if (!tremolo)
        return false;
    // The chord checked above is the one joined: the tremolo must not look for a partner of its own.
    if (tremolo->AttachToStems(this, next, kind))
        return true;
    // A tremolo that could not be attached is removed again, so that the part does not keep one
    // without its chords.
    tremolo->Delete(false);
    return false;
}

// ---- chord names
// ----------------------------------------------------------------------------------------------

void CScStem::GetDigits(int value, QByteArray* digits)
{
    // Appends the decimal digits with the highest first, as the numbers 0 to 9 and not as
    // characters: 433 adds the bytes 4, 3, 3. What the array already holds stays, and zero or a
    // negative value adds nothing.
    if (!digits || value <= 0)
        return;
    QByteArray reversed;
    for (; value > 0; value /= 10)
        reversed.append(static_cast<char>(value % 10));
    for (int i = reversed.size() - 1; i >= 0; --i)
        digits->append(reversed[i]);
}

// Looks for the pitch class among the heads before index. Heads run from the top of the chord
// downwards, so these are the heads above the one at index. The octave does not count, and key may
// lie beyond the range of real keys.
bool CScStem::HasPitchClassAbove(int key, int index)
{
    const int pitchClass = ((key % 12) + 12) % 12;
    for (int i = 0; i < index && i < GetNoteHeadCount(); ++i) {
        CScNoteHead* head = GetNoteHead(i);
        if (head && head->GetMIDIKey() % 12 == pitchClass)
            return true;
    }
    return false;
}

// Reads keyNum as a stack of steps in semitones from the head at index. 43 gives the sums 4 and 7,
// so over a C with key 60 it asks for an E and a G somewhere above. Tones outside the pattern are
// not checked and do not prevent a match.
bool CScStem::MatchesChordIntervals(int keyNum, int index)
{
    CScNoteHead* root = GetNoteHead(index);
    if (!root || keyNum <= 0)
        return false;
    QByteArray digits;
    GetDigits(keyNum, &digits);
    int sum = 0;
    for (char digit : digits) {
        sum += digit;
        if (!HasPitchClassAbove(root->GetMIDIKey() + sum, index))
            return false;
    }
    return true;
}

CMString CScStem::GetChordTypeName(int index)
{
    // Since extra tones do not prevent a match, C E G B flat fits 43 as well as 433, and the order
    // of the table decides between them: a fuller pattern wins if it stands later. An empty result
    // means that no entry fits.
    CIniFile_Chord table;
    CMString found;
    const int count = table.GetAllChordCount();
    for (int i = 0; i < count; ++i) {
        CMString name;
        int keyNum = -1;
        if (!table.GetAllChord(i, &name, &keyNum) || name.isEmpty() || keyNum == -1)
            continue;
        // The last entry that matches names the chord.
        if (MatchesChordIntervals(keyNum, index))
            found = name;
    }
    return found;
}

// Tries the lowest head as the root first and then the heads above it, up to the first that has a
// type. If 43 is listed as a major chord and nothing fits the low E, the keys 52, 60, 64, 67 from
// the bottom fail on E and match on C, which gives C/E. The name is empty for a chord without
// heads or without a matching type.
CMString CScStem::GetChordName()
{
    const int n = GetNoteHeadCount();
    if (n == 0)
        return CMString();
    CScBar* bar = GetSuperBar();
    // A chord without a bar has no key to follow and is spelled with flats.
    const bool sharpKey = bar && bar->GetKeyAcciKind() == 1;
    int rootIndex = n - 1;
    QString type = GetChordTypeName(rootIndex);
    bool bass = false;
    for (int i = n - 2; type.isEmpty() && i >= 0; --i) {
        type = GetChordTypeName(i);
        if (!type.isEmpty()) {
            rootIndex = i;
            bass = true;
        }
    }
    if (type.isEmpty())
        return CMString();
    // A plain major chord is written as its root alone, so the table's name for it is dropped.
    // This has to come after the test for an empty type, which stands for no match.
    if (type == QStringLiteral("(major)"))
        type.clear();
    QString name = NameText(NameOfPitchClass(GetNoteHead(rootIndex)->GetMIDIKey(), sharpKey)) + type;
    if (bass)
        name += QLatin1Char('/') + NameText(NameOfPitchClass(GetNoteHead(n - 1)->GetMIDIKey(), sharpKey));
    return CMString(name);
}

// Names the chord and puts the symbol into the bar at the chord's time. The choice is a number for
// the beats, optionally followed by a dash and a second number: "3-1" allows each quarter and
// names a chord once in the bar, while "3" alone leaves repeats in. False means that no symbol was
// added.
bool CScStem::AddChordSymbol(CMString* choice)
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (!score || !score->GetPartList() || !choice)
        return false;
    const QString text = *choice;
    const int dash = text.indexOf(QLatin1Char('-'));
    const int a = (dash < 0 ? text : text.left(dash)).trimmed().toInt();
    // The number after the dash: 1 names each chord once in a bar, whatever its beat.
    const int onceInBar = dash < 0 ? 0 : text.mid(dash + 1).trimmed().toInt();
    // The beats a chord symbol may stand on, in the score's own ticks: every quarter, every half, or every
    // dotted quarter.
    const int quarter = score->GetNoteTicks(3, 0);
    // Zero stands for a choice other than 1, 2 and 3, text that is no number included; then just
    // the start of the bar is accepted. If a quarter had 480 ticks, choice 2 would give 720 and
    // accept the times 0, 720, 1440 and so on.
    int interval = 0;
    if (a == 3)
        interval = quarter;
    else if (a == 1)
        interval = 2 * quarter;
    else if (a == 2)
        interval = quarter * 3 / 2;
    const int t = GetTimePosition();
    if (!(t == 0 || (interval != 0 && t > 0 && t % interval == 0)))
        return false;
    CScBar* bar = GetSuperBar();
    if (!bar || GetNoteHeadCount() < 3)
        return false;
    const CMString name = GetChordName();
    if (name.isEmpty())
        return false;
    // Root letter and accidental, the type, and the bass after "/".
    const QString plain = name;
    // Takes the text of GetChordName apart again. For B flat minor over D flat, with "m" as the
    // type, the characters are B, code 2, m, slash, D, code 2; they give root B with 2, suffix "m"
    // and bass D with 2. A missing accidental or bass stays 0.
    int i = 0;
    const char root = plain.at(i++).toLatin1();
    char rootAcci = 0;
    if (i < plain.size() && plain.at(i).unicode() <= 2)
        rootAcci = static_cast<char>(plain.at(i++).unicode());
    const int slash = plain.indexOf(QLatin1Char('/'), i);
    // A length of -1 takes everything to the end of the text, which is the case without a bass.
    const CMString suffix(plain.mid(i, slash < 0 ? -1 : slash - i));
    char base = 0;
    char baseAcci = 0;
    if (slash >= 0 && slash + 1 < plain.size()) {
        base = plain.at(slash + 1).toLatin1();
        if (slash + 2 < plain.size() && plain.at(slash + 2).unicode() <= 2)
            baseAcci = static_cast<char>(plain.at(slash + 2).unicode());
    }
    // A bar takes one chord symbol at a time; in the once-a-bar choice, a chord named already in the bar
    // gets no second symbol.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* other = qobject_cast<CScChordSymbolMsg*>(sub);
        if (!other || other->IsDeleted())
            continue;
        // This test comes before the once-a-bar test and holds for both choices, whatever the
        // other symbol says.
        if (other->GetTimePosition() == t)
            return false;
        if (onceInBar == 1 && other->GetRootKeyChar() == root && other->GetRootAcci() == rootAcci &&
            other->GetSuffixString() == suffix && other->GetBaseKeyChar() == base &&
            other->GetBaseAcci() == baseAcci)
            return false;
    }
    auto* symbol = new CScChordSymbolMsg(bar);
    symbol->SetTimePosition(t);
    symbol->SetTimeSliceOffsetX(GetTimeSliceOffsetX());
    // In line with the chord symbols before it, or a little above the staff when there are none.
    symbol->SetPosY(GetChordSymbolPosY(bar, GetPosX()));
    symbol->SetRootKeyChar(root);
    if (rootAcci)
        symbol->SetRootAcci(rootAcci);
    symbol->SetSuffixString(suffix);
    if (base) {
        symbol->SetBaseKeyChar(base);
        if (baseAcci)
            symbol->SetBaseAcci(baseAcci);
    }
    bar->Invalidate();
    symbol->SetFlag8(true);
    symbol->SetFlag9(false);
    bar->AddSubObject(symbol);
    bar->Invalidate();
    return true;
}

// ---- attribute codes
// ------------------------------------------------------------------------------------------

void CScStem::SetStemLengthPercent(int percent)
{
    // Scales the stem to a percentage of its present length: 50 makes a stem of 112 into 56. In a
    // beam the first chord alone acts, for the whole beam; the other chords return without a
    // change, so a command sent to each of them scales the beam once.
    CScBeam* beam = GetBeam();
    if (!beam) {
        Invalidate();
        SetStemLength(static_cast<short>(percent * GetStemLengthNow() / 100), GetAutoStemType());
        Invalidate();
        return;
    }
    CScBaseNote* first = beam->GetFirstNoteInBeam();
    CScBaseNote* last = beam->GetLastNoteInBeam();
    if (first != this || !last)
        return;
    beam->Invalidate();
    // The part of the length to take away, used as a shift in y, which grows downwards. A stem of
    // 100 at 80 percent gives 20, or -20 for direction 2; above 100 percent the sign turns and the
    // stems grow. Both ends of the beam get the same shift, and the inner stems must follow
    // afterwards.
    int c = GetStemLengthNow() * (100 - percent) / 100;
    if (GetAutoStemType() == 2)
        c = -c;
    first->SetStemEndY(first->GetLinePosY() + c);
    last->SetStemEndY(last->GetLinePosY() + c);
    beam->UpdateInnerStems(true);
    beam->Invalidate();
}

// Carries out a command identified by its four-letter code. Here value is the voice filter, and a
// chord outside it answers 0 untouched; data holds the command's own record, whose layout depends
// on the code. Some codes end in this method, while others go on to the base class, to the chord's
// heads and other children, or to its connectors.
int CScStem::SetAttribute(int code, int value, void* data)
{
    if (!IsInVoice(static_cast<unsigned char>(value)))
        return 0;
    // These readers give 0 when there is no record. The wider ones copy bytes, because the record
    // need not be aligned for their type.
    auto byteOf = [data]() { return data ? *static_cast<const unsigned char*>(data) : 0; };
    auto shortOf = [data]() {
        qint16 v = 0;
        if (data)
            std::memcpy(&v, data, sizeof v);
        return static_cast<short>(v);
    };
    auto intOf = [data]() {
        qint32 v = 0;
        if (data)
            std::memcpy(&v, data, sizeof v);
        return v;
    };
    const int s = GetStaffSize();
    switch (code) {
    case MakeActionCode("BaPl"): {
        // The record's apply byte follows its two 32-bit values.
        if (data && (static_cast<const unsigned char*>(data)[8] & 1) == 0)
            return 0;
        const unsigned char flipped = GetAutoStemType() == 1 ? 2 : 1;
        if (CScBeam* beam = GetBeam()) {
            // Each selected chord of a beam receives this code, and a second flip would undo the
            // first. The first selected chord in the beam therefore turns it, and the later ones
            // pass the code on to the base class alone.
            for (CScBaseNote* prev = beam->GetPrevNoteInBeam(this); prev;
                 prev = beam->GetPrevNoteInBeam(prev)) {
                if (prev->IsKindOf(ScKind::kStem) && prev->IsSelected())
                    return CScBaseNote::SetAttribute(code, value, data); // an earlier chord flipped the beam
            }
            beam->Invalidate();
            beam->CalcBeamLayout(flipped, false);
            beam->Invalidate();
        } else {
            Invalidate();
            UpdateStemDirection(flipped, false);
            Invalidate();
        }
        return CScBaseNote::SetAttribute(code, value, data);
    }
    case MakeActionCode("ChSS"): {
        // Both sizes are packed into one number, the old one in the thousands: 32024 means from 32
        // to 24, and a slur offset of 16 in y becomes 12. The new size must stay below 1000.
        const int v = intOf();
        const int oldSize = v / 1000;
        const int newSize = v % 1000;
        // A scale from nothing has no factor: the slurs keep their shape.
        if (oldSize != 0) {
            for (int i = 0; i < GetSlurCount(); ++i) {
                CScSlur* slur = GetSlur(static_cast<short>(i));
                // A slur is listed at both of its chords. Scaling it from its start chord alone
                // keeps the factor from being applied twice.
                if (!slur || slur->GetStartStem() != this)
                    continue;
                const CMPoint a = slur->GetStartOffset();
                const CMPoint b = slur->GetEndOffset();
                slur->SetStartOffset(static_cast<short>(a.x()),
                                     static_cast<short>(a.y() * newSize / oldSize));
                slur->SetEndOffset(static_cast<short>(b.x()), static_cast<short>(b.y() * newSize / oldSize));
            }
        }
        ArrangeVarieties();
        ArrangeNoteHeads(true);
        return CScBaseNote::SetAttribute(code, value, data);
    }
    case MakeActionCode("BRAC"):
        SetBracketKind(static_cast<unsigned char>(intOf() & 0xFF));
        return 0;
    case MakeActionCode("CTCh"):
    case MakeActionCode("CTDo"): {
        if (!data)
            return 0;
        // Both records keep their collect byte and the list of new heads where a head's command has them.
        const bool byInterval = code == MakeActionCode("CTCh");
        CScNoteHead* head = byInterval ? AddChordToneByInterval(data)
                                       : AddChordToneByDegree(static_cast<const unsigned char*>(data)[0],
                                                              static_cast<const unsigned char*>(data)[1]);
        // The list pointer lies 8 bytes after the collect byte, so at 24 for an interval and at 16
        // for a degree. The list belongs to the caller, who learns from it which heads were added.
        const int collectAt = byInterval ? 16 : 8;
        if (head && static_cast<const unsigned char*>(data)[collectAt] != 0) {
            QVector<CScNoteHead*>* list = nullptr;
            std::memcpy(&list, static_cast<const char*>(data) + collectAt + 8, sizeof list);
            if (list)
                list->append(head);
        }
        return 0;
    }
    case MakeActionCode("DsDV"):
        ArrangeVarieties();
        return 0;
    case MakeActionCode("Mnmk"): {
        CScBar* bar = GetSuperBar();
        // -1 means that no dynamic was taken away, so none is put back below.
        short removed = -1;
        if (bar) {
            // A dynamic at the chord's time would stand in the mark's way: it goes and comes back after it.
            for (CScObject* object : ObjectsAt(bar, ScKind::kDynamic, GetTimePosition())) {
                if (auto* dynamic = qobject_cast<CScDynamicMsg*>(object)) {
                    removed = dynamic->GetDynamicKind();
                    if (CScSelect* select = GetSelect())
                        select->RemoveSelectObject(dynamic, false);
                    dynamic->Delete(true);
                    break;
                }
            }
        }
        Invalidate();
        ToggleNoteMark(shortOf(), true);
        Invalidate();
        if (removed >= 0) {
            // ToggleDynamic refuses to run while the chord is marked and marks the chord itself.
            // The mark is cleared before the call so that the dynamic comes back, and after it so
            // that a following command is not held off.
            SetCommandApplied(false);
            ToggleDynamic(removed);
            SetCommandApplied(false);
        }
        return 0;
    }
    case MakeActionCode("SHOb"): {
        // Without a record the chord's own visibility stays, but the code still goes on to the
        // connectors and children. Tremolo, slurs and tuplets must be selected to follow; the
        // fermata and the children follow in any case.
        if (data)
            SetVisible((byteOf() & 1) != 0);
        if (CScTremolo* tremolo = GetTremolo(); tremolo && tremolo->IsSelected())
            tremolo->SetAttribute(code, value, data);
        for (int i = 0; i < GetSlurCount(); ++i) {
            CScSlur* slur = GetSlur(static_cast<short>(i));
            if (slur && slur->IsSelected())
                slur->SetAttribute(code, value, data);
        }
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (tuplet && tuplet->IsSelected())
                tuplet->SetAttribute(code, value, data);
        }
        if (CScMultiFermata* fermata = GetMultiFermata())
            fermata->SetAttribute(code, value, data);
        for (CScObject* sub = GetLastSubObject(); sub; sub = sub->GetPrevObject())
            sub->SetAttribute(code, value, data);
        return 0;
    }
    case MakeActionCode("MBBe"): {
        // A tremolo whose two chords both leave their beams goes with it.
        CScTremolo* tremolo = GetTremolo();
        if (tremolo && tremolo->GetStartStem() && tremolo->GetLastStem() &&
            tremolo->GetStartStem()->IsSelected() && tremolo->GetLastStem()->IsSelected()) {
            if (CScSelect* select = GetSelect())
                select->RemoveSelectObject(tremolo, false);
            tremolo->Delete(true);
        }
        return CScBaseNote::SetAttribute(code, value, data);
    }
    case MakeActionCode("NotB"): {
        const unsigned char mode = byteOf();
        // Modes outside 1 to 8 are ignored, and so is a missing record, which reads as 0.
        if (mode >= 1 && mode <= 8)
            SetBeamMode(mode, false, false);
        return 0;
    }
    case MakeActionCode("SetC"): {
        if (!data)
            return 0;
        const CMColorRef color = *static_cast<const CMColorRef*>(data);
        if (CScTremolo* tremolo = GetTremolo(); tremolo && tremolo->IsSelected())
            tremolo->SetColor(color, true);
        for (int i = 0; i < GetSlurCount(); ++i) {
            CScSlur* slur = GetSlur(static_cast<short>(i));
            if (slur && slur->IsSelected())
                slur->SetColor(color, true);
        }
        // The answer of the base class is kept before the colour goes on to the children, whose
        // own answers are not used.
        const int answer = CScBaseNote::SetAttribute(code, value, data);
        for (CScObject* sub = GetLastSubObject(); sub; sub = sub->GetPrevObject())
            sub->SetAttribute(code, value, data);
        return answer;
    }
    case MakeActionCode("Nmcl"):
        Invalidate();
        RemoveAllNoteMarks();
        Invalidate();
        return 0;
    case MakeActionCode("NoEM"): {
        // The nudges move the chord once; the pitch commands go to each head.
        const unsigned char command = byteOf();
        if (command == 1 || command == 2)
            return CScBaseNote::SetAttribute(code, value, data);
        for (CScObject* sub = GetLastSubObject(); sub; sub = sub->GetPrevObject())
            sub->SetAttribute(code, value, data);
        return 0;
    }
    case MakeActionCode("SymZ"): {
        Invalidate();
        // The children are collected first, so that a child changing its place or leaving the
        // chord while it handles the code cannot upset the walk. The note marks are inserted again
        // afterwards, when the new sizes are in force.
        QVector<CScObject*> children;
        for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
            children.append(sub);
        for (CScObject* sub : children)
            sub->SetAttribute(code, value, data);
        ReinsertNoteMarks(static_cast<unsigned long>(-1));
        Invalidate();
        return 0;
    }
    case MakeActionCode("VUDS"): {
        // The heads are listed before they are changed, so that each gets the code once even if
        // the chord's head order changes on the way.
        QVector<CScNoteHead*> heads;
        for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            heads.append(head);
        for (CScNoteHead* head : heads)
            head->SetAttribute(code, value, data);
        return 0;
    }
    case MakeActionCode("ItCs"):
        if (data)
            AddChordSymbol(static_cast<CMString*>(data));
        return 0;
    case MakeActionCode("Mnmd"):
        ToggleDynamic(shortOf());
        return 0;
    case MakeActionCode("Mkap"):
        ToggleArpeggio(shortOf(), false);
        return 0;
    case MakeActionCode("MTrm"):
        AddTremoloToNext(byteOf());
        return 0;
    case MakeActionCode("StCD"):
        Invalidate();
        UpdateAutoStem();
        Invalidate();
        return 0;
    case MakeActionCode("StHS"):
        if (IsGrace()) {
            Invalidate();
            SetHideSlantLineOfGrace(byteOf() != 0);
            Invalidate();
        }
        return 0;
    case MakeActionCode("StSL"):
        // The byte counts half staff sizes: 7 with a staff size of 32 gives a stem of 112. Chords
        // in a beam are left out, as their stems end at the beam.
        if (!GetBeam()) {
            Invalidate();
            SetStemLength(static_cast<short>(s * byteOf() / 2), GetAutoStemType());
            Invalidate();
        }
        return 0;
    case MakeActionCode("StSP"):
        SetStemLengthPercent(intOf());
        return 0;
    case MakeActionCode("StTH"):
        // Type 3 is the quarter, so the types from 4 on are the shorter notes that carry a tail.
        // In a beam there is no single tail to hide.
        if (GetNoteType() >= 4 && !GetBeam()) {
            Invalidate();
            SetFlag(kFlagTailHidden, byteOf() != 0, true);
            Invalidate();
        }
        return 0;
    case MakeActionCode("SteD"):
        SetStemDirectionByUser(byteOf());
        return 0;
    case MakeActionCode("SteJ"):
        Invalidate();
        SetStemJoinType(byteOf());
        ArrangeNoteHeads(true);
        Invalidate();
        return 0;
    case MakeActionCode("SteT"):
        Invalidate();
        SetStemType(byteOf());
        Invalidate();
        return 0;
    default: {
        const int answer = CScBaseNote::SetAttribute(code, value, data);
        // A chord the base took away (a deletion) leaves its heads to the undo that may bring it back.
        if (IsDeleted())
            return answer;
        // Codes without a case above reach the base class first and then each child. The bar's
        // automatic filling is allowed again after that, but not on the early return for a deleted
        // chord.
        for (CScObject* sub = GetLastSubObject(); sub; sub = sub->GetPrevObject())
            sub->SetAttribute(code, value, data);
        if (CScBar* bar = GetSuperBar())
            bar->SetAutoFillSuppressed(false);
        return answer;
    }
    }
}
