// An arpeggio that came in with a MusicXML file, taken from the view as the user takes it: a click on its
// wavy line, or a rubber band around the line alone, selects it and brings the Arpeggio page.
#include "WindowFixture.h"

#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace {

using windowtest::WindowTest;

// Fixture that opens the window in notation mode, imports the arpeggio file and leaves its first
// live arpeggio in m_pArpeggio. The helpers find where that arpeggio is inked, send mouse events
// to those pixels and read the property window.
class ImportedArpeggioSelectionTest : public WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        // An unset variable and an empty one both give an empty byte array, so either falls back
        // to the corpus folder next to the source tree.
        const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
        const QString folder = corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus"))
                                                : QString::fromLocal8Bit(corpus);
        // A fatal failure in SetUp keeps the test body from running, while TearDown still runs, so
        // the body may rely on the score and m_pArpeggio being there.
        ASSERT_TRUE(Window().ImportMusicXMLFile(folder + QStringLiteral("/musicxml-suite/32d-Arpeggio.xml")));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        // The walk stops at the first arpeggio that is not deleted. A deleted object or one of
        // another class leaves the pointer null, and the loop goes on to the next sibling.
        for (CScObject* sub = Score()->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub && !m_pArpeggio;
             sub = sub->GetNextObject())
            m_pArpeggio = sub->IsDeleted() ? nullptr : qobject_cast<CScArpeggioMsg*>(sub);
        ASSERT_NE(m_pArpeggio, nullptr) << "the file rolls the first chord";
    }
    void TearDown() override
    {
        Window().closeAllDialogs(-1);
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    CScScore* Score() { return Window().GetFrameView()->GetCurrentScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }

    QImage ViewPixels()
    {
        // The refresh and the event pass come before the grab, so a flag changed just before is
        // already in the picture. One fixed pixel format lets two grabs be compared value by
        // value.
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        return View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The view's pixels that only the arpeggio inks: the picture with it against the picture without it,
    // near its axis (what else the view redraws between the two pictures is not the arpeggio's).
    QVector<QPoint> InkOfTheArpeggio()
    {
        // The rectangle is moved to page coordinates and widened by one line space on each side
        // while still in logical units. LPtoDP then rewrites it in place as view pixels, the unit
        // in which the two pictures are compared.
        CMRect near = m_pArpeggio->GetSwingRect();
        near.OffsetRect(GetPositionOnPages(m_pArpeggio));
        near.InflateRect(m_pArpeggio->GetLineSpace(), m_pArpeggio->GetLineSpace());
        View()->GetMDC()->LPtoDP(&near);
        const QImage with = ViewPixels();
        // Hiding is done by the visible flag alone, so the arpeggio stays in its bar and the same
        // object can be shown again. Each flag change is followed by Invalidate and a new picture.
        m_pArpeggio->SetFlag(CScObject::kFlagVisible, false, false);
        m_pArpeggio->Invalidate();
        const QImage without = ViewPixels();
        m_pArpeggio->SetFlag(CScObject::kFlagVisible, true, false);
        m_pArpeggio->Invalidate();
        // The picture is thrown away here. The call is made for its redraw, which puts the
        // arpeggio back on the view before the caller starts clicking on it.
        ViewPixels();
        QVector<QPoint> ink;
        // If the view changed size between the pictures, the loop does not run and the list stays
        // empty, which the caller reports as a failure. Scanning row by row orders the points from
        // top to bottom, so first() lies on the topmost inked row and last() on the lowest.
        for (int y = 0; y < with.height() && with.size() == without.size(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (near.contains(x, y) && with.pixel(x, y) != without.pixel(x, y))
                    ink << QPoint(x, y);
        return ink;
    }

    // The left button is named as the event's button for each type, moves included. The buttons
    // argument gives what is held during the event: nothing while hovering or at the release, the
    // left button at the press and while dragging. sendEvent returns after the view has handled
    // the event.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
    }

    CPropertyFloatWindow* PollProperties()
    {
        // The action is triggered only when the window is missing or hidden, so a window already
        // open from an earlier gesture is left as it is. PollSelection is then called directly, so
        // the pages can be checked without waiting. The result is null if no property window came
        // up.
        QAction* pAction = Action("actionProperties_menu");
        if (!VorlisWindow::GetPropertyWindow() || !VorlisWindow::GetPropertyWindow()->isVisible())
            pAction->trigger();
        QApplication::processEvents();
        CPropertyFloatWindow* pWindow = VorlisWindow::GetPropertyWindow();
        if (pWindow)
            pWindow->PollSelection();
        return pWindow;
    }

    // Belongs to the imported score, not to the fixture. It is null until SetUp has found the
    // arpeggio.
    CScArpeggioMsg* m_pArpeggio = nullptr;
};

TEST_F(ImportedArpeggioSelectionTest, AClickOnTheWavyLineOrABandAroundItAloneSelectsItAndShowsItsPage)
{
    // The ink is measured again at each zoom, because the same line covers other pixels at 180
    // percent than at 100. Clearing the selection first means the line is measured unselected.
    for (const int zoom : {100, 180}) {
        SCOPED_TRACE(zoom);
        View()->SetZoomPercent(zoom);
        Score()->GetSelect()->ClearSelection(false);
        const QVector<QPoint> ink = InkOfTheArpeggio();
        ASSERT_FALSE(ink.isEmpty()) << "the arpeggio is drawn";
        // The rectangle starts null, and uniting a null rectangle with another gives the other, so
        // the first pixel sets it. Each point counts as a 1 by 1 square. right() is the last inked
        // column itself, so right() + 2 leaves one column free between the line and the click.
        QRect line;
        for (const QPoint& p : ink)
            line |= QRect(p, QSize(1, 1));
        struct Gesture
        {
            const char* name;
            QPoint press;
            QPoint release;
        };
        // The ink is known not to be empty here, so first(), last() and the middle index are
        // valid. A gesture whose press and release are equal is a click; the last one differs and
        // is dragged.
        const Gesture gestures[] = {
            {"click on the line's top", ink.first(), ink.first()},
            {"click on the line", ink[ink.size() / 2], ink[ink.size() / 2]},
            {"click on the line's bottom", ink.last(), ink.last()},
            // Where no wave inks, right beside the line.
            {"click beside the line", QPoint(line.right() + 2, line.center().y()),
             QPoint(line.right() + 2, line.center().y())},
            // From below the staff, where the press meets nothing, up past the line's top.
            {"band around the line alone", line.bottomLeft() + QPoint(-3, 3),
             line.topRight() + QPoint(3, -3)},
        };
        // Each gesture starts from an empty selection, so an arpeggio left selected by the gesture
        // before cannot make this one pass.
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(gesture.name);
            Score()->GetSelect()->ClearSelection(false);
            // The pointer hovers at the spot before the press, as a real mouse would.
            Mouse(QEvent::MouseMove, gesture.press, Qt::NoButton);
            Mouse(QEvent::MouseButtonPress, gesture.press, Qt::LeftButton);
            if (gesture.release != gesture.press) {
                for (int step = 1; step <= 4; ++step)
                    Mouse(QEvent::MouseMove, gesture.press + (gesture.release - gesture.press) * step / 4,
                          Qt::LeftButton);
            }
            Mouse(QEvent::MouseButtonRelease, gesture.release, Qt::NoButton);
            QApplication::processEvents();
            CScSelect* select = Score()->GetSelect();
            // Fetched for the failure message, which names the class that was selected instead. It
            // may be null, and the message then says "nothing".
            CScObject* first = select->GetFirstSelectedSubject();
            EXPECT_TRUE(select->IsObjectSelected(m_pArpeggio))
                << "selected instead: " << (first ? first->metaObject()->className() : "nothing");
            // The check above would also pass with neighbours selected along with the arpeggio;
            // this one fails if the band or click picked up an object of another kind.
            EXPECT_TRUE(select->IsOnlyKindSelected(ScKind::kArpeggio));
            CPropertyFloatWindow* pWindow = PollProperties();
            ASSERT_NE(pWindow, nullptr);
            // The lists are compared in order, so the Arpeggio page has to come before the common
            // one and no further page may show.
            EXPECT_EQ(pWindow->GetShownPageIds(),
                      (QVector<int>{CPropertyFloatWindow::kArpeggioPage, CPropertyFloatWindow::kCommonPage}));
            EXPECT_TRUE(pWindow->ArePagesEnabled());
        }
    }
}

} // namespace

namespace {

using windowtest::WindowTest;

// The file is chosen from the start screen, before any layout is shown: the rolls and the bracket it reads
// stand before their chords in the notation layout the window then shows, not stacked left of the clef.
class ImportFromTheStartScreenTest : public WindowTest
{
};

TEST_F(ImportFromTheStartScreenTest, EachRollStandsBeforeItsChord)
{
    // No mode is set before the import, unlike in the fixture above, so the check for notation
    // mode below tests what the import itself brought about.
    Build();
    const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    const QString folder =
        corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus")) : QString::fromLocal8Bit(corpus);
    ASSERT_TRUE(Window().ImportMusicXMLFile(folder + QStringLiteral("/musicxml-suite/32d-Arpeggio.xml")));
    QApplication::processEvents();
    CScScore* score = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    int rolls = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* arpeggio = qobject_cast<CScArpeggioMsg*>(sub);
        if (!arpeggio || arpeggio->IsDeleted())
            continue;
        ++rolls;
        CScObject* chord = nullptr;
        // The roll's chord is the first stem in the bar at the same time position. The search
        // starts from the bar's first object each time, so it does not matter whether the roll or
        // the chord comes first in the list.
        for (CScObject* other = bar->GetFirstSubObject(); other && !chord; other = other->GetNextObject()) {
            if (other->IsKindOf(ScKind::kStem) && other->GetTimePosition() == arpeggio->GetTimePosition())
                chord = other;
        }
        ASSERT_NE(chord, nullptr) << "roll at " << arpeggio->GetTimePosition();
        // The roll must stand left of its chord, but by less than three line spaces. With a line
        // space of 10 and a chord at 200, a position between 170 and 200 passes, while one stacked
        // left of the clef would fall below the lower bound.
        EXPECT_LT(arpeggio->GetPosX(), chord->GetPosX()) << "roll at " << arpeggio->GetTimePosition();
        EXPECT_GT(arpeggio->GetPosX(), chord->GetPosX() - 3 * bar->GetLineSpace())
            << "roll at " << arpeggio->GetTimePosition();
    }
    // Without this count the test would pass on a bar in which the loop found no rolls at all.
    EXPECT_EQ(rolls, 6);
    Window().closeAllDialogs(-1);
    VorlisWindow::SetSaved(true);
}

} // namespace
