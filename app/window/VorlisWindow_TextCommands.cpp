// Ties and slurs on the selection, text placements, texts turned into titles, lyric entry and lyric types,
// rehearsal marks and chord symbols.
#include "app/window/EditCommandHelpers.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/containers/CMWordArray.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScSearchLyric.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextsCorrector.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

using namespace editcommands;

namespace {

// The palette button of the placement under way; the same button again ends the placement.
QPointer<QAction> gPlacementTool;

int EditZoom(CScEdit* edit)
{
    CMDC* dc = edit ? edit->GetEditViewDC() : nullptr;
    return dc ? dc->GetZoom() : 100;
}

// Begins placing an object of the class with the button as the placement tool; the button that is the tool
// already ends the placement instead (null then).
CScObject* BeginPlacement(CScScore* score, const QMetaObject* meta, const char* buttonName)
{
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit)
        return nullptr;
    QAction* button = buttonName ? FormAction(buttonName) : nullptr;
    if (button && gPlacementTool == button) {
        gPlacementTool = nullptr;
        edit->EndEdit(true);
        button->setChecked(false);
        return nullptr;
    }
    gPlacementTool = button;
    CScObject* object = edit->BeginCreateObject(meta);
    if (object)
        object->SetSuperObject(score);
    return object;
}

// Ties and slurs: a tie or slur being placed ends; a selection of objects or rubber bands toggles them in
// one step; otherwise a new one is placed.
template <typename Toggle>
void ToggleOnSelection(const QMetaObject* meta, int kind, int code, int nameEntry, const char* buttonName,
                       Toggle toggle)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    // The document is marked changed by the toggle's own step when it changes something: arming the tool, or a
    // toggle that finds nothing to tie, leaves it as it was.
    CScEdit* edit = score->GetEdit();
    CScObject* edited = edit ? edit->GetEditObject() : nullptr;
    if (edited && edited->IsKindOf(kind)) {
        edit->EndEdit(true);
        gPlacementTool = nullptr;
        return;
    }
    CScSelect* select = score->GetSelect();
    if (!edited && select && select->IsAnySelected() &&
        (select->IsObjectSelectMode() || select->IsRectSelectMode())) {
        CMString name = ActionName(nameEntry);
        if (!CScActionProcess::StartProcess(code, score, &name, true))
            return;
        toggle(score);
        CScActionProcess::EndProcess(true, score, nullptr, true);
        gPlacementTool = nullptr;
        RefreshViews();
        return;
    }
    BeginPlacement(score, meta, buttonName);
}

// Arming a tool changes nothing of the score: the text placed with it is one step of the undo history, which
// marks the document changed when it is taken.
void BeginTextPlacement(const char* buttonName, unsigned char kind)
{
    CScScore* score = WorkingScore();
    if (auto* text =
            qobject_cast<CScTextMsg*>(BeginPlacement(score, &CScTextMsg::staticMetaObject, buttonName)))
        text->SetKind(kind);
}

// The conversion's step marks the document changed when it converted something; a text that could not be
// converted leaves it as it was.
void ConvertSelectedText(unsigned char kind)
{
    CScScore* score = WorkingScore();
    if (!score || !score->GetSelect())
        return;
    if (score->GetEdit() && score->GetEdit()->GetActiveEditWidget())
        return;
    CScObject* object = score->GetSelect()->GetFirstSelectedText();
    if (!object)
        return;
    // The conversion takes the selection down and selects what it made inside its own step: one Undo
    // restores the text and its selection.
    score->ConvertTextObject(object, kind, false);
    RefreshViews();
}

template <class T> T* FirstOfKind(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* object = qobject_cast<T*>(sub); object && !sub->IsDeleted())
            return object;
    }
    return nullptr;
}

} // namespace

void editcommands::ReleasePlacementTool()
{
    if (QAction* button = gPlacementTool.data())
        button->setChecked(false);
    gPlacementTool = nullptr;
}

void VorlisWindow::OnCmd_Tie()
{
    int tied = -1;
    ToggleOnSelection(&CScTie::staticMetaObject, ScKind::kTie, MakeActionCode("MDTi"), 40,
                      "pushButton_NoteTool_Tie", [&tied](CScScore* score) { tied = score->ToggleTies(); });
    // A lone note with nothing of its pitch after it: the key did nothing, and the user is told why.
    if (tied == 0)
        QMessageBox::information(this, tr("Insert Tie"),
                                 tr("The selected note cannot be tied: the next note of its voice does not "
                                    "have its pitch."));
}

void VorlisWindow::OnCmd_Slur()
{
    ToggleOnSelection(&CScSlur::staticMetaObject, ScKind::kSlur, MakeActionCode("MSlu"), 41,
                      "pushButton_NoteTool_Slur", [](CScScore* score) { score->ToggleSlurs(); });
}

void VorlisWindow::OnCmd_Text_Title()
{
    BeginTextPlacement("pushButton_GraphTool_TextEdit_Title", 3);
}
void VorlisWindow::OnCmd_Text_SubTitle()
{
    BeginTextPlacement("pushButton_GraphTool_TextEdit_SubTitle", 4);
}
void VorlisWindow::OnCmd_Text_Common()
{
    BeginTextPlacement("pushButton_GraphTool_TextEdit_Common", 0);
}
void VorlisWindow::OnCmd_Expression()
{
    BeginTextPlacement("pushButton_GraphTool_Expression", 1);
}

void VorlisWindow::OnCmd_Title()
{
    ConvertSelectedText(3);
}
void VorlisWindow::OnCmd_SubTitle()
{
    ConvertSelectedText(4);
}
void VorlisWindow::OnCmd_Composer()
{
    ConvertSelectedText(7);
}

void VorlisWindow::OnCmd_Lyric()
{
    // Opening the words' box is no change: each syllable typed is a step of its own.
    CScScore* score = WorkingScore();
    if (!score || !score->GetEdit())
        return;
    // Lyric entry: a syllable is the object being placed, so that a click on a note takes the editor there;
    // it stays when no editor can open.
    if (CScObject* placed = score->GetEdit()->BeginCreateObject(&CScLyricMsg::staticMetaObject))
        placed->SetSuperObject(score);
    CScBar* current = score->GetCurrentBar(false);
    CScSystemStaff* systemStaff = current ? current->GetSuperSystemStaff() : nullptr;
    if (!systemStaff)
        return;
    // The first chord or syllable of the system, whichever comes first, in the bar that holds it.
    CScBar* bar = nullptr;
    CScObject* first = nullptr;
    for (int b = 0; b < systemStaff->GetBarCount() && !first; ++b) {
        CScBar* shown = systemStaff->GetBarAt(b);
        for (CScObject* sub = shown ? shown->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (sub->IsDeleted() || !(sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kLyric)))
                continue;
            if (!first || sub->GetTimePosition() < first->GetTimePosition()) {
                first = sub;
                bar = shown;
            }
        }
    }
    if (!first)
        return;
    // The first verse that has a line in the system staff (verse 0 when none has).
    CMWordArray positions;
    systemStaff->GetLyricVersePositions(&positions);
    int verse = 0;
    while (verse < CScSystemStaff::kVerseCount && positions.GetAt(verse) == CScSystemStaff::kNoVerseLine)
        ++verse;
    if (verse >= CScSystemStaff::kVerseCount)
        verse = 0;
    CScEdit* edit = score->GetEdit();
    edit->OpenLyricEdit(bar, first->GetTimePosition(), verse, EditZoom(edit), nullptr);
}

void VorlisWindow::OnCmd_ToggleLyricType()
{
    CScScore* score = WorkingScore();
    if (!score || !score->GetSelect())
        return;
    CMPtrArray lyrics;
    score->GetSelect()->CollectSelectedObjectsOfKind(&lyrics, ScKind::kLyric, 0);
    CMString name = ActionName(69);
    if (!CScActionProcess::StartProcess(MakeActionCode("CLtP"), score, &name, true))
        return;
    for (int i = 0; i < lyrics.GetSize(); ++i) {
        auto* lyric = qobject_cast<CScLyricMsg*>(static_cast<CScObject*>(lyrics.GetAt(i)));
        if (!lyric)
            continue;
        lyric->SetLyricType(lyric->GetLyricType() != 0 ? 0 : 1);
        lyric->Invalidate();
    }
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    RefreshViews();
}

// Asks for a word and shades where the lyrics sing it; the shading stays until the next press in the view.
void VorlisWindow::OnCmd_FindInLyrics()
{
    CScScore* score = ScoreWithEditEnded(Frame());
    if (!score)
        return;
    bool accepted = false;
    const QString word = QInputDialog::getText(this, QCoreApplication::translate("VorlisWindow", "Find in Lyrics"),
                                               QCoreApplication::translate("VorlisWindow", "Word to find in the lyrics:"),
                                               QLineEdit::Normal, score->GetSearchLyricString(), &accepted);
    if (!accepted)
        return;
    CScSearchLyric search(score, CMString(word));
    if (!search.Search())
        return;
    // The shading lies on the pages under the music: the whole score is drawn again.
    score->Invalidate();
    RefreshViews();
}

void VorlisWindow::OnCmd_RehearsalMark()
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    // Arming the tool is no change: the mark placed with it is a step of its own.
    CScObject* mark = BeginPlacement(score, &CScRehearsalMark::staticMetaObject, "actionRehearsal_Mark");
    if (mark) {
        mark->SetFlag(1u << 16, true, true);
        mark->SetFlag(1u << 17, true, true);
    }
}

void VorlisWindow::OnCmd_ChordSymbol()
{
    // The entry opened is no change: the symbol it makes is one step when the entry closes.
    CScScore* score = WorkingScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit)
        return;
    if (!BeginPlacement(score, &CScChordSymbolMsg::staticMetaObject, "pushButton_GraphTool_ChordSymbol"))
        return;
    CScBar* current = score->GetCurrentBar(false);
    CScSystemStaff* systemStaff = current ? current->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    CScStaff* staff = current ? current->GetStaff() : nullptr;
    if (!system || !staff)
        return;
    // The earliest note or chord symbol from the current bar on, within as many bars as the system holds.
    CScBar* noteBar = nullptr;
    CScObject* note = nullptr;
    CScBar* chordBar = nullptr;
    CScObject* chord = nullptr;
    const int first = current->GetBarNo();
    for (int b = first; b < first + system->GetBarCount() && b < staff->GetBarCount(); ++b) {
        CScBar* bar = staff->GetBarAt(b);
        if (!note && bar && (note = bar->GetFirstNote()))
            noteBar = bar;
        if (!chord && (chord = FirstOfKind<CScChordSymbolMsg>(bar)))
            chordBar = bar;
    }
    if (!note && !chord)
        return;
    CScBar* bar = chordBar;
    CScObject* target = chord;
    if (!chord || (note && (noteBar->GetBarNo() < chordBar->GetBarNo() ||
                            (noteBar == chordBar && chord->GetTimePosition() >= note->GetTimePosition())))) {
        bar = noteBar;
        target = note;
    }
    CScSelect* select = score->GetSelect();
    if (!qobject_cast<CScChordSymbolMsg*>(target) && select && select->IsAnySelected()) {
        const unsigned char voice = CurrentVoice(score);
        CScObject* picked = select->GetFirstSelectedObject(ScKind::kChordSymbol, voice);
        if (!picked)
            picked = select->GetFirstSelectedObject(ScKind::kStem, voice);
        if (!picked)
            picked = select->GetFirstSelectedObject(ScKind::kRest, voice);
        if (picked) {
            target = picked;
            if (auto* own = qobject_cast<CScBar*>(picked->GetSuperObjectOfKind(ScKind::kBar)))
                bar = own;
        }
    }
    if (select)
        select->ClearSelection(true);
    edit->OpenChordSymbolEdit(bar, target, EditZoom(edit), false);
}

void VorlisWindow::cmd_selectedTextToChordSymbol()
{
    CScScore* score = WorkingScore();
    CScObject* text = score && score->GetSelect() ? score->GetSelect()->GetFirstSelectedText() : nullptr;
    if (!text)
        return;
    // A word that names no chord stays, and the document with it: the conversion's step marks it changed only
    // when a symbol was made.
    CTextsCorrector corrector(text, score);
    corrector.OnChordSymbol();
    RefreshViews();
}
