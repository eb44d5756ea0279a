// The score view's mouse and right-button menu, and the frame's edit and note commands they lead to, on small
// scores typed in at the caret and shown in an offscreen frame.

#include "EditorFixture.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "kit/HeadlessHost.h"

#include "editor/services/EditorScoreHost.h"
#include "foundation/services/CMAppServices.h"
#include "kit/SourceTree.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/CScVarietyMsg.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "foundation/strings/CMStringList.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

using namespace editortest;

namespace {

// The main window's form as far as the menu shows it: actions by object name, with their form texts.
class FormWindowServices : public HeadlessAppServices
{
public:
    // The window member is built before this body runs, so it can serve as the parent of the
    // actions. They are deleted with it, and Action() finds them as its children.
    FormWindowServices()
    {
        // The left string is the object name a lookup uses, the right one the text the tests
        // compare with menu entries. Changing a text here changes expectations below, such as the
        // "Whole Note" and "Quarter Note" of the note value submenu.
        const QList<QPair<const char*, const char*>> actions = {
            {"actionCut_2", "Cut"},
            {"actionCopy_2", "Copy"},
            {"actionPaste_2", "Paste"},
            {"actionDelete", "Delete"},
            {"pushButton_NoteTool_Note1", "Whole Note"},
            {"pushButton_NoteTool_Note4", "Quarter Note"},
            {"actionDottedNote", "Dotted Note"},
            {"pushButton_NoteTool_Acci_Sharp", "Sharp"},
            {"pushButton_NoteTool_Acci_Flat", "Flat"},
            {"actionChange_Stem_Direction", "Change Stem Direction"},
            {"actionAll_voices", "Show All Voices"},
            {"actionVoice_1", "Voice 1"},
            {"actionTo_Voice2", "To Voice2"},
            {"actionToggle_Shared", "Shared"},
            {"actionShow_Note_2", "Show"},
            {"actionHide_Note_2", "Hide"},
            {"actionGroup_All", "Group All"},
            {"action8th_Tremolo", "8th Tremolo"},
            {"actionProperties_menu", "Properties"},
            {"actionColor", "Color"},
            {"actionEdit_Chord", "Edit Chord"},
            {"actionChange_Key", "Change Key"},
            {"actionTitle", "Title"},
            {"actionChangeLyricType", ""},
        };
        for (const auto& entry : actions) {
            auto* action = new QAction(QString::fromLatin1(entry.second), &window);
            action->setObjectName(QString::fromLatin1(entry.first));
            // QAction ignores setChecked on an action that is not checkable, so without this the
            // check mark of the shared voice entry could not be tested.
            if (QByteArray(entry.first) == "actionToggle_Shared")
                action->setCheckable(true);
        }
    }
    // The override is const, which makes the member const here, while the interface hands out a
    // plain QWidget pointer; hence the cast.
    QWidget* GetMainWindow() const override { return const_cast<QMainWindow*>(&window); }
    // A name that the table lacks gives null, so a test that needs a further action has to add it
    // to the table first.
    QAction* Action(const char* name) const { return window.findChild<QAction*>(QString::fromLatin1(name)); }

    QMainWindow window;
};

// A flute score of four bars whose first bar holds the keys 60, 62 and 64 as three chords, while
// the other bars hold no chord. Tests rely on these exact keys and on starting with an empty undo
// history.
class ViewMouseAndMenuTest : public EditorTest
{
protected:
    // The order matters: the services stand before the score is made and attached, the notes are
    // typed before the history is reset, and the view is sized and zoomed only once it has a score
    // to show.
    void SetUp() override
    {
        EditorTest::SetUp();
        CMAppServices::Register(&services);
        score = kit::MakeNewScore({"Flute"}, 4);
        // Typing works at the caret, so note input is resumed and the caret set to the start of
        // the bar first. The three keys then land one behind the other without the caret being set
        // again.
        score->GetEdit()->ResumeEdit();
        score->SetCaretBarAndTime(Bar(0), 0);
        for (int key : {60, 62, 64})
            Type(key);
        score->GetEdit()->EndEdit(false);
        // Typing must not count as a step: many tests compare UndoSteps() with plain 0 or 1.
        score->GetActionManager()->Reset();
        Attach(score.get());
        // Fixed mouse points depend on this size. For example, (5, 1090) lies in the lowest ten
        // pixels of the view.
        View()->resize(800, 1100);
        View()->SetViewMode(1);
        View()->SetZoomPercent(100);
        // The mouse handlers refuse their work in a view that is not the working one, so without
        // this line presses would return false and do nothing.
        CScoreView::SetWorkingScoreView(View());
        // The pressed flag is set through the class and not through one view, so a press left over
        // from an earlier test could otherwise count here.
        CScoreView::SetMouseDown(false);
    }
    void TearDown() override
    {
        // The playing document is also held by the class. The menu test sets it and leaves it set,
        // and a later test would then get no context menu.
        CScoreDoc::SetPlayingDoc(nullptr);
        // The registered services are a member of this fixture and die with it, so the headless
        // ones take their place before that.
        kit::UseHeadless<CMAppServices, HeadlessAppServices>();
        // The fixture owns the score and has only lent it to the frame. The frame must let go of
        // it before the pointer is reset, or it would be left holding a destroyed score.
        frame->DeleteDocument();
        score.reset();
        EditorTest::TearDown();
    }

    // Bars count from zero, so Bar(0) is the first and Bar(3) the last of the four. The score has
    // one staff, number 0.
    CScBar* Bar(int number) { return score->GetStaffAt(0)->GetBarAt(number); }

    // Enters a chord of one note at the caret. The table has one flag for each of the 128 MIDI
    // keys, so the key must lie in 0 to 127; Type(67) sets entry 67 alone. Note input must have
    // been resumed and the caret placed before.
    void Type(int key)
    {
        QVector<char> table(128, 0);
        table[key] = 1;
        score->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
    }

    // Walks the bar's list of children and keeps the chords in list order, skipping rests, signs
    // and texts. The result holds the pointers of this moment: after a command that adds, merges
    // or removes chords, ask again.
    QVector<CScStem*> Chords(CScBar* bar)
    {
        QVector<CScStem*> chords;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                chords.append(chord);
        }
        return chords;
    }

    // Replaces the selection without a transaction, as the false arguments ask, so that the undo
    // count afterwards shows the tested command alone.
    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        // Clearing first makes this a replacement and not an addition. It also gives Select({})
        // its meaning: an empty list leaves nothing selected.
        score->GetSelect()->ClearSelection(false);
        score->GetSelect()->SelectObjects(1, &array, false);
    }

    // The titles of the menu's submenus and the texts of its own actions, in order.
    static QStringList Entries(QMenu* menu)
    {
        // An action that opens a submenu carries the submenu's title as its text, so titles and
        // plain entries come out in one list. A separator becomes "-", which keeps its place
        // visible when the list is printed.
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                entries << QStringLiteral("-");
            else
                entries << action->text();
        }
        return entries;
    }

    // Looks at the direct entries alone, so a nested submenu takes two calls, the outer one first.
    // The title must match exactly, and the menu passed in must not be null.
    static QMenu* SubMenu(QMenu* menu, const QString& title)
    {
        for (QAction* action : menu->actions()) {
            if (action->menu() && action->text() == title)
                return action->menu();
        }
        return nullptr;
    }

    // Triggers an entry of a submenu of the view's context menu for what is selected, as a user picks it.
    void ChooseFromMenu(const QString& submenu, const char* text)
    {
        // The menu depends on the selection, so it is built anew for each choice. It is kept until
        // this method returns, which lets a command that trigger() calls directly finish while its
        // menu still exists.
        std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(100, 100), 0));
        QMenu* sub = menu ? SubMenu(menu.get(), submenu) : nullptr;
        EXPECT_TRUE(sub) << text;
        if (!sub)
            return;
        for (QAction* action : sub->actions()) {
            if (action->text() == QLatin1String(text)) {
                action->trigger();
                return;
            }
        }
        // Reached when the submenu exists but has no such entry. The failure is recorded with the
        // text looked for and the test goes on, so a later expectation may fail as a result.
        ADD_FAILURE() << text;
    }

    // Where a head stands in the score: its bar's place on the pages, through the chord, to the head.
    static CMPoint HeadOrigin(CScNoteHead* head)
    {
        // The sum is in score units; a caller that needs a mouse point still has to send it
        // through LPtoDP.
        return head->GetSuperBar()->GetPositionOnPages() + head->GetSuperStem()->GetOffsetPoint() +
               head->GetOffsetPoint();
    }

    // The head's centre in view pixels.
    QPoint DevicePointOf(CScNoteHead* head)
    {
        // Half the head size is added across and nothing in height, since the origin is at the
        // head's left edge and already at its middle height.
        const CMPoint at = HeadOrigin(head) + CMPoint(head->CalcHeadSize() / 2, 0);
        return View()->GetMDC()->LPtoDP(at);
    }

    // The action count includes steps that were undone, so those are taken off. After one command
    // it is 1 - 0 = 1, after its undo 1 - 1 = 0, and after a redo 1 again.
    int UndoSteps() { return score->GetActionManager()->GetActionCount() - score->GetActionManager()->GetRedoCount(); }

    // Declared before the score, so it is destroyed after it.
    FormWindowServices services;
    std::unique_ptr<CScScore> score;
};

TEST_F(ViewMouseAndMenuTest, TheMenuFitsTheSelectionAndIsWithheldWhilePlaying)
{
    const QVector<CScStem*> chords = Chords(Bar(0));
    ASSERT_EQ(chords.size(), 3);
    // The symbol stays in the first bar beside the chords, so the mixed case can select both kinds
    // together.
    auto* symbol = new CScChordSymbolMsg(Bar(0));
    Bar(0)->AddSubObject(symbol);

    // Neither list is the whole menu. An entry named in neither of them is not checked, so a new
    // menu entry does not break the test.
    struct Case
    {
        const char* what;
        QVector<CScObject*> selection;
        QStringList present;
        QStringList absent;
    };
    // A mixed selection does not get the sum of both menus: chords alone offer "Note value", while
    // chords with a symbol drop it and offer "Change Key" as an empty selection does.
    const QVector<Case> cases = {
        {"chords",
         {chords[0], chords[1]},
         {"Cut", "Note value", "Dotted Note", "Accidental", "Voice", "Hide or Show", "Group Beams", "Lines", "Color"},
         {"Edit Chord", "Change Key"}},
        {"chord symbol", {symbol}, {"Cut", "Hide or Show", "Edit Chord", "Properties"}, {"Note value", "Change Key"}},
        {"chords with a chord symbol", {chords[0], symbol}, {"Change Key", "Text", "Change Voice"}, {"Note value"}},
        {"nothing", {}, {"Change Key", "Text"}, {"Note value", "Edit Chord"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selection);
        std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(100, 100), 0));
        ASSERT_TRUE(menu);
        // The entries are read once and joined into the failure message, so a missing text is
        // reported together with what the menu did hold.
        const QStringList entries = Entries(menu.get());
        for (const QString& text : c.present)
            EXPECT_TRUE(entries.contains(text)) << text.toStdString() << " in " << entries.join('|').toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(entries.contains(text)) << text.toStdString();
    }

    // The entries are the window's own actions: the menu runs the same command as the main menu.
    Select({chords[0]});
    std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(100, 100), 0));
    ASSERT_TRUE(menu);
    // This compares pointers, not texts: a new action that merely reads "Cut" would fail, since
    // triggering it would not run the window's command.
    EXPECT_TRUE(menu->actions().contains(services.Action("actionCut_2")));
    QMenu* values = SubMenu(menu.get(), QStringLiteral("Note value"));
    ASSERT_TRUE(values);
    // The form window has just these two note value actions, and the submenu shows no others.
    EXPECT_EQ(Entries(values), QStringList({"Whole Note", "Quarter Note"}));

    // While the document plays, no menu is built, yet ShowContextMenu still answers true: the
    // click counts as taken and is not passed on.
    CScoreDoc::SetPlayingDoc(frame->GetScoreDoc());
    EXPECT_EQ(View()->BuildContextMenu(QPoint(100, 100), 0), nullptr);
    EXPECT_TRUE(View()->ShowContextMenu(QPoint(100, 100), 0));
}

TEST_F(ViewMouseAndMenuTest, TheSharedVoiceEntryIsCheckedForSelectedNotesOrRestsInSharedMode)
{
    QAction* shared = services.Action("actionToggle_Shared");
    // Listens for the toggled signal, which setChecked sends when the state changes. Opening a
    // menu must not run whatever command the window has tied to it.
    bool signalled = false;
    QObject::connect(shared, &QAction::toggled, [&](bool) { signalled = true; });
    Select({Chords(Bar(0))[0]});
    {
        std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(), 0));
        // The entry sits two levels down: the "Voice" submenu holds another one, found here by the
        // title "voiceMenuTitle".
        QMenu* voices = SubMenu(SubMenu(menu.get(), QStringLiteral("Voice")), QStringLiteral("voiceMenuTitle"));
        ASSERT_TRUE(voices);
        // Outside shared-note mode the entry is not offered.
        EXPECT_FALSE(voices->actions().contains(shared));
    }
    // The menu takes the mode in while it is built, so the one from before is gone and a second is
    // made after the switch.
    score->SetSharedNoteMode(true);
    std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(), 0));
    QMenu* voices = SubMenu(SubMenu(menu.get(), QStringLiteral("Voice")), QStringLiteral("voiceMenuTitle"));
    ASSERT_TRUE(voices);
    EXPECT_EQ(voices->actions().last(), shared);
    EXPECT_TRUE(shared->isChecked());
    // The action went from unchecked to checked without its signal, so showing the menu left the
    // notes alone.
    EXPECT_FALSE(signalled);
}

// The lyric-type entry has no text in the form: the menu names what it will do to the selected lyrics.
TEST_F(ViewMouseAndMenuTest, TheLyricTypeEntryNamesWhatItWillDoToTheSelectedLyrics)
{
    // Two lyrics in the second bar, type 0 and then type 1. The cases below show 0 as the single
    // kind, which can be made syllabic, and 1 as the syllabic kind, which can be made single.
    QVector<CScLyricMsg*> lyrics;
    for (unsigned char type : {0, 1}) {
        auto* lyric = new CScLyricMsg(Bar(1));
        Bar(1)->AddSubObject(lyric);
        lyric->SetLyricType(type);
        lyrics.append(lyric);
    }
    QAction* entry = services.Action("actionChangeLyricType");
    const struct
    {
        const char* what;
        QVector<CScObject*> selection;
        const char* before;
        const char* after;
    } cases[] = {
        {"a single lyric", {lyrics[0]}, "", "Set Syllabic"},
        {"a syllabic lyric", {lyrics[1]}, "", "Set Single"},
        {"both kinds", {lyrics[0], lyrics[1]}, "kept", "kept"},
        {"no lyric", {}, "", "Set Syllabic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One action serves all the cases, so the text from the previous round is overwritten
        // first. The word "kept" can then come from nowhere else than this line.
        entry->setText(QString::fromLatin1(c.before));
        Select(c.selection);
        std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(100, 100), 0));
        QMenu* text = menu ? SubMenu(menu.get(), QStringLiteral("Text")) : nullptr;
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->actions().contains(entry));
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.after));
    }
}

TEST_F(ViewMouseAndMenuTest, AScreenshotOfTheNotesMenu)
{
    Select({Chords(Bar(0))[0]});
    std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(), 0));
    ASSERT_TRUE(menu);
    // popup shows the menu and returns at once, where exec would wait for a user to close it.
    menu->popup(QPoint(20, 20));
    // The pixel checked below lies at half the width and in the last row but one, at the menu's
    // edge and away from the entries' texts.
    const QImage image = menu->grab().toImage();
    menu->hide();
    ASSERT_FALSE(image.isNull());
    // The menu's dark background of the style sheet.
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() - 2)), QColor(70, 70, 70));
    EXPECT_TRUE(image.save(kit::OutputImagePath(QStringLiteral("ScoreViewNotesContextMenu.png"))));
}

TEST_F(ViewMouseAndMenuTest, ZoomToolsStepUntilTheirLimitAndThenChangeNothing)
{
    struct Case
    {
        int state;
        int zoom;
        int zoomAfter;
        int stateAfter;
    };
    // The steps are uneven and end at 10 and 400. The press that reaches the end already changes
    // the state, so 350 goes to 400 and to the limit state together, and a press in the limit
    // state leaves even 200 as it is.
    const QVector<Case> cases = {
        {CScoreView::kMouseZoomIn, 100, 120, CScoreView::kMouseZoomIn},
        {CScoreView::kMouseZoomIn, 350, 400, CScoreView::kMouseZoomLimit},
        {CScoreView::kMouseZoomIn, 400, 400, CScoreView::kMouseZoomLimit},
        {CScoreView::kMouseZoomOut, 20, 10, CScoreView::kMouseZoomLimit},
        {CScoreView::kMouseZoomLimit, 200, 200, CScoreView::kMouseZoomLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        View()->SetZoomPercent(c.zoom);
        // Takes away the cursor of the round before, so a bitmap cursor found afterwards was set
        // by this press.
        View()->unsetCursor();
        View()->SetMouseState(c.state);
        const int steps = UndoSteps();
        // The press counts as taken even at the limit, where the zoom does not change.
        EXPECT_TRUE(View()->OnLeftButtonDownBody(QPoint(300, 300), 0));
        EXPECT_EQ(View()->GetZoomPercent(), c.zoomAfter);
        EXPECT_EQ(View()->GetMouseState(), c.stateAfter);
        // Zooming changes the view and not the score, so there is nothing to undo.
        EXPECT_EQ(UndoSteps(), steps);
        // The cursor is checked only where the press moves into the limit state. A round that
        // starts there changes nothing, so its cursor stays unset.
        if (c.state != CScoreView::kMouseZoomLimit && c.stateAfter == CScoreView::kMouseZoomLimit) {
            EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
        }
    }
}

TEST_F(ViewMouseAndMenuTest, ChoosingTheEraserShowsItsCursorWhereThePointerRests)
{
    View()->RenderScoreImages();
    struct Case
    {
        QPoint at;
        Qt::CursorShape shape;
    };
    // Over a note of the page the eraser shows at once; beside the page the normal arrow stays.
    const Case cases[] = {{DevicePointOf(Chords(Bar(0))[1]->GetFirstNoteHead()), Qt::BitmapCursor},
                          {QPoint(-40, -40), Qt::ArrowCursor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // Goes back to the arrow first; otherwise the second round would choose the eraser while
        // it was already the tool.
        View()->on_OnCmd_Arrow_triggered();
        View()->unsetCursor();
        // The pointer is put in place before the tool is chosen, and the test sends no mouse move
        // afterwards. Choosing the tool must therefore look up the pointer's position itself.
        QCursor::setPos(View()->mapToGlobal(c.at));
        View()->on_OnCmd_Eraser_triggered();
        EXPECT_EQ(View()->GetViewStatus(), CScoreView::kStatusEraser);
        EXPECT_EQ(View()->cursor().shape(), c.shape);
    }
}

TEST_F(ViewMouseAndMenuTest, TheEraserDeletesAClickedNoteThroughTheClearCommandInOneStep)
{
    View()->RenderScoreImages();
    // The middle chord, key 62, has a neighbour on either side, so erasing too much or the wrong
    // one would show in the keys that remain.
    CScStem* chord = Chords(Bar(0))[1];
    const QPoint point = DevicePointOf(chord->GetFirstNoteHead());
    View()->SetViewStatus(CScoreView::kStatusEraser);
    EXPECT_TRUE(View()->OnLeftButtonDownBody(point, 0));
    // Keys are read from the bar afresh instead of through the old chord pointer, since the chord
    // has just been taken away.
    QVector<int> keys;
    for (CScStem* c : Chords(Bar(0)))
        keys << c->GetFirstNoteHead()->GetMIDIKey();
    EXPECT_FALSE(keys.contains(62));
    EXPECT_EQ(UndoSteps(), 1);
    frame->Undo();
    keys.clear();
    for (CScStem* c : Chords(Bar(0)))
        keys << c->GetFirstNoteHead()->GetMIDIKey();
    // The order counts too: the undone chord is back between its neighbours, not appended at the
    // end.
    EXPECT_EQ(keys, QVector<int>({60, 62, 64}));
}

// The accidental carried by the pointer lands on the head clicked in one step; held Control forces it to
// show, and a second click with the same accidental takes it away again, forcing nothing.
TEST_F(ViewMouseAndMenuTest, AnAccidentalClickedOnAHeadWithControlIsForcedAndAgainTakesItAway)
{
    const struct
    {
        int modifiers;
        bool forced;
    } cases[] = {{0, false}, {int(Qt::ControlModifier), true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.modifiers);
        // The round before ended with the accidental removed, so the head is at 62 again and both
        // rounds start alike.
        CScNoteHead* head = Chords(Bar(0))[1]->GetFirstNoteHead();
        ASSERT_EQ(head->GetMIDIKey(), 62);
        View()->RenderScoreImages();
        const QPoint point = DevicePointOf(head);
        // The class given here decides what the pointer carries. The edit then holds an object of
        // that class, fetched in the next line to set its kind.
        ASSERT_TRUE(score->GetEdit()->BeginCreateObject(&CScVarietyMsg::staticMetaObject));
        auto* glyph = qobject_cast<CScVarietyMsg*>(score->GetEditStatusObject());
        ASSERT_NE(glyph, nullptr);
        // Kind 1 raises the key by a semitone, so the head clicked goes from 62 to 63.
        glyph->SetVarietyKind(1);
        const int steps = UndoSteps();
        EXPECT_TRUE(View()->OnLeftButtonDownBody(point, test.modifiers));
        // A click is a press and a release, and both bodies get the same modifiers, as from a user
        // who holds Control throughout.
        View()->OnLeftButtonUpBody(point, test.modifiers);
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(head->GetMIDIKey(), 63);
        EXPECT_EQ(head->CalcVarietyKind(true), 1);
        EXPECT_EQ(head->IsForcedShowVariety(), test.forced);

        // The pointer still carries the same accidental, so the second press finds it on the head
        // and removes it. The key falls back from 63 to 62, and the forced mark goes even though
        // Control is held.
        EXPECT_TRUE(View()->OnLeftButtonDownBody(point, test.modifiers));
        View()->OnLeftButtonUpBody(point, test.modifiers);
        EXPECT_EQ(head->GetMIDIKey(), 62);
        EXPECT_EQ(head->CalcVarietyKind(true), 0);
        EXPECT_FALSE(head->IsForcedShowVariety());
        // Leaves placing mode, so that the next round begins with a new object and not with the
        // one carried here.
        score->GetEdit()->EndEdit(false);
    }
}

// The slur tool picks its two chords by their heads where the view shows them on the page.
TEST_F(ViewMouseAndMenuTest, TheSlurToolJoinsTheTwoChordsClickedInTheView)
{
    const QVector<CScStem*> chords = Chords(Bar(0));
    ASSERT_EQ(chords.size(), 3);
    View()->RenderScoreImages();
    ASSERT_TRUE(score->GetEdit()->BeginCreateObject(&CScSlur::staticMetaObject));
    const int steps = UndoSteps();
    // The first and the third chord are clicked and the second is left out. A tool that simply
    // took the next chord as the end would fail here.
    for (CScStem* chord : {chords[0], chords[2]}) {
        const QPoint point = DevicePointOf(chord->GetFirstNoteHead());
        EXPECT_TRUE(View()->OnLeftButtonDownBody(point, 0));
        View()->OnLeftButtonUpBody(point, 0);
    }
    score->GetEdit()->EndEdit(false);
    ASSERT_EQ(chords[0]->GetSlurCount(), 1);
    EXPECT_EQ(chords[0]->GetSlur(0)->GetEndStem(), chords[2]);
    // How many steps the tool records is left open; what counts is that a single undo removes the
    // slur.
    EXPECT_GT(UndoSteps(), steps);
    frame->Undo();
    EXPECT_EQ(chords[0]->GetSlurCount(), 0) << "one undo takes the slur away";
}

TEST_F(ViewMouseAndMenuTest, TheEraserOnAForcedAccidentalReturnsItToTheKeysOwn)
{
    CScNoteHead* head = Chords(Bar(0))[0]->GetFirstNoteHead();
    // In C major a C needs no accidental, so the natural shows only because it is forced. That
    // gives the eraser something to hit which is not the note.
    head->SetVarietyKindCmd(3, true); // a forced natural on C in C major
    ASSERT_TRUE(head->IsForcedShowVariety());
    score->GetActionManager()->Reset();
    View()->RenderScoreImages();
    // The rectangle is relative to the head. It is moved to the head's place on the pages and then
    // turned into view pixels, in that order, because the offset is in score units.
    CMRect rect = head->GetVarietyRect();
    rect.OffsetRect(HeadOrigin(head));
    View()->GetMDC()->LPtoDP(&rect);
    View()->SetViewStatus(CScoreView::kStatusEraser);
    View()->OnLeftButtonDownBody(QRect(rect).center(), 0);
    EXPECT_FALSE(head->IsForcedShowVariety());
    EXPECT_EQ(head->CalcVarietyKind(true), 0);
    // All three chords are still there: the eraser took the accidental under the pointer and not
    // its note.
    EXPECT_EQ(Chords(Bar(0)).size(), 3);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(ViewMouseAndMenuTest, TheEraserIsOneUndoStepNamedAfterWhatItErased)
{
    View()->RenderScoreImages();
    CScNoteHead* head = Chords(Bar(0))[1]->GetFirstNoteHead();
    // The expected name is put together before the press, because afterwards the head is no longer
    // in the score.
    const CMString name = head->GetKindName() + LoadTableString(7, 165);
    // With an empty table string the comparison would still pass on the head's name alone, so the
    // string must have a text.
    ASSERT_FALSE(LoadTableString(7, 165).IsEmpty());
    View()->SetViewStatus(CScoreView::kStatusEraser);
    View()->OnLeftButtonDownBody(DevicePointOf(head), 0);
    ASSERT_EQ(UndoSteps(), 1);
    EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(1)), QString(name));
}

TEST_F(ViewMouseAndMenuTest, TheEraserTellsTheScoreThePressedBar)
{
    View()->RenderScoreImages();
    // The current bar is the first one beforehand, which proves that the press below is what
    // changes it.
    ASSERT_EQ(score->GetCurrentBar(true), Bar(0));
    // The bar's bounds are relative to the bar, so they are moved to its place on the pages before
    // the change to pixels. The third bar has no chord, so its middle gives the eraser nothing to
    // delete.
    CMRect rect = Bar(2)->GetBoundRect();
    rect.OffsetRect(Bar(2)->GetPositionOnPages());
    View()->GetMDC()->LPtoDP(&rect);
    View()->SetViewStatus(CScoreView::kStatusEraser);
    View()->OnLeftButtonDownBody(QRect(rect).center(), 0);
    EXPECT_EQ(score->GetCurrentBar(true), Bar(2));
    // Making a bar the current one is not an edit, and the eraser found nothing, so the history
    // stays empty.
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(ViewMouseAndMenuTest, TheZoomToolKeepsTheClickedPointOfThePageInPlace)
{
    // A point high on the page, far from the middle of what the view shows.
    CScPage* page = score->GetPage(0);
    const QPoint click = DevicePointOf(Chords(Bar(0))[0]->GetFirstNoteHead());
    // The point is kept relative to the page, since the page itself can get another position when
    // the zoom changes the layout.
    const QPoint onPage = View()->GetMDC()->DPtoLP(CMPoint(click)) - QPoint(page->GetPosX(), page->GetPosY());
    // Measured in the scroll area's viewport and not in the view: the view moves within the area
    // when it scrolls, so its own coordinates could not show whether the point stayed in place on
    // the screen.
    const QPoint before = View()->mapTo(area->viewport(), click);
    View()->SetMouseState(CScoreView::kMouseZoomIn);
    View()->OnLeftButtonDownBody(click, 0);
    ASSERT_EQ(View()->GetZoomPercent(), 120);
    // The page is centred across the view again, so only its height on the screen can be kept.
    const CMPoint now = View()->GetMDC()->LPtoDP(CMPoint(page->GetPosX() + onPage.x(), page->GetPosY() + onPage.y()));
    // Two pixels are allowed for rounding between score units, pixels and whole scroll positions.
    EXPECT_NEAR(View()->mapTo(area->viewport(), now).y(), before.y(), 2);
}

TEST_F(ViewMouseAndMenuTest, APressBringsTheCaretBackOnceItLeavesNothingSelected)
{
    // A command run with something selected left the caret off.
    Select({Chords(Bar(0))[0]});
    { CScoreView::CCaretHideGuard guard(View()); }
    // The guard has already ended, but the caret stayed off because a chord was selected. This is
    // the state from which the press has to recover.
    ASSERT_FALSE(View()->GetEnableCaretShow());
    score->GetSelect()->ClearSelection(false);
    const QPoint point(5, 1090);
    // The point is on no part of the score, so the caret returns because nothing is selected, not
    // because a bar or note was hit.
    EXPECT_TRUE(View()->OnLeftButtonDownBody(point, 0));
    EXPECT_TRUE(View()->GetEnableCaretShow());
    EXPECT_EQ(CScoreView::GetPressPoint(), point);
}

TEST_F(ViewMouseAndMenuTest, ClearDeletesBeforeTheCaretWithoutASelectionButDeleteDoesNot)
{
    score->GetSelect()->ClearSelection(false);
    // The notes are 960 units long, so 960 * 3 = 2880 puts the caret right behind the third one,
    // which is what Clear then removes.
    score->SetCaretBarAndTime(Bar(0), 960 * 3);
    // Without a selection Delete has nothing to work on, whatever stands before the caret, and
    // records no step.
    frame->OnCmd_Delete();
    EXPECT_EQ(Chords(Bar(0)).size(), 3);
    EXPECT_EQ(UndoSteps(), 0);
    frame->OnCmd_Clear();
    EXPECT_EQ(Chords(Bar(0)).size(), 2);
    EXPECT_EQ(UndoSteps(), 1);

    Select({Chords(Bar(0))[0]});
    frame->OnCmd_Delete();
    EXPECT_EQ(Chords(Bar(0)).size(), 1);
    EXPECT_EQ(UndoSteps(), 2);
    // The two undos go backwards through both commands, from 1 chord to 2 and then to 3. The redo
    // repeats the older one, Clear, and gives 2.
    frame->Undo();
    frame->Undo();
    EXPECT_EQ(Chords(Bar(0)).size(), 3);
    frame->Redo();
    EXPECT_EQ(Chords(Bar(0)).size(), 2);
}

TEST_F(ViewMouseAndMenuTest, APressNothingTakesIsReleasedAtOnceAndAHandDragNeverScrollsBelowZero)
{
    // Far below the pages: nothing of the score is there.
    EXPECT_TRUE(View()->OnLeftButtonDownBody(QPoint(5, 1090), 0));
    // If the flag stayed set, a later move without a button would look like a drag.
    EXPECT_FALSE(CScoreView::IsMouseDown());
    EXPECT_EQ(View()->GetMouseState(), CScoreView::kMouseIdle);

    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    CScoreView::SetMouseDown(true);
    // The first call only gives the drag its starting point. The next one goes 60 right and 90
    // down, which asks for scroll positions of -60 and -90.
    View()->HandMoveTo(QPoint(100, 100));
    View()->HandMoveTo(QPoint(160, 190)); // dragging the page right and down asks for negative positions
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    View()->HandMoveTo(QPoint(150, 150)); // and back up: forward from zero, not from below it
    // The pointer goes up from 190 to 150, so the page scrolls by 40 from zero. Had the earlier
    // -90 been remembered, the result would be -50 and the bar would still stand at 0. A scroll
    // range shorter than 40 ends at its maximum.
    EXPECT_EQ(area->verticalScrollBar()->value(), qMin(40, area->verticalScrollBar()->maximum()));
    CScoreView::SetMouseDown(false);
}

TEST_F(ViewMouseAndMenuTest, ADoubleClickOnTheEmptyLinesOfABarLeavesThatBarSelected)
{
    CScBar* bar = Bar(1);
    // The bar's origin is at the foot of the staff and y grows downwards, so minus half the height
    // is the middle of the staff. The 30 units lead into the bar, away from its left barline.
    const int height = bar->GetSuperSystemStaff()->GetStaffHeight();
    const QPoint at = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(30, -height / 2));
    // What the window system sends for a double click: press, release, double click, release. Qt hands the
    // double click on as a press unless the view keeps it.
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, View()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(View(), &twice);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
    // The whole sequence must end with one range that starts and ends at bar 1. The last release
    // belongs to it, since it could still undo what the double click selected.
    const QVector<CScSelectRangeItem*> ranges = score->GetSelect()->GetRangeItems();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.first()->GetStaff(), bar->GetStaff());
    EXPECT_EQ(ranges.first()->GetStartBarNo(), 1);
    EXPECT_EQ(ranges.first()->GetEndBarNo(), 1);
}

// A double click on a selected made word opens the in-place editor over it; one beside its letters, in the
// room its frame keeps for the caret, does not: its first press takes nothing there.
TEST_F(ViewMouseAndMenuTest, ADoubleClickOpensTheEditorOnASelectedWordsLettersOnly)
{
    // The widget provider is a local object, so it is registered for this test alone and reset at
    // the end, before it goes out of scope.
    kit::ReportingWidgets widgets;
    ScEditWidgets::Register(&widgets);
    auto* word = new CScTextMsg(Bar(1));
    word->SetText(CMString(QStringLiteral("dolce")));
    Bar(1)->AddSubObject(word);
    word->SetOffsetPoint(CMPoint(60, -200));
    View()->RefreshScoreViews(false);
    // grab paints the view at once instead of waiting for the event loop, so the word has been
    // drawn before its outline and frame are read.
    View()->grab();
    const CMRect outline = word->GetSelectionOutline();
    // The second case presses halfway between the end of the letters and the end of the frame.
    // That needs more than 40 units of room there, or rounding could put the point back on the
    // letters.
    ASSERT_GT(word->GetFrameRect().right(), outline.right() + 40);
    const CMPoint origin = GetRectOnPages(word).TopLeft();
    const struct
    {
        const char* what;
        CMPoint at;
        bool opens;
    } cases[] = {
        {"on the letters", origin + outline.CenterPoint(), true},
        {"beside them", origin + CMPoint((outline.right() + word->GetFrameRect().right()) / 2, outline.CenterPoint().y()),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The word is selected anew in each round, because the presses of the one before may have
        // changed the selection.
        Select({word});
        const QPoint at = View()->GetMDC()->LPtoDP(c.at);
        QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, View()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(View(), &twice);
        QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(score->GetEdit()->GetTextEdit() != nullptr, c.opens);
        // Without this the editor opened by the first case would still be there in the second,
        // which expects none.
        score->GetEdit()->CloseEditWidgets();
    }
    ScEditWidgets::Reset();
}

TEST_F(ViewMouseAndMenuTest, AViewThatIsNotTheWorkingViewTakesNoMouse)
{
    CScoreView::SetWorkingScoreView(nullptr);
    // The zoom tool is set on purpose: if the press were taken after all, the zoom would go to 120
    // and the check for 100 below would show it.
    View()->SetMouseState(CScoreView::kMouseZoomIn);
    EXPECT_FALSE(View()->OnLeftButtonDownBody(QPoint(300, 300), 0));
    EXPECT_FALSE(View()->OnMouseMoveBody(QPoint(300, 300), 0));
    EXPECT_FALSE(View()->OnDoubleClickBody(QPoint(300, 300), 0));
    EXPECT_FALSE(View()->ShowContextMenu(QPoint(300, 300), 0));
    EXPECT_EQ(View()->GetZoomPercent(), 100);
    CScoreView::SetMouseDown(false);
}

TEST_F(ViewMouseAndMenuTest, NoteCommandsDecodeTheirIdentifiersAndMakeOneStepEach)
{
    const QVector<CScStem*> chords = Chords(Bar(0));
    Select({chords[0]});
    // An identifier outside the voices opens no step.
    frame->OnCmd_MoveVoice(MakeActionCode("_MV9"));
    // The first three characters name the command and the last one the voice. "_MV9" fails on the
    // voice and "_XX1" on the name, and neither changes the chord or records a step.
    frame->OnCmd_MoveVoice(MakeActionCode("_XX1"));
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(chords[0]->GetVoice(), 1);
    frame->OnCmd_MoveVoice(MakeActionCode("_MV2"));
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(chords[0]->GetVoice(), 2);
    // The command also lets go of the selection once the chord has changed its voice, and does so
    // within the same step.
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
    // The undo gives the chord its voice and its selection back, in one step.
    frame->Undo();
    EXPECT_EQ(chords[0]->GetVoice(), 1);
    EXPECT_TRUE(score->GetSelect()->IsObjectSelected(chords[0]));
    EXPECT_EQ(UndoSteps(), 0);
    frame->Redo();
    EXPECT_EQ(chords[0]->GetVoice(), 2);
    EXPECT_EQ(UndoSteps(), 1);

    Select({chords[1]});
    frame->OnCmd_StemDown();
    // The voice move that was redone is step 1, so turning the stem down is step 2 and turning it
    // up step 3.
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_TRUE(chords[1]->IsIndependentStemDir());
    // The value is stored and not compared with a constant; the test asks only that up gives
    // something other than down.
    const int down = chords[1]->GetAutoStemType();
    frame->OnCmd_StemUp();
    EXPECT_NE(chords[1]->GetAutoStemType(), down);
    EXPECT_EQ(UndoSteps(), 3);
}

TEST_F(ViewMouseAndMenuTest, FilteringByTopNoteWithoutChordsLeavesNothingSelected)
{
    auto* symbol = new CScChordSymbolMsg(Bar(1));
    Bar(1)->AddSubObject(symbol);
    // A chord symbol has no note heads, so the filter finds nothing to keep and ends with an empty
    // selection.
    Select({symbol});
    frame->OnCmd_SelectTopNote();
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
    // The step undoes to the selection before.
    frame->Undo();
    EXPECT_TRUE(score->GetSelect()->IsObjectSelected(symbol));
}

TEST_F(ViewMouseAndMenuTest, TheSymbolBeingPlacedFollowsThePointerInTheOverlay)
{
    const QVector<QPair<const char*, const QMetaObject*>> symbols = {
        {"accidental", &CScVarietyMsg::staticMetaObject},
        {"rest", &CScRest::staticMetaObject},
    };
    // Over the paper of the first page, in sight, below its only system.
    const CMRect page = View()->GetPageDeviceRect(score->GetPage(0));
    // 200 pixels in from the page's left edge, and at height 480 or, on a short page, 100 above
    // its lower edge.
    const QPoint point(page.left() + 200, qMin(page.bottom() - 100, 480));
    const QRect around(point - QPoint(80, 80), QSize(160, 160));
    for (const auto& symbol : symbols) {
        SCOPED_TRACE(symbol.first);
        // Ends the placing of the previous symbol, so that the first picture shows bare paper
        // without a preview.
        score->GetEdit()->EndEdit(false);
        const QImage before = View()->grab(around).toImage();
        // The point must be in sight within the scroll area, or the preview could be missing just
        // because that part of the view is hidden.
        ASSERT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(point)) << point.x() << "," << point.y();
        ASSERT_TRUE(score->GetEdit()->BeginCreateObject(symbol.second));
        EXPECT_TRUE(View()->OnMouseMoveBody(point, 0));
        const QImage during = View()->grab(around).toImage();
        // Counts the pixels that differ between the two pictures. More than 20 are asked for, so a
        // few stray ones do not pass as a symbol.
        int changed = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                changed += before.pixel(x, y) != during.pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 20);
        // The context was the view's for the move only.
        EXPECT_EQ(score->GetEdit()->GetEditViewDC(), nullptr);
        if (QByteArray(symbol.first) == "rest") {
            EXPECT_TRUE(during.save(kit::OutputImagePath(QStringLiteral("ScoreViewRestPreview.png"))));
        }
    }
    score->GetEdit()->EndEdit(false);
}

TEST_F(ViewMouseAndMenuTest, SelectionCommandsOfTheFrameMakeOneStepEachAndDoTheirWork)
{
    struct Case
    {
        const char* what;
        // Pointers to the frame's methods let one loop run every command through the same checks:
        // one step, the work done, and all of it undone.
        void (CFrameView::*command)();
        std::function<bool(const QVector<CScStem*>&)> done;
    };
    const QVector<Case> cases = {
        {"slur", &CFrameView::OnCmd_Slur,
         [](const QVector<CScStem*>& c) { return c[0]->GetSlurCount() == 1 && c[0]->GetSlur(0) == c[1]->GetSlur(0); }},
        {"note to chord", &CFrameView::OnCmd_NoteToChord,
         [this](const QVector<CScStem*>&) { return Chords(Bar(0)).size() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVector<CScStem*> chords = Chords(Bar(0));
        ASSERT_EQ(chords.size(), 3);
        // The condition must be false beforehand, or it would prove nothing after the command.
        ASSERT_FALSE(c.done(chords));
        Select({chords[0], chords[1]});
        const int steps = UndoSteps();
        (frame->*c.command)();
        EXPECT_EQ(UndoSteps(), steps + 1);
        // Merging leaves two chords, so a list of three is not there to pass on. The old list goes
        // in instead; the merge check ignores its argument and counts the bar's chords itself.
        EXPECT_TRUE(c.done(Chords(Bar(0)).size() == 3 ? Chords(Bar(0)) : chords));
        frame->Undo();
        EXPECT_EQ(Chords(Bar(0)).size(), 3);
        EXPECT_FALSE(c.done(Chords(Bar(0))));
    }
}

TEST_F(ViewMouseAndMenuTest, CutTakesTheSelectionToTheClipboardAndPasteBringsItBack)
{
    Select({Chords(Bar(0))[2]});
    frame->Cut();
    ASSERT_EQ(Chords(Bar(0)).size(), 2);
    // With nothing selected the paste goes to the caret, which is put at the start of the empty
    // second bar.
    score->GetSelect()->ClearSelection(false);
    score->SetCaretBarAndTime(Bar(1), 0);
    frame->Paste();
    const QVector<CScStem*> pasted = Chords(Bar(1));
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->GetFirstNoteHead()->GetMIDIKey(), 64);
}

TEST_F(ViewMouseAndMenuTest, TheTransposedScoreSwitchIsOneStepOnAMainScoreAndNothingOnAPartScore)
{
    const bool concert = score->GetHeadView()->IsViewTransScore();
    frame->ToggleTransposedScore();
    EXPECT_NE(score->GetHeadView()->IsViewTransScore(), concert);
    EXPECT_EQ(UndoSteps(), 1);

    CScPartScore* part = kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Flute"));
    ASSERT_TRUE(part);
    // The main score outlives this, as the fixture owns it, and it has to, because the part score
    // belongs to its list. The frame is now free to take the part.
    frame->DeleteDocument();
    ASSERT_TRUE(frame->AttachDocument(part, false));
    ASSERT_EQ(frame->GetCurrentScore(), part);
    const bool before = part->GetHeadView()->IsViewTransScore();
    // Counted on the part score's own history; the main score's would not show a step recorded
    // here.
    const int steps = part->GetActionManager()->GetActionCount();
    frame->ToggleTransposedScore();
    EXPECT_EQ(part->GetHeadView()->IsViewTransScore(), before);
    EXPECT_EQ(part->GetActionManager()->GetActionCount(), steps);
}

TEST_F(ViewMouseAndMenuTest, ANoteHeadsMenuTakesTheViewsNotesEntries)
{
    HeadlessEditorScoreHost host;
    ScEditorHost::Register(&host);
    struct Case
    {
        bool drumStaff;
        bool scanLayout;
        bool accidentals;
        bool lastGroup;
    };
    // A drum staff drops the accidentals and the scan layout drops the last group, here seen by
    // its "Color" entry. The note values stay in all three.
    for (const Case& c : QVector<Case>{{false, false, true, true}, {true, false, false, true}, {false, true, true, false}}) {
        SCOPED_TRACE(c.drumStaff ? "drum staff" : c.scanLayout ? "scan layout" : "plain");
        QMenu menu;
        ScEditorHost::Get()->FillNoteHeadContextMenu(&menu, c.drumStaff, c.scanLayout);
        const QStringList entries = Entries(&menu);
        EXPECT_TRUE(entries.contains(QStringLiteral("Note value")));
        EXPECT_EQ(entries.contains(QStringLiteral("Accidental")), c.accidentals);
        EXPECT_EQ(entries.contains(QStringLiteral("Color")), c.lastGroup);
    }
    // A head asks the host, which fills the menu through the working view.
    QMenu menu;
    // This time nobody passes flags: the head works out the arguments itself and asks the
    // registered host. "Group Beams" in the result shows that the view's own entries arrived.
    EXPECT_TRUE(Chords(Bar(0))[0]->GetFirstNoteHead()->AddContextMenuItems(&menu));
    EXPECT_TRUE(Entries(&menu).contains(QStringLiteral("Group Beams")));
    // The host is a local object, so the headless one is registered before it goes out of scope.
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

TEST_F(ViewMouseAndMenuTest, ChordTonesByIntervalJoinEverySelectedChordAndBecomeTheSelection)
{
    struct Case
    {
        const char* id;
        int addedKey; // -1: nothing added
    };
    // Over C4: a third above is E4, a fifth above G4, a third below A3; a unison copies the head.
    const QVector<Case> cases = {{"_TN3", 64}, {"_TN5", 67}, {"_TD3", 57}, {"_TN1", 60}, {"_XX3", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CScStem* chord = Chords(Bar(0))[0];
        Select({chord});
        const int steps = UndoSteps();
        // MakeActionCode takes an array of five characters by reference, so the pointer is cast to
        // that. Each id must therefore be exactly four characters and the closing zero.
        frame->OnCmd_TransposeChordDiatonic(MakeActionCode(reinterpret_cast<const char(&)[5]>(*c.id)));
        // The undo history keeps no step in which nothing changed.
        EXPECT_EQ(UndoSteps(), steps + (c.addedKey < 0 ? 0 : 1));
        QVector<int> keys;
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
            keys << chord->GetNoteHead(h)->GetMIDIKey();
        if (c.addedKey < 0) {
            EXPECT_EQ(keys, QVector<int>({60}));
        } else {
            // The original head stays and one joins it. For the unison that means two heads of key
            // 60, which is why the size is checked as well as the key.
            EXPECT_EQ(keys.size(), 2);
            EXPECT_TRUE(keys.contains(c.addedKey));
            // The selection has moved from the chord to the new head alone, so a further command
            // would act on the added tone.
            EXPECT_EQ(score->GetSelect()->GetSelectedCount(), 1);
            EXPECT_EQ(qobject_cast<CScNoteHead*>(score->GetSelect()->GetSelectedObject(0))->GetMIDIKey(), c.addedKey);
        }
        // The unknown id recorded no step, so there is nothing of this round to undo.
        if (c.addedKey >= 0)
            frame->Undo();
        EXPECT_EQ(chord->GetNoteHeadCount(), 1);
    }
    unsigned char step = 9;
    unsigned char direction = 9;
    CFrameView::GetTransposeChordInfo(MakeActionCode("_TD9"), &step, &direction);
    EXPECT_EQ(step, 9);
    EXPECT_EQ(direction, 2);
    // A caller may pass null for a value it does not want. The digit 1 stands for the unison and
    // comes out as step 0.
    CFrameView::GetTransposeChordInfo(MakeActionCode("_TD1"), &step, nullptr);
    EXPECT_EQ(step, 0);
}

TEST_F(ViewMouseAndMenuTest, OctaveMovesAndScaleDegreesChangeTheSelectedChordsPitches)
{
    struct Case
    {
        const char* id;
        void (CFrameView::*command)(int);
        QVector<int> keys; // the chord's keys afterwards, lowest first
    };
    // An octave is twelve keys, so 60 becomes 72 or 48. A scale degree is added above the chord
    // and keeps the old head: Sol gives 67, and Do gives 72 and not the 60 already there.
    const QVector<Case> cases = {
        {"_OCU", &CFrameView::OnCmd_MoveOneOctave, {72}},
        {"_OCD", &CFrameView::OnCmd_MoveOneOctave, {48}},
        {"_XXX", &CFrameView::OnCmd_MoveOneOctave, {72}}, // up, the default
        {"_TH5", &CFrameView::OnCmd_TransposeChordDoReMi, {60, 67}}, // Sol above C
        {"_TH1", &CFrameView::OnCmd_TransposeChordDoReMi, {60, 72}}, // Do: the next octave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CScStem* chord = Chords(Bar(0))[0];
        Select({chord});
        (frame->*c.command)(MakeActionCode(reinterpret_cast<const char(&)[5]>(*c.id)));
        QVector<int> keys;
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
            keys << chord->GetNoteHead(h)->GetMIDIKey();
        // The order of the heads within the chord is not what is tested, so the keys are sorted to
        // match the lists above.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(UndoSteps(), 1);
        frame->Undo();
        ASSERT_EQ(chord->GetNoteHeadCount(), 1);
        EXPECT_EQ(chord->GetFirstNoteHead()->GetMIDIKey(), 60);
    }
}

TEST_F(ViewMouseAndMenuTest, OneSelectedChordGetsASlurToTheNextChordUnlessItLiesTwoBarsOn)
{
    // A chord in the third bar; the second holds no chord of the voice.
    score->GetEdit()->ResumeEdit();
    score->SetCaretBarAndTime(Bar(2), 0);
    Type(67);
    score->GetEdit()->EndEdit(false);
    score->GetActionManager()->Reset();
    ASSERT_EQ(Chords(Bar(2)).size(), 1);
    ASSERT_TRUE(Chords(Bar(1)).isEmpty());

    CScStem* last = Chords(Bar(0))[2];
    Select({last});
    ASSERT_TRUE(score->GetSelect()->IsObjectSelectMode());
    // The next chord of the voice is the third bar's.
    ASSERT_EQ(last->GetNextNote(true, true, true), static_cast<CScBaseNote*>(Chords(Bar(2))[0]));
    // A next chord exists, but it is in bar 2 while this one is in bar 0. The command refuses that
    // distance and leaves no slur and no empty step.
    frame->OnCmd_Slur();
    EXPECT_EQ(last->GetSlurCount(), 0);
    EXPECT_EQ(UndoSteps(), 0);

    CScStem* first = Chords(Bar(0))[0];
    Select({first});
    frame->OnCmd_Slur();
    ASSERT_EQ(first->GetSlurCount(), 1);
    // Both end chords count the slur, so it is found from either side.
    EXPECT_EQ(Chords(Bar(0))[1]->GetSlurCount(), 1);
    EXPECT_EQ(UndoSteps(), 1);
    // The new slur alone is selected.
    EXPECT_EQ(score->GetSelect()->GetSelectedCount(), 1);
    EXPECT_EQ(score->GetSelect()->GetSelectedObject(0), static_cast<CScObject*>(first->GetSlur(0)));
}

TEST_F(ViewMouseAndMenuTest, AShiftPressOnASlursBodyTurnsItOverAndAPlainPressDoesNot)
{
    CScStem* first = Chords(Bar(0))[0];
    Select({first});
    frame->OnCmd_Slur();
    ASSERT_EQ(first->GetSlurCount(), 1);
    CScSlur* slur = first->GetSlur(0);
    View()->RenderScoreImages();
    // A point of the body: the middle of the cubic, then up and down from it until the curve answers "body".
    const CMPoint start = slur->GetStartPoint();
    const CMPoint end = slur->GetEndPoint();
    // On a cubic, the point halfway is (P0 + 3*P1 + 3*P2 + P3) / 8. The vectors lead from the ends
    // to the control points, so this becomes the middle of the ends plus 3/8 of both vectors. With
    // ends at x 0 and 80 and vectors adding up to (0, -40), it is (40, -15).
    const CMPoint vectors = slur->GetStartVector() + slur->GetEndVector();
    const CMPoint middle((start.x() + end.x()) / 2 + vectors.x() * 3 / 8,
                        (start.y() + end.y()) / 2 + vectors.y() * 3 / 8);
    QPoint body;
    bool found = false;
    // Rounding and the curve's thickness can put the computed point just off the body, so up to 24
    // units either way are tried, nearest first.
    for (int dy = 0; dy <= 24 && !found; ++dy) {
        for (int sign : {1, -1}) {
            QPoint at(middle.x(), middle.y() + sign * dy);
            if (slur->HitPart(View()->GetMDC(), &at) == 0) {
                // The curve works in its chords' absolute plane; the view's plane is that of the pages.
                const CMPoint toPages = Bar(0)->GetPositionOnPages() + first->GetOffsetPoint() -
                                        CMPoint(first->GetAbsolutePos());
                // The mouse needs view pixels, so the point found is first moved from the chords'
                // plane to the pages' and then converted.
                body = View()->GetMDC()->LPtoDP(CMPoint(at) + toPages);
                found = true;
                break;
            }
        }
    }
    ASSERT_TRUE(found);
    // The modifiers as the view's own press handler takes them from the mouse event.
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        bool turnsOver;
    };
    // Shift turns the slur over only when held alone: together with Alt it does nothing, and
    // neither does Control.
    for (const Case& c : {Case{Qt::NoModifier, false}, Case{Qt::ShiftModifier, true},
                          Case{Qt::ControlModifier, false}, Case{Qt::ShiftModifier | Qt::AltModifier, false}}) {
        score->GetSelect()->ClearSelection(false);
        // Read anew in each round, because a slur once turned over stays so for the cases that
        // follow.
        const unsigned char before = slur->GetCurveDirection();
        QTest::mousePress(View(), Qt::LeftButton, c.modifiers, body);
        QTest::mouseRelease(View(), Qt::LeftButton, c.modifiers, body);
        EXPECT_EQ(slur->GetCurveDirection() != before, c.turnsOver) << int(c.modifiers);
        if (c.turnsOver) {
            EXPECT_TRUE(slur->IsSelected());
        }
    }
}

TEST_F(ViewMouseAndMenuTest, ASelectedSlursMenuTurnsItOverAndMovesItsEndInOneStepEach)
{
    const QVector<CScStem*> chords = Chords(Bar(0));
    Select({chords[0]});
    frame->OnCmd_Slur();
    ASSERT_EQ(chords[0]->GetSlurCount(), 1);
    CScSlur* slur = chords[0]->GetSlur(0);
    // A slur made from one chord ends on the next one, which leaves the third chord free for the
    // end to move to.
    ASSERT_EQ(slur->GetEndStem(), chords[1]);
    score->GetActionManager()->Reset();
    Select({slur});
    auto choose = [&](const char* text) { ChooseFromMenu(QStringLiteral("Slur"), text); };
    const unsigned char side = slur->GetCurveDirection();
    choose("Turn Over");
    EXPECT_NE(slur->GetCurveDirection(), side);
    choose("End to Next Chord");
    EXPECT_EQ(slur->GetEndStem(), chords[2]);
    // The slur must leave its old end chord as well as join the new one; a count left on the
    // second chord would point to a slur that no longer ends there.
    EXPECT_EQ(chords[2]->GetSlurCount(), 1);
    EXPECT_EQ(chords[1]->GetSlurCount(), 0);
    choose("End to Previous Chord");
    EXPECT_EQ(slur->GetEndStem(), chords[1]);
    EXPECT_EQ(UndoSteps(), 3);
    // Only the last choice is taken back: the end returns to the third chord, and the slur stays
    // turned over.
    frame->Undo();
    EXPECT_EQ(slur->GetEndStem(), chords[2]);
}

TEST_F(ViewMouseAndMenuTest, ASelectedTupletsMenuTurnsItOverAndStepsItsBracketKind)
{
    const QVector<CScStem*> chords = Chords(Bar(0));
    auto* tuplet = qobject_cast<CScTuplet*>(chords[0]->GetPart()->CreateMultiNodeObject(ScKind::kTuplet));
    ASSERT_TRUE(tuplet);
    // The tuplet is created empty and then spans from the first to the third chord. The reset
    // after it keeps this preparation out of the step count.
    tuplet->SetNotes(chords[0], chords[2]);
    score->GetActionManager()->Reset();
    Select({tuplet});
    auto choose = [&](const char* text) { ChooseFromMenu(QStringLiteral("Tuplet"), text); };
    const bool onHeads = tuplet->IsJoinToNoteHead();
    choose("Turn Over");
    EXPECT_NE(tuplet->IsJoinToNoteHead(), onHeads);
    const unsigned char kind = tuplet->GetBraceDispType();
    choose("Change Kind");
    // The kinds are numbered 0 to 4 and go round, so 4 is followed by 0.
    EXPECT_EQ(tuplet->GetBraceDispType(), (kind + 1) % 5);
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(ViewMouseAndMenuTest, ASelectedTremolosMenuSwitchesItsStrokesInOneStepEach)
{
    const QVector<CScStem*> chords = Chords(Bar(0));
    Select({chords[0], chords[1]});
    // Called on the first chord, this joins it to the one behind it, and the tremolo can then be
    // fetched from the first chord.
    ASSERT_TRUE(chords[0]->AddTremoloToNext(0));
    CScTremolo* tremolo = chords[0]->GetTremolo();
    ASSERT_TRUE(tremolo);
    score->GetActionManager()->Reset();
    {
        // Chords alone get no tremolo entries.
        std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(100, 100), 0));
        ASSERT_TRUE(menu);
        EXPECT_FALSE(SubMenu(menu.get(), QStringLiteral("Tremolo")));
    }
    Select({tremolo});
    auto choose = [&](const char* text) { ChooseFromMenu(QStringLiteral("Tremolo"), text); };
    // Two quarters start with short strokes.
    ASSERT_FALSE(tremolo->IsStemEndMode());
    choose("Strokes Between Stem Ends");
    EXPECT_TRUE(tremolo->IsStemEndMode());
    EXPECT_EQ(UndoSteps(), 1);
    // "Change Kind" goes to and fro between the two forms: from stem ends to short strokes, and
    // with the next choice back again.
    choose("Change Kind");
    EXPECT_FALSE(tremolo->IsStemEndMode());
    choose("Change Kind");
    EXPECT_TRUE(tremolo->IsStemEndMode());
    choose("Short Strokes");
    EXPECT_FALSE(tremolo->IsStemEndMode());
    EXPECT_EQ(UndoSteps(), 4);
    frame->Undo();
    // The fourth step set the short strokes, so undoing it brings back the strokes between the
    // stem ends.
    EXPECT_TRUE(tremolo->IsStemEndMode());
}

TEST_F(ViewMouseAndMenuTest, ASelectedWordOffersTheKindsItCanBecomeAndChoosingOneConvertsIt)
{
    auto* word = new CScTextMsg(Bar(0));
    word->SetText(CMString(QStringLiteral("tr")));
    Bar(0)->AddSubObject(word);
    Select({word});
    std::unique_ptr<QMenu> menu(View()->BuildContextMenu(QPoint(100, 100), 0));
    ASSERT_TRUE(menu);
    QMenu* change = SubMenu(menu.get(), QStringLiteral("Change to ..."));
    ASSERT_TRUE(change);
    const QStringList entries = Entries(change);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), QStringLiteral("Chord Symbol"));
    EXPECT_TRUE(entries.contains(QStringLiteral("NoteMark")));
    QAction* noteMark = nullptr;
    for (QAction* action : change->actions())
        noteMark = action->text() == QStringLiteral("NoteMark") ? action : noteMark;
    ASSERT_NE(noteMark, nullptr);
    // The conversion runs inside this call while the menu still exists, so its effects can be
    // checked right after it.
    noteMark->trigger();
    // The word is not changed in place. It is marked as deleted, and a new object of the chosen
    // kind takes its place and the selection.
    EXPECT_TRUE(word->IsDeleted());
    ASSERT_EQ(score->GetSelect()->GetSelectedCount(), 1);
    EXPECT_TRUE(score->GetSelect()->GetSelectedObject(0)->IsKindOf(ScKind::kNoteMark));

    // Nothing text-like selected: no such menu.
    Select({});
    std::unique_ptr<QMenu> plain(View()->BuildContextMenu(QPoint(100, 100), 0));
    ASSERT_TRUE(plain);
    EXPECT_EQ(SubMenu(plain.get(), QStringLiteral("Change to ...")), nullptr);
}

} // namespace

namespace {

TEST_F(ViewMouseAndMenuTest, ARightClickOnAWordWithNothingSelectedOffersTheKindsItCanBecome)
{
    auto* word = new CScTextMsg(Bar(1));
    word->SetText(CMString(QStringLiteral("dolce")));
    Bar(1)->AddSubObject(word);
    word->SetOffsetPoint(CMPoint(60, -200));
    View()->RefreshScoreViews(false);
    View()->grab();
    Select({});
    const CMRect rect = GetRectOnPages(word);
    ASSERT_FALSE(rect.IsRectEmpty());
    // The middle of the letters: the frame keeps room below and right of them that takes no press.
    const QPoint onWord = View()->GetMDC()->LPtoDP(rect.TopLeft() + word->GetSelectionOutline().CenterPoint());
    struct Case
    {
        const char* what;
        QPoint point;
        bool offered;
    };
    // The second point is 400 score units straight below the first, converted to pixels, so it
    // leaves the word but stays over the paper.
    const Case cases[] = {
        {"on the word", onWord, true},
        {"beside it, on the paper", onWord + QPoint(0, View()->GetMDC()->LPtoDP(400)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QMenu> menu(View()->BuildContextMenu(c.point, 0));
        ASSERT_TRUE(menu);
        QMenu* change = SubMenu(menu.get(), QStringLiteral("Change to ..."));
        // A menu is built in both cases. What depends on the point is just the submenu of kinds,
        // which needs a word under the pointer when nothing is selected.
        EXPECT_EQ(change != nullptr, c.offered);
        if (change) {
            EXPECT_FALSE(Entries(change).isEmpty());
        }
    }
    // The word is offered as it is: the right click selects nothing.
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
}

} // namespace

// Marks, texts and lyrics hang in the bars, which the page's own hit test never reaches: the eraser must still
// take each away in one undo step, and the undo brings it back.
TEST_F(ViewMouseAndMenuTest, TheEraserTakesAwayAMarkTextOrLyricOfABar)
{
    // Each case makes its object for a given bar but does not add it; the loop does that, so all
    // three kinds go through the same steps.
    const struct
    {
        const char* name;
        std::function<CScObject*(CScBar*)> make;
    } cases[] = {
        {"dynamic",
         [](CScBar* bar) {
             auto* mark = new CScDynamicMsg(bar);
             mark->SetDynamicKind(4);
             return mark;
         }},
        {"text",
         [](CScBar* bar) {
             auto* text = new CScTextMsg(bar);
             text->SetText(CMString(QStringLiteral("dolce")));
             return text;
         }},
        {"lyric",
         [](CScBar* bar) {
             auto* lyric = new CScLyricMsg(bar);
             lyric->SetTextRun(QStringLiteral("Liberation Serif"), 11, 2, CMColorRef(0, 0, 120), QStringLiteral("Lasst"));
             lyric->SetTimePosition(0);
             lyric->SetPosY(120);
             return lyric;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CScObject* object = test.make(Bar(1));
        Bar(1)->AddSubObject(object);
        Bar(1)->UpdateLayout(0, false);
        // Adding the object and laying out the bar are preparation, so the history starts again
        // before the press.
        score->GetActionManager()->Reset();
        View()->RenderScoreImages();
        // A view pixel where the object is inked, found through the view's own mapping so that the press
        // lands on the ink and not a rounding beside it.
        const CMPoint origin = Bar(1)->GetPositionOnPages() + object->GetOffsetPoint();
        CMRect box = object->GetBoundRect();
        box.OffsetRect(origin);
        View()->GetMDC()->LPtoDP(&box);
        // A negative x means that no inked pixel has been found yet. Both loops test it, so the
        // search ends at the first hit, from the top down and from left to right.
        QPoint press(-1, -1);
        for (int y = box.top(); y <= box.bottom() && press.x() < 0; ++y)
            for (int x = box.left(); x <= box.right() && press.x() < 0; ++x) {
                // The pixel is converted back to score units and made relative to the object, the
                // form in which HitPart takes its point. It answers -1 for a miss.
                QPoint inObject = View()->GetMDC()->DPtoLP(CMPoint(x, y)) - origin;
                if (object->HitPart(View()->GetMDC(), &inObject) != -1)
                    press = QPoint(x, y);
            }
        ASSERT_GE(press.x(), 0);
        View()->SetViewStatus(CScoreView::kStatusEraser);
        View()->OnLeftButtonDownBody(press, 0);
        EXPECT_EQ(UndoSteps(), 1);
        // An erased object may be marked as deleted or be taken out of its bar; either counts as
        // gone.
        EXPECT_TRUE(object->IsDeleted() || object->GetSuperObject() != Bar(1));
        frame->Undo();
        EXPECT_FALSE(object->IsDeleted());
        // Clearing the deleted mark is not enough: the undo must also put the object back into the
        // bar it came from.
        EXPECT_EQ(object->GetSuperObject(), Bar(1));
        View()->SetViewStatus(CScoreView::kStatusEdit);
    }
}
