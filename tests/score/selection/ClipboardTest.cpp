/*
 * Drives the clipboard through copy, paste, repeat and undo on small scores, together with the map
 * that pairs copied objects with their sources. The usual path is to select the source, take the
 * payload from CopyToBytes, select the target and hand the bytes to PasteBytes. That order
 * matters, because copy and paste both read the score's one selection. Results are read from the
 * bars as (time, step) pairs, and the action count tells how many undo steps a paste made. Tests
 * of Copy, Paste, RepeatPaste and dragging also look at the system clipboard, which outlives a
 * single test's score.
 */
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"

#include "foundation/strings/CMStringList.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace {

// Ticks in a quarter note. A 4/4 bar is 4 * 480 = 1920 ticks long, which is the figure behind the
// expected times that run over a bar line.
constexpr int kQuarter = 480;

// Holds one score at a time and offers short ways to fill its bars, select in it and read it back.
// Staff and bar indices count from 0, whereas some test comments speak of bars counted from 1.
class ClipboardTest : public kit::ScoreTest
{
protected:
    // Replaces the score held so far, so pointers to its bars, chords or selection must not be
    // used after a second call. With the default of two parts, staff 0 and staff 1 belong to
    // different parts.
    void Make(int bars, int parts = 2)
    {
        QStringList names;
        for (int i = 0; i < parts; ++i)
            names << QStringLiteral("Part %1").arg(i + 1);
        score = kit::MakeNewScore(names, bars);
    }
    CScBar* Bar(int staff, int index) { return score->GetStaffAt(staff)->GetBarAt(index); }
    CScActionManager* Undo() { return score->GetActionManager(); }

    // A quarter chord (type 3) of one head at a step, in a voice.
    CScStem* AddChord(CScBar* bar, int time, int step, unsigned char voice = 1)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(voice);
        bar->AddSubObject(chord);
        // The head goes in as part of building the chord because Chords reads the first head of
        // each chord it meets. Its key is worked out from the step, so the two agree.
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
        chord->InsertNoteHead(head);
        return chord;
    }
    CScTextMsg* AddText(CScBar* bar, int time, unsigned char textKind = 1)
    {
        auto* text = new CScTextMsg(bar);
        text->SetKind(textKind);
        text->SetTimePosition(time);
        bar->AddSubObject(text);
        return text;
    }
    // The chords of a bar as (time, step).
    QVector<QPair<int, int>> Chords(CScBar* bar)
    {
        QVector<QPair<int, int>> chords;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // A chord is represented by its first head, which must exist. There is no IsDeleted
            // check here, so an expected list has to account for each chord the walk over the bar
            // yields, and a replaced chord must no longer turn up in it.
            if (auto* chord = qobject_cast<CScStem*>(sub))
                chords.append({chord->GetStoredTimePosition(), chord->GetFirstNoteHead()->GetDiat()});
        }
        return chords;
    }
    // Both ends are included: SelectRange(0, 1, 2, 4) adds one item for each of the two staves,
    // and its copy has three bars. Setting the mode first starts a new selection, so the range
    // does not add to an earlier one.
    void SelectRange(int firstStaff, int lastStaff, int firstBar, int lastBar)
    {
        kit::PutSelectionInMode(score->GetSelect(), 0);
        for (int s = firstStaff; s <= lastStaff; ++s)
            score->GetSelect()->AddRangeItem(score->GetStaffAt(s), firstBar, lastBar, -1);
    }
    // Starts a new selection and gathers the objects into it one by one. They may stand in
    // different bars and staves, as the tests of copied and repeated notes need.
    void SelectObjects(const QVector<CScObject*>& objects)
    {
        kit::PutSelectionInMode(score->GetSelect(), 0);
        for (CScObject* object : objects)
            score->GetSelect()->AddSelectObject(object, true);
    }
    // The temporary score of a payload, read back as the paste reads it.
    std::unique_ptr<CScScore> ReadBack(const QByteArray& payload)
    {
        EXPECT_TRUE(CScClipboard::IsValidPayload(payload));
        // QBuffer works on a byte array it does not own and takes a non-const pointer, so the
        // payload is copied into a local that lives as long as the buffer.
        QByteArray bytes = payload;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The score's data begins right after the header, so the reader is placed there and told
        // the length without the header.
        buffer.seek(CScClipboard::kHeaderSize);
        auto temp = std::make_unique<CScScore>(nullptr);
        EXPECT_TRUE(temp->ReadObject(&buffer, bytes.size() - CScClipboard::kHeaderSize, nullptr));
        return temp;
    }

    std::unique_ptr<CScScore> score;
};

// ---- the pointer map

TEST_F(ClipboardTest, ThePointerMapAnswersTheFirstPairInAddingOrder)
{
    // The map deals in addresses, so bare objects on the stack are enough. They also show that it
    // does not own them: RemoveAll must leave them alone.
    CScObject a, b, copyA1, copyA2, copyB;
    CPtrConvertor map;
    EXPECT_EQ(map.GetNewObject(&a), nullptr) << "empty map";
    EXPECT_EQ(map.GetNewObjectAt(0), nullptr);
    map.AddPair(&a, &copyA1);
    map.AddPair(&b, &copyB);
    map.AddPair(&a, &copyA2);
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.GetNewObject(&a), &copyA1) << "a repeated source answers its earlier copy";
    EXPECT_EQ(map.GetNewObject(&b), &copyB);
    EXPECT_EQ(map.GetNewObject(&copyB), nullptr) << "never added";
    // Positions follow the order of adding, and the repeated source keeps its own place: &a was
    // added first and third, so its copies are at 0 and 2. An index below 0 or past the last pair
    // gives null.
    const struct
    {
        short index;
        CScObject* expected;
    } positions[] = {{0, &copyA1}, {1, &copyB}, {2, &copyA2}, {3, nullptr}, {-1, nullptr}};
    for (const auto& p : positions)
        EXPECT_EQ(map.GetNewObjectAt(p.index), p.expected) << "position " << p.index;
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetNewObject(&a), nullptr);
    EXPECT_EQ(copyA1.GetObjectKind(), 0) << "the objects themselves stay";
}

TEST_F(ClipboardTest, AnUnlinkedMultiNoteFermataIsDeletedAndACopiedNoteNeverIs)
{
    Make(2, 1);
    CScStem* note = AddChord(Bar(0, 0), 0, 30);
    CScPart* part = score->GetStaffAt(0)->GetPart();
    auto* fermata = qobject_cast<CScMultiFermata*>(part->CreateMultiNodeObject(ScKind::kMultiFermata));
    ASSERT_NE(fermata, nullptr);
    // Only the start note is set, and the note points back to the fermata. Cloning the note alone
    // therefore yields a copied fermata that lacks an end, which is the case DeleteUnlinkedObjects
    // looks for.
    fermata->SetStartNote(note);
    note->SetMultiFermata(fermata);
    CPtrConvertor map;
    CMString name("Paste");
    // The cloning, the adding and the deletion all happen between StartProcess and EndProcess, as
    // they would within one paste action.
    CScActionProcess::StartProcess(MakeActionCode("Past"), score.get(), &name, true);
    // CloneInto takes the bar as the copy's parent but does not hang the copy in it; AddSubObject
    // below does that.
    auto* copy = qobject_cast<CScStem*>(map.CloneInto(note, Bar(0, 1)));
    ASSERT_NE(copy, nullptr);
    Bar(0, 1)->AddSubObject(copy);
    ASSERT_NE(copy->GetMultiFermata(), nullptr) << "the clone copies the fermata through the map";
    CScMultiFermata* copiedFermata = copy->GetMultiFermata();
    EXPECT_FALSE(copiedFermata->HasValidLinks()) << "its end note was not copied";
    // The answer is the number of objects deleted. The map knows the copied note as well as the
    // copied fermata, yet the count is 1 because the note stays.
    EXPECT_EQ(map.DeleteUnlinkedObjects(), 1);
    CScActionProcess::EndProcess(true, score.get(), nullptr, true);
    EXPECT_TRUE(copiedFermata->IsDeleted());
    EXPECT_FALSE(copy->IsDeleted());
    EXPECT_FALSE(fermata->IsDeleted()) << "the source's fermata is no copy";
}

// ---- copy

TEST_F(ClipboardTest, CopyingBarsOfTwoStavesWritesARangePayloadWithTheBarsContents)
{
    Make(7);
    // Steps are derived from the bar index so that a shifted bar would show: bar 2 holds step 32
    // in staff 0 and step 22 in staff 1. The staves also differ in time and voice, so swapped
    // staves would show too.
    for (int bar = 2; bar <= 4; ++bar) {
        AddChord(Bar(0, bar), 0, 30 + bar);
        AddChord(Bar(1, bar), kQuarter, 20 + bar, 2);
    }
    AddChord(Bar(0, 5), 0, 40); // outside the range
    SelectRange(0, 1, 2, 4);
    CScClipboard clipboard(score.get());
    const QByteArray payload = clipboard.CopyToBytes();
    ASSERT_GE(payload.size(), CScClipboard::kHeaderSize);
    // The header starts with four bytes for the kind of selection, then one byte telling whether
    // notes were copied and one for the voice. A four-byte tag follows at 6 and a little-endian
    // length at 10. That length counts the bytes after the header, not the whole payload.
    EXPECT_EQ(payload.left(4), QByteArrayLiteral("CRan"));
    EXPECT_EQ(payload.at(4), 1);
    EXPECT_EQ(static_cast<unsigned char>(payload.at(5)), 0) << "voices 1 and 2 were copied";
    EXPECT_EQ(payload.mid(6, 4), QByteArrayLiteral("SDOC"));
    EXPECT_EQ(qFromLittleEndian<qint32>(payload.constData() + 10), payload.size() - CScClipboard::kHeaderSize);

    std::unique_ptr<CScScore> temp = ReadBack(payload);
    // The copied staves came from two parts, but the temporary score holds them as two staves of a
    // single part.
    ASSERT_EQ(temp->GetPartList()->GetPartCount(), 1);
    ASSERT_EQ(temp->GetStaffCount(), 2);
    ASSERT_EQ(temp->GetBarCount(), 3);
    // Bar i of the copy is bar 2 + i of the source, so the steps read 32, 33, 34 in the first
    // staff and 22, 23, 24 in the second.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Chords(temp->GetStaffAt(0)->GetBarAt(i)), (QVector<QPair<int, int>>{{0, 32 + i}})) << i;
        EXPECT_EQ(Chords(temp->GetStaffAt(1)->GetBarAt(i)), (QVector<QPair<int, int>>{{kQuarter, 22 + i}})) << i;
        EXPECT_EQ(temp->GetStaffAt(0)->GetBarAt(i)->FindSubObject(ScKind::kClef), nullptr) << "clefs stay behind";
    }
}

TEST_F(ClipboardTest, CopiedNotesOfTwoBarsKeepTheirDistancesFromTheEarliest)
{
    Make(7, 1);
    // Bar 4 (index 3) is filled to a whole 4/4 bar so its column is 1920 ticks long.
    CScStem* first = AddChord(Bar(0, 3), kQuarter, 30);
    AddChord(Bar(0, 3), 0, 31);
    AddChord(Bar(0, 3), 2 * kQuarter, 32);
    AddChord(Bar(0, 3), 3 * kQuarter, 33);
    CScStem* later = AddChord(Bar(0, 4), 2 * kQuarter, 35);
    // The distance between notes of different bars is measured with the length of the columns
    // between them. The other chords fill the bar to 1920 ticks, and the check below makes sure of
    // that before the length is used in the expected time.
    const int barLength = Bar(0, 3)->GetSuperGuideBar()->GetMaxVisibleBarDuration();
    ASSERT_EQ(barLength, 4 * kQuarter);
    SelectObjects({first, later});
    CScClipboard clipboard(score.get());
    const QByteArray payload = clipboard.CopyToBytes();
    ASSERT_EQ(payload.left(4), QByteArrayLiteral("CIdv"));
    EXPECT_EQ(payload.at(4), 1) << "notes were copied";
    std::unique_ptr<CScScore> temp = ReadBack(payload);
    ASSERT_EQ(temp->GetBarCount(), 1);
    // The earliest copied note moves to 0 and the other keeps its distance: 1920 + 960 - 480 =
    // 2400. Both stand in the temporary score's one bar, so a time in a payload may lie well
    // beyond the length of a bar.
    EXPECT_EQ(Chords(temp->GetStaffAt(0)->GetBarAt(0)),
              (QVector<QPair<int, int>>{{0, 30}, {barLength + 2 * kQuarter - kQuarter, 35}}));
}

TEST_F(ClipboardTest, TheVoiceByteFollowsTheCopiedVoices)
{
    struct Case
    {
        QVector<int> noteVoices;
        bool withText;
        unsigned char currentVoice;
        unsigned char expected;
        int copiedNotes;
    };
    // Two notes of voice 2 give the byte 2, mixed voices give 0, and a text without notes gives 9.
    // In the last row the current voice is 2, so the note of voice 1 is left out and the byte is 2
    // with two notes copied, where the second row copies three.
    const Case cases[] = {
        {{2, 2}, false, 0, 2, 2},
        {{2, 2, 1}, false, 0, 0, 3},
        {{}, true, 0, 9, 0},
        {{2, 2, 1}, false, 2, 2, 2}, // the note of voice 1 is not copied
    };
    for (const Case& c : cases) {
        // A new score for each row keeps the chords and the current voice of the row before out of
        // the copy.
        Make(3, 1);
        score->GetHeadVoice()->SetCurrentVoice(c.currentVoice);
        QVector<CScObject*> objects;
        int time = 0;
        for (int voice : c.noteVoices) {
            objects.append(AddChord(Bar(0, 0), time, 30, static_cast<unsigned char>(voice)));
            time += kQuarter;
        }
        if (c.withText)
            objects.append(AddText(Bar(0, 0), 0));
        SelectObjects(objects);
        CScClipboard clipboard(score.get());
        const QByteArray payload = clipboard.CopyToBytes();
        ASSERT_TRUE(CScClipboard::IsValidPayload(payload));
        EXPECT_EQ(static_cast<unsigned char>(payload.at(5)), c.expected) << c.noteVoices.size();
        std::unique_ptr<CScScore> temp = ReadBack(payload);
        EXPECT_EQ(Chords(temp->GetStaffAt(0)->GetBarAt(0)).size(), c.copiedNotes);
    }
}

TEST_F(ClipboardTest, CopyWithNothingSelectedPutsAnEmptyEntryThatPastesNothing)
{
    Make(3, 1);
    CScClipboard clipboard(score.get());
    clipboard.Copy();
    EXPECT_TRUE(CScClipboard::HasScoreData());
    // HasScoreData answers for the presence of the format, not for its contents: it is true here
    // although the entry holds no bytes. Paste must cope with that and leave the undo list as it
    // was.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data(CScClipboard::kMimeFormat).isEmpty());
    const int before = Undo()->GetActionCount();
    clipboard.Paste(false);
    EXPECT_EQ(Undo()->GetActionCount(), before);
}

// ---- paste

TEST_F(ClipboardTest, TwoBarsPastedAtTheLastBarAppendOneBarThenFillTwoInTwoUndoSteps)
{
    Make(7);
    AddChord(Bar(0, 0), 0, 30);
    AddChord(Bar(0, 1), kQuarter, 31);
    AddChord(Bar(1, 1), 0, 25);
    AddChord(Bar(0, 6), 0, 40); // replaced by the paste
    SelectRange(0, 1, 0, 1);
    CScClipboard clipboard(score.get());
    clipboard.Copy();
    // The target is one bar of one staff, while two bars of two staves were copied. The paste
    // takes its size from the copy: starting at index 6 of 7 bars it needs index 7 as well, so one
    // bar is appended, and staff 1 is filled although it is not selected.
    SelectRange(0, 0, 6, 6);

    const int before = Undo()->GetActionCount();
    clipboard.Paste(false);
    ASSERT_EQ(score->GetBarCount(), 8);
    ASSERT_EQ(Undo()->GetActionCount(), before + 2);
    // Actions are numbered from the oldest, so before + 2 is the latest. The append is recorded
    // first and the paste second, which lets the undos below take them back in reverse.
    EXPECT_EQ(Undo()->GetUndoName(before + 2), LoadTableString(4, 197));
    EXPECT_EQ(Undo()->GetUndoName(before + 1), LoadTableString(4, 217));
    EXPECT_EQ(Chords(Bar(0, 6)), (QVector<QPair<int, int>>{{0, 30}}));
    EXPECT_EQ(Chords(Bar(0, 7)), (QVector<QPair<int, int>>{{kQuarter, 31}}));
    EXPECT_EQ(Chords(Bar(1, 7)), (QVector<QPair<int, int>>{{0, 25}}));
    EXPECT_EQ(Chords(Bar(0, 0)), (QVector<QPair<int, int>>{{0, 30}})) << "the source stays";

    // The first undo takes back the paste alone: the replaced chord returns and the appended bar
    // stays, now empty. The second removes that bar from both staves.
    Undo()->Undo();
    EXPECT_EQ(score->GetBarCount(), 8);
    EXPECT_EQ(Chords(Bar(0, 6)), (QVector<QPair<int, int>>{{0, 40}}));
    EXPECT_TRUE(Chords(Bar(0, 7)).isEmpty());
    Undo()->Undo();
    EXPECT_EQ(score->GetBarCount(), 7);
    EXPECT_EQ(score->GetStaffAt(1)->GetBarCount(), 7);
}

TEST_F(ClipboardTest, PastedBarsKeepTheClefChangeAndTheVoltaBracketOfTheBarsTheyReplace)
{
    Make(4, 1);
    AddChord(Bar(0, 0), 0, 30);
    CScBar* target = Bar(0, 2);
    AddChord(target, 0, 40); // replaced by the paste
    // This clef change and the bracket added after it belong to the target bar and have to outlive
    // the replacement of its notes. The clef's type differs from the source clef's, so the two are
    // told apart by more than their bar.
    auto* clef = new CScClefMsg(target);
    target->AddSubObject(clef);
    clef->SetClefType(2);
    clef->SetTimePosition(kQuarter);
    auto* ending = new CScEndingMsg(target);
    target->AddSubObject(ending);
    // The source bar's own clef change and bracket are no part of the copy.
    auto* sourceClef = new CScClefMsg(Bar(0, 0));
    Bar(0, 0)->AddSubObject(sourceClef);
    sourceClef->SetClefType(3);
    SelectRange(0, 0, 0, 0);
    CScClipboard clipboard(score.get());
    clipboard.Copy();
    SelectRange(0, 0, 2, 2);
    clipboard.Paste(false);

    EXPECT_EQ(Chords(target), (QVector<QPair<int, int>>{{0, 30}}));
    QVector<CScObject*> clefs;
    QVector<CScObject*> endings;
    for (CScObject* sub = target->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsDeleted())
            continue;
        if (sub->IsKindOf(ScKind::kClef))
            clefs.append(sub);
        if (sub->IsKindOf(ScKind::kEnding))
            endings.append(sub);
    }
    // The lists are compared by pointer, so the very clef and bracket that stood in the bar must
    // remain; equal copies in their place would fail, and so would a second clef brought along
    // from the source.
    EXPECT_EQ(clefs, QVector<CScObject*>{clef}) << "the bar's own clef change stays, the copied bar's does not come";
    EXPECT_EQ(endings, QVector<CScObject*>{ending});
}

TEST_F(ClipboardTest, PastedNotesFlowFromTheSelectedNoteIntoTheNextBar)
{
    Make(4, 1);
    for (int t = 0; t < 4; ++t)
        AddChord(Bar(0, 0), t * kQuarter, 30 + t);
    // The chords at 960 and 1440 are copied, steps 32 and 33, which keep their distance of 480 in
    // the payload.
    SelectObjects({score->GetStaffAt(0)->GetBarAt(0)->GetSubObjectAt(2), Bar(0, 0)->GetSubObjectAt(3)});
    CScClipboard clipboard(score.get());
    const QByteArray payload = clipboard.CopyToBytes();
    // Target: the third quarter of bar 2 (index 1), which holds four quarters of its own.
    for (int t = 0; t < 4; ++t)
        AddChord(Bar(0, 1), t * kQuarter, 20 + t);
    // Sub-object 3 is the chord at 3 * 480 = 1440, and the paste starts there. Step 32 takes the
    // place of step 23, and step 33 comes 480 later at 1920, the end of the bar, so it goes to 0
    // of the next bar. The three chords before the target stay untouched.
    CScObject* target = Bar(0, 1)->GetSubObjectAt(3);
    SelectObjects({target});
    ASSERT_TRUE(clipboard.PasteBytes(payload, false));
    EXPECT_EQ(Chords(Bar(0, 1)), (QVector<QPair<int, int>>{{0, 20}, {480, 21}, {960, 22}, {1440, 32}}));
    EXPECT_EQ(Chords(Bar(0, 2)), (QVector<QPair<int, int>>{{0, 33}}));
}

// A whole-bar rest is copied as a rest of its bar's length: in a 6/4 bar whose other staff is full, a dotted
// whole. Pasted where it is again its voice's only note it is a whole-bar rest once more, drawn centred,
// not a dotted whole rest at the bar's start.
TEST_F(ClipboardTest, APastedWholeBarRestIsAWholeBarRestAgain)
{
    Make(3, 2);
    // The columns are set to 6/4 before anything is put in them, which makes a full bar 6 * 480 =
    // 2880 ticks; the six quarters in staff 1 fill the source bar to exactly that.
    for (int i = 0; i < 3; ++i)
        Bar(0, i)->GetSuperGuideBar()->SetBarTime(CMFraction(6, 4), false);
    for (int t = 0; t < 6; ++t)
        AddChord(Bar(1, 0), t * kQuarter, 20 + t);
    auto* rest = new CScRest(Bar(0, 0));
    rest->SetNoteDuration(1, 0);
    rest->SetVoice(1);
    Bar(0, 0)->AddSubObject(rest);
    // A rest of type 1 without dots counts as a whole-bar rest here, although the bar is longer
    // than four quarters. The test rests on this, so it is checked before the copy is made.
    ASSERT_TRUE(rest->IsMeasureRest());
    SelectObjects({rest});
    CScClipboard clipboard(score.get());
    const QByteArray payload = clipboard.CopyToBytes();
    // The paste goes to the whole rest the target bar holds, which it replaces.
    auto* target = new CScRest(Bar(0, 2));
    target->SetNoteDuration(1, 0);
    target->SetVoice(1);
    Bar(0, 2)->AddSubObject(target);
    SelectObjects({target});
    ASSERT_TRUE(clipboard.PasteBytes(payload, false));
    QVector<CScRest*> pasted;
    for (CScObject* sub = Bar(0, 2)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* each = qobject_cast<CScRest*>(sub); each && !each->IsDeleted())
            pasted.append(each);
    }
    // One rest must be left: the paste replaces the target rest and does not stand beside it. Type
    // 1 with no dots shows that the 6/4 length was turned back into a whole-bar rest.
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->GetNoteType(), 1);
    EXPECT_EQ(pasted[0]->GetDotCount(), 0);
    EXPECT_FALSE(pasted[0]->IsMeasRestInCopy());
    EXPECT_TRUE(pasted[0]->IsMeasureRest());
}

TEST_F(ClipboardTest, EachRepeatPressPastesTheRangeAfterThePreviousCopy)
{
    Make(9, 1);
    // A text is put on the system clipboard first, so that the last check can tell whether a
    // repeat wrote there.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's words"));
    AddChord(Bar(0, 2), 0, 30);
    AddChord(Bar(0, 3), kQuarter, 31);
    SelectRange(0, 0, 2, 3); // bars 3 and 4
    const int steps = Undo()->GetActionCount();
    score->RepeatPaste();
    EXPECT_EQ(Chords(Bar(0, 4)), (QVector<QPair<int, int>>{{0, 30}})) << "bars 5 and 6";
    EXPECT_EQ(Chords(Bar(0, 5)), (QVector<QPair<int, int>>{{kQuarter, 31}}));
    EXPECT_EQ(score->GetSettedCaretBar(), Bar(0, 5)) << "the caret on bar 6";
    // Nothing is selected between the presses. The repeat keeps its own place and goes on after
    // the bars it pasted last, here from index 6.
    score->RepeatPaste();
    EXPECT_EQ(Chords(Bar(0, 6)), (QVector<QPair<int, int>>{{0, 30}})) << "bars 7 and 8";
    EXPECT_EQ(Chords(Bar(0, 7)), (QVector<QPair<int, int>>{{kQuarter, 31}}));
    EXPECT_EQ(score->GetBarCount(), 9);
    // A third press runs past the end: one bar is appended first.
    score->RepeatPaste();
    EXPECT_EQ(score->GetBarCount(), 10);
    EXPECT_EQ(Chords(Bar(0, 8)), (QVector<QPair<int, int>>{{0, 30}}));
    EXPECT_EQ(Chords(Bar(0, 9)), (QVector<QPair<int, int>>{{kQuarter, 31}}));
    // The first two presses take one step each and the third takes two, for the append and the
    // paste: 1 + 1 + 2 = 4.
    EXPECT_EQ(Undo()->GetActionCount(), steps + 4);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's words"))
        << "the repeats keep their copy to themselves";
}

TEST_F(ClipboardTest, TheFirstRepeatOfNotesStartsWhereTheLatestSelectedNoteEnds)
{
    Make(4, 2);
    CScStem* a = AddChord(Bar(1, 1), 0, 30);
    CScStem* b = AddChord(Bar(0, 1), 2 * kQuarter, 31); // ends at 1440 of bar 2, in the upper staff
    // The end of the notes decides the place, not their order in the selection or their staff: a
    // ends at 480 and b at 1440, so the copy starts at 1440.
    SelectObjects({a, b});
    score->RepeatPaste();
    // The copy keeps the notes' distance, b 960 after a, and starts at 1440 of bar 2 with the topmost staff
    // (staff 0) for its first staff: a's copy at 1440 of staff 1, b's at 1440 + 960 - 1920 = 480 of bar 3.
    EXPECT_EQ(Chords(Bar(1, 1)), (QVector<QPair<int, int>>{{0, 30}, {3 * kQuarter, 30}}));
    EXPECT_EQ(Chords(Bar(0, 1)), (QVector<QPair<int, int>>{{2 * kQuarter, 31}}));
    EXPECT_EQ(Chords(Bar(0, 2)), (QVector<QPair<int, int>>{{kQuarter, 31}}));
}

TEST_F(ClipboardTest, ADamagedOrForeignPayloadChangesNothing)
{
    Make(3, 1);
    AddChord(Bar(0, 0), 0, 30);
    SelectRange(0, 0, 0, 0);
    CScClipboard clipboard(score.get());
    const QByteArray good = clipboard.CopyToBytes();
    ASSERT_TRUE(CScClipboard::IsValidPayload(good));

    QByteArray wrongLength = good;
    // The length is set to the size of the whole payload, header included, so it claims
    // kHeaderSize bytes more than follow.
    qToLittleEndian<qint32>(good.size(), wrongLength.data() + 10);
    QByteArray foreignKind = good;
    foreignKind.replace(0, 4, "XXXX");
    QByteArray notAScore = good;
    notAScore.replace(6, 4, "BAR ");
    QByteArray garbledBody = good;
    // The header and the first eight bytes of the body stay as they were, and after them one byte
    // in three is overwritten. The kind, tag and length still match, so the damage lies in the
    // score's data alone.
    for (int i = CScClipboard::kHeaderSize + 8; i < garbledBody.size(); i += 3)
        garbledBody[i] = static_cast<char>(0xFF);
    const struct
    {
        const char* what;
        QByteArray payload;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(CScClipboard::kHeaderSize)},
        {"truncated", good.left(good.size() - 5)},
        {"length beyond the bytes", wrongLength},
        {"unknown selection kind", foreignKind},
        {"not a score", notAScore},
        {"garbled score", garbledBody},
        {"trailing bytes", good + QByteArray(3, 'x')},
    };
    // A good target is selected before the loop, so a refusal must come from the payload and not
    // from a lack of somewhere to paste. The good payload goes to the same target at the end to
    // prove it.
    SelectRange(0, 0, 2, 2);
    const int before = Undo()->GetActionCount();
    for (const auto& c : cases) {
        EXPECT_FALSE(clipboard.PasteBytes(c.payload, false)) << c.what;
        // A refused payload must leave no trace: no undo step, no chord in the target and no
        // appended bar. The state is the same after each case, so the cases can share one score.
        EXPECT_EQ(Undo()->GetActionCount(), before) << c.what;
        EXPECT_TRUE(Chords(Bar(0, 2)).isEmpty()) << c.what;
        EXPECT_EQ(score->GetBarCount(), 3) << c.what;
    }
    EXPECT_TRUE(clipboard.PasteBytes(good, false)) << "the good payload still pastes";
    EXPECT_EQ(Chords(Bar(0, 2)), (QVector<QPair<int, int>>{{0, 30}}));
}

TEST_F(ClipboardTest, DuplicatingByDragLeavesTheUsersClipboardAlone)
{
    Make(3, 1);
    auto* mine = new QMimeData;
    mine->setText(QStringLiteral("the user's words"));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mine);
    CScTextMsg* text = AddText(Bar(0, 0), 0);
    SelectObjects({text});
    score->SetCaretBar(Bar(0, 1));
    CScClipboard clipboard(score.get());
    clipboard.CopyAndPasteAt(CMPoint(400, 300));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's words"));
    // The duplicate must leave no score entry on the system clipboard either, which the text check
    // alone would not show.
    EXPECT_FALSE(CScClipboard::HasScoreData());
}

} // namespace

namespace {

// A text standing in a bar is pasted into the target bar, whatever its kind; only a text of the page itself
// goes onto the target page.
TEST_F(ClipboardTest, ACopiedBarTextIsPastedIntoTheTargetBarAndAPageTextOntoThePage)
{
    Make(4, 1);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    // Counts the texts hanging directly on the page. Texts in bars are not met, since the walk
    // does not go down into the page's other objects, and deleted ones are skipped.
    auto pageTexts = [page]() {
        int count = 0;
        for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += sub->IsKindOf(ScKind::kText) && !sub->IsDeleted() ? 1 : 0;
        return count;
    };
    AddChord(Bar(0, 2), 0, 30);
    struct Case
    {
        const char* what;
        unsigned char kind;
        bool onPage; // the source text hangs on the page, not in a bar
    };
    const Case cases[] = {
        {"a plain text in a bar", 0, false},
        {"an expression text in a bar", 1, false},
        {"a title of the page", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScTextMsg* text = nullptr;
        if (c.onPage) {
            text = new CScTextMsg(page);
            text->SetKind(c.kind);
            page->AddSubObject(text);
        } else {
            text = AddText(Bar(0, 0), 480, c.kind);
        }
        text->SetText(QStringLiteral("dolce"));
        text->SetOffsetPoint(100, -80);
        SelectObjects({text});
        CScClipboard clipboard(score.get());
        const QByteArray payload = clipboard.CopyToBytes();
        // Counted after the source is in place, so a title being copied is already part of the
        // number. Its paste must raise the count by one, and a text from a bar must leave it
        // alone.
        const int before = pageTexts();
        // The target is the chord in bar 2 in all three cases, the page title included: where the
        // copy goes depends on where its source hung, not on what is selected.
        SelectObjects({Bar(0, 2)->GetSubObjectAt(0)});
        ASSERT_TRUE(clipboard.PasteBytes(payload, false));
        auto* pasted = qobject_cast<CScTextMsg*>(Bar(0, 2)->FindSubObject(ScKind::kText));
        EXPECT_EQ(pasted != nullptr, !c.onPage);
        EXPECT_EQ(pageTexts(), before + (c.onPage ? 1 : 0)) << "pasted once, where it belongs";
        if (pasted) {
            EXPECT_EQ(pasted->GetText(), QStringLiteral("dolce"));
        }
        // The undo clears the pasted text from bar 2 or from the page. Without it FindSubObject
        // would find this case's text in the next one.
        Undo()->Undo();
        EXPECT_EQ(Bar(0, 2)->FindSubObject(ScKind::kText), nullptr);
        EXPECT_EQ(pageTexts(), before);
        // The source itself was added directly and is no part of the undone paste, so it is
        // deleted here to keep it out of the next case.
        text->Delete(false);
    }
}

} // namespace

namespace {

// A line on the page itself is drawn by its alias in the page's own bar when it is not selected; the
// clipboard carries the line alone, so a pasted line needs an alias of its own to be seen at all.
TEST_F(ClipboardTest, APastedLineOfThePageGetsItsOwnSegmentAtTheCopiedHeight)
{
    Make(4, 1);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    // Lines of the page hang in this bar of its own, not in a bar of a staff. The line, its
    // segment and later their pasted copies are therefore looked for here.
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* line = new CScOtherLineMsg(holder);
    holder->AddSubObject(line);
    ASSERT_TRUE(line->AttachToBar(300, 400));
    line->SetEndTimeSliceOffsetX(200);
    line->CreateAliases(false);
    ASSERT_EQ(line->GetAliasCount(), 1);
    line->GetStartAlias()->SetPosY(120);
    score->SetCaretBar(Bar(0, 1));
    SelectObjects({line});
    // Drawn selected, as the user sees it before copying: the line notes its segment's height.
    kit::Canvas canvas;
    // Drawing has to come before the copy. The height stands on the segment, which the payload
    // does not carry, and it reaches the line itself only in this step; the check below confirms
    // the 120 that the pasted segment must show.
    line->Draw(canvas.DC(), score.get());
    ASSERT_EQ(line->GetFirstAliasBasePosY(), 120);

    const QByteArray payload = CScClipboard(score.get()).CopyToBytes();
    const int steps = Undo()->GetActionCount();
    CScClipboard clipboard(score.get());
    ASSERT_TRUE(clipboard.PasteBytes(payload, false));
    QVector<CScOtherLineMsg*> lines;
    int segments = 0;
    for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* each = qobject_cast<CScOtherLineMsg*>(sub); each && !each->IsDeleted())
            lines.append(each);
        segments += sub->IsKindOf(ScKind::kMultiBarMsgAlias) && !sub->IsDeleted() ? 1 : 0;
    }
    ASSERT_EQ(lines.size(), 2);
    // The walk yields the lines in the order they hang in the bar, the source first and the pasted
    // one after it.
    CScOtherLineMsg* copy = lines.at(1);
    EXPECT_EQ(copy->GetAliasCount(), 1);
    ASSERT_NE(copy->GetStartAlias(), nullptr);
    EXPECT_NE(copy->GetStartAlias(), line->GetStartAlias());
    EXPECT_EQ(copy->GetStartAlias()->GetPosY(), 120);
    EXPECT_EQ(segments, 2);
    // The pasted line and its segment are made in one undo step, so the single undo below has to
    // remove both.
    EXPECT_EQ(Undo()->GetActionCount(), steps + 1);

    Undo()->Undo();
    segments = 0;
    for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        segments += sub->IsKindOf(ScKind::kMultiBarMsgAlias) && !sub->IsDeleted() ? 1 : 0;
    EXPECT_EQ(segments, 1) << "the undo takes the pasted line's segment away with it";
}

} // namespace

namespace {

// Whether a copied half note has room: from the caret, or during a repeat from where the previous copy ended.
TEST_F(ClipboardTest, CopiedNotesFitAtTheCaretOrWhereTheRepeatGoesOn)
{
    Make(4, 1);
    CScStem* half = AddChord(Bar(0, 0), 0, 30);
    // Type 2 is a half note of 960 ticks, the room looked for in the cases below.
    half->SetNoteDuration(2, 0);
    SelectObjects({half});
    // This clipboard object is gone after the line. The copied note stays on the system clipboard,
    // from where the objects made in the loop read it.
    CScClipboard(score.get()).Copy();
    ASSERT_TRUE(CScClipboard::HasScoreData());
    // With the selection gone the place must come from the caret or from the repeat, not from the
    // note just copied.
    score->GetSelect()->ClearSelection(false);
    struct Case
    {
        const char* what;
        bool repeat;
        int bar;  // the caret bar, or the bar where the repeat goes on (-1: none)
        int time; // the repeat's time
        bool fits;
    };
    // In a bar of 1920 ticks a half from 960 ends at 960 + 960 = 1920 and just fits, while one
    // from 1440 would end at 2400 and does not. A repeat without a bar to go on in answers true,
    // although the caret then stands at 1440 of bar 0, where the note has no room.
    const Case cases[] = {
        {"an empty caret bar", false, 2, 0, true},
        {"a repeat from the start of a bar", true, 2, 0, true},
        {"a repeat ending with its bar", true, 2, 3 * kQuarter - kQuarter, true},
        {"a repeat a quarter before the bar's end", true, 2, 3 * kQuarter, false},
        {"a repeat with nowhere to go on", true, -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The caret stands where nothing fits, so that a repeat answers from its own place.
        score->SetCaretBarAndTime(c.repeat ? Bar(0, 0) : Bar(0, c.bar), c.repeat ? 3 * kQuarter : 0);
        score->SetPastedStateByRKey(c.repeat);
        score->SetNextPastedBar(c.repeat && c.bar >= 0 ? Bar(0, c.bar) : nullptr);
        // The time in the bar where the repeat goes on is handed over here, and goes with the bar
        // set in the line before. In the caret case it is 0 and there is no such bar.
        score->SetLastBarsInSelectedRange(c.time);
        CScClipboard clipboard(score.get());
        EXPECT_EQ(clipboard.CanPasteNotes(), c.fits);
    }
    score->SetPastedStateByRKey(false);
}

} // namespace
