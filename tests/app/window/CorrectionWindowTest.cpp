// Corrections as a musician makes them in the window, with the mouse and the keys only: every press, move and
// key goes through the score view as Qt delivers it, with Qt's own modifier flags.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "dialogs/export/CExportXMLDialog.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QMouseEvent>
#include <QToolButton>

#include <functional>
#include <string>

namespace {

// Four bars of 4/4 for one voice: a staccato C with "p" and the word "la" under it, a D, and an E tied over
// the bar line; the tied E, a triplet of eighths and a G; four Cs; four Ds, the first two under a slur.
const char kTune[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
  <part-list><score-part id="P1"><part-name>Flute</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>480</divisions><key><fifths>0</fifths></key>
        <time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>
      <direction placement="below"><direction-type><dynamics><p/></dynamics></direction-type></direction>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type>
        <notations><articulations><staccato/></articulations></notations>
        <lyric number="1"><syllabic>single</syllabic><text>la</text></lyric></note>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>
      <note><pitch><step>E</step><octave>5</octave></pitch><duration>960</duration><type>half</type>
        <tie type="start"/><notations><tied type="start"/></notations></note>
    </measure>
    <measure number="2">
      <note><pitch><step>E</step><octave>5</octave></pitch><duration>960</duration><type>half</type>
        <tie type="stop"/><notations><tied type="stop"/></notations></note>
      <note><pitch><step>F</step><octave>5</octave></pitch><duration>160</duration><type>eighth</type>
        <time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>
        <notations><tuplet type="start"/></notations></note>
      <note><pitch><step>G</step><octave>5</octave></pitch><duration>160</duration><type>eighth</type>
        <time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification></note>
      <note><pitch><step>A</step><octave>5</octave></pitch><duration>160</duration><type>eighth</type>
        <time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>
        <notations><tuplet type="stop"/></notations></note>
      <note><pitch><step>G</step><octave>4</octave></pitch><duration>480</duration><type>quarter</type></note>
    </measure>
    <measure number="3">
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>
    </measure>
    <measure number="4">
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type>
        <notations><slur type="start" number="1"/></notations></note>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type>
        <notations><slur type="stop" number="1"/></notations></note>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>480</duration><type>quarter</type></note>
      <barline location="right"><bar-style>light-heavy</bar-style></barline>
    </measure>
  </part>
</score-partwise>
)";

// One bar for piano: a C held in each staff, and "mf" under the right hand's staff.
const char kPianoTune[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
  <part-list><score-part id="P1"><part-name>Piano</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>480</divisions><key><fifths>0</fifths></key>
        <time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>
        <clef number="1"><sign>G</sign><line>2</line></clef><clef number="2"><sign>F</sign><line>4</line></clef>
      </attributes>
      <direction placement="below"><direction-type><dynamics><mf/></dynamics></direction-type><staff>1</staff>
      </direction>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>1920</duration><type>whole</type>
        <staff>1</staff></note>
      <backup><duration>1920</duration></backup>
      <note><pitch><step>C</step><octave>3</octave></pitch><duration>1920</duration><type>whole</type>
        <staff>2</staff></note>
      <barline location="right"><bar-style>light-heavy</bar-style></barline>
    </measure>
  </part>
</score-partwise>
)";

class CorrectionWindowTest : public windowtest::WindowTest
{
protected:
    virtual const char* Tune() const { return kTune; }
    void SetUp() override
    {
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        Build();
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::setActiveWindow(&Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        const QString path = m_folder.file(QStringLiteral("tune.musicxml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Tune());
        file.close();
        ASSERT_TRUE(Window().ImportMusicXMLFile(path));
        ASSERT_NE(Score(), nullptr);
        View()->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
        qputenv("HOME", m_oldHome);
    }

    CScScore* Score() { return Window().GetFrameView()->GetCurrentScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* Bar(int bar) { return Score()->GetStaffAt(0)->GetBarAt(bar); }
    CScSelect* Select() { return Score()->GetSelect(); }

    CScStem* ChordAt(int bar, int ticks)
    {
        for (CScObject* sub = Bar(bar)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (chord && !sub->IsDeleted() && chord->GetTimePosition() == ticks)
                return chord;
        }
        return nullptr;
    }
    CScNoteHead* HeadAt(int bar, int ticks)
    {
        CScStem* chord = ChordAt(bar, ticks);
        return chord ? chord->GetFirstNoteHead() : nullptr;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A closed dialog hands the keys back to the main window, as the desktop does.
        if (!QApplication::activeModalWidget() && QApplication::activeWindow() != &Window())
            QApplication::setActiveWindow(&Window());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : View();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, button, buttons, modifiers);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // What Qt delivers for a double click: press, release, double click, release.
    void DoubleClick(QPoint at)
    {
        Click(at);
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, modifiers);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    QPoint OnScreen(CMPoint onPages) { return View()->GetMDC()->LPtoDP(onPages); }
    // The middle of a chord's first head.
    QPoint HeadPoint(CScStem* chord)
    {
        CScNoteHead* head = chord->GetFirstNoteHead();
        CMRect box = head->GetBoundRect();
        box.OffsetRect(GetPositionOnPages(chord) + head->GetOffsetPoint());
        return OnScreen(CMPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2));
    }
    // The centre of an object's drawn box, for the marks that hang in a bar or on a note.
    QPoint CentreOf(CScObject* object)
    {
        CMRect box = object->GetBoundRect();
        box.OffsetRect(GetPositionOnPages(object));
        return OnScreen(CMPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2));
    }
    // A point on the drawn curve of a tie or slur: down the middle between its ends, the first point its own
    // hit test counts as its body.
    QPoint PointOnCurve(CScBaseTieSlur* curve)
    {
        CScObject* start = curve->GetStartNoteObject();
        if (auto* head = qobject_cast<CScNoteHead*>(start))
            start = head->GetSuperStem();
        const CMPoint origin = GetPositionOnPages(start) - start->GetAbsolutePos();
        const CMPoint middle = (curve->GetStartPoint() + curve->GetEndPoint()) / 2;
        CMDC* dc = View()->GetOverlayDC();
        QPoint found;
        for (int dy = -Bar(0)->GetLineSpace() * 2; dy <= Bar(0)->GetLineSpace() * 2 && found.isNull(); ++dy) {
            QPoint inCurve(middle.x(), middle.y() + dy);
            if (curve->HitPart(dc, &inCurve) != 0)
                continue;
            // The middle of the curve's stroke where it crosses the line down from its middle.
            int last = dy;
            for (QPoint below(middle.x(), middle.y() + last + 1); curve->HitPart(dc, &below) == 0;
                 below.setY(below.y() + 1))
                last = below.y() - middle.y();
            found = OnScreen(origin + CMPoint(middle.x(), middle.y() + (dy + last) / 2));
        }
        View()->ReleaseOverlayDC(dc);
        EXPECT_FALSE(found.isNull()) << "no point of the curve is drawn";
        return found;
    }
    // Ctrl+E as a user answers it: no program in particular, then the file's name typed and Return.
    void ExportMusicXml(const QString& path)
    {
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (qobject_cast<CExportXMLDialog*>(modal)) {
                for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                    if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                        button->click();
                }
                return;
            }
            auto* field = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!qobject_cast<QFileDialog*>(modal) || !field) {
                ADD_FAILURE() << "unexpected window " << modal->metaObject()->className();
                modal->close();
                return;
            }
            uitest::WaitUntilActive(modal);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, path);
            QTest::keyClick(field, Qt::Key_Return);
        });
        Key(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(driver.Seen(), 2);
        EXPECT_TRUE(QFile::exists(path));
    }
    int UndoSteps() { return Score()->GetActionManager()->GetPosition(); }

    kit::TempFolder m_home;
    kit::TempFolder m_folder;
    QByteArray m_oldHome;
};

CScNoteMarkMsg* StaccatoOf(CScStem* chord)
{
    for (CScNoteMarkMsg* mark : chord->GetNoteMarks()) {
        if (mark && !mark->IsDeleted())
            return mark;
    }
    return nullptr;
}

template <typename T> T* FirstIn(CScBar* bar)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* found = qobject_cast<T*>(sub); found && !sub->IsDeleted())
            return found;
    }
    return nullptr;
}

// The tie between bar 1 and bar 2 and the slur over the first two notes of bar 4 are each taken by a click, by
// the eraser and by a rubber band round the curve alone; each way, the notes stay and only the curve goes.
TEST_F(CorrectionWindowTest, ATieAndASlurAreTakenByAClickTheEraserAndARubberBand)
{
    CScNoteHead* tiedHead = HeadAt(0, 960);
    CScStem* slurredChord = ChordAt(3, 0);
    ASSERT_NE(tiedHead, nullptr);
    ASSERT_NE(slurredChord, nullptr);
    const struct {
        const char* curveName;
        std::function<CScBaseTieSlur*()> curve;
        CScObject* startNote;
    } curves[] = {
        {"tie", [&]() -> CScBaseTieSlur* { return tiedHead->GetTieStartingHere(); }, tiedHead},
        {"slur",
         [&]() -> CScBaseTieSlur* { return slurredChord->GetSlurCount() > 0 ? slurredChord->GetSlur(0) : nullptr; },
         slurredChord},
    };
    for (const auto& row : curves) {
        for (const char* way : {"click", "eraser", "band"}) {
            SCOPED_TRACE(std::string(row.curveName) + " by " + way);
            CScBaseTieSlur* curve = row.curve();
            ASSERT_NE(curve, nullptr);
            const QPoint on = PointOnCurve(curve);
            if (way == std::string("click")) {
                Click(on);
                EXPECT_TRUE(Select()->IsObjectSelected(curve)) << "the click misses the curve";
                Key(Qt::Key_Delete);
            } else if (way == std::string("eraser")) {
                Action("actionEraser")->trigger();
                QApplication::processEvents();
                Click(on);
                Action("actionSelectOrEdit")->trigger();
                QApplication::processEvents();
            } else {
                const int space = Bar(0)->GetLineSpace();
                CScObject* start = curve->GetStartNoteObject();
                if (auto* head = qobject_cast<CScNoteHead*>(start))
                    start = head->GetSuperStem();
                CMRect box = curve->GetBoundRect();
                box.OffsetRect(GetPositionOnPages(start) - start->GetAbsolutePos());
                Drag(OnScreen(CMPoint(box.left() - space / 2, box.top() - space)),
                     OnScreen(CMPoint(box.right() + space / 2, box.bottom() + space)));
                EXPECT_TRUE(Select()->IsObjectSelected(curve)) << "the band misses the curve";
                Key(Qt::Key_Delete);
            }
            EXPECT_EQ(row.curve(), nullptr) << "the curve stays";
            EXPECT_FALSE(row.startNote->IsDeleted());
            EXPECT_NE(HeadAt(1, 0), nullptr);
            EXPECT_NE(HeadAt(3, 480), nullptr);
            Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_NE(row.curve(), nullptr) << "one undo does not give the curve back";
            Key(Qt::Key_Escape);
        }
    }
}

// The tremolo hangs in the part, not in a bar: a band round both of its chords takes it with them, a band round
// one chord leaves it, as it leaves any object only partly inside.
TEST_F(CorrectionWindowTest, ABandRoundTheTwoChordsOfATremoloTakesTheTremolo)
{
    CScStem* first = ChordAt(2, 0);
    CScStem* second = ChordAt(2, 480);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int space = Bar(2)->GetLineSpace();
    const auto band = [&](std::initializer_list<CScStem*> chords) {
        CMRect box;
        for (CScStem* chord : chords) {
            const CMRect rect = GetRectOnPages(chord);
            box = box.IsRectEmpty() ? rect : CMRect(box.united(rect));
        }
        Drag(OnScreen(CMPoint(box.left() - space, box.top() - 2 * space)),
             OnScreen(CMPoint(box.right() + space, box.bottom() + 2 * space)));
    };
    band({first, second});
    ASSERT_TRUE(Select()->IsObjectSelected(first));
    ASSERT_TRUE(Select()->IsObjectSelected(second));
    Action("action8th_Tremolo")->trigger();
    QApplication::processEvents();
    CScTremolo* tremolo = first->GetTremolo();
    ASSERT_NE(tremolo, nullptr) << "the command joins no tremolo";
    ASSERT_EQ(second->GetTremolo(), tremolo);
    Key(Qt::Key_Escape);
    band({first, second});
    EXPECT_TRUE(Select()->IsObjectSelected(tremolo)) << "the band misses the tremolo";
    EXPECT_TRUE(Select()->IsObjectSelected(first));
    band({first});
    EXPECT_TRUE(Select()->IsObjectSelected(first));
    EXPECT_FALSE(Select()->IsObjectSelected(tremolo)) << "a band round one chord takes the tremolo";
}

// A release that comes before the view has painted the band's last move, as a quick flick of the mouse gives,
// ends the band on the screen too: no frame stays standing until the pointer moves again.
TEST_F(CorrectionWindowTest, AQuickReleaseLeavesNoRubberBandOnTheScreen)
{
    CScStem* chord = ChordAt(2, 0);
    ASSERT_NE(chord, nullptr);
    CMRect box = GetRectOnPages(chord);
    const int space = Bar(2)->GetLineSpace();
    box.InflateRect(space, 2 * space);
    const QPoint from = OnScreen(box.topLeft());
    const QPoint to = OnScreen(box.bottomRight());
    // The band's pixels down its left edge, as the screen shows them.
    const auto bandPixels = [&]() {
        QApplication::processEvents();
        const QPoint origin = View()->mapTo(&Window(), QPoint(0, 0));
        const QImage shot = Window()
                                .screen()
                                ->grabWindow(Window().winId(), origin.x(), origin.y(), View()->width(),
                                             View()->height())
                                .toImage();
        int count = 0;
        for (int y = from.y(); y <= to.y(); ++y) {
            for (int x = from.x() - 2; x <= from.x() + 2; ++x) {
                const QColor c = shot.pixelColor(x, y);
                count += c.blue() > 150 && c.red() < 80 && c.green() < 80 ? 1 : 0;
            }
        }
        return count;
    };
    Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    ASSERT_GT(bandPixels(), 0) << "the band is not shown while it is dragged";
    // The last move and the release in one go, no paint between them.
    QMouseEvent move(QEvent::MouseMove, to + QPoint(4, 4), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to + QPoint(4, 4), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(View(), &release);
    EXPECT_EQ(bandPixels(), 0) << "the band's frame stays on the screen";
    EXPECT_TRUE(Select()->IsObjectSelected(chord));
}

TEST_F(CorrectionWindowTest, AStaccatoIsSelectedByAClickAndRemovedWithDelete)
{
    CScStem* chord = ChordAt(0, 0);
    CScNoteMarkMsg* staccato = StaccatoOf(chord);
    ASSERT_NE(staccato, nullptr);
    Click(CentreOf(staccato));
    EXPECT_TRUE(Select()->IsObjectSelected(staccato)) << "the click misses the staccato";
    Key(Qt::Key_Delete);
    EXPECT_EQ(StaccatoOf(chord), nullptr) << "Delete leaves the staccato";
}

TEST_F(CorrectionWindowTest, ADoubleClickOpensTheEditorOfADynamicAndOfALyric)
{
    auto* dynamic = FirstIn<CScDynamicMsg>(Bar(0));
    ASSERT_NE(dynamic, nullptr);
    DoubleClick(CentreOf(dynamic));
    EXPECT_NE(Score()->GetEdit()->GetActiveEditWidget(), nullptr) << "no editor on the dynamic";
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    auto* lyric = FirstIn<CScLyricMsg>(Bar(0));
    ASSERT_NE(lyric, nullptr);
    DoubleClick(CentreOf(lyric));
    EXPECT_NE(Score()->GetEdit()->GetActiveEditWidget(), nullptr) << "no editor on the lyric";
}

class PianoCorrectionWindowTest : public CorrectionWindowTest
{
protected:
    const char* Tune() const override { return kPianoTune; }
};

// A dynamic of the right hand printed nearer the left hand's staff, as a page often has it: the bar under the
// pointer is the left hand's, yet a click selects the dynamic and a double click opens its editor.
TEST_F(PianoCorrectionWindowTest, AClickTakesADynamicOfTheUpperStaffStandingNearerTheLowerOne)
{
    CScBar* upper = Score()->GetStaffAt(0)->GetBarAt(0);
    CScBar* lower = Score()->GetStaffAt(1)->GetBarAt(0);
    auto* dynamic = FirstIn<CScDynamicMsg>(upper);
    ASSERT_NE(dynamic, nullptr);
    const int upperBottom = GetPositionOnPages(upper).y() + 4 * upper->GetLineSpace();
    const int lowerTop = GetPositionOnPages(lower).y();
    ASSERT_GT(lowerTop - upperBottom, 2 * upper->GetLineSpace()) << "the staves stand too close for the case";
    CMRect box = dynamic->GetBoundRect();
    box.OffsetRect(GetPositionOnPages(dynamic));
    const int target = lowerTop - (lowerTop - upperBottom) / 4;
    dynamic->SetPosY(dynamic->GetPosY() + target - (box.top() + box.bottom()) / 2);
    // Away from the held notes at the bar's start, as under a later beat.
    dynamic->SetPosX(dynamic->GetPosX() + upper->GetBarRealWidth() / 2);
    View()->update();
    QApplication::processEvents();
    const QPoint at = CentreOf(dynamic);
    ASSERT_GT(View()->GetMDC()->DPtoLP(CMPoint(at)).y(), (upperBottom + lowerTop) / 2)
        << "the dynamic does not stand nearer the lower staff";
    Click(at);
    EXPECT_TRUE(Select()->IsObjectSelected(dynamic)) << "the click misses the dynamic";
    Key(Qt::Key_Escape);
    DoubleClick(at);
    EXPECT_NE(Score()->GetEdit()->GetActiveEditWidget(), nullptr) << "no editor on the dynamic";
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    Click(at);
    Key(Qt::Key_Delete);
    EXPECT_EQ(FirstIn<CScDynamicMsg>(upper), nullptr) << "Delete leaves the dynamic";
}

TEST_F(CorrectionWindowTest, AShortDragOnAChordLeavesItInItsBar)
{
    CScStem* chord = ChordAt(0, 480);
    ASSERT_NE(chord, nullptr);
    const QPoint at = HeadPoint(chord);
    const int x = chord->GetPosX();
    Drag(at, at + QPoint(4, 0));
    EXPECT_EQ(chord->GetSuperObject(), Bar(0));
    EXPECT_FALSE(chord->IsDeleted());
    EXPECT_NE(ChordAt(0, 480), nullptr) << "the chord left its time";
    // Its time slice goes the way the pointer went, and about as far.
    const int distance = View()->GetMDC()->DPtoLP(4);
    EXPECT_GT(chord->GetPosX(), x);
    EXPECT_LE(chord->GetPosX(), x + 2 * distance);
}

// A head dragged up a line space goes up in pitch and leaves its chord at its place in the bar.
TEST_F(CorrectionWindowTest, AHeadDraggedUpALineSpaceRisesInPitch)
{
    CScStem* chord = ChordAt(0, 480);
    ASSERT_NE(chord, nullptr);
    CScNoteHead* head = chord->GetFirstNoteHead();
    const int key = head->GetMIDIKey();
    const int x = chord->GetPosX();
    const QPoint at = HeadPoint(chord);
    Drag(at, at - QPoint(0, View()->GetMDC()->LPtoDP(chord->GetStaffSize())));
    EXPECT_GT(head->GetMIDIKey(), key);
    EXPECT_EQ(chord->GetPosX(), x);
    EXPECT_EQ(chord->GetTimePosition(), 480);
}

// The sharp armed for note input with its key goes out with the input; afterwards one press of the button
// sharpens the selected D and a second one takes the sharp off again.
TEST_F(CorrectionWindowTest, TheSharpButtonSharpensASelectedNoteAtTheFirstPress)
{
    QAction* sharp = Action("pushButton_NoteTool_Acci_Sharp");
    Key(Qt::Key_4);
    Key(Qt::Key_NumberSign);
    EXPECT_TRUE(sharp->isChecked()) << "the sharp is not armed for the note at hand";
    Key(Qt::Key_Escape);
    QTest::qWait(700);
    EXPECT_FALSE(sharp->isChecked()) << "the sharp stays lit after note input";
    CScNoteHead* head = HeadAt(0, 480);
    Click(HeadPoint(ChordAt(0, 480)));
    ASSERT_TRUE(Select()->IsAnySelected());
    sharp->trigger();
    QApplication::processEvents();
    EXPECT_EQ(head->GetMIDIKey(), 75) << "the first press leaves D5 as it was";
    EXPECT_FALSE(sharp->isChecked());
    sharp->trigger();
    QApplication::processEvents();
    EXPECT_EQ(head->GetMIDIKey(), 74) << "the second press leaves the sharp on";
}

// The accidentals' keys on a selected note, outside note input: # sharpens it and B flattens it at the first
// press, each in one undo step, and a second press of the same key takes the sign off again.
TEST_F(CorrectionWindowTest, TheAccidentalKeysActOnASelectedNote)
{
    const struct
    {
        int key;
        int raised; // the D's key after the first press
    } cases[] = {{Qt::Key_NumberSign, 75}, {Qt::Key_B, 73}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CScNoteHead* head = HeadAt(0, 480);
        Click(HeadPoint(ChordAt(0, 480)));
        ASSERT_TRUE(Select()->IsAnySelected());
        const int steps = UndoSteps();
        Key(c.key);
        EXPECT_EQ(head->GetMIDIKey(), c.raised) << "the first press leaves D5 as it was";
        EXPECT_EQ(UndoSteps(), steps + 1);
        Key(c.key);
        EXPECT_EQ(head->GetMIDIKey(), 74) << "the second press leaves the sign on";
        EXPECT_FALSE(Score()->IsEditStatus()) << "the key started note input on the selection";
        Key(Qt::Key_Escape);
    }
}

// Shift+click adds the second C to the first; Up raises both, a click elsewhere and Escape change only the
// selection: one Ctrl+Z gives both Cs back and one Ctrl+Y raises them again.
TEST_F(CorrectionWindowTest, OneUndoTakesBackACorrectionWithTheSelectionsAfterIt)
{
    Click(HeadPoint(ChordAt(2, 0)));
    Click(HeadPoint(ChordAt(2, 480)), Qt::ShiftModifier);
    EXPECT_TRUE(Select()->IsObjectSelected(HeadAt(2, 0)) || Select()->IsObjectSelected(ChordAt(2, 0)));
    EXPECT_TRUE(Select()->IsObjectSelected(HeadAt(2, 480)) || Select()->IsObjectSelected(ChordAt(2, 480)))
        << "Shift+click does not add to the selection";
    Key(Qt::Key_Up);
    EXPECT_EQ(HeadAt(2, 0)->GetDiat(), 43);
    EXPECT_EQ(HeadAt(2, 480)->GetDiat(), 43);
    Click(HeadPoint(ChordAt(3, 0)));
    Key(Qt::Key_Escape);
    // The window's commands follow the score on their timer, as they do between a user's keys.
    QTest::qWait(700);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(HeadAt(2, 0)->GetDiat(), 42) << "the first Ctrl+Z only took back a selection";
    EXPECT_EQ(HeadAt(2, 480)->GetDiat(), 42);
    QTest::qWait(700);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(HeadAt(2, 0)->GetDiat(), 43) << "Ctrl+Y does not raise the Cs again";
    EXPECT_EQ(HeadAt(2, 480)->GetDiat(), 43);
}

// The tie key on one note alone ties it to the next note of its pitch, in one undo step, and a second press
// takes the tie off; a note followed by another pitch is left as it is, and the user is told why.
TEST_F(CorrectionWindowTest, TheTieKeyOnOneNoteTiesItToTheNextNoteOfItsPitch)
{
    CScNoteHead* first = HeadAt(2, 0);
    Click(HeadPoint(ChordAt(2, 0)));
    const int steps = UndoSteps();
    Key(Qt::Key_9);
    ASSERT_NE(first->GetTieStartingHere(), nullptr) << "9 on one C ties nothing";
    EXPECT_EQ(first->GetTieStartingHere()->GetEndNoteHead(), HeadAt(2, 480));
    EXPECT_EQ(UndoSteps(), steps + 1);
    Key(Qt::Key_9);
    EXPECT_EQ(first->GetTieStartingHere(), nullptr) << "the second press leaves the tie";
    Key(Qt::Key_Escape);

    Click(HeadPoint(ChordAt(0, 480)));
    const int before = UndoSteps();
    uitest::BoxAnswerer box;
    Key(Qt::Key_9);
    EXPECT_EQ(box.Count(), 1) << "a D before an E is not tied, and nothing says why";
    EXPECT_TRUE(box.Seen().text.contains(QStringLiteral("pitch"))) << box.Seen().text.toStdString();
    EXPECT_EQ(HeadAt(0, 480)->GetTieStartingHere(), nullptr);
    EXPECT_EQ(UndoSteps(), before);
}

// A MusicXML export writes a file and changes nothing of the score: what was undone before it can be redone.
TEST_F(CorrectionWindowTest, AMusicXmlExportKeepsWhatRedoCanBringBack)
{
    Click(HeadPoint(ChordAt(2, 0)));
    Key(Qt::Key_Up);
    QTest::qWait(700);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(HeadAt(2, 0)->GetDiat(), 42);
    ExportMusicXml(m_folder.file(QStringLiteral("corrected.musicxml")));
    EXPECT_TRUE(Score()->GetActionManager()->CanRedo()) << "the export emptied Redo";
    QTest::qWait(700);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(HeadAt(2, 0)->GetDiat(), 43);
}

// The middle button drops a copy of the selected note where it is pressed, at the pitch under the pointer, as
// undo steps of their own; the note itself stays where it was.
TEST_F(CorrectionWindowTest, TheMiddleButtonPastesTheSelectedNoteWhereItIsPressed)
{
    Click(HeadPoint(ChordAt(2, 0)));
    ASSERT_TRUE(Select()->IsObjectSelected(ChordAt(2, 0)) || Select()->IsObjectSelected(HeadAt(2, 0)));
    const int before = UndoSteps();
    const short d = HeadAt(3, 960)->GetDiat();
    // One line space above the third D: the pointer stands on the F above it.
    const int lineSpace = OnScreen(CMPoint(0, Bar(3)->GetLineSpace())).y() - OnScreen(CMPoint(0, 0)).y();
    const QPoint at = HeadPoint(ChordAt(3, 960)) - QPoint(0, lineSpace);
    Mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);
    QVector<short> steps;
    for (CScObject* sub = Bar(3)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (chord && !sub->IsDeleted())
            steps.append(chord->GetFirstNoteHead()->GetDiat());
    }
    EXPECT_TRUE(steps.contains(static_cast<short>(d + 2)))
        << "no copy at the F under the pointer in the bar of Ds; steps there: "
        << ::testing::PrintToString(steps);
    EXPECT_EQ(HeadAt(2, 0)->GetDiat(), 42) << "the original left its place";
    EXPECT_GT(UndoSteps(), before);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    for (CScObject* sub = Bar(3)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (chord && !sub->IsDeleted()) {
            EXPECT_EQ(chord->GetFirstNoteHead()->GetDiat(), d) << "undo leaves a copy in the bar of Ds";
        }
    }
}

} // namespace

