// The words of an imported MusicXML file in the window: drawn on the view's page, and turned into a title
// by the context-menu command as one undo step.
#include "WindowFixture.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

using windowtest::WindowTest;

// Builds the path without looking whether the file exists; the test checks that before it opens
// the import dialog.
QString CorpusFile(const QString& name)
{
    const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    const QString folder =
        corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus")) : QString::fromLocal8Bit(corpus);
    return folder + QStringLiteral("/musicxml-suite/") + name;
}

// Fixture with the window shown in notation mode and no score imported; the test does the import
// itself through the menu action.
class ImportedTextsWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // Every live text of the score's bars, in bar order.
    static QVector<CScTextMsg*> BarTexts(CScScore* score)
    {
        QVector<CScTextMsg*> found;
        // Goes staff by staff and through the bars of each, so first() is the earliest text of the
        // topmost staff that has one. A null staff is passed over by the loop condition, and texts
        // of nothing but spaces are left out because they make no ink.
        for (int s = 0; s < score->GetStaffCount(); ++s) {
            CScStaff* staff = score->GetStaffAt(s);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* text = qobject_cast<CScTextMsg*>(sub);
                    if (text && !sub->IsDeleted() && !QString(text->GetText()).trimmed().isEmpty())
                        found.append(text);
                }
            }
        }
        return found;
    }

    QImage ViewPixels()
    {
        CScoreView* view = Window().GetFrameView()->GetScoreView();
        view->RefreshScoreViews(true);
        QApplication::processEvents();
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Counts the pixels that differ. Pictures of unequal size give -1, which fails the caller's
    // "more than 200" check instead of passing as a large difference.
    static int Differing(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return -1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }
};

TEST_F(ImportedTextsWindowTest, ImportedWordsAreInkedOnThePageAndOneBecomesATitleUntilUndo)
{
    const QString xml = CorpusFile(QStringLiteral("31a-Directions.xml"));
    ASSERT_TRUE(QFile::exists(xml)) << xml.toStdString();
    int dialogs = 0;
    {
        // The driver is set up before the action is triggered, because a modal dialog holds the
        // trigger call until it is answered. The block ends the driver's life before the rest of
        // the test runs.
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                ++dialogs;
                uitest::TypeFileName(dialog, xml);
                // Queued, so the dialog is accepted from its event loop after this handler has
                // returned, not from inside it.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Message boxes are turned down and any other modal window is closed, so none of
                // them keeps the import waiting. Neither counts as a dialog, and exactly one file
                // dialog is expected.
                box->reject();
            } else {
                modal->close();
            }
        });
        Ui().actionImport_MusicXML->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(driver.TimedOut());
    }
    EXPECT_EQ(dialogs, 1);
    CScScore* score = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(score, nullptr);
    const QVector<CScTextMsg*> words = BarTexts(score);
    ASSERT_FALSE(words.isEmpty());

    // The words make ink of their own on the view: hiding them (the hidden-object view off) takes it away.
    const QImage shown = ViewPixels();
    // All the words are hidden between the two pictures and shown again afterwards, so the
    // difference comes from their ink and the later steps find them visible.
    for (CScTextMsg* text : words) {
        text->SetFlag(CScObject::kFlagVisible, false, false);
        text->Invalidate();
    }
    score->Invalidate();
    const QImage hidden = ViewPixels();
    for (CScTextMsg* text : words) {
        text->SetFlag(CScObject::kFlagVisible, true, false);
        text->Invalidate();
    }
    score->Invalidate();
    EXPECT_GT(Differing(shown, hidden), 200);
    EXPECT_TRUE(Window().grab().save(kit::OutputImagePath(QStringLiteral("imported-words.png"))));

    // One word becomes a title on the page, one undo step; Undo brings the word back.
    CScTextMsg* word = words.first();
    // Kept as a separate string before the command runs, since the title is later recognised by
    // having this same text.
    const QString plain = word->GetText();
    CMPtrArray list;
    list.Add(word);
    score->GetSelect()->SelectObjects(1, &list, false);
    // The position is taken after the selection is made, so the single step expected below is the
    // command's own.
    const int before = score->GetActionManager()->GetPosition();
    QAction* title = Action("actionTitle");
    ASSERT_NE(title, nullptr);
    title->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(word->IsDeleted());
    EXPECT_EQ(score->GetActionManager()->GetPosition(), before + 1);
    CScPage* page = score->GetFirstPageWithSystem();
    // Asks the score for its first page with a system on each call, so it can be used again after
    // Undo. It counts live titles with the word's text: one after the command, none after Undo.
    auto titles = [&] {
        int count = 0;
        for (CScObject* sub = score->GetFirstPageWithSystem()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            count += text && !sub->IsDeleted() && text->GetKind() == CScTextMsg::kKindTitle &&
                     QString(text->GetText()) == plain;
        }
        return count;
    };
    EXPECT_EQ(titles(), 1);
    // It stays where the word stood on the page, not above it.
    for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (!text || sub->IsDeleted() || text->GetKind() != CScTextMsg::kKindTitle)
            continue;
        // Both positions are absolute, so their difference is the height below the page's top
        // edge. On a page 1000 high the title must stand from 0 up to, but not including, 250.
        const int y = text->GetAbsolutePos().y() - page->GetAbsolutePos().y();
        EXPECT_GE(y, 0);
        EXPECT_LT(y, page->GetHeight() / 4);
    }
    EXPECT_TRUE(Window().grab().save(kit::OutputImagePath(QStringLiteral("imported-word-as-title.png"))));

    // The word was marked deleted rather than destroyed, so the same pointer is read before and
    // after Undo.
    EXPECT_EQ(score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_FALSE(word->IsDeleted());
    EXPECT_EQ(titles(), 0);
}

} // namespace
