#include "score/texts/CTextsCorrector.h"

#include "score/spacing/CScGuideStaff.h"
#include "score/parts/CScPartList.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMRect.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <array>

namespace {

constexpr int kEditActionNames = 4;
constexpr int kPageMargin = 12;
constexpr int kVerseLines = 16;

struct NoteMarkText
{
    const char* text;
    short kind;
};

// Words the recognition reads where a note mark stood. "V" is listed twice (up-bow and its old kind); a
// search by text finds the first.
constexpr std::array<NoteMarkText, 16> kNoteMarkTexts = {{
    {"V", 0},
    {"+", 24},
    {"-", 25},
    {"V", 28},
    {">", 29},
    {".", 31},
    {"tr", 32},
    {"~", 43},
    {"..", 47},
    {"0", 48},
    {"1", 49},
    {"2", 50},
    {"3", 51},
    {"4", 52},
    {"5", 53},
    {"#", 54},
}};

bool IsConvertibleKind(const CScObject* object)
{
    const int kind = object->GetObjectKind();
    return kind == ScKind::kText || kind == ScKind::kLyric || kind == ScKind::kNoteMark ||
           kind == ScKind::kExpression || kind == ScKind::kGuideMsgAlias || kind == ScKind::kRehearsalMark;
}

int ActionNameOfTarget(int target)
{
    switch (target) {
    case MakeKindCode("LYRI"):
        return 130;
    case MakeKindCode("ChoS"):
        return 172;
    case MakeKindCode("RhsM"):
        return 173;
    case MakeKindCode("Atic"):
        return 181;
    case MakeKindCode("Expr"):
        return 191;
    default:
        return 126;
    }
}

QStringList MakeLines(const CMString& text)
{
    return QString(text).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
}

// Gives a new text the whole look of a property: the font record it was made with carries only family,
// size, style and colour, the spacing and line settings follow here. A property without a family or a size
// keeps the ones the text was made with, which never leave it blank.
void ApplyWholeLook(CScTextMsg* created, const CMFontProperty& property)
{
    const CMTE_FontInfo made = created->GetFontInfo();
    CMTE_Property text;
    text.SetFontName(property.GetFontName().IsEmpty() ? made.faceName : property.GetFontName());
    text.SetFontStyle(property.GetFontStyle());
    text.SetFontSize(property.GetFontSize() > 0 ? property.GetFontSize() : made.nSize);
    text.SetColor(property.GetColor());
    text.SetHSpace(property.GetHSpace());
    text.SetVSpaceMode(property.GetVSpaceMode());
    text.SetVSpaceValue(property.GetVSpaceValue());
    text.SetLineAdjust(property.GetLineAdjust());
    created->SetAttribute(MakeActionCode("FtUp"), 0, &text);
}

CMTE_FontInfo FontInfoOf(const CMFontProperty& property)
{
    CMTE_FontInfo font;
    font.faceName = property.GetFontName();
    font.nStyle = static_cast<unsigned char>(property.GetFontStyle());
    font.nSize = static_cast<short>(property.GetFontSize());
    font.color = property.GetColor();
    return font;
}

// Unlinks the source from the bar or page that holds it directly (no deletion); a container that does not
// hold it directly is left alone.
void UnlinkFrom(CScObject* source, int containerKind)
{
    CScObject* container = source->GetSuperObjectOfKind(containerKind);
    auto* list = qobject_cast<CScObjectList*>(container);
    if (list && source->GetSuperObject() == container)
        list->RemoveSubObject(source, false);
}

// The bar of the music a source belongs to. The page's holder bar is none: it keeps the page's own symbols
// (a MusicXML import puts the page's words there), and what is made there stays out of every staff, so a
// rehearsal mark made in it has nothing to show in.
CScBar* MusicBarOf(CScObject* source)
{
    auto* bar = qobject_cast<CScBar*>(source->GetSuperObjectOfKind(ScKind::kBar));
    return bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar) ? bar : nullptr;
}

// Every conversion removes its source once the new object exists; a rehearsal mark goes with its aliases.
void DeleteSource(CScObject* source)
{
    if (!CTextsCorrector::DeleteRehearsalMark(source))
        source->Delete(true);
}

} // namespace

// A bar is held by its staff, not by the system that shows it, so the absolute position of an object in a
// bar leaves out where the system stands: the page point goes through the bar's origin on the page.
CMPoint CTextsCorrector::PagePointOf(CScObject* source, CScPage* page)
{
    auto* bar = qobject_cast<CScBar*>(source->GetSuperObjectOfKind(ScKind::kBar));
    if (bar && bar->GetSuperSystemStaff() && source->GetSuperObject() == bar) {
        CMPoint point = CScPage::GetBarOriginOnPage(bar);
        point.Offset(source->GetPosX(), source->GetPosY());
        return point;
    }
    CMPoint at = source->GetAbsolutePos();
    at.Offset(-page->GetAbsolutePos().x(), -page->GetAbsolutePos().y());
    return at;
}

namespace {

// The object's rectangle where the page shows it: a page text and a symbol in a bar are measured alike, so
// that a page text turned into a bar's symbol keeps its place.
CMRect RectOnPage(CScObject* object)
{
    auto* page = qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return object->GetAbsoluteRect();
    CMRect rect = object->GetBoundRect();
    CMPoint at = CTextsCorrector::PagePointOf(object, page);
    at.Offset(page->GetAbsolutePos().x(), page->GetAbsolutePos().y());
    rect.OffsetRect(at);
    return rect;
}

// Moves the new object so that its rectangle begins where the source's began.
void Align(CScObject* created, CScObject* container, const CMRect& old)
{
    created->ResetCachedRect();
    created->Invalidate();
    if (container)
        container->Invalidate();
    const CMRect now = RectOnPage(created);
    created->SetOffsetPoint(created->GetPosX() - (now.left() - old.left()),
                            created->GetPosY() - (now.top() - old.top()));
}

// The bar of the source and the anchor of a new object in it: its offset point in its own bar, else the place
// the page gives.
CScBar* BarAndAnchor(CScObject* source, CMPoint& anchor)
{
    if (CScBar* bar = MusicBarOf(source)) {
        anchor = source->GetOffsetPoint();
        return bar;
    }
    return CTextsCorrector::FindTargetBar(source, anchor, false);
}

// The font families the system can draw; none in a program without a GUI application, which has no font
// database (a batch conversion), so every text there takes its kind's defaults.
bool IsInstalledFamily(const QString& family)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    static const QStringList families = QFontDatabase().families();
    return families.contains(family, Qt::CaseSensitive);
}

} // namespace

CTextsCorrector::CTextsCorrector(CScObject* object, CScScore* score)
    : QObject(nullptr), m_pObject(object), m_pScore(score ? score : (object ? object->GetScore() : nullptr))
{
}

CScScore* CTextsCorrector::WorkingScore() const
{
    return m_pScore.data();
}

// ---- the menu

QVector<CTextsCorrector::MenuEntry> CTextsCorrector::GetConvertEntries() const
{
    QVector<MenuEntry> entries;
    CScObject* object = m_pObject.data();
    if (!object)
        return entries;
    const int kind = object->GetObjectKind();
    const auto* text = qobject_cast<const CScTextMsg*>(object);
    const int textKind = kind == ScKind::kText && text ? text->GetKind() : kNoTextKind;
    const auto notTextOf = [&](int n) { return kind != ScKind::kText || textKind != n; };
    const int lyric = MakeKindCode("LYRI");
    const int page = MakeKindCode("TEXT");

    entries.append({"CProperty_FontView", "Chord Symbol", "Chord Symbol", MakeKindCode("ChoS"), kNoTextKind});
    if (kind != ScKind::kLyric)
        entries.append({"VorlisScanClass", "Lyric", "Lyric", lyric, kNoTextKind});
    CMString words;
    if (kind != ScKind::kNoteMark && GetObjectText(object, words) && FindNoteMarkKind(words) >= 0)
        entries.append({"VorlisScanClass", "NoteMark", "NoteMark", MakeKindCode("Atic"), kNoTextKind});
    if (kind != ScKind::kExpression)
        entries.append({"VorlisScanClass", "Expression", "Expression", MakeKindCode("Expr"), kNoTextKind});
    if (notTextOf(3))
        entries.append({"CProperty_FontView", "Title", "Title", page, 3});
    if (notTextOf(4))
        entries.append({"CProperty_FontView", "SubTitle", "Sub title", page, 4});
    if (notTextOf(7))
        entries.append({"CProperty_FontView", "Composer", "Composer", page, 7});
    if (notTextOf(9))
        entries.append({"CProperty_FontView", "LyricText", "Lyric text", lyric, kNoTextKind});
    if (notTextOf(1))
        entries.append({"CProperty_FontView", "Express", "Express", page, 1});
    if (notTextOf(2))
        entries.append({"CProperty_FontView", "Hilite", "Highlight", page, 2});
    if (notTextOf(0))
        entries.append({"CProperty_FontView", "Common", "Common", page, 0});
    if (notTextOf(10))
        entries.append({"CProperty_FontView", "Bar Number", "Bar Number", page, 10});
    if (!GetRehearsalMark(object))
        entries.append({"CProperty_FontView", "RehearsalMark", "RehearsalMark", MakeKindCode("RhsM"),
                        kKindRehearsalMark});
    return entries;
}

void CTextsCorrector::OnLyric()
{
    ConvertSelection(MakeKindCode("LYRI"), kNoTextKind, false);
}
void CTextsCorrector::OnExpression()
{
    ConvertSelection(MakeKindCode("Expr"), kNoTextKind, false);
}
void CTextsCorrector::OnNoteMark()
{
    ConvertSelection(MakeKindCode("Atic"), kNoTextKind, false);
}
void CTextsCorrector::OnChordSymbol()
{
    ConvertSelection(MakeKindCode("ChoS"), kNoTextKind, false);
}
void CTextsCorrector::OnTitle()
{
    ConvertSelection(MakeKindCode("TEXT"), 3, false);
}
void CTextsCorrector::OnSubTitle()
{
    ConvertSelection(MakeKindCode("TEXT"), 4, false);
}
void CTextsCorrector::OnComposer()
{
    ConvertSelection(MakeKindCode("TEXT"), 7, false);
}
void CTextsCorrector::OnExpress()
{
    ConvertSelection(MakeKindCode("TEXT"), 1, false);
}
void CTextsCorrector::OnHilite()
{
    ConvertSelection(MakeKindCode("TEXT"), 2, false);
}
void CTextsCorrector::OnCommon()
{
    ConvertSelection(MakeKindCode("TEXT"), 0, false);
}
void CTextsCorrector::OnBarNumber()
{
    ConvertSelection(MakeKindCode("TEXT"), 10, false);
}
void CTextsCorrector::OnRehearsalMark()
{
    ConvertSelection(MakeKindCode("RhsM"), kKindRehearsalMark, false);
}

// ---- the selection

int CTextsCorrector::ConvertSelection(int target, unsigned char textKind, bool keepFont)
{
    CScScore* score = WorkingScore();
    if (!score)
        return 0;
    // An in-place editor over a word writes back what was typed in its own step first.
    if (CScEdit* edit = score->GetEdit())
        edit->CloseEditWidgets();
    CMString name = LoadTableString(kEditActionNames, ActionNameOfTarget(target));
    if (!CScActionProcess::StartProcess(MakeActionCode("MgCr"), score, &name, true))
        return 0;
    const int converted = ConvertSelectionInOpenStep(target, textKind, keepFont);
    // Nothing converted: the step holds the selection taken down alone.
    if (converted == 0)
        CScActionProcess::SetModifying(false);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    score->Invalidate();
    return converted;
}

int CTextsCorrector::ConvertSelectionInOpenStep(int target, unsigned char textKind, bool keepFont)
{
    CScScore* score = WorkingScore();
    if (!score)
        return 0;
    // An editor still open over one of the words would write them back when it closes, after the conversion
    // took them away (and a text or lyric made below closes it, inside this step): it writes back now, into
    // the word as it stands.
    if (CScEdit* edit = score->GetEdit())
        edit->CloseEditWidgets();
    CScSelect* select = score->GetSelect();
    CMPtrArray list;
    if (select)
        select->CollectSelectedObjects(&list, 0);
    QVector<QPointer<CScObject>> sources;
    for (int i = 0; i < list.GetSize(); ++i)
        sources.append(static_cast<CScObject*>(list.GetAt(i)));
    if (sources.isEmpty() && m_pObject)
        sources.append(m_pObject);
    QVector<CScObject*> results;
    for (const QPointer<CScObject>& pointer : sources) {
        // An earlier conversion may have taken this object with it (the aliases of one rehearsal mark).
        CScObject* source = pointer.data();
        if (!source || source->IsDeleted() || !IsConvertibleKind(source))
            continue;
        CScObject* result = nullptr;
        switch (target) {
        case MakeKindCode("LYRI"):
            result = ConvertToLyric(source);
            break;
        case MakeKindCode("RhsM"):
            result = ConvertToRehearsalMark(source);
            break;
        case MakeKindCode("ChoS"):
            result = ConvertToChord(source, false, true);
            break;
        case MakeKindCode("TEXT"):
            result = ConvertText(source, textKind, keepFont);
            break;
        case MakeKindCode("Atic"):
            result = ConvertToNoteMark(source);
            break;
        case MakeKindCode("Expr"):
            result = ConvertToExpression(source);
            break;
        default:
            break;
        }
        if (result)
            results.append(result);
    }
    if (select) {
        select->ClearSelection(false);
        for (CScObject* result : results) {
            // A new text or lyric is written once through its editor, so that it is laid out (a text's
            // frame fitted to its words) as one typed in the current settings.
            score->PassTextThroughEditor(result);
            select->AddSelectObject(result, false);
        }
    }
    return results.size();
}

CScObject* CTextsCorrector::ConvertText(CScObject* source, unsigned char textKind, bool keepFont)
{
    switch (textKind) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case CScTextMsg::kKindBarNumber:
        return ConvertToText(source, textKind, keepFont);
    case 2:
        return ConvertToHilite(source, 2);
    case 1:
        return ConvertToExpression(source);
    case 9:
        return ConvertToLyric(source);
    case kKindRehearsalMark:
        return ConvertToRehearsalMark(source);
    default:
        return nullptr;
    }
}

// ---- shared operations

bool CTextsCorrector::GetObjectText(CScObject* source, CMString& text)
{
    text = CMString();
    if (!source)
        return false;
    switch (source->GetObjectKind()) {
    case ScKind::kLyric:
        text = CMString(static_cast<CScLyricMsg*>(source)->GetText());
        break;
    case ScKind::kRehearsalMark:
    case ScKind::kGuideMsgAlias:
        text = GetRehearsalMarkText(GetRehearsalMark(source));
        break;
    case ScKind::kText:
        if (auto* message = qobject_cast<CScTextMsg*>(source))
            text = message->GetText();
        break;
    case ScKind::kNoteMark:
        if (auto* mark = qobject_cast<CScNoteMarkMsg*>(source)) {
            for (const NoteMarkText& row : kNoteMarkTexts) {
                if (static_cast<short>(row.kind) == static_cast<short>(mark->GetKind())) {
                    text = CMString(QString::fromLatin1(row.text));
                    break;
                }
            }
        }
        break;
    case ScKind::kExpression:
        if (auto* expression = qobject_cast<CScExpressionMsg*>(source))
            text = expression->GetText();
        break;
    default:
        break;
    }
    return !text.IsEmpty();
}

int CTextsCorrector::FindNoteMarkKind(const CMString& text)
{
    for (const NoteMarkText& row : kNoteMarkTexts) {
        if (QString(text) == QLatin1String(row.text))
            return row.kind;
    }
    return -1;
}

CScRehearsalMark* CTextsCorrector::GetRehearsalMark(CScObject* object)
{
    if (!object)
        return nullptr;
    if (auto* mark = qobject_cast<CScRehearsalMark*>(object))
        return mark;
    if (auto* alias = qobject_cast<CScGuideMsgAlias*>(object))
        return qobject_cast<CScRehearsalMark*>(alias->GetOriginalMsg());
    return nullptr;
}

CMString CTextsCorrector::GetRehearsalMarkText(CScObject* mark)
{
    auto* rehearsal = qobject_cast<CScRehearsalMark*>(mark);
    return rehearsal ? rehearsal->GetText() : CMString();
}

bool CTextsCorrector::DeleteRehearsalMark(CScObject* object)
{
    CScRehearsalMark* mark = GetRehearsalMark(object);
    if (!mark)
        return false;
    mark->Delete(true);
    return true;
}

CScPage* CTextsCorrector::GetPageAndPoint(CScObject* source, CMPoint& point)
{
    if (!source || !source->GetScore())
        return nullptr;
    auto* page = qobject_cast<CScPage*>(source->GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return nullptr;
    const CMPoint origin = page->GetAbsolutePos();
    CMPoint at = PagePointOf(source, page);
    at.Offset(origin.x(), origin.y());
    ClampPointToPage(page, &at, kPageMargin);
    point = CMPoint(at.x() - origin.x(), at.y() - origin.y());
    return page;
}

CScBar* CTextsCorrector::FindTargetBar(CScObject* source, CMPoint& offset, bool byPosition)
{
    if (!source || !source->GetScore())
        return nullptr;
    CScBar* own = MusicBarOf(source);
    if (own && !byPosition) {
        offset = source->GetOffsetPoint();
        return own;
    }
    CMPoint point;
    CScPage* page = GetPageAndPoint(source, point);
    if (!page)
        return own;
    return page->FindBarAtPoint(&point, &offset, true, false);
}

CMFontProperty CTextsCorrector::GetDefaultTextProperty(CScScore* score, int textKind)
{
    if (!score || !score->GetHeadFont())
        return CMFontProperty();
    // A score made by a MusicXML import or by the new-score command has no text styles yet; it takes the
    // program's, as a score file without them does when it is read, so that a text made a title or a composer
    // is not given an empty family at size 0.
    score->FillMissingGlobalFonts();
    if (textKind == kKindRehearsalMark)
        return *score->GetHeadFont()->GetGlobalFontProperties(CScScoreHeadFont::kGlobalRehearsalMark);
    // The further kinds 5, 6 and 8 have no look of their own to convert into: they take the common text's,
    // where the score's own lookup would hand them a heading's.
    if (textKind == 5 || textKind == 6 || textKind == 8)
        textKind = 0;
    return *score->GetGlobalFontPropertiesOfTextKind(textKind);
}

CMFontProperty CTextsCorrector::GetSourceTextProperty(CScObject* source)
{
    CMFontProperty property;
    int kind = 0;
    CScScore* score = source ? source->GetScore() : nullptr;
    if (!score)
        return property;
    if (auto* text = qobject_cast<CScTextMsg*>(source)) {
        const CMTE_FontInfo font = text->GetFontInfo();
        property.SetFontName(font.faceName);
        property.SetFontSize(font.nSize);
        property.SetFontStyle(font.nStyle);
        property.SetColor(font.color);
        // The spacing and line settings live in the text's block, not in its font record.
        const CMTE_Property own = text->GetTextProperty();
        property.SetHSpace(own.GetHSpace());
        property.SetVSpaceMode(own.GetVSpaceMode());
        property.SetVSpaceValue(own.GetVSpaceValue());
        property.SetLineAdjust(own.GetLineAdjust());
        kind = text->GetKind();
    } else if (auto* lyric = qobject_cast<CScLyricMsg*>(source)) {
        // A syllable keeps its look in its run block; the first run speaks for the whole syllable.
        const QVector<CScLyricMsg::Run> runs = lyric->GetRuns();
        if (!runs.isEmpty()) {
            property.SetFontName(CMString(runs.first().face));
            property.SetFontSize(runs.first().size);
            property.SetFontStyle(runs.first().style);
            property.SetColor(runs.first().color);
        } else {
            property.SetColor(source->GetColor());
        }
        property.SetHSpace(lyric->GetHSpace());
        property.SetVSpaceMode(lyric->GetVSpaceMode() != 0);
        property.SetVSpaceValue(static_cast<int>(lyric->GetVSpace()));
        kind = 9;
    } else if (CScRehearsalMark* mark = GetRehearsalMark(source)) {
        const CMFont font = mark->GetFont();
        property.SetFontName(font.GetFaceName());
        property.SetFontSize(mark->GetFontSize());
        property.SetFontStyle(font.GetStyle() & 0xFF);
        property.SetColor(source->GetColor());
        kind = kKindRehearsalMark;
    }
    const bool installed = !property.GetFontName().IsEmpty() && IsInstalledFamily(property.GetFontName());
    if (installed && property.GetFontSize() != 0)
        return property;
    const CMFontProperty defaults = GetDefaultTextProperty(score, kind);
    if (!installed)
        property.SetFontName(defaults.GetFontName());
    if (property.GetFontSize() == 0)
        property.SetFontSize(defaults.GetFontSize());
    property.SetFontStyle(defaults.GetFontStyle());
    property.SetColor(defaults.GetColor());
    property.SetHSpace(defaults.GetHSpace());
    property.SetVSpaceValue(defaults.GetVSpaceValue());
    property.SetLineAdjust(defaults.GetLineAdjust());
    property.SetVSpaceMode(defaults.GetVSpaceMode());
    return property;
}

short CTextsCorrector::FindFreeVerse(CScBar* bar, CScObject* skip)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!systemStaff || !systemStaff->GetSystem())
        return 0;
    std::array<bool, kVerseLines> used{};
    for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
        CScBar* shown = systemStaff->GetBarAt(b);
        for (CScObject* sub = shown ? shown->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            if (lyric && sub != skip && !sub->IsDeleted() && lyric->GetVerse() >= 0 &&
                lyric->GetVerse() < kVerseLines)
                used[lyric->GetVerse()] = true;
        }
    }
    for (int verse = 0; verse < kVerseLines; ++verse) {
        if (!used[verse])
            return static_cast<short>(verse);
    }
    return 0;
}

// ---- single conversions

CScObject* CTextsCorrector::ConvertToChord(CScObject* source, bool byPosition, bool showWarning)
{
    if (!source || !source->GetScore())
        return nullptr;
    CMPoint pagePoint;
    CScPage* page = GetPageAndPoint(source, pagePoint);
    if (!page)
        return nullptr;
    CMString text;
    if (!GetObjectText(source, text))
        return nullptr;
    const QStringList lines = MakeLines(text);
    const CMString chordName(lines.first());
    if (!IsChordName(chordName)) {
        if (showWarning) {
            const QString message = QCoreApplication::translate("CTextsCorrector", "Invalid chord name:") +
                                    QLatin1Char('\n') + QLatin1Char('"') + QString(chordName) +
                                    QLatin1Char('"');
            ScEditorHost::Get()->ShowTitledWarning(QCoreApplication::translate("CTextsCorrector", "Error"),
                                                   message);
        }
        return nullptr;
    }
    CMPoint offset;
    CScBar* bar = FindTargetBar(source, offset, byPosition);
    if (!bar)
        return nullptr;
    int time = source->GetTimePosition();
    if (CScGuideBar* column = bar->GetSuperGuideBar()) {
        // Both places on the page: a bar's absolute place leaves out where its system stands, a page word's
        // does not.
        const int x = PagePointOf(source, page).x() - CScPage::GetBarOriginOnPage(bar).x();
        time = static_cast<short>(column->GetTimeFromPosX(x, 0, nullptr));
    }
    const CMRect old = RectOnPage(source);

    // The lines after the chord name are no part of it: they stay where they were, in the source.
    const CMString rest(lines.mid(1).join(QLatin1Char('\n')));
    bool kept = false;
    if (lines.size() > 1) {
        if (auto* sourceText = qobject_cast<CScTextMsg*>(source)) {
            sourceText->SetText(rest);
            kept = true;
        } else if (auto* lyric = qobject_cast<CScLyricMsg*>(source)) {
            lyric->SetText(rest);
            kept = true;
        } else if (auto* expression = qobject_cast<CScExpressionMsg*>(source)) {
            expression->SetText(rest);
            kept = true;
        }
    }
    if (kept) {
        source->ResetCachedRect();
        source->Invalidate();
    } else {
        if (!GetRehearsalMark(source)) {
            if (source->GetSuperObjectOfKind(ScKind::kBar))
                UnlinkFrom(source, ScKind::kBar);
            else
                UnlinkFrom(source, ScKind::kPage);
        }
        DeleteSource(source);
    }
    CScChordSymbolMsg* chord =
        CScChordSymbolMsg::PlaceInBar(bar, chordName, static_cast<short>(time), offset);
    if (!chord)
        return nullptr;
    Align(chord, bar, old);
    return chord;
}

CScObject* CTextsCorrector::ConvertToText(CScObject* source, unsigned char textKind, bool keepFont)
{
    CScScore* score = source ? source->GetScore() : nullptr;
    if (!score)
        return nullptr;
    auto* page = qobject_cast<CScPage*>(source->GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return nullptr;
    CMPoint anchor = source->GetOffsetPoint();
    if (source->GetSuperObjectOfKind(ScKind::kBar))
        GetPageAndPoint(source, anchor);
    CMString text;
    if (!GetObjectText(source, text))
        return nullptr;
    const CMFontProperty property =
        keepFont ? GetSourceTextProperty(source) : GetDefaultTextProperty(score, textKind);
    CScTextMsg* created = CScTextMsg::MakeTextMsg(page, MakeLines(text), FontInfoOf(property), textKind);
    if (!created)
        return nullptr;
    // Where the source stands on the page, in the frame the new text's rectangle is measured in.
    CMRect old = source->GetBoundRect();
    CMPoint from = PagePointOf(source, page);
    from.Offset(page->GetAbsolutePos().x(), page->GetAbsolutePos().y());
    old.OffsetRect(from);
    ApplyWholeLook(created, property);
    created->SetOffsetPoint(anchor);
    if (!GetRehearsalMark(source)) {
        UnlinkFrom(source, ScKind::kBar);
        UnlinkFrom(source, ScKind::kPage);
    }
    DeleteSource(source);
    Align(created, page, old);
    return created;
}

CScObject* CTextsCorrector::ConvertToHilite(CScObject* source, unsigned char textKind)
{
    if (!source || !source->GetScore())
        return nullptr;
    CScBar* bar = MusicBarOf(source);
    if (!bar) {
        CMPoint unused;
        bar = FindTargetBar(source, unused, false);
    }
    if (!bar)
        return nullptr;
    CMString text;
    if (!GetObjectText(source, text))
        return nullptr;
    const CMFontProperty property = GetSourceTextProperty(source);
    CScTextMsg* created = CScTextMsg::MakeTextMsg(bar, MakeLines(text), FontInfoOf(property), textKind);
    if (!created)
        return nullptr;
    const CMRect old = RectOnPage(source);
    ApplyWholeLook(created, property);
    if (!GetRehearsalMark(source)) {
        UnlinkFrom(source, ScKind::kBar);
        UnlinkFrom(source, ScKind::kPage);
    }
    DeleteSource(source);
    Align(created, bar, old);
    return created;
}

CScObject* CTextsCorrector::ConvertToLyric(CScObject* source)
{
    CScScore* score = source ? source->GetScore() : nullptr;
    if (!score)
        return nullptr;
    CMPoint anchor;
    CScBar* bar = BarAndAnchor(source, anchor);
    if (!bar)
        return nullptr;
    CMString text;
    if (!GetObjectText(source, text))
        return nullptr;
    auto* lyric = qobject_cast<CScLyricMsg*>(CreateScObject(&CScLyricMsg::staticMetaObject, bar));
    if (!lyric)
        return nullptr;
    bar->AddSubObject(lyric);
    lyric->SetOffsetPoint(anchor);

    QString face;
    short size = 0;
    unsigned char style = 0;
    CMColorRef color(0, 0, 0);
    if (auto* sourceText = qobject_cast<CScTextMsg*>(source)) {
        const CMFontProperty defaults = GetDefaultTextProperty(score, 9);
        face = defaults.GetFontName();
        if (face.isEmpty())
            face = sourceText->GetFont().family();
        size = static_cast<short>(defaults.GetFontSize());
        style = static_cast<unsigned char>(defaults.GetFontStyle());
        color = source->GetColor();
    } else if (CScScoreHeadFont* head = score->GetHeadFont()) {
        CMFont* font = head->GetFontLyric();
        face = font->GetFaceName();
        size = static_cast<short>(font->GetSize());
        style = static_cast<unsigned char>(font->GetStyle());
    }
    lyric->SetTextRun(face, size, style, color, text);
    const CMRect old = RectOnPage(source);
    if (source->GetSuperObjectOfKind(ScKind::kPage)) {
        // The new syllable already stands in its bar on verse line 0 and counts as using it, so a word
        // brought down from the page takes a verse line of its own below the first.
        lyric->SetVerse(FindFreeVerse(bar, nullptr));
        UnlinkFrom(source, ScKind::kPage);
    }
    DeleteSource(source);
    Align(lyric, bar, old);
    return lyric;
}

CScObject* CTextsCorrector::ConvertToNoteMark(CScObject* source)
{
    if (!source || !source->GetScore())
        return nullptr;
    CMPoint anchor;
    CScBar* bar = BarAndAnchor(source, anchor);
    if (!bar)
        return nullptr;
    CMString text;
    if (!GetObjectText(source, text))
        return nullptr;
    const int kind = FindNoteMarkKind(text);
    if (kind < 0)
        return nullptr;
    auto* mark = qobject_cast<CScNoteMarkMsg*>(CreateScObject(&CScNoteMarkMsg::staticMetaObject, bar));
    if (!mark)
        return nullptr;
    const CMRect old = RectOnPage(source);
    UnlinkFrom(source, ScKind::kPage);
    bar->AddSubObject(mark);
    mark->SetOffsetPoint(anchor);
    mark->SetKind(static_cast<short>(kind));
    DeleteSource(source);
    Align(mark, bar, old);
    return mark;
}

CScObject* CTextsCorrector::ConvertToExpression(CScObject* source)
{
    if (!source || !source->GetScore())
        return nullptr;
    CMPoint anchor;
    CScBar* bar = MusicBarOf(source);
    if (bar) {
        anchor = source->GetOffsetPoint();
        // An expression hangs from its middle line: a word from above moves down by half its height.
        if (!source->IsKindOf(ScKind::kExpression))
            anchor.setY(anchor.y() + source->GetAbsoluteRect().Height() / 2);
    } else {
        bar = FindTargetBar(source, anchor, false);
    }
    if (!bar)
        return nullptr;
    CMString text;
    if (!GetObjectText(source, text))
        return nullptr;
    auto* expression =
        qobject_cast<CScExpressionMsg*>(CreateScObject(&CScExpressionMsg::staticMetaObject, bar));
    if (!expression)
        return nullptr;
    const CMRect old = RectOnPage(source);
    UnlinkFrom(source, ScKind::kPage);
    bar->AddSubObject(expression);
    expression->SetOffsetPoint(anchor);
    expression->SetText(text);
    if (auto* sourceText = qobject_cast<CScTextMsg*>(source)) {
        const CMTE_FontInfo font = sourceText->GetFontInfo();
        expression->SetFontName(font.faceName.IsEmpty() ? CMString(sourceText->GetFont().family())
                                                        : font.faceName);
        expression->SetFontSize(font.nSize);
        expression->SetFontStyle(font.nStyle);
    }
    DeleteSource(source);
    Align(expression, bar, old);
    return expression;
}

CScObject* CTextsCorrector::ConvertToRehearsalMark(CScObject* source)
{
    if (!source)
        return nullptr;
    if (GetRehearsalMark(source))
        return source;
    CScScore* score = source->GetScore();
    CMString text;
    if (!score || !GetObjectText(source, text))
        return nullptr;
    CMPoint offset;
    CScBar* bar = FindTargetBar(source, offset, false);
    if (!bar)
        return nullptr;
    // A pattern outside the score records nothing; the real mark is its copy in the bar's column.
    CScRehearsalMark pattern(nullptr);
    pattern.SetText(text, false);
    // The word stays as printed; the marks numbered after it count on from it.
    pattern.SetFlag(CScRehearsalMark::kFlagAutoSequence, false, false);
    pattern.SetFlag(CScRehearsalMark::kFlagNumbers, false, false);
    // The mark looks as the score sets its rehearsal marks, not as the program's built-in mark does.
    const CMFontProperty look = GetDefaultTextProperty(score, kKindRehearsalMark);
    CMFont font;
    font.SetFont(0, look.GetFontName(), look.GetFontSize(), look.GetFontStyle());
    pattern.SetFont(font);
    CScRehearsalMark* mark = pattern.AddToColumn(bar);
    if (!mark)
        return nullptr;
    if (CScScoreHeadFont* head = score->GetHeadFont())
        mark->SetColor(head->GetColorRehearsalMark(), true);
    // The mark shows in the bars of its column through aliases.
    mark->CreateAliases();
    DeleteSource(source);
    if (CScGuideStaff* guide = score->GetPartList() ? score->GetPartList()->GetGuideStaff() : nullptr)
        guide->UpdateRehearsalMarks();
    CScObject* alias = mark->FindAliasIn(bar);
    mark->ResetCachedRect();
    mark->Invalidate();
    bar->Invalidate();
    return alias ? alias : mark;
}

// ---- the corrector the score asks

CScObject* ScoreTextsCorrector::ConvertToChord(CScObject* text, bool keepPosition, bool keepColor)
{
    if (!text)
        return nullptr;
    // The source goes with the conversion: what is kept of it is read first.
    const auto baseY = text->GetBasePosY();
    const CMColorRef color = text->GetColor();
    CTextsCorrector corrector(text);
    CScObject* chord = corrector.ConvertToChord(text, false, false);
    if (chord && keepPosition)
        chord->SetBasePosY(baseY);
    if (chord && keepColor)
        chord->SetColor(color, false);
    return chord;
}

void ScoreTextsCorrector::ReclassifyText(CScObject* text, int textKind, bool flag)
{
    m_kindSetter.ReclassifyText(text, textKind, flag);
}

void ScoreTextsCorrector::ConvertSelection(CScSelect* select, int kind, int textKind, bool flag)
{
    CScScore* score = select ? select->GetScore() : nullptr;
    if (!score)
        return;
    CTextsCorrector corrector(nullptr, score);
    corrector.ConvertSelectionInOpenStep(kind, static_cast<unsigned char>(textKind), flag);
}
