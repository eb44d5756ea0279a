// Classified music symbols: each class of the symbol ranges becomes its score object in the bar nearest to
// the piece: clefs, one-accidental keys, rests, arpeggio lines, hairpins, octave lines, pedal marks, jump
// marks, chord symbols, voltas and the note marks of the chord or rest under or over the piece.
//
// Piece sizes are page-image pixels; they are measured in the engine's frame (sixteenths of the staff space)
// before they become model units, as positions are.

#include "recognition/builder/CLoadSem.h"

#include "recognition/builder/SemClassTables.h"
#include "recognition/diag/RecognitionLog.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

// The mark kinds a classified piece can give that another shape is taken for.
constexpr short kFermataKind = 18;
constexpr short kInvertedFermataKind = 19;
constexpr short kTurnKind = 38;
constexpr short kInvertedTurnKind = 39;
constexpr short kMordentKind = 45;
constexpr short kLongInvertedMordentKind = 46;

// The separate stretches of ink a column of the piece crosses.
int InkRunsInColumn(const CxImage& image, int x)
{
    int runs = 0;
    bool inInk = false;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const bool ink = image.GetPixelIndex(x, y) == 0;
        runs += ink && !inInk ? 1 : 0;
        inInk = ink;
    }
    return runs;
}

// The separate stretches of ink a row of the piece crosses.
int InkRunsInRow(const CxImage& image, int y)
{
    int runs = 0;
    bool inInk = false;
    for (int x = 0; x < image.GetWidth(); ++x) {
        const bool ink = image.GetPixelIndex(x, y) == 0;
        runs += ink && !inInk ? 1 : 0;
        inInk = ink;
    }
    return runs;
}

// A turn curls at both ends: the columns a quarter of its width in from either side cross its ink twice.
// The stretch of a slur or tie that stems, heads and lines cut out is one stroke, which the tree takes for a
// turn all the same, and crosses them once.
bool ShowsTheCurlsOfATurn(const CxImage& image)
{
    const int width = image.GetWidth();
    return width >= 4 && InkRunsInColumn(image, width / 4) >= 2 &&
           InkRunsInColumn(image, width - 1 - width / 4) >= 2;
}

// A mordent is a zigzag: its middle row crosses the strokes three times or more (four for the plain one,
// three with the lower one's stroke through it, six or seven for the long one).
bool ShowsTheZigzagOfAMordent(const CxImage& image)
{
    return image.GetHeight() >= 4 && InkRunsInRow(image, image.GetHeight() / 2) >= 3;
}

// The marks the piece shows, the ones its class names where its ink fits them: a fermata's arc spans some
// two and a half staff spaces, while a slur's arc the tree takes for one spans a bar or more; a turn shows
// its curls; a mordent shows its zigzag, where the tree also takes a circumflex of the words or a bold
// letter for one. None for a piece that is none of them.
QList<short> ReadMarkKinds(const SemSymbolClass& row, const SemBitmapPiece& piece, int nWidth, int nSpace)
{
    QList<short> kinds;
    for (int k = 0; k < row.nKindCount; ++k)
        kinds.append(row.kinds[k]);
    const short kind = kinds.value(0);
    if ((kind == kFermataKind || kind == kInvertedFermataKind) && nWidth > 4 * nSpace)
        return {};
    if ((kind == kTurnKind || kind == kInvertedTurnKind) && !ShowsTheCurlsOfATurn(piece.image))
        return {};
    if ((kind == kMordentKind || kind == kLongInvertedMordentKind) && !ShowsTheZigzagOfAMordent(piece.image))
        return {};
    return kinds;
}

// Whether the note holds a mark of the kind already: the engine and the piece classifier read the same
// fermata over a chord, and the page has one.
bool HoldsMarkOfKind(CScBaseNote* note, short kind)
{
    for (CScNoteMarkMsg* mark : note->GetNoteMarks()) {
        if (mark->GetKind() == kind)
            return true;
    }
    return false;
}

// The last bar of the system staff, from the start bar on, whose page x does not lie right of the limit.
CScBar* EndBarWithin(CScBar* start, int limit)
{
    CScBar* end = start;
    for (CScBar* bar = start->GetNextBar(); bar && bar->GetSuperSystemStaff() == start->GetSuperSystemStaff();
         bar = bar->GetNextBar()) {
        if (CLoadSem::GetBarOrigin(bar).x() > limit)
            break;
        end = bar;
    }
    return end;
}

// The extra y of a pedal mark below its piece corner, by the shape the class adds to the pedal sign
// (w: the piece width in model units).
int PedalExtraY(int nClass, int w)
{
    switch (nClass) {
    case 428:
    case 440:
        return 10;
    case 431:
    case 436:
        return w / 3;
    case 432:
        return 2 * w / 5;
    case 433:
    case 438:
        return w / 4;
    case 434:
        return 2 * w / 3;
    case 435:
    case 437:
    case 439:
        return w / 2;
    default:
        return 0;
    }
}

bool IsSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
           c == QLatin1Char(';') || c == QLatin1Char(':');
}

} // namespace

int CLoadSem::ScaleByStaffSpaceOf(int nStaff, int nHundredths) const
{
    // Engine units are sixteenths of the page's staff space; a staff's own space is a quarter of its size.
    int space = 16;
    const SEMPage* page = EnginePage();
    if (page && page->pSystems && page->nSystemCount > 0 && page->pSystems[0].pStaves &&
        nStaff < page->pSystems[0].nStaffCount && nStaff >= 0 &&
        page->pSystems[0].pStaves[nStaff].nStaffSize > 0)
        space = page->pSystems[0].pStaves[nStaff].nStaffSize / 4;
    return space * nHundredths / 100;
}

int CLoadSem::SourceLengthToEngine(int nPixels) const
{
    const SEMPage* page = EnginePage();
    if (!page || page->nSpacing <= 0)
        return nPixels;
    return static_cast<int>(static_cast<long long>(nPixels) * 16384 / page->nSpacing);
}

bool CLoadSem::MoveToStaffBelow(CScBar** pBar, CMPoint* pRelative, int nPieceWidthModel)
{
    CScBar* bar = *pBar;
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    if (!system || !systemStaff)
        return false;
    CScBar* start = nullptr;
    if (systemStaff == system->GetLastVisibleSystemStaff()) {
        CScSystem* next = system->GetNextSystemInPage();
        CScSystemStaff* first = next ? next->GetFirstVisibleSystemStaff() : nullptr;
        start = first ? first->GetFirstBar() : nullptr;
    } else {
        CScSystemStaff* next = systemStaff->GetNextVisibleSystemStaff();
        start = next ? next->GetFirstBar() : nullptr;
    }
    if (!start)
        return false;
    const CMPoint origin = GetBarOrigin(bar);
    // The staff below is walked only as far as its system reaches: a staff's bars run on through the later
    // systems, whose columns may start as near the piece. Where no bar of the staff below starts within three
    // piece widths (the next system's columns differ from this one's), the bar over the piece's column takes it.
    const int pieceX = origin.x() + pRelative->x();
    CScSystemStaff* below = start->GetSuperSystemStaff();
    CScBar* work = nullptr;
    CScBar* under = start;
    for (CScBar* candidate = start; candidate && candidate->GetSuperSystemStaff() == below;
         candidate = candidate->GetNextBar()) {
        const int x = GetBarOrigin(candidate).x();
        if (std::abs(x - origin.x()) <= 3 * nPieceWidthModel) {
            work = candidate;
            break;
        }
        if (x <= pieceX)
            under = candidate;
    }
    if (!work)
        work = under;
    const CMPoint workOrigin = GetBarOrigin(work);
    *pRelative =
        CMPoint(pRelative->x() + origin.x() - workOrigin.x(), pRelative->y() + origin.y() - workOrigin.y());
    *pBar = work;
    return true;
}

CScBaseNote* CLoadSem::FindNoteNearPiece(CScBar* bar, CMPoint relative, int* pPlacement)
{
    CScBaseNote* first = FirstNoteOfBar(bar);
    if (!first)
        return nullptr;
    const int threshold = PixelToModel(ScaleByStaffSpaceOf(0, 155));
    const auto near = [&](CScBaseNote* note) { return std::abs(note->GetPosX() - relative.x()) < threshold; };
    // The bar's first voice is searched first: its notes carry most marks, and where two voices share a column
    // the mark goes to that voice's note. The walk stays in the bar: the bar's last note may be another
    // voice's, and a walk that never met it would run on through later bars and systems and hand the mark to
    // a note that merely stands as far from its own bar's start. A mark by no note of that voice belongs to
    // the note of another voice it stands by.
    CScBaseNote* chosen = nullptr;
    for (CScBaseNote* note = first; note && !chosen; note = note->GetNextNote(false, true, false)) {
        if (near(note))
            chosen = note;
    }
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !chosen; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (note && IsNoteOrRest(note) && !note->IsGrace() && near(note))
            chosen = note;
    }
    if (chosen && pPlacement)
        *pPlacement = chosen->GetPosY() < relative.y() ? 1 : 0;
    return chosen;
}

bool CLoadSem::LoadClassifiedSymbol(CMPoint point, const SemBitmapPiece& piece, _AxANNRecogResults result)
{
    QPoint found;
    CScBar* bar = FindBarAtPixel(QPoint(point.x(), point.y()), &found, false);
    if (!bar)
        return false;
    CMPoint relative(found.x(), found.y());
    const int id = result.nClassID;
    const SemSymbolClass* row = FindSymbolClass(id);
    if (!row)
        return false;
    const int width = PixelToModel(SourceLengthToEngine(piece.image.GetWidth()));
    const int staffHeight = GetStaffHeightPt();
    qCDebug(lcRecognition) << "LoadClassifiedSymbol: class" << id << "score" << result.dScore;

    switch (row->action) {
    case SemSymbolAction::None:
        return false;
    case SemSymbolAction::Arpeggio: {
        auto* arpeggio = new CScArpeggioMsg(bar);
        arpeggio->SetPosX(relative.x());
        arpeggio->SetPosY(relative.y());
        arpeggio->SetWidth(0);
        arpeggio->SetHeight(static_cast<short>(ScaleByStaffHeight(piece.image.GetHeight())));
        bar->AddSubObject(arpeggio);
        return true;
    }
    case SemSymbolAction::Clef: {
        auto* clef = new CScClefMsg(bar);
        clef->SetClefType(static_cast<unsigned char>(row->nValue));
        clef->SetStaffLineKind(static_cast<char>(bar->GetStaffLineKind()));
        clef->SetClefSize(75);
        clef->SetPosX(relative.x());
        clef->SetPosY(relative.y());
        bar->AddSubObject(clef);
        return true;
    }
    case SemSymbolAction::KeySign: {
        auto* key = new CScKeySignMsg(bar);
        key->SetKey(static_cast<unsigned char>(row->nValue), 1);
        key->SetPosX(relative.x());
        key->SetPosY(relative.y());
        bar->AddSubObject(key);
        return true;
    }
    case SemSymbolAction::Rest: {
        // A rest stands on its staff, at most a few spaces beside its lines (the bar's y origin is the bottom
        // line, the top line 4 spaces above). A piece far from every staff (a title's "l" or "i") is no rest:
        // taking it would add time to a bar and take the letter from the text passes.
        if (relative.y() < -7 * staffHeight || relative.y() > 2 * staffHeight)
            return false;
        // A quarter rest and every shorter one reach over more than a staff space. A piece no taller than
        // one space is what the staff lines cut out of a slur, tie or stem between two lines, and a chain of
        // such pieces along a curve would each add an eighth to the bar.
        const int height = PixelToModel(SourceLengthToEngine(piece.image.GetHeight()));
        if (row->nValue >= 3 && height < staffHeight * 5 / 4)
            return false;
        // No rest reaches over six spaces (the longest, a 128th, over some four and a half), nor is one eight
        // times as tall as wide. A piece that is both is a line: on a turned page the staves' ends cut a
        // system's closing bar line into the stretches between its staves, which the tree, weighing a piece's
        // shape and not its size, may take for an eighth rest.
        if (height > 6 * staffHeight && height > 8 * width)
            return false;
        // A quarter rest and every shorter one are half a space wide or wider (some four fifths in most
        // faces), and no rest with its dot is as wide as five spaces. A narrower piece is a stretch of a
        // stem, a bar line or a slur the staff lines cut apart, or a speck, on a noisy page; a far wider one
        // is a beam or a line.
        const int space = bar->GetLineSpace();
        if ((row->nValue >= 3 && 2 * width < space) || width > 5 * space)
            return false;
        // The engine hands on the ink of a rest it read as a piece too: a piece that meets the glyph of a rest
        // the bar already shows is that rest, read a second time. Its ink is taken as that rest's.
        const int inkBottom = relative.y() + height;
        const int inkRight = relative.x() + width;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* other = qobject_cast<CScRest*>(sub);
            if (!other)
                continue;
            const CMRect glyph = other->GetBoundRect();
            const int left = other->GetPosX() + glyph.left();
            const int top = other->GetPosY() + glyph.top();
            if (left <= inkRight && relative.x() <= left + glyph.Width() - 1 && top <= inkBottom &&
                relative.y() <= top + glyph.Height() - 1)
                return true;
        }
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(static_cast<unsigned char>(row->nValue),
                              static_cast<unsigned char>(row->nDots));
        if (row->nDots > 0) {
            CScScoreHeadSpacing* spacing = m_pScore ? m_pScore->GetHeadSpacing() : nullptr;
            const int gap = spacing ? spacing->GetGapNoteAndDot() : 0;
            rest->SetDotPosX(static_cast<short>(staffHeight + staffHeight / 4 * gap));
        }
        rest->SetPosX(relative.x());
        bar->AddSubObject(rest);
        // The piece's place is its ink's top left corner, while the score hangs a rest's glyph from the rest's
        // own place (an eighth rest's glyph ends a space above it): the rest stands where its glyph's middle
        // meets the middle of the ink.
        rest->SetPosY(relative.y() + height / 2 - rest->GetBoundRect().CenterPoint().y());
        return true;
    }
    case SemSymbolAction::NoteMarks:
    case SemSymbolAction::Bowing: {
        const QList<short> kinds = ReadMarkKinds(*row, piece, width, bar->GetLineSpace());
        if (row->nKindCount > 0 && kinds.isEmpty())
            return false;
        CScBar* work = bar;
        if (row->bStaffBelow && relative.y() >= 0 && !MoveToStaffBelow(&work, &relative, width))
            return false;
        int placement = 0;
        CScBaseNote* note = FindNoteNearPiece(work, relative, &placement);
        if (!note)
            return false;
        // An accent read over a half note stays an accent: a staccato put in its place would be a mark the
        // page does not print, and accented half notes are common.
        // A bowing's kinds alternate and repeat ("up, down, up"); any other mark is on the note once.
        for (const short kind : kinds) {
            if (row->action == SemSymbolAction::Bowing || !HoldsMarkOfKind(note, kind))
                AddNoteMark(note, kind, placement);
        }
        return true;
    }
    case SemSymbolAction::Hairpin: {
        auto* hairpin = new CScCrescendoMsg(bar);
        hairpin->SetPosX(relative.x());
        hairpin->SetPosY(relative.y());
        CScBar* end = EndBarWithin(bar, relative.x() + width + GetBarOrigin(bar).x());
        hairpin->SetClosed(false);
        hairpin->SetInversed(row->nValue != 0);
        hairpin->SetInterBarNum(end->GetBarNo() - bar->GetBarNo());
        hairpin->SetEndPoint(
            end, CMPoint(relative.x() + 4 * width / 3 + bar->GetPosX() - end->GetPosX(), hairpin->GetPosY()));
        hairpin->SetGapWidth(static_cast<short>((hairpin->GetLineSpace() + 1) / 2));
        bar->AddSubObject(hairpin);
        hairpin->CreateAliases(false);
        return true;
    }
    case SemSymbolAction::Chord:
        return m_bRecognizeChords && LoadChordSymbol(id, bar, relative);
    case SemSymbolAction::OctaveLine: {
        auto* line = new CSc8VABMsg(bar);
        line->SetKind(static_cast<unsigned char>(row->nValue));
        line->SetStickHeight(static_cast<short>(bar->GetLineSpace() * 1.5));
        line->SetPosX(relative.x());
        line->SetPosY(relative.y());
        bar->AddSubObject(line);
        line->CreateAliases(false);
        return true;
    }
    case SemSymbolAction::Volta:
        return LoadVolta(result, &piece, &relative, bar);
    case SemSymbolAction::Pedal: {
        const int y = relative.y() + 2 * staffHeight;
        QList<QPair<short, int>> marks; // kind, x
        if (id == 429)
            marks = {{3, relative.x()}, {2, relative.x() + 7 * width / 10 + 2}};
        else if (id == 430)
            marks = {{2, relative.x()}, {3, relative.x() + 5 * width / 14 + 2}};
        else
            marks = {{3, relative.x()}};
        for (const QPair<short, int>& m : marks) {
            auto* mark = new CScSingleMarkMsg(bar);
            mark->SetKind(m.first);
            mark->SetPosX(m.second);
            mark->SetPosY(id == 429 || id == 430 ? y : y + PedalExtraY(id, width));
            bar->AddSubObject(mark);
        }
        return true;
    }
    case SemSymbolAction::PedalStar: {
        auto* mark = new CScSingleMarkMsg(bar);
        mark->SetKind(CScSingleMarkMsg::kPedalRelease);
        mark->SetPosX(relative.x());
        mark->SetPosY(relative.y() + 15);
        bar->AddSubObject(mark);
        return true;
    }
    case SemSymbolAction::JumpMark: {
        CScGuideBar* column = bar->GetSuperGuideBar();
        if (!column)
            return false;
        CScCodaMsg mark(column);
        mark.SetFontName(TextFontFamily());
        mark.SetFontSize(16);
        mark.SetFontStyle(0);
        mark.SetSymbolBased(true);
        mark.SetRelatived(false);
        mark.SetUnDrawed(false);
        switch (id) {
        case 441:
            mark.SetCodaKind(CScCodaMsg::kSegno);
            mark.SetSymbolKind(3);
            break;
        case 442:
            mark.SetCodaKind(CScCodaMsg::kCoda);
            mark.SetSymbolKind(1);
            break;
        case 443:
            mark.SetLabelStr(CMString(QStringLiteral("To")));
            mark.SetLeft(40);
            mark.SetTop(3);
            mark.SetCodaKind(CScCodaMsg::kToCoda);
            mark.SetSymbolKind(1);
            mark.SetSymbolBased(false);
            break;
        default:
            mark.SetLabelStr(CMString(QStringLiteral("Coda")));
            mark.SetLeft(40);
            mark.SetTop(0);
            mark.SetCodaKind(CScCodaMsg::kCoda);
            mark.SetSymbolKind(1);
            break;
        }
        return mark.AddToColumn(bar) != nullptr;
    }
    }
    return false;
}

bool CLoadSem::LoadChordSymbol(int nClass, CScBar* bar, CMPoint relative)
{
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    if (!system)
        return false;
    if (relative.y() > 0 && bar->GetSuperSystemStaff() == system->GetLastVisibleSystemStaff() &&
        !system->GetNextSystemInPage())
        return false;
    if (std::abs(relative.y()) > PixelToModel(ScaleByStaffSpaceOf(0, 1500)))
        return false;
    // A class printed without its root names no chord this piece could stand for.
    const SemChordClass* row = FindChordClass(nClass);
    if (!row || !row->cRoot)
        return false;
    auto* chord = new CScChordSymbolMsg(bar);
    chord->SetFlag8(true);
    chord->SetPosX(relative.x());
    chord->SetPosY(relative.y());
    chord->SetRootKeyChar(row->cRoot);
    chord->SetRootAcci(row->nAccidental);
    chord->SetSuffixString(CMString(QString::fromLatin1(row->pszSuffix)));
    bar->AddSubObject(chord);
    return true;
}

QString CLoadSem::CleanVoltaLabel(const QString& text)
{
    QString cleaned;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
            c == QLatin1Char(' ') || c == QLatin1Char(';') || c == QLatin1Char(':')) {
            cleaned += c;
        } else if (c == QLatin1Char('i') || c == QLatin1Char('I') || c == QLatin1Char('l')) {
            // A stroke read as a letter is a one where it stands apart from other letters: beside a
            // separator, or alone in the text (an ending printed "1" without its stop).
            const bool before = i > 0 && IsSeparator(text.at(i - 1));
            const bool after = i + 1 < text.size() && IsSeparator(text.at(i + 1));
            if (before || after || text.size() == 1)
                cleaned += QLatin1Char('1');
        }
    }
    return cleaned.trimmed();
}

QString CLoadSem::ReadVoltaLabel(const CMRect& searchRect, int* pPassMask) const
{
    if (pPassMask)
        *pPassMask = 0;
    QString raw;
    if (m_pServices) {
        for (const SemTextFragment& fragment : m_pServices->textFragments) {
            if (fragment.text.isEmpty())
                continue;
            if (fragment.left + 2 >= searchRect.left() && fragment.top + 2 >= searchRect.top() &&
                fragment.right - 2 <= searchRect.right() && fragment.bottom - 2 <= searchRect.bottom())
                raw += QString::fromLatin1(fragment.text);
        }
    }
    const QString cleaned = CleanVoltaLabel(raw);
    if (cleaned.isEmpty())
        return QString();
    static const QRegularExpression numberPattern(QStringLiteral("(\\d{1,2})"));
    QList<int> numbers;
    QRegularExpressionMatchIterator it = numberPattern.globalMatch(cleaned);
    while (it.hasNext()) {
        const int n = it.next().captured(1).toInt();
        if (n >= 1 && n <= 32)
            numbers.append(n);
    }
    if (numbers.isEmpty())
        return QString();
    const bool range = cleaned.contains(QLatin1Char('-')) && numbers.size() >= 2;
    const int low = qMin(numbers.first(), numbers.last());
    const int high = qMax(numbers.first(), numbers.last());
    quint32 mask = 0;
    if (range) {
        for (int n = low; n <= high; ++n)
            mask |= 1u << (n - 1);
    } else {
        for (int n : numbers)
            mask |= 1u << (n - 1);
    }
    if (pPassMask)
        *pPassMask = static_cast<int>(mask);
    if (range)
        return QString::number(low) + QLatin1Char('-') + QString::number(high) + QLatin1Char('.');
    QStringList parts;
    for (int n : numbers)
        parts.append(QString::number(n));
    return parts.join(QLatin1Char(',')) + QLatin1Char('.');
}

bool CLoadSem::LoadVolta(_AxANNRecogResults /*result*/, const SemBitmapPiece* piece, CMPoint* relativePoint,
                         CScBar* bar)
{
    if (!piece || !bar || !relativePoint)
        return false;
    CMRect search(piece->x, piece->y, piece->x + piece->image.GetWidth(),
                  piece->y + piece->image.GetHeight());
    search.InflateRect(4, 2);
    int mask = 0;
    const QString label = ReadVoltaLabel(search, &mask);
    if (label.isEmpty() || mask == 0)
        return false;
    auto* ending = new CScEndingMsg(bar);
    ending->SetLabel(label);
    ending->SetLineType(0);
    ending->SetFont(TextFontFamily(), 14, 0);
    ending->SetVerses(mask);
    const int width = PixelToModel(SourceLengthToEngine(piece->image.GetWidth()));
    CScBar* end = EndBarWithin(bar, relativePoint->x() + width + GetBarOrigin(bar).x());
    ending->SetInterBarNum(end->GetBarNo() - bar->GetBarNo());
    ending->SetPosX(relativePoint->x());
    ending->SetPosY(relativePoint->y());
    bar->AddSubObject(ending);
    ending->CreateAliases(false);
    ending->UpdateGuideBarVerses();
    return true;
}
