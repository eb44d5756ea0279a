#include "editor/texts/CLyricEdit.h"

#include "editor/CLyricsCtrlView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/containers/CMWordArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <QBuffer>
#include <QTimer>

namespace {

CLyricEdit* gCurrentLyricEdit = nullptr;

// The box: 80 units square at 100 %, its bottom this far under the verse's line so that the words typed
// stand on the line about where the syllable's baseline will be.
constexpr int kBoxSize = 80;
constexpr int kBoxDescent = 16;

bool IsBlank(const QString& text)
{
    return !IsVisibleText(text);
}

// The chord a syllable at a time of the bar is sung on, when there is one.
CScStem* ChordAtTime(CScBar* bar, int time)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* chord = qobject_cast<CScStem*>(sub); chord && !chord->IsDeleted() && !chord->IsGrace() &&
                                                       std::abs(chord->GetTimePosition() - time) <= 10)
            return chord;
    }
    return nullptr;
}

// Half a note head: a syllable is centred on its chord's head, whose x is the head's left edge.
int HalfHeadWidth(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    return column ? column->GetNoteHeadWidth() / 2 : 0;
}

// The notes make room for the words as they now read. A recognised page keeps the places its image gave: in
// the scan layout its bars stay where they stand over the original they are compared with.
void MakeRoomForWords(CScBar* bar)
{
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        return;
    bar->UpdateLayoutAndSpacing(0);
}

} // namespace

CLyricEdit::CLyricEdit(CScScore* score, QWidget* view, CMDC* viewDC)
    : m_pScore(score), m_pView(view), m_pViewDC(viewDC)
{
    InitEdit();
    SetEditStyle(0x22);
    // A plain space would split a syllable; lyrics step on with Tab.
    SetIgnoreSpaceKey(true);
    SetEnableContextmenuItems(0x8B);
    gCurrentLyricEdit = this;
}

CLyricEdit::~CLyricEdit()
{
    ShowSyllableAgain();
    if (gCurrentLyricEdit == this)
        gCurrentLyricEdit = nullptr;
}

CLyricEdit* CLyricEdit::GetCurrentLyricEdit()
{
    return gCurrentLyricEdit;
}

ScInPlaceEditor* CLyricEdit::Make(const ScEditorRequest& request)
{
    auto* bar = qobject_cast<CScBar*>(request.pBar);
    if (!bar || !request.pScore)
        return nullptr;
    auto* edit = new CLyricEdit(request.pScore, request.pView, request.pViewDC);
    const int verse = std::clamp(request.nVerse, 0, CScSystemStaff::kVerseCount - 1);
    edit->SetLyricPos(bar, static_cast<short>(request.nTime), static_cast<unsigned char>(verse), request.bFlag,
                      qobject_cast<CScLyricMsg*>(request.pObject));
    // A syllable passed once through the editor (laid out again in the current settings) is written back
    // as the editor writes it even though nothing is typed.
    edit->m_bPassThrough = request.bLoadOnly;
    if (request.bLoadOnly)
        edit->PrepareEdit(request.pViewDC, request.pView);
    else
        edit->ShowEdit(request.pViewDC, request.pView);
    return edit;
}

CScBar* CLyricEdit::GetBar() const
{
    return qobject_cast<CScBar*>(m_pBar.data());
}

CScLyricMsg* CLyricEdit::GetSyllable() const
{
    CScLyricMsg* syllable = m_pSyllable.data();
    return syllable && !syllable->IsDeleted() ? syllable : nullptr;
}

QWidget* CLyricEdit::View() const
{
    if (m_pView)
        return m_pView.data();
    return CScoreView::GetWorkingScoreView();
}

CMDC* CLyricEdit::ViewDC() const
{
    // A press that opens the editor hands it the context of its gesture, which the view releases when the
    // gesture ends: the view's own context outlives it, and places the box after a later Tab.
    if (CScoreView* working = CScoreView::GetWorkingScoreView(); working && working->GetMDC())
        return working->GetMDC();
    return m_pViewDC;
}

void CLyricEdit::ShowSyllableAgain()
{
    if (CScLyricMsg* syllable = m_pSyllable.data(); syllable && syllable->IsUnDrawed()) {
        syllable->SetUnDrawed(false);
        syllable->Invalidate();
        RefreshViews();
    }
}

void CLyricEdit::RefreshViews()
{
    // The page under the box is drawn from what was invalidated: a syllable hidden or shown again is
    // painted at once, not only at the next change elsewhere.
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

void CLyricEdit::SetLyricPos(CScBar* bar, short time, unsigned char verse, bool followSystem,
                             CScLyricMsg* syllable)
{
    ShowSyllableAgain();
    CScSystemStaff* previous = GetBar() ? GetBar()->GetSuperSystemStaff() : nullptr;
    // The line the strip shows for the verse in the system left: it goes on into the next system.
    CLyricsCtrlView* shown = CLyricsCtrlView::GetShown();
    const short carried =
        shown && previous && shown->GetSystemStaff() == previous ? shown->GetVersePos(verse) : CLyricsCtrlView::kFree;
    m_pBar = bar;
    m_nTime = time;
    m_nVerse = verse;
    m_pSyllable = nullptr;
    if (!bar)
        return;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (!lyric || lyric->IsDeleted() || lyric->GetVerse() != verse)
            continue;
        if (syllable ? lyric == syllable : lyric->GetTimePosition() == time) {
            m_pSyllable = lyric;
            break;
        }
    }
    // A syllable placed by its x may hold a time a little off its chord's: the one sung on the chord at the
    // time is the syllable there (a lone hyphen is sung on none).
    CScStem* chord = m_pSyllable ? nullptr : ChordAtTime(bar, time);
    for (CScObject* sub = chord ? bar->GetFirstSubObject() : nullptr; sub && !m_pSyllable; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (lyric && !lyric->IsDeleted() && lyric->GetVerse() == verse && !lyric->GetSyllables().isEmpty()) {
            const QVector<CScBaseNote*> notes = lyric->GetNoteList();
            if (!notes.isEmpty() && static_cast<CScObject*>(notes.first()) == chord)
                m_pSyllable = lyric;
        }
    }
    CScScore* score = m_pScore.data();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (CScLyricMsg* found = m_pSyllable.data()) {
        if (found->IsOlded()) {
            // Taking up a syllable of an old file makes its lone hyphen part of a word: a change of its own.
            CMString name = found->GetKindName() + LoadTableString(4, 0);
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("OSel"), score, &name, true);
            found->SetOlded(false);
            if (select)
                select->SelectObject(found, 0, false);
            if (opened)
                CScActionProcess::EndProcess(true, found, nullptr, true);
        } else if (select) {
            select->SelectObject(found, 0, false);
        }
    } else if (select) {
        select->ClearSelection(false);
    }
    if (score) {
        score->SetCaretBarAndTime(bar, time);
        // The window's bar navigator shows the bar the words are typed in.
        score->SetCaretBar(bar);
        score->Invalidate();
    }
    CScSystemStaff* current = bar->GetSuperSystemStaff();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (followSystem && previous && current && previous != current && edit && edit->GetLyricCtrl()) {
        // The verse keeps its line in the next system until a syllable there gives it one of its own.
        current->SetBackupLyricVerPos(carried);
        edit->RecreateLyricCtrl();
    }
}

void CLyricEdit::GetVersePositions(CMWordArray* positions)
{
    if (!positions)
        return;
    CScBar* bar = GetBar();
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (systemStaff) {
        systemStaff->GetLyricVersePositions(positions, m_nVerse);
    } else {
        positions->SetSize(CScSystemStaff::kVerseCount);
        for (int v = 0; v < CScSystemStaff::kVerseCount; ++v)
            positions->SetAt(v, v == 0 ? CScSystemStaff::kFirstVerseLineY : CScSystemStaff::kNoVerseLine);
    }
    // The strip shows the lines of this system staff, and the ones the user laid out there before any
    // syllable stands on them.
    CLyricsCtrlView* strip = CLyricsCtrlView::GetShown();
    if (strip && systemStaff && strip->GetSystemStaff() == systemStaff) {
        CMWordArray shown;
        strip->CopyVersePositions(&shown);
        for (int v = 0; v < CScSystemStaff::kVerseCount && v < shown.GetSize(); ++v) {
            if (shown.GetAt(v) != CScSystemStaff::kNoVerseLine)
                positions->SetAt(v, shown.GetAt(v));
        }
    }
}

CMRect CLyricEdit::CalcEditRect(CMDC* dc)
{
    CScBar* bar = GetBar();
    if (!bar)
        return CMRect();
    CMWordArray positions;
    GetVersePositions(&positions);
    int line = positions.GetAt(m_nVerse);
    if (line == CScSystemStaff::kNoVerseLine)
        line = CScSystemStaff::kFirstVerseLineY;
    const CMPoint origin = bar->GetPositionOnPages();
    int left = origin.x();
    if (CScGuideBar* column = bar->GetSuperGuideBar())
        left += column->GetPosXAtTime(m_nTime, 1);
    if (CScStem* chord = ChordAtTime(bar, m_nTime))
        left += chord->GetTimeSliceOffsetX();
    // In the score's units, so that the box and the words in it scale with the view.
    const int bottom = origin.y() + line + kBoxDescent;
    CMRect rect(left, bottom - kBoxSize, left + kBoxSize, bottom);
    if (dc)
        dc->LPtoDP(&rect);
    return rect;
}

CMTE_Property CLyricEdit::GetDefaultLyricProperty() const
{
    CMTE_Property property;
    property.SetFontName(CMString(QStringLiteral("Verdana")));
    property.SetFontSize(13);
    property.SetColor(CMColorRef(0, 0, 0));
    property.SetVSpaceMode(true);
    CScScore* score = m_pScore.data();
    CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr;
    if (!fonts)
        return property;
    if (CMFontProperty* global = fonts->GetGlobalLyricFontProperties();
        global && !global->GetFontName().isEmpty() && global->GetFontSize() > 0) {
        property.SetFontName(global->GetFontName());
        property.SetFontSize(global->GetFontSize());
        property.SetFontStyle(global->GetFontStyle());
        property.SetColor(global->GetColor());
        property.SetHSpace(global->GetHSpace());
        property.SetVSpaceMode(global->GetVSpaceMode());
        property.SetVSpaceValue(global->GetVSpaceValue());
        property.SetLineAdjust(global->GetLineAdjust());
        return property;
    }
    const CMFont* font = fonts->GetFontLyric();
    if (font && !font->GetFaceName().isEmpty() && font->GetSize() > 0) {
        property.SetFontName(font->GetFaceName());
        property.SetFontSize(font->GetSize());
        property.SetFontStyle(font->GetStyle());
        property.SetColor(fonts->GetColorLyric());
    }
    // A score whose lyric font is its plain font still has the spacing its font page gives lyrics.
    if (CMFontProperty* global = fonts->GetGlobalLyricFontProperties()) {
        property.SetHSpace(global->GetHSpace());
        property.SetLineAdjust(global->GetLineAdjust());
    }
    return property;
}

void CLyricEdit::LoadLyric()
{
    CTextEditView* view = GetTextEditView();
    InitEdit();
    CMTE_Property property = GetDefaultLyricProperty();
    QString text;
    if (CScLyricMsg* syllable = GetSyllable()) {
        const QVector<CScLyricMsg::Run> runs = syllable->GetRuns();
        text = syllable->GetText();
        if (IsBlank(text)) {
            text.clear();
        } else if (!runs.isEmpty()) {
            // Its font, colour and spacings: what the box holds is written back with them.
            property = syllable->GetTextProperty();
        }
        // The box stands over the syllable: only one of the two is seen.
        syllable->SetUnDrawed(true);
        syllable->Invalidate();
        RefreshViews();
    }
    m_strLoaded = text;
    if (!text.isEmpty())
        InsertText(text);
    CMTE_FontInfo font;
    font.faceName = property.GetFontName();
    font.nStyle = static_cast<unsigned char>(property.GetFontStyle());
    font.nSize = static_cast<short>(property.GetFontSize());
    font.color = property.GetColor();
    SetFontInfo(font, 0x0F);
    // The words stand as far apart in the box as on the page: the syllable's character spacing, or the
    // score's for lyrics where none stands yet.
    SetHSpace(property.GetHSpace());
    // And the lines as far apart: what the box holds is written back with its line spacing.
    SetVSpaceMode(property.GetVSpaceMode());
    SetVSpaceValue(property.GetVSpaceValue());
    // Aligned in the box as the score's text settings align lyrics.
    SetLineAdjust(property.GetLineAdjust());
    view->SetSingleLineMode(true);
    view->SetCaretPos(std::max(0, view->GetUnitCount() - 1));
    view->RefreshLayout();
    SetChanged(false);
}

int CLyricEdit::WriteLyricRun(QIODevice* device) const
{
    CScLyricMsg::Run run;
    run.face = CMFont(CMString(QStringLiteral("Calibri")), 13, 0).GetFaceName();
    if (CScLyricMsg* syllable = GetSyllable()) {
        const CMString face = syllable->GetTextProperty().GetFontName();
        if (!face.IsEmpty())
            run.face = face;
    }
    CMTE_FontInfo font;
    GetCurFontInfo(&font);
    run.size = std::clamp<short>(font.nSize, 1, 0x7FFF);
    // Plain and black: the face, style and colour shown in the box reach the syllable through "FtUp".
    run.style = 0;
    run.color = CMColorRef(0, 0, 0);
    run.text = GetText();
    if (device)
        device->write(CScLyricMsg::BlockOfRuns({run}));
    return 1;
}

QByteArray CLyricEdit::TypedRun(CMTE_Property* property) const
{
    QByteArray block;
    GetData(&block);
    GetDataProperty(block, property, nullptr);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteLyricRun(&buffer);
    return buffer.data();
}

void CLyricEdit::StoreLyric()
{
    CScLyricMsg* syllable = GetSyllable();
    if (!syllable)
        return;
    CMTE_Property property;
    const QByteArray run = TypedRun(&property);
    syllable->SetUnDrawed(false);
    syllable->SetBufferData(reinterpret_cast<const unsigned char*>(run.constData()), run.size());
    syllable->SetAttribute(MakeActionCode("FtUp"), 0, &property);
    syllable->InvalidateNoteList();
    syllable->Invalidate();
}

bool CLyricEdit::ApplyEdit()
{
    CScScore* score = m_pScore.data();
    CScBar* bar = GetBar();
    ShowSyllableAgain();
    if (!score || !bar || bar->IsDeleted())
        return false;
    const QString typed = GetText();
    CMTE_Property property;
    const QByteArray run = TypedRun(&property);
    const bool blank = IsBlank(typed) || !CScLyricMsg::HasText(run);
    CScLyricMsg* syllable = GetSyllable();
    if (syllable) {
        // Left as it was loaded: nothing to record, and the syllable keeps its own runs.
        if (typed == m_strLoaded && !blank && !m_bPassThrough)
            return false;
        if (blank) {
            CMString name = LoadTableString(4, 128);
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("MgMv"), score, &name, true);
            syllable->Invalidate();
            // Only the emptied syllable goes, whatever else is selected.
            if (CScSelect* select = score->GetSelect())
                select->RemoveSelectObject(syllable, false);
            syllable->Delete(true);
            MakeRoomForWords(bar);
            if (opened)
                CScActionProcess::EndProcess(true, syllable, syllable, true);
            m_pSyllable = nullptr;
            m_strLoaded.clear();
        } else {
            CMString name = LoadTableString(4, 129);
            const bool opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
            syllable->Invalidate();
            syllable->SetBufferData(reinterpret_cast<const unsigned char*>(run.constData()), run.size());
            syllable->SetAttribute(MakeActionCode("FtUp"), 0, &property);
            syllable->InvalidateNoteList();
            // In the same step.
            MakeRoomForWords(bar);
            syllable->Invalidate();
            // The copies in the part scores take the words and keep their own fonts.
            if (opened)
                CScActionProcess::EndProcess(true, syllable, syllable, true);
            m_strLoaded = typed;
        }
    } else {
        // A place left empty creates nothing; nor does the untouched box of a syllable that went while it was
        // open (an undo, a conversion): only what the user typed there is written.
        if (blank || (!m_strLoaded.isEmpty() && typed == m_strLoaded))
            return false;
        CMWordArray positions;
        GetVersePositions(&positions);
        int line = positions.GetAt(m_nVerse);
        if (line == CScSystemStaff::kNoVerseLine)
            line = CScSystemStaff::kFirstVerseLineY;
        CScLyricMsg prototype(bar);
        prototype.SetBufferData(reinterpret_cast<const unsigned char*>(run.constData()), run.size());
        prototype.SetVerse(m_nVerse);
        prototype.SetTimePosition(m_nTime);
        // A new syllable keeps the face, colour and spacing it was typed with.
        prototype.SetAttribute(MakeActionCode("FtUp"), 0, &property);
        if (CScStem* chord = ChordAtTime(bar, m_nTime)) {
            // Centred on the chord's head, and moving with it when the bar is spaced again. The scan layout
            // does not space the bar: there the syllable stands where its own x puts it, under the head.
            prototype.SetPosX(chord->GetPosX() + HalfHeadWidth(bar));
            // An x also moves the time to the x's; the syllable belongs to the chord's time.
            prototype.SetTimePosition(m_nTime);
            prototype.SetTimeSliceOffsetX(static_cast<short>(HalfHeadWidth(bar) + chord->GetTimeSliceOffsetX()));
            prototype.SetVoice(chord->GetVoice());
        }
        prototype.SetPosY(line);
        CMString name = LoadTableString(4, 130);
        const int code = MakeActionCode("MgCr");
        const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
        CScContainerActionData record{bar, &prototype, 0};
        score->CompleteAction(code, &record);
        // In the same step.
        MakeRoomForWords(bar);
        if (opened)
            CScActionProcess::EndProcess(true, score, &record, true);
        // The new syllable is the one at the place now.
        for (CScObject* sub = bar->GetLastSubObject(); sub; sub = sub->GetPrevObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            if (lyric && !lyric->IsDeleted() && lyric->GetVerse() == m_nVerse && lyric->GetTimePosition() == m_nTime) {
                m_pSyllable = lyric;
                break;
            }
        }
        m_strLoaded = typed;
    }
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
    return true;
}

bool CLyricEdit::StepTo(CScObject* target)
{
    if (!target)
        return false;
    // Writing back refreshes the views; the box shows again at its new place as it showed before.
    const bool shown = isVisible();
    ApplyEdit();
    auto* bar = qobject_cast<CScBar*>(target->GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return true;
    SetLyricPos(bar, static_cast<short>(target->GetTimePosition()), m_nVerse, true, nullptr);
    // A box parked by the lyrics strip takes its place again.
    if (shown || m_bParked)
        ShowEdit(nullptr, nullptr);
    else
        PrepareEdit(nullptr, nullptr);
    return true;
}

bool CLyricEdit::MoveToNextLyric()
{
    return StepTo(FindStop(true));
}

bool CLyricEdit::MoveToPrevLyric()
{
    return StepTo(FindStop(false));
}

CScObject* CLyricEdit::FindStop(bool forward) const
{
    CScBar* bar = GetBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    int time = m_nTime;
    // The syllable in the box may stand a few ticks off its chord's time: it is no stop of its own.
    for (int guard = 0; staff && bar && guard < 4; ++guard) {
        CScObject* stop = forward ? staff->FindNextLyricStop(bar, time, m_nVerse)
                                  : staff->FindPrevLyricStop(bar, time, m_nVerse);
        CScLyricMsg* own = GetSyllable();
        // Nor is the chord it is sung on, which is where the box already stands.
        const bool ownChord = own && stop && stop->IsKindOf(ScKind::kStem) && !own->GetSyllables().isEmpty() &&
                              own->GetNoteList().value(0) == stop;
        if (!stop || (stop != own && !ownChord))
            return stop;
        bar = qobject_cast<CScBar*>(stop->GetSuperObjectOfKind(ScKind::kBar));
        time = stop->GetTimePosition();
    }
    return nullptr;
}

bool CLyricEdit::MoveToNextVerse()
{
    return StepToVerse(1);
}

bool CLyricEdit::MoveToPrevVerse()
{
    return StepToVerse(-1);
}

bool CLyricEdit::StepToVerse(int direction)
{
    CMWordArray positions;
    GetVersePositions(&positions);
    for (int v = m_nVerse + direction; v >= 0 && v < CScSystemStaff::kVerseCount; v += direction) {
        if (positions.GetAt(v) == CScSystemStaff::kNoVerseLine)
            continue;
        ApplyEdit();
        ChangeVerse(v, false);
        CMRect rect = CalcEditRect(ViewDC());
        rect.NormalizeRect();
        LoadLyric();
        MoveTextView(rect);
        return true;
    }
    return false;
}

void CLyricEdit::ChangeVerse(int verse, bool followSystem)
{
    if (verse < 0 || verse >= CScSystemStaff::kVerseCount)
        return;
    SetLyricPos(GetBar(), m_nTime, static_cast<unsigned char>(verse), followSystem, nullptr);
}

void CLyricEdit::SwitchVerse(int verse, bool followSystem)
{
    ChangeVerse(verse, followSystem);
    LoadLyric();
    // The box is out of sight while the strip works on the line: the syllable there shows and moves with it.
    StoreLyric();
    CMRect rect = CalcEditRect(ViewDC());
    rect.NormalizeRect();
    m_bParked = true;
    move(-2 * rect.Width(), -2 * rect.Height());
}

void CLyricEdit::SetUp(CMDC* dc, QWidget* view)
{
    if (!view)
        view = View();
    if (view && parentWidget() != view)
        setParent(view);
    if (!dc)
        dc = ViewDC();
    if (dc) {
        GetTextEditView()->SetDeviceResolution(dc->GetDeviceResolution());
        CMTextEditor::SetZoom(dc->GetZoom());
    }
    LoadLyric();
    PlaceBox();
}

void CLyricEdit::PrepareEdit(CMDC* dc, QWidget* view)
{
    if (!GetBar())
        return;
    SetUp(dc, view);
}

void CLyricEdit::ShowEdit(CMDC* dc, QWidget* view)
{
    if (!GetBar())
        return;
    SetUp(dc, view);
    CTextEditView* textView = GetTextEditView();
    if (auto* scoreView = qobject_cast<CScoreView*>(parentWidget())) {
        // A Tab into a system below the window, or onto the next page, takes the view along: the box is
        // where the user types.
        const QRect box = geometry();
        scoreView->EnsureVisible(box.center().x(), box.center().y(), box.width() / 2 + kBoxSize,
                                 box.height() / 2 + kBoxSize);
    }
    textView->ShowCaret();
    textView->SetUndoEnable(true);
    CMTextEdit::show();
    raise();
    SetEditFocus();
}

void CLyricEdit::MoveTextView(QRect rect)
{
    CTextEditWidget* text = GetTextWidget();
    if (!text)
        return;
    move(rect.topLeft() - text->pos());
    m_bParked = false;
}

void CLyricEdit::LoadLyricRuns(QIODevice* device)
{
    CTextEditView* view = GetTextEditView();
    CTextEditWidget* text = GetTextWidget();
    if (!view || !text)
        return;
    ClearText();
    text->clear();
    SetLineAdjust(0);
    const QByteArray block = device && device->size() > 0 ? device->readAll() : QByteArray();
    const QVector<CScLyricMsg::Run> runs = CScLyricMsg::RunsOfBlock(block);
    // The box's text is as wide as the words (its floor, the square it is laid out with, goes).
    const auto setWidth = [this, text](int width) {
        text->setMinimumWidth(width);
        text->resize(width, text->height());
        FitToView();
    };
    if (runs.isEmpty()) {
        setWidth(24);
        return;
    }
    // Each run's font becomes the typing font in turn; the last run's text is the one shown, in its font.
    QString shown;
    CMTE_FontInfo font;
    for (const CScLyricMsg::Run& run : runs) {
        font.faceName = CMString(run.face);
        font.nSize = run.size;
        font.nStyle = run.style;
        font.color = run.color;
        SetFontInfo(font, 0xFF);
        shown = run.text;
    }
    if (!shown.isEmpty())
        InsertText(shown);
    CMDC dc;
    CMFont measure(font.faceName, font.nSize, font.nStyle);
    dc.SelectFont(&measure);
    setWidth(dc.GetTextExtent(CMString(shown)).GetWidth() + 20);
}

void CLyricEdit::PlaceBox()
{
    if (!GetBar())
        return;
    CMRect rect = CalcEditRect(ViewDC());
    rect.NormalizeRect();
    rect.InflateRect(2, 2);
    // The box never shrinks under its square; it grows to the right with the words.
    GetTextWidget()->setMinimumSize(std::max(1, rect.Width()), std::max(1, rect.Height()));
    GetTextWidget()->resize(std::max(1, rect.Width()), std::max(1, rect.Height()));
    GetTextEditView()->RefreshLayout();
    FitToView();
    move(rect.left(), rect.top());
    m_bParked = false;
}

void CLyricEdit::SetZoom(int percent)
{
    CMTextEditor::SetZoom(percent);
    if (!GetBar())
        return;
    if (isVisible())
        ShowEdit(nullptr, nullptr);
    else
        PrepareEdit(nullptr, nullptr);
}

bool CLyricEdit::OnKeyDown(int key, int modifiers)
{
    const int held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Tab && !(held & (Qt::AltModifier | Qt::MetaModifier))) {
        if (held & (Qt::ControlModifier | Qt::ShiftModifier))
            MoveToPrevLyric();
        else
            MoveToNextLyric();
        return true;
    }
    if (key == Qt::Key_Backtab) {
        MoveToPrevLyric();
        return true;
    }
    if (key == Qt::Key_Escape && held == 0) {
        // The edit controller destroys the editor as it closes it: not inside the editor's own key handling.
        hide();
        QPointer<CScScore> score = m_pScore;
        QTimer::singleShot(0, [score]() {
            CScEdit* edit = score ? score->GetEdit() : nullptr;
            if (!edit)
                return;
            // Escape ends the lyric entry the editor belongs to, not only the editor.
            if (qobject_cast<CScLyricMsg*>(edit->GetEditObject()))
                edit->EndEdit(true);
            else
                edit->CloseEditWidgets();
        });
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(held & ~Qt::ShiftModifier)) {
        // Enter finishes the syllable as a click beside it does: written back and the editor closed, while
        // the lyric entry stays for the next note clicked. Deferred for the same reason as Escape.
        hide();
        QPointer<CScScore> score = m_pScore;
        QTimer::singleShot(0, [score]() {
            if (CScEdit* edit = score ? score->GetEdit() : nullptr)
                edit->CloseEditWidgets();
        });
        return true;
    }
    // A character typed over a selection (Ctrl+A, Shift with an arrow) replaces it, as in any text field:
    // the selected characters go first, then the view inserts the character at the caret. A plain space,
    // which the view drops, leaves the selection as it is.
    CTextEditView* view = GetTextEditView();
    const bool typed = (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && key >= Qt::Key_Space &&
                       key < Qt::Key_Escape && !(key == Qt::Key_Space && modifiers == Qt::NoModifier);
    if (typed && view && view->HasSelection()) {
        view->SaveUndoState();
        view->DoBackspace();
    }
    return false;
}

void CLyricEdit::CloseEdit()
{
    hide();
    if (m_bClosed)
        return;
    m_bClosed = true;
    ApplyEdit();
}
