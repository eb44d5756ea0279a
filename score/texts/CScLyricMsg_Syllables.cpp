// A lyric's syllables, the chords they are sung on and the hyphen that carries a word on.

#include "score/texts/CScLyricMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsHyphenText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.size() == 1 && (trimmed[0] == QChar(0x2D) || trimmed[0] == QChar(0xFF0D) || trimmed[0] == QChar(0x207B));
}

// The lyrics of a verse in a bar, left to right; one at the same place stays in the bar's order.
QVector<CScLyricMsg*> LyricsOfVerse(CScBar* bar, short verse)
{
    QVector<CScLyricMsg*> lyrics;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        // A deleted syllable stays in its bar only for an undo: it joins no word.
        if (lyric && !lyric->IsDeleted() && lyric->GetVerse() == verse)
            lyrics.push_back(lyric);
    }
    std::stable_sort(lyrics.begin(), lyrics.end(), [](CScLyricMsg* a, CScLyricMsg* b) { return a->GetPosX() < b->GetPosX(); });
    return lyrics;
}

} // namespace

void CScLyricMsg::SetKind(unsigned char kind)
{
    if (kind == m_nLyricType)
        return;
    ChangeMember<unsigned char>(this, kPropLyricType, m_nLyricType, kind);
}

QStringList CScLyricMsg::GetSyllables() const
{
    QStringList syllables;
    for (const QString& piece : GetText().trimmed().split(QLatin1Char('-'))) {
        const QString syllable = piece.trimmed();
        if (!syllable.isEmpty())
            syllables << syllable;
    }
    return syllables;
}

bool CScLyricMsg::IsNumberOnly() const
{
    const QString text = GetText();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

QVector<CScBaseNote*> CScLyricMsg::GetNotes()
{
    QVector<CScBaseNote*> notes;
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar || GetText().isEmpty())
        return notes;
    QVector<CScBaseNote*> chords;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        // A deleted chord stays in its bar only for an undo: nothing is sung on it.
        if (note && !note->IsDeleted() && !qobject_cast<CScRest*>(note) && !note->IsGrace())
            chords.push_back(note);
    }
    // A lyric of a voice is sung by that voice's chords where the bar has any: two voices singing at once
    // each keep their own syllables.
    if (m_nVoice != 0) {
        QVector<CScBaseNote*> own;
        for (CScBaseNote* chord : chords) {
            if (chord->GetVoice() == m_nVoice)
                own.push_back(chord);
        }
        if (!own.isEmpty())
            chords = own;
    }
    if (chords.isEmpty())
        return notes;
    std::stable_sort(chords.begin(), chords.end(), [](CScBaseNote* a, CScBaseNote* b) { return a->GetPosX() < b->GetPosX(); });
    const int x = GetPosX();
    int nearest = 0;
    for (int i = 1; i < chords.size(); ++i) {
        if (std::abs(chords[i]->GetPosX() - x) < std::abs(chords[nearest]->GetPosX() - x))
            nearest = i;
    }
    const int count = GetKind() == 1 ? std::max(1, static_cast<int>(GetSyllables().size())) : 1;
    for (int i = 0; i < count; ++i)
        notes.push_back(chords[std::min(nearest + i, static_cast<int>(chords.size()) - 1)]);
    return notes;
}

CScLyricMsg* CScLyricMsg::GetFollowingHyphen()
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return nullptr;
    const QVector<CScLyricMsg*> own = LyricsOfVerse(bar, m_nVerse);
    const int at = own.indexOf(this);
    if (at + 1 < own.size())
        return IsHyphenText(own[at + 1]->GetText()) ? own[at + 1] : nullptr;
    // The word may go on in the next bars of the same system staff.
    CScStaff* staff = bar->GetStaff();
    if (!staff)
        return nullptr;
    int index = 0;
    while (index < staff->GetBarCount() && staff->GetBarAt(index) != bar)
        ++index;
    for (int b = index + 1; b < staff->GetBarCount(); ++b) {
        CScBar* next = staff->GetBarAt(b);
        if (!next || next->GetSuperSystemStaff() != bar->GetSuperSystemStaff())
            break;
        const QVector<CScLyricMsg*> lyrics = LyricsOfVerse(next, m_nVerse);
        if (!lyrics.isEmpty())
            return IsHyphenText(lyrics.front()->GetText()) ? lyrics.front() : nullptr;
    }
    return nullptr;
}

namespace {

bool IsHyphenOfVerse(CScObject* object, short verse)
{
    auto* lyric = qobject_cast<CScLyricMsg*>(object);
    return lyric && !lyric->IsDeleted() && lyric->GetVerse() == verse && lyric->IsHyphen();
}

CScBar* BarOfObject(CScObject* object)
{
    return object ? qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
}

// The hyphen of the verse among the objects of a bar at the time of one of them: all of them, since a chord
// and its syllables at one time stand in no fixed order.
CScLyricMsg* HyphenAtTimeOf(CScObject* at, short verse)
{
    const int time = at->GetTimePosition();
    CScObject* first = at;
    while (first->GetPrevObject() && first->GetPrevObject()->GetTimePosition() == time)
        first = first->GetPrevObject();
    for (CScObject* sub = first; sub && sub->GetTimePosition() == time; sub = sub->GetNextObject()) {
        if (IsHyphenOfVerse(sub, verse))
            return static_cast<CScLyricMsg*>(sub);
    }
    return nullptr;
}

// The member of the syllable's run next to it: another hyphen of its verse at its time, else one at the
// nearest chord or syllable of the verse in that direction, as long as that stands on the same system staff.
CScLyricMsg* NeighbourHyphen(CScLyricMsg* self, bool forward)
{
    CScBar* bar = BarOfObject(self);
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!self->IsHyphen() || !staff)
        return nullptr;
    const short verse = self->GetVerse();
    // Several hyphens at one time (a word held over a tied note) follow one another in the bar's order.
    for (CScObject* sub = forward ? self->GetNextObject() : self->GetPrevObject();
         sub && sub->GetTimePosition() == self->GetTimePosition();
         sub = forward ? sub->GetNextObject() : sub->GetPrevObject()) {
        if (IsHyphenOfVerse(sub, verse))
            return static_cast<CScLyricMsg*>(sub);
    }
    CScObject* stop = forward ? staff->FindNextLyricStop(bar, self->GetTimePosition(), verse)
                              : staff->FindPrevLyricStop(bar, self->GetTimePosition(), verse);
    CScBar* stopBar = BarOfObject(stop);
    // A run ends at the system break.
    if (!stopBar || stopBar->GetSuperSystemStaff() != bar->GetSuperSystemStaff())
        return nullptr;
    return HyphenAtTimeOf(stop, verse);
}

CScLyricMsg* EndOfRun(CScLyricMsg* self, bool forward)
{
    if (!self->IsHyphen())
        return nullptr;
    CScLyricMsg* end = self;
    // Bounded: a damaged chain never loops for ever.
    for (int guard = 0; guard < 100000; ++guard) {
        CScLyricMsg* next = NeighbourHyphen(end, forward);
        if (!next || next == self)
            break;
        end = next;
    }
    return end;
}

} // namespace

bool CScLyricMsg::IsHyphen() const
{
    // Exactly the one character: a hyphen with blanks around it is a syllable of its own.
    const QString text = GetText();
    return !IsOlded() && text.size() == 1 && IsHyphenText(text);
}

CScLyricMsg* CScLyricMsg::GetPrevHyphen()
{
    return NeighbourHyphen(this, false);
}

CScLyricMsg* CScLyricMsg::GetNextHyphen()
{
    return NeighbourHyphen(this, true);
}

CScLyricMsg* CScLyricMsg::GetFirstHyphen()
{
    return EndOfRun(this, false);
}

CScLyricMsg* CScLyricMsg::GetLastHyphen()
{
    return EndOfRun(this, true);
}
