#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/VoiceNotes.h"

#include "recognition/diag/DiagLog.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Every bar of every staff on the page being built, in score order (every bar of the score where there is
// no page). The voice passes mend what the page's own reading made: the pages before it were mended when
// they were built and stay as they were, and going over them again for every new page made the build of a
// long document slower with each page.
template <class Visit> void ForEachPageBar(CScScore* score, const CScPage* page, Visit visit)
{
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    if (!partList)
        return;
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            if (bar && CLoadSem::StandsOnPage(bar, page))
                visit(bar);
        }
    }
}

int NoteTicks(CScScore* score, CScBaseNote* note)
{
    return score->GetNoteTicks(note->GetNoteType(), static_cast<char>(note->GetDotCount()));
}

// The bar column a staff's bar stands in, as a measure of that bar's voices: the meter the column was read
// with, and whether a voice may be weighed against it.
class ColumnMeasure
{
public:
    ColumnMeasure(CScPartList* partList, CScBar* bar) : m_pPartList(partList), m_pBar(bar)
    {
        CScGuideBar* column = bar->GetSuperGuideBar();
        CScStaff* own = bar->GetStaff();
        for (int b = 0; own && b < own->GetBarCount() && m_nIndex < 0; ++b)
            m_nIndex = own->GetBarAt(b) == bar ? b : -1;
        if (column && column->IsRegularBar() && m_nIndex >= 0)
            m_nMeter = column->GetBarDuration();
    }

    // Ticks; 0 where the bar is no regular bar of a column.
    int Meter() const { return m_nMeter; }

    // The bar's length is the column's as read only where another voice of the column fills it exactly. A
    // voice alone in its column (a lead sheet, a solo line) has no other voice to measure the bar by; there
    // the meter in force is the bar's length, where the caller takes it.
    bool VouchesFor(unsigned char voice, bool takeAlone = true) const
    {
        bool alone = true;
        for (int s = 0; s < m_pPartList->GetStaffCount(); ++s) {
            CScStaff* staff = m_pPartList->GetStaffAt(s);
            CScBar* other = staff && m_nIndex < staff->GetBarCount() ? staff->GetBarAt(m_nIndex) : nullptr;
            for (unsigned char w = 1; other && w <= CScBar::kVoiceCount; ++w) {
                if (other == m_pBar && w == voice)
                    continue;
                const int duration = other->GetVoiceDuration(w, true);
                if (duration == m_nMeter)
                    return true;
                alone = alone && duration <= 0;
            }
        }
        return takeAlone && alone;
    }

private:
    CScPartList* m_pPartList;
    CScBar* m_pBar;
    int m_nIndex = -1;
    int m_nMeter = 0;
};

// Every bar of the page that stands in a regular bar column, with that column as its measure.
template <class Visit> void ForEachMeasuredBar(CScScore* score, const CScPage* page, Visit visit)
{
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    if (!partList)
        return;
    ForEachPageBar(score, page, [partList, &visit](CScBar* bar) {
        const ColumnMeasure column(partList, bar);
        if (column.Meter() > 0)
            visit(bar, column);
    });
}

// The note type (1 a whole, each halving one more) of a compound meter's unit, three of which make its beat
// (the eighth of 6/8, 9/8 and 12/8, the quarter of 6/4); 0 for a simple meter.
int CompoundUnitType(const CMFraction& time)
{
    const int nUp = time.GetNumerator();
    const int nDown = time.GetDenominator();
    if (nUp <= 3 || nUp % 3 != 0 || nDown <= 0 || (nDown & (nDown - 1)) != 0)
        return 0;
    int type = 1;
    for (int value = nDown; value > 1; value /= 2)
        ++type;
    return type;
}

// Whether the note stands in a tuplet, or in a beam group of three or six notes of one written value. In a
// compound meter three of its unit, or six of half of it, are the beat itself, printed plain.
bool MayBeTriplet(CScBaseNote* note, const CMFraction& time)
{
    if (note->GetTupletCount() > 0)
        return true;
    CScBeam* beam = note->GetBeam();
    if (!beam)
        return false;
    int count = 0;
    bool oneValue = true;
    for (CScBaseNote* member = beam->GetFirstNoteInBeam(); member && count <= 6;
         member = beam->GetNextNoteInBeam(member), ++count)
        oneValue = oneValue && member->GetNoteType() == note->GetNoteType() && member->GetDotCount() == 0;
    const int unit = CompoundUnitType(time);
    if (unit > 0 &&
        ((count == 3 && note->GetNoteType() == unit) || (count == 6 && note->GetNoteType() == unit + 1)))
        return false;
    return oneValue && (count == 3 || count == 6);
}

// A voice's notes and rests that take time, in order, each with the time it starts at in the bar.
QList<QPair<CScBaseNote*, int>> TimedVoiceNotes(CScBar* bar, unsigned char voice)
{
    QList<CScObject*> notes;
    bar->GetVoiceNotes(voice, &notes, true);
    QList<QPair<CScBaseNote*, int>> timed;
    int time = 0;
    for (CScObject* object : notes) {
        auto* note = static_cast<CScBaseNote*>(object);
        if (note->IsGrace())
            continue;
        timed.append({note, time});
        time += note->GetDuration(true);
    }
    return timed;
}

// What goes with a chord when it is taken out of its voice: the chord alone where it is unbeamed, its whole
// beam group where it opens one whose notes follow each other in the voice. Empty where the chord stands
// inside a group, where another chord interrupts its group (that chord is the one in another voice), or where
// a member stands in a tuplet, whose time this weighing does not take.
QList<CScBaseNote*> ColumnLineFrom(const QList<QPair<CScBaseNote*, int>>& timed, CScBaseNote* first)
{
    CScBeam* beam = first->GetBeam();
    if (!beam)
        return {first};
    if (beam->GetFirstNoteInBeam() != first)
        return {};
    int index = -1;
    for (int i = 0; i < timed.size() && index < 0; ++i)
        index = timed[i].first == first ? i : -1;
    QList<CScBaseNote*> line;
    for (CScBaseNote* member = first; member; member = beam->GetNextNoteInBeam(member)) {
        const int at = index + line.size();
        if (at >= timed.size() || timed[at].first != member || member->GetTupletCount() > 0)
            return {};
        line.append(member);
    }
    return line;
}

// The rests, longest first, a silence of the given ticks is written with (a value may take one dot): the
// note type (1 a whole, each halving one more) and dots of each. Empty where no three rests make it.
QList<QPair<int, int>> RestsForSilence(int nWholeTicks, int nTicks)
{
    QList<QPair<int, int>> rests;
    int left = nTicks;
    for (int type = 1; type <= 8 && left > 0 && rests.size() < 3; ++type) {
        const int value = nWholeTicks >> (type - 1);
        if (value <= 0)
            break;
        if (left >= value + value / 2 && value % 2 == 0) {
            rests.append({type, 1});
            left -= value + value / 2;
        } else if (left >= value) {
            rests.append({type, 0});
            left -= value;
        }
    }
    if (left != 0)
        rests.clear();
    return rests;
}

// The rows (page rows grow downwards) of a chord's heads on its own staff: its highest and its lowest.
bool HeadRowsOnOwnStaff(const SEMChord& chord, int* pTop, int* pBottom)
{
    bool any = false;
    for (int k = 0; k < std::min<int>(chord.nNoteCount, kChordNoteSlots); ++k) {
        const SEMNote& note = chord.notes[k];
        if (note.nStaffOffset != 0)
            continue;
        *pTop = any ? std::min(*pTop, note.nPitchPos) : note.nPitchPos;
        *pBottom = any ? std::max(*pBottom, note.nPitchPos) : note.nPitchPos;
        any = true;
    }
    return any;
}

// Whether a note without a stem (a whole note or a breve) stands under every head of the up-stemmed chords
// sharing its column, and no chord there has its stem down: it is then the lower voice's, the voice of the
// down stems, though a stemless note otherwise counts with the up stems (a piano's left hand holding a low
// whole note under two quarters of the upper voice).
bool IsStemlessUnderUpStems(const SEMChord& chord, const QList<SEMChord*>& column)
{
    if (!chord.bVirtualStem || chord.notes[0].nShape > 4)
        return false;
    int top = 0;
    int bottom = 0;
    if (!HeadRowsOnOwnStaff(chord, &top, &bottom))
        return false;
    bool stemmed = false;
    for (const SEMChord* other : column) {
        if (other == &chord || other->notes[0].nShape > 4)
            continue;
        if (other->bVirtualStem)
            return false;
        if (!other->bStemUp)
            return false;
        int otherTop = 0;
        int otherBottom = 0;
        if (!HeadRowsOnOwnStaff(*other, &otherTop, &otherBottom) || otherBottom >= top)
            return false;
        stemmed = true;
    }
    return stemmed;
}

// Whether a note without a stem, alone in its column, stands just beside an up-stemmed chord of the next
// column or the one before, its top head at that chord's lowest head or a step under it: heads that close
// cannot share a column, so the engraver set it a head's width aside. It is the lower voice's, as it would be
// in the chord's column.
bool IsStemlessBesideUpStem(const SEMChord& chord, const QList<SEMChord*>* before,
                            const QList<SEMChord*>* after, int T)
{
    if (!chord.bVirtualStem || chord.notes[0].nShape > 4)
        return false;
    int top = 0;
    int bottom = 0;
    if (!HeadRowsOnOwnStaff(chord, &top, &bottom))
        return false;
    for (const QList<SEMChord*>* column : {before, after}) {
        for (const SEMChord* other : column ? *column : QList<SEMChord*>()) {
            int otherTop = 0;
            int otherBottom = 0;
            if (other->bVirtualStem || !other->bStemUp || other->notes[0].nShape > 4 ||
                std::abs(other->FlagPos.x - chord.FlagPos.x) >= 7 * T / 4 ||
                !HeadRowsOnOwnStaff(*other, &otherTop, &otherBottom))
                continue;
            if (top >= otherBottom && top <= otherBottom + 1)
                return true;
        }
    }
    return false;
}

} // namespace

int CLoadSem::GetChordClass(const SEMChord& chord)
{
    if (chord.notes[0].nShape > 4)
        return 3;
    return (chord.bVirtualStem || chord.bStemUp) ? 1 : 2;
}

int CLoadSem::GetChordSide(const SEMChord& chord)
{
    if (chord.notes[0].nShape > 4) {
        int p = chord.notes[0].nPitchPos;
        if (chord.notes[0].nShape == 10)
            p -= 1;
        else if (chord.notes[0].nShape == 6)
            p += 1;
        return p <= 0 ? 1 : 2;
    }
    return (chord.bVirtualStem || chord.bStemUp) ? 1 : 2;
}

void CLoadSem::AssignBarVoices(CScBar* bar, SEMBar* pBar)
{
    if (!bar || !pBar || !pBar->pMsgs)
        return;
    const int T = ModelToPixel(bar->GetLineSpace());
    bool close = false;
    QList<SEMChord*> sorted;
    for (int m = 0; m < SemMsgCount(*pBar); ++m) {
        SEMMsg& msg = pBar->pMsgs[m];
        if (msg.nType != kMsgChord)
            continue;
        SEMChord& chord = msg.payload.chord;
        if (chord.notes[0].nShape == 6 && chord.notes[0].nPitchPos != -2)
            continue;
        // Ink no rest is made of would stand beside the chord under it as if a second voice shared its
        // column, and split the bar's one line into voices by stem direction.
        if (IsRestClearOfStaff(chord))
            continue;
        const int c = GetChordClass(chord);
        // Up stems stand right of their heads and rests are centred: both move to their heads' left edge.
        if (c == 1)
            chord.FlagPos.x -= T + T / 3;
        else if (c == 3)
            chord.FlagPos.x -= T / 2;
        const int x = chord.FlagPos.x;
        int position = 0;
        for (int q = sorted.size() - 1; q >= 0; --q) {
            const SEMChord* listed = sorted[q];
            if (std::abs(x - listed->FlagPos.x) < T)
                close = true;
            if (listed->FlagPos.x < x) {
                position = q + 1;
                break;
            }
            if (listed->FlagPos.x == x) {
                close = true;
                const int e = GetChordClass(*listed);
                if (e == 1 || (e == 3 && (c == 3 || c == 2)) || (e == 2 && c == 2)) {
                    position = q + 1;
                    break;
                }
            }
        }
        sorted.insert(position, &chord);
    }

    QList<SemMake_Beam> beams;
    for (SEMChord* chord : sorted) {
        if (chord->beam.nNodeCount <= 1)
            continue;
        int found = -1;
        for (int r = beams.size() - 1; r >= 0; --r) {
            if (static_cast<int>(beams[r].nBeamNo) == chord->beam.nID) {
                found = r;
                break;
            }
        }
        if (found < 0) {
            SemMake_Beam record;
            record.nBeamNo = static_cast<short>(chord->beam.nID);
            record.pFirst = chord;
            record.pLast = chord;
            beams.append(record);
        } else {
            beams[found].pLast = chord;
        }
    }

    QList<QList<SEMChord*>> columns;
    for (int i = 0; i < sorted.size(); ++i) {
        if (i == 0 || sorted[i]->FlagPos.x - sorted[i - 1]->FlagPos.x >= T)
            columns.append(QList<SEMChord*>());
        columns.last().append(sorted[i]);
    }
    for (int k = 0; k < columns.size(); ++k) {
        QList<SEMChord*>& column = columns[k];
        if (close && column.size() == 1) {
            const bool lower = IsStemlessBesideUpStem(*column[0], k > 0 ? &columns[k - 1] : nullptr,
                                                      k + 1 < columns.size() ? &columns[k + 1] : nullptr, T);
            column[0]->nVoice = lower ? 2 : GetChordSide(*column[0]);
            continue;
        }
        int counter = 1;
        for (SEMChord* chord : column) {
            if (GetChordSide(*chord) == 1 && !IsStemlessUnderUpStems(*chord, column))
                chord->nVoice = counter++;
        }
        for (SEMChord* chord : column) {
            if (chord->nVoice == 0)
                chord->nVoice = counter++;
        }
    }
    for (SEMChord* chord : sorted) {
        for (const SemMake_Beam& record : beams) {
            if (static_cast<int>(record.nBeamNo) == chord->beam.nID && record.pFirst != chord) {
                chord->nVoice = static_cast<SEMChord*>(record.pFirst)->nVoice;
                break;
            }
        }
    }
}

void CLoadSem::RemoveWholeNotesInOverfullVoices()
{
    ForEachPageBar(m_pScore, m_pPage, [](CScBar* bar) {
        const int longest = bar->GetGuideBarMaxDuration();
        for (unsigned char voice = 1; voice <= CScBar::kVoiceCount; ++voice) {
            const int duration = bar->GetVoiceDuration(voice, true);
            if (!(longest < duration && duration > 0))
                continue;
            QList<CScObject*> notes;
            bar->GetVoiceNotes(voice, &notes, true);
            bool deleted = false;
            for (CScObject* object : notes) {
                // On a scanned page a voice overflows its bar for many reasons (notes of another voice
                // beside it, a missed bar line), so a whole note there is no sign of a misreading:
                // deleting it lost real notes. The engine already leaves out rings too poorly formed
                // to be heads; only whole rests go.
                if (!object->IsKindOf(ScKind::kRest))
                    continue;
                if (static_cast<CScBaseNote*>(object)->GetNoteType() == 1) {
                    object->Delete(false);
                    deleted = true;
                }
            }
            if (deleted)
                bar->UpdateLayout(voice, false);
        }
    });
}

void CLoadSem::DropLoneShortRests()
{
    ForEachPageBar(m_pScore, m_pPage, [](CScBar* bar) {
        if (!bar->HasMultipleVoices())
            return;
        QList<CScRest*> lone;
        bool shown = false;
        for (unsigned char voice = 1; voice <= CScBar::kVoiceCount; ++voice) {
            QList<CScObject*> notes;
            bar->GetVoiceNotes(voice, &notes, true);
            QList<CScObject*> seen;
            for (CScObject* object : notes) {
                if (object->IsVisible())
                    seen.append(object);
            }
            auto* rest = seen.size() == 1 ? qobject_cast<CScRest*>(seen.first()) : nullptr;
            // A voice prints its notes and the rests between them: one that shows nothing in the bar but a
            // rest of a 32nd or shorter is no voice. That small glyph is what a reading most often makes of
            // other ink (a flag with a slur starting at it, an accidental's stroke, a speck), and set beside
            // the notes of the bar it took a voice of its own.
            if (rest && rest->GetNoteType() >= 6)
                lone.append(rest);
            else
                shown = shown || !seen.isEmpty();
        }
        if (!shown)
            return;
        for (CScRest* rest : lone) {
            const unsigned char voice = rest->GetVoice();
            rest->Delete(false);
            bar->UpdateLayout(voice, false);
        }
    });
}

void CLoadSem::FillShortVoices()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    ForEachPageBar(score, m_pPage, [score](CScBar* bar) {
        if (!bar->HasMultipleVoices() || bar->FindVoiceWithInfo(1) == 0)
            return;
        // The notes' x are model units, so the reach of a column is the line space as it stands: taken in
        // engine pixels it shrank to a quarter of a space, and a note beside one of the short voice's own, in
        // its column, was moved into that voice as if it followed it.
        const int T = bar->GetLineSpace();
        const int longest = bar->GetGuideBarMaxDuration();
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int duration = bar->GetVoiceDuration(v, true);
            if (!(0 < duration && duration < longest))
                continue;
            QList<CScObject*> own;
            bar->GetVoiceNotes(v, &own, true);
            int gap = longest - duration;
            auto overlaps = [&own, T](CScObject* note) {
                for (CScObject* mine : own) {
                    if (std::abs(mine->GetBasePosX() - note->GetBasePosX()) < T)
                        return true;
                }
                return false;
            };
            for (unsigned char w = static_cast<unsigned char>(v + 1); w <= CScBar::kVoiceCount && gap > 0;
                 ++w) {
                QList<CScObject*> seen;
                QList<CScObject*> higher;
                bar->GetVoiceNotes(w, &higher, true);
                for (CScObject* object : higher) {
                    if (seen.contains(object))
                        continue;
                    auto* note = static_cast<CScBaseNote*>(object);
                    if (CScBeam* beam = note->GetBeam()) {
                        bool overlap = false;
                        int total = 0;
                        QList<CScBaseNote*> members;
                        for (CScBaseNote* member = beam->GetFirstNoteInBeam(); member;
                             member = beam->GetNextNoteInBeam(member)) {
                            if (members.contains(member))
                                break;
                            overlap = overlap || overlaps(member);
                            total += NoteTicks(score, member);
                            seen.append(member);
                            members.append(member);
                        }
                        if (gap >= total && !overlap) {
                            for (CScBaseNote* member : members)
                                member->SetVoice(v);
                            gap -= total;
                        }
                    } else {
                        const bool overlap = overlaps(note);
                        seen.append(note);
                        const int ticks = NoteTicks(score, note);
                        if (gap >= ticks && !overlap) {
                            note->SetVoice(v);
                            gap -= ticks;
                        }
                    }
                }
            }
        }
    });
}

void CLoadSem::MergeVoices()
{
    ForEachPageBar(m_pScore, m_pPage, [](CScBar* bar) {
        for (unsigned char voice = 1; voice <= CScBar::kVoiceCount; ++voice) {
            QList<CScObject*> notes;
            bar->GetVoiceNotes(voice, &notes, true);
            for (CScObject* object : notes)
                static_cast<CScBaseNote*>(object)->SetVoice(1);
        }
    });
}

namespace {

bool SameBarTime(const CMFraction& a, const CMFraction& b)
{
    return a.GetNumerator() * b.GetDenominator() == b.GetNumerator() * a.GetDenominator();
}

// The ticks a staff's bar is written to fill: its column's meter, unless the staff printed a time sign of its
// own that its column did not take (a piano in 9/4 under a voice in 3/2), which holds in the staff for as
// long as the columns keep their time. Each bar holds the time in force, the column's where the staff
// printed none; 0 where the column is no regular bar.
int StaffMeterTicks(CScScore* score, CScBar* bar)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int columnTicks = column && column->IsRegularBar() ? column->GetBarDuration() : 0;
    CScStaff* staff = bar->GetStaff();
    if (columnTicks <= 0 || !staff)
        return columnTicks;
    int nBar = -1;
    for (int b = 0; b < staff->GetBarCount() && nBar < 0; ++b)
        nBar = staff->GetBarAt(b) == bar ? b : -1;
    for (int b = nBar; b >= 0; --b) {
        CScBar* own = staff->GetBarAt(b);
        CScGuideBar* printedIn = own ? own->GetSuperGuideBar() : nullptr;
        if (!printedIn)
            return columnTicks;
        const CMFraction time = own->GetTimeSignFraction();
        if (!SameBarTime(time, printedIn->GetBarTime()))
            return time.GetNumerator() > 0 && time.GetDenominator() > 0
                       ? score->GetWholeNoteTicks() * time.GetNumerator() / time.GetDenominator()
                       : columnTicks;
        CScGuideBar* before =
            b > 0 && staff->GetBarAt(b - 1) ? staff->GetBarAt(b - 1)->GetSuperGuideBar() : nullptr;
        if (before && !SameBarTime(before->GetBarTime(), printedIn->GetBarTime()))
            return columnTicks;
    }
    return columnTicks;
}

// Whether the voice starts with its bar: no note or rest of another voice printed before its first one (more
// than a column before it). A voice that enters later lacks the time before it, not a run.
bool StartsWithBar(CScBar* bar, unsigned char voice, int nColumn)
{
    const QList<QPair<CScBaseNote*, int>> own = TimedVoiceNotes(bar, voice);
    if (own.isEmpty())
        return false;
    QList<CScObject*> all;
    bar->GetVoiceNotes(0, &all, true);
    for (CScObject* object : all) {
        auto* note = static_cast<CScBaseNote*>(object);
        if (note->GetVoice() != voice && !note->IsGrace() &&
            note->GetBasePosX() + nColumn <= own.first().first->GetBasePosX())
            return false;
    }
    return true;
}

// Whether the run stands in a gap of the voice: a note or rest of the voice printed before its first chord
// and one after its last. A voice that only ends early (a second voice printed for its first beats) has no
// gap.
bool FillsGap(CScBar* bar, unsigned char voice, const QList<CScBaseNote*>& run)
{
    QList<CScObject*> notes;
    bar->GetVoiceNotes(voice, &notes, true);
    bool before = false;
    bool after = false;
    for (CScObject* note : notes) {
        before = before || note->GetBasePosX() < run.first()->GetBasePosX();
        after = after || note->GetBasePosX() > run.last()->GetBasePosX();
    }
    return before && after;
}

// Whether every beam group a chord of the run stands in lies in the run: a beam joins the notes of one line,
// and a run that takes some of a group (the last two chords of a triplet beside the other voice's first
// note) leaves the rest of its line behind.
bool HoldsWholeBeamGroups(const QList<CScBaseNote*>& run)
{
    for (CScBaseNote* note : run) {
        CScBeam* beam = note->GetBeam();
        for (CScBaseNote* member = beam ? beam->GetFirstNoteInBeam() : nullptr; member;
             member = beam->GetNextNoteInBeam(member)) {
            if (!run.contains(member))
                return false;
        }
    }
    return true;
}

// Whether the run is the end of voice g, every chord of g before it standing in a column of voice r (heads
// two voices share, or a second voice printed for the first beats): then r, ending before the run, is the
// line that goes on, and g only doubled its start.
bool EndsSharedStart(CScBar* bar, unsigned char r, unsigned char g, const QList<CScBaseNote*>& run,
                     int nColumn)
{
    const QList<QPair<CScBaseNote*, int>> own = TimedVoiceNotes(bar, r);
    const QList<QPair<CScBaseNote*, int>> other = TimedVoiceNotes(bar, g);
    if (own.isEmpty() || other.isEmpty() || other.last().first != run.last() ||
        own.last().first->GetBasePosX() + nColumn > run.first()->GetBasePosX())
        return false;
    int shared = 0;
    for (const QPair<CScBaseNote*, int>& timed : other) {
        if (run.contains(timed.first))
            break;
        bool column = false;
        for (const QPair<CScBaseNote*, int>& mine : own)
            column = column || std::abs(mine.first->GetBasePosX() - timed.first->GetBasePosX()) < nColumn;
        if (!column)
            return false;
        ++shared;
    }
    return shared > 0;
}

// The lowest and highest step of a chord's heads; false for a rest.
bool HeadSteps(CScBaseNote* note, int* pLow, int* pHigh)
{
    auto* stem = qobject_cast<CScStem*>(note);
    bool any = false;
    for (CScNoteHead* head = stem ? stem->GetFirstNoteHead() : nullptr; head;
         head = head->GetNextNoteHead()) {
        const int step = head->GetDiat();
        *pLow = any ? std::min(*pLow, step) : step;
        *pHigh = any ? std::max(*pHigh, step) : step;
        any = true;
    }
    return any;
}

// Whether two chords of two voices stand where they sound together: in one column, or, heads of the two a
// second apart (which cannot share a column), the one beside the other, past its head and the dot after
// it.
bool StandTogether(CScBaseNote* a, CScBaseNote* b, int nColumn)
{
    const int apart = std::abs(a->GetBasePosX() - b->GetBasePosX());
    if (apart < nColumn)
        return true;
    const int lineSpace = a->GetSuperBar() ? a->GetSuperBar()->GetLineSpace() : 0;
    int lowA = 0;
    int highA = 0;
    int lowB = 0;
    int highB = 0;
    if (apart >= nColumn + lineSpace || !HeadSteps(a, &lowA, &highA) || !HeadSteps(b, &lowB, &highB))
        return false;
    return lowA - highB <= 1 && lowB - highA <= 1;
}

// How many pairs of visible notes of two voices start together though printed more than a column apart.
int SoundTogetherApart(CScBar* bar, int nColumn)
{
    QList<QPair<CScBaseNote*, int>> timed;
    for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v)
        timed += TimedVoiceNotes(bar, v);
    int count = 0;
    for (int i = 0; i < timed.size(); ++i) {
        for (int j = i + 1; j < timed.size(); ++j) {
            const QPair<CScBaseNote*, int>& a = timed[i];
            const QPair<CScBaseNote*, int>& b = timed[j];
            if (a.first->IsVisible() && b.first->IsVisible() && a.first->GetVoice() != b.first->GetVoice() &&
                a.second == b.second && std::abs(b.first->GetBasePosX() - a.first->GetBasePosX()) >= nColumn)
                ++count;
        }
    }
    return count;
}

// How many pairs of notes and rests of two voices the page prints against their times: one printed left of
// the other (more than a column apart) that starts later in its voice, or two in one column that start at
// different times. Hidden rests have no printed place.
int CrossVoiceInversions(CScBar* bar, int nColumn)
{
    QList<QPair<CScBaseNote*, int>> timed;
    for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v)
        timed += TimedVoiceNotes(bar, v);
    int count = 0;
    for (int i = 0; i < timed.size(); ++i) {
        for (int j = i + 1; j < timed.size(); ++j) {
            const QPair<CScBaseNote*, int>& a = timed[i];
            const QPair<CScBaseNote*, int>& b = timed[j];
            if (!a.first->IsVisible() || !b.first->IsVisible() || a.first->GetVoice() == b.first->GetVoice())
                continue;
            const int apart = b.first->GetBasePosX() - a.first->GetBasePosX();
            if (std::abs(apart) < nColumn ? a.second != b.second
                                          : (apart > 0) != (b.second > a.second) && a.second != b.second)
                ++count;
        }
    }
    return count;
}

// The beam group of the voice, from the given note on, of three plain notes of one value in no tuplet that
// take just the given ticks more than the triplet they would make: three eighths last a quarter as a triplet,
// an eighth less. Empty where no group, or more than one, does; in a compound meter three of its unit are its
// beat, printed plain.
QList<CScBaseNote*> LostTripletFrom(CScBar* bar, unsigned char voice, CScBaseNote* from, int nExcess)
{
    CScScore* score = bar->GetScore();
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int unit = column ? CompoundUnitType(column->GetBarTime()) : 0;
    const QList<QPair<CScBaseNote*, int>> timed = TimedVoiceNotes(bar, voice);
    QList<CScBaseNote*> found;
    int count = 0;
    bool reached = false;
    for (int i = 0; score && i < timed.size(); ++i) {
        CScBaseNote* first = timed[i].first;
        reached = reached || first == from;
        CScBeam* beam = first->GetBeam();
        if (!reached || !beam || beam->GetFirstNoteInBeam() != first)
            continue;
        QList<CScBaseNote*> group;
        bool plain = true;
        for (CScBaseNote* member = first; member && plain && group.size() <= 3;
             member = beam->GetNextNoteInBeam(member)) {
            const int at = i + group.size();
            plain = at < timed.size() && timed[at].first == member && member->GetTupletCount() == 0 &&
                    member->GetDotCount() == 0 && member->GetNoteType() == first->GetNoteType();
            group.append(member);
        }
        if (plain && group.size() == 3 && NoteTicks(score, first) == nExcess &&
            first->GetNoteType() != unit) {
            found = group;
            ++count;
        }
    }
    return count == 1 ? found : QList<CScBaseNote*>();
}

// The lowest voice of the bar that holds nothing, hidden rests included; 0 when every voice holds something.
unsigned char FirstEmptyVoice(CScBar* bar)
{
    for (unsigned char w = 1; w <= CScBar::kVoiceCount; ++w) {
        QList<CScObject*> notes;
        bar->GetVoiceNotes(w, &notes, true);
        if (notes.isEmpty())
            return w;
    }
    return 0;
}

// Three notes in the time of two, over the group given; null where the part makes no tuplet.
CScTuplet* MakeTriplet(const QList<CScBaseNote*>& group)
{
    CScPart* part = group.isEmpty() ? nullptr : group.first()->GetPart();
    auto* tuplet = part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
    if (!tuplet)
        return nullptr;
    tuplet->SetFirstNote(group.first());
    tuplet->SetLastNote(group.last());
    for (CScBaseNote* note : group)
        note->AddTuplet(tuplet);
    tuplet->SetKindA(3);
    tuplet->SetKindB(2);
    tuplet->UpdateLayout();
    return tuplet;
}

void RemoveTriplet(CScTuplet* tuplet, const QList<CScBaseNote*>& group)
{
    for (CScBaseNote* note : group)
        note->RemoveTuplet(tuplet);
    tuplet->Delete(false);
}

// Where a voice goes on at the note after a run it lost, over a chord of the voice that took the run, it
// sounds from that chord's time: hidden rests hold the silence between, where the voice still fits its meter.
// The rests made, none where the note sounds with no chord of that voice or the silence takes more than
// three. A voice the silence overfills by just what one beam group of three notes of one value after the
// note takes over a triplet's time lost that group's number (printed with a slur, it reads as a word): the
// group is made a triplet, and returned through pTriplet.
QList<CScRest*> HoldSilenceBefore(CScBar* bar, unsigned char voice, CScBaseNote* next, unsigned char partner,
                                  int meter, int nColumn, CScTuplet** pTriplet, QList<CScBaseNote*>* pGroup)
{
    QList<CScRest*> made;
    int at = -1;
    // The voice's time as it sounds: a tuplet printed in it takes less than its notes' written values.
    int sounding = 0;
    for (const QPair<CScBaseNote*, int>& timed : TimedVoiceNotes(bar, voice)) {
        at = timed.first == next ? timed.second : at;
        sounding = timed.second + timed.first->GetDuration(true);
    }
    int partnerTime = -1;
    int nearest = 0;
    for (const QPair<CScBaseNote*, int>& timed : TimedVoiceNotes(bar, partner)) {
        const int apart = std::abs(timed.first->GetBasePosX() - next->GetBasePosX());
        if (StandTogether(timed.first, next, nColumn) && (partnerTime < 0 || apart < nearest)) {
            partnerTime = timed.second;
            nearest = apart;
        }
    }
    const int silence = partnerTime - at;
    CScScore* score = bar->GetScore();
    if (!score || at < 0 || silence <= 0)
        return made;
    const int excess = sounding + silence - meter;
    if (excess > 0) {
        const QList<CScBaseNote*> group = LostTripletFrom(bar, voice, next, excess);
        CScTuplet* triplet = MakeTriplet(group);
        if (!triplet)
            return made;
        bar->UpdateLayout(voice, false);
        *pTriplet = triplet;
        *pGroup = group;
    }
    const QList<QPair<int, int>> rests = RestsForSilence(score->GetWholeNoteTicks(), silence);
    if (rests.isEmpty() && *pTriplet) {
        RemoveTriplet(*pTriplet, *pGroup);
        *pTriplet = nullptr;
        bar->UpdateLayout(voice, false);
    }
    CScBaseNote* first = next;
    // Grace notes lead to the chord after them: the rests go before them.
    for (CScBaseNote* grace = next->GetPrevNote(false, true, true); grace && grace->IsGrace();
         grace = grace->GetPrevNote(false, true, true)) {
        if (grace->GetSuperBar() == bar)
            first = grace;
    }
    int restX = first->GetBasePosX() - 1;
    for (int i = rests.size() - 1; i >= 0; --i) {
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(static_cast<unsigned char>(rests[i].first),
                              static_cast<unsigned char>(rests[i].second));
        rest->SetVoice(voice);
        rest->SetPosX(restX);
        rest->SetVisible(false);
        rest->SetHoldsSilence(true);
        bar->InsertSubObjectBefore(first, rest);
        made.append(rest);
        first = rest;
        --restX;
    }
    bar->UpdateLayout(voice, false);
    return made;
}

// Hidden rests of the values given, holding silence in the voice, inserted before the note given and after
// the one given, left to right in time; the rests before it are returned in order.
QList<CScRest*> HideRestsAround(CScBar* bar, unsigned char voice, CScBaseNote* before,
                                const QList<QPair<int, int>>& values, CScBaseNote* after,
                                const QList<QPair<int, int>>& valuesAfter)
{
    QList<CScRest*> made;
    int restX = before->GetBasePosX() - 1;
    CScBaseNote* next = before;
    for (int i = values.size() - 1; i >= 0; --i) {
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(static_cast<unsigned char>(values[i].first),
                              static_cast<unsigned char>(values[i].second));
        rest->SetVoice(voice);
        rest->SetPosX(restX--);
        rest->SetVisible(false);
        rest->SetHoldsSilence(true);
        bar->InsertSubObjectBefore(next, rest);
        made.prepend(rest);
        next = rest;
    }
    int afterX = after ? after->GetBasePosX() + 1 : 0;
    for (const QPair<int, int>& value : valuesAfter) {
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(static_cast<unsigned char>(value.first),
                              static_cast<unsigned char>(value.second));
        rest->SetVoice(voice);
        rest->SetPosX(afterX++);
        rest->SetVisible(false);
        rest->SetHoldsSilence(true);
        bar->InsertSubObjectAfter(after, rest);
        after = rest;
    }
    return made;
}

// A voice entering on the second or third note of another voice's triplet of three equal notes plays in
// that triplet's time, printed without a rest before it: its notes, of the triplet's value, finish the
// triplet, with hidden rests of that value for the triplet's notes before them, and plain hidden rests hold
// the time before the triplet and after it. False where the voice is no such entry.
bool EnterInsideTriplet(CScBar* bar, unsigned char voice, const QList<QPair<CScBaseNote*, int>>& own,
                        const QList<QPair<CScBaseNote*, int>>& partnerVoice, CScBaseNote* partner, int meter)
{
    CScScore* score = bar->GetScore();
    CScTuplet* tuplet = partner->GetTupletCount() > 0 ? partner->GetTuplet(0) : nullptr;
    if (!score || !tuplet || tuplet->GetKindA() != 3 || tuplet->GetKindB() != 2 || own.isEmpty())
        return false;
    const int unit = score->GetNoteTicks(partner->GetNoteType(), 0);
    int tripletStart = -1;
    int members = 0;
    int index = -1; // the partner's place in its triplet
    for (const QPair<CScBaseNote*, int>& timed : partnerVoice) {
        if (timed.first->GetTupletCount() == 0 || timed.first->GetTuplet(0) != tuplet)
            continue;
        if (timed.first->GetDotCount() > 0 || timed.first->GetNoteType() != partner->GetNoteType())
            return false;
        tripletStart = members == 0 ? timed.second : tripletStart;
        index = timed.first == partner ? members : index;
        ++members;
    }
    if (members != 3 || index < 1 || own.size() != 3 - index)
        return false;
    // The meter check may have made the voice's notes a triplet of their own, short of its third note.
    CScTuplet* ownTuplet =
        own.first().first->GetTupletCount() > 0 ? own.first().first->GetTuplet(0) : nullptr;
    QList<CScBaseNote*> ownNotes;
    for (const QPair<CScBaseNote*, int>& timed : own) {
        const CScBaseNote* note = timed.first;
        const CScTuplet* in = note->GetTupletCount() > 0 ? note->GetTuplet(0) : nullptr;
        if (in != ownTuplet || note->GetDotCount() > 0 || note->GetNoteType() != partner->GetNoteType())
            return false;
        ownNotes.append(timed.first);
    }
    if (ownTuplet &&
        (ownTuplet->GetFirstNote() != ownNotes.first() || ownTuplet->GetLastNote() != ownNotes.last()))
        return false;
    // Grace notes before the voice's first chord would need their rests before them.
    for (CScBaseNote* grace = own.first().first->GetPrevNote(false, true, true); grace && grace->IsGrace();
         grace = grace->GetPrevNote(false, true, true)) {
        if (grace->GetSuperBar() == bar && grace->GetVoice() == voice)
            return false;
    }
    const int nWholeTicks = score->GetWholeNoteTicks();
    const int tripletEnd = tripletStart + 2 * unit;
    const QList<QPair<int, int>> before = RestsForSilence(nWholeTicks, tripletStart);
    const QList<QPair<int, int>> after = RestsForSilence(nWholeTicks, meter - tripletEnd);
    if (tripletEnd > meter || (tripletStart > 0 && before.isEmpty()) ||
        (tripletEnd < meter && after.isEmpty()))
        return false;
    if (ownTuplet)
        RemoveTriplet(ownTuplet, ownNotes);
    QList<QPair<int, int>> values = before;
    int type = 1; // a whole note; each halving one more
    for (int parts = nWholeTicks / unit; parts > 1; parts /= 2)
        ++type;
    for (int i = 0; i < index; ++i)
        values.append({type, 0});
    const QList<CScRest*> made =
        HideRestsAround(bar, voice, own.first().first, values, own.last().first, after);
    QList<CScBaseNote*> group;
    for (int i = made.size() - index; i < made.size(); ++i)
        group.append(made[i]);
    for (const QPair<CScBaseNote*, int>& timed : own)
        group.append(timed.first);
    MakeTriplet(group);
    bar->UpdateLayout(voice, false);
    DiagLogWrite(QStringLiteral("voices: bar %1 voice %2 enters on note %3 of a triplet of another voice")
                     .arg(bar->GetBarNo())
                     .arg(voice)
                     .arg(index + 1));
    return true;
}

} // namespace

void CLoadSem::JoinStemTurnsToShortVoices()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    const bool holdSilences = m_bSplitVoices;
    ForEachPageBar(score, m_pPage, [score, holdSilences](CScBar* bar) {
        const int meter = StaffMeterTicks(score, bar);
        if (meter <= 0 || !bar->HasMultipleVoices())
            return;
        // Heads of two voices sounding together stand at most a head's width apart (a second between them).
        const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
        QList<CScObject*> all;
        bar->GetVoiceNotes(0, &all, true);
        // Whether a chord or rest of another voice stands in the note's column.
        auto partnered = [&all, nColumn](CScBaseNote* note) {
            for (CScObject* object : all) {
                auto* other = static_cast<CScBaseNote*>(object);
                if (other->GetVoice() != note->GetVoice() && !other->IsGrace() &&
                    StandTogether(other, note, nColumn))
                    return true;
            }
            return false;
        };
        for (unsigned char r = 1; r <= CScBar::kVoiceCount; ++r) {
            // What the voice lacks is weighed by its time as it sounds: two notes in the time of three
            // sound longer than written, three in the time of two shorter.
            const QList<QPair<CScBaseNote*, int>> own = TimedVoiceNotes(bar, r);
            const int duration = own.isEmpty() ? 0 : own.last().second + own.last().first->GetDuration(true);
            if (duration <= 0 || duration >= meter || !StartsWithBar(bar, r, nColumn))
                continue;
            // The runs of another voice's chords that no chord or rest of any other voice stands beside, each
            // as long as this voice lacks: a line whose stems turn with its pitch (up below the middle line,
            // down above it) was read as two voices wherever some column holds two chords, and the chords it
            // turned down for went to the lower voice.
            QList<CScBaseNote*> found;
            unsigned char from = 0;
            int count = 0;
            for (unsigned char g = 1; g <= CScBar::kVoiceCount; ++g) {
                if (g == r)
                    continue;
                const QList<QPair<CScBaseNote*, int>> timed = TimedVoiceNotes(bar, g);
                QList<CScBaseNote*> run;
                int ticks = 0;
                for (int i = 0; i <= timed.size(); ++i) {
                    CScBaseNote* note = i < timed.size() ? timed[i].first : nullptr;
                    if (note && !note->IsKindOf(ScKind::kRest) && note->IsVisible() &&
                        note->GetTupletCount() == 0 && !partnered(note)) {
                        run.append(note);
                        ticks += NoteTicks(score, note);
                        continue;
                    }
                    if (!run.isEmpty() && ticks == meter - duration && HoldsWholeBeamGroups(run) &&
                        (FillsGap(bar, r, run) || EndsSharedStart(bar, r, g, run, nColumn))) {
                        found = run;
                        from = g;
                        ++count;
                    }
                    run.clear();
                    ticks = 0;
                }
            }
            if (count != 1)
                continue;
            const int inversions = CrossVoiceInversions(bar, nColumn);
            const int apartTogether = SoundTogetherApart(bar, nColumn);
            // The note of the other voice after the run, which it sounds from once the run is gone.
            const QList<QPair<CScBaseNote*, int>> before = TimedVoiceNotes(bar, from);
            CScBaseNote* next = nullptr;
            for (int i = 0; i + 1 < before.size() && !next; ++i)
                next = before[i].first == found.last() ? before[i + 1].first : nullptr;
            for (CScBaseNote* note : found)
                note->SetVoice(r);
            bar->UpdateLayout(r, false);
            bar->UpdateLayout(from, false);
            CScTuplet* triplet = nullptr;
            QList<CScBaseNote*> tripletGroup;
            QList<CScRest*> silences =
                next && holdSilences
                    ? HoldSilenceBefore(bar, from, next, r, meter, nColumn, &triplet, &tripletGroup)
                    : QList<CScRest*>();
            // The page prints a bar's notes in the order they sound: the move stands only where it leaves
            // fewer notes printed after a note of another voice that sounds later.
            // A run taken from the end of a voice that only doubled this one's first chords leaves no gap:
            // there the move stands where it leaves fewer notes printed apart that sound together.
            const bool gap = FillsGap(bar, r, found);
            if (gap ? CrossVoiceInversions(bar, nColumn) >= inversions
                    : CrossVoiceInversions(bar, nColumn) > inversions ||
                          SoundTogetherApart(bar, nColumn) >= apartTogether) {
                for (CScRest* rest : silences)
                    rest->Delete(false);
                if (triplet)
                    RemoveTriplet(triplet, tripletGroup);
                for (CScBaseNote* note : found)
                    note->SetVoice(from);
                bar->UpdateLayout(r, false);
                bar->UpdateLayout(from, false);
                continue;
            }
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2: %3 chords of voice %4 alone in their columns "
                               "fill the bar")
                    .arg(bar->GetBarNo())
                    .arg(r)
                    .arg(found.size())
                    .arg(from));
        }
    });
}

void CLoadSem::DropFlagsInShortVoices()
{
    CScScore* score = m_pScore;
    ForEachMeasuredBar(score, m_pPage, [score](CScBar* bar, const ColumnMeasure& column) {
        const int meter = column.Meter();
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int duration = bar->GetVoiceDuration(v, true);
            if (duration <= 0 || duration >= meter)
                continue;
            const int shortfall = meter - duration;
            QList<CScObject*> notes;
            bar->GetVoiceNotes(v, &notes, true);
            CScBaseNote* found = nullptr;
            unsigned char foundType = 0;
            int count = 0;
            for (CScObject* object : notes) {
                auto* note = static_cast<CScBaseNote*>(object);
                // A voice an eighth short lost an eighth rest or note more often than a plain eighth had a
                // flag read where none is printed: only a chord of two flags or more, or a dotted one, gives
                // its flags up.
                if (note->IsKindOf(ScKind::kRest) || note->IsGrace() || note->GetBeam() ||
                    note->GetTupletCount() > 0 || note->GetNoteType() < 4 ||
                    (note->GetNoteType() == 4 && note->GetDotCount() == 0))
                    continue;
                const char dots = static_cast<char>(note->GetDotCount());
                const int ticks = score->GetNoteTicks(note->GetNoteType(), dots);
                for (unsigned char type = 3; type < note->GetNoteType(); ++type) {
                    if (score->GetNoteTicks(type, dots) - ticks == shortfall) {
                        found = note;
                        foundType = type;
                        ++count;
                    }
                }
            }
            if (count != 1 || !column.VouchesFor(v))
                continue;
            const int from = found->GetNoteType();
            found->SetNoteDuration(foundType, static_cast<unsigned char>(found->GetDotCount()));
            bar->UpdateLayout(v, false);
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2: a chord read with %3 flags keeps %4 to fill the bar")
                    .arg(bar->GetBarNo())
                    .arg(v)
                    .arg(from - 3)
                    .arg(foundType - 3));
        }
    });
}

void CLoadSem::AddDotsInShortVoices()
{
    CScScore* score = m_pScore;
    ForEachMeasuredBar(score, m_pPage, [score](CScBar* bar, const ColumnMeasure& column) {
        const int meter = column.Meter();
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int duration = bar->GetVoiceDuration(v, true);
            if (duration <= 0 || duration >= meter)
                continue;
            const int shortfall = meter - duration;
            const QList<CScBaseNote*> plain = VoiceNotes::VoiceChords(bar, v);
            // A plain chord beamed to a following note of half its value (an eighth and a sixteenth), or of a
            // quarter of it (an eighth and a thirty-second), is one dotted or double-dotted: the two make one
            // beat of twice the chord's value. Where the voice is short by just what those dots add, they
            // were lost.
            CScBaseNote* found = nullptr;
            unsigned char foundDots = 0;
            int count = 0;
            for (int i = 0; i + 1 < plain.size(); ++i) {
                CScBaseNote* note = plain[i];
                CScBaseNote* next = plain[i + 1];
                if (note->IsKindOf(ScKind::kRest) || !note->GetBeam() || note->GetBeam() != next->GetBeam() ||
                    note->GetDotCount() != 0 || next->GetDotCount() != 0 || note->GetTupletCount() > 0 ||
                    next->GetTupletCount() > 0)
                    continue;
                // A rest between the two, of whichever voice it was read in, takes the time the dots would.
                bool restBetween = false;
                for (CScObject* sub = bar->GetFirstSubObject(); sub && !restBetween;
                     sub = sub->GetNextObject()) {
                    auto* rest = qobject_cast<CScRest*>(sub);
                    restBetween = rest && rest->GetBasePosX() > note->GetBasePosX() &&
                                  rest->GetBasePosX() < next->GetBasePosX();
                }
                if (restBetween)
                    continue;
                const int ticks = NoteTicks(score, note);
                const int after = NoteTicks(score, next);
                const unsigned char dots = 2 * after == ticks ? 1 : (4 * after == ticks ? 2 : 0);
                if (dots == 0 ||
                    score->GetNoteTicks(note->GetNoteType(), static_cast<char>(dots)) - ticks != shortfall)
                    continue;
                found = note;
                foundDots = dots;
                ++count;
            }
            if (count != 1 || !column.VouchesFor(v))
                continue;
            found->SetNoteDuration(static_cast<unsigned char>(found->GetNoteType()), foundDots);
            bar->UpdateLayout(v, false);
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2: a chord beamed to a shorter note takes %3 dots")
                    .arg(bar->GetBarNo())
                    .arg(v)
                    .arg(foundDots));
        }
    });
}

void CLoadSem::AddFlagsInOverfullVoices()
{
    CScScore* score = m_pScore;
    ForEachMeasuredBar(score, m_pPage, [score](CScBar* bar, const ColumnMeasure& column) {
        const int meter = column.Meter();
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int excess = bar->GetVoiceDuration(v, true) - meter;
            if (excess <= 0 || !column.VouchesFor(v))
                continue;
            // A line alone in its column is over its meter as often by a note read twice as by a lost flag:
            // there only the spacing of several chords tells which one lost it.
            const bool measured = column.VouchesFor(v, false);
            QList<CScObject*> notes;
            bar->GetVoiceNotes(v, &notes, true);
            // The flag is not the only reading where a tuplet stands in the voice, or a beam group that could
            // be one left without its number (a page read before the one that prints the numbers has no
            // tuplet to tell by yet), or where a dot read beside a head (a dot of the next head, of a second
            // voice's note on the same stem) makes up the excess just as well.
            CScGuideBar* printed = bar->GetSuperGuideBar();
            const CMFraction time = printed ? printed->GetBarTime() : CMFraction(0, 1);
            if (std::any_of(notes.begin(), notes.end(), [score, excess, &time](CScObject* object) {
                    auto* note = static_cast<CScBaseNote*>(object);
                    return MayBeTriplet(note, time) ||
                           (note->GetDotCount() > 0 &&
                            NoteTicks(score, note) - score->GetNoteTicks(note->GetNoteType(), 0) == excess);
                }))
                continue;
            // Each unbeamed chord that one more flag would shorten by just the excess, with the room the
            // page gives it: how far the next note or rest of its voice stands (-1 for the voice's last).
            QList<QPair<CScBaseNote*, int>> candidates;
            for (int i = 0; i < notes.size(); ++i) {
                auto* note = static_cast<CScBaseNote*>(notes[i]);
                if (note->IsKindOf(ScKind::kRest) || note->IsGrace() || note->GetBeam() ||
                    note->GetTupletCount() > 0 || note->GetNoteType() < 3 || note->GetNoteType() >= 7)
                    continue;
                const char dots = static_cast<char>(note->GetDotCount());
                const int type = note->GetNoteType();
                if (score->GetNoteTicks(static_cast<unsigned char>(type), dots) -
                        score->GetNoteTicks(static_cast<unsigned char>(type + 1), dots) !=
                    excess)
                    continue;
                const int room =
                    i + 1 < notes.size() ? notes[i + 1]->GetBasePosX() - note->GetBasePosX() : -1;
                candidates.append({note, room});
            }
            CScBaseNote* found = candidates.size() == 1 && measured ? candidates.first().first : nullptr;
            if (candidates.size() > 1) {
                // Engravers give a note room by its length: of several chords that could have lost the
                // flag, the one printed closest to its next note is the short one, where it stands clearly
                // closer than every other (an eighth takes at most three quarters of a quarter's room).
                // A voice's last chord has no next note to tell by and is weighed by the others alone.
                const QPair<CScBaseNote*, int>* closest = nullptr;
                for (const auto& candidate : candidates) {
                    if (candidate.second > 0 && (!closest || candidate.second < closest->second))
                        closest = &candidate;
                }
                bool clear = closest != nullptr;
                for (const auto& candidate : candidates) {
                    if (clear && &candidate != closest && candidate.second > 0)
                        clear = 4 * closest->second <= 3 * candidate.second;
                }
                int known = 0;
                for (const auto& candidate : candidates)
                    known += candidate.second > 0 ? 1 : 0;
                found = clear && known > 1 ? closest->first : nullptr;
                // The voice's last chord has the bar line after it, and the room before the bar line is
                // wider than a note's own (the line keeps its distance): a last chord that stands clearly
                // closer to the bar line than every other to its next note is the short one even so; the
                // bar line never tells that another is.
                CScGuideBar* guide = bar->GetSuperGuideBar();
                const QPair<CScBaseNote*, int>& last = candidates.last();
                const int end = guide ? guide->GetViewWidth() - last.first->GetBasePosX() : 0;
                bool lastClosest = !found && last.second < 0 && end > 0;
                for (const auto& candidate : candidates) {
                    if (lastClosest && &candidate != &last)
                        lastClosest = candidate.second > 0 && 4 * end <= 3 * candidate.second;
                }
                if (lastClosest)
                    found = last.first;
            }
            if (!found)
                continue;
            const int from = found->GetNoteType();
            found->SetNoteDuration(static_cast<unsigned char>(from + 1),
                                   static_cast<unsigned char>(found->GetDotCount()));
            bar->UpdateLayout(v, false);
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2: a chord read with %3 flags takes %4 to fit the bar")
                    .arg(bar->GetBarNo())
                    .arg(v)
                    .arg(from - 3)
                    .arg(from - 2));
        }
    });
}

namespace {

// The runs of two or more chords of one written value, without dots or tuplets, that follow each other
// under the beam that starts at note (two groups the page prints apart may have been read as one beam), in
// order; empty where note starts no beam.
QList<QList<CScBaseNote*>> PlainBeamRuns(CScBaseNote* note)
{
    CScBeam* beam = note->GetBeam();
    if (!beam || beam->GetFirstNoteInBeam() != note)
        return {};
    QList<QList<CScBaseNote*>> runs;
    QList<CScBaseNote*> run;
    auto close = [&]() {
        if (run.size() >= 2)
            runs.append(run);
        run.clear();
    };
    for (CScBaseNote* member = beam->GetFirstNoteInBeam(); member; member = beam->GetNextNoteInBeam(member)) {
        if (member->IsKindOf(ScKind::kRest) || member->IsGrace() || member->GetDotCount() > 0 ||
            member->GetTupletCount() > 0) {
            close();
            continue;
        }
        if (!run.isEmpty() && run.first()->GetNoteType() != member->GetNoteType())
            close();
        run.append(member);
    }
    close();
    return runs;
}

} // namespace

void CLoadSem::AddBeamsInOverfullVoices()
{
    CScScore* score = m_pScore;
    ForEachMeasuredBar(score, m_pPage, [score](CScBar* bar, const ColumnMeasure& column) {
        const int meter = column.Meter();
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int excess = bar->GetVoiceDuration(v, true) - meter;
            if (excess <= 0 || !column.VouchesFor(v))
                continue;
            QList<CScObject*> notes;
            bar->GetVoiceNotes(v, &notes, true);
            // A tuplet in the voice, or in a simple meter a beam group that could be a triplet left without
            // its number (read later, or printed on a later page), may hold the excess as well. In a compound
            // meter the groups of its beat are plain.
            CScGuideBar* printed = bar->GetSuperGuideBar();
            const CMFraction time = printed ? printed->GetBarTime() : CMFraction(0, 1);
            const bool compound = CompoundUnitType(time) > 0;
            if (std::any_of(notes.begin(), notes.end(), [&time, compound](CScObject* object) {
                    auto* note = static_cast<CScBaseNote*>(object);
                    return note->GetTupletCount() > 0 || (!compound && MayBeTriplet(note, time));
                }))
                continue;
            QList<QList<CScBaseNote*>> runs;
            for (CScObject* object : qAsConst(notes)) {
                for (const QList<CScBaseNote*>& run : PlainBeamRuns(static_cast<CScBaseNote*>(object))) {
                    if (std::all_of(run.begin(), run.end(),
                                    [v](CScBaseNote* n) { return n->GetVoice() == v; }))
                        runs.append(run);
                }
            }
            const QList<CScBaseNote*>* found = nullptr;
            int fits = 0;
            for (const QList<CScBaseNote*>& run : qAsConst(runs)) {
                const int type = run.first()->GetNoteType();
                if (type < 4 || type >= 7 || 2 * excess != run.size() * NoteTicks(score, run.first()))
                    continue;
                const bool twin =
                    std::any_of(runs.begin(), runs.end(), [&](const QList<CScBaseNote*>& other) {
                        return other.size() == run.size() && other.first()->GetNoteType() == type + 1;
                    });
                if (twin)
                    found = &run, ++fits;
            }
            if (fits != 1)
                continue;
            const int from = found->first()->GetNoteType();
            for (CScBaseNote* note : *found)
                note->SetNoteDuration(static_cast<unsigned char>(from + 1), 0);
            bar->UpdateLayout(v, false);
            DiagLogWrite(QStringLiteral("voices: bar %1 voice %2: %3 beamed notes read with %4 beams take %5")
                             .arg(bar->GetBarNo())
                             .arg(v)
                             .arg(found->size())
                             .arg(from - 3)
                             .arg(from - 2));
        }
    });
}

void CLoadSem::SplitColumnChordsInOverfullVoices()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    ForEachPageBar(score, m_pPage, [score](CScBar* bar) {
        CScGuideBar* column = bar->GetSuperGuideBar();
        const int meter = column && column->IsRegularBar() ? column->GetBarDuration() : 0;
        if (meter <= 0)
            return;
        // Heads a second apart stand at most a head's width from each other.
        const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const QList<QPair<CScBaseNote*, int>> timed = TimedVoiceNotes(bar, v);
            const int excess = bar->GetVoiceDuration(v, true) - meter;
            if (timed.isEmpty() || excess <= 0)
                continue;
            QList<CScBaseNote*> found;
            int count = 0;
            for (int i = 0; i + 1 < timed.size(); ++i) {
                CScBaseNote* a = timed[i].first;
                CScBaseNote* b = timed[i + 1].first;
                if (a->IsKindOf(ScKind::kRest) || b->IsKindOf(ScKind::kRest) ||
                    (a->GetBeam() && a->GetBeam() == b->GetBeam()) ||
                    std::abs(a->GetBasePosX() - b->GetBasePosX()) > nColumn)
                    continue;
                // The one taken out sounds from its partner's time, so it must end within the bar.
                QList<CScBaseNote*> single;
                QList<CScBaseNote*> group;
                for (CScBaseNote* own : {a, b}) {
                    const QList<CScBaseNote*> line = ColumnLineFrom(timed, own);
                    int ticks = 0;
                    for (CScBaseNote* note : line)
                        ticks += NoteTicks(score, note);
                    if (line.isEmpty() || ticks != excess || timed[i].second + excess > meter)
                        continue;
                    if (line.size() == 1 && !own->GetBeam()) {
                        if (!single.isEmpty())
                            ++count;
                        single = line;
                    } else {
                        group = line;
                    }
                }
                // Either of the two taken out leaves the same times; a beam group is a line of its own by its
                // beam, where a lone chord could be either voice's.
                if (!group.isEmpty() || !single.isEmpty()) {
                    found = group.isEmpty() ? single : group;
                    ++count;
                }
            }
            const unsigned char free = FirstEmptyVoice(bar);
            if (count != 1 || free == 0)
                continue;
            for (CScBaseNote* note : found)
                note->SetVoice(free);
            bar->UpdateLayout(v, false);
            bar->UpdateLayout(free, false);
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2: %3 beside another in its column is voice %4")
                    .arg(bar->GetBarNo())
                    .arg(v)
                    .arg(found.size() == 1 ? QStringLiteral("a chord") : QStringLiteral("a beam group"))
                    .arg(free));
        }
    });
}

void CLoadSem::SplitColumnLinesInOverfullVoices()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    ForEachPageBar(score, m_pPage, [score](CScBar* bar) {
        CScGuideBar* column = bar->GetSuperGuideBar();
        const int meter = column && column->IsRegularBar() ? column->GetBarDuration() : 0;
        if (meter <= 0)
            return;
        // Heads a second apart stand a head's width from each other, and the reading places an up stem's chord
        // and a down stem's up to half a head further apart.
        const int nColumn = 2 * bar->GetLineSpace();
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const QList<QPair<CScBaseNote*, int>> timed = TimedVoiceNotes(bar, v);
            if (timed.isEmpty() || bar->GetVoiceDuration(v, true) <= meter)
                continue;
            // The voice's chords standing two to a column: unbeamed, of two lengths, each pair apart from the
            // next.
            QList<QPair<int, int>> pairs;
            for (int i = 0; i + 1 < timed.size(); ++i) {
                CScBaseNote* a = timed[i].first;
                CScBaseNote* b = timed[i + 1].first;
                if (!qobject_cast<CScStem*>(a) || !qobject_cast<CScStem*>(b) || a->GetBeam() ||
                    b->GetBeam() || a->GetTupletCount() > 0 || b->GetTupletCount() > 0 ||
                    std::abs(a->GetBasePosX() - b->GetBasePosX()) > nColumn ||
                    NoteTicks(score, a) == NoteTicks(score, b))
                    continue;
                pairs.append({i, i + 1});
                ++i;
            }
            if (pairs.size() < 2)
                continue;
            // Taken out, the longer or the shorter chord of each pair makes a line of its own that sounds
            // from its partner's time on, each chord where the one before it ends; the rest must fill the
            // bar.
            QList<CScBaseNote*> found;
            int count = 0;
            for (bool longer : {true, false}) {
                QList<int> out;
                QList<int> partners;
                for (const QPair<int, int>& pair : pairs) {
                    const bool firstLonger = NoteTicks(score, timed[pair.first].first) >
                                             NoteTicks(score, timed[pair.second].first);
                    out.append(firstLonger == longer ? pair.first : pair.second);
                    partners.append(firstLonger == longer ? pair.second : pair.first);
                }
                // Where each chord left in the voice starts.
                QList<int> starts;
                int time = 0;
                for (int i = 0; i < timed.size(); ++i) {
                    starts.append(time);
                    if (!out.contains(i))
                        time += timed[i].first->GetDuration(true);
                }
                int lineEnd = -1;
                bool fits = true;
                QList<CScBaseNote*> line;
                for (int k = 0; k < out.size() && fits; ++k) {
                    const int start = starts[partners[k]];
                    fits = lineEnd < 0 || lineEnd == start;
                    lineEnd = start + timed[out[k]].first->GetDuration(true);
                    line.append(timed[out[k]].first);
                }
                if (fits && time == meter && lineEnd <= meter) {
                    found = line;
                    ++count;
                }
            }
            const unsigned char free = FirstEmptyVoice(bar);
            if (count != 1 || free == 0)
                continue;
            for (CScBaseNote* note : found)
                note->SetVoice(free);
            bar->UpdateLayout(v, false);
            bar->UpdateLayout(free, false);
            DiagLogWrite(QStringLiteral(
                             "voices: bar %1 voice %2: %3 chords beside others in their columns are voice %4")
                             .arg(bar->GetBarNo())
                             .arg(v)
                             .arg(found.size())
                             .arg(free));
        }
    });
}

void CLoadSem::StartLateVoices()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    const int nWholeTicks = score->GetWholeNoteTicks();
    ForEachPageBar(score, m_pPage, [score, nWholeTicks](CScBar* bar) {
        CScGuideBar* column = bar->GetSuperGuideBar();
        const int meter = column ? column->GetBarDuration() : 0;
        if (meter <= 0 || nWholeTicks <= 0 || !bar->HasMultipleVoices())
            return;
        // Heads of two voices sounding together stand in one column, at most a head's width apart (a second
        // between the voices).
        const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
        QList<QPair<CScBaseNote*, int>> voices[CScBar::kVoiceCount + 1];
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v)
            voices[v] = TimedVoiceNotes(bar, v);
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            if (voices[v].isEmpty())
                continue;
            CScBaseNote* first = voices[v].first().first;
            // Each page's build looks at the whole score again: a voice led by a hidden rest was started.
            if (!first->IsVisible())
                continue;
            const int x = first->GetBasePosX();
            const int duration = bar->GetVoiceDuration(v, true);
            // The time this voice's first chord shares with a chord of another voice that fills no more than
            // its bar; 0 while this voice's first chord has no such partner, or another voice's notes
            // disagree about the time they sound together at, or none stands before it.
            int start = 0;
            bool agreed = true;
            bool anyBefore = false;
            CScBaseNote* partner = nullptr;
            unsigned char partnerVoice = 0;
            for (unsigned char w = 1; w <= CScBar::kVoiceCount; ++w) {
                // The voice's time as it sounds: a triplet takes two thirds of its notes' written values.
                const int sounding =
                    voices[w].isEmpty() ? 0
                                        : voices[w].last().second + voices[w].last().first->GetDuration(true);
                if (w == v || voices[w].isEmpty() || sounding > meter)
                    continue;
                for (const QPair<CScBaseNote*, int>& timed : voices[w]) {
                    const int other = timed.first->GetBasePosX();
                    if (other < x - nColumn)
                        anyBefore = true;
                    if (std::abs(other - x) >= nColumn || timed.second <= 0)
                        continue;
                    if (start != 0 && start != timed.second)
                        agreed = false;
                    start = timed.second;
                    partner = timed.first;
                    partnerVoice = w;
                }
            }
            if (start > 0 && agreed && anyBefore && partner &&
                EnterInsideTriplet(bar, v, voices[v], voices[partnerVoice], partner, meter))
                continue;
            if (start <= 0 || !agreed || !anyBefore || start + duration > meter)
                continue;
            const QList<QPair<int, int>> rests = RestsForSilence(nWholeTicks, start);
            if (rests.isEmpty())
                continue;
            // Grace notes before the chord lead to it: the rests go before them. The voice's notes before its
            // first chord can only be grace notes.
            for (CScObject* sub = bar->GetFirstSubObject(); sub && sub != first; sub = sub->GetNextObject()) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                if (note && note->IsGrace() && note->GetVoice() == v) {
                    first = note;
                    break;
                }
            }
            // Hidden, the rests stand just left of what they lead to, so the bar keeps them in order.
            int restX = first->GetBasePosX() - 1;
            for (int i = rests.size() - 1; i >= 0; --i) {
                auto* rest = new CScRest(bar);
                rest->SetNoteDuration(static_cast<unsigned char>(rests[i].first),
                                      static_cast<unsigned char>(rests[i].second));
                rest->SetVoice(v);
                rest->SetPosX(restX);
                rest->SetVisible(false);
                rest->SetHoldsSilence(true);
                bar->InsertSubObjectBefore(first, rest);
                first = rest;
                --restX;
            }
            // Printed without rests after it either, a voice that leaves off before the bar line is silent to
            // its end: hidden rests hold that time too.
            const QList<QPair<int, int>> after = RestsForSilence(nWholeTicks, meter - start - duration);
            CScBaseNote* last = voices[v].last().first;
            int afterX = last->GetBasePosX() + 1;
            for (const QPair<int, int>& value : after) {
                auto* rest = new CScRest(bar);
                rest->SetNoteDuration(static_cast<unsigned char>(value.first),
                                      static_cast<unsigned char>(value.second));
                rest->SetVoice(v);
                rest->SetPosX(afterX++);
                rest->SetVisible(false);
                rest->SetHoldsSilence(true);
                bar->InsertSubObjectAfter(last, rest);
                last = rest;
            }
            bar->UpdateLayout(v, false);
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2 starts at %3 ticks, over a chord of another voice")
                    .arg(bar->GetBarNo())
                    .arg(v)
                    .arg(start));
        }
    });
}

void CLoadSem::StartVoicesAfterCrossingHeads()
{
    CScPartList* partList = m_pScore ? m_pScore->GetPartList() : nullptr;
    const int nWholeTicks = m_pScore ? m_pScore->GetWholeNoteTicks() : 0;
    if (!partList || nWholeTicks <= 0)
        return;
    // The columns of the other staff's chords whose heads are shown in the bar.
    auto crossingColumns = [](CScBar* bar, CScBar* other) {
        QList<int> columns;
        for (CScObject* sub = other->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* stem = qobject_cast<CScStem*>(sub);
            for (int h = 0; stem && h < stem->GetNoteHeadCount(); ++h) {
                if (stem->GetNoteHead(h)->GetViewBar() == bar) {
                    columns.append(stem->GetBasePosX());
                    break;
                }
            }
        }
        return columns;
    };
    auto start = [&](CScBar* bar, CScBar* other) {
        CScGuideBar* column = bar->GetSuperGuideBar();
        const int meter = column ? column->GetBarDuration() : 0;
        if (meter <= 0 || other->GetSuperGuideBar() != column)
            return;
        const QList<int> crossing = crossingColumns(bar, other);
        if (crossing.isEmpty())
            return;
        // Heads of two staves sounding together stand in one column, at most a head's width apart.
        const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const QList<QPair<CScBaseNote*, int>> timed = TimedVoiceNotes(bar, v);
            if (timed.isEmpty() || !timed.first().first->IsVisible())
                continue;
            CScBaseNote* first = timed.first().first;
            const int x = first->GetBasePosX();
            const int duration = bar->GetVoiceDuration(v, true);
            if (duration >= meter ||
                !std::all_of(crossing.begin(), crossing.end(), [&](int c) { return c < x - nColumn; }))
                continue;
            // The time of the other staff's chords in the first chord's column, of voices that fill the bar.
            int time = 0;
            bool agreed = true;
            for (unsigned char w = 1; w <= CScBar::kVoiceCount; ++w) {
                const QList<QPair<CScBaseNote*, int>> theirs = TimedVoiceNotes(other, w);
                if (theirs.isEmpty() || other->GetVoiceDuration(w, true) != meter)
                    continue;
                for (const QPair<CScBaseNote*, int>& note : theirs) {
                    if (!note.first->IsVisible() || std::abs(note.first->GetBasePosX() - x) >= nColumn)
                        continue;
                    agreed = agreed && (time == 0 || time == note.second);
                    time = note.second;
                }
            }
            if (!agreed || time <= 0 || time + duration != meter)
                continue;
            const QList<QPair<int, int>> rests = RestsForSilence(nWholeTicks, time);
            if (rests.isEmpty())
                continue;
            for (CScObject* sub = bar->GetFirstSubObject(); sub && sub != first; sub = sub->GetNextObject()) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                if (note && note->IsGrace() && note->GetVoice() == v) {
                    first = note;
                    break;
                }
            }
            HideRestsAround(bar, v, first, rests, nullptr, {});
            bar->UpdateLayout(v, false);
            DiagLogWrite(QStringLiteral("voices: bar %1 voice %2 starts at %3 ticks, after heads of the "
                                        "other staff's chords shown in its bar")
                             .arg(bar->GetBarNo())
                             .arg(v)
                             .arg(time));
        }
    };
    for (int s = 0; s + 1 < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        CScStaff* below = partList->GetStaffAt(s + 1);
        if (!staff || !below || staff->GetPart() != below->GetPart())
            continue;
        for (int b = 0; b < staff->GetBarCount() && b < below->GetBarCount(); ++b) {
            CScBar* upper = staff->GetBarAt(b);
            CScBar* lower = below->GetBarAt(b);
            if (!upper || !lower || !StandsOnPage(upper, m_pPage))
                continue;
            start(upper, lower);
            start(lower, upper);
        }
    }
}

namespace {

// Each voice's notes with the times they start at, and the time its last one ends at (0 for a voice with
// none).
struct VoiceTimes
{
    QList<QPair<CScBaseNote*, int>> notes[CScBar::kVoiceCount + 1];
    int sounding[CScBar::kVoiceCount + 1] = {};
};

// Whether two chords have a head of one pitch.
bool ShareAKey(CScBaseNote* a, CScBaseNote* b)
{
    auto* first = qobject_cast<CScStem*>(a);
    auto* second = qobject_cast<CScStem*>(b);
    for (int i = 0; first && second && i < first->GetNoteHeadCount(); ++i) {
        for (int j = 0; j < second->GetNoteHeadCount(); ++j) {
            if (first->GetNoteHead(i)->GetMIDIKey() == second->GetNoteHead(j)->GetMIDIKey())
                return true;
        }
    }
    return false;
}

VoiceTimes TimeVoices(CScBar* bar)
{
    VoiceTimes times;
    for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
        times.notes[v] = TimedVoiceNotes(bar, v);
        if (!times.notes[v].isEmpty())
            times.sounding[v] = times.notes[v].last().second + times.notes[v].last().first->GetDuration(true);
    }
    return times;
}

} // namespace

void CLoadSem::HoldSilencesInsideShortVoices()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    const int nWholeTicks = score->GetWholeNoteTicks();
    ForEachPageBar(score, m_pPage, [score, nWholeTicks](CScBar* bar) {
        const int meter = StaffMeterTicks(score, bar);
        if (meter <= 0 || nWholeTicks <= 0 || !bar->HasMultipleVoices())
            return;
        // Heads of two voices sounding together stand in one column, at most a head's width apart.
        const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
        const VoiceTimes times = TimeVoices(bar);
        const auto& voices = times.notes;
        const auto& sounding = times.sounding;
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int lack = meter - sounding[v];
            if (voices[v].size() < 2 || lack <= 0)
                continue;
            // The first chord of the voice that stands with chords of voices filling no more than their bar
            // at another time than the voice's notes before it bring it to.
            for (int i = 1; i < voices[v].size(); ++i) {
                CScBaseNote* note = voices[v][i].first;
                if (!note->IsVisible() || note->IsKindOf(ScKind::kRest))
                    continue;
                int start = -1;
                bool agreed = true;
                for (unsigned char w = 1; w <= CScBar::kVoiceCount; ++w) {
                    if (w == v || sounding[w] > meter)
                        continue;
                    for (const QPair<CScBaseNote*, int>& timed : voices[w]) {
                        if (!timed.first->IsVisible() || !StandTogether(timed.first, note, nColumn))
                            continue;
                        agreed = agreed && (start < 0 || start == timed.second);
                        start = timed.second;
                    }
                }
                if (start < 0)
                    continue;
                // Only a silence that takes just what the voice lacks: the voice then fills its bar, and
                // the chords it stands with agree on its time.
                const int silence = start - voices[v][i].second;
                if (agreed && silence == 0)
                    continue;
                // A beam joins notes that follow each other without a silence.
                CScBeam* beam = note->GetBeam();
                if (!agreed || silence != lack || (beam && beam == voices[v][i - 1].first->GetBeam()))
                    break;
                const QList<QPair<int, int>> rests = RestsForSilence(nWholeTicks, silence);
                if (rests.isEmpty())
                    break;
                CScBaseNote* first = note;
                // Grace notes lead to the chord after them: the rests go before them.
                for (CScBaseNote* grace = note->GetPrevNote(false, true, true); grace && grace->IsGrace();
                     grace = grace->GetPrevNote(false, true, true)) {
                    if (grace->GetSuperBar() == bar && grace->GetVoice() == v)
                        first = grace;
                }
                int restX = first->GetBasePosX() - 1;
                for (int k = rests.size() - 1; k >= 0; --k) {
                    auto* rest = new CScRest(bar);
                    rest->SetNoteDuration(static_cast<unsigned char>(rests[k].first),
                                          static_cast<unsigned char>(rests[k].second));
                    rest->SetVoice(v);
                    rest->SetPosX(restX--);
                    rest->SetVisible(false);
                    rest->SetHoldsSilence(true);
                    bar->InsertSubObjectBefore(first, rest);
                    first = rest;
                }
                bar->UpdateLayout(v, false);
                DiagLogWrite(QStringLiteral("voices: bar %1 voice %2 rests %3 ticks before its chord %4")
                                 .arg(bar->GetBarNo())
                                 .arg(v)
                                 .arg(silence)
                                 .arg(i + 1));
                break;
            }
        }
    });
}

void CLoadSem::AddLostDotsInShortVoices()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    ForEachPageBar(score, m_pPage, [score](CScBar* bar) {
        const int meter = StaffMeterTicks(score, bar);
        if (meter <= 0 || !bar->HasMultipleVoices())
            return;
        // Heads of two voices sounding together stand at most a head's width apart.
        const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
        const VoiceTimes times = TimeVoices(bar);
        const auto& voices = times.notes;
        const auto& sounding = times.sounding;
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int shortfall = meter - sounding[v];
            if (voices[v].isEmpty() || shortfall <= 0)
                continue;
            // The bar's length as read is its staff's meter only where another voice fills it exactly.
            bool vouched = false;
            for (unsigned char w = 1; w <= CScBar::kVoiceCount && !vouched; ++w)
                vouched = w != v && sounding[w] == meter;
            // The one plain note of the voice whose dot makes up the shortfall, standing with a dotted chord
            // of its value in another voice: two voices' dots in one column print as one, or as two so close
            // that the reading took them for one. A head the two chords share (a half on a whole's head)
            // prints one dot for both whatever their values. Beside a chord of another value and other heads
            // the voice may end early.
            CScBaseNote* found = nullptr;
            int count = 0;
            for (const QPair<CScBaseNote*, int>& timed : voices[v]) {
                CScBaseNote* note = timed.first;
                const int ticks = NoteTicks(score, note);
                if (!qobject_cast<CScStem*>(note) || !note->IsVisible() || note->GetDotCount() != 0 ||
                    note->GetTupletCount() > 0 || ticks % 2 != 0 || ticks / 2 != shortfall)
                    continue;
                bool dotted = false;
                for (unsigned char w = 1; w <= CScBar::kVoiceCount && !dotted; ++w) {
                    for (const QPair<CScBaseNote*, int>& other : voices[w]) {
                        dotted = dotted || (w != v && qobject_cast<CScStem*>(other.first) &&
                                            other.first->GetDotCount() > 0 &&
                                            (other.first->GetNoteType() == note->GetNoteType() ||
                                             ShareAKey(note, other.first)) &&
                                            StandTogether(other.first, note, nColumn));
                    }
                }
                if (!dotted)
                    continue;
                found = note;
                ++count;
            }
            if (!vouched || count != 1)
                continue;
            found->SetNoteDuration(static_cast<unsigned char>(found->GetNoteType()), 1);
            bar->UpdateLayout(v, false);
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2: a note beside a dotted chord takes its lost dot")
                    .arg(bar->GetBarNo())
                    .arg(v));
        }
    });
}

namespace {

// Whether a piece is a solid blot, mostly ink, as a printed dot is; its size is weighed in the staff's units.
bool IsSolidPiece(const SemBitmapPiece& piece)
{
    const int width = piece.image.GetWidth();
    const int height = piece.image.GetHeight();
    if (width <= 0 || height <= 0)
        return false;
    int ink = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ink += piece.image.GetPixelIndex(x, y) == 0 ? 1 : 0;
    }
    return 5 * ink >= 3 * width * height;
}

// Whether a blot is of a dot's size in a staff of the given space: a third to three quarters of a space
// across, as wide as high within a quarter space.
bool IsDotSized(const CMRect& blot, int nSpace)
{
    const int width = blot.Width();
    const int height = blot.Height();
    return 3 * width >= nSpace && 3 * height >= nSpace && 4 * width <= 3 * nSpace &&
           4 * height <= 3 * nSpace && 4 * std::abs(width - height) <= nSpace;
}

} // namespace

void CLoadSem::AddPrintedDotsInShortVoices()
{
    CScScore* score = m_pScore;
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    const SEMPage* page = EnginePage();
    const int nSpacePixels = page ? page->nSpacing / 1024 : 0;
    if (!partList || !m_pPage || nSpacePixels <= 0)
        return;
    // The page's blots that no symbol took, as model rectangles: the pieces are this page's alone. A piece
    // wider or taller than a space is none, and its ink is not counted.
    QList<CMRect> blots;
    for (const SemBitmapPiece& piece : qAsConst(m_pieces)) {
        if (static_cast<int>(piece.image.GetWidth()) <= nSpacePixels &&
            static_cast<int>(piece.image.GetHeight()) <= nSpacePixels && IsSolidPiece(piece))
            blots.append(SemRectToPageRect(CMRect(piece.x, piece.y, piece.x + piece.image.GetWidth() - 1,
                                                  piece.y + piece.image.GetHeight() - 1)));
    }
    if (blots.isEmpty())
        return;
    // Whether a voice of the part's bars in this column, another than the one weighed, fills the meter.
    auto vouched = [score, partList](CScBar* bar, unsigned char voice, int meter, int nBar) {
        for (int s = 0; s < partList->GetStaffCount(); ++s) {
            CScStaff* staff = partList->GetStaffAt(s);
            CScBar* other =
                staff && staff->GetPart() == bar->GetStaff()->GetPart() ? staff->GetBarAt(nBar) : nullptr;
            if (!other || StaffMeterTicks(score, other) != meter)
                continue;
            const VoiceTimes times = TimeVoices(other);
            for (unsigned char w = 1; w <= CScBar::kVoiceCount; ++w) {
                if ((other != bar || w != voice) && times.sounding[w] == meter)
                    return true;
            }
        }
        return false;
    };
    auto addDots = [&](CScBar* bar, int nBar) {
        const int meter = StaffMeterTicks(score, bar);
        if (meter <= 0)
            return;
        const int space = qMax(1, bar->GetLineSpace());
        const VoiceTimes times = TimeVoices(bar);
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const int shortfall = meter - times.sounding[v];
            if (times.notes[v].isEmpty() || shortfall <= 0)
                continue;
            // The one plain chord of the voice whose dot makes up the shortfall and whose heads show dots the
            // reading gave to none: in a column right of the heads, past a head set off beside them (a second
            // in the chord, which the reading may have lost) but before any other chord of the staff, at
            // half or more of the heads' heights.
            CScStem* found = nullptr;
            int count = 0;
            for (const QPair<CScBaseNote*, int>& timed : times.notes[v]) {
                auto* chord = qobject_cast<CScStem*>(timed.first);
                const int ticks = chord ? NoteTicks(score, chord) : 0;
                if (!chord || !chord->IsVisible() || chord->IsGrace() || chord->GetDotCount() != 0 ||
                    chord->GetTupletCount() > 0 || chord->GetNoteHeadCount() < 1 || ticks % 2 != 0 ||
                    ticks / 2 != shortfall)
                    continue;
                const CMPoint at = VoiceNotes::NotePagePos(chord);
                int end = at.x() + 5 * space;
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    if (sub == chord || !IsNoteOrRest(sub))
                        continue;
                    const int x = VoiceNotes::NotePagePos(static_cast<CScBaseNote*>(sub)).x();
                    if (x > at.x() + space / 2)
                        end = qMin(end, x);
                }
                const int originY = GetBarOrigin(bar).y();
                int dotted = 0;
                for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                    const int y = originY + chord->GetNoteHead(h)->GetPosY();
                    // A head on a line shows its dot in the space above it.
                    const bool hasDot = std::any_of(blots.begin(), blots.end(), [&](const CMRect& dot) {
                        const int dy = (dot.top() + dot.bottom()) / 2 - y;
                        return IsDotSized(dot, space) && dot.left() > at.x() + space && dot.right() < end &&
                               dy <= space / 4 && dy >= -(3 * space) / 4;
                    });
                    dotted += hasDot ? 1 : 0;
                }
                if (dotted == 0 || 2 * dotted < chord->GetNoteHeadCount())
                    continue;
                found = chord;
                ++count;
            }
            if (count != 1 || !vouched(bar, v, meter, nBar))
                continue;
            found->SetNoteDuration(static_cast<unsigned char>(found->GetNoteType()), 1);
            bar->UpdateLayout(v, false);
            DiagLogWrite(
                QStringLiteral("voices: bar %1 voice %2: a chord takes the dots printed right of its heads")
                    .arg(bar->GetBarNo())
                    .arg(v));
        }
    };
    for (int i = 0; i < m_pPage->GetSystemCount(); ++i) {
        CScSystem* system = m_pPage->GetSystemAt(i);
        for (int s = 0; system && s < partList->GetStaffCount(); ++s) {
            CScStaff* staff = partList->GetStaffAt(s);
            for (int b = system->GetFirstBarNo();
                 staff && b < system->GetFirstBarNo() + system->GetBarCount(); ++b) {
                if (CScBar* bar = staff->GetBarAt(b))
                    addDots(bar, b);
            }
        }
    }
}

void CLoadSem::MoveEndRestsToTheVoicesTheyEnd()
{
    CScScore* score = m_pScore;
    if (!score)
        return;
    ForEachPageBar(score, m_pPage, [score](CScBar* bar) {
        const int meter = StaffMeterTicks(score, bar);
        if (meter <= 0 || !bar->HasMultipleVoices())
            return;
        const VoiceTimes times = TimeVoices(bar);
        for (unsigned char v = 1; v <= CScBar::kVoiceCount; ++v) {
            const auto& own = times.notes[v];
            auto* rest = own.isEmpty() ? nullptr : qobject_cast<CScRest*>(own.last().first);
            if (!rest || !rest->IsVisible() || times.sounding[v] >= meter)
                continue;
            const int start = own.last().second;
            const int ticks = rest->GetDuration(true);
            const int x = rest->GetBasePosX();
            // The rest ends the voice that it brings to the meter, whose notes all stand left of it and whose
            // last one starts later than the rest does in its own voice: printed after a note, the rest
            // cannot sound before it.
            unsigned char found = 0;
            int count = 0;
            for (unsigned char w = 1; w <= CScBar::kVoiceCount; ++w) {
                const auto& theirs = times.notes[w];
                if (w == v || theirs.isEmpty() || times.sounding[w] + ticks != meter ||
                    theirs.last().second <= start)
                    continue;
                const bool allLeft =
                    std::all_of(theirs.begin(), theirs.end(), [x](const QPair<CScBaseNote*, int>& n) {
                        return n.first->GetBasePosX() < x;
                    });
                if (!allLeft)
                    continue;
                found = w;
                ++count;
            }
            if (count != 1)
                continue;
            rest->SetVoice(found);
            bar->UpdateLayout(v, false);
            bar->UpdateLayout(found, false);
            DiagLogWrite(QStringLiteral("voices: bar %1 voice %2: its last rest ends voice %3")
                             .arg(bar->GetBarNo())
                             .arg(v)
                             .arg(found));
            return;
        }
    });
}
