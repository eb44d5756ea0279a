/*
 * Keeps a chord symbol as root, suffix and bass, with a fret diagram and the key numbers that
 * playback needs. Typed or imported names are split into these parts and pass through recorded
 * setters, which also drop the measured layout; setting a suffix looks up its key numbers, from
 * which GetPlaybackKey fits a pattern's keys to the chord. Undo and the stream store into the same
 * fields directly, so SetProperty resets the layout itself and ReadObject fills in key numbers
 * that older streams lack. Placement ties the symbol to a beat or a near note, and transposition
 * respells root and bass.
 */
#include "score/chordsymbols/CScChordSymbolMsg.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/chordsymbols/CScChordSymbolDefInfo.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"
#include "settings/fretboard/CFretBoardData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// WriteProperties leaves out string and fret counts equal to these two, so a symbol about to be
// read must start with the same counts.
constexpr int kDefaultStrings = 6;
constexpr int kDefaultFrets = 4;

// Codes other than 1, 2, 4 and 5 give no text, just as GetKeyPitchClass gives them no shift. The
// stream admits 0 to 5, so 0 and 3 both read as the plain letter.
QString AccidentalText(char acci)
{
    switch (acci) {
    case 1:
        return QStringLiteral("#");
    case 2:
        return QStringLiteral("b");
    case 4:
        return QStringLiteral("x");
    case 5:
        return QStringLiteral("bb");
    default:
        return QString();
    }
}

CMMemBuffer FilledBuffer(int count, unsigned char value)
{
    return CMMemBuffer(count, static_cast<char>(value));
}

} // namespace

// Splits the number into its decimal digits, the highest first: 4334 becomes 4, 3, 3, 4. Zero and
// negative numbers, such as the table's -1 for a bad index, give an empty list. A step must
// therefore fit in one digit.
CMByteArray KeyNumbersOfKeyNum(int keyNum)
{
    CMByteArray numbers;
    if (keyNum <= 0)
        return numbers;
    for (const QChar digit : QString::number(keyNum))
        numbers.Add(static_cast<unsigned char>(digit.digitValue()));
    return numbers;
}

// Compares with the suffix as it is stored, "~" included. The out-parameter may be null when just
// the answer is wanted, and it stays untouched when the suffix is not in the table.
bool FindSuffixKeyNumbers(const CMString& suffix, CMByteArray* numbers)
{
    for (int i = 0; i < CScChordSymbolDefInfo::GetDefChordCount(); ++i) {
        if (CScChordSymbolDefInfo::GetDefChordName(i) == suffix) {
            if (numbers)
                *numbers = KeyNumbersOfKeyNum(CScChordSymbolDefInfo::GetDefChordKeyNum(i));
            return true;
        }
    }
    return false;
}

// A fresh diagram has one finger byte per string and two arc bytes per fret, thus 6 and 8 bytes;
// ResetFretDiagram returns to the same state.
CScChordSymbolMsg::CScChordSymbolMsg(CScObject* superObject)
    : CScObject(superObject), m_fingerPos(FilledBuffer(kDefaultStrings, 1)),
      m_arcPos(FilledBuffer(2 * kDefaultFrets, 0))
{
    SetObjectKind(ScKind::kChordSymbol);
    SetFlag(kFlag8 | kFlag9, false, false);
}

CMString CScChordSymbolMsg::GetRootText() const
{
    return CMString(QString(QChar::fromLatin1(m_cRootKey)) + AccidentalText(m_nRootAcci));
}

CMString CScChordSymbolMsg::GetBaseText() const
{
    return CMString(QString(QChar::fromLatin1(m_cBaseKey)) + AccidentalText(m_nBaseAcci));
}

// Root F with accidental 1, suffix "m7" and bass A give "F#m7/A". A suffix that contains "(major)"
// in any case is left out whole, and a "~" in the suffix stays in the text.
CMString CScChordSymbolMsg::GetChordText() const
{
    QString text = GetRootText();
    if (!QString(m_suffix).contains(QLatin1String("(major)"), Qt::CaseInsensitive))
        text += m_suffix;
    if (m_cBaseKey)
        text += QLatin1Char('/') + QString(GetBaseText());
    return CMString(text);
}

// ---- recorded setters
// ------------------------------------------------------------------------------------------

void CScChordSymbolMsg::ForgetName()
{
    ForgetDiagram();
    // A width below zero marks the name as not yet measured, which 0 could not do clearly.
    m_nNameWidth = -1;
}

// Drops what depends on the diagram but keeps the name's width, since moving frets or fingers does
// not change the name. Setters that alter the name call ForgetName, which includes this.
void CScChordSymbolMsg::ForgetDiagram()
{
    ResetCachedRect();
    m_rcTextFret = CMRect();
}

void CScChordSymbolMsg::SetRootKeyChar(char key)
{
    // An equal value ends here, so it leaves no undo step and no layout to measure again. The
    // other name setters do the same.
    if (key == m_cRootKey)
        return;
    ChangeMember<char>(this, kPropRootKey, m_cRootKey, key);
    ForgetName();
}

void CScChordSymbolMsg::SetRootAcci(char acci)
{
    if (acci == m_nRootAcci)
        return;
    ChangeMember<char>(this, kPropRootAcci, m_nRootAcci, acci);
    ForgetName();
}

void CScChordSymbolMsg::SetBaseKeyChar(char key)
{
    if (key == m_cBaseKey)
        return;
    ChangeMember<char>(this, kPropBaseKey, m_cBaseKey, key);
    ForgetName();
}

void CScChordSymbolMsg::SetBaseAcci(char acci)
{
    if (acci == m_nBaseAcci)
        return;
    ChangeMember<char>(this, kPropBaseAcci, m_nBaseAcci, acci);
    ForgetName();
}

void CScChordSymbolMsg::SetSuffixString(const CMString& suffix)
{
    // The early return also skips the table lookup below, so key numbers given separately survive
    // setting the same suffix again.
    if (suffix == m_suffix)
        return;
    ChangeMember<CMString>(this, kPropSuffix, m_suffix, suffix);
    ForgetName();
    // Without this every typed, recognised or imported chord would play as a major triad.
    CMByteArray numbers;
    // A suffix that the table does not know leaves the key numbers as they are.
    if (FindSuffixKeyNumbers(suffix, &numbers))
        SetKeyNumbers(numbers);
}

// No layout is dropped here: the numbers steer playback, not what is drawn.
void CScChordSymbolMsg::SetKeyNumbers(const CMByteArray& numbers)
{
    ChangeMember<CMByteArray>(this, kPropKeyNumbers, m_keyNumbers, numbers);
}

void CScChordSymbolMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ForgetName();
    // The size percent scales more than the name, so the diagram's rectangle is dropped as well,
    // which ForgetName does not do.
    m_rcFret = CMRect();
}

void CScChordSymbolMsg::SetFretTop(short top)
{
    ChangeMember<short>(this, kPropFretTop, m_nFretTop, top);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetFretLeft(short left)
{
    ChangeMember<short>(this, kPropFretLeft, m_nFretLeft, left);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetStringOfFrets(unsigned char strings)
{
    ChangeMember<unsigned char>(this, kPropStringOfFrets, m_nStringOfFrets, strings);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetNumOfFrets(unsigned char frets)
{
    ChangeMember<unsigned char>(this, kPropNumOfFrets, m_nNumOfFrets, frets);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetFretBaseLineNo(unsigned char base)
{
    ChangeMember<unsigned char>(this, kPropFretBaseLineNo, m_nFretBaseLineNo, base);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetFretSizePercent(short percent)
{
    ChangeMember<short>(this, kPropFretSizePercent, m_nFretSizePercent, percent);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetFingerPos(const unsigned char* bytes, int count)
{
    // A null pointer or a count of zero or less stores an empty buffer, not the default diagram.
    SetFingerPos(bytes && count > 0 ? CMMemBuffer(bytes, count) : CMMemBuffer());
}

void CScChordSymbolMsg::SetFingerPos(const CMMemBuffer& bytes)
{
    ChangeMember<CMMemBuffer>(this, kPropFingerPos, m_fingerPos, bytes);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetArcPos(const unsigned char* bytes, int count)
{
    SetArcPos(bytes && count > 0 ? CMMemBuffer(bytes, count) : CMMemBuffer());
}

void CScChordSymbolMsg::SetArcPos(const CMMemBuffer& bytes)
{
    ChangeMember<CMMemBuffer>(this, kPropArcPos, m_arcPos, bytes);
    ForgetDiagram();
}

void CScChordSymbolMsg::SetFlag8(bool on)
{
    SetFlag(kFlag8, on, true);
    ForgetName();
    m_rcText = CMRect();
}

void CScChordSymbolMsg::SetFlag9(bool on)
{
    SetFlag(kFlag9, on, true);
    ForgetDiagram();
    m_rcFret = CMRect();
    m_rcText = CMRect();
}

// Each value goes through its own recorded setter, so the reset can be undone. The diagram's
// offsets and its size percent are not part of it.
void CScChordSymbolMsg::ResetFretDiagram()
{
    SetStringOfFrets(kDefaultStrings);
    SetNumOfFrets(kDefaultFrets);
    SetFretBaseLineNo(0);
    SetFingerPos(FilledBuffer(kDefaultStrings, 1));
    SetArcPos(FilledBuffer(2 * kDefaultFrets, 0));
}

bool CScChordSymbolMsg::SetChordText(const CMString& typed)
{
    CMString text = typed;
    const int rootLength = GetChordRootLength(text);
    // Without a root nothing has been set yet, so a refused text leaves the symbol as it was.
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
    // Position 0 of the rest is the separator before the bass, so the bass name starts at 1. For
    // "C/G" the root is "C", the rest "/G" and the bass "G".
    const CMString bass = CMString(rest.mid(1, bassLength));
    char letter = 0;
    char accidental = 0;
    ParseKeyName(root, &letter, &accidental);
    SetRootKeyChar(letter);
    SetRootAcci(accidental);
    // A plain major chord is stored as "(major)", not as an empty suffix: the table knows that
    // text and gives steps 4 and 3, while GetChordText hides it again.
    SetSuffixString(suffix.isEmpty() ? CMString(QStringLiteral("(major)")) : suffix);
    ParseKeyName(bass, &letter, &accidental);
    SetBaseKeyChar(letter);
    SetBaseAcci(accidental);
    return true;
}

// ---- placement and playback
// ------------------------------------------------------------------------------------

void CScChordSymbolMsg::PlaceInBar(CScBar* bar, CMPoint point)
{
    // Parent and offset are set before anything is looked up. When the bar has no time signature
    // or no column, the symbol thus still stands at the point, but its time and time slice offset
    // stay as they were.
    if (!bar)
        return;
    SetSuperObject(bar);
    SetOffsetPoint(point);
    auto* timeSign = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!timeSign || !column)
        return;
    // A bar nothing has been written into yet (a new lead sheet) still has its beats: its column is empty, and
    // without them every symbol typed into it would fall onto its first beat.
    int filled = bar->GetGuideBarMaxDuration();
    if (filled <= 0)
        filled = bar->GetNominalDuration();
    const auto length = static_cast<short>(filled);
    int t = static_cast<short>(column->FindTimeAtPosX(point.x(), 1, nullptr));
    const int step = BarMarkPlacement::BeatGrid(length, timeSign->GetTimeUp());
    // Rounds to the nearest beat. With a step of 256, time 300 gives (300 + 128) / 256 = 1 and so
    // 256, while 400 gives 2 and so 512. A step of 0 puts the symbol at time 0 and avoids a
    // division by zero.
    t = step > 0 ? (t + step / 2) / step * step : 0;

    CScBaseNote* nearest = nullptr;
    int nearestDistance = 0;
    // The search compares x positions, not times. Of two notes equally far away the first in the
    // bar's list stays, as a later one must be strictly nearer.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note || note->IsDeleted())
            continue;
        const int distance = std::abs(note->GetPosX() - point.x());
        if (!nearest || distance < nearestDistance) {
            nearest = note;
            nearestDistance = distance;
        }
    }
    const int gx = column->GetPosXAtTime(t, 0);
    SetPosX(gx);
    // The note wins when it is at least as near to the point as the rounded beat. With the point
    // at 105, the beat at 100 and a note at 108, the distances are 5 and 3, so the symbol takes
    // the note's x and its time, even when that time lies off the beat grid.
    if (nearest && nearestDistance <= std::abs(gx - point.x())) {
        SetPosX(nearest->GetPosX());
        t = nearest->GetTimePosition();
        SetTimeSliceOffsetX(nearest->GetTimeSliceOffsetX());
    } else {
        SetTimeSliceOffsetX(0);
    }
    // The symbol lines up with the note's glyph, not with the note's time slice edge.
    const int o = GetTimeSliceOffsetX();
    // The nearest note gives the glyph offset even when the beat was chosen above; a bar without
    // notes gives 0.
    const int h = nearest ? GetNoteGlyphOffset(this, nearest) : 0;
    SetPosX(GetPosX() + h);
    SetTimePosition(t);
    // The glyph offset is added to the x and to the slice offset alike, so x minus offset still
    // names the same time slice edge.
    SetTimeSliceOffsetX(static_cast<short>(h + o));
}

// Fits one key of an accompaniment pattern, written over a C major chord, to this chord. For A
// minor (steps 3, 4; root 9), pattern key 64 is octave 5, degree 4: the degree becomes 3 and the
// result 60 + 3 + 9 = 72. Degrees without a rule below just move with the root. With no key
// numbers, 4 and 7 stay as they are, which sounds a major triad.
unsigned char CScChordSymbolMsg::GetPlaybackKey(unsigned char patternKey) const
{
    const int o = patternKey / 12;
    int d = patternKey % 12;
    const int n = m_keyNumbers.GetSize();
    const auto k = [this](int i) { return static_cast<int>(m_keyNumbers.GetAt(i)); };
    // Below key 60 the pattern's C plays the bass instead of the root: with bass G, key 48 becomes
    // 48 + 7 = 55. This returns at once because the root must not be added on top.
    if (m_cBaseKey != 0 && o < 5 && d == 0)
        return static_cast<unsigned char>(o * 12 + GetKeyPitchClass(m_cBaseKey, m_nBaseAcci));
    // The third and the fifth are the running sums of the first one and two steps, so they follow
    // minor, diminished and augmented chords.
    if (d == 4 && n >= 1)
        d = k(0);
    else if (d == 7 && n >= 2)
        d = k(0) + k(1);
    else if (d == 0 && o >= 6 && n >= 3)
        d = k(0) + k(1) + k(2) - 12;
    return static_cast<unsigned char>((d + GetKeyPitchClass(m_cRootKey, m_nRootAcci) + o * 12) % 256);
}

// ---- fret-board library
// ----------------------------------------------------------------------------------------

QByteArray GetChordKeyText(char letter, char acci)
{
    // Names use sharps alone, so enharmonic spellings meet in one library key: B with a flat is
    // looked up as "A#".
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (letter == 0)
        return QByteArray();
    return QByteArray(kNames[GetKeyPitchClass(letter, acci)]);
}

// Frets above 9 are letters: 'a' is 10 and 'c' is 12. Capitals and other characters give 0.
int GetBaseFretFromChar(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 0;
}

void CScChordSymbolMsg::LoadFretDiagram(CFretBoardData* library)
{
    if (!library)
        return;
    // The raising mark is no part of the library's chord kind: "7~(9)" is looked up as "7(9)".
    const QByteArray kind = QString(m_suffix).remove(QLatin1Char('~')).toLatin1();
    const QByteArray root = GetChordKeyText(m_cRootKey, m_nRootAcci);
    // A chord without a bass is asked for with a single space, not with an empty text.
    const QByteArray bass = m_cBaseKey ? GetChordKeyText(m_cBaseKey, m_nBaseAcci) : QByteArray(" ");
    signed char frets = 0;
    signed char strings = 0;
    char fingers[CFretBoardData::kTextSize] = {};
    char arcs[CFretBoardData::kTextSize] = {};
    unsigned char base = 0;
    if (!library->GetChordFrets(kind.constData(), root.constData(), bass.constData(), 0, &frets, &strings,
                                fingers, arcs, &base) ||
        strings <= 0 || frets <= 0) {
        // A failed lookup or a count of zero or less puts the default diagram in place, so the
        // previous chord's fingering does not stay beside the new name.
        ResetFretDiagram();
        return;
    }
    // Each character is one string's (or barre byte's) digit, anything else 0; the buffers came zero-filled,
    // so the bytes past the text are 0 too.
    CFretBoardData::ParseNumberList(fingers, true, -1);
    CFretBoardData::ParseNumberList(arcs, true, -1);
    SetNumOfFrets(static_cast<unsigned char>(frets));
    SetStringOfFrets(static_cast<unsigned char>(strings));
    // The counts are signed characters, so strings can reach 127 and twice the frets 254. Both are
    // capped at the text size, or the setters below would read past the arrays.
    const int fingerCount = std::min<int>(strings, CFretBoardData::kTextSize);
    const int arcCount = std::min<int>(2 * frets, CFretBoardData::kTextSize);
    SetFingerPos(reinterpret_cast<unsigned char*>(fingers), fingerCount);
    SetArcPos(reinterpret_cast<unsigned char*>(arcs), arcCount);
    SetFretBaseLineNo(static_cast<unsigned char>(GetBaseFretFromChar(static_cast<char>(base))));
}

// ---- transposition
// ---------------------------------------------------------------------------------------------

void CScChordSymbolMsg::TransposeForKey(const unsigned char* record)
{
    // A symbol outside a staff or bar, or in a drum staff, is left unchanged, as is one called
    // without a record.
    auto* staff = qobject_cast<CScStaff*>(GetSuperObjectOfKind(ScKind::kStaff));
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!record || !staff || !bar || staff->IsDrumStaff())
        return;
    short kind = 0;
    short count = 0;
    KeySignOfIndex(record[1], &kind, &count);
    // With a zero third byte the target key is first moved by the part's own transposition, so a
    // transposing part is compared in its written key.
    if (record[2] == 0) {
        if (auto* part = qobject_cast<CScPart*>(GetSuperObjectOfKind(ScKind::kPart)))
            TransposeKeySign(part->GetCurrentTranspose(), part->GetCurrentDiat(), &kind, &count);
    }
    char direction = static_cast<char>(record[0]);
    short steps = 0;
    short semitones = 0;
    // The interval runs between the key the bar holds at this moment and the target key, so it
    // matters whether the caller changes the bar's key before or after this. The direction is
    // passed by address, and its value after the call decides up or down.
    CalcKeySignInterval(bar->GetKeyAcciKind(), bar->GetKeyAcciCount(), static_cast<unsigned char>(kind),
                        static_cast<unsigned char>(count), &direction, &steps, &semitones);
    if (semitones == 0)
        return;
    // Invalidated before and after the change, because the name can change its width and both the
    // old and the new area need painting.
    Invalidate();
    TransposeBySemitones(direction == 1, semitones);
    Invalidate();
}

void CScChordSymbolMsg::TransposeBySemitones(bool up, short semitones)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return;
    const int d = up ? semitones : -semitones;
    const unsigned char keyKind = bar->GetKeyAcciKind();
    auto move = [&](char* letter, char* acci) {
        // The remainder of a negative number is negative in C++, hence the added 12. D (2) down 3
        // is -1 and becomes 11, a B; A (9) up 5 is 14 and becomes 2, a D.
        const int pitchClass = ((GetKeyPitchClass(*letter, *acci) + d) % 12 + 12) % 12;
        SpellPitchClass(pitchClass, letter, acci, keyKind);
    };
    // Letter and accidental are worked out together in locals before either is set, since the
    // pitch class needs the old pair. The key numbers are steps from the root and need no change.
    char letter = m_cRootKey;
    char acci = m_nRootAcci;
    move(&letter, &acci);
    SetRootKeyChar(letter);
    SetRootAcci(acci);
    // A missing bass must be skipped: its letter 0 counts as pitch class 0, so moving it would
    // give the chord a bass it never had.
    if (m_cBaseKey != 0) {
        letter = m_cBaseKey;
        acci = m_nBaseAcci;
        move(&letter, &acci);
        SetBaseKeyChar(letter);
        SetBaseAcci(acci);
    }
}

// ---- attributes, copying and the stream
// ------------------------------------------------------------------------

int CScChordSymbolMsg::SetAttribute(int code, int value, void* data)
{
    // Where data is given it wins over the value argument, for the codes that carry a single
    // number.
    const int word = data ? *static_cast<const int*>(data) : value;
    if (code == MakeActionCode("ChSS")) {
        ScaleStaffStepOffsetY(word);
        return 0;
    }
    if (code == MakeActionCode("OffX") || code == MakeActionCode("OffY")) {
        if (data) {
            const int distance = static_cast<const CScMoveRequest*>(data)->nStep;
            // A key moves the whole symbol, whatever part the last press grabbed.
            const short grabbed = GetHitPartID();
            // With no part grabbed, MoveByX and MoveByY act on the symbol as a whole; the grabbed
            // part is put back after the repaint.
            SetHitPartID(-1);
            Invalidate();
            if (code == MakeActionCode("OffX"))
                MoveByX(distance);
            else
                MoveByY(distance);
            // The move leaves the time wherever the new x falls between two beats: the symbol takes the beat
            // (or chord) under it, as a placement click gives it, and stays where the key put it.
            auto* bar = qobject_cast<CScBar*>(GetSuperObject());
            if (bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar)) {
                // The moved point is kept aside because PlaceInBar snaps the x to a beat or note.
                const CMPoint moved = GetOffsetPoint();
                PlaceInBar(bar, moved);
                // Restores the x that the key gave, as an offset from the slice just found. With
                // the slice at 100, PlaceInBar may leave x 106 and offset 6; for a moved x of 112
                // the offset becomes 112 + 6 - 106 = 12, which is 112 again.
                SetTimeSliceOffsetX(static_cast<short>(moved.x() + GetTimeSliceOffsetX() - GetPosX()));
            }
            Invalidate();
            SetHitPartID(grabbed);
        }
        return 0;
    }
    if (code == MakeActionCode("MvOb")) {
        // Moved with a group: carried over another bar, the symbol is made again there and takes the beat
        // under its new place, as a placement click gives it.
        if (data && GetScore() && !IsPageAnchored()) {
            auto* copy = qobject_cast<CScChordSymbolMsg*>(MoveWithGroup(data));
            if (auto* bar = copy ? qobject_cast<CScBar*>(copy->GetSuperObject()) : nullptr) {
                copy->PlaceInBar(bar, copy->GetOffsetPoint());
                copy->Invalidate();
            }
        }
        return 0;
    }
    if (code == MakeActionCode("SymZ")) {
        SetSizePercent(static_cast<short>(word));
        return 0;
    }
    if (code == MakeActionCode("CPbK")) {
        TransposeForKey(static_cast<const unsigned char*>(data));
        return 0;
    }
    if (code == MakeActionCode("CStC")) {
        CScScore* score = GetScore();
        if (score && score->GetHeadFont())
            SetColor(score->GetHeadFont()->GetColorChordSymbol(), true);
        return 0;
    }
    if (code == MakeActionCode("ChCV")) {
        // 0 sets flag 8 alone, 1 sets flag 9 alone and 2 sets both. No accepted value clears both,
        // and numbers outside the range change nothing.
        if (word >= 0 && word <= 2) {
            SetFlag8(word != 1);
            SetFlag9(word != 0);
        }
        return 0;
    }
    return CScObject::SetAttribute(code, value, data);
}

void CScChordSymbolMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScChordSymbolMsg*>(other)) {
        // Plain stores without undo records, unlike the setters. A new stored field needs a line
        // here, a case in SetProperty and a tag in the stream.
        m_bCapo = source->m_bCapo;
        m_cRootKey = source->m_cRootKey;
        m_nRootAcci = source->m_nRootAcci;
        m_cBaseKey = source->m_cBaseKey;
        m_nBaseAcci = source->m_nBaseAcci;
        m_suffix = source->m_suffix;
        m_keyNumbers = source->m_keyNumbers;
        m_nStringOfFrets = source->m_nStringOfFrets;
        m_nNumOfFrets = source->m_nNumOfFrets;
        m_nFretBaseLineNo = source->m_nFretBaseLineNo;
        m_fingerPos = source->m_fingerPos;
        m_arcPos = source->m_arcPos;
        m_nFretTop = source->m_nFretTop;
        m_nFretLeft = source->m_nFretLeft;
        m_nFretSizePercent = source->m_nFretSizePercent;
        m_nSizePercent = source->m_nSizePercent;
    }
    // A copy is a symbol of its own: not being edited, its layout still to be measured.
    SetFlag(kFlagInEdit, false, false);
    m_rcText = m_rcFret = m_rcTextFret = CMRect();
    m_nNameWidth = -1;
}

void CScChordSymbolMsg::SetProperty(int id, const void* value)
{
    // An undo or redo of the name or the diagram makes the next drawing measure again.
    if ((id >= kPropRootKey && id <= kPropCapo) || id == kPropFlags) {
        m_rcText = m_rcFret = m_rcTextFret = CMRect();
        m_nNameWidth = -1;
    }
    // The value's type is not checked: each cast must match the type that the setter of the same
    // id gives to ChangeMember. These cases store directly, because calling the setters would
    // record the undo itself as a new change.
    switch (id) {
    case kPropRootKey:
        m_cRootKey = *static_cast<const char*>(value);
        return;
    case kPropRootAcci:
        m_nRootAcci = *static_cast<const char*>(value);
        return;
    case kPropBaseKey:
        m_cBaseKey = *static_cast<const char*>(value);
        return;
    case kPropBaseAcci:
        m_nBaseAcci = *static_cast<const char*>(value);
        return;
    case kPropSuffix:
        m_suffix = *static_cast<const CMString*>(value);
        return;
    case kPropKeyNumbers:
        m_keyNumbers = *static_cast<const CMByteArray*>(value);
        return;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    case kPropFretTop:
        m_nFretTop = *static_cast<const short*>(value);
        return;
    case kPropFretLeft:
        m_nFretLeft = *static_cast<const short*>(value);
        return;
    case kPropStringOfFrets:
        m_nStringOfFrets = *static_cast<const unsigned char*>(value);
        return;
    case kPropNumOfFrets:
        m_nNumOfFrets = *static_cast<const unsigned char*>(value);
        return;
    case kPropFretBaseLineNo:
        m_nFretBaseLineNo = *static_cast<const unsigned char*>(value);
        return;
    case kPropFretSizePercent:
        m_nFretSizePercent = *static_cast<const short*>(value);
        return;
    case kPropFingerPos:
        m_fingerPos = *static_cast<const CMMemBuffer*>(value);
        return;
    case kPropArcPos:
        m_arcPos = *static_cast<const CMMemBuffer*>(value);
        return;
    case kPropCapo:
        m_bCapo = (*static_cast<const unsigned char*>(value) & 1) != 0;
        return;
    default:
        // The flags arrive through the base class, and a recorded flags value may still carry the
        // edit bit. It is cleared after the base has stored them, so that an undo does not put the
        // symbol back into editing.
        CScObject::SetProperty(id, value);
        SetFlag(kFlagInEdit, false, false);
    }
}

namespace {

// A chord letter: "A" to "H" (H is the German B); a bass may also be 0 (none).
bool IsChordKeyChar(qint8 value, bool zeroAllowed)
{
    return (zeroAllowed && value == 0) || (value >= 'A' && value <= 'H');
}

bool IsStreamBefore(void* context, unsigned short version)
{
    // Without a context the stream counts as current, so the present form is read.
    auto* stream = static_cast<CScStreamContext*>(context);
    return stream && stream->nVersion < version;
}

} // namespace

bool CScChordSymbolMsg::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObject::ReadObject(device, length, context))
        return false;
    // Older files stored no key numbers: the suffix table gives those of the chords it knows, so that an old
    // file's chords stop playing as major triads.
    if (IsStreamBefore(context, kFirstVersionWithDiagramFields) && m_keyNumbers.isEmpty())
        FindSuffixKeyNumbers(m_suffix, &m_keyNumbers);
    // The lookup waits until the whole object is read, when the suffix is known and it is clear
    // whether key numbers came with it. A suffix outside the table leaves them empty.
    return true;
}

bool CScChordSymbolMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const auto id = static_cast<unsigned char>(tag);
    // A damaged letter or accidental would spell a chord that cannot be transposed; the object is refused.
    qint8 value = 0;
    // The tags of this first switch have the same form in old and new streams. The version has to
    // be tested between the two switches, since the tags of the second are valid only in streams
    // that have the diagram fields.
    switch (id) {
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
        (id == kPropRootAcci ? m_nRootAcci : m_nBaseAcci) = value;
        return true;
    case kPropSuffix:
        return m_suffix.Read(device, ScTagged::StringKind(context));
    case kPropStringOfFrets:
        return ScStreamReadValue<quint8>(device, &m_nStringOfFrets);
    case kPropNumOfFrets:
        return ScStreamReadValue<quint8>(device, &m_nNumOfFrets);
    case kPropFretBaseLineNo:
        return ScStreamReadValue<quint8>(device, &m_nFretBaseLineNo);
    default:
        break;
    }
    if (IsStreamBefore(context, kFirstVersionWithDiagramFields))
        return ReadOldFormProperty(device, id, context);
    switch (id) {
    case kPropKeyNumbers:
        return m_keyNumbers.Read(device);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropFretTop:
        return ScStreamReadValue<qint16>(device, &m_nFretTop);
    case kPropFretLeft:
        return ScStreamReadValue<qint16>(device, &m_nFretLeft);
    case kPropFretSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nFretSizePercent);
    case kPropFingerPos:
        if (!m_fingerPos.Read(device))
            return false;
        // WriteProperties writes the finger bytes unconditionally, so a symbol saved in this form
        // gets this mark when it is read.
        m_bFretLoadedFromFile = true;
        return true;
    case kPropArcPos:
        return m_arcPos.Read(device);
    case kPropCapo: {
        quint8 capo = 0;
        if (!ScStreamReadValue<quint8>(device, &capo))
            return false;
        // Only the lowest bit counts here, as in SetProperty; the old form takes any nonzero byte.
        m_bCapo = (capo & 1) != 0;
        return true;
    }
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// The form before version 1045: 55 the capo byte, 56 a library diagram (frets and strings bytes, fingers and
// arcs as digit strings, the base-fret character), 64 a count byte and that many finger bytes.
bool CScChordSymbolMsg::ReadOldFormProperty(QIODevice* device, unsigned char tag, void* context)
{
    constexpr unsigned char kOldCapo = 55;
    constexpr unsigned char kOldLibraryDiagram = 56;
    constexpr unsigned char kOldFingers = 64;
    constexpr int kOldMaxStrings = 6;
    constexpr int kOldTextSize = 32;
    switch (tag) {
    case kOldCapo: {
        quint8 capo = 0;
        if (!ScStreamReadValue<quint8>(device, &capo))
            return false;
        m_bCapo = capo != 0;
        return true;
    }
    case kOldLibraryDiagram: {
        qint8 frets = 0;
        qint8 strings = 0;
        CMString fingers;
        CMString arcs;
        qint8 base = 0;
        const int kind = ScTagged::StringKind(context);
        // The reads stand in stream order and stop at the first failure; changing their order
        // would shift every field after them.
        if (!ScStreamReadValue<qint8>(device, &frets) || !ScStreamReadValue<qint8>(device, &strings) ||
            !fingers.Read(device, kind) || !arcs.Read(device, kind) || !ScStreamReadValue<qint8>(device, &base))
            return false;
        // The fields ended with a zero byte in a 32-byte slot: longer texts are no diagram of ours.
        if (frets < 0 || strings < 0 || fingers.size() >= kOldTextSize || arcs.size() >= kOldTextSize)
            return false;
        // Gives exactly the asked number of bytes: characters that are not digits become 0,
        // missing ones are filled with 0 and surplus ones dropped. For 6 strings, "x3201" becomes
        // 0, 3, 2, 0, 1, 0.
        auto digits = [](const QString& text, int count) {
            CMMemBuffer bytes(count, 0);
            for (int i = 0; i < count && i < text.size(); ++i)
                bytes.GetBuffer()[i] = static_cast<unsigned char>(text.at(i).isDigit() ? text.at(i).digitValue() : 0);
            return bytes;
        };
        // The fields are stored after the whole tag was read and checked, so a refused tag leaves
        // the diagram untouched. The checks above also keep negative counts from turning into
        // large unsigned ones here.
        m_nNumOfFrets = static_cast<unsigned char>(frets);
        m_nStringOfFrets = static_cast<unsigned char>(strings);
        m_fingerPos = digits(fingers, strings);
        m_arcPos = digits(arcs, 2 * frets);
        m_nFretBaseLineNo = static_cast<unsigned char>(GetBaseFretFromChar(static_cast<char>(base)));
        m_bFretLoadedFromFile = true;
        return true;
    }
    case kOldFingers: {
        quint8 count = 0;
        // The count is checked before the buffer is made, so a damaged byte cannot ask for more
        // than six fingers.
        if (!ScStreamReadValue<quint8>(device, &count) || count > kOldMaxStrings)
            return false;
        CMMemBuffer fingers(count, 0);
        if (count > 0 && !ScStreamRead(device, fingers.GetBuffer(), count))
            return false;
        m_fingerPos = fingers;
        m_bFretLoadedFromFile = true;
        return true;
    }
    default:
        return CScObject::ReadProperty(device, static_cast<char>(tag), context);
    }
}

bool CScChordSymbolMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // For values that write their own content: the tag byte goes first, then whatever the value's
    // Write puts out.
    auto writeBuffer = [device](int tag, const auto& value) {
        return device->putChar(static_cast<char>(tag)) && value.Write(device);
    };
    // The chain stops at the first failed write. Values equal to their defaults are left out, so a
    // reader has to start from a fresh symbol; root, bass, accidentals, finger and arc bytes and
    // the capo byte are written in every case. The base class adds its own properties last.
    if (!Write<qint8>(device, kPropRootKey, m_cRootKey) || !Write<qint8>(device, kPropRootAcci, m_nRootAcci) ||
        !Write<qint8>(device, kPropBaseKey, m_cBaseKey) || !Write<qint8>(device, kPropBaseAcci, m_nBaseAcci) ||
        (!m_suffix.IsEmpty() && !ScTagged::WriteString(device, kPropSuffix, m_suffix)) ||
        (!m_keyNumbers.isEmpty() && !writeBuffer(kPropKeyNumbers, m_keyNumbers)) ||
        (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent)) ||
        (m_nStringOfFrets != kDefaultStrings && !Write<quint8>(device, kPropStringOfFrets, m_nStringOfFrets)) ||
        (m_nNumOfFrets != kDefaultFrets && !Write<quint8>(device, kPropNumOfFrets, m_nNumOfFrets)) ||
        (m_nFretBaseLineNo != 0 && !Write<quint8>(device, kPropFretBaseLineNo, m_nFretBaseLineNo)) ||
        (m_nFretTop != 0 && !Write<qint16>(device, kPropFretTop, m_nFretTop)) ||
        (m_nFretLeft != 0 && !Write<qint16>(device, kPropFretLeft, m_nFretLeft)) ||
        (m_nFretSizePercent != 100 && !Write<qint16>(device, kPropFretSizePercent, m_nFretSizePercent)) ||
        !writeBuffer(kPropFingerPos, m_fingerPos) || !writeBuffer(kPropArcPos, m_arcPos) ||
        !Write<quint8>(device, kPropCapo, m_bCapo ? 1 : 0))
        return false;
    return CScObject::WriteProperties(device, context);
}

// ---- pitch classes
// ---------------------------------------------------------------------------------------------

int GetKeyPitchClass(char letter, char acci)
{
    // C needs no case of its own: it shares 0 with every letter not listed, including the 0 that
    // means no bass. Callers therefore test for a bass before they ask.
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
    // Accidentals can cross the octave on either side: C flat is -1 and becomes 11, and B sharp is
    // 12 and becomes 0 in the remainder below.
    if (semitone < 0)
        semitone += 12;
    return semitone % 12;
}

// The reverse of GetKeyPitchClass, with at most one accidental: key kind 1 spells 10 as A sharp,
// any other kind as B flat. Double accidentals and the letter H are therefore not kept through a
// transposition. Either pointer may be null.
void SpellPitchClass(int semitone, char* letter, char* acci, unsigned char keyKind)
{
    static const char kSharpLetters[12] = {'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B'};
    static const char kFlatLetters[12] = {'C', 'D', 'D', 'E', 'E', 'F', 'G', 'G', 'A', 'A', 'B', 'B'};
    static const bool kBlack[12] = {false, true,  false, true,  false, false,
                                    true,  false, true,  false, true,  false};
    // Brings any number into 0 to 11, negative ones too, so the table lookups stay in range.
    const int i = ((semitone % 12) + 12) % 12;
    const bool sharps = keyKind == 1;
    if (letter)
        *letter = sharps ? kSharpLetters[i] : kFlatLetters[i];
    if (acci)
        *acci = kBlack[i] ? (sharps ? 1 : 2) : 0;
}

// Makes a new symbol from a name at a given time and offset. Unlike the placement by point, it
// takes both as they are and looks for no beat or note. Answers null when the parent is no object
// list or the name cannot be read.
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
    // The ordinary chord name is tried first, and the capo form just when that fails. An empty
    // suffix is stored as "(major)" here too, so that the table lookup finds its steps.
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
        // The name passed the first test but neither parser could split it. The symbol has not
        // been added to the bar's list yet, so destroying it is enough.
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
    // Added last, when name, time, offset and colour are set, so the bar's list does not receive a
    // half-filled symbol.
    list->AddSubObject(chord);
    return chord;
}
