// Repairs of the loaded bars: before the staff symbols, stray whole notes, objects left of their bar and
// breve rests beside other notes go and the clef in force is carried from bar to bar; after the symbols,
// a short opening bar becomes an upbeat in the meter that follows it, and the short bars after repeats and
// double bar lines are shortened to what their notes fill.

#include "recognition/builder/CLoadSem.h"

#include "foundation/core/CMFraction.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

// The end bar-line kind of a double bar line.
constexpr int kDoubleBarLine = 5;

bool HasRepeatBarLine(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    return column && column->GetRepeatBarLine() != 0;
}

// The score model draws no rest of its own in a bar left without notes (an empty bar stays empty), so a
// recognised whole rest that stands alone in its bar is the only full-bar rest the bar would show.
bool ShowsOwnFullBarRest(CScBar* /*bar*/)
{
    return false;
}

// The largest filled duration of bar index i over every staff whose bar there has a column (16-bit, as
// the bar times are kept).
short LongestFilled(CScScore* score, int index, bool lastOfEachStaff)
{
    short filled = 0;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        if (!staff)
            continue;
        CScBar* bar = staff->GetBarAt(lastOfEachStaff ? staff->GetBarCount() - 1 : index);
        if (bar && bar->GetSuperGuideBar())
            filled = qMax(filled, static_cast<short>(bar->GetLongestVoiceDuration()));
    }
    return filled;
}

// Gives the column the bar time the notes fill and writes it into the time signatures of the bar and of
// the bars of the same number in the following staves; a time the signature cannot hold changes nothing.
void ShortenBar(CScScore* score, CScBar* bar, short filled, char implicitType)
{
    CMFraction time;
    if (!CLoadSem::ShortBarTime(filled, score->GetWholeNoteTicks(), &time))
        return;
    bar->GetSuperGuideBar()->SetBarTime(time, false);
    for (CScBar* b = bar; b; b = b->GetBarInNextStaff()) {
        auto* sign = qobject_cast<CScTimeSignMsg*>(b->GetTimeSign());
        if (!sign)
            continue;
        sign->SetTimeText(CMString(QString::number(time.GetNumerator())));
        sign->SetTimeUp(static_cast<unsigned char>(time.GetNumerator()));
        sign->SetTimeDn(static_cast<unsigned char>(time.GetDenominator()));
        b->SetImplicitBarType(implicitType);
    }
}

} // namespace

bool CLoadSem::ShortBarTime(int filledTicks, int wholeNoteTicks, CMFraction* pTime)
{
    if (filledTicks <= 0 || wholeNoteTicks <= 0)
        return false;
    CMFraction time(filledTicks, wholeNoteTicks);
    time.Reduce();
    // Written into unsigned chars: 119/480 would be kept as 119/224.
    if (time.GetNumerator() > 255 || time.GetDenominator() > 255)
        return false;
    *pTime = time;
    return true;
}

void CLoadSem::FixPageBars()
{
    CScStaff* firstStaff = m_pScore ? m_pScore->GetStaffAt(0) : nullptr;
    CScSystem* firstSystem = m_pPage ? m_pPage->GetSystemAt(0) : nullptr;
    if (!firstStaff || !firstSystem) {
        m_wholeNoteCheckBars.clear();
        return;
    }
    // The page is not drawn off screen first: these repairs read the objects' places, kinds and times, which
    // the bars hold without a drawing, and a drawing of the whole page would cost every page its time.
    CScSystem* lastSystem = firstSystem;
    while (CScSystem* next = lastSystem->GetNextSystemInPage())
        lastSystem = next;
    const int first = firstSystem->GetFirstBarNo();
    const int last = lastSystem->GetFirstBarNo() + lastSystem->GetBarCount() - 1;

    // A whole note that opens a bar of an eighths metre without a printed time signature is taken for a
    // misread; only bars that show their time signature lose it.
    for (int i = m_wholeNoteCheckBars.size() - 1; i >= 0; --i) {
        CScBar* bar = m_wholeNoteCheckBars.at(i);
        CScObject* sign = bar ? bar->GetTimeSign() : nullptr;
        if (sign && sign->IsVisible()) {
            auto* chord = qobject_cast<CScStem*>(bar->FindSubObject(ScKind::kStem));
            if (chord && chord->GetNoteType() == 1)
                chord->Delete(false);
        }
        m_wholeNoteCheckBars.removeAt(i);
    }

    for (int n = first; n <= last; ++n) {
        CScBar* bar = firstStaff->GetBarAt(n);
        CScGuideBar* column = SetColumnMeterFromStaves(bar);
        if (!column)
            continue;
        for (CScBar* b = bar; b; b = b->GetBarInNextStaff()) {
            // A breve rest alone in its bar is the printed rest of a whole long bar (a bar of 4/2, say) and
            // stays. Beside other notes it is a block the staff lines cut out of something else, such as a
            // thick bar line or a beam between two lines, which the engine also reads as a breve rest.
            int notes = 0;
            for (CScObject* sub = b->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->GetPosX() >= 0 && qobject_cast<CScBaseNote*>(sub))
                    ++notes;
            }
            QList<CScObject*> doomed;
            for (CScObject* sub = b->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* rest = qobject_cast<CScRest*>(sub);
                if (sub->GetPosX() < 0 || (rest && rest->GetNoteType() == 0 && notes > 1))
                    doomed.append(sub);
            }
            for (CScObject* sub : doomed)
                sub->Delete(true);
            // Engravers print a bar's rest as a breve in a bar two wholes long or longer (9/4, 5/2): in any
            // bar but one of two wholes exactly such a rest is the whole bar's rest, not a breve's length.
            auto* alone = notes == 1 ? qobject_cast<CScRest*>(b->FindSubObject(ScKind::kRest)) : nullptr;
            if (alone && alone->GetNoteType() == 0 && alone->GetDotCount() == 0 && m_pScore &&
                column->GetBarDuration() != 2 * m_pScore->GetWholeNoteTicks()) {
                // A whole rest's glyph stands a space lower than a breve's read from the same block.
                alone->SetNoteDuration(1, 0);
                alone->SetPosY(alone->GetPosY() + b->GetLineSpace());
            }
            b->UpdateLayout(0, false);
        }
    }

    // The clef in force carries from bar to bar and from one staff into the next until a bar gives its own:
    // a system's first bar, or a later bar the page printed a clef at the start of (after its bar line).
    int clef = 1;
    for (CScStaff* staff = firstStaff; staff; staff = staff->GetNextStaff()) {
        for (int n = first; n <= last; ++n) {
            CScBar* bar = staff->GetBarAt(n);
            if (!bar)
                continue;
            auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
            if ((system && n == system->GetFirstBarNo()) || m_barsWithOwnClef.contains(bar))
                clef = bar->GetClefType();
            if (bar->GetClefType() != clef) {
                bar->SetClefType(clef);
                bar->RefreshInVrcMode();
            }
            int notes = 0;
            CScRest* wholeRest = nullptr;
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* change = qobject_cast<CScClefMsg*>(sub)) {
                    clef = change->GetClefType();
                } else if (auto* note = qobject_cast<CScBaseNote*>(sub)) {
                    ++notes;
                    auto* rest = qobject_cast<CScRest*>(note);
                    if (rest && rest->GetNoteType() == 1)
                        wholeRest = rest;
                }
            }
            if (notes == 1 && wholeRest && ShowsOwnFullBarRest(bar)) {
                wholeRest->Delete(false);
                bar->UpdateLayout(0, false);
            }
        }
    }
}

void CLoadSem::FixShortBars()
{
    CScStaff* firstStaff = m_pScore ? m_pScore->GetStaffAt(0) : nullptr;
    if (!firstStaff || !m_pScore->GetPartList())
        return;
    for (int i = 0; i < firstStaff->GetBarCount(); ++i) {
        CScBar* bar = firstStaff->GetBarAt(i);
        auto* sign = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
        if (!sign)
            continue;
        CScBar* prev = bar->GetPrevBar();
        if (i > 0 && !prev)
            continue;
        const bool candidate = i == 0 || HasRepeatBarLine(bar) ||
                               bar->GetEndBarLineKind() == kDoubleBarLine ||
                               prev->GetEndBarLineKind() == kDoubleBarLine || HasRepeatBarLine(prev);
        if (!candidate || (i > 0 && sign->IsRecognizedTimeSignature()))
            continue;
        CScGuideBar* column = bar->GetSuperGuideBar();
        if (!column)
            continue;
        const short nominal = static_cast<short>(column->GetBarDuration());
        const short filled = LongestFilled(m_pScore, i, false);
        if (filled <= 0 || filled >= nominal)
            continue;
        if (i == 0) {
            // A short opening bar is an upbeat: it counts in the meter of the bars that follow it, whose
            // signature it prints, and lasts only as long as its notes. Every staff's bar takes the meter the
            // column holds: a staff's signature read otherwise would stretch its bar to the column's.
            column->SetUpbeatBar(true);
            const CMFraction meter = column->GetBarTime();
            for (CScBar* b = bar; b; b = b->GetBarInNextStaff()) {
                auto* own = qobject_cast<CScTimeSignMsg*>(b->GetTimeSign());
                if (own && (own->GetTimeUp() != meter.GetNumerator() ||
                            own->GetTimeDn() != meter.GetDenominator())) {
                    own->SetTimeText(CMString(QString::number(meter.GetNumerator())));
                    own->SetTimeUp(static_cast<unsigned char>(meter.GetNumerator()));
                    own->SetTimeDn(static_cast<unsigned char>(meter.GetDenominator()));
                }
                b->SetImplicitBarType(1);
            }
        } else {
            ShortenBar(m_pScore, bar, filled, 1);
        }
    }

    const int count = firstStaff->GetBarCount();
    CScBar* firstBar = firstStaff->GetBarAt(0);
    CScBar* lastBar = count > 0 ? firstStaff->GetBarAt(count - 1) : nullptr;
    auto* lastSign = lastBar ? qobject_cast<CScTimeSignMsg*>(lastBar->GetTimeSign()) : nullptr;
    if (!firstBar || !lastSign || firstBar->GetImplicitBarType() != 1 ||
        lastSign->IsRecognizedTimeSignature())
        return;
    CScGuideBar* column = lastBar->GetSuperGuideBar();
    if (!column)
        return;
    const short nominal = static_cast<short>(column->GetBarDuration());
    const short filled = LongestFilled(m_pScore, count - 1, true);
    if (filled > 0 && filled < nominal)
        ShortenBar(m_pScore, lastBar, filled, 2);
}
