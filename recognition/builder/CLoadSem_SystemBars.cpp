#include "recognition/builder/CLoadSem.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>

namespace {

CScTimeSignMsg* TimeSignOf(CScBar* bar)
{
    return bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
}

// The time signature takes over another's terms and flags but stays its own bar's.
void TakeTimeSign(CScBar* bar, CScTimeSignMsg* source)
{
    CScTimeSignMsg* own = TimeSignOf(bar);
    if (!own || !source || own == source)
        return;
    CScObject* parent = own->GetSuperObject();
    own->CopyData(source);
    own->SetSuperObject(parent);
}

} // namespace

CScTimeSignMsg* CLoadSem::MostHeldTimeSign(CScBar* first)
{
    // Signs printed on the page outvote the ones bars carry on from earlier bars; where none is printed the
    // carried ones are counted.
    for (bool printed : {true, false}) {
        CScTimeSignMsg* most = nullptr;
        int mostCount = 0;
        for (CScBar* bar = first; bar; bar = bar->GetBarInNextStaff()) {
            CScTimeSignMsg* time = TimeSignOf(bar);
            CScSystemStaff* shown = bar->GetSuperSystemStaff();
            if (!time || (printed && !time->IsStyleFlag0()) || !shown || !shown->IsVisible())
                continue;
            int count = 0;
            for (CScBar* other = first; other; other = other->GetBarInNextStaff()) {
                CScTimeSignMsg* held = TimeSignOf(other);
                CScSystemStaff* otherShown = other->GetSuperSystemStaff();
                if (held && (!printed || held->IsStyleFlag0()) && otherShown && otherShown->IsVisible() &&
                    held->GetTimeUp() == time->GetTimeUp() && held->GetTimeDn() == time->GetTimeDn())
                    ++count;
            }
            if (count > mostCount) {
                most = time;
                mostCount = count;
            }
        }
        if (most)
            return most;
    }
    return nullptr;
}

void CLoadSem::SetColumnMetersFromStaves(int first, int last)
{
    CScStaff* firstStaff = m_pScore->GetStaffAt(0);
    for (int n = first; firstStaff && n <= last && n < firstStaff->GetBarCount(); ++n)
        SetColumnMeterFromStaves(firstStaff->GetBarAt(n));
}

CScGuideBar* CLoadSem::SetColumnMeterFromStaves(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return nullptr;
    CScTimeSignMsg* held = MostHeldTimeSign(bar);
    column->SetBarTime(held ? held->GetFraction() : bar->GetTimeSignFraction(), true);
    return column;
}

namespace {

// The system a bar of a staff stands in.
CScSystem* SystemOfBar(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSuperSystem() : nullptr;
}

// The bars before bar nFirst of a staff that hold the key in force before it, back to the system that
// opened with that key, take the key given, where all of them stand on the page of the system given (their
// notes not read yet). A run that starts inside a system (a change printed there) or on an earlier page
// stays as read.
void GiveKeyToSystemsBefore(CScSystem* system, CScStaff* staff, int nFirst, unsigned char kind,
                            unsigned char count)
{
    CScBar* before = staff->GetBarAt(nFirst - 1);
    const unsigned char countBefore = before->GetKeyAcciCount();
    int nStart = nFirst - 1;
    for (; nStart > 0; --nStart) {
        CScBar* earlier = staff->GetBarAt(nStart - 1);
        if (!earlier || earlier->GetKeyAcciKind() != kind || earlier->GetKeyAcciCount() != countBefore)
            break;
    }
    CScSystem* opening = SystemOfBar(staff->GetBarAt(nStart));
    if (!opening || opening->GetFirstBarNo() != nStart || opening->GetPage() != system->GetPage())
        return;
    for (int k = nStart; k < nFirst; ++k) {
        CScBar* earlier = staff->GetBarAt(k);
        CScSystem* own = SystemOfBar(earlier);
        if (!own || own->GetPage() != system->GetPage())
            return;
    }
    for (int k = nStart; k < nFirst; ++k)
        staff->GetBarAt(k)->SetKeySign(kind, count);
}

// The staves of one bar column print one meter, and a 3 and an 8 are the digits a reading takes for each
// other. Where some staves' signs read a 3 and others an 8 over the same bottom number, the 8 is the misread
// one: 8/4, 8/2 and 8/8 are hardly ever printed, 3/4, 3/2 and 3/8 are common. A 4 and a 5 go by the staves'
// count. Signs the page does not print in this column are left to the column's reference.
void MendLookalikeTopDigits(CScBar* first)
{
    QList<CScTimeSignMsg*> printed;
    for (CScBar* bar = first; bar; bar = bar->GetBarInNextStaff()) {
        CScTimeSignMsg* time = TimeSignOf(bar);
        if (time && time->IsStyleFlag0())
            printed.append(time);
    }
    for (CScTimeSignMsg* three : printed) {
        if (three->GetTimeUp() != 3)
            continue;
        for (CScTimeSignMsg* eight : printed) {
            if (eight->GetTimeUp() != 8 || eight->GetTimeDn() != three->GetTimeDn())
                continue;
            eight->SetTimeText(QStringLiteral("3"));
            eight->SetTimeUp(3);
        }
    }
    // A 4 and a 5 are taken for each other too, and both meters are printed: over the same bottom number the
    // digit fewer staves read is the misread one; of equal counts neither is mended.
    for (int bottom : {2, 4, 8}) {
        int fours = 0;
        int fives = 0;
        for (CScTimeSignMsg* time : printed) {
            if (time->GetTimeDn() != bottom)
                continue;
            fours += time->GetTimeUp() == 4 ? 1 : 0;
            fives += time->GetTimeUp() == 5 ? 1 : 0;
        }
        if (fours == 0 || fives == 0 || fours == fives)
            continue;
        const int misread = fours > fives ? 5 : 4;
        const int held = fours > fives ? 4 : 5;
        for (CScTimeSignMsg* time : printed) {
            if (time->GetTimeDn() != bottom || time->GetTimeUp() != misread)
                continue;
            time->SetTimeText(QString::number(held));
            time->SetTimeUp(static_cast<unsigned char>(held));
        }
    }
}

// Staves top and top + 1 of a system (printed order) are one instrument's or one group's: a brace stands at
// them, or the bar lines run through both.
bool StavesBracedOrJoined(const SemPageServices& services, int nSystem, int top)
{
    const int a = services.GetSystemStaff(nSystem, top);
    const int b = services.GetSystemStaff(nSystem, top + 1);
    if (services.GetStaffPairBracket(a, b) == 1 || services.AreStavesBarlineJoined(a, b))
        return true;
    for (const SemStaffConnection& connection : services.staffConnections) {
        if (connection.nSystem != nSystem || connection.nFirstStave > top || connection.nLastStave < top + 1)
            continue;
        if (connection.nBracketKind == 1 || connection.nBarlineFlag > 0)
            return true;
    }
    return false;
}

} // namespace

void CLoadSem::SetupSystemBars(CScSystem* system, SEMSystem* pSystem)
{
    if (!system || !pSystem || pSystem->nStaffCount <= 0 || !pSystem->pStaves)
        return;
    const int F = system->GetFirstBarNo();
    const int n = SemBarCount(pSystem->pStaves[0]);
    const QVector<int>* order = FindStaveMap(system);
    bool startRepeat = false;
    CScStaff* lastStaff = nullptr;
    int firstSlot = -1;

    for (int b = 0; b < n; ++b) {
        QSet<CScBar*> keyShown;
        for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
            const int p = order ? StaveMapping::PrintedIndexOfSlot(*order, s) : s;
            if (p < 0)
                continue;
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(s);
            CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
            if (!systemStaff || p >= pSystem->nStaffCount || !staff)
                continue;
            SEMStaff& printed = pSystem->pStaves[p];
            if (b >= SemBarCount(printed))
                continue;
            CScBar* bar = staff->GetBarAt(F + b);
            if (!bar)
                break;
            lastStaff = staff;
            if (firstSlot < 0)
                firstSlot = s;
            if (F + b > 0) {
                if (CScBar* prev = staff->GetBarAt(F + b - 1)) {
                    // Key signatures are printed again on every system: a system's first bar has the key it
                    // shows, none when it shows none.
                    if (b > 0)
                        bar->SetKeySign(prev->GetKeyAcciKind(), prev->GetKeyAcciCount());
                    else
                        bar->SetKeySign(0, 0);
                    TakeTimeSign(bar, TimeSignOf(prev));
                    bar->SetClefType(prev->GetClefType());
                }
                if (p == 0) {
                    bar->SetEndBarLineKind(16);
                    if (!startRepeat)
                        bar->SetStartBarLineKind(16);
                }
                startRepeat = false;
            }
            int x = 0;
            if (b > 0) {
                const SEMBar& before = printed.pBars[b - 1];
                for (int m = 0; m < SemMsgCount(before); ++m) {
                    const SEMMsg& msg = before.pMsgs[m];
                    if (msg.nType != kMsgBarline)
                        continue;
                    // A start-repeat sign is printed before the bar it opens: the bar starts at its dots.
                    x = msg.payload.barline.nType == 3
                            ? PixelToModel(msg.payload.barline.nRightPos) - PixelToModel(12)
                            : PixelToModel(msg.payload.barline.nRightPos);
                    break;
                }
            }
            bar->SetPosX(x);

            bool timeSeen = false;
            SEMBar& engineBar = printed.pBars[b];
            for (int m = 0; m < SemMsgCount(engineBar); ++m) {
                const SEMMsg& msg = engineBar.pMsgs[m];
                switch (msg.nType) {
                case kMsgClef:
                    // Measured from the bar's start, as a clef change inside the bar is: a clef at the
                    // start of a later bar lies far from the staff's left end but opens its bar all the same.
                    if (ClefOpensBar(engineBar, msg.payload.clef, GetPrevBarLineRight(&printed, b))) {
                        bar->SetClefType(
                            ClefTypeFromShape(msg.payload.clef.nShape, msg.payload.clef.nPitchPos));
                        m_barsWithOwnClef.insert(bar);
                    }
                    break;
                case kMsgKeySign: {
                    const int key = msg.payload.keySign.nKey;
                    const unsigned char kind = key > 0 ? 1 : key < 0 ? 2 : 0;
                    const unsigned char count = static_cast<unsigned char>(key > 0 ? key : -key);
                    CScBar* before = b == 0 && F > 0 ? staff->GetBarAt(F - 1) : nullptr;
                    bar->SetKeySign(kind, count);
                    keyShown.insert(bar);
                    // Signs stand in a fixed order, so a key losing signs to the reading keeps its first ones.
                    // A system that opens with the first few signs of the key in force, no change shown before
                    // it, shows that key with some lost (a change is announced at the end of the system
                    // before, which the bar before then holds).
                    if (before && kind != 0 && before->GetKeyAcciKind() == kind && count > 0 &&
                        count < before->GetKeyAcciCount())
                        bar->SetKeySign(kind, before->GetKeyAcciCount());
                    // The other way round, a system that opens with more signs of the kind in force, no
                    // change shown before it, shows what the systems before lost: those of this page, whose
                    // notes are still to be read, take its key.
                    if (before && kind != 0 && before->GetKeyAcciKind() == kind &&
                        count > before->GetKeyAcciCount())
                        GiveKeyToSystemsBefore(system, staff, F, kind, count);
                    break;
                }
                case kMsgTimeSign:
                    if (CScTimeSignMsg* time = TimeSignOf(bar)) {
                        const SEMTimeSign& sign = msg.payload.timeSign;
                        time->SetRecognizedTimeSignature(true);
                        time->SetStyleFlag0(true);
                        time->SetStyleFlag1(false);
                        if ((sign.bShowAsAlpha & 1) && ((sign.nTopNumber == 4 && sign.nBottomNumber == 4) ||
                                                        (sign.nTopNumber == 2 && sign.nBottomNumber == 2)))
                            time->SetStyleFlag1(true);
                        time->SetTimeText(QString::asprintf("%d", sign.nTopNumber));
                        time->SetTimeUp(static_cast<unsigned char>(sign.nTopNumber));
                        time->SetTimeDn(static_cast<unsigned char>(sign.nBottomNumber));
                        timeSeen = true;
                    }
                    break;
                case kMsgBarline: {
                    CScGuideBar* column = bar->GetSuperGuideBar();
                    CScBar* next = staff->GetBarAt(F + b + 1);
                    const bool nextExists = b + 1 < SemBarCount(printed) && next;
                    switch (msg.payload.barline.nType) {
                    case 0:
                        bar->SetEndBarLineKind(1);
                        break;
                    case 1:
                        bar->SetEndBarLineKind(5);
                        break;
                    case 2:
                        if (column)
                            column->SetRepeatBarLine(column->GetRepeatBarLine() | 2);
                        bar->SetEndBarLineKind(3);
                        break;
                    case 3:
                        if (engineBar.unkMember_0 == 1) {
                            engineBar.unkMember_0 = 0;
                            if (column)
                                column->SetRepeatBarLine(column->GetRepeatBarLine() | 1);
                            bar->SetStartBarLineKind(2);
                        } else if (nextExists) {
                            if (CScGuideBar* nextColumn = next->GetSuperGuideBar())
                                nextColumn->SetRepeatBarLine(nextColumn->GetRepeatBarLine() | 1);
                            next->SetStartBarLineKind(2);
                            startRepeat = true;
                        }
                        break;
                    case 4:
                        if (column)
                            column->SetRepeatBarLine(column->GetRepeatBarLine() | 2);
                        bar->SetEndBarLineKind(3);
                        if (nextExists) {
                            if (CScGuideBar* nextColumn = next->GetSuperGuideBar())
                                nextColumn->SetRepeatBarLine(nextColumn->GetRepeatBarLine() | 1);
                            next->SetStartBarLineKind(2);
                            startRepeat = true;
                        }
                        break;
                    case 5:
                        bar->SetEndBarLineKind(4);
                        break;
                    case 6:
                        bar->SetEndBarLineKind(0);
                        break;
                    case 7:
                        bar->SetStartBarLineKind(2);
                        break;
                    default:
                        break;
                    }
                    break;
                }
                default:
                    break;
                }
            }
            // The page's first bar may open with a brush C the engine does not know. Later systems print a
            // time only where it changes, and other ink there (a tie's end, a brace's) read as one would
            // change the bars' time on a guess.
            if (!timeSeen && F + b == 0)
                timeSeen = ReadBrushTimeSign(printed, engineBar, bar);
            if (!timeSeen) {
                if (CScTimeSignMsg* time = TimeSignOf(bar))
                    time->SetStyleFlag0(false);
            }
        }
        if (b > 0)
            CarryKeyChangeToJoinedStaves(system, pSystem, F + b, keyShown);

        // One reference time signature per column: the one the page printed in most of its visible staves,
        // of equal counts the first (a piano's two staves in 9/4 under a voice in 3/2 give the column 9/4, and
        // the voice keeps its own).
        CScSystemStaff* firstSystemStaff = system->GetSystemStaffAt(0);
        CScStaff* columnStaff = firstSystemStaff ? firstSystemStaff->GetStaff() : lastStaff;
        if (!columnStaff)
            return;
        CScBar* first = columnStaff->GetBarAt(F + b);
        MendLookalikeTopDigits(first);
        CScTimeSignMsg* reference = MostHeldTimeSign(first);
        if (!reference)
            reference = TimeSignOf(first);
        bool eighths = false;
        if (reference) {
            reference->SetStyleFlag0(true);
            eighths = reference->GetTimeDn() == 8;
        }
        for (CScBar* bar = first; bar; bar = bar->GetBarInNextStaff()) {
            CScTimeSignMsg* time = TimeSignOf(bar);
            if (!time || time->IsStyleFlag0())
                continue;
            if (eighths)
                m_wholeNoteCheckBars.append(bar);
            TakeTimeSign(bar, reference);
        }
        if (first) {
            if (CScGuideBar* column = first->GetSuperGuideBar())
                column->SetBarTime(reference ? reference->GetFraction() : first->GetTimeSignFraction(), true);
        }
    }

    // Column widths follow the printed bar lines.
    CScSystemStaff* widthSystemStaff = system->GetSystemStaffAt(qMax(0, firstSlot));
    CScStaff* widthStaff = widthSystemStaff ? widthSystemStaff->GetStaff() : nullptr;
    if (!widthStaff)
        return;
    const int widthSlot = qMax(0, firstSlot);
    const int widthPrinted = order ? StaveMapping::PrintedIndexOfSlot(*order, widthSlot) : widthSlot;
    const int lastX = widthPrinted >= 0 && widthPrinted < pSystem->nStaffCount
                          ? PrintedLastBarLineX(pSystem->pStaves[widthPrinted])
                          : -1;
    for (int b = 0; b < n; ++b) {
        CScBar* bar = widthStaff->GetBarAt(F + b);
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        if (!column)
            break;
        CScBar* next = b + 1 < n ? widthStaff->GetBarAt(F + b + 1) : nullptr;
        int nextX = next ? next->GetPosX() : system->GetWidth();
        if (!next && lastX > bar->GetPosX())
            nextX = lastX;
        column->SetViewWidth(nextX - bar->GetPosX());
    }
}

void CLoadSem::CarryKeyChangeToJoinedStaves(CScSystem* system, const SEMSystem* pSystem, int nBar,
                                            const QSet<CScBar*>& keyShown)
{
    // The staves under one brace are one instrument's (a piano's hands, a harp's, an organ's manuals), and
    // staves whose bar lines run through each other are one group; those that hold one key before a change
    // printed inside a system show it after the same bar line. Where the reading found the change in one of
    // them and no sign at all in the joined staff beside it, which held the same key, the change was lost to
    // the reading (a skewed or thinned sign), not left unprinted. A staff of another key before (a
    // transposing instrument) keeps its own.
    const SEMPage* page = EnginePage();
    if (!m_pServices || !page || keyShown.isEmpty() || !page->pSystems || pSystem < page->pSystems ||
        pSystem >= page->pSystems + page->nSystemCount)
        return;
    const int nSystem = static_cast<int>(pSystem - page->pSystems);
    const QVector<int>* order = FindStaveMap(system);
    QVector<CScBar*> bars(pSystem->nStaffCount, nullptr);
    QVector<CScStaff*> staves(pSystem->nStaffCount, nullptr);
    QSet<CScBar*> changed = keyShown;
    for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
        const int p = order ? StaveMapping::PrintedIndexOfSlot(*order, s) : s;
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(s);
        CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
        if (p >= 0 && p < bars.size() && staff) {
            bars[p] = staff->GetBarAt(nBar);
            staves[p] = staff;
        }
    }
    // Downward and then upward, so a change read in any staff of a group of three reaches the others.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i + 1 < bars.size(); ++i) {
            const int a = pass == 0 ? i : bars.size() - 1 - i;
            const int c = pass == 0 ? i + 1 : a - 1;
            CScBar* shown = bars[a];
            CScBar* missed = bars[c];
            // A one-line staff is unpitched and prints no key.
            if (!shown || !missed || !changed.contains(shown) || changed.contains(missed) ||
                pSystem->pStaves[c].bOneLine)
                continue;
            const int top = qMin(a, c);
            if (!StavesBracedOrJoined(*m_pServices, nSystem, top))
                continue;
            CScBar* beforeShown = staves[a]->GetBarAt(nBar - 1);
            CScBar* beforeMissed = staves[c]->GetBarAt(nBar - 1);
            if (!beforeShown || !beforeMissed ||
                beforeShown->GetKeyAcciKind() != beforeMissed->GetKeyAcciKind() ||
                beforeShown->GetKeyAcciCount() != beforeMissed->GetKeyAcciCount())
                continue;
            if (shown->GetKeyAcciKind() == beforeShown->GetKeyAcciKind() &&
                shown->GetKeyAcciCount() == beforeShown->GetKeyAcciCount())
                continue;
            missed->SetKeySign(shown->GetKeyAcciKind(), shown->GetKeyAcciCount());
            changed.insert(missed);
        }
    }
}

int CLoadSem::PrintedLastBarLineX(const SEMStaff& staff)
{
    // A system's last bar line stands at the staff's end, unless the page announces the next system's
    // changes after it (a courtesy time or key signature): then the staff runs on past the line by at least
    // a space, and the last bar ends at the line as printed. -1 when the staff ends at its closing line.
    const int count = SemBarCount(staff);
    if (count <= 0 || !staff.pBars)
        return -1;
    const SEMBar& last = staff.pBars[count - 1];
    for (int m = SemMsgCount(last) - 1; m >= 0; --m) {
        const SEMMsg& msg = last.pMsgs[m];
        if (msg.nType != kMsgBarline)
            continue;
        const SEMBarline& line = msg.payload.barline;
        if (line.bInvented || line.nType == kBarlineStaffStart)
            return -1;
        const int space = std::max(1, staff.nStaffSize / 4);
        if (staff.nWidth - line.nRightPos < space)
            return -1;
        return PixelToModel(line.nRightPos);
    }
    return -1;
}
