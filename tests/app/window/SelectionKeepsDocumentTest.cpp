// Selecting a symbol of an imported file, as a click in the view does (one selection step of its own), leaves
// the project as it was: no "*" in the title and no question on closing, whatever kind of symbol it takes.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectList.h"
#include "score/connectors/CScSlur.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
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
};

TEST_F(SelectionKeepsDocumentTest, SelectingAnImportedSymbolLeavesTheProjectUnchanged)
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
        ASSERT_FALSE(Score()->IsModified()) << "a file just imported counts as unchanged";
        ASSERT_TRUE(VorlisWindow::IsSaved());
        CScObject* symbol = nullptr;
        const auto look = [&](CScObject* object) {
            // A symbol of a column is taken in each bar through its alias there.
            auto* alias = qobject_cast<CScGuideMsgAlias*>(object);
            const CScObject* kind = alias && alias->GetOriginalMsg() ? alias->GetOriginalMsg() : object;
            if (qstrcmp(kind->metaObject()->className(), c.className) != 0 || !object->IsVisible())
                return false;
            symbol = object;
            return true;
        };
        for (int s = 0; s < Score()->GetStaffCount() && !symbol; ++s) {
            CScStaff* staff = Score()->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount() && !symbol; ++b)
                Walk(staff->GetBarAt(b), look);
        }
        ASSERT_NE(symbol, nullptr) << "the file has one";
        Score()->GetSelect()->ClearSelection(false);
        const int steps = Score()->GetActionManager()->GetActionCount();
        // What a press on the symbol hands to the selection.
        Score()->GetSelect()->SelectObject(symbol, 0, true);
        // A note head may bring its chord into the selection.
        ASSERT_NE(Score()->GetSelect()->GetFirstSelectedSubject(), nullptr);
        EXPECT_EQ(Score()->GetActionManager()->GetActionCount(), steps + 1) << "the selection is a step of its own";
        EXPECT_FALSE(Score()->IsModified());
        EXPECT_TRUE(VorlisWindow::IsSaved()) << "closing would ask to save";
        EXPECT_FALSE(Window().windowTitle().contains(QLatin1Char('*'))) << Window().windowTitle().toStdString();
        Score()->GetSelect()->ClearSelection(false);
    }
}

} // namespace
