// A click that only selects a symbol of an imported file leaves the project as it was: no "*" in the title and
// nothing for the score to save, whatever kind of symbol it takes.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScObjectList.h"
#include "score/connectors/CScSlur.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <functional>

namespace {

using windowtest::WindowTest;

class SelectionKeepsDocumentTest : public WindowTest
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
        Window().closeAllDialogs(-1);
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    static QString SuiteFile(const char* name)
    {
        const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
        const QString folder = corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus"))
                                                : QString::fromLocal8Bit(corpus);
        return folder + QStringLiteral("/musicxml-suite/") + QLatin1String(name);
    }

    CScScore* Score() { return Window().GetFrameView()->GetCurrentScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }

    // Every live object under the score, depth first, until the visitor says stop.
    static bool Walk(CScObject* object, const std::function<bool(CScObject*)>& visit)
    {
        auto* list = qobject_cast<CScObjectList*>(object);
        for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (sub->IsDeleted())
                continue;
            if (visit(sub) || Walk(sub, visit))
                return true;
            // A chord holds its slurs beside its sub-objects.
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                for (int i = 0; i < chord->GetSlurCount(); ++i) {
                    if (CScObject* slur = chord->GetSlur(static_cast<short>(i)); slur && visit(slur))
                        return true;
                }
            }
        }
        return false;
    }

    QImage ViewPixels()
    {
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        return View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The view's pixels that only the object inks: the picture with it against the picture without it. The
    // flag is flipped unrecorded, so the history sees nothing of it.
    QVector<QPoint> InkOf(CScObject* object)
    {
        const QImage with = ViewPixels();
        object->SetFlag(CScObject::kFlagVisible, false, false);
        object->Invalidate();
        const QImage without = ViewPixels();
        object->SetFlag(CScObject::kFlagVisible, true, false);
        object->Invalidate();
        ViewPixels();
        QVector<QPoint> ink;
        for (int y = 0; y < with.height() && with.size() == without.size(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    ink << QPoint(x, y);
        return ink;
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
};

TEST_F(SelectionKeepsDocumentTest, AClickThatSelectsAnImportedSymbolLeavesTheProjectUnchanged)
{
    struct Case
    {
        const char* file;
        const char* className;
    };
    const Case cases[] = {
        {"31a-Directions.xml", "CScDynamicMsg"},     {"02c-Rests-MultiMeasureRests.xml", "CScLongRest"},
        {"31a-Directions.xml", "CScTextMsg"},        {"31a-Directions.xml", "CScTempoMsg"},
        {"31a-Directions.xml", "CScRehearsalMark"},  {"71a-Chordnames.xml", "CScChordSymbolMsg"},
        {"33c-Spanners-Slurs.xml", "CScSlur"},       {"33a-Spanners.xml", "CSc8VABMsg"},
        {"01a-Pitches-Pitches.xml", "CScNoteHead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QLatin1String(c.className), QLatin1String(c.file)).toStdString());
        ASSERT_TRUE(Window().ImportMusicXMLFile(SuiteFile(c.file)));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        View()->SetZoomPercent(100);
        ASSERT_FALSE(Score()->IsModified()) << "a file just imported counts as unchanged";
        // The first one that the view shows: a symbol scrolled out of the view leaves no ink in it.
        CScObject* symbol = nullptr;
        QVector<QPoint> ink;
        const auto look = [&](CScObject* object) {
            // A symbol of a column is drawn, and taken, in each bar through its alias there.
            auto* alias = qobject_cast<CScGuideMsgAlias*>(object);
            const CScObject* kind = alias && alias->GetOriginalMsg() ? alias->GetOriginalMsg() : object;
            if (qstrcmp(kind->metaObject()->className(), c.className) != 0 || !object->IsVisible())
                return false;
            ink = InkOf(object);
            symbol = object;
            return !ink.isEmpty();
        };
        for (int s = 0; s < Score()->GetStaffCount() && (!symbol || ink.isEmpty()); ++s) {
            CScStaff* staff = Score()->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount() && (!symbol || ink.isEmpty()); ++b) {
                Walk(staff->GetBarAt(b), look);
            }
        }
        ASSERT_NE(symbol, nullptr) << "the file has one";
        ASSERT_FALSE(ink.isEmpty()) << "it is drawn in the view";
        Score()->GetSelect()->ClearSelection(false);
        const QPoint at = ink[ink.size() / 2];
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        CScObject* selected = Score()->GetSelect()->GetFirstSelectedSubject();
        ASSERT_NE(selected, nullptr) << "the click took a symbol";
        EXPECT_FALSE(Score()->IsModified()) << "selecting a " << selected->metaObject()->className();
        EXPECT_FALSE(Window().windowTitle().contains(QLatin1Char('*'))) << Window().windowTitle().toStdString();
        Score()->GetSelect()->ClearSelection(false);
    }
}

} // namespace
