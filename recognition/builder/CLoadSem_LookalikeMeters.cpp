// A time signature's top digit read as its look-alike (a 4 as a 5, a 3 as an 8) in every staff of a column is
// not mended by comparing the staves: the bars it governs tell it. A page's 5/4 under which the bars hold
// four quarters each, and never five, is a 4/4 whose 4 took a staff line's stretch over its top for a 5's
// bar.

#include "recognition/builder/CLoadSem.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

CScTimeSignMsg* TimeOfBar(CScBar* bar)
{
    return bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
}

bool SameTerms(const CScTimeSignMsg* a, const CScTimeSignMsg* b)
{
    return a && b && a->GetTimeUp() == b->GetTimeUp() && a->GetTimeDn() == b->GetTimeDn();
}

// The top digit a reading takes for the one given, 0 for none. Only the reading's pairs that print a common
// meter in place of a rare one are mended: 4 for 5 and 3 for 8.
int LookalikeTop(int top)
{
    switch (top) {
    case 5:
        return 4;
    case 8:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void CLoadSem::MendLookalikeMetersByFill()
{
    CScSystem* firstSystem = m_pPage ? m_pPage->GetSystemAt(0) : nullptr;
    if (!m_pScore || !firstSystem)
        return;
    CScSystem* lastSystem = firstSystem;
    while (CScSystem* next = lastSystem->GetNextSystemInPage())
        lastSystem = next;
    const int first = firstSystem->GetFirstBarNo();
    const int last = lastSystem->GetFirstBarNo() + lastSystem->GetBarCount() - 1;
    const int whole = m_pScore->GetWholeNoteTicks();
    bool mended = false;
    for (int s = 0; s < m_pScore->GetStaffCount(); ++s) {
        CScStaff* staff = m_pScore->GetStaffAt(s);
        if (!staff)
            continue;
        const int end = std::min(last, staff->GetBarCount() - 1);
        for (int n = first; n <= end;) {
            CScTimeSignMsg* time = TimeOfBar(staff->GetBarAt(n));
            // The bars of one meter: up to the next change or the page's end.
            int after = n + 1;
            while (after <= end && SameTerms(TimeOfBar(staff->GetBarAt(after)), time))
                ++after;
            const int from = n;
            n = after;
            // A meter carried over from a page before was weighed on its own page.
            CScBar* before = from > 0 ? staff->GetBarAt(from - 1) : nullptr;
            const int other = time ? LookalikeTop(time->GetTimeUp()) : 0;
            if (!time || other == 0 || time->GetTimeDn() <= 0 || SameTerms(TimeOfBar(before), time))
                continue;
            const int read = whole * time->GetTimeUp() / time->GetTimeDn();
            const int held = whole * other / time->GetTimeDn();
            int fillRead = 0;
            int fillOther = 0;
            for (int b = from; b < after; ++b) {
                const int filled = staff->GetBarAt(b)->GetLongestVoiceDuration();
                fillRead += filled == read ? 1 : 0;
                fillOther += filled == held ? 1 : 0;
            }
            // At least two bars, and half the meter's bars or more, fill the look-alike's meter and none the
            // meter read: a short bar (a pick-up) or a bar misread fills neither.
            if (fillRead > 0 || fillOther < 2 || 2 * fillOther < after - from)
                continue;
            for (int b = from; b < after; ++b) {
                CScTimeSignMsg* own = TimeOfBar(staff->GetBarAt(b));
                own->SetTimeText(CMString(QString::number(other)));
                own->SetTimeUp(static_cast<unsigned char>(other));
            }
            mended = true;
        }
    }
    if (!mended)
        return;
    // The columns count in the meter their staves now hold.
    SetColumnMetersFromStaves(first, last);
}
