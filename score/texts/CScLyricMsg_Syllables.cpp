// A lyric's syllables, the chords they are sung on and the hyphen that carries a word on.

#include "score/texts/CScLyricMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CTextEditView.h"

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
    m_bNoteListValid = false;
}

QStringList CScLyricMsg::GetSyllables() const
{
    QStringList syllables;
    for (const QString& piece : GetText().trimmed().split(QLatin1Char('-'), Qt::SkipEmptyParts))
        syllables << piece.trimmed();
    return syllables;
}

bool CScLyricMsg::IsNumber() const
{
    const QString text = GetText();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

QVector<CScBaseNote*> CScLyricMsg::GetNoteList()
{
    // The list holds no chord of its own: one deleted (kept only for an undo) or gone since is no longer sung
    // on, and the list is collected again.
    if (m_bNoteListValid) {
        for (const QPointer<CScBaseNote>& note : m_noteList) {
            if (!note || note->IsDeleted()) {
                m_bNoteListValid = false;
                break;
            }
        }
    }
    if (!m_bNoteListValid) {
        CollectNotes();
        m_bNoteListValid = true;
    }
    QVector<CScBaseNote*> notes;
    notes.reserve(m_noteList.size());
    for (const QPointer<CScBaseNote>& note : m_noteList)
        notes.push_back(note.data());
    return notes;
}

void CScLyricMsg::CollectNotes()
{
    m_noteList.clear();
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    const QString text = GetText();
    if (!bar || text.isEmpty())
        return;
    if (!m_pTextView)
        RebuildTextView(false);
    const int width = m_pTextView ? m_pTextView->GetXOfPos(0, static_cast<int>(text.size())) : 0;
    // The middle of the text: a word's syllables are given out from there.
    const int middle = GetAbsolutePos().x() + width / 2 + GetBoundRect().left();
    QList<CScObject*> candidates;
    bar->GetVoiceNotes(0, &candidates, false);
    // A chord deleted stays in its bar only for an undo: nothing is sung on it.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](CScObject* note) { return note->IsDeleted(); }),
                     candidates.end());
    if (candidates.size() == 1 && qobject_cast<CScRest*>(candidates.front()))
        return;
    // A lyric of a voice is sung by that voice's chords where the bar has any: two voices singing at once
    // each keep their own syllables.
    if (m_nVoice != 0) {
        QList<CScObject*> own;
        for (CScObject* note : candidates) {
            if (!qobject_cast<CScRest*>(note) && static_cast<CScBaseNote*>(note)->GetVoice() == m_nVoice)
                own.append(note);
        }
        if (!own.isEmpty())
            candidates = own;
    }
    QVector<bool> taken(candidates.size(), false);
    QVector<int> xs(candidates.size());
    for (int i = 0; i < candidates.size(); ++i)
        xs[i] = candidates[i]->GetAbsolutePos().x();
    const auto nearest = [&]() -> int {
        int best = -1;
        for (int i = 0; i < candidates.size(); ++i) {
            if (taken[i] || qobject_cast<CScRest*>(candidates[i]))
                continue;
            if (best < 0 || std::abs(xs[i] - middle) < std::abs(xs[best] - middle))
                best = i;
        }
        return best;
    };
    if (GetLyricType() != 1) {
        const int at = nearest();
        if (at >= 0)
            m_noteList.push_back(static_cast<CScBaseNote*>(candidates[at]));
        return;
    }
    const int count = GetSyllableCount();
    for (int s = 0; s < count; ++s) {
        const int at = nearest();
        if (at >= 0) {
            taken[at] = true;
            m_noteList.push_back(static_cast<CScBaseNote*>(candidates[at]));
        } else if (!m_noteList.isEmpty()) {
            // More syllables than chords: the last one holds them.
            m_noteList.push_back(m_noteList.back());
        } else {
            break;
        }
    }
    // Syllable by syllable from the left: the word is sung in its order whoever asks for its chords.
    std::stable_sort(m_noteList.begin(), m_noteList.end(), [](const QPointer<CScBaseNote>& a, const QPointer<CScBaseNote>& b) {
        return a->GetAbsolutePos().x() < b->GetAbsolutePos().x();
    });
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
        CScLyricMsg* next = forward ? end->GetNextHyphen() : end->GetPrevHyphen();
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
