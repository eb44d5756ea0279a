/*
 * Edits a technique text in a box over the score and records the result as one step at the end.
 * Make builds the box, whose constructor loads the mark's words and font and hides the mark, and
 * the factory then places it. While the box is open only the box changes; a menu row also leaves
 * its family and style in two members for later. CloseEdit shows the mark again, compares the box
 * with the words loaded, then changes or deletes the mark or hands new words to CreateAtPoint.
 */
#include "editor/texts/CExpressionEdit.h"

#include "editor/texts/CInPlaceEditorFactory.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

namespace {

// Device pixels at 100 %; PlaceOverView scales them by the view's zoom, so 220 by 36 becomes 440
// by 72 at 200 %.
constexpr int kBoxWidth = 220;
constexpr int kBoxHeight = 36;
// Edit action names of the entry's steps.
constexpr int kActionNameTable = 4;
constexpr int kNamePlace = 191;
constexpr int kNameChange = 325;

} // namespace

CExpressionEdit::CExpressionEdit(const ScEditorRequest& request)
    : m_pScore(request.pScore), m_pExpression(request.pObject),
      m_ptOnPages(request.pViewDC ? request.pViewDC->DPtoLP(request.ptDevice) : request.ptDevice)
{
    InitEdit();
    SetEditStyle(0);
    if (auto* expression = qobject_cast<CScExpressionMsg*>(request.pObject)) {
        // An empty face name, or a size of 0 in the mark, leaves the box's own value in place.
        if (!QString(expression->GetFontName()).isEmpty())
            SetFontName(expression->GetFontName());
        if (expression->GetFontSize() > 0)
            SetFontSize(expression->GetFontSize());
        SetFontStyle(expression->GetFontStyle());
        m_strOriginal = expression->GetText();
        InsertText(m_strOriginal);
        // The box shows the words: the symbol under it is not drawn meanwhile.
        expression->Invalidate();
        expression->SetInPlaceEdited(true);
    } else if (CScScoreHeadFont* fonts = request.pScore ? request.pScore->GetHeadFont() : nullptr) {
        // New words are typed in the score's font and colour of technique texts, and keep them.
        CMTE_FontInfo font;
        font.faceName = fonts->GetFontExpression()->GetFaceName();
        font.nSize = static_cast<short>(fonts->GetFontExpression()->GetSize());
        font.nStyle = static_cast<unsigned char>(fonts->GetFontExpression()->GetStyle());
        font.color = fonts->GetColorExpression();
        SetFontInfo(font, 0x0F);
    }
    // Filling the box is no change by the user. CloseEdit does not ask this flag: it compares the
    // words with m_strOriginal.
    SetChanged(false);
}

ScInPlaceEditor* CExpressionEdit::Make(const ScEditorRequest& request)
{
    auto* edit = new CExpressionEdit(request);
    CInPlaceEditorFactory::PlaceOverView(edit, request, kBoxWidth, kBoxHeight);
    return edit;
}

namespace {

struct TechniqueRow
{
    const char* text;
    int fontEntry; // of string table 2; 0 for a separator
    unsigned char style;
};

// A row's index is also its place in the menu, so the "-" rows count too: "pizz." is 0, the first
// separator 2, "con sord." 3. A row added here needs kTechniqueRowCount raised with it.
const TechniqueRow kTechniqueRows[CExpressionEdit::kTechniqueRowCount] = {
    {"pizz.", 1, 3},     {"arco.", 1, 3},     {"-", 0, 0},         {"con sord.", 1, 1}, {"senza sord.", 1, 1},
    {"-", 0, 0},         {"mute", 1, 1},      {"open", 1, 1},      {"-", 0, 0},         {"div.", 1, 0},
    {"divisi", 1, 0},    {"unis.", 1, 0},     {"-", 0, 0},         {"l.v.", 1, 0},      {"nat.", 1, 0},
    {"solo", 1, 0},      {"sul pont.", 1, 0}, {"sul tasto", 1, 0}, {"tre corde", 1, 0}, {"tremolo", 1, 0},
    {"tutti", 1, 0},     {"una corda", 1, 0}, {"-", 0, 0},
};

} // namespace

void CExpressionEdit::FillTechniqueMenu(QMenu* menu)
{
    for (const TechniqueRow& row : kTechniqueRows)
        menu->addAction(QString::fromLatin1(row.text));
}

bool CExpressionEdit::ApplyTechniqueRow(int row)
{
    if (row < 0 || row >= kTechniqueRowCount || kTechniqueRows[row].fontEntry == 0)
        return false;
    const TechniqueRow& chosen = kTechniqueRows[row];
    // Kept for CloseEdit, which takes an existing mark's new font from these two members, not from
    // the box.
    m_strChosenFamily = LoadTableString(2, chosen.fontEntry);
    m_nChosenStyle = chosen.style;
    CMTE_FontInfo font;
    // Starting from the box's current font keeps its size and colour when the row gives only
    // family and style.
    GetCurFontInfo(&font);
    font.faceName = CMString(m_strChosenFamily);
    font.nStyle = chosen.style;
    SetFontInfo(font, 1 | 2);
    ReplaceText(QString::fromLatin1(chosen.text));
    return true;
}

bool CExpressionEdit::OnContextMenu(const QPoint& point, int flags)
{
    QMenu menu;
    FillTechniqueMenu(&menu);
    if (QAction* chosen = menu.exec(point))
        ApplyTechniqueRow(menu.actions().indexOf(chosen));
    return CMTextEdit::OnContextMenu(point, flags);
}

bool CExpressionEdit::OnKeyDown(int key, int modifiers)
{
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    return CMTextEditor::OnKeyDown(key, modifiers);
}

// Ends the entry once: after the first call m_bClosed makes another one only hide the box, so no
// second step is recorded.
void CExpressionEdit::CloseEdit()
{
    hide();
    if (m_bClosed)
        return;
    m_bClosed = true;
    CScScore* score = m_pScore.data();
    auto* expression = qobject_cast<CScExpressionMsg*>(m_pExpression.data());
    if (expression && expression->IsInPlaceEdited()) {
        expression->SetInPlaceEdited(false);
        expression->Invalidate();
    }
    // What an emptied box leaves behind (nothing, one space, three spaces) is no text; any other words are
    // kept as typed, two spaces too.
    const QString typed = QString(GetText());
    const QString text = IsVisibleText(typed) ? typed : QString();
    // The member is tested, not the cast pointer: with an object of another kind under the box,
    // expression is null, yet no new text is made and the next test returns.
    if (score && !m_pExpression && !text.isEmpty()) {
        CreateAtPoint(score, text);
        return;
    }
    if (!score || !expression || expression->IsDeleted())
        return;
    // Lets a menu row count as a change even when the words stay the same: picking "pizz." (style
    // 3) over a "pizz." of style 0 still records a step. Emptied words need no font, as the mark
    // goes.
    const bool fontChosen = !m_strChosenFamily.isEmpty() && !text.isEmpty() &&
                            (CMString(m_strChosenFamily) != expression->GetFontName() ||
                             m_nChosenStyle != expression->GetFontStyle());
    if (text == m_strOriginal && !fontChosen)
        return;
    CMString name = text.isEmpty() ? CMString(QCoreApplication::translate("CExpressionEdit", "Delete Text"))
                                   : LoadTableString(kActionNameTable, kNameChange);
    // Emptied words take the symbol away: a removal step, not a change of its words.
    const bool opened =
        CScActionProcess::StartProcess(MakeActionCode(text.isEmpty() ? "MgMv" : "MOFS"), score, &name, true);
    // Asked for before the change, so that the old place is redrawn; the call after
    // ResetCachedRect covers the new extent.
    expression->Invalidate();
    if (text.isEmpty()) {
        // An emptied technique text is no mark any more.
        if (CScSelect* selection = score->GetSelect())
            selection->RemoveSelectObject(expression, false);
        expression->Delete(true);
    } else {
        expression->SetText(CMString(text));
        if (fontChosen) {
            expression->SetFontName(CMString(m_strChosenFamily));
            expression->SetFontStyle(m_nChosenStyle);
        }
        expression->ResetCachedRect();
        expression->Invalidate();
    }
    if (opened)
        CScActionProcess::EndProcess(false, score, nullptr, false);
}

// Turns the opening point into a bar and a point local to it, fills a prototype there and has the
// score create the mark from it. Prototype and record are locals, so the pointers in the record
// hold only until this method returns.
void CExpressionEdit::CreateAtPoint(CScScore* score, const QString& text)
{
    // A page that shows no bar (a blank page) keeps the words where they were typed, in its holder of loose
    // marks.
    CMPoint local;
    bool inHolder = false;
    CScBar* bar = BarForTypedMark(score, m_ptOnPages, &local, &inHolder);
    if (!bar)
        return;
    CScExpressionMsg prototype(bar);
    // The time follows from the x within the bar, and a negative result becomes 0. Without a guide
    // bar the prototype keeps the time it was built with.
    if (CScGuideBar* column = bar->GetSuperGuideBar())
        prototype.SetTimePosition(std::max(0, column->FindTimeAtPosX(local.x(), 0, nullptr)));
    prototype.SetOffsetPoint(local.x(), local.y());
    prototype.SetText(CMString(text));
    // The words take the font they were typed in: the score's for technique texts, or a menu row's.
    CMTE_FontInfo font;
    GetCurFontInfo(&font);
    prototype.SetFontName(font.faceName);
    if (font.nSize > 0)
        prototype.SetFontSize(font.nSize);
    prototype.SetFontStyle(font.nStyle);
    prototype.SetColor(font.color, false);
    CMString name = LoadTableString(kActionNameTable, kNamePlace);
    const int code = MakeActionCode("MgCr");
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    CScContainerActionData record{bar, &prototype, 0};
    score->CompleteAction(code, &record);
    if (opened)
        CScActionProcess::EndProcess(true, score, &record, true);
    bar->Invalidate();
}
