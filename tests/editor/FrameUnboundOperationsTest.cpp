// The frame's operations without a menu command: the voice command, the hidden-objects switch, the score
// lock with its question, rebuilding a part score, and adding the selection to the user symbol library.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/CUserSymbolLibrary.h"
#include "editor/services/FrameCommandHost.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/texts/CScTextMsg.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace editortest;

namespace {

class QuestionHost : public HeadlessFrameCommandHost
{
public:
    bool AskYesNo(const QString& text) override
    {
        questions << text;
        return answer;
    }
    void SetChanged() override { ++changed; }

    bool answer = false;
    QStringList questions;
    int changed = 0;
};

class FrameUnboundOperationsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        FrameCommandHost::Register(&host);
        score = MakePagedScore(2);
        Attach(score.get());
        QApplication::processEvents();
        History()->Reset();
    }
    void TearDown() override
    {
        frame->DeleteDocument();
        kit::UseHeadless<FrameCommandHost, HeadlessFrameCommandHost>();
        EditorTest::TearDown();
    }

    CScActionManager* History() { return score->GetActionManager(); }
    CScSelect* Select() { return score->GetSelect(); }
    CScBar* Bar(int index) { return score->GetStaffAt(0)->GetBarAt(index); }
    CScTextMsg* AddPageText(int page, int x, int y)
    {
        CScPage* owner = score->GetPage(page);
        auto* text = new CScTextMsg(owner);
        owner->AddSubObject(text);
        text->SetText(CMString("Group"));
        text->SetPosX(x);
        text->SetPosY(y);
        return text;
    }
    CScStem* AddChord(CScBar* bar)
    {
        auto* chord = new CScStem(bar);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        return chord;
    }
    static QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QuestionHost host;
    std::unique_ptr<CScScore> score;
};

TEST_F(FrameUnboundOperationsTest, TheVoiceCommandClearsTheSelectedNoteMarksAsOneUndoStep)
{
    CScStem* chord = AddChord(Bar(0));
    qint16 kind = 31;
    chord->SetAttribute(MakeActionCode("Mnmk"), 0, &kind);
    ASSERT_EQ(chord->GetNoteMarks().size(), 1);
    History()->Reset();
    Select()->AddSelectObject(chord, true);

    frame->ApplyVoiceCommand();
    EXPECT_TRUE(chord->GetNoteMarks().isEmpty());
    EXPECT_EQ(History()->GetActionCount(), 1);
    frame->Undo();
    EXPECT_EQ(chord->GetNoteMarks().size(), 1);
}

TEST_F(FrameUnboundOperationsTest, TheHiddenObjectsSwitchInvertsItsPreference)
{
    const bool before = CScScore::IsHiddenObjectsVisible();
    frame->ToggleHiddenObjects();
    EXPECT_EQ(CScScore::IsHiddenObjectsVisible(), !before);
    frame->ToggleHiddenObjects();
    EXPECT_EQ(CScScore::IsHiddenObjectsVisible(), before);
    EXPECT_EQ(History()->GetActionCount(), 0);
}

TEST_F(FrameUnboundOperationsTest, LockingAsksFirstAndClearsTheSelectionUnlockingDoesNot)
{
    CScTextMsg* text = AddPageText(0, 400, 300);
    Select()->AddSelectObject(text, true);
    ASSERT_TRUE(Select()->IsAnySelected());

    // Declined: nothing changes.
    host.answer = false;
    frame->ToggleScoreLock();
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].contains("MIDI")) << host.questions[0].toStdString();
    EXPECT_FALSE(score->IsScoreLocked());
    EXPECT_TRUE(Select()->IsAnySelected());
    EXPECT_EQ(History()->GetActionCount(), 0);

    host.answer = true;
    frame->ToggleScoreLock();
    EXPECT_TRUE(score->IsScoreLocked());
    EXPECT_FALSE(Select()->IsAnySelected());

    // Unlocking asks nothing and is one step of its own.
    const int steps = History()->GetActionCount();
    frame->ToggleScoreLock();
    EXPECT_EQ(host.questions.size(), 2);
    EXPECT_FALSE(score->IsScoreLocked());
    EXPECT_EQ(History()->GetActionCount(), steps + 1);
    frame->Undo();
    EXPECT_TRUE(score->IsScoreLocked());
}

TEST_F(FrameUnboundOperationsTest, TheLockQuestionNamesTheDeviceTheScorePlaysOn)
{
    EXPECT_TRUE(CFrameView::ScoreLockQuestion(0).contains("MIDI"));
    EXPECT_FALSE(CFrameView::ScoreLockQuestion(2).contains("MIDI"));
    EXPECT_FALSE(CFrameView::ScoreLockQuestion(2).isEmpty());
}

TEST_F(FrameUnboundOperationsTest, AResetPartScoreIsBuiltAgainInItsPlaceKeepingItsNameAndPrintCount)
{
    frame->OnCmd_ShowPartScore(1);
    CScPartScore* old = score->GetDefPartScoreOfPart(1);
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(frame->GetCurrentScore(), old);
    old->GetHeadInfo()->SetPrintCount(3);
    old->GetHeadInfo()->SetPartScoreName(CMString("Second part, solo"));
    old->SetEdited(true);
    const int listed = score->GetDefPartScoreList()->GetPartScoreCount();

    frame->ResetPartScore();
    CScPartScore* fresh = score->GetDefPartScoreOfPart(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(frame->GetCurrentScore(), fresh);
    EXPECT_EQ(View()->GetScore(), fresh);
    EXPECT_FALSE(fresh->IsEdited());
    EXPECT_EQ(fresh->GetHeadInfo()->GetPrintCount(), 3);
    EXPECT_EQ(fresh->GetHeadInfo()->GetPartScoreName(), CMString("Second part, solo"));
    EXPECT_EQ(score->GetDefPartScoreList()->GetPartScoreCount(), listed);
    EXPECT_EQ(History()->GetActionCount(), 0);
    EXPECT_TRUE(score->IsModified());
    EXPECT_EQ(host.changed, 1);
}

TEST_F(FrameUnboundOperationsTest, AResetUserPartScoreKeepsItsPartsAndItsPlaceInTheUserList)
{
    CMString name("Both parts");
    int parts[2] = {0, 1};
    CScPartScore* old = score->CreateUserPartScore(&name, 2, parts);
    ASSERT_NE(old, nullptr);
    CScPartScore* other = score->CreateUserPartScore(&name, 1, parts);
    ASSERT_NE(other, nullptr);
    // The one to reset stands first, ahead of another user part score.
    score->GetUsrPartScoreList()->RemoveSubObject(other, false);
    score->GetUsrPartScoreList()->AddSubObject(other);
    frame->GetScoreDoc()->SetCurrentScore(old);
    View()->BindScoreEdit(frame->GetScoreDoc());
    ASSERT_EQ(frame->GetCurrentScore(), old);

    frame->ResetPartScore();
    CScPartScore* fresh = score->GetUsrPartScoreAt(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(frame->GetCurrentScore(), fresh);
    EXPECT_EQ(fresh->GetPartCount(), 2);
    EXPECT_EQ(fresh->GetHeadInfo()->GetPartScoreName(), name);
    EXPECT_EQ(score->GetUsrPartScoreAt(1), other);
    EXPECT_EQ(score->GetUsrPartScoreList()->GetPartScoreCount(), 2);
}

TEST_F(FrameUnboundOperationsTest, ResettingTheMainScoreDoesNothing)
{
    frame->ResetPartScore();
    EXPECT_EQ(frame->GetCurrentScore(), score.get());
    EXPECT_EQ(host.changed, 0);
}

TEST_F(FrameUnboundOperationsTest, TheSelectionJoinsTheLibraryAsOneSymbolStartingAtTheOrigin)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/MusicSymbols/UserSymbols.dat";
    // Nothing selected: nothing added, no file made.
    EXPECT_FALSE(frame->AddToUserSymbolLibrary(path));
    EXPECT_FALSE(QFile::exists(path));

    CScTextMsg* a = AddPageText(1, 900, 700);
    CScTextMsg* b = AddPageText(1, 1100, 640);
    Select()->AddSelectObject(a, true);
    Select()->AddSelectObject(b, true);
    ASSERT_TRUE(frame->AddToUserSymbolLibrary(path));
    ASSERT_TRUE(frame->AddToUserSymbolLibrary(path));

    CUserSymbolLibrary library;
    ASSERT_TRUE(library.Load(path));
    ASSERT_EQ(library.GetCount(), 2);
    auto* symbol = qobject_cast<CScObjectList*>(library.GetAt(1));
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->GetSubObjectCount(), 2);
    CScObject* first = symbol->GetFirstSubObject();
    CScObject* second = first->GetNextObject();
    // The members keep their places to each other, and the symbol's extent starts at 0,0.
    EXPECT_EQ(second->GetPosX() - first->GetPosX(), 200);
    EXPECT_EQ(second->GetPosY() - first->GetPosY(), -60);
    CMRect extent;
    for (CScObject* m : {first, second}) {
        CMRect rect = m->GetBoundRect();
        rect.OffsetRect(m->GetPosX(), m->GetPosY());
        rect.NormalizeRect();
        CMRect united;
        united.UnionRect(&extent, &rect, false);
        extent = m == first ? rect : united;
    }
    EXPECT_EQ(extent.left(), 0);
    EXPECT_EQ(extent.top(), 0);
    // The score's own objects stay where they were.
    EXPECT_EQ(a->GetPosX(), 900);
    EXPECT_EQ(b->GetPosY(), 640);
}

TEST_F(FrameUnboundOperationsTest, TextsInBarsOfTwoStavesKeepTheDistanceOfTheStavesInTheLibrarySymbol)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/UserSymbols.dat";
    QList<CScObject*> texts;
    for (int staff : {0, 1}) {
        CScBar* bar = score->GetStaffAt(staff)->GetBarAt(1);
        auto* text = new CScTextMsg(bar);
        text->SetText(CMString("p"));
        bar->AddSubObject(text);
        text->SetOffsetPoint(40, -20);
        Select()->AddSelectObject(text, true);
        texts.append(text);
    }
    const int apart = score->GetStaffAt(1)->GetBarAt(1)->GetPositionOnPages().y() -
                      score->GetStaffAt(0)->GetBarAt(1)->GetPositionOnPages().y();
    ASSERT_GT(apart, 0);
    ASSERT_TRUE(frame->AddToUserSymbolLibrary(path));
    CUserSymbolLibrary library;
    ASSERT_TRUE(library.Load(path));
    ASSERT_EQ(library.GetCount(), 1);
    auto* symbol = qobject_cast<CScObjectList*>(library.GetAt(0));
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->GetSubObjectCount(), 2);
    CScObject* first = symbol->GetFirstSubObject();
    EXPECT_EQ(first->GetNextObject()->GetPosY() - first->GetPosY(), apart);
    EXPECT_EQ(first->GetNextObject()->GetPosX(), first->GetPosX());
}

TEST_F(FrameUnboundOperationsTest, ALibraryWithADamagedHeaderIsLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/UserSymbols.dat";
    const QByteArray damaged("\x05\x04\x11\x00\x00\x00\x00garbage", 14);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    Select()->AddSelectObject(AddPageText(0, 300, 300), true);
    EXPECT_FALSE(frame->AddToUserSymbolLibrary(path));
    EXPECT_EQ(FileBytes(path), damaged);
}

} // namespace
