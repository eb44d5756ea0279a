// The right-button menu of the score view. It holds no actions of its own: every entry is an action of the
// main window's form, so that it runs the same command with the same enabled state and check mark as the
// main menu.

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"

#include "editor/CMCustomMenu.h"
#include "editor/texts/TextsCorrectorMenu.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/CMAppServices.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditWidgets.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CTextsCorrector.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>

#include <memory>

namespace {

enum class MenuKind
{
    kNotes,
    kChordSymbols,
    kGeneral,
};

QString ViewText(const char* text)
{
    return QCoreApplication::translate("CScoreView", text);
}

unsigned char CurrentVoice(CScScore* score)
{
    return score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

MenuKind ChooseMenuKind(CScScore* score)
{
    CScSelect* select = score->GetSelect();
    if (!select)
        return MenuKind::kGeneral;
    CMPtrArray objects;
    select->CollectSelectedObjects(&objects, CurrentVoice(score));
    if (objects.GetSize() == 0)
        return MenuKind::kGeneral;
    bool notes = true;
    bool chordSymbols = true;
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* object = static_cast<CScObject*>(objects.GetAt(i));
        const bool isNote = object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kBeam));
        const bool isChordSymbol = object && object->IsKindOf(ScKind::kChordSymbol);
        notes = notes && isNote;
        chordSymbols = chordSymbols && isChordSymbol;
    }
    if (notes)
        return MenuKind::kNotes;
    if (chordSymbols)
        return MenuKind::kChordSymbols;
    return MenuKind::kGeneral;
}

// Whether the selection of the current voice holds a note head, a chord or a rest: the voices they belong to
// decide the shared check mark.
bool SelectionHasNotesOrRests(CScScore* score)
{
    CScSelect* select = score->GetSelect();
    if (!select)
        return false;
    CMPtrArray objects;
    select->CollectSelectedObjects(&objects, CurrentVoice(score));
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* object = static_cast<CScObject*>(objects.GetAt(i));
        if (object && (object->IsKindOf(ScKind::kNoteHead) || object->IsKindOf(ScKind::kStem) ||
                       object->IsKindOf(ScKind::kRest)))
            return true;
    }
    return false;
}

// The one object of the current voice's selection when it is of the kind, else null.
CScObject* SingleSelectedOfKind(CScScore* score, int kind)
{
    CScSelect* select = score->GetSelect();
    if (!select)
        return nullptr;
    CMPtrArray objects;
    select->CollectSelectedObjects(&objects, CurrentVoice(score));
    auto* object = objects.GetSize() == 1 ? static_cast<CScObject*>(objects.GetAt(0)) : nullptr;
    return object && object->IsKindOf(kind) ? object : nullptr;
}

bool IsTextLike(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kLyric) || object->IsKindOf(ScKind::kText) ||
                      object->IsKindOf(ScKind::kNoteMark) || object->IsKindOf(ScKind::kExpression));
}

// The text-like object under a point of the drawing plane: the score's hit test stops at the system staves,
// so the bar under the point is asked as well, with the hit test its objects answer a press with.
CScObject* TextLikeObjectAt(CScScore* score, CMDC* dc, QPoint logical)
{
    QPoint at = logical;
    if (CScObject* hit = score->HitTest(dc, &at); IsTextLike(hit))
        return hit;
    QPoint onPage;
    at = logical;
    CScPage* page = score->GetPageAtPoint(&at, &onPage);
    CMPoint pagePoint(onPage.x(), onPage.y());
    CMPoint local;
    CScBar* bar = page ? page->FindBarAtPoint(&pagePoint, &local, false, false) : nullptr;
    if (!bar)
        return nullptr;
    const CMPoint origin = bar->GetPositionOnPages();
    for (int kind : {ScKind::kLyric, ScKind::kText, ScKind::kExpression, ScKind::kNoteMark}) {
        QPoint inBar(logical.x() - origin.x(), logical.y() - origin.y());
        if (CScObject* hit = bar->HitTestKind(dc, &inBar, kind); IsTextLike(hit))
            return hit;
    }
    return nullptr;
}

// The lyric-type entry, which has no text of its own in the form, names what it will do to the selected
// lyrics of any voice: make single ones syllabic, or syllabic ones single; a mixed selection keeps the text.
void SetLyricTypeText(QAction* action, CScScore* score)
{
    CScSelect* select = score->GetSelect();
    if (!action || !select)
        return;
    CMPtrArray lyrics;
    select->CollectSelectedObjectsOfKind(&lyrics, ScKind::kLyric, 0);
    int syllabic = 0;
    for (int i = 0; i < lyrics.GetSize(); ++i) {
        auto* lyric = qobject_cast<CScLyricMsg*>(static_cast<CScObject*>(lyrics.GetAt(i)));
        if (lyric && lyric->GetLyricType() != 0)
            ++syllabic;
    }
    if (syllabic == 0)
        action->setText(ViewText("Set Syllabic"));
    else if (syllabic == lyrics.GetSize())
        action->setText(ViewText("Set Single"));
}

QMenu* AddStyledSubMenu(QMenu* menu, const QString& title)
{
    QMenu* sub = menu->addMenu(title);
    sub->setStyleSheet(CScoreView::ContextMenuStyleSheet());
    return sub;
}

// A two-chord tremolo selected alone: the tremolo type chooses strokes from stem end to stem end or short
// strokes between the stems, and the kind change steps from one to the other, as for any selected symbol.
void AddTremoloEntries(QMenu* menu, CScoreView* view, CScScore* score)
{
    CScSelect* select = score->GetSelect();
    auto* tremolo = select && select->GetSelectedCount() == 1
                        ? qobject_cast<CScTremolo*>(select->GetSelectedObject(0))
                        : nullptr;
    CFrameView* frame = view->GetFrameView();
    if (!tremolo || !frame)
        return;
    menu->addSeparator();
    QMenu* sub = AddStyledSubMenu(menu, ViewText("Tremolo"));
    const bool stemEnds = tremolo->IsStemEndMode();
    QAction* longStrokes = sub->addAction(ViewText("Strokes Between Stem Ends"));
    longStrokes->setCheckable(true);
    longStrokes->setChecked(stemEnds);
    QObject::connect(longStrokes, &QAction::triggered, frame, [frame] { frame->OnCmd_TremoloSetLong(1290); });
    QAction* shortStrokes = sub->addAction(ViewText("Short Strokes"));
    shortStrokes->setCheckable(true);
    shortStrokes->setChecked(!stemEnds);
    QObject::connect(shortStrokes, &QAction::triggered, frame,
                     [frame] { frame->OnCmd_TremoloSetLong(1291); });
    sub->addSeparator();
    QAction* kind = sub->addAction(ViewText("Change Kind"));
    QObject::connect(kind, &QAction::triggered, view, [view] { view->OnCmd_KindChange(); });
}

// A slur, tie or tuplet selected alone: it turns over to the other side of the notes; a slur's end moves to
// the chord before or after its end chord, and a tuplet steps to its next bracket kind.
void AddCurveEntries(QMenu* menu, CScoreView* view, CScScore* score)
{
    CScSelect* select = score->GetSelect();
    CScObject* object = select && select->GetSelectedCount() == 1 ? select->GetSelectedObject(0) : nullptr;
    const bool slur = qobject_cast<CScSlur*>(object) != nullptr;
    const bool tuplet = qobject_cast<CScTuplet*>(object) != nullptr;
    if (!slur && !tuplet && !qobject_cast<CScTie*>(object))
        return;
    menu->addSeparator();
    QMenu* sub = AddStyledSubMenu(menu, ViewText(slur ? "Slur" : tuplet ? "Tuplet" : "Tie"));
    QAction* over = sub->addAction(ViewText("Turn Over"));
    QObject::connect(over, &QAction::triggered, view, [view] { view->OnCmd_DirectReverse(); });
    if (tuplet) {
        QAction* kind = sub->addAction(ViewText("Change Kind"));
        QObject::connect(kind, &QAction::triggered, view, [view] { view->OnCmd_KindChange(); });
        return;
    }
    if (!slur)
        return;
    QAction* back = sub->addAction(ViewText("End to Previous Chord"));
    QObject::connect(back, &QAction::triggered, view, [view] { view->OnCmd_EndForward(); });
    QAction* on = sub->addAction(ViewText("End to Next Chord"));
    QObject::connect(on, &QAction::triggered, view, [view] { view->OnCmd_EndBackward(); });
}

} // namespace

QString CScoreView::ContextMenuStyleSheet()
{
    return QStringLiteral("QMenu{font-size: 12pt; background: rgb(70, 70, 70); color: rgb(255, 255, 255); "
                          "margin-left: 1px; margin-right: 1px;} QMenu::separator { height: 1px; }") +
           QStringLiteral(" QMenu::item{ font-size: 12pt; height: 21px; margin-left: 3px; margin-right: 1px; "
                          "padding: 0px 30px 0px 5px;}") +
           QStringLiteral(" QMenu::right-arrow{ height: 5px; }");
}

QAction* CScoreView::FormAction(const char* name)
{
    QWidget* window = CMAppServices::Get()->GetMainWindow();
    return window ? window->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
}

namespace {

void AddActions(QMenu* menu, std::initializer_list<const char*> names, QAction* (*find)(const char*))
{
    for (const char* name : names) {
        if (QAction* action = find(name))
            menu->addAction(action);
    }
}

} // namespace

void CScoreView::AddVoiceMenus(QMenu* menu, bool switchMenu, bool changeMenu)
{
    CScScore* score = GetScore();
    if (switchMenu) {
        QMenu* voices = AddStyledSubMenu(menu, ViewText("voiceMenuTitle"));
        AddActions(voices,
                   {"actionAll_voices", "actionVoice_1", "actionVoice_2", "actionVoice_3", "actionVoice_4",
                    "actionVoice_5", "actionVoice_6", "actionVoice_7", "actionVoice_8"},
                   &CScoreView::FormAction);
        QAction* shared = FormAction("actionToggle_Shared");
        if (shared && score && score->IsSharedNoteMode()) {
            {
                const QSignalBlocker blocker(shared);
                shared->setChecked(SelectionHasNotesOrRests(score));
            }
            voices->addAction(shared);
        }
    }
    if (changeMenu) {
        QMenu* change = AddStyledSubMenu(menu, ViewText("Change Voice"));
        AddActions(change,
                   {"actionTo_Voice1", "actionTo_Voice2", "actionTo_Voice3", "actionTo_Voice4", "actionTo_Voice5",
                    "actionTo_Voice6", "actionTo_Voice7", "actionTo_Voice8"},
                   &CScoreView::FormAction);
    }
}

void CScoreView::FillNotesMenu(QMenu* menu, bool drumStaff, bool withLastGroup)
{
    if (!menu)
        return;
    const auto find = &CScoreView::FormAction;
    AddActions(menu, {"actionCut_2", "actionCopy_2", "actionPaste_2", "actionDelete"}, find);
    menu->addSeparator();
    QMenu* values = AddStyledSubMenu(menu, ViewText("Note value"));
    AddActions(values,
               {"pushButton_NoteTool_Note1", "pushButton_NoteTool_Note2", "pushButton_NoteTool_Note4",
                "pushButton_NoteTool_Note8", "pushButton_NoteTool_Note16", "pushButton_NoteTool_Note32"},
               find);
    AddActions(menu, {"actionDottedNote"}, find);
    // A drum staff's heads stand for instruments, not pitches: they take no accidental.
    if (!drumStaff) {
        QMenu* accidentals = AddStyledSubMenu(menu, ViewText("Accidental"));
        AddActions(accidentals,
                   {"pushButton_NoteTool_Acci_Sharp", "pushButton_NoteTool_Acci_Flat",
                    "pushButton_NoteTool_Acci_Natural", "pushButton_NoteTool_Acci_None"},
                   find);
    }
    AddActions(menu, {"actionChange_Stem_Direction"}, find);
    menu->addSeparator();
    QMenu* voice = AddStyledSubMenu(menu, ViewText("Voice"));
    AddVoiceMenus(voice, true, true);
    QMenu* hide = AddStyledSubMenu(menu, ViewText("Hide or Show"));
    AddActions(hide, {"actionShow_Note_2", "actionHide_Note_2"}, find);
    menu->addSeparator();
    QMenu* beams = AddStyledSubMenu(menu, QCoreApplication::translate("VorlisScanClass", "Group Beams"));
    AddActions(beams, {"actionBeamSeparate", "actionGroup_All", "actionGroup_By_Beat", "actionGroup_By_Time"},
               find);
    beams->addSeparator();
    AddActions(beams, {"actionGroup_By_8th", "actionGroup_By_16th", "actionGroup_By_32nd"}, find);
    beams->addSeparator();
    AddActions(beams, {"action8th_Tremolo", "action16th_Tremolo", "action32nd_Tremolo", "action64th_Tremolo"},
               find);
    // The lines put over the selected notes.
    QMenu* lines = AddStyledSubMenu(menu, ViewText("Lines"));
    AddActions(lines, {"actionLine_Glissando"}, find);
    if (withLastGroup) {
        menu->addSeparator();
        AddActions(menu, {"actionProperties_menu", "actionColor"}, find);
    }
}

QMenu* CScoreView::BuildContextMenu(QPoint point, int)
{
    CScScore* score = GetScore();
    CScoreDoc* doc = GetScoreDoc();
    if (!score || IsEditBlocked() || (doc && doc->IsPlayingDoc()))
        return nullptr;
    if (CScEdit* edit = score->GetEdit()) {
        if (ScInPlaceEditor* editor = edit->GetActiveEditWidget()) {
            // The open editor keeps the click: it only gets the focus back.
            editor->SetEditFocus();
            return nullptr;
        }
    }
    const auto find = &CScoreView::FormAction;
    auto menu = std::make_unique<QMenu>(this);
    menu->setStyleSheet(ContextMenuStyleSheet());
    switch (ChooseMenuKind(score)) {
    case MenuKind::kNotes:
        FillNotesMenu(menu.get(), false, true);
        break;
    case MenuKind::kChordSymbols: {
        AddActions(menu.get(), {"actionCut_2", "actionCopy_2", "actionPaste_2", "actionDelete"}, find);
        menu->addSeparator();
        QMenu* hide = AddStyledSubMenu(menu.get(), ViewText("Hide or Show"));
        AddActions(hide, {"actionShow_Note_2", "actionHide_Note_2"}, find);
        menu->addSeparator();
        if (QWidget* window = CMAppServices::Get()->GetMainWindow()) {
            if (auto* show = window->findChild<QMenu*>(QStringLiteral("menuShow_Chord_Symbol"))) {
                show->setStyleSheet(ContextMenuStyleSheet());
                menu->addMenu(show);
            }
        }
        AddActions(menu.get(), {"actionEdit_Chord"}, find);
        menu->addSeparator();
        AddActions(menu.get(), {"actionProperties_menu"}, find);
        menu->addSeparator();
        AddActions(menu.get(), {"actionColor"}, find);
        break;
    }
    case MenuKind::kGeneral: {
        AddActions(menu.get(),
                   {"actionSet_Ending_Msg", "actionAdd_TempoMsg", "actionChange_Key", "actionChange_TimeSign",
                    "actionChange_Tempo", "actionChangeTuplet", "actionOrganize_Staves"},
                   find);
        QMenu* text = AddStyledSubMenu(menu.get(), QStringLiteral("Text"));
        SetLyricTypeText(FormAction("actionChangeLyricType"), score);
        AddActions(text, {"actionTitle", "actionSubTitle", "actionComposer", "actionInsertLyric",
                          "actionChangeLyricType"},
                   find);
        // The drawing tools and the grouping of what is drawn: actions the main window adds in code.
        QMenu* graphics = AddStyledSubMenu(menu.get(), ViewText("Graphics"));
        AddActions(graphics,
                   {"actionGraphic_Rectangle", "actionGraphic_RoundRectangle", "actionGraphic_Ellipse",
                    "actionGraphic_Line", "actionGraphic_Curve", "actionGraphic_MultipleLine",
                    "actionGraphic_Bracket", "actionGraphic_CurlyBrace", "actionGraphic_RoundBrace",
                    "actionGraphic_Polygon", "actionGraphic_RotatedText", "actionGraphic_Image",
                    "actionGraphic_MusicSymbol", "actionGraphic_Arpeggio"},
                   find);
        graphics->addSeparator();
        AddActions(graphics, {"actionGraphic_Group", "actionGraphic_Ungroup"}, find);
        QMenu* lines = AddStyledSubMenu(menu.get(), ViewText("Lines"));
        AddActions(lines,
                   {"actionLine_Glissando", "actionLine_Highlight", "actionLine_HalfPedal1",
                    "actionLine_HalfPedal2", "actionLine_StaffLine", "actionLine_StaffLineKind",
                    "actionLine_Vibrato"},
                   find);
        AddVoiceMenus(menu.get(), true, true);
        // A recognised word in the wrong role: the kinds it can become. The corrector owns the entries and
        // goes with the menu. The selected word, else the one the click lies on.
        CScObject* word = m_viewStatus == kStatusSelect && score->GetSelect()
                              ? score->GetSelect()->GetFirstSelectedText()
                              : nullptr;
        if (!word) {
            CMDC* dc = GetOverlayDC();
            word = TextLikeObjectAt(score, dc, m_dc.DPtoLP(CMPoint(point)));
            ReleaseOverlayDC(dc);
        }
        if (word) {
            auto* corrector = new CTextsCorrector(word, score);
            corrector->setParent(menu.get());
            menu->addSeparator();
            const QString title = QCoreApplication::translate("CScoreView", "Change to ...");
            AddConvertActions(corrector, AddStyledSubMenu(menu.get(), title));
        }
        AddTremoloEntries(menu.get(), this, score);
        AddCurveEntries(menu.get(), this, score);
        // A technique text selected alone adds the entry that opens its words for typing.
        if (CScObject* words = SingleSelectedOfKind(score, ScKind::kExpression))
            words->AddContextMenuItems(menu.get());
        break;
    }
    }
    CMCustomMenu::UpdateShortcutTexts(menu.get());
    return menu.release();
}

bool CScoreView::ShowContextMenu(QPoint point, int modifiers)
{
    setFocus();
    if (GetWorkingScoreView() != this) {
        ScEditorHost::Get()->RestoreCursor();
        return false;
    }
    std::unique_ptr<QMenu> menu(BuildContextMenu(point, modifiers));
    if (menu)
        menu->exec(QCursor::pos());
    return true;
}
