// Tuplet marks the classifier found (a bracket with its number, a bracket half, a bare number): the mark
// finds its staff and bar, reads its number from the engine's words and triplet candidates, finds the notes
// it spans and becomes a tuplet over them.
//
// Marks come in page-image pixels. Every lookup first maps a point into the engine's page frame (deskewed,
// in sixteenths of the staff space) and only then converts it to model units, which is the frame the page's
// bars are laid out in.

#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/SemSymbolClassifier.h"
#include "recognition/builder/VoiceNotes.h"
#include "recognition/classifier/AxImage.h"

#include "recognition/diag/RecognitionLog.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

// Tuplet marks that are a bare number without a bracket, for the numbers 2 to 9 in turn. The classes of one
// number (its bracket whole or in halves, up or down) run up to its bare digit, so a class stands for the
// number of the first digit class at or after it.
const int kTupletDigitClasses[] = {216, 223, 226, 232, 238, 241, 244, 247};
const int kFirstTupletClass = 214;

// The other number a tuplet of a given first number gets (2 to 10); anything else is a triplet.
struct TupletNumbers
{
    int a;
    int b;
};
const TupletNumbers kTupletNumbers[] = {{2, 3}, {3, 2}, {4, 3}, {5, 4}, {6, 4},
                                        {7, 4}, {8, 6}, {9, 8}, {10, 8}};

using VoiceNotes::IsSplitByALine;
using VoiceNotes::JoinAtOneValue;
using VoiceNotes::NextInVoice;
using VoiceNotes::NotePagePos;
using VoiceNotes::PrevInVoice;
using VoiceNotes::WrittenTicks;

// The note's box on the page (model units): a head's width either side of its place.
CMRect NotePageRect(CScBaseNote* note)
{
    const CMPoint pos = NotePagePos(note);
    const int half = qMax(1, note->GetStaffSize() * 2 / 3);
    return CMRect(pos.x() - half, pos.y() - half, pos.x() + half, pos.y() + half);
}

// A number stands over its group, bracket or not. A figure clear of the group by more than a head (the bowl
// of a key's flat, split from its stem and read as a 3, left of the bar's first group) is no tuplet's.
bool StandsOverGroup(const CMRect& pageRect, CScBaseNote* first, CScBaseNote* last)
{
    const int centre = (pageRect.left() + pageRect.right()) / 2;
    const int margin = first->GetStaffSize();
    return centre >= NotePageRect(first).left() - margin && centre <= NotePageRect(last).right() + margin;
}

// Whether a written length is n of one note value (in the note's score): what a tuplet numbered n spans.
bool SpansUnitsOfOneValue(int nTotalTicks, int n, CScBaseNote* note)
{
    CScScore* score = note ? note->GetScore() : nullptr;
    const int whole = score ? score->GetWholeNoteTicks() : 1920;
    if (n < 2 || whole <= 0 || nTotalTicks <= 0 || nTotalTicks % n != 0 || whole % (nTotalTicks / n) != 0)
        return false;
    const int parts = whole / (nTotalTicks / n);
    return parts <= 64 && (parts & (parts - 1)) == 0;
}

// Whether the run's written length is n of one note value: what a tuplet numbered n spans, however its notes
// divide it (a quarter and an eighth under a 3, three eighths, an eighth rest and four sixteenths).
bool SpansTupletUnits(CScBaseNote* first, CScBaseNote* last, int n)
{
    if (!first || !last)
        return false;
    int total = 0;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        total += WrittenTicks(note);
        if (note == last)
            break;
    }
    return SpansUnitsOfOneValue(total, n, first);
}

QList<CScBaseNote*> NotesFromTo(CScBaseNote* first, CScBaseNote* last)
{
    QList<CScBaseNote*> notes;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        notes.append(note);
        if (note == last)
            break;
    }
    return notes;
}

int CountNotes(CScBaseNote* first, CScBaseNote* last)
{
    int count = 0;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        ++count;
        if (note == last)
            return count;
    }
    return count;
}

// The note of a run of five or more whose written value is twice or half that of all the others, none
// dotted: a beam one more or one fewer than its neighbours' read at its stem (a speck on a beam's end, a
// gap in it). Null where the run shares one value or differs in more than one note.
CScBaseNote* NoteABeamOffTheRest(CScBaseNote* first, CScBaseNote* last)
{
    QList<CScBaseNote*> notes;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        if (note->GetDotCount() > 0 || WrittenTicks(note) <= 0)
            return nullptr;
        notes.append(note);
        if (note == last)
            break;
    }
    if (notes.size() < 5 || notes.last() != last)
        return nullptr;
    // With five or more notes and one off, the first two notes hold the others' value between them.
    const int value = WrittenTicks(notes.at(0)) == WrittenTicks(notes.at(1)) ? WrittenTicks(notes.at(0))
                                                                             : WrittenTicks(notes.at(2));
    CScBaseNote* odd = nullptr;
    for (CScBaseNote* note : qAsConst(notes)) {
        const int ticks = WrittenTicks(note);
        if (ticks == value)
            continue;
        if (odd || (ticks != 2 * value && 2 * ticks != value))
            return nullptr;
        odd = note;
    }
    return odd;
}

// A group of n - 1 notes under a 7 or a 9, all of one written value, none dotted, with a gap between two
// of them about twice as wide as the others: the note that stood in the gap was lost with its head and stem
// (a dense group of thirty-seconds on a noisy page loses one now and then). Returns the note before the gap,
// null for any other group: where the gaps are even, the lost note stood at an end and the page does not
// say at which.
CScBaseNote* NoteBeforeLostOne(CScBaseNote* first, CScBaseNote* last, int n)
{
    if ((n != 7 && n != 9) || !first || !last)
        return nullptr;
    QList<CScBaseNote*> notes;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        if (note->GetDotCount() > 0 || note->GetNoteType() == 0 ||
            WrittenTicks(note) != WrittenTicks(first) || !note->IsKindOf(ScKind::kStem))
            return nullptr;
        notes.append(note);
        if (note == last)
            break;
    }
    if (notes.size() != n - 1 || notes.last() != last)
        return nullptr;
    QList<int> gaps;
    int widest = 0;
    for (int i = 0; i + 1 < notes.size(); ++i) {
        gaps.append(notes.at(i + 1)->GetPosX() - notes.at(i)->GetPosX());
        if (gaps.last() > gaps.at(widest))
            widest = i;
    }
    // The others stand evenly, a head or so apart; the gap of a lost note is about two of them.
    QList<int> others = gaps;
    others.removeAt(widest);
    std::sort(others.begin(), others.end());
    const int usual = others.at(others.size() / 2);
    if (usual <= 0 || 4 * gaps.at(widest) < 7 * usual || 2 * gaps.at(widest) > 5 * usual)
        return nullptr;
    for (int gap : qAsConst(others)) {
        if (2 * gap > 3 * usual || 2 * gap < usual)
            return nullptr;
    }
    return notes.at(widest);
}

bool IsGroupShortOfOneNote(CScBaseNote* first, CScBaseNote* last, int n)
{
    return NoteBeforeLostOne(first, last, n) != nullptr;
}

// A system staff's box on the page (model units): from the top line to the bottom line, from its first bar
// to the end of its last.
CMRect SystemStaffPageRect(CScSystemStaff* systemStaff)
{
    CScBar* first = systemStaff ? systemStaff->GetBarAt(0) : nullptr;
    if (!first)
        return CMRect();
    CScBar* last = systemStaff->GetBarAt(systemStaff->GetBarCount() - 1);
    const CMPoint origin = CLoadSem::GetBarOrigin(first);
    const CMPoint end = CLoadSem::GetBarOrigin(last ? last : first);
    CScGuideBar* column = last ? last->GetSuperGuideBar() : nullptr;
    const int height = 4 * systemStaff->GetStaffHeightPt();
    return CMRect(origin.x(), origin.y() - height, end.x() + (column ? column->GetViewWidth() : 0),
                  origin.y());
}

CMRect BarPageRect(CScBar* bar)
{
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    CScGuideBar* column = bar->GetSuperGuideBar();
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    const int height = systemStaff ? 4 * systemStaff->GetStaffHeightPt() : 0;
    return CMRect(origin.x(), origin.y() - height, origin.x() + (column ? column->GetViewWidth() : 0),
                  origin.y());
}

// The bar of the system staff under a page point: the one whose columns hold its x, else the nearest.
CScBar* BarOfSystemStaffAt(CScSystemStaff* systemStaff, CMPoint point)
{
    CScBar* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; systemStaff && i < systemStaff->GetBarCount(); ++i) {
        CScBar* bar = systemStaff->GetBarAt(i);
        if (!bar)
            continue;
        const CMRect rect = BarPageRect(bar);
        const int distance = point.x() < rect.left()     ? rect.left() - point.x()
                             : point.x() >= rect.right() ? point.x() - rect.right()
                                                         : -1;
        if (distance < 0)
            return bar;
        if (!best || distance < bestDistance) {
            best = bar;
            bestDistance = distance;
        }
    }
    return best;
}

// The visible system staff of the page that holds the point, else the nearest one below it (or above it).
CScSystemStaff* NearestSystemStaff(CScPage* page, CMPoint point, bool below)
{
    CScSystemStaff* best = nullptr;
    int bestDistance = 0;
    for (int s = 0; page && s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (CScSystemStaff* staff = system ? system->GetFirstVisibleSystemStaff() : nullptr; staff;
             staff = staff->GetNextVisibleSystemStaff()) {
            const CMRect rect = SystemStaffPageRect(staff);
            if (rect.IsRectNull())
                continue;
            if (point.y() >= rect.top() && point.y() <= rect.bottom())
                return staff;
            const int distance = below ? rect.top() - point.y() : point.y() - rect.bottom();
            if (distance > 0 && (!best || distance < bestDistance)) {
                best = staff;
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace

CMPoint CLoadSem::SourcePointToModel(int x, int y) const
{
    const SEMPage* page = EnginePage();
    if (page)
        MapFromSourceImage(&y, &x, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
    return CMPoint(PixelToModel(x), PixelToModel(y));
}

CMRect CLoadSem::SemRectToPageRect(const CMRect& rect) const
{
    const CMPoint topLeft = SourcePointToModel(rect.left(), rect.top());
    const CMPoint bottomRight = SourcePointToModel(rect.right(), rect.bottom());
    return CMRect(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
}

bool CLoadSem::IsTupletDigitClass(const _AxANNRecogResults& result)
{
    for (int id : kTupletDigitClasses) {
        if (id == result.nClassID)
            return true;
    }
    return false;
}

int CLoadSem::GetTupletNumberOfClass(int nClassID)
{
    if (nClassID < kFirstTupletClass)
        return 0;
    int number = 2;
    for (int id : kTupletDigitClasses) {
        if (nClassID <= id)
            return number;
        ++number;
    }
    return 0;
}

bool CLoadSem::IsNoteOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

QString CLoadSem::NormalizeTupletText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("(\\d+)(?:\\D*(?::|_)\\D*(\\d+))?"));
    QStringList parts;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString part = match.captured(1);
        if (match.capturedStart(2) >= 0)
            part += QLatin1Char(':') + match.captured(2);
        parts.append(part);
    }
    if (parts.size() < 2)
        return parts.value(0);
    const QString& a = parts.at(0);
    const QString& b = parts.at(1);
    if (a.contains(QLatin1Char(':')) || b.contains(QLatin1Char(':')))
        return a + b;
    return a + QLatin1Char(':') + b;
}

int CLoadSem::GetTupletNumber(const QString& text)
{
    return text.split(QLatin1Char(':'), Qt::KeepEmptyParts).value(0).toInt();
}

CMRect CLoadSem::AlignTupletRectToText(const CMRect& markRect, const CMRect& numberRect)
{
    const int d = markRect.Width() - numberRect.Width();
    const int h = d / 2;
    if (d <= 5)
        return markRect;
    CMRect result = markRect;
    if (std::abs(markRect.left() - numberRect.left()) < 10 && numberRect.right() + h < markRect.right()) {
        result.setLeft(markRect.left() - d);
        return result;
    }
    if (std::abs(markRect.right() - numberRect.right()) < 10 && markRect.left() < numberRect.left() - h)
        result.setRight(markRect.right() + d);
    return result;
}

QString CLoadSem::GetTupletText(const CMRect& markRect, CMRect* pNumberRect) const
{
    QString text;
    CMRect number;
    auto inside = [&](int left, int top, int right, int bottom) {
        return left + 2 >= markRect.left() && top + 2 >= markRect.top() && right - 2 <= markRect.right() &&
               bottom - 2 <= markRect.bottom();
    };
    if (m_pServices) {
        for (const SemTextFragment& fragment : m_pServices->textFragments) {
            if (!fragment.text.isEmpty() &&
                inside(fragment.left, fragment.top, fragment.right, fragment.bottom))
                text += QString::fromLatin1(fragment.text);
        }
    }
    text = NormalizeTupletText(text);
    if (m_pServices) {
        for (const SemTripletCandidate& candidate : m_pServices->tripletCandidates) {
            if (!inside(candidate.left, candidate.top, candidate.right, candidate.bottom))
                continue;
            const CMRect rect(candidate.left, candidate.top, candidate.right, candidate.bottom);
            if (number.IsRectNull())
                number = rect;
            else
                number.UnionRect(&number, &rect, true);
            if (text.isEmpty())
                text = QString::number(candidate.nNumber);
        }
    }
    if (pNumberRect)
        *pNumberRect = number;
    return NormalizeTupletText(text);
}

CScSystemStaff* CLoadSem::GetClosestStaffForTuplet(const CMRect& markRect, bool* pMarkAbove)
{
    if (pMarkAbove)
        *pMarkAbove = false;
    const CMRect page = SemRectToPageRect(markRect);
    const int y = (page.top() + page.bottom()) / 2;
    const CMPoint centre((page.left() + page.right()) / 2, y);
    CScSystemStaff* above = NearestSystemStaff(m_pPage, centre, false);
    CScSystemStaff* below = NearestSystemStaff(m_pPage, centre, true);
    bool markAbove = false;
    CScSystemStaff* chosen = nullptr;
    if (!above && !below) {
        qCDebug(lcRecognition) << "GetClosestStaffForTuplet: No staves found!";
        return nullptr;
    }
    if (!above) {
        chosen = below;
        markAbove = true;
    } else if (below) {
        const CMRect a = SystemStaffPageRect(above);
        const CMRect b = SystemStaffPageRect(below);
        const int middle = (a.bottom() + b.top()) / 2;
        if (y < middle) {
            chosen = above;
            markAbove = false;
        } else {
            chosen = below;
            markAbove = true;
        }
    } else {
        const CMRect a = SystemStaffPageRect(above);
        chosen = above;
        markAbove = y < (a.top() + a.bottom()) / 2;
    }
    if (pMarkAbove)
        *pMarkAbove = markAbove;
    return chosen;
}

CScBar* CLoadSem::GetBarByMultiPointVoting(const CMRect& markRect, CScSystemStaff* systemStaff,
                                           bool* pHighConfidence)
{
    if (pHighConfidence)
        *pHighConfidence = false;
    if (!m_pPage || !systemStaff || !systemStaff->GetStaff())
        return nullptr;
    const int w = markRect.Width();
    const int m = qMin(10, w / 6);
    const int y = (markRect.top() + markRect.bottom()) / 2;
    const int xs[5] = {markRect.left() + m, markRect.left() + w / 4, markRect.left() + w / 2,
                       markRect.left() + 3 * w / 4, markRect.right() - m};
    QMap<CScBar*, int> votes;
    for (int x : xs) {
        if (CScBar* bar = BarOfSystemStaffAt(systemStaff, SourcePointToModel(x, y)))
            ++votes[bar];
    }
    if (votes.isEmpty())
        return nullptr;
    int most = 0;
    for (int count : votes)
        most = qMax(most, count);
    QList<CScBar*> leaders;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it) {
        if (it.value() == most)
            leaders.append(it.key());
    }
    CScBar* chosen = leaders.first();
    bool high = most > 5 / 2;
    if (leaders.size() > 1) {
        high = false;
        const CMRect page = SemRectToPageRect(markRect);
        int bestOverlap = -1;
        for (CScBar* bar : leaders) {
            const CMRect rect = BarPageRect(bar);
            const int overlap = qMax(0, qMin(rect.right(), page.right()) - qMax(rect.left(), page.left()));
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                chosen = bar;
            }
        }
        qCDebug(lcRecognition) << "GetBarByMultiPointVoting: Tie resolved by overlap, selected bar"
                               << chosen->GetBarNo();
    }
    qCDebug(lcRecognition) << "GetBarByMultiPointVoting: " << 5 << "-point mode, bar" << chosen->GetBarNo()
                           << " votes=" << most << " confidence=" << (high ? "high" : "low");
    if (pHighConfidence)
        *pHighConfidence = high;
    return chosen;
}

CScBar* CLoadSem::GetBarFromSemXY(QPoint point, bool bMarkAbove)
{
    const SEMPage* page = EnginePage();
    int y = point.y();
    int x = point.x();
    if (page)
        MapFromSourceImage(&y, &x, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
    QPoint relative;
    CScBar* first = FindBarAtPixel(QPoint(x, y), &relative, bMarkAbove);
    const CMPoint model(PixelToModel(x), PixelToModel(y));
    if (CScSystemStaff* systemStaff = NearestSystemStaff(m_pPage, model, bMarkAbove)) {
        if (CScBar* bar = BarOfSystemStaffAt(systemStaff, model))
            return bar;
    }
    return first;
}

int CLoadSem::TupletKindB(int n)
{
    for (const TupletNumbers& row : kTupletNumbers) {
        if (row.a == n)
            return row.b;
    }
    return 0;
}

void CLoadSem::SetupRecognizedTuplet(const QString& text, CScTuplet* tuplet, bool bMarkAbove,
                                     const _AxANNRecogResults& result)
{
    if (!tuplet)
        return;
    bool plain = false;
    int a = text.toInt(&plain);
    if (!plain)
        a = 0;
    bool second = false;
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() >= 2 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty()) {
        a = parts.at(0).toInt();
        second = true;
    }
    TupletNumbers numbers{3, 2};
    for (const TupletNumbers& row : kTupletNumbers) {
        if (row.a == a)
            numbers = row;
    }
    tuplet->SetNumDispType(0);
    tuplet->SetViewTwoNumber(a != 0 && second);
    tuplet->SetKindA(static_cast<unsigned char>(numbers.a));
    tuplet->SetKindB(static_cast<unsigned char>(numbers.b));
    tuplet->SetUserText(CMString());
    tuplet->SetBraceDispType(IsTupletDigitClass(result) ? 4 : 0);
    bool above = bMarkAbove;
    auto* first = qobject_cast<CScStem*>(tuplet->GetFirstNote());
    auto* last = qobject_cast<CScStem*>(tuplet->GetLastNote());
    if (first && last && first->GetAutoStemType() == 2 && last->GetAutoStemType() == 2)
        above = !above;
    tuplet->SetJoinToNoteHead(!above);
    tuplet->UpdateLayout();
}

bool CLoadSem::DisplayUnknownTuplets(const SemBitmapPiece& piece, _AxANNRecogResults result, int nFigure)
{
    if (!m_pPage || !piece.image.IsValid())
        return false;
    CMRect markRect(piece.x - 2, piece.y, piece.x + piece.image.GetWidth() - 1 + 2,
                    piece.y + piece.image.GetHeight() - 1);
    bool markAbove = false;
    CScSystemStaff* systemStaff = GetClosestStaffForTuplet(markRect, &markAbove);
    CScBar* bar = nullptr;
    if (systemStaff) {
        bool high = false;
        bar = GetBarByMultiPointVoting(markRect, systemStaff, &high);
    }
    if (!bar)
        bar = GetBarFromSemXY(QPoint(piece.x, piece.y), markAbove);
    if (!bar || IsStopRequested())
        return false;
    CMRect numberRect;
    QString text = GetTupletText(markRect, &numberRect);
    if (text.isEmpty() && nFigure > 0)
        text = QString::number(nFigure);
    const bool digit = IsTupletDigitClass(result);
    // The engine's words and its triplet search know no 7 or 9 (they give nothing, or a 3 for the figure's
    // bowl): a figure the classifier read as 5, 7 or 9 over one beam of just that many notes of one value
    // is that number. No plain beaming makes such a group, which no fingering or speck does either.
    CScBaseNote* oddFirst = nullptr;
    CScBaseNote* oddLast = nullptr;
    if (digit) {
        const int figure = GetTupletNumberOfClass(result.nClassID);
        const bool odd = figure == 5 || figure == 7 || figure == 9;
        const bool read = GetTupletNumber(text) == figure;
        // A figure the words read finds its notes in its own staff as any number does, unless that staff
        // has no group of its number and the staff beyond has: searched in its own staff, it would take
        // some notes of another group there.
        if (odd && !read && FindOddGroupNearFigure(figure, markRect, false, &bar, &oddFirst, &oddLast))
            text = QString::number(figure);
        else if (odd && !FindOddGroupNearFigure(figure, markRect, false, &bar, &oddFirst, &oddLast) &&
                 FindOddGroupNearFigure(figure, markRect, true, &bar, &oddFirst, &oddLast))
            text = QString::number(figure);
        else if (read && !(FindOddGroupNearFigure(figure, markRect, false, &bar, &oddFirst, &oddLast, true) &&
                           CountNotes(oddFirst, oddLast) < figure))
            oddFirst = oddLast = nullptr;
        qCDebug(lcRecognition) << "DisplayUnknownTuplets: figure" << figure << "text" << text
                               << (oddFirst ? "over its group" : "") << "at" << piece.x << piece.y;
    }
    // A number between a note of its staff and one of the staff beside it, over neither staff's group, is a
    // figure passing between the two.
    // A number at a dotted note alone stands for that note (a dotted quarter among triplet eighths).
    auto crossStaff = [this, bar](int n, const CMRect& rect) {
        for (const TupletNumbers& row : kTupletNumbers) {
            if (row.a == n)
                return MakeCrossStaffTuplet(row.a, row.b, rect, bar) ||
                       MakeDottedNoteTuplet(row.a, row.b, rect, bar);
        }
        return false;
    };
    // A bare number whose figure the text reader could not make out (an italic 3 it returns nothing for) is
    // still the number its shape was classified as; a shape alone is weak evidence (a fingering, a speck),
    // enough only where the number stands just so between the notes of two staves.
    if (text.isEmpty()) {
        if (!digit)
            return false;
        const int figure = GetTupletNumberOfClass(result.nClassID);
        if (crossStaff(figure, SemRectToPageRect(markRect)))
            return true;
        // The text reader, asked for the one character, reads the number the shape was classified as, and it
        // stands at one beam of just that many notes of one value: that group's number.
        CScBaseNote* groupFirst = nullptr;
        CScBaseNote* groupLast = nullptr;
        if (!FindOddGroupNearFigure(figure, markRect, false, &bar, &groupFirst, &groupLast, true) ||
            ReadSingleFigure(piece) != figure)
            return false;
        text = QString::number(figure);
        // A group that lost notes is the figure's as found: no search for its number of notes.
        if (CountNotes(groupFirst, groupLast) < figure) {
            oddFirst = groupFirst;
            oddLast = groupLast;
        }
    }
    qCDebug(lcRecognition) << "------->>> Tuplet text:" << text;
    if (!digit)
        markRect = AlignTupletRectToText(markRect, numberRect);
    const CMRect pageRect = SemRectToPageRect(markRect);
    // A digit the text reader read, whose number made a tuplet of notes it fits, is a print to know the
    // page's other copies of it by.
    auto remember = [this, digit, &piece](int n) {
        if (digit && n >= 2 && n <= 9)
            m_tupletNumberPrints.append(qMakePair(n, piece.image));
    };
    if (crossStaff(GetTupletNumber(text), pageRect)) {
        remember(GetTupletNumber(text));
        return true;
    }

    CScBaseNote* first = oddFirst;
    CScBaseNote* last = oddLast;
    int count = oddFirst ? GetTupletNumber(text)
                : digit  ? FindTupletNotesImproved(text, pageRect, bar, &first, &last)
                         : GetTupletNotesInRect(pageRect, bar, &first, &last);
    if (count < 2 && digit) {
        qCDebug(lcRecognition) << "DisplayUnknownTuplets: Falling back to GetTupletNotesRelation";
        count = GetTupletNotesRelation(text, pageRect, bar, &first, &last);
    }
    const int n = GetTupletNumber(text);
    // The figure's group that lost a note was weighed when it was found.
    CScBaseNote* beforeLost = oddFirst ? NoteBeforeLostOne(first, last, n) : nullptr;
    // A group that lost notes set evenly, or two of them, keeps the time the number gives each note: the
    // lost notes' time is what the bar misses.
    const bool bShort = oddFirst && !beforeLost && CountNotes(first, last) < n;
    if (count >= 2 && n > 0 && !beforeLost && !bShort) {
        int actual = 0;
        if (!SpansTupletUnits(first, last, n) && !ValidateTupletNoteCount(first, last, n, &actual)) {
            CScBaseNote* newFirst = first;
            CScBaseNote* newLast = last;
            if (TryExpandTupletSearch(first, last, n, bar, pageRect, &newFirst, &newLast) == n) {
                first = newFirst;
                last = newLast;
                count = n;
            } else if (!ValidateTupletDuration(first, last, n)) {
                qCDebug(lcRecognition)
                    << "DisplayUnknownTuplets: Rejecting invalid tuplet - count and duration mismatch";
                count = 0;
            }
        }
    }
    if (count < 2 || !first || !last) {
        qCDebug(lcRecognition) << "--------------->>> Wrong Tuplet" << bar->GetBarNo();
        return false;
    }
    if (!StandsOverGroup(pageRect, first, last)) {
        qCDebug(lcRecognition) << "DisplayUnknownTuplets: the number stands clear of its group";
        return false;
    }
    // A tuplet made inside the group from a 3 the engine saw in the figure's bowl gives way to the figure.
    if (oddFirst)
        ReleaseTupletsInside(first, last);
    // The notes of a tuplet already made from another mark stay with it.
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        if (note->GetTupletCount() > 0)
            return false;
        if (note == last)
            break;
    }
    // The note before the gap a lost note left takes its time too, so the group keeps the time of its number
    // and the notes after it their places in the bar.
    if (beforeLost)
        beforeLost->SetNoteDuration(static_cast<unsigned char>(beforeLost->GetNoteType() - 1), 0);
    // A note of the figure's group read a beam off the others was misread: it takes their value; so do the
    // notes whose beams a staff line hid.
    if (oddFirst && !beforeLost && !bShort) {
        unsigned char shortest = 0;
        const QList<CScBaseNote*> group = NotesFromTo(first, last);
        if (CScBaseNote* odd = NoteABeamOffTheRest(first, last)) {
            CScBaseNote* other = odd == first ? last : first;
            odd->SetNoteDuration(other->GetNoteType(), 0);
        } else if (!SpansTupletUnits(first, last, n) && IsSplitByALine(group, 2, &shortest)) {
            JoinAtOneValue(group, shortest);
        }
    }
    CScPart* part = first->GetPart();
    auto* tuplet = part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
    if (!tuplet)
        return false;
    tuplet->SetFirstNote(first);
    tuplet->SetLastNote(last);
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        note->AddTuplet(tuplet);
        if (note == last)
            break;
    }
    qCDebug(lcRecognition) << "--------------->>> Added Tuplet Bar N:" << bar->GetBarNo()
                           << "Note count:" << count << "First note:" << first->GetPosX()
                           << "Last note:" << last->GetPosX();
    const bool above = !(NotePagePos(first).y() < pageRect.top());
    SetupRecognizedTuplet(text, tuplet, above, result);
    FitTupletToMeter(tuplet, first, bar);
    remember(n);
    return true;
}

bool CLoadSem::FindOddGroupUnderFigure(int n, const CMRect& pageRect, CScBar* bar, CScBaseNote** ppFirst,
                                       CScBaseNote** ppLast, bool bLostNotes)
{
    if (!bar)
        return false;
    const int x = (pageRect.left() + pageRect.right()) / 2 - GetBarOrigin(bar).x();
    auto* anchor = qobject_cast<CScBaseNote*>(bar->FindNoteAtPosX(x));
    CScBeam* beam = anchor ? anchor->GetBeam() : nullptr;
    if (!beam)
        return false;
    CScBaseNote* first = anchor;
    while (PrevInVoice(first) && PrevInVoice(first)->GetBeam() == beam)
        first = PrevInVoice(first);
    CScBaseNote* last = first;
    while (NextInVoice(last) && NextInVoice(last)->GetBeam() == beam)
        last = NextInVoice(last);
    // A beam drawn on to the stem of the note after the group (or before it) takes that note in: of n + 1
    // notes, an end one of another value than the n others, which share one, is not the figure's.
    if (CountNotes(first, last) == n + 1 && first != last) {
        CScBaseNote* second = NextInVoice(first);
        CScBaseNote* penultimate = PrevInVoice(last);
        if (WrittenTicks(first) != WrittenTicks(second) && HasUniformDurations(second, last, n) &&
            WrittenTicks(second) == WrittenTicks(last))
            first = second;
        else if (WrittenTicks(last) != WrittenTicks(penultimate) &&
                 HasUniformDurations(first, penultimate, n) &&
                 WrittenTicks(first) == WrittenTicks(penultimate))
            last = penultimate;
    }
    // Two groups side by side whose beams lie along one staff line are read as one beam, the line joining
    // them: of a run of one value too long for the figure, the n notes at the end it stands under are its
    // group where the notes left make a group of seven or nine of their own.
    const int nRun = CountNotes(first, last);
    if ((nRun - n == 7 || nRun - n == 9) && HasUniformDurations(first, last, nRun)) {
        QList<CScBaseNote*> run;
        for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
            run.append(note);
            if (note == last)
                break;
        }
        const int centre = (pageRect.left() + pageRect.right()) / 2;
        auto offMiddle = [centre](CScBaseNote* a, CScBaseNote* b) {
            return std::abs(centre - (NotePagePos(a).x() + NotePagePos(b).x()) / 2);
        };
        auto under = [centre](CScBaseNote* a, CScBaseNote* b) {
            return centre >= NotePagePos(a).x() && centre <= NotePagePos(b).x();
        };
        CScBaseNote* headLast = run.at(n - 1);
        CScBaseNote* tailFirst = run.at(nRun - n);
        const bool bHead = under(first, headLast) && offMiddle(first, headLast) < offMiddle(tailFirst, last);
        const bool bTail = under(tailFirst, last) && offMiddle(tailFirst, last) < offMiddle(first, headLast);
        if (bHead)
            last = headLast;
        else if (bTail)
            first = tailFirst;
    }
    const int count = CountNotes(first, last);
    // Nine thirty-seconds whose heads sit close on one ledger line lose one now and then on a noisy page,
    // at the group's end as well as inside it; a 9 that two readers agree on over the eight left is still
    // theirs, as no tuplet of eight exists. (Seven left are no such group: a 7 is read as a 9 now and then.)
    const bool bLost = bLostNotes && n == 9 && count == n - 1 && HasUniformDurations(first, last, count) &&
                       first->GetScore() &&
                       32 * WrittenTicks(first) == first->GetScore()->GetWholeNoteTicks();
    if ((count != n && !bLost && !IsGroupShortOfOneNote(first, last, n)) ||
        !StandsOverGroup(pageRect, first, last))
        return false;
    // Just n notes under one beam, all of one value but one a beam off, are the group all the same: no note
    // of n equal ones takes twice or half their value and still fills the time of the number's notes.
    CScBaseNote* odd = count == n ? NoteABeamOffTheRest(first, last) : nullptr;
    int value = WrittenTicks(odd == first ? last : first);
    // So are n notes read in several values where a staff line hid beams over a stretch of them, unless
    // their written length is n of one value, the rhythm a tuplet of n may hold.
    unsigned char shortest = 0;
    const bool bSplit = count == n && !odd && !SpansTupletUnits(first, last, n) &&
                        IsSplitByALine(NotesFromTo(first, last), 2, &shortest);
    if (bSplit)
        value = first->GetScore() ? first->GetScore()->GetNoteTicks(shortest, 0) : 0;
    if (!bLost &&
        (count != n      ? !SpansUnitsOfOneValue((n - 1) * value, n - 1, first)
         : odd || bSplit ? !SpansUnitsOfOneValue(n * value, n, first)
                         : !HasUniformDurations(first, last, n) || !SpansTupletUnits(first, last, n)))
        return false;
    // Chords alone, every one on the beam: a beam across rests is a figure of the accompaniment, whose
    // number a fingering or a letter is more likely than a tuplet.
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        if (!note->IsKindOf(ScKind::kStem) || note->GetBeam() != beam)
            return false;
        if (note == last)
            break;
    }
    *ppFirst = first;
    *ppLast = last;
    return true;
}

bool CLoadSem::FindOddGroupNearFigure(int n, const CMRect& markRect, bool bBeyond, CScBar** pBar,
                                      CScBaseNote** ppFirst, CScBaseNote** ppLast, bool bLostNotes)
{
    const CMRect pageRect = SemRectToPageRect(markRect);
    if (!bBeyond)
        return FindOddGroupUnderFigure(n, pageRect, *pBar, ppFirst, ppLast, bLostNotes);
    CScSystemStaff* nearest = GetClosestStaffForTuplet(markRect, nullptr);
    const CMPoint centre((pageRect.left() + pageRect.right()) / 2, (pageRect.top() + pageRect.bottom()) / 2);
    CScSystemStaff* above = NearestSystemStaff(m_pPage, centre, false);
    CScSystemStaff* below = NearestSystemStaff(m_pPage, centre, true);
    CScSystemStaff* beyond = nearest == above ? below : nearest == below ? above : nullptr;
    if (!beyond || beyond == nearest)
        return false;
    bool high = false;
    CScBar* bar = GetBarByMultiPointVoting(markRect, beyond, &high);
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    if (!bar || !FindOddGroupUnderFigure(n, pageRect, bar, &first, &last, bLostNotes))
        return false;
    // The figure stands at its group's beam: the tip of a stem of the group nearer it than the nearest
    // staff is. A group whose beam lies further off leaves the figure to that staff (a fingering, a
    // figure over a group of its own the page split).
    const CMRect near = SystemStaffPageRect(nearest);
    const int y = centre.y();
    const int staffGap = y < near.top() ? near.top() - y : y > near.bottom() ? y - near.bottom() : 0;
    int tipGap = -1;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        if (auto* stem = qobject_cast<CScStem*>(note)) {
            const int gap = std::abs(GetBarOrigin(bar).y() + stem->GetStemTipY() - y);
            tipGap = tipGap < 0 ? gap : qMin(tipGap, gap);
        }
        if (note == last)
            break;
    }
    if (tipGap < 0 || tipGap >= staffGap)
        return false;
    *ppFirst = first;
    *ppLast = last;
    *pBar = bar;
    return true;
}

void CLoadSem::RereadFiguresOverOddGroups()
{
    const SEMPage* page = EnginePage();
    if (!m_pClassifier || !m_pClassifier->IsClassifierCreated() || !page || !m_pPage || IsStopRequested())
        return;
    const int nSpace = page->nSpacing / 1024;
    const int nNumberNetwork = PreClassStartNetwork(3);
    if (nSpace <= 0 || nNumberNetwork < 0)
        return;
    // Whether the piece is the figure of the odd group under it; makes the tuplet when it is.
    auto makesTuplet = [&](const SemBitmapPiece& piece) {
        const int w = piece.image.GetWidth();
        const int h = piece.image.GetHeight();
        // A figure's size: a staff space or two high, narrower than that.
        if (h < nSpace / 2 || h > 2 * nSpace || w < nSpace / 4 || w > 3 * nSpace / 2)
            return false;
        const CMRect markRect(piece.x - 2, piece.y, piece.x + w - 1 + 2, piece.y + h - 1);
        bool markAbove = false;
        CScSystemStaff* systemStaff = GetClosestStaffForTuplet(markRect, &markAbove);
        bool high = false;
        CScBar* bar = systemStaff ? GetBarByMultiPointVoting(markRect, systemStaff, &high) : nullptr;
        if (!bar)
            return false;
        int n = 0;
        CScBaseNote* first = nullptr;
        CScBaseNote* last = nullptr;
        // Every number over a group of the nearest staff before any over a group of the staff beyond.
        for (int pass = 0; pass < 2 && n == 0; ++pass) {
            for (int figure : {5, 7, 9}) {
                if (FindOddGroupNearFigure(figure, markRect, pass == 1, &bar, &first, &last)) {
                    n = figure;
                    break;
                }
            }
        }
        AxVector<double> features;
        if (n == 0 || first->GetTupletCount() > 0 || !GetPieceFeatureVector(piece.image, features))
            return false;
        _AxANNRecogResults result = m_pClassifier->ClassifyAtStep(features, nNumberNetwork);
        // A face whose figures the network does not know: the text reader, asked for one character, says; not
        // for a 5, which it reads in an s as well.
        if (GetTupletNumberOfClass(result.nClassID) != n && (n == 5 || ReadSingleFigure(piece) != n))
            return false;
        // The bare digit of the number, whichever of its forms the network named.
        result.nClassID = kTupletDigitClasses[n - 2];
        return DisplayUnknownTuplets(piece, result);
    };
    QList<int> consumed;
    for (int index : qAsConst(m_TextPieces)) {
        if (index >= 0 && index < m_pieces.size() && makesTuplet(m_pieces.at(index)))
            consumed.append(index);
    }
    while (!consumed.isEmpty()) {
        const int index = consumed.takeFirst();
        RemoveBitmapPieceRemapped(index, {&consumed, &m_TextPieces});
    }
    // The engine takes a figure standing apart for a word of its text areas, which it often cannot read: the
    // figure is cut from the page there.
    if (!m_pServices || m_pServices->pageBitmap.isNull())
        return;
    for (const SemTextFragment& fragment : m_pServices->textFragments) {
        const QByteArray text = fragment.text.trimmed();
        if (!(text.isEmpty() || text == "5" || text == "7" || text == "9"))
            continue;
        const int w = fragment.right - fragment.left;
        const int h = fragment.bottom - fragment.top;
        if (w <= 0 || h <= 0 || w > 3 * nSpace || h > 3 * nSpace)
            continue;
        SemBitmapPiece piece;
        piece.x = fragment.left;
        piece.y = fragment.top;
        piece.image.Create(w, h, 1);
        piece.image.SetPaletteColor(0, 0, 0, 0);
        piece.image.SetPaletteColor(1, 255, 255, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                piece.image.SetPixelIndex(
                    x, y, m_pServices->GetPagePixel(fragment.top + y, fragment.left + x) ? 0 : 1);
        makesTuplet(piece);
    }
}

int CLoadSem::ReadSingleFigure(const SemBitmapPiece& piece)
{
    if (!m_bTextRecognition || !m_pTextReader || !m_pTextReader->IsReady())
        return 0;
    // The piece on paper of a staff space's margin, as a printed figure stands.
    const int w = piece.image.GetWidth();
    const int h = piece.image.GetHeight();
    const int margin = qMax(4, h / 2);
    QImage picture(w + 2 * margin, h + 2 * margin, QImage::Format_Grayscale8);
    if (picture.isNull())
        return 0;
    picture.fill(255);
    for (int y = 0; y < h; ++y) {
        uchar* row = picture.scanLine(margin + y);
        for (int x = 0; x < w; ++x) {
            if (piece.image.GetPixelIndex(x, y) == 0)
                row[margin + x] = 0;
        }
    }
    picture.setDotsPerMeterX(m_nResolutionX > 0 ? qRound(m_nResolutionX * 39.37) : 11811);
    picture.setDotsPerMeterY(picture.dotsPerMeterX());
    m_pTextReader->SetPageSegMode(OcrTextReader::kSegSingleChar);
    const bool bSet = m_pTextReader->SetPicture(picture, picture.rect());
    const QString text = bSet ? m_pTextReader->GetUTF8Text().trimmed() : QString();
    m_pTextReader->SetPageSegMode(OcrTextReader::kSegSingleBlock);
    bool bNumber = false;
    const int n = text.size() == 1 ? text.toInt(&bNumber) : 0;
    return bNumber ? n : 0;
}

bool CLoadSem::PlaceFigureReadAsBracket(const SemBitmapPiece& piece, _AxANNRecogResults result)
{
    const int n = ReadSingleFigure(piece);
    if (n < 2 || n > 9)
        return false;
    // The text reader reads a fingering, or a letter's stroke, as a digit as readily: only a figure over a
    // beam of just its number of notes of one value, chords alone, is that group's number.
    const CMRect markRect(piece.x - 2, piece.y, piece.x + piece.image.GetWidth() - 1 + 2,
                          piece.y + piece.image.GetHeight() - 1);
    CScSystemStaff* systemStaff = GetClosestStaffForTuplet(markRect, nullptr);
    bool high = false;
    CScBar* bar = systemStaff ? GetBarByMultiPointVoting(markRect, systemStaff, &high) : nullptr;
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    if (!bar || !FindOddGroupNearFigure(n, markRect, false, &bar, &first, &last))
        return false;
    result.nClassID = kTupletDigitClasses[n - 2];
    return DisplayUnknownTuplets(piece, result, n);
}

void CLoadSem::ReleaseTupletsInside(CScBaseNote* first, CScBaseNote* last)
{
    QList<CScBaseNote*> group;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        group.append(note);
        if (note == last)
            break;
    }
    QList<CScTuplet*> inside;
    for (CScBaseNote* note : group) {
        for (int k = 0; k < note->GetTupletCount(); ++k) {
            CScTuplet* tuplet = note->GetTuplet(static_cast<short>(k));
            if (tuplet && !inside.contains(tuplet) && group.contains(tuplet->GetFirstNote()) &&
                group.contains(tuplet->GetLastNote()))
                inside.append(tuplet);
        }
    }
    for (CScTuplet* tuplet : inside) {
        for (CScBaseNote* note : group)
            note->RemoveTuplet(tuplet);
        tuplet->Delete(false);
    }
}

void CLoadSem::FitTupletToMeter(CScTuplet* tuplet, CScBaseNote* first, CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!tuplet || !first || !column || tuplet->IsViewTwoNumber())
        return;
    const int n = tuplet->GetKindA();
    const int b = tuplet->GetKindB();
    // Only a number whose time the table halves (7 in the time of 4): 7 32nds fill a quarter as 7 in the
    // time of 8, which the page shows only by the meter. A tuplet takes the time of the count of its value
    // nearest its number; where the table's count is that (9 in the time of 8, 5 or 6 in the time of 4),
    // twice it is no reading of the figure, and a voice short of its meter lost a note elsewhere.
    if (n <= 4 || b <= 0 || b >= n || std::abs(2 * b - n) >= std::abs(b - n))
        return;
    const int nMeter = column->GetBarDuration();
    int nVoice = 0;
    for (CScBaseNote* note : VoiceNotes::VoiceChords(bar, first->GetVoice()))
        nVoice += note->GetDurationWithTuplets();
    int nGroup = 0;
    int nNotes = 0;
    for (CScBaseNote* note = tuplet->GetFirstNote(); note; note = NextInVoice(note)) {
        nGroup += note->GetDurationWithTuplets();
        ++nNotes;
        if (note == tuplet->GetLastNote())
            break;
    }
    // Twice the time: the voice gains what the group lasts now, and must then fill its bar, up to the tick
    // each note of the group loses to rounding (a 32nd of 7 in the time of 4 lasts 34 2/7 ticks).
    if (nMeter <= 0 || nGroup <= 0 || std::abs(nVoice + nGroup - nMeter) > nNotes)
        return;
    tuplet->SetKindB(static_cast<unsigned char>(2 * b));
    tuplet->UpdateLayout();
}

int CLoadSem::ScoreTupletCandidate(CScBaseNote* first, CScBaseNote* last, const CMRect& pageRect, int n)
{
    if (!first || !last)
        return 0;
    int score = 0;
    if (IsSameBeamGroup(first, last))
        score += 10;
    const int count = CountNotes(first, last);
    if (count == n)
        score += 5;
    // The length a number of n stands for outweighs the count of notes: a quarter and an eighth make a
    // triplet, an eighth, a quarter and an eighth do not.
    score += SpansTupletUnits(first, last, n) ? 6 : -6;
    if (HasUniformDurations(first, last, count))
        score += 5;
    const int middle = (NotePagePos(first).x() + NotePagePos(last).x()) / 2;
    const int d = std::abs(middle - (pageRect.left() + pageRect.right()) / 2);
    score += d < 50 ? 5 : d < 100 ? 3 : d < 200 ? 1 : 0;
    // Grace chords inside the group speak against it.
    for (CScBaseNote* note = first; note && note != last; note = note->GetNextNote(false, true, true)) {
        if (note->IsGrace())
            score -= 3;
    }
    return score;
}

bool CLoadSem::IsSameBeamGroup(CScBaseNote* first, CScBaseNote* last)
{
    if (!first || !last || !first->GetBeam())
        return false;
    CScBeam* beam = first->GetBeam();
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        if (note->GetBeam() != beam)
            return false;
        if (note == last)
            return true;
    }
    return false;
}

bool CLoadSem::HasUniformDurations(CScBaseNote* first, CScBaseNote* last, int count)
{
    if (!first || !last || count < 2)
        return false;
    const int d0 = WrittenTicks(first);
    if (d0 == 0)
        return false;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        if (std::abs(WrittenTicks(note) - d0) > d0 / 3)
            return false;
        if (note == last)
            break;
    }
    return true;
}

int CLoadSem::FindTupletNotesImproved(const QString& text, const CMRect& pageRect, CScBar* bar,
                                      CScBaseNote** ppFirst, CScBaseNote** ppLast)
{
    const int n = GetTupletNumber(text);
    if (n < 2 || n > 9) {
        qCDebug(lcRecognition) << "FindTupletNotesImproved: Invalid tuplet number:" << n;
        return 0;
    }
    if (!bar)
        return 0;
    const int x = (pageRect.left() + pageRect.right()) / 2 - GetBarOrigin(bar).x();
    auto* anchor = qobject_cast<CScBaseNote*>(bar->FindNoteAtPosX(x));
    if (!anchor)
        anchor = FirstNoteOfBar(bar);
    if (!anchor) {
        qCDebug(lcRecognition) << "FindTupletNotesImproved: No notes found in bar";
        return 0;
    }
    struct Candidate
    {
        CScBaseNote* first;
        CScBaseNote* last;
        int score;
    };
    QList<Candidate> candidates;
    // Runs through the anchor of n notes, and of fewer where longer notes fill the tuplet's length.
    for (int length = 2; length <= n; ++length) {
        for (int k = 0; k < length; ++k) {
            CScBaseNote* start = anchor;
            for (int back = 0; back < k; ++back) {
                CScBaseNote* prev = PrevInVoice(start);
                if (!prev)
                    break;
                start = prev;
            }
            CScBaseNote* end = start;
            int count = 1;
            while (count < length) {
                CScBaseNote* next = NextInVoice(end);
                if (!next || next->GetSuperBar() != bar)
                    break;
                end = next;
                ++count;
            }
            if (count == length && (length == n || SpansTupletUnits(start, end, n)))
                candidates.append({start, end, ScoreTupletCandidate(start, end, pageRect, n)});
        }
    }
    if (CScBeam* beam = anchor->GetBeam()) {
        CScBaseNote* start = anchor;
        while (PrevInVoice(start) && PrevInVoice(start)->GetBeam() == beam)
            start = PrevInVoice(start);
        int count = 0;
        CScBaseNote* end = start;
        for (CScBaseNote* note = start; note && note->GetBeam() == beam; note = NextInVoice(note)) {
            ++count;
            end = note;
        }
        if (count == n)
            candidates.append({start, end, ScoreTupletCandidate(start, end, pageRect, n) + 5});
    }
    if (candidates.isEmpty()) {
        qCDebug(lcRecognition) << "FindTupletNotesImproved: No valid candidate groups found";
        return 0;
    }
    // Between runs of equal weight the number tells by where it stands: over the middle of its group.
    const int centre = (pageRect.left() + pageRect.right()) / 2;
    auto offCentre = [centre](const Candidate& candidate) {
        return std::abs((NotePagePos(candidate.first).x() + NotePagePos(candidate.last).x()) / 2 - centre);
    };
    const Candidate* best = &candidates.first();
    for (const Candidate& candidate : candidates) {
        if (candidate.score > best->score ||
            (candidate.score == best->score && offCentre(candidate) < offCentre(*best)))
            best = &candidate;
    }
    if (best->score < 3) {
        qCDebug(lcRecognition) << "FindTupletNotesImproved: Best score" << best->score << "below threshold";
        return 0;
    }
    if (!StandsOverGroup(pageRect, best->first, best->last)) {
        qCDebug(lcRecognition) << "FindTupletNotesImproved: the number stands clear of the group";
        return 0;
    }
    *ppFirst = best->first;
    *ppLast = best->last;
    return CountNotes(best->first, best->last);
}

int CLoadSem::GetTupletNotesInRect(const CMRect& pageRect, CScBar* bar, CScBaseNote** ppFirst,
                                   CScBaseNote** ppLast)
{
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    int count = 0;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        const CMRect rect = NotePageRect(note);
        if (rect.left() < pageRect.left() || rect.right() > pageRect.right())
            continue;
        ++count;
        if (!first)
            first = note;
        last = note;
    }
    if (!first || !last || count < 2 || first == last)
        return 0;
    *ppFirst = first;
    *ppLast = last;
    return count;
}

namespace {

CScBaseNote* FirstNoteInside(CScBar* bar, const CMRect& rect, int margin)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!CLoadSem::IsNoteOrRest(sub))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        const CMRect page = NotePageRect(note);
        if (page.left() >= rect.left() - margin && page.right() <= rect.right() + margin)
            return note;
    }
    return nullptr;
}

} // namespace

void CLoadSem::FindFirstNoteInRect(CScBar* bar, const CMRect& rect, CScBaseNote** ppNote)
{
    *ppNote = bar ? FirstNoteInside(bar, rect, 10) : nullptr;
}

bool CLoadSem::FindTimeStepInRect(CScBar* bar, const CMRect& rect, int* pT0, int* pT1)
{
    CScBaseNote* note = bar ? FirstNoteInside(bar, rect, 0) : nullptr;
    if (!note || !note->GetNextObject())
        return false;
    *pT0 = note->GetTimePosition();
    *pT1 = note->GetNextObject()->GetTimePosition();
    return true;
}

int CLoadSem::GetTupletNotesRelation(const QString& text, const CMRect& pageRect, CScBar* bar,
                                     CScBaseNote** ppFirst, CScBaseNote** ppLast)
{
    if (!bar)
        return 0;
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    const int n = parts.size() < 2 ? text.toInt() : parts.at(0).toInt();
    CMRect search = pageRect;
    if (n % 2 == 0)
        search.adjust(-40, 0, 40, 0);
    CScBaseNote* reference = nullptr;
    FindFirstNoteInRect(bar, search, &reference);
    int t0 = 0;
    int t1 = 0;
    if (!reference || !FindTimeStepInRect(bar, search, &t0, &t1))
        return 0;
    const int step = t1 - t0;
    const int start = qMax(0, reference->GetTimePosition() - ((n - 1) / 2) * step);
    const int end = start + step * n;
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    int taken = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub && taken < n; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub))
            continue;
        const int t = sub->GetTimePosition();
        if (t < start || t > end)
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (!first)
            first = note;
        last = note;
        ++taken;
    }
    if (!first || !last || taken < 2 || first == last)
        return 0;
    *ppFirst = first;
    *ppLast = last;
    return taken;
}

bool CLoadSem::ValidateTupletNoteCount(CScBaseNote* first, CScBaseNote* last, int n, int* pCount)
{
    if (!first || !last)
        return false;
    const int count = CountNotes(first, last);
    if (pCount)
        *pCount = count;
    qCDebug(lcRecognition) << "ValidateTupletNoteCount: expected=" << n << " actual=" << count;
    return count == n;
}

int CLoadSem::TryExpandTupletSearch(CScBaseNote* first, CScBaseNote* last, int n, CScBar* bar,
                                    const CMRect& pageRect, CScBaseNote** ppFirst, CScBaseNote** ppLast)
{
    if (!first || !last || !bar)
        return 0;
    *ppFirst = first;
    *ppLast = last;
    const int width = pageRect.right() - pageRect.left();
    const bool bounded = width >= 1;
    if (!bounded)
        qCDebug(lcRecognition)
            << "TryExpandTupletSearch: WARNING - invalid tuplet rect, using unbounded search";
    const int margin = bounded ? width / 10 : 50;
    auto inRange = [&](CScBaseNote* note) {
        const int x = NotePagePos(note).x();
        return !bounded || (x >= pageRect.left() - margin && x <= pageRect.right() + margin);
    };
    const int current = CountNotes(first, last);
    int needed = n - current;
    if (needed <= 0)
        return current;
    int before = 0;
    for (CScBaseNote* note = PrevInVoice(first); note && before < needed; note = PrevInVoice(note)) {
        if (note->GetSuperBar() != bar)
            break;
        if (!inRange(note)) {
            qCDebug(lcRecognition) << "TryExpandTupletSearch: Skipped note BEFORE, X="
                                   << NotePagePos(note).x();
            break;
        }
        *ppFirst = note;
        ++before;
    }
    needed -= before;
    int after = 0;
    for (CScBaseNote* note = NextInVoice(last); note && after < needed; note = NextInVoice(note)) {
        if (note->GetSuperBar() != bar || !inRange(note))
            break;
        *ppLast = note;
        ++after;
    }
    return current + before + after;
}

bool CLoadSem::ValidateTupletDuration(CScBaseNote* first, CScBaseNote* last, int n)
{
    if (!first || !last)
        return false;
    const int d0 = WrittenTicks(first);
    if (d0 == 0)
        return false;
    short total = 0;
    for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
        total = static_cast<short>(total + WrittenTicks(note));
        if (note == last)
            break;
    }
    const int expected = d0 * n;
    const bool valid = std::abs(total - expected) <= expected / 2;
    qCDebug(lcRecognition) << "ValidateTupletDuration: totalDuration=" << total
                           << " expectedDuration=" << expected << " valid=" << valid;
    return valid;
}

CScBaseNote* CLoadSem::FirstNoteOfBar(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (note && IsNoteOrRest(note) && !note->IsGrace())
            return note;
    }
    return nullptr;
}

CScBaseNote* CLoadSem::LastNoteOfBar(CScBar* bar)
{
    CScBaseNote* last = nullptr;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (note && IsNoteOrRest(note) && !note->IsGrace())
            last = note;
    }
    return last;
}

void CLoadSem::CollectTupletNote(CScBaseNote* note, const SEMChord& chord)
{
    // The ratio is packed with the actual count in the low half and the normal count in the high half;
    // a chord under no number carries 1 in the time of 1.
    const int actual = chord.nTupletTransform & 0xFFFF;
    const int normal = (chord.nTupletTransform >> 16) & 0xFFFF;
    if (!note || note->IsGrace() || chord.nTupleID < 0 || actual < 2 || normal < 1 || actual == normal ||
        actual > 16 || normal > 16)
        return;
    m_barTupletNotes.append(SemBarTupletNote{chord.nTupleID, actual, normal, note});
}

void CLoadSem::MakeBarTuplets(CScBar* bar)
{
    QList<SemBarTupletNote> collected;
    collected.swap(m_barTupletNotes);
    while (!collected.isEmpty()) {
        const SemBarTupletNote group = collected.first();
        QList<CScBaseNote*> members;
        for (int i = collected.size() - 1; i >= 0; --i) {
            if (collected[i].nGroup == group.nGroup) {
                if (collected[i].pNote->GetSuperBar() == bar)
                    members.append(collected[i].pNote);
                collected.removeAt(i);
            }
        }
        if (members.size() < 2)
            continue;
        // The group's notes must follow one another in one voice: the first in time, then each next note of
        // its voice, none of them in a tuplet already.
        CScBaseNote* first = members.first();
        for (CScBaseNote* note : members)
            if (note->GetPosX() < first->GetPosX())
                first = note;
        CScBaseNote* last = first;
        int count = 1;
        bool run = first->GetTupletCount() == 0;
        while (run && count < members.size()) {
            CScBaseNote* next = NextInVoice(last);
            run = next && members.contains(next) && next->GetTupletCount() == 0;
            if (run) {
                last = next;
                ++count;
            }
        }
        CScPart* part = first->GetPart();
        if (!run || !part)
            continue;
        auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet));
        if (!tuplet)
            continue;
        tuplet->SetFirstNote(first);
        tuplet->SetLastNote(last);
        for (CScBaseNote* note = first; note; note = NextInVoice(note)) {
            note->AddTuplet(tuplet);
            if (note == last)
                break;
        }
        tuplet->SetKindA(static_cast<unsigned char>(group.nActual));
        tuplet->SetKindB(static_cast<unsigned char>(group.nNormal));
        tuplet->UpdateLayout();
        bar->UpdateLayout(first->GetVoice(), false);
    }
}
