// A recognised page corrected as a musician corrects it, with the mouse and the keys through the score view:
// a tie taken off, a staccato taken off and a dynamic typed anew; the project saved, opened again and
// exported, the MusicXML holding the corrections.
#include "ScanFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CMTextEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "score/connectors/CScTie.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>

using scantest::ScanTest;

namespace {

// The note mark of the palette's staccato.
constexpr short kStaccato = 31;

QString CorpusPage(const QString& name)
{
    const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    const QString folder =
        corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus")) : QString::fromLocal8Bit(corpus);
    return QDir(folder).filePath(QStringLiteral("pages/%1.png").arg(name));
}

class RecognisedPageCorrectionTest : public ScanTest
{
protected:
    CScScore* Score() { return Window().GetFrameView()->GetCurrentScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!QApplication::activeModalWidget() && QApplication::activeWindow() != &Window())
            QApplication::setActiveWindow(&Window());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : View();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    void Click(QPoint at)
    {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void DoubleClick(QPoint at)
    {
        Click(at);
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    QPoint Shown(CMPoint onPages) { return View()->GetMDC()->LPtoDP(onPages); }
    QPoint CentreOf(CScObject* object)
    {
        CMRect box = object->GetBoundRect();
        box.OffsetRect(GetPositionOnPages(object));
        return Shown(CMPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2));
    }
    // The middle of the stroke of a tie, down the line through the middle of its ends.
    QPoint PointOnTie(CScTie* tie)
    {
        CScStem* chord = tie->GetStartNoteHead()->GetSuperStem();
        const CMPoint origin = GetPositionOnPages(chord) - chord->GetAbsolutePos();
        const CMPoint middle = (tie->GetStartPoint() + tie->GetEndPoint()) / 2;
        CMDC* dc = View()->GetOverlayDC();
        const int reach = 3 * chord->GetStaffSize();
        int first = reach + 1;
        int last = -reach - 1;
        for (int dy = -reach; dy <= reach; ++dy) {
            QPoint inTie(middle.x(), middle.y() + dy);
            if (tie->HitPart(dc, &inTie) == 0) {
                first = std::min(first, dy);
                last = std::max(last, dy);
            }
        }
        View()->ReleaseOverlayDC(dc);
        EXPECT_LE(first, last) << "no point of the tie is drawn";
        return Shown(origin + CMPoint(middle.x(), middle.y() + (first + last) / 2));
    }

    // Everything of a kind the recognised score holds, in the bars of its staves.
    template <typename Visit> void ForEachInBars(Visit visit)
    {
        for (int s = 0; s < Score()->GetStaffCount(); ++s) {
            CScStaff* staff = Score()->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    if (!sub->IsDeleted())
                        visit(sub);
                }
            }
        }
    }
    CScTie* FirstTie()
    {
        CScTie* found = nullptr;
        ForEachInBars([&](CScObject* sub) {
            auto* chord = qobject_cast<CScStem*>(sub);
            for (int h = 0; !found && chord && h < chord->GetNoteHeadCount(); ++h) {
                CScTie* tie = chord->GetNoteHead(h)->GetTieStartingHere();
                if (tie && !tie->IsCrossSystem())
                    found = tie;
            }
        });
        return found;
    }
    CScNoteMarkMsg* FirstStaccato()
    {
        CScNoteMarkMsg* found = nullptr;
        ForEachInBars([&](CScObject* sub) {
            auto* chord = qobject_cast<CScStem*>(sub);
            for (CScNoteMarkMsg* mark : chord ? chord->GetNoteMarks() : QVector<CScNoteMarkMsg*>()) {
                if (!found && mark && !mark->IsDeleted() && mark->GetKind() == kStaccato)
                    found = mark;
            }
        });
        return found;
    }
    CScDynamicMsg* FirstDynamic()
    {
        CScDynamicMsg* found = nullptr;
        ForEachInBars([&](CScObject* sub) {
            if (!found)
                found = qobject_cast<CScDynamicMsg*>(sub);
        });
        return found;
    }

    // A drag of the object that the press takes; false, with nothing dragged, when the press takes another.
    bool Drag(QPoint from, QPoint to, CScObject* grip)
    {
        Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        const bool taken = CScObject::GetCurrentEditObject() == grip;
        if (taken)
            Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, taken ? to : from, Qt::LeftButton, Qt::NoButton);
        return taken;
    }
    // The distance on the pages that the pointer covers in so many pixels of the view.
    int OnPages(int pixels) { return View()->GetMDC()->DPtoLP(pixels); }

    QByteArray Export(const QString& name)
    {
        const QString path = m_folder.file(name);
        chosenFiles = QStringList{path};
        Key(Qt::Key_E, Qt::ControlModifier);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly))
            << "no MusicXML written to " << name.toStdString() << ": " << boxTexts.join(QLatin1Char('|')).toStdString();
        return file.readAll();
    }
};

int Count(const QByteArray& xml, const char* pattern)
{
    return QString::fromUtf8(xml).count(QRegularExpression(QLatin1String(pattern)));
}

// The scan layout keeps the x each note was found at. A chord or rest dragged a few pixels sideways goes as far
// as the pointer went, no further than its voice's next note, and stays in its bar and its place in its voice;
// a head dragged up a line space goes up in pitch and leaves its chord where it is.
TEST_F(RecognisedPageCorrectionTest, ShortDragsMoveTheNotesOfARecognisedPageAsFarAsThePointerWent)
{
    const QString page = CorpusPage(QStringLiteral("Warlock__Peter_2_Spring-1"));
    if (!QFileInfo::exists(page))
        GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
    chosenFiles = QStringList{page};
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();
    ASSERT_NE(Score(), nullptr);
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    QApplication::setActiveWindow(&Window());
    View()->setFocus();

    const int pixels = 4;
    const int distance = OnPages(pixels);
    ASSERT_GT(distance, 0);
    QVector<CScBaseNote*> notes;
    ForEachInBars([&](CScObject* sub) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        auto* chord = qobject_cast<CScStem*>(sub);
        if (note && !note->IsGrace() && (!chord || chord->GetNoteHeadCount() > 0))
            notes.append(note);
    });
    int chords = 0;
    int rests = 0;
    for (CScBaseNote* note : notes) {
        auto* chord = qobject_cast<CScStem*>(note);
        const QPoint at = chord ? CentreOf(chord->GetFirstNoteHead()) : CentreOf(note);
        if (!View()->rect().contains(at + QPoint(pixels, 0)))
            continue;
        CScBar* bar = note->GetSuperBar();
        CScBaseNote* prev = note->GetPrevNote(false, true, true);
        CScBaseNote* next = note->GetNextNote(false, true, true);
        const int x = note->GetPosX();
        const int time = note->GetTimePosition();
        const std::string where = std::string(chord ? "chord" : "rest") + " at x " + std::to_string(x) +
                                  " time " + std::to_string(time) + " of bar " + std::to_string(bar->GetBarNo());
        // Where a tie, a stem or a note of another voice lies over the note, the press is theirs.
        CScObject* grip = chord ? static_cast<CScObject*>(chord->GetFirstNoteHead()) : note;
        if (!Drag(at, at + QPoint(pixels, 0), grip))
            continue;
        if (chord)
            ++chords;
        else
            ++rests;
        EXPECT_EQ(note->GetSuperBar(), bar) << where;
        const int furthest = next ? std::min(x + distance, next->GetPosX() - 1) : x + distance;
        EXPECT_EQ(note->GetPosX(), furthest) << where;
        EXPECT_EQ(note->GetPrevNote(false, true, true), prev) << where;
        EXPECT_EQ(note->GetNextNote(false, true, true), next) << where;
        EXPECT_GE(note->GetTimePosition(), time) << where;
        if (next) {
            EXPECT_LE(note->GetTimePosition(), next->GetTimePosition()) << where;
        }
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(note->GetPosX(), x) << where << ": the undo";
        EXPECT_EQ(note->GetTimePosition(), time) << where << ": the undo";

        if (!chord)
            continue;
        CScNoteHead* head = chord->GetFirstNoteHead();
        const int key = head->GetMIDIKey();
        const int up = View()->GetMDC()->LPtoDP(chord->GetStaffSize());
        ASSERT_TRUE(Drag(at, at - QPoint(0, up), head)) << where;
        EXPECT_GT(head->GetMIDIKey(), key) << where << ": the drag up";
        EXPECT_EQ(chord->GetPosX(), x) << where << ": the drag up";
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(head->GetMIDIKey(), key) << where << ": the undo of the drag up";
    }
    EXPECT_GT(chords, 0);
    EXPECT_GT(rests, 0);
}

TEST_F(RecognisedPageCorrectionTest, ATieAStaccatoAndADynamicCorrectedSavedReopenedAndExported)
{
    const QString page = CorpusPage(QStringLiteral("Warlock__Peter_2_Spring-1"));
    if (!QFileInfo::exists(page))
        GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
    ASSERT_TRUE(Window().IsRecognitionAvailable());
    chosenFiles = QStringList{page};
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();
    ASSERT_NE(Score(), nullptr);
    QApplication::setActiveWindow(&Window());
    View()->setFocus();

    // The export's question about the bars recognition filled: proceed without correcting them.
    boxAnswer = QMessageBox::Yes;
    const QByteArray recognised = Export(QStringLiteral("recognised.musicxml"));
    const int ties = Count(recognised, "<tied type=\"start\"");
    const int staccatos = Count(recognised, "<staccato");
    ASSERT_GT(ties, 0);
    ASSERT_GT(staccatos, 0);

    // The tie: a click on its curve and Delete.
    CScTie* tie = FirstTie();
    ASSERT_NE(tie, nullptr);
    CScNoteHead* tied = tie->GetStartNoteHead();
    Click(PointOnTie(tie));
    EXPECT_TRUE(Score()->GetSelect()->IsObjectSelected(tie)) << "the click misses the tie";
    Key(Qt::Key_Delete);
    EXPECT_EQ(tied->GetTieStartingHere(), nullptr) << "the tie stays";

    // The staccato: a click on its dot and Delete.
    CScNoteMarkMsg* staccato = FirstStaccato();
    ASSERT_NE(staccato, nullptr);
    Click(CentreOf(staccato));
    EXPECT_TRUE(Score()->GetSelect()->IsObjectSelected(staccato)) << "the click misses the staccato";
    Key(Qt::Key_Delete);
    EXPECT_TRUE(staccato->IsDeleted()) << "Delete leaves the staccato";

    // The dynamic: a double click opens its entry, "ff" typed over it and Return.
    CScDynamicMsg* dynamic = FirstDynamic();
    ASSERT_NE(dynamic, nullptr);
    DoubleClick(CentreOf(dynamic));
    ASSERT_NE(Score()->GetEdit()->GetActiveEditWidget(), nullptr) << "the double click opens no entry on the dynamic";
    CMTextEdit* entry = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* open = qobject_cast<CMTextEdit*>(widget); open && open->isVisible())
            entry = open;
    }
    ASSERT_NE(entry, nullptr);
    QTest::keyClicks(entry->GetTextWidget(), QStringLiteral("ff"));
    EXPECT_EQ(QString(entry->GetText()), QStringLiteral("ff"));
    // A click on the empty foot of the page closes the entry with its letters.
    const CMRect paper = Score()->GetPage(0)->GetAbsoluteRect();
    Click(Shown(CMPoint(paper.left() + 40, paper.bottom() - 40)));

    const QByteArray corrected = Export(QStringLiteral("corrected.musicxml"));
    EXPECT_EQ(Count(corrected, "<tied type=\"start\""), ties - 1);
    EXPECT_EQ(Count(corrected, "<staccato"), staccatos - 1);
    EXPECT_EQ(Count(corrected, "<ff/>"), Count(recognised, "<ff/>") + 1);

    // Saved under a name, closed, opened again: the same MusicXML.
    const QString project = m_folder.file(QStringLiteral("Spring.ctvo"));
    chosenFiles = QStringList{project};
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(project)) << "Ctrl+S wrote no project";
    Key(Qt::Key_W, Qt::ControlModifier);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_NE(Score(), nullptr);
    View()->setFocus();
    const QByteArray reopened = Export(QStringLiteral("reopened.musicxml"));
    EXPECT_EQ(Count(reopened, "<tied type=\"start\""), ties - 1);
    EXPECT_EQ(Count(reopened, "<staccato"), staccatos - 1);
    EXPECT_EQ(Count(reopened, "<ff/>"), Count(corrected, "<ff/>"));
}

} // namespace
