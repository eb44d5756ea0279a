#include "recognition/corpus/CorpusCheck.h"

#include "platform/imaging/CxImage.h"
#include "recognition/builder/CLoadSem.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/strings/StringTables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

const char* const kSymbolClasses[] = {
    "staff", "head", "head_step", "rest", "clef",   "accidental", "keysig",     "timesig", "barline", "beam",
    "flag",  "dot",  "tuplet",    "tie",  "lyrics", "text",       "instrument", "tempo",   "dynamic"};

// The engine reports its own class names; the check compares these.
QString ClassOfTruth(const QString& engraverClass)
{
    if (engraverClass == QLatin1String("Note"))
        return QStringLiteral("head");
    if (engraverClass == QLatin1String("Rest"))
        return QStringLiteral("rest");
    if (engraverClass == QLatin1String("Clef"))
        return QStringLiteral("clef");
    if (engraverClass == QLatin1String("Accidental"))
        return QStringLiteral("accidental");
    if (engraverClass == QLatin1String("KeySig"))
        return QStringLiteral("keysig");
    if (engraverClass == QLatin1String("TimeSig"))
        return QStringLiteral("timesig");
    if (engraverClass == QLatin1String("Beam"))
        return QStringLiteral("beam");
    if (engraverClass == QLatin1String("Hook"))
        return QStringLiteral("flag");
    if (engraverClass == QLatin1String("NoteDot"))
        return QStringLiteral("dot");
    if (engraverClass == QLatin1String("Tuplet"))
        return QStringLiteral("tuplet");
    if (engraverClass == QLatin1String("TieSegment"))
        return QStringLiteral("tie");
    if (engraverClass == QLatin1String("Lyrics"))
        return QStringLiteral("lyrics");
    // Texts set to a staff or a system ("dolce", "rit.", "Ped.") are printed words as a page's texts are,
    // and read as such.
    if (engraverClass == QLatin1String("Text") || engraverClass == QLatin1String("StaffText") ||
        engraverClass == QLatin1String("SystemText"))
        return QStringLiteral("text");
    if (engraverClass == QLatin1String("InstrumentName"))
        return QStringLiteral("instrument");
    if (engraverClass == QLatin1String("Tempo"))
        return QStringLiteral("tempo");
    if (engraverClass == QLatin1String("Dynamic"))
        return QStringLiteral("dynamic");
    return QString();
}

bool ReadBox(const QJsonValue& value, TruthSymbol* pSymbol)
{
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!a[i].isDouble() || !std::isfinite(a[i].toDouble()))
            return false;
    }
    pSymbol->x0 = std::min(a[0].toDouble(), a[2].toDouble());
    pSymbol->y0 = std::min(a[1].toDouble(), a[3].toDouble());
    pSymbol->x1 = std::max(a[0].toDouble(), a[2].toDouble());
    pSymbol->y1 = std::max(a[1].toDouble(), a[3].toDouble());
    return true;
}

// The truth staff whose middle line lies nearest to a point, -1 when the page has none.
int NearestTruthStaff(const PageTruth& truth, double x, double y)
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < truth.staves.size(); ++i) {
        const double d = std::fabs(truth.staves[i].MiddleLine().YAt(x) - y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

double StaffSpaceNear(const PageTruth& truth, double x, double y)
{
    const int staff = NearestTruthStaff(truth, x, y);
    if (staff >= 0 && truth.staves[staff].dSpace > 0)
        return truth.staves[staff].dSpace;
    return truth.nDpi > 0 ? truth.nDpi / 300.0 * 20.0 : 20.0;
}

// Half staff spaces below the top line of the nearest truth staff (a one-line staff counts its line as the
// middle line).
int TruthStep(const PageTruth& truth, double x, double y, int* pStaff)
{
    const int staff = NearestTruthStaff(truth, x, y);
    *pStaff = staff;
    if (staff < 0 || truth.staves[staff].dSpace <= 0)
        return 0;
    const TruthStaff& s = truth.staves[staff];
    const double top = s.MiddleLine().YAt(x) - 2 * s.dSpace;
    return static_cast<int>(std::lround((y - top) / (s.dSpace / 2)));
}

// Boxes of one signature (the accidentals of a key, the digits of a time) lie side by side on one staff:
// a box within a staff space (or the given spaces) of the group's edge on the same staff joins it.
QVector<TruthSymbol> GroupSignatureBoxes(const PageTruth& truth, QVector<TruthSymbol> boxes, double dGapSpaces = 1)
{
    std::sort(boxes.begin(), boxes.end(),
              [](const TruthSymbol& a, const TruthSymbol& b) { return a.x0 < b.x0; });
    QVector<TruthSymbol> groups;
    QVector<int> groupStaves;
    for (const TruthSymbol& box : boxes) {
        const double cx = (box.x0 + box.x1) / 2;
        const double cy = (box.y0 + box.y1) / 2;
        const int staff = NearestTruthStaff(truth, cx, cy);
        const double space = StaffSpaceNear(truth, cx, cy) * dGapSpaces;
        bool joined = false;
        for (int g = 0; g < groups.size(); ++g) {
            if (groupStaves[g] == staff && box.x0 <= groups[g].x1 + space && box.x1 >= groups[g].x0 - space) {
                groups[g].x0 = std::min(groups[g].x0, box.x0);
                groups[g].y0 = std::min(groups[g].y0, box.y0);
                groups[g].x1 = std::max(groups[g].x1, box.x1);
                groups[g].y1 = std::max(groups[g].y1, box.y1);
                joined = true;
                break;
            }
        }
        if (!joined) {
            groups.append(box);
            groupStaves.append(staff);
        }
    }
    return groups;
}

// A cautionary accidental prints its sign between brackets, and the truth boxes each bracket apart from the
// sign, all three of its class; a reader sees one accidental. A box narrower than half a space (most signs are
// wider, a natural about two thirds of a space, a bracket less than half) that stands within a quarter space
// beside a wider box of the class, its middle row inside that box's height, is a bracket and joins the sign.
// Some faces print a natural narrower than half a space: a box between two such narrow boxes, one close on
// either side and each no wider than it, is a sign between its brackets all the same (a chord's natural
// beside a sharp has a neighbour on one side only).
QVector<TruthSymbol> JoinAccidentalBrackets(const PageTruth& truth, const QVector<TruthSymbol>& boxes)
{
    QVector<TruthSymbol> joined;
    QVector<int> signOf(boxes.size(), -1);
    auto spaceAt = [&](const TruthSymbol& box) {
        return StaffSpaceNear(truth, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
    };
    // The box of the class nearest beside box i, within a quarter space, with i's middle row inside its
    // height and at least minWidth wide (-1 for none); with bRightOnly, only right of i.
    auto besideOf = [&](int i, double minWidth, bool bRightOnly) {
        const TruthSymbol& box = boxes[i];
        const double middle = (box.y0 + box.y1) / 2;
        double bestGap = spaceAt(box) / 4;
        int best = -1;
        for (int k = 0; k < boxes.size(); ++k) {
            const TruthSymbol& sign = boxes[k];
            if (k == i || sign.x1 - sign.x0 < minWidth || middle < sign.y0 || middle > sign.y1)
                continue;
            if (bRightOnly && sign.x0 < (box.x0 + box.x1) / 2)
                continue;
            const double gap = std::min(std::fabs(box.x0 - sign.x1), std::fabs(sign.x0 - box.x1));
            if (gap < bestGap) {
                bestGap = gap;
                best = k;
            }
        }
        return best;
    };
    for (int i = 0; i < boxes.size(); ++i) {
        const TruthSymbol& box = boxes[i];
        const double space = spaceAt(box);
        if (box.x1 - box.x0 < space / 2)
            signOf[i] = besideOf(i, space / 2, false);
    }
    for (int i = 0; i < boxes.size(); ++i) {
        const TruthSymbol& box = boxes[i];
        const double space = spaceAt(box);
        const double width = box.x1 - box.x0;
        if (signOf[i] >= 0 || width >= space / 2)
            continue;
        // i as the left bracket: the sign right of it, and a right bracket right of the sign.
        const int sign = besideOf(i, width, true);
        if (sign < 0 || signOf[sign] >= 0)
            continue;
        const TruthSymbol& middle = boxes[sign];
        int right = -1;
        for (int j = 0; j < boxes.size() && right < 0; ++j) {
            const TruthSymbol& closing = boxes[j];
            const double closingWidth = closing.x1 - closing.x0;
            const double row = (closing.y0 + closing.y1) / 2;
            if (j != i && j != sign && signOf[j] < 0 && closingWidth < space / 2 &&
                closingWidth <= middle.x1 - middle.x0 && row >= middle.y0 && row <= middle.y1 &&
                closing.x0 >= (middle.x0 + middle.x1) / 2 && std::fabs(closing.x0 - middle.x1) < space / 4)
                right = j;
        }
        if (right < 0)
            continue;
        signOf[i] = sign;
        signOf[right] = sign;
    }
    QVector<TruthSymbol> grown = boxes;
    for (int i = 0; i < boxes.size(); ++i) {
        if (signOf[i] < 0)
            continue;
        TruthSymbol& sign = grown[signOf[i]];
        sign.x0 = std::min(sign.x0, boxes[i].x0);
        sign.y0 = std::min(sign.y0, boxes[i].y0);
        sign.x1 = std::max(sign.x1, boxes[i].x1);
        sign.y1 = std::max(sign.y1, boxes[i].y1);
    }
    for (int i = 0; i < grown.size(); ++i) {
        if (signOf[i] < 0)
            joined.append(grown[i]);
    }
    return joined;
}

// Whether the score prints the bar's time signature at its start, the bar before being given (the staff's last
// bar of the system above at a system's start). The score prints times where the column's time changes, in
// every staff: a staff whose printed time differs from the column's (3/2 over 9/4) shows no change of its
// own when it takes the column's time over in the bars after.
bool TimeShownAt(CScBar* bar, CScBar* before)
{
    auto* time = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
    if (!time)
        return false;
    if (bar->GetBarNo() == 0)
        return time->IsRecognizedTimeSignature();
    auto* previousTime = before ? qobject_cast<CScTimeSignMsg*>(before->GetTimeSign()) : nullptr;
    // A short bar the builder fitted to its notes (a pick-up, the bar before a repeat) has a time of its own
    // that is not printed, nor is the return to the metre after it.
    const bool implicit = bar->GetImplicitBarType() != 0 || (before && before->GetImplicitBarType() != 0);
    if (!previousTime || implicit)
        return false;
    CScGuideBar* column = bar->GetSuperGuideBar();
    CScGuideBar* previousColumn = before->GetSuperGuideBar();
    if (!column || !previousColumn)
        return previousTime->GetTimeUp() != time->GetTimeUp() || previousTime->GetTimeDn() != time->GetTimeDn();
    return column->HasOtherTimeThan(*previousColumn);
}

// The height of the middle of a key's printed signs below the staff's bottom line (negative above): the
// signs stand on the steps the clef gives them, and a one-sharp treble key lies wholly in the staff's top
// half, more than half a space clear of the middle line.
int KeySignsMiddleY(unsigned char clef, unsigned char kind, int count, int lineSpace)
{
    const CMRect glyph = NoteGlyphBoxes::GetBox(NoteGlyphBoxes::AccidentalGlyph(kind), 4 * lineSpace);
    if (glyph.IsRectEmpty() || count <= 0)
        return -2 * lineSpace;
    int top = 0;
    int bottom = 0;
    for (int i = 0; i < std::min(count, 7); ++i) {
        const int y = CScKeySignMsg::GetAcciStep(clef, kind, i) * lineSpace / 2;
        top = i == 0 ? y + glyph.top() : std::min(top, y + glyph.top());
        bottom = i == 0 ? y + glyph.bottom() : std::max(bottom, y + glyph.bottom());
    }
    return (top + bottom) / 2;
}

// Maps the score's page back into page-image pixels: model units to engine units, then out of the engine's
// deskewed frame.
class PageBackMapping
{
public:
    PageBackMapping(const CLoadSem& builder, const SEMPage& page, CScPage* scorePage)
        : m_builder(builder), m_page(page), m_origin(scorePage ? scorePage->GetAbsolutePos() : CMPoint())
    {
        // The score draws its staves at a whole number of millimetres with a line space of whole model units,
        // the page printed them at its own size: a 6.8 mm staff drawn at 7 mm puts its bottom line some three
        // pixels below the printed one at 300 dpi. A point inside a staff is taken to the printed staff by the
        // ratio of the two spaces, from the top line where the builder places the staff. The printed space is
        // the first staff's, from which the builder chose the score's staff size; the engine units of a long
        // model span give their size in model units.
        const int span = 1 << 20;
        const int engineUnits = builder.ModelToPixel(span);
        const double lineSpace = builder.GetStaffHeight() / 4.0;
        const int printed = page.nSystemCount > 0 && page.pSystems && page.pSystems[0].nStaffCount > 0 &&
                                    page.pSystems[0].pStaves
                                ? page.pSystems[0].pStaves[0].nStaffSize
                                : 0;
        if (engineUnits > 0 && lineSpace > 0 && printed > 0)
            m_dStaffScale = printed / 4.0 * span / engineUnits / lineSpace;
    }
    // A point of the page outside any staff (texts, titles).
    void Map(CMPoint model, double* pX, double* pY) const { MapPoint(model.x(), model.y(), pX, pY); }
    // A point drawn in the staff whose top line stands at staffTop (model units).
    void MapInStaff(CMPoint model, int staffTop, double* pX, double* pY) const
    {
        const double y = staffTop + (model.y() - staffTop) * m_dStaffScale;
        MapPoint(model.x(), static_cast<int>(std::lround(y)), pX, pY);
    }

private:
    void MapPoint(int modelX, int modelY, double* pX, double* pY) const
    {
        int y = m_builder.ModelToPixel(modelY - m_origin.y());
        int x = m_builder.ModelToPixel(modelX - m_origin.x());
        MapToSourceImage(&y, &x, m_page.nSkewAngle, m_page.nRowOffset, m_page.nColOffset, m_page.nSpacing);
        // The mapping answers a pixel; the truth's coordinates are continuous, pixel c covering c .. c + 1.
        *pX = x + 0.5;
        *pY = y + 0.5;
    }

private:
    const CLoadSem& m_builder;
    const SEMPage& m_page;
    CMPoint m_origin;
    double m_dStaffScale = 1.0;
};

} // namespace

QVector<BuiltSymbol> CorpusCheck::CollectScoreSymbols(const CLoadSem& builder, const SEMPage& enginePage,
                                                      CScPage* page)
{
    QVector<BuiltSymbol> found;
    if (!page)
        return found;
    const PageBackMapping mapping(builder, enginePage, page);
    // Everything collected here is drawn in a staff: the top line of the staff at hand.
    int staffTop = 0;
    auto add = [&](const char* cls, CMPoint model, int step = 0) {
        BuiltSymbol symbol;
        symbol.cls = QString::fromLatin1(cls);
        mapping.MapInStaff(model, staffTop, &symbol.x, &symbol.y);
        symbol.nStep = step;
        found.append(symbol);
    };
    auto addClef = [&](CMPoint model, int clefType) {
        add("clef", model);
        found.last().kind = ClefKindOfType(clefType);
    };
    QSet<CScTuplet*> tuplets;
    QSet<CScTie*> ties;
    CScScore* score = page->GetScore();
    const CScScoreHeadView* view = score ? score->GetHeadView() : nullptr;
    const bool courtesyTimes = view && view->IsShowPreChangeTime();
    QSet<CScBeam*> beams;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            const int lineSpace = systemStaff->GetStaffHeightPt();
            const int half = std::max(1, lineSpace / 2);
            CScBar* previous = nullptr;
            // The clef in force where the previous bar ends: its opening one or the last change inside it.
            int clefInForce = 0;
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                const CMPoint origin = CLoadSem::GetBarOrigin(bar);
                staffTop = origin.y() - 4 * lineSpace;
                CScGuideBar* column = bar->GetSuperGuideBar();
                const int width = column ? column->GetViewWidth() : 0;
                const CMPoint middle(origin.x(), origin.y() - 2 * lineSpace);
                // Bar attributes stand at the bar's start: the clef, then the key, then the time.
                int attributeX = origin.x() + lineSpace;
                const bool clefShown = b == 0 || !previous || clefInForce != bar->GetClefType();
                clefInForce = bar->GetClefType();
                int lastChangeX = 0;
                if (clefShown && bar->GetClefType() != 0) {
                    addClef(CMPoint(attributeX + lineSpace, middle.y()), bar->GetClefType());
                    attributeX += 3 * lineSpace;
                }
                const bool keyChanged = !previous || previous->GetKeyAcciKind() != bar->GetKeyAcciKind() ||
                                        previous->GetKeyAcciCount() != bar->GetKeyAcciCount();
                if ((b == 0 || keyChanged) && bar->GetKeyAcciCount() > 0) {
                    const int keyWidth = bar->GetKeyAcciCount() * lineSpace;
                    add("keysig", CMPoint(attributeX + keyWidth / 2,
                                          origin.y() + KeySignsMiddleY(bar->GetClefType(), bar->GetKeyAcciKind(),
                                                                       bar->GetKeyAcciCount(), lineSpace)));
                    attributeX += keyWidth + lineSpace;
                }
                // A time change is printed where it happens, also at a system's start: the bar before is then
                // the staff's last bar of the system above.
                if (TimeShownAt(bar, previous ? previous : bar->GetPrevBar()))
                    add("timesig", CMPoint(attributeX + lineSpace, middle.y()));
                // A change at the next system's start is announced at the end of this system's last bar
                // when the score shows such courtesy times: the score draws it past the bar's end line where
                // the staff runs on beyond it by the sign's width (some two spaces), else before the line.
                if (b == systemStaff->GetBarCount() - 1 && width > 0 && courtesyTimes &&
                    TimeShownAt(bar->GetNextBar(), bar)) {
                    const bool after = bar->GetPosX() + width + 5 * lineSpace / 2 <= system->GetWidth();
                    const int centre = after ? width + 3 * lineSpace / 2 : width - 3 * lineSpace / 2;
                    add("timesig", CMPoint(origin.x() + centre, middle.y()));
                }
                // Each printed stroke of a bar line counts, as the truth boxes them: a double, final or
                // repeat line is two strokes some two thirds of a space apart (dashed ones too). They are
                // listed left to right, as printed: each find takes the nearest free box in turn, and an
                // outer stroke measured a quarter space left of its print, listed first, would take the
                // inner stroke's box and leave the inner one none.
                const int stroke = lineSpace * 2 / 3;
                if (width > 0 && bar->GetEndBarLineKind() != 0 && bar->GetEndBarLineKind() <= 16) {
                    const unsigned char kind = bar->GetEndBarLineKind();
                    const int end = origin.x() + width;
                    if (kind == 3 || kind == 4) {
                        // A final or end-repeat line: the thin stroke a space before the end, the thick one
                        // half a space wide ending there, its middle a quarter space inside.
                        add("barline", CMPoint(end - lineSpace, middle.y()));
                        add("barline", CMPoint(end - lineSpace / 4, middle.y()));
                    } else {
                        if (kind != 1 && kind != 6 && kind != 16)
                            add("barline", CMPoint(end - stroke, middle.y()));
                        add("barline", CMPoint(end, middle.y()));
                    }
                }
                if (bar->GetStartBarLineKind() == 2) {
                    // A start repeat after an end repeat shares its thick stroke.
                    add("barline", CMPoint(origin.x() + stroke, middle.y()));
                    if (!previous || previous->GetEndBarLineKind() != 3)
                        add("barline", CMPoint(origin.x(), middle.y()));
                }

                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    if (auto* rest = qobject_cast<CScRest*>(sub)) {
                        // A rest the score holds but does not show (one the builder filled a voice's silence
                        // with) stands for no ink on the page.
                        if (!rest->IsVisible())
                            continue;
                        // Measured at the middle of the glyph the score draws: a whole rest hangs from the
                        // second line, a half rest sits on the middle line, a measure rest stands in the
                        // middle of its bar.
                        const CMPoint at(origin.x() + rest->GetPosX(), origin.y() + rest->GetPosY());
                        const CMPoint middle = rest->GetBoundRect().CenterPoint();
                        add("rest", CMPoint(at.x() + middle.x(), at.y() + middle.y()));
                        continue;
                    }
                    if (auto* clef = qobject_cast<CScClefMsg*>(sub)) {
                        // A clef change inside a bar is a clef printed on the page as the one at a bar's
                        // start is; the bar's attributes above only tell the clef the bar opens with.
                        const int at = origin.x() + clef->GetPosX();
                        addClef(CMPoint(at + clef->GetBoundRect().CenterPoint().x(), middle.y()),
                                clef->GetClefType());
                        if (clef->GetPosX() >= lastChangeX) {
                            lastChangeX = clef->GetPosX();
                            clefInForce = clef->GetClefType();
                        }
                        continue;
                    }
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (!chord)
                        continue;
                    if (CScBeam* beam = chord->GetBeam())
                        beams.insert(beam);
                    for (int t = 0; t < chord->GetTupletCount(); ++t) {
                        if (CScTuplet* tuplet = chord->GetTuplet(static_cast<short>(t)))
                            tuplets.insert(tuplet);
                    }
                    if (chord->HasFlag() && !chord->IsGrace()) {
                        // A flag of n lines is drawn as one glyph; each line counts, at the glyph's middle.
                        const CMRect flag = chord->GetFlagRect();
                        const int lines = std::max(1, chord->GetEffectiveNoteType() - 3);
                        for (int l = 0; l < lines; ++l)
                            add("flag", CMPoint(origin.x() + chord->GetPosX() + flag.CenterPoint().x(),
                                                origin.y() + flag.CenterPoint().y()));
                    }
                    if (chord->GetDotCount() > 0 && !chord->IsGrace()) {
                        // Each head's dots stand side by side from the chord's dot column, half a space
                        // apart, on the heights the chord gives them.
                        for (int y : chord->GetDotHeights()) {
                            for (int d = 0; d < chord->GetDotCount(); ++d)
                                add("dot", CMPoint(origin.x() + chord->GetPosX() + chord->GetDotPosX() +
                                                       lineSpace / 4 + d * lineSpace / 2,
                                                   origin.y() + y));
                        }
                    }
                    for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                        CScNoteHead* head = chord->GetNoteHead(h);
                        if (!head)
                            continue;
                        // A head of a chord reaching across staves is drawn in the other staff's bar and
                        // stands on that staff.
                        CScBar* viewBar = head->GetViewBarInStaffStep();
                        const int headOriginY =
                            viewBar && viewBar != bar ? CLoadSem::GetBarOrigin(viewBar).y() : origin.y();
                        const CMPoint at(origin.x() + chord->GetPosX() + head->GetPosX(),
                                         headOriginY + head->GetPosY());
                        const int headWidth = std::max(lineSpace, head->CalcHeadSize());
                        const int y = head->GetPosY();
                        // y is measured from the bottom line (0) upward negative: steps below the top line.
                        const int step = 8 + (y >= 0 ? (y + half / 2) / half : -((-y + half / 2) / half));
                        staffTop = headOriginY - 4 * lineSpace;
                        add("head", CMPoint(at.x() + headWidth / 2, at.y()), step);
                        if (CScTie* tie = head->GetTieStartingHere())
                            ties.insert(tie);
                        if (head->CalcVarietyKind(true) != 0) {
                            // A sign shown by the bar's rules or forced (a printed courtesy sign) is drawn.
                            // The sign is measured where the score draws it, at the middle of its glyph's
                            // box: a natural is narrower than a sharp, a flat stands above its head. The box
                            // is in the head's frame (its right edge at the chord's accidental column) and at
                            // the head's drawn height, which at already holds.
                            const CMRect box = head->GetVarietyRect();
                            const CMPoint sign =
                                box.IsRectEmpty()
                                    ? CMPoint(head->GetVarietyPosX() - head->GetPosX() - lineSpace / 2, 0)
                                    : CMPoint(box.CenterPoint().x(),
                                              box.CenterPoint().y() -
                                                  (head->GetHeadPosY() - head->GetPosY()));
                            add("accidental", CMPoint(at.x() + sign.x(), at.y() + sign.y()));
                        }
                        staffTop = origin.y() - 4 * lineSpace;
                    }
                }
                previous = bar;
            }
        }
    }
    for (CScBeam* beam : beams) {
        CScBaseNote* first = beam->GetFirstNoteInBeam();
        CScBaseNote* last = beam->GetLastNoteInBeam();
        if (!first || !last)
            continue;
        // Each printed line counts once: a line runs over the chords it joins, a stub stands beside its
        // chord's stem. The main line is drawn centred on the stem ends, every other line a pitch further on
        // the side the beam gives it, as the score draws them.
        QVector<CScBaseNote*> notes;
        for (CScBaseNote* note = first; note && notes.size() < 256; note = beam->GetNextNoteInBeam(note)) {
            notes.append(note);
            if (note == last)
                break;
        }
        auto stemEnd = [beam](CScBaseNote* note) {
            const CMPoint origin = CLoadSem::GetBarOrigin(note->GetSuperBar());
            return CMPoint(origin.x() + beam->GetStemPosX(note),
                           origin.y() + static_cast<int>(std::lround(beam->GetEndPosY(note))));
        };
        const int pitch = beam->GetBeamLinePitch();
        auto addLine = [&](CMPoint a, CMPoint b, CScBaseNote* note, int level) {
            const int shift = beam->GetLineLevel(note, static_cast<short>(level - 1)) * pitch;
            // The builder sets stem ends from the page's rows below the staff's top line, at the page's own
            // scale: they need no staff's ratio.
            BuiltSymbol symbol;
            symbol.cls = QStringLiteral("beam");
            mapping.Map(CMPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2 + shift), &symbol.x, &symbol.y);
            found.append(symbol);
        };
        bool any = false;
        for (int level = 1; level <= CScBeam::kMaxBeamLines; ++level) {
            // The score draws a line from a stem that starts it to the next stem that ends it, passing over
            // the stems between that have no line of this level on either side.
            QVector<CScBaseNote*> touched;
            for (CScBaseNote* note : notes) {
                if (note->GetLeftBeamJoined() >= level || note->GetRightBeamJoined() >= level)
                    touched.append(note);
            }
            for (int i = 0; i + 1 < touched.size(); ++i) {
                if (touched[i]->GetRightBeamJoined() < level ||
                    (i > 0 && touched[i - 1]->GetRightBeamJoined() >= level))
                    continue;
                int j = i;
                while (j + 1 < touched.size() && touched[j]->GetRightBeamJoined() >= level)
                    ++j;
                addLine(stemEnd(touched[i]), stemEnd(touched[j]), touched[i], level);
                any = true;
            }
        }
        for (CScBaseNote* note : notes) {
            const CMPoint end = stemEnd(note);
            const int space = std::max(1, beam->GetStaffSize());
            for (int k = 0; k < note->GetLeftBeamStubs(); ++k)
                addLine(CMPoint(end.x() - space, end.y()), end, note, note->GetLeftBeamJoined() + k + 1);
            for (int k = 0; k < note->GetRightBeamStubs(); ++k)
                addLine(end, CMPoint(end.x() + space, end.y()), note, note->GetRightBeamJoined() + k + 1);
        }
        if (!any) // counts not linked: the beam shows its main line
            addLine(stemEnd(first), stemEnd(last), first, 1);
    }
    // A note's point on the page: its chord's column and the head's height, in the staff of its bar.
    struct NotePoint
    {
        CMPoint at;
        int staffTop = 0;
        int lineSpace = 0;
        CScSystem* system = nullptr;
        bool valid = false;
    };
    auto headPoint = [](CScNoteHead* head) {
        NotePoint p;
        CScStem* chord = head ? head->GetSuperStem() : nullptr;
        CScBar* bar = chord ? chord->GetSuperBar() : nullptr;
        if (!bar)
            return p;
        const CMPoint origin = CLoadSem::GetBarOrigin(bar);
        p.lineSpace = std::max(1, chord->GetStaffSize());
        p.at = CMPoint(origin.x() + chord->GetPosX() + head->GetPosX() +
                           std::max(p.lineSpace, head->CalcHeadSize()) / 2,
                       origin.y() + head->GetPosY());
        p.staffTop = origin.y() - 4 * p.lineSpace;
        p.system = bar->GetSuperSystemStaff() ? bar->GetSuperSystemStaff()->GetSystem() : nullptr;
        p.valid = true;
        return p;
    };
    auto addAt = [&](const char* cls, CMPoint model, int top) {
        staffTop = top;
        add(cls, model);
    };
    QSet<CScSystem*> pageSystems;
    for (int s = 0; s < page->GetSystemCount(); ++s)
        pageSystems.insert(page->GetSystemAt(s));
    for (CScTie* tie : ties) {
        CScNoteHead* startHead = tie->GetStartNoteHead();
        const NotePoint start = headPoint(startHead);
        if (!start.valid || !startHead)
            continue;
        // A tie curves away from the stem, some half a space beyond its heads.
        CScStem* chord = startHead->GetSuperStem();
        const bool stemUp = chord && chord->GetLinePosY() < startHead->GetPosY();
        const int side = (stemUp ? 1 : -1) * start.lineSpace * 3 / 5;
        const NotePoint end = headPoint(tie->GetEndNoteHead());
        if (end.valid && end.system == start.system) {
            addAt("tie", CMPoint((start.at.x() + end.at.x()) / 2, (start.at.y() + end.at.y()) / 2 + side),
                  start.staffTop);
        } else {
            // Across a system break the tie is printed as two segments: one after its first head, one before
            // its last.
            addAt("tie", CMPoint(start.at.x() + 3 * start.lineSpace / 2, start.at.y() + side),
                  start.staffTop);
            if (end.valid && pageSystems.contains(end.system))
                addAt("tie", CMPoint(end.at.x() - 3 * end.lineSpace / 2, end.at.y() + side), end.staffTop);
        }
    }
    for (CScTuplet* tuplet : tuplets) {
        auto* first = qobject_cast<CScStem*>(tuplet->GetFirstNote());
        auto* last = qobject_cast<CScStem*>(tuplet->GetLastNote());
        if (!first || !last || first->GetNoteHeadCount() == 0 || last->GetNoteHeadCount() == 0)
            continue;
        const NotePoint a = headPoint(first->GetNoteHead(0));
        const NotePoint b = headPoint(last->GetNoteHead(0));
        if (!a.valid || !b.valid || a.system != b.system)
            continue;
        // The number stands over the group's middle beyond its stem ends, on the stems' side.
        const CMPoint originA = CLoadSem::GetBarOrigin(first->GetSuperBar());
        const CMPoint originB = CLoadSem::GetBarOrigin(last->GetSuperBar());
        const int endA = originA.y() + first->GetLinePosY(), endB = originB.y() + last->GetLinePosY();
        const bool up = endA < a.at.y();
        const int y = up ? std::min(endA, endB) - a.lineSpace : std::max(endA, endB) + a.lineSpace;
        addAt("tuplet", CMPoint((a.at.x() + b.at.x()) / 2, y), a.staffTop);
    }
    CollectScoreTexts(builder, enginePage, page, &found);
    return found;
}

namespace {

// The printed width of a dynamic mark's letters, in model units: the bold italic letters of a mark are each
// about a space and a quarter wide ("m" wider, "s", "z" and "r" narrower), set close with no gap between.
int DynamicLettersWidth(const QString& text, int lineSpace)
{
    int quarters = 0;
    for (const QChar c : text) {
        switch (c.toLatin1()) {
        case 'm':
            quarters += 6;
            break;
        case 's':
        case 'z':
        case 'r':
        case 'n':
            quarters += 4;
            break;
        case '.':
        case ' ':
            quarters += 2;
            break;
        default:
            quarters += 5;
            break;
        }
    }
    return quarters * lineSpace / 4;
}

// The middle of a text's lines from its top-left corner, in model units: the lines' widest advance and their
// height in the text's own face and style at its size, four model units to the point. The frame the text keeps
// was measured at the screen's point size, a third wider and taller than the page at the usual 96 dpi.
CMPoint TextMiddleOffset(const CScTextMsg& text)
{
    const CMTE_FontInfo& info = text.GetFontInfo();
    QFont font{QString(info.faceName)};
    font.setBold((info.nStyle & 1) != 0);
    font.setItalic((info.nStyle & 2) != 0);
    font.setPixelSize(std::max(1, static_cast<int>(info.nSize)) * 4);
    const QFontMetrics metrics(font);
    const QStringList lines = text.GetLines();
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return CMPoint(widest / 2, metrics.height() * std::max(1, static_cast<int>(lines.size())) / 2);
}

// The x of a syllable's middle in its bar. The builder sets a syllable it found under a head at the chord's x
// plus half the syllable's printed width less the head's width, and a syllable under no head at its printed
// left edge. A syllable whose x lies over a head is the first kind: at its left edge the builder would have
// found that head. It is one no narrower than its head and no wider than three, and it is printed centred on
// the head. Of any other the x tells only about where it begins; it is about a space wide to its middle.
int SyllableMiddleX(CScBar* bar, int syllableX, int lineSpace)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        CScNoteHead* head = chord && chord->GetNoteHeadCount() > 0 ? chord->GetNoteHead(0) : nullptr;
        if (!head || head->IsGrace())
            continue;
        const int width = head->CalcHeadSize();
        if (chord->GetPosX() <= syllableX && syllableX <= chord->GetPosX() + width)
            return chord->GetPosX() + width / 2;
    }
    return syllableX + lineSpace;
}

} // namespace

void CorpusCheck::CollectScoreTexts(const CLoadSem& builder, const SEMPage& enginePage, CScPage* page,
                                    QVector<BuiltSymbol>* pFound)
{
    if (!page || !pFound)
        return;
    const PageBackMapping mapping(builder, enginePage, page);
    auto add = [&](const char* cls, CMPoint model, const QString& text) {
        BuiltSymbol symbol;
        symbol.cls = QString::fromLatin1(cls);
        mapping.Map(model, &symbol.x, &symbol.y);
        symbol.text = text;
        pFound->append(symbol);
    };
    auto addText = [&](CScTextMsg* text, CMPoint at) {
        const QString joined = text->GetLines().join(QLatin1Char(' '));
        const CMPoint offset = TextMiddleOffset(*text);
        const CMPoint centre(at.x() + offset.x(), at.y() + offset.y());
        // Bar numbers are no texts of the truth; titles are also measured against the scores.
        if (text->GetKind() != CScTextMsg::kKindBarNumber)
            add("text", centre, joined);
        if (text->GetKind() == 3)
            add("title", centre, joined);
    };
    const CMPoint pageOrigin = page->GetAbsolutePos();
    for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            addText(text, CMPoint(pageOrigin.x() + text->GetPosX(), pageOrigin.y() + text->GetPosY()));
    }
    QSet<CScGuideBar*> tempoColumns;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            const int lineSpace = systemStaff->GetStaffHeightPt();
            CScStaff* staff = systemStaff->GetStaff();
            CScStaffNameMsg* name = staff ? staff->GetStaffNameAt(0) : nullptr;
            if (name && systemStaff->GetBarCount() > 0) {
                // Names stand left of the staff's first bar, about its middle.
                const CMPoint origin = CLoadSem::GetBarOrigin(systemStaff->GetBarAt(0));
                const QString shown = s == 0 || name->GetAbbrevName().isEmpty() ? name->GetStringLine1()
                                                                                : name->GetAbbrevName();
                add("instrument", CMPoint(origin.x() - 6 * lineSpace, origin.y() - 2 * lineSpace), shown);
            }
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                if (!bar)
                    continue;
                const CMPoint origin = CLoadSem::GetBarOrigin(bar);
                CScGuideBar* column = bar->GetSuperGuideBar();
                if (column && !tempoColumns.contains(column)) {
                    tempoColumns.insert(column);
                    for (int i = 0; i < column->GetSubObjectCount(); ++i) {
                        // A printed mark stands over the first notes, past the clef and the key: its
                        // words begin some seven to ten spaces into the bar and run on past the eleventh,
                        // between one and a half and four spaces above the top line.
                        auto* tempo = qobject_cast<CScTempoMsg*>(column->GetSubObjectAt(i));
                        if (!tempo)
                            continue;
                        // A mark that keeps its printed place in a staff (a change read over the music)
                        // stands there: its words begin at the alias's x and stand on its y; a space in
                        // lies inside any of them, about three quarters of a space above their foot.
                        CMPoint at(origin.x() + 11 * lineSpace, origin.y() - 7 * lineSpace);
                        for (int m = 0; m < system->GetSystemStaffCount(); ++m) {
                            CScSystemStaff* other = system->GetSystemStaffAt(m);
                            CScBar* columnBar = other && b < other->GetBarCount() ? other->GetBarAt(b) : nullptr;
                            CScObject* alias =
                                columnBar && columnBar->GetSuperGuideBar() == column ? tempo->FindAliasIn(columnBar)
                                                                                       : nullptr;
                            // Every mark has aliases at the standard place over the staff; only one moved
                            // from there keeps a printed place.
                            const bool standardPlace =
                                alias && alias->GetStaffStep() == -12 && alias->GetStaffStepOffsetY() == 0;
                            if (alias && alias->GetPosY() != 0 && !standardPlace) {
                                const CMPoint placed = CLoadSem::GetBarOrigin(columnBar);
                                const int space = other->GetStaffHeightPt();
                                at = CMPoint(placed.x() + alias->GetPosX() + space,
                                             placed.y() + alias->GetPosY() - space * 3 / 4);
                                break;
                            }
                        }
                        add("tempo", at, tempo->GetLabel() + QLatin1Char(' ') + tempo->GetTempoValueString());
                    }
                }
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    if (auto* lyric = qobject_cast<CScLyricMsg*>(sub)) {
                        // A hyphen between two syllables is kept as a syllable "-" of its own, but the truth
                        // boxes only the syllables: counted, every hyphen would be an extra.
                        if (lyric->m_strText == QLatin1String("-"))
                            continue;
                        // The syllable stands on its baseline; its centre about a line space above.
                        add("lyrics",
                            CMPoint(origin.x() + SyllableMiddleX(bar, lyric->GetPosX(), lineSpace),
                                    origin.y() + lyric->GetPosY() - lineSpace),
                            lyric->m_strText);
                    } else if (auto* text = qobject_cast<CScTextMsg*>(sub)) {
                        addText(text, CMPoint(origin.x() + text->GetPosX(), origin.y() + text->GetPosY()));
                    } else if (auto* dynamic = qobject_cast<CScDynamicMsg*>(sub)) {
                        // The mark stands on its baseline at its left edge; its middle lies half its
                        // letters' printed width on, and about half a space above the baseline.
                        const QString shown = dynamic->GetDynamicText();
                        add("dynamic",
                            CMPoint(origin.x() + dynamic->GetPosX() + DynamicLettersWidth(shown, lineSpace) / 2,
                                    origin.y() + dynamic->GetPosY() - lineSpace / 2),
                            shown);
                    }
                }
            }
        }
    }
    CScScore* score = builder.GetScore();
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    for (int i = 0; parts && i < parts->GetPartCount(); ++i) {
        CScPart* part = parts->GetPartAt(i);
        if (part && !part->GetScannedName().isEmpty())
            add("part_name", CMPoint(), part->GetScannedName());
    }
}

namespace {

QJsonObject ClassesJson(const SymbolComparison& classes)
{
    QJsonObject object;
    for (auto it = classes.constBegin(); it != classes.constEnd(); ++it) {
        QJsonObject counts;
        counts.insert(QStringLiteral("expected"), it.value().nExpected);
        counts.insert(QStringLiteral("found"), it.value().nFound);
        counts.insert(QStringLiteral("matched"), it.value().nMatched);
        counts.insert(QStringLiteral("extra"), it.value().Extra());
        object.insert(it.key(), counts);
    }
    return object;
}

SymbolComparison SumClasses(const QVector<CorpusPageResult>& results)
{
    SymbolComparison sum;
    for (const QString& cls : CorpusCheck::SymbolClasses())
        sum.insert(cls, SymbolClassCount());
    for (const CorpusPageResult& result : results) {
        for (auto it = result.symbols.constBegin(); it != result.symbols.constEnd(); ++it) {
            SymbolClassCount& total = sum[it.key()];
            total.nExpected += it.value().nExpected;
            total.nFound += it.value().nFound;
            total.nMatched += it.value().nMatched;
        }
    }
    return sum;
}

} // namespace

QStringList CorpusCheck::SymbolClasses()
{
    QStringList classes;
    for (const char* cls : kSymbolClasses)
        classes.append(QString::fromLatin1(cls));
    return classes;
}

bool CorpusCheck::ReadSymbolTruth(const QString& path, const PageTruth& truth, QVector<TruthSymbol>* pSymbols,
                                  QString* pError)
{
    pSymbols->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *pError = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        *pError = QStringLiteral("%1 is not a JSON object").arg(path);
        return false;
    }
    const QJsonObject root = document.object();
    QVector<TruthSymbol> keys;
    QVector<TruthSymbol> times;
    QVector<TruthSymbol> accidentals;
    QVector<TruthSymbol> tempos;
    // The engraver writes every tie's segment twice, at one box; a reader sees one curve there.
    std::set<std::tuple<double, double, double, double>> tieBoxes;
    const QJsonArray symbols = root.value(QStringLiteral("symbols")).toArray();
    for (int i = 0; i < symbols.size(); ++i) {
        const QJsonObject object = symbols[i].toObject();
        TruthSymbol symbol;
        // Classes the check does not compare are skipped by name, among them the few fingerings and staff
        // texts the engraver left at the page's corner.
        symbol.cls = ClassOfTruth(object.value(QStringLiteral("class")).toString());
        if (symbol.cls.isEmpty())
            continue;
        if (!ReadBox(object.value(QStringLiteral("box")), &symbol)) {
            *pError = QStringLiteral("%1: symbol %2 has no box of four numbers").arg(path).arg(i);
            return false;
        }
        if (symbol.cls == QLatin1String("keysig")) {
            keys.append(symbol);
        } else if (symbol.cls == QLatin1String("timesig")) {
            times.append(symbol);
        } else if (symbol.cls == QLatin1String("accidental")) {
            accidentals.append(symbol);
        } else if (symbol.cls == QLatin1String("tempo")) {
            tempos.append(symbol);
        } else if (symbol.cls == QLatin1String("tie")) {
            const auto box = std::make_tuple(symbol.x0, symbol.y0, symbol.x1, symbol.y1);
            if (tieBoxes.insert(box).second)
                pSymbols->append(symbol);
        } else {
            pSymbols->append(symbol);
        }
    }
    *pSymbols += GroupSignatureBoxes(truth, keys);
    *pSymbols += GroupSignatureBoxes(truth, times);
    *pSymbols += JoinAccidentalBrackets(truth, accidentals);
    // A tempo mark is boxed word by word and glyph by glyph ("Moving gently", "about", "72", the note); a
    // reader sees one mark: pieces within a word gap and a half of each other on one staff are one.
    *pSymbols += GroupSignatureBoxes(truth, tempos, 1.5);
    const QJsonArray barlines = root.value(QStringLiteral("barlines")).toArray();
    for (int i = 0; i < barlines.size(); ++i) {
        TruthSymbol symbol;
        symbol.cls = QStringLiteral("barline");
        if (!ReadBox(barlines[i], &symbol)) {
            *pError = QStringLiteral("%1: bar line %2 is not a box of four numbers").arg(path).arg(i);
            return false;
        }
        const double cx = (symbol.x0 + symbol.x1) / 2;
        // A repeat sign's dots are boxed among the bar lines; a stroke crosses at least a staff's four
        // spaces, a dot is shorter than two. A one-line staff's bar line reaches a space above and below
        // its line: one that crosses the line by a space is a stroke.
        const double space = StaffSpaceNear(truth, cx, (symbol.y0 + symbol.y1) / 2);
        const int nearest = NearestTruthStaff(truth, cx, (symbol.y0 + symbol.y1) / 2);
        bool crossesOneLine = false;
        if (nearest >= 0 && truth.staves[nearest].lines.size() == 1) {
            const double lineY = truth.staves[nearest].lines.first().YAt(cx);
            crossesOneLine = symbol.y0 < lineY - space / 2 && symbol.y1 > lineY + space / 2;
        }
        if (symbol.y1 - symbol.y0 < 2 * space && !crossesOneLine)
            continue;
        const int staff = NearestTruthStaff(truth, cx, symbol.y0 + StaffSpaceNear(truth, cx, symbol.y0) * 2);
        if (staff >= 0) {
            const TruthLine& line = truth.staves[staff].lines.first();
            if (std::fabs(cx - std::min(line.x0, line.x1)) < truth.staves[staff].dSpace)
                continue; // the system's opening line
        }
        pSymbols->append(symbol);
    }
    return true;
}

SymbolComparison CorpusCheck::CompareSymbols(const PageTruth& truth, const QVector<TruthSymbol>& expected,
                                             const QVector<BuiltSymbol>& found, const StaffComparison& staves)
{
    SymbolComparison result;
    for (const QString& cls : SymbolClasses())
        result.insert(cls, SymbolClassCount());
    result[QStringLiteral("staff")] = SymbolClassCount{staves.nExpected, staves.nFound, staves.nMatched};
    const QString clefClass = QStringLiteral("clef");
    for (const TruthSymbol& symbol : expected) {
        result[symbol.cls].nExpected += 1;
        if (symbol.cls == QLatin1String("head"))
            result[QStringLiteral("head_step")].nExpected += 1;
        if (symbol.cls == clefClass && !symbol.kind.isEmpty())
            result[QStringLiteral("clef:") + symbol.kind].nExpected += 1;
    }
    // The truth boxes no page footer (the copyright and licence lines under the last system): a text found
    // below everything the truth boxes, by more than a staff space, has nothing it could be compared with.
    double lowest = 0;
    for (const TruthStaff& staff : truth.staves) {
        for (const TruthLine& line : staff.lines)
            lowest = std::max({lowest, line.y0, line.y1});
    }
    for (const TruthSymbol& symbol : expected)
        lowest = std::max(lowest, symbol.y1);
    QVector<bool> used(expected.size(), false);
    // The staff step each head box stands on, and its staff.
    QVector<int> boxSteps(expected.size(), 0);
    QVector<int> boxStaves(expected.size(), -1);
    for (int i = 0; i < expected.size(); ++i) {
        const TruthSymbol& box = expected[i];
        if (box.cls == QLatin1String("head"))
            boxSteps[i] = TruthStep(truth, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, &boxStaves[i]);
    }
    // Every head first takes the nearest free box in reach on its own step of its own staff. Paired in the
    // order found, a head with no box free on its step (one the builder made twice) took the box of the step
    // beside it, and the head found later on that step was left with none.
    QVector<bool> pairedOnStep(found.size(), false);
    for (int f = 0; f < found.size(); ++f) {
        const BuiltSymbol& symbol = found[f];
        if (symbol.cls != QLatin1String("head"))
            continue;
        int foundStaff = -1;
        TruthStep(truth, symbol.x, symbol.y, &foundStaff);
        const double reach = StaffSpaceNear(truth, symbol.x, symbol.y) / 2;
        int best = -1;
        double bestDistance = 0;
        for (int i = 0; i < expected.size(); ++i) {
            const TruthSymbol& box = expected[i];
            if (used[i] || box.cls != symbol.cls || boxSteps[i] != symbol.nStep || boxStaves[i] != foundStaff ||
                symbol.x < box.x0 - reach || symbol.x > box.x1 + reach || symbol.y < box.y0 - reach ||
                symbol.y > box.y1 + reach)
                continue;
            const double dx = symbol.x - (box.x0 + box.x1) / 2;
            const double dy = symbol.y - (box.y0 + box.y1) / 2;
            if (best < 0 || dx * dx + dy * dy < bestDistance) {
                best = i;
                bestDistance = dx * dx + dy * dy;
            }
        }
        if (best >= 0) {
            used[best] = true;
            pairedOnStep[f] = true;
        }
    }
    for (const BuiltSymbol& symbol : found) {
        // Titles and part names are measured against the scores, not by box.
        if (!result.contains(symbol.cls))
            continue;
        if (symbol.cls == QLatin1String("text") && !truth.staves.isEmpty() &&
            symbol.y > lowest + StaffSpaceNear(truth, symbol.x, symbol.y))
            continue;
        result[symbol.cls].nFound += 1;
        if (symbol.cls == QLatin1String("head"))
            result[QStringLiteral("head_step")].nFound += 1;
        if (symbol.cls == clefClass && !symbol.kind.isEmpty())
            result[QStringLiteral("clef:") + symbol.kind].nFound += 1;
        if (pairedOnStep[static_cast<int>(&symbol - found.constData())]) {
            result[symbol.cls].nMatched += 1;
            result[QStringLiteral("head_step")].nMatched += 1;
            continue;
        }
        const double reach = StaffSpaceNear(truth, symbol.x, symbol.y) / 2;
        // Keys and times are placed by the score's layout at their bar's start, not where they were
        // printed: the layout gives a clef and each sign of a key widths of its own, and the guess drifts
        // by the difference, up to some three spaces past a wide key. Along the staff such a find pairs
        // with its class's box within four spaces; a bar holds no two signatures of one class as close.
        const bool placedByLayout =
            symbol.cls == QLatin1String("keysig") || symbol.cls == QLatin1String("timesig");
        const double reachAlong = placedByLayout ? 8 * reach : reach;
        // A head's height is its staff step, its x the chord's column: the head printed beside a chord's stem
        // (a second, two voices' heads in one column) is measured at the column, nearer to its neighbour's box
        // than to its own. Among the boxes in reach a head takes the nearest on its own step of its own staff.
        const bool head = symbol.cls == QLatin1String("head");
        const bool barLine = symbol.cls == QLatin1String("barline");
        int foundStaff = -1;
        if (head)
            TruthStep(truth, symbol.x, symbol.y, &foundStaff);
        auto nearest = [&](const QString& cls) {
            int best = -1;
            bool bestOnStep = false;
            double bestDistance = 0;
            for (int i = 0; i < expected.size(); ++i) {
                const TruthSymbol& box = expected[i];
                if (used[i] || box.cls != cls)
                    continue;
                if (symbol.x < box.x0 - reachAlong || symbol.x > box.x1 + reachAlong ||
                    symbol.y < box.y0 - reach || symbol.y > box.y1 + reach)
                    continue;
                const double dx = symbol.x - (box.x0 + box.x1) / 2;
                const double dy = symbol.y - (box.y0 + box.y1) / 2;
                const double distance = dx * dx + dy * dy;
                const bool onStep = head && boxSteps[i] == symbol.nStep && boxStaves[i] == foundStaff;
                // The strokes of a bar line are listed left to right, as printed: each takes the leftmost free
                // box in reach, so that a stroke measured nearer its neighbour's box (a final line taken for a
                // double one, its strokes a little closer than printed) leaves the neighbour its own.
                const bool better = best >= 0 && (barLine ? box.x0 < expected[best].x0 : distance < bestDistance);
                if (best < 0 || (onStep && !bestOnStep) || (onStep == bestOnStep && better)) {
                    best = i;
                    bestOnStep = onStep;
                    bestDistance = distance;
                }
            }
            return best;
        };
        int best = nearest(symbol.cls);
        QString matchedClass = symbol.cls;
        // The score makes a tempo change printed over the music ("rit.", "a tempo") a tempo mark by what the
        // words mean; the engraver of a page may have set the same words as a plain text. Where no tempo
        // box lies there, the mark is that text, found as a text.
        if (best < 0 && symbol.cls == QLatin1String("tempo")) {
            best = nearest(QStringLiteral("text"));
            if (best >= 0) {
                matchedClass = QStringLiteral("text");
                result[symbol.cls].nFound -= 1;
                result[matchedClass].nFound += 1;
            }
        }
        if (best < 0)
            continue;
        used[best] = true;
        result[matchedClass].nMatched += 1;
        if (matchedClass == clefClass && !symbol.kind.isEmpty() && !expected[best].kind.isEmpty()) {
            const QString truthKind = expected[best].kind;
            if (truthKind == symbol.kind)
                result[QStringLiteral("clef:") + truthKind].nMatched += 1;
            result[QStringLiteral("clef:") + truthKind + QLatin1Char('>') + symbol.kind].nMatched += 1;
        }
        if (head) {
            const int step = boxSteps[best];
            const int truthStaff = boxStaves[best];
            if (step == symbol.nStep && truthStaff == foundStaff)
                result[QStringLiteral("head_step")].nMatched += 1;
        }
    }
    return result;
}

int CorpusCheck::EstimateResolution(int nWidth, int nHeight)
{
    int a4Width = 2480;
    int a4Height = 3508;
    if (nWidth > nHeight)
        std::swap(a4Width, a4Height);
    const int byWidth = static_cast<int>(static_cast<double>(nWidth) / a4Width * 300);
    const int byHeight = static_cast<int>(static_cast<double>(nHeight) / a4Height * 300);
    return std::max(byWidth, byHeight);
}

namespace {

// Flag lines and clef kinds are measured on the clean page (NAME-P of NAME-P-VARIANT, beside the image),
// whose truth lists the same flags and clefs in the same order: a degraded copy's speckle and blur would
// join a flag's lines and fill a clef's gaps. Where the two truths do not list as many, the page's own ink
// is read.
void MeasureTruthInkOfPage(const QString& imagePath, const QString& truthPath, const PageTruth& truth,
                           QVector<TruthSymbol>* pExpected)
{
    const QFileInfo info(imagePath);
    static const QRegularExpression variantPattern(QStringLiteral("^(.*-\\d+)-.+$"));
    const QRegularExpressionMatch match = variantPattern.match(info.completeBaseName());
    const QString cleanImage =
        match.hasMatch() ? info.dir().filePath(match.captured(1) + QStringLiteral(".png")) : QString();
    auto inkClasses = [](const QVector<TruthSymbol>& symbols) {
        QVector<TruthSymbol> picked;
        for (const TruthSymbol& symbol : symbols)
            if (symbol.cls == QLatin1String("flag") || symbol.cls == QLatin1String("clef"))
                picked.append(symbol);
        return picked;
    };
    if (!cleanImage.isEmpty() && QFileInfo::exists(cleanImage)) {
        const QString cleanTruthPath =
            QFileInfo(truthPath).dir().filePath(match.captured(1) + QStringLiteral(".json"));
        PageTruth cleanTruth;
        QVector<TruthSymbol> cleanSymbols;
        QString error;
        const QImage clean(cleanImage);
        if (!clean.isNull() && CorpusCheck::ReadPageTruth(cleanTruthPath, &cleanTruth, &error) &&
            CorpusCheck::ReadSymbolTruth(cleanTruthPath, cleanTruth, &cleanSymbols, &error)) {
            QVector<TruthSymbol> own = inkClasses(*pExpected);
            QVector<TruthSymbol> theirs = inkClasses(cleanSymbols);
            if (own.size() == theirs.size()) {
                // Measured one by one on the clean page, then given the variant's own boxes.
                QVector<TruthSymbol> measured;
                for (int i = 0; i < own.size(); ++i) {
                    QVector<TruthSymbol> one{theirs[i]};
                    CorpusCheck::MeasureTruthInk(cleanTruth, clean, &one);
                    for (const TruthSymbol& copy : one) {
                        TruthSymbol symbol = own[i];
                        symbol.kind = copy.kind;
                        measured.append(symbol);
                    }
                }
                QVector<TruthSymbol> rest;
                for (const TruthSymbol& symbol : *pExpected)
                    if (symbol.cls != QLatin1String("flag") && symbol.cls != QLatin1String("clef"))
                        rest.append(symbol);
                *pExpected = rest + measured;
                return;
            }
        }
    }
    CorpusCheck::MeasureTruthInk(truth, QImage(imagePath), pExpected);
}

} // namespace

QString CorpusCheck::VariantOfPage(const QString& page)
{
    static const QRegularExpression variantPattern(QStringLiteral("-\\d+(?:-(.+))?$"));
    const QRegularExpressionMatch match = variantPattern.match(page);
    return match.hasMatch() && !match.captured(1).isEmpty() ? match.captured(1) : QStringLiteral("clean");
}

CorpusPageResult CorpusCheck::CheckPageSymbols(const QString& imagePath, const QString& truthPath)
{
    QElapsedTimer timer;
    timer.start();
    PageTruth truth;
    QString error;
    QVector<TruthSymbol> expected;
    if (!ReadPageTruth(truthPath, &truth, &error) || !ReadSymbolTruth(truthPath, truth, &expected, &error)) {
        CorpusPageResult result;
        result.page = QFileInfo(imagePath).completeBaseName();
        result.problem = error;
        return result;
    }
    MeasureTruthInkOfPage(imagePath, truthPath, truth, &expected);
    QVector<BuiltSymbol> found;
    BarFillCount barFill;
    CorpusPageResult result = CheckPage(imagePath, truthPath, &found, &barFill);
    if (!result.problem.isEmpty())
        return result;
    result.barFill = barFill;
    result.symbols = CompareSymbols(truth, expected, found, result.staves);
    result.bSymbolsMeasured = true;
    for (const BuiltSymbol& symbol : found) {
        if (!symbol.text.isEmpty())
            result.texts.append(symbol);
    }
    result.dSeconds = timer.nsecsElapsed() / 1e9;
    return result;
}

QString CorpusCheck::SymbolLine(const CorpusPageResult& result)
{
    QString line = QStringLiteral("  %1:").arg(result.page);
    for (const QString& cls : SymbolClasses()) {
        const SymbolClassCount c = result.symbols.value(cls);
        line += QStringLiteral(" %1 %2/%3+%4")
                    .arg(cls)
                    .arg(c.nMatched)
                    .arg(c.nExpected)
                    .arg(c.Extra());
    }
    return line;
}

namespace {

// A table of the classes: counts, then recall (matched of expected) and precision (matched of found), each
// "-" where there is nothing to divide.
QStringList ClassTable(const SymbolComparison& sum)
{
    auto share = [](int part, int whole) {
        return whole > 0 ? QString::number(static_cast<double>(part) / whole, 'f', 3) : QStringLiteral("-");
    };
    QStringList lines;
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(QStringLiteral("class"), -11)
                 .arg(QStringLiteral("expected"), 9)
                 .arg(QStringLiteral("found"), 9)
                 .arg(QStringLiteral("matched"), 9)
                 .arg(QStringLiteral("extra"), 9)
                 .arg(QStringLiteral("recall"), 9)
                 .arg(QStringLiteral("precision"), 9);
    for (const QString& cls : CorpusCheck::SymbolClasses()) {
        const SymbolClassCount c = sum.value(cls);
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(cls, -11)
                     .arg(c.nExpected, 9)
                     .arg(c.nFound, 9)
                     .arg(c.nMatched, 9)
                     .arg(c.Extra(), 9)
                     .arg(share(c.nMatched, c.nExpected), 9)
                     .arg(share(c.nMatched, c.nFound), 9);
    }
    return lines;
}

// The clefs by kind (found and matched with the kind), then how the matched clefs of each truth kind were
// read: a confusion table of clef kinds, truth kinds down, found kinds across.
QStringList ClefKindTable(const SymbolComparison& sum)
{
    auto share = [](int part, int whole) {
        return whole > 0 ? QString::number(static_cast<double>(part) / whole, 'f', 3) : QStringLiteral("-");
    };
    const QString prefix = QStringLiteral("clef:");
    QStringList kinds;
    QStringList readKinds;
    for (auto it = sum.constBegin(); it != sum.constEnd(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        const QString rest = it.key().mid(prefix.size());
        const int arrow = rest.indexOf(QLatin1Char('>'));
        if (arrow < 0) {
            kinds << rest;
        } else if (!readKinds.contains(rest.mid(arrow + 1))) {
            readKinds << rest.mid(arrow + 1);
        }
    }
    std::sort(readKinds.begin(), readKinds.end());
    QStringList lines;
    if (kinds.isEmpty())
        return lines;
    lines << QStringLiteral("clefs by kind:");
    for (const QString& kind : kinds) {
        const SymbolClassCount c = sum.value(prefix + kind);
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(QStringLiteral("clef ") + kind, -11)
                     .arg(c.nExpected, 9)
                     .arg(c.nFound, 9)
                     .arg(c.nMatched, 9)
                     .arg(c.Extra(), 9)
                     .arg(share(c.nMatched, c.nExpected), 9)
                     .arg(share(c.nMatched, c.nFound), 9);
    }
    QString header = QStringLiteral("%1").arg(QStringLiteral("read as:"), -11);
    for (const QString& read : readKinds)
        header += QStringLiteral(" %1").arg(read, 7);
    lines << header;
    for (const QString& kind : kinds) {
        if (sum.value(prefix + kind).nExpected == 0)
            continue;
        QString row = QStringLiteral("%1").arg(kind, -11);
        for (const QString& read : readKinds)
            row += QStringLiteral(" %1").arg(sum.value(prefix + kind + QLatin1Char('>') + read).nMatched, 7);
        lines << row;
    }
    return lines;
}

} // namespace

QStringList CorpusCheck::SymbolSummaryLines(const QVector<CorpusPageResult>& results)
{
    QStringList lines = ClassTable(SumClasses(results));
    lines += ClefKindTable(SumClasses(results));
    // By page variant: the clean pages and each degraded copy.
    QMap<QString, QVector<CorpusPageResult>> variants;
    for (const CorpusPageResult& result : results)
        variants[VariantOfPage(result.page)].append(result);
    for (auto it = variants.constBegin(); it != variants.constEnd(); ++it) {
        lines << QStringLiteral("variant %1 (%2 pages):").arg(it.key()).arg(it.value().size());
        lines += ClassTable(SumClasses(it.value()));
        lines += ClefKindTable(SumClasses(it.value()));
    }
    return lines;
}

QByteArray CorpusCheck::SymbolJson(const QVector<CorpusPageResult>& results, double dSeconds)
{
    QJsonArray pages;
    for (const CorpusPageResult& result : results) {
        QJsonObject page;
        page.insert(QStringLiteral("page"), result.page);
        page.insert(QStringLiteral("seconds"), result.dSeconds);
        page.insert(QStringLiteral("classes"), ClassesJson(result.symbols));
        page.insert(QStringLiteral("bars"), result.barFill.nBars);
        page.insert(QStringLiteral("bars_filled"), result.barFill.nFilled);
        pages.append(page);
    }
    QJsonObject summary;
    summary.insert(QStringLiteral("pages"), results.size());
    summary.insert(QStringLiteral("seconds"), dSeconds);
    summary.insert(QStringLiteral("classes"), ClassesJson(SumClasses(results)));
    QMap<QString, QVector<CorpusPageResult>> variants;
    for (const CorpusPageResult& result : results)
        variants[VariantOfPage(result.page)].append(result);
    QJsonObject byVariant;
    for (auto it = variants.constBegin(); it != variants.constEnd(); ++it) {
        QJsonObject variant;
        variant.insert(QStringLiteral("pages"), it.value().size());
        variant.insert(QStringLiteral("classes"), ClassesJson(SumClasses(it.value())));
        byVariant.insert(it.key(), variant);
    }
    summary.insert(QStringLiteral("variants"), byVariant);
    QJsonObject root;
    root.insert(QStringLiteral("pages"), pages);
    root.insert(QStringLiteral("summary"), summary);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
