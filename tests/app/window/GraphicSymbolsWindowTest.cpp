// The drawing tools in the window: reached through the "Graphics" submenu of the score view's context menu,
// a rectangle drawn with the mouse, one undo step.

#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "kit/FileDialogAnswer.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/graphics/CScMusicSymbolMsg.h"
#include "score/graphics/CScRectMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include "kit/ModalDriver.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace {

// Draws rectangles, pictures, rotated text, music glyphs and grouped symbols into a score with
// synthetic mouse events, then looks for the results among the sub-objects of the bars. The
// fixture opens a saved project, so the commands work on the window's own score. Positions are
// given in model units relative to a bar and turned into view pixels, four units to a pixel at
// full size. Where a tool opens a dialog, a modal driver has to exist before the step that opens
// it, since its callback gives the answer. Undo steps are counted as the difference from a
// position read after the tool has started.
QVector<CScRectMsg*> RectanglesOf(CScScore* pScore)
{
    QVector<CScRectMsg*> found;
    CScStaff* pStaff = pScore->GetStaffAt(0);
    for (int b = 0; pStaff && b < pStaff->GetBarCount(); ++b) {
        for (CScObject* pSub = pStaff->GetBarAt(b)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            // The cast would also accept classes derived from CScRectMsg, so the kind is compared
            // as well.
            if (auto* pRect = qobject_cast<CScRectMsg*>(pSub); pRect && pRect->IsKindOf(ScKind::kRect))
                found << pRect;
        }
    }
    return found;
}

// Looks one level deep, in submenus whose title matches exactly, and identifies the action by
// object name rather than by its visible text. A matching submenu without that action doesn't end
// the search; null means that none had it.
QAction* FindInSubMenu(QMenu* pMenu, const QString& title, const char* pszName)
{
    for (QAction* pEntry : pMenu->actions()) {
        QMenu* pSub = pEntry->menu();
        if (!pSub || pEntry->text() != title)
            continue;
        for (QAction* pAction : pSub->actions()) {
            if (pAction->objectName() == QLatin1String(pszName))
                return pAction;
        }
    }
    return nullptr;
}

class GraphicSymbolsWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        // release() ends the unique_ptr's ownership, so the score has to be disposed of through
        // the project, and only after the archive has been written from it.
        project.SetScore(pScore.release(), true);
        m_path = m_folder.file(QStringLiteral("graphics.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_path)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(m_path, true));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        Score()->GetActionManager()->Reset();
        // The pixel distances in the tests hold at this zoom only: 200 units are 50 pixels here
        // and would be 100 at 200 percent.
        View()->SetZoomPercent(100);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // The accessors go through the window at each call, so they reach the score it opened and not
    // the one SetUp built and deleted.
    CScScore* Score() { return Window().GetScanProject().GetScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* Bar(int nBar) { return Score()->GetStaffAt(0)->GetBarAt(nBar); }
    // Adds the offset to the bar's place on the pages and maps the sum with the view's own device
    // context. The result fits the zoom and scroll position of the moment, so compute it again
    // after either has changed.
    QPoint DevicePoint(CScBar* pBar, CMPoint inBar) { return View()->GetMDC()->LPtoDP(pBar->GetPositionOnPages() + inBar); }
    // The buttons argument is the state after the event: left held for a press or a move, none for
    // a release. sendEvent() returns once the view has handled the event, and processEvents() then
    // delivers what the handling posted.
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    // Holds the archive the window has open, so it is a member that lasts for the whole test.
    kit::TempFolder m_folder;
    QString m_path;
};

TEST_F(GraphicSymbolsWindowTest, TheRectangleToolOfTheContextMenuDrawsOneRectangleInOneStep)
{
    const QPoint from = DevicePoint(Bar(1), CMPoint(40, 10));
    std::unique_ptr<QMenu> pMenu(View()->BuildContextMenu(from, 0));
    ASSERT_NE(pMenu, nullptr);
    QAction* pTool = FindInSubMenu(pMenu.get(), QStringLiteral("Graphics"), "actionGraphic_Rectangle");
    ASSERT_NE(pTool, nullptr) << "the Graphics submenu offers the rectangle";
    EXPECT_NE(FindInSubMenu(pMenu.get(), QStringLiteral("Graphics"), "actionGraphic_Group"), nullptr);
    EXPECT_NE(FindInSubMenu(pMenu.get(), QStringLiteral("Graphics"), "actionGraphic_Ungroup"), nullptr);
    // The braces' tools start their own prototypes.
    const struct
    {
        const char* action;
        int kind;
    } braces[] = {{"actionGraphic_Bracket", ScKind::kBrace},
                  {"actionGraphic_CurlyBrace", ScKind::kBezierBrace},
                  {"actionGraphic_RoundBrace", ScKind::kRoundBrace}};
    for (const auto& brace : braces) {
        QAction* pBrace = FindInSubMenu(pMenu.get(), QStringLiteral("Graphics"), brace.action);
        ASSERT_NE(pBrace, nullptr) << brace.action;
        pBrace->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(Score()->IsEditStatus()) << brace.action;
        EXPECT_EQ(Score()->GetEdit()->GetEditObject()->GetObjectKind(), brace.kind) << brace.action;
        // Ends this tool before the next starts; otherwise the edit status checked in the next
        // round could be left over from this one.
        Score()->GetEdit()->EndEdit(true);
    }
    pTool->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Score()->IsEditStatus());
    EXPECT_EQ(Score()->GetEdit()->GetEditObject()->GetObjectKind(), ScKind::kRect);

    // Read after the tool has started, so that the difference counts the drawing alone.
    const int nBefore = Score()->GetActionManager()->GetPosition();
    // 200 by 100 units: 50 by 25 pixels at full size.
    const QPoint to = DevicePoint(Bar(1), CMPoint(240, 110));
    Drag(from, to);
    QVector<CScRectMsg*> rectangles = RectanglesOf(Score());
    ASSERT_EQ(rectangles.size(), 1);
    EXPECT_EQ(rectangles[0]->GetSuperObject(), Bar(1));
    // From 40 to 240 is 200 units and from 10 to 110 is 100. The tolerance of 8 units is two
    // pixels, which leaves room for rounding to whole pixels at both ends.
    EXPECT_NEAR(rectangles[0]->GetWidth(), 200, 8);
    EXPECT_NEAR(rectangles[0]->GetHeight(), 100, 8);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);

    // A drag of a few pixels with the same tool makes nothing.
    Drag(DevicePoint(Bar(2), CMPoint(40, 10)), DevicePoint(Bar(2), CMPoint(60, 30)));
    // The tool is still active from the first drag. 20 units are 5 pixels each way, too short for
    // a rectangle, so the count stays at one.
    EXPECT_EQ(RectanglesOf(Score()).size(), 1);

    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("graphics_rectangle_drawn.png"))));
    // The view shows its outline where it stands.
    const QPoint topLeft = DevicePoint(Bar(1), CMPoint(40, 10));
    // Samples 40 columns by 3 rows, 120 pixels in all, around the top edge. A solid line one pixel
    // thick gives 40 dark ones, even if rounding moves it by a row. The columns stop 5 pixels
    // short of both ends of the 50 pixel edge, which keeps the vertical sides out of the count.
    int nInk = 0;
    for (int x = topLeft.x() + 5; x < topLeft.x() + 45; ++x) {
        for (int y = topLeft.y() - 1; y <= topLeft.y() + 1; ++y)
            nInk += qGray(shown.pixel(x, y)) < 160 ? 1 : 0;
    }
    EXPECT_GT(nInk, 30) << "the top edge is drawn";

    // Undone through the window's command, the view shows it gone without any other repaint.
    Score()->GetEdit()->EndEdit(true);
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(RectanglesOf(Score()).isEmpty());
    const QImage after = View()->grab().toImage();
    // The same 120 pixels are counted again, so the two limits can be compared: over 30 dark with
    // the rectangle, under 5 without it.
    int nLeft = 0;
    for (int x = topLeft.x() + 5; x < topLeft.x() + 45; ++x) {
        for (int y = topLeft.y() - 1; y <= topLeft.y() + 1; ++y)
            nLeft += qGray(after.pixel(x, y)) < 160 ? 1 : 0;
    }
    EXPECT_LT(nLeft, 5) << "the undone rectangle is repainted away";
}

} // namespace

namespace {

// The picture tool shows the window's file dialog; the answer is a picture written for the test, then a
// cancel, which places nothing.
TEST_F(GraphicSymbolsWindowTest, ThePictureToolAsksForTheFileThroughTheWindowsDialog)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(0, 90, 200));
    const QString path = m_folder.file(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(path));

    // The empty second name stands for the cancel. The callback treats a used-up list in the same
    // way, so an unexpected third dialog would be rejected too, but it would still be counted.
    QStringList answers{path, QString()};
    int nDialogs = 0;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        // Another kind of modal window is closed without being counted, so it can't block the test
        // and shows up as a wrong number of dialogs.
        if (!pDialog) {
            pModal->close();
            return;
        }
        ++nDialogs;
        const QString name = answers.isEmpty() ? QString() : answers.takeFirst();
        if (name.isEmpty()) {
            pDialog->reject();
            return;
        }
        uitest::TypeFileName(pDialog, name);
        // QFileDialog's accept() is protected, so it is invoked by name. Queued, it runs after
        // this callback has returned and not in the middle of it.
        QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
    });

    // Starting the tool doesn't ask for the file; the click does. That is why one trigger followed
    // by two clicks gives two dialogs.
    Action("actionGraphic_Image")->trigger();
    QApplication::processEvents();
    const int nBefore = Score()->GetActionManager()->GetPosition();
    const QPoint at = DevicePoint(Bar(1), CMPoint(40, 10));
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(nDialogs, 1);
    QVector<CScImageMsg*> images;
    for (CScObject* pSub = Bar(1)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
        if (auto* pImage = qobject_cast<CScImageMsg*>(pSub))
            images << pImage;
    }
    ASSERT_EQ(images.size(), 1);
    // At four units to a pixel, the picture of 100 by 50 pixels becomes 400 by 200 units.
    EXPECT_EQ(images[0]->GetWidth(), 400) << "a pixel is a point";
    EXPECT_EQ(images[0]->GetHeight(), 200);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);

    // Cancelled: nothing more.
    const QPoint again = DevicePoint(Bar(3), CMPoint(40, 10));
    Mouse(QEvent::MouseButtonPress, again, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, again, Qt::NoButton);
    EXPECT_EQ(nDialogs, 2);
    // Still one step above the start: the step of the first picture, with none added by the
    // cancelled click.
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    EXPECT_FALSE(driver.TimedOut());

    Score()->GetEdit()->EndEdit(true);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("graphics_picture_placed.png"))));
    // The picture's blue shows where it stands: 100 by 50 pixels at full size.
    const QPoint middle = DevicePoint(Bar(1), CMPoint(40 + 200, 10 + 100));
    // The point is the picture's centre, half of 400 by 200 units from its corner. The exact
    // colour can be expected there because the fill is uniform and any smoothing at the edges is
    // far away.
    EXPECT_EQ(shown.pixelColor(middle), QColor(0, 90, 200));
}

} // namespace

namespace {

// The rotated-text tool asks for the words in the window's dialog after its baseline is drawn; a cancel places
// nothing.
TEST_F(GraphicSymbolsWindowTest, TheRotatedTextToolPlacesTheWordsTypedInTheWindowsDialog)
{
    // The line break checks that the typed text is split into two lines; the empty string is the
    // cancel.
    QStringList answers{QStringLiteral("dolce\nsempre"), QString()};
    int nDialogs = 0;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QInputDialog*>(pModal);
        if (!pDialog) {
            pModal->close();
            return;
        }
        ++nDialogs;
        const QString words = answers.isEmpty() ? QString() : answers.takeFirst();
        if (words.isEmpty()) {
            pDialog->reject();
            return;
        }
        pDialog->setTextValue(words);
        QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
    });

    Action("actionGraphic_RotatedText")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Score()->IsEditStatus());
    const int nBefore = Score()->GetActionManager()->GetPosition();
    // Both ends have the same height, so the baseline is horizontal, 400 units or 100 pixels long.
    Drag(DevicePoint(Bar(1), CMPoint(40, 10)), DevicePoint(Bar(1), CMPoint(440, 10)));
    EXPECT_EQ(nDialogs, 1);
    // Walks the bar afresh at each call, so the same lambda serves for the count before and after
    // the cancelled drag.
    const auto texts = [this] {
        QVector<CScRotatedTextMsg*> found;
        for (CScObject* pSub = Bar(1)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            if (auto* pText = qobject_cast<CScRotatedTextMsg*>(pSub))
                found << pText;
        }
        return found;
    };
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts()[0]->GetLineTexts(), (QStringList{QStringLiteral("dolce"), QStringLiteral("sempre")}));
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);

    // No new trigger is needed, as the tool stays active after placing. The baseline lies 190
    // units lower, clear of the first text.
    Drag(DevicePoint(Bar(1), CMPoint(40, 200)), DevicePoint(Bar(1), CMPoint(440, 200)));
    EXPECT_EQ(nDialogs, 2);
    EXPECT_EQ(texts().size(), 1) << "the cancel placed nothing";
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    EXPECT_FALSE(driver.TimedOut());

    Score()->GetEdit()->EndEdit(true);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("graphics_rotated_text.png"))));
    // The words stand on their baseline: ink just above it.
    const QPoint from = DevicePoint(Bar(1), CMPoint(40, 10));
    // Device y grows downwards, so the 12 rows above the baseline have the smaller values. Of
    // these 40 by 12 pixels, 480 in all, more than 20 must be dark.
    int nInk = 0;
    for (int x = from.x(); x < from.x() + 40; ++x) {
        for (int y = from.y() - 12; y < from.y(); ++y)
            nInk += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(nInk, 20);
}

} // namespace

namespace {

// The music-symbol tool asks for its glyph in the window's dialog and places it by a click; a cancel starts
// no tool. The arpeggio entry starts the palette's arpeggio tool.
TEST_F(GraphicSymbolsWindowTest, TheMusicSymbolToolPlacesTheGlyphPickedInItsDialog)
{
    const QPoint at = DevicePoint(Bar(1), CMPoint(40, 10));
    std::unique_ptr<QMenu> pMenu(View()->BuildContextMenu(at, 0));
    ASSERT_NE(pMenu, nullptr);
    QAction* pTool = FindInSubMenu(pMenu.get(), QStringLiteral("Graphics"), "actionGraphic_MusicSymbol");
    ASSERT_NE(pTool, nullptr);
    QAction* pArpeggio = FindInSubMenu(pMenu.get(), QStringLiteral("Graphics"), "actionGraphic_Arpeggio");
    ASSERT_NE(pArpeggio, nullptr);

    QString picked;
    bool bAccept = true;
    int nDialogs = 0;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        // The dialog is recognised by the object name of its list, so renaming that widget makes
        // this callback close the dialog uncounted.
        auto* pList = pModal->findChild<QListWidget*>(QStringLiteral("listWidget_MusicGlyphs"));
        auto* pDialog = qobject_cast<QDialog*>(pModal);
        if (!pList || !pDialog) {
            pModal->close();
            return;
        }
        ++nDialogs;
        // Row 2 needs at least three entries. With fewer the dialog is rejected but still counted,
        // and the test stops at the check for an empty pick.
        if (!bAccept || pList->count() < 3) {
            pDialog->reject();
            return;
        }
        pList->setCurrentRow(2);
        // The text is copied while the dialog and its list still exist.
        picked = pList->currentItem()->text();
        QMetaObject::invokeMethod(pDialog, "accept", Qt::QueuedConnection);
    });

    pTool->trigger();
    QApplication::processEvents();
    // Unlike the picture tool, this one asks as soon as it is triggered, before a click into the
    // score.
    ASSERT_EQ(nDialogs, 1);
    ASSERT_FALSE(picked.isEmpty()) << "the dialog lists the music font's glyphs";
    ASSERT_TRUE(Score()->IsEditStatus());
    const int nBefore = Score()->GetActionManager()->GetPosition();
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    QVector<CScMusicSymbolMsg*> symbols;
    for (CScObject* pSub = Bar(1)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
        if (auto* pSymbol = qobject_cast<CScMusicSymbolMsg*>(pSub))
            symbols << pSymbol;
    }
    ASSERT_EQ(symbols.size(), 1);
    EXPECT_EQ(QString(symbols[0]->GetText()), picked);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    Score()->GetEdit()->EndEdit(true);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("graphics_music_symbol.png"))));

    // The driver's callback holds this flag by reference, so the driver already in place now
    // rejects the next dialog.
    bAccept = false;
    pTool->trigger();
    QApplication::processEvents();
    EXPECT_EQ(nDialogs, 2);
    // This says something only because the first tool was ended above; left active, it would keep
    // the edit status true.
    EXPECT_FALSE(Score()->IsEditStatus()) << "cancelled: no tool";
    EXPECT_FALSE(driver.TimedOut());

    pArpeggio->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Score()->IsEditStatus());
    EXPECT_EQ(Score()->GetEdit()->GetEditObject()->GetObjectKind(), ScKind::kArpeggio);
    Score()->GetEdit()->EndEdit(true);
}

} // namespace

namespace {

// Two rectangles grouped through the Graphics menu make one user symbol; its corner dragged with the mouse
// scales it in one step, and Ungroup leaves rectangles of the size shown.
TEST_F(GraphicSymbolsWindowTest, AGroupedSymbolIsScaledByItsCornerWithTheMouseInOneStep)
{
    CScBar* pBar = Bar(1);
    // The rectangles span 40 to 120 and 160 to 240 units across, both 10 to 50 down. The first
    // replaces the selection and the second is added to it.
    for (int i = 0; i < 2; ++i) {
        auto* pRect = new CScRectMsg(pBar);
        pRect->SetOffsetPoint(40 + 120 * i, 10);
        pRect->SetWidth(80);
        pRect->SetHeight(40);
        pBar->AddSubObject(pRect);
        if (i == 0)
            Score()->GetSelect()->SelectObject(pRect, 0, true);
        else
            Score()->GetSelect()->AddSelectObject(pRect, true);
    }
    ASSERT_EQ(Score()->GetSelect()->GetSelectedCount(), 2);
    // A rubber band from empty space gathers them too.
    Score()->GetSelect()->ClearSelection(true);
    // The band runs from 20 to 300 across and from -10 to 70 down, so it starts in empty space and
    // encloses both rectangles whole.
    Drag(DevicePoint(pBar, CMPoint(20, -10)), DevicePoint(pBar, CMPoint(300, 70)));
    ASSERT_EQ(Score()->GetSelect()->GetSelectedCount(), 2) << "the band selects both rectangles";
    Action("actionGraphic_Group")->trigger();
    QApplication::processEvents();
    CScCustomSymbolMsg* pGroup = nullptr;
    for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
        if (auto* pFound = qobject_cast<CScCustomSymbolMsg*>(pSub))
            pGroup = pFound;
    }
    ASSERT_NE(pGroup, nullptr);
    // RectanglesOf() sees only direct sub-objects of the bars, so shapes held inside the symbol
    // are not found.
    ASSERT_TRUE(RectanglesOf(Score()).isEmpty()) << "the rectangles went into the symbol";

    // The box is relative to the symbol's offset point, so both are added to reach a place in the
    // bar. They are copied before the drag, which changes the symbol's size.
    const CMRect box = pGroup->GetRect();
    const CMPoint origin = pGroup->GetOffsetPoint();
    const int nBefore = Score()->GetActionManager()->GetPosition();
    // Pressed on the bottom-right corner, pulled to twice the height.
    const QPoint corner = DevicePoint(pBar, origin + CMPoint(box.right(), box.bottom()));
    EXPECT_EQ(box.topLeft(), QPoint(0, 0)) << "the symbol stands where its shapes begin";
    const QPoint doubled =
        DevicePoint(pBar, origin + CMPoint(box.left() + 2 * box.Width(), box.top() + 2 * box.Height()));
    Mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton);
    // Checked between press and move, so a press that missed the handle shows up here and not only
    // as a wrong size later.
    EXPECT_EQ(pGroup->GetHitPartID(), 2) << "the corner handle takes the press";
    Mouse(QEvent::MouseMove, (corner + doubled) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, doubled, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, doubled, Qt::NoButton);
    // The target lies twice the box's width and height from its top left, which makes 200 percent.
    EXPECT_NEAR(pGroup->GetSizePercent(), 200, 8);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("graphics_symbol_scaled.png"))));

    // The symbol alone is selected, so Ungroup has nothing else to work on.
    Score()->GetSelect()->ClearSelection(false);
    Score()->GetSelect()->SelectObject(pGroup, 0, true);
    Action("actionGraphic_Ungroup")->trigger();
    QApplication::processEvents();
    const QVector<CScRectMsg*> rectangles = RectanglesOf(Score());
    ASSERT_EQ(rectangles.size(), 2);
    // The scale is carried into the shapes: 80 units at 200 percent are 160.
    EXPECT_NEAR(rectangles[0]->GetWidth(), 160, 8);
}

} // namespace
