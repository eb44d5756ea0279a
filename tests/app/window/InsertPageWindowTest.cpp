// Organize > Insert Page on a song opened in the window: pages of new bars put before the song's first page
// are as many as asked, none blank, and the song's own page follows them with its systems as they were.

#include "WindowFixture.h"
#include "dialogs/bars/CDlgInsertPage.h"
#include "editor/CFrameView.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// The data folder comes from the environment if the variable is set and not empty, otherwise from
// the source directory compiled into the test.
QString OldFile(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/old-files/") + name;
}

// Per page: its systems' bar counts, "+" between them; the song's first bar marked "*".
QStringList Pages(CScScore* score, CScBar* songStart)
{
    // A page with systems of 4 and 3 bars, the song starting in the first, reads "4*+3".
    QStringList pages;
    for (int i = 0; i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        QStringList systems;
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            QString text = QString::number(system->GetBarCount());
            for (int b = 0; b < system->GetBarCount(); ++b) {
                // The bar is recognised by its pointer, not its number, so the mark follows the
                // song's first bar when new bars are put in front of it. The system's first bar
                // number turns the local index into one for the whole score.
                if (score->GetStaffAt(0)->GetBarAt(system->GetFirstBarNo() + b) == songStart)
                    text += QLatin1Char('*');
            }
            systems << text;
        }
        // A page without systems becomes an empty string, which is what the blank-page check looks
        // for.
        pages << systems.join(QLatin1Char('+'));
    }
    return pages;
}

class InsertPageWindowTest : public windowtest::WindowTest
{
};

TEST_F(InsertPageWindowTest, PagesOfNewBarsBeforeTheSongAreAsManyAsAskedAndNoneIsBlank)
{
    Build();
    ASSERT_TRUE(Window().OpenNotationProject(OldFile(QStringLiteral("notation-245c181e.ctnf")), false));
    CScScore* score = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(score, nullptr);
    CScBar* songStart = score->GetStaffAt(0)->GetBarAt(0);
    score->SetCaretBar(songStart);
    const QStringList song = Pages(score, songStart);
    // The later checks build on a song of exactly one page: the page count must be the inserted
    // pages plus one, and the last page is compared with this one.
    ASSERT_EQ(song.size(), 1);
    const int bars = score->GetBarCount();

    // Each round is undone at its end, so the round with two pages starts from the same song as
    // the round with one.
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        CDlgInsertPage dialog(nullptr);
        dialog.Init(score);
        dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_Before"))->click();
        dialog.PagesBox()->setValue(count);
        // The dialog is never shown. Its controls are set and its insert handler is called
        // directly, so no modal loop has to be answered.
        dialog.OnCmd_InsertClicked();
        const QStringList pages = Pages(score, songStart);
        ASSERT_EQ(pages.size(), count + 1) << pages.join(QLatin1String(" | ")).toStdString();
        for (int i = 0; i < count; ++i) {
            EXPECT_FALSE(pages[i].isEmpty()) << "page " << i << " is blank";
            EXPECT_FALSE(pages[i].contains(QLatin1Char('*')));
        }
        // The star is part of the text, so this compares the bar counts of the systems and also
        // that the song still starts in the same one.
        EXPECT_EQ(pages.last(), song.first());
        // A single Undo has to take back all the inserted pages, however many were asked for; the
        // layout and the bar count must then be as before.
        ASSERT_EQ(score->GetActionManager()->Undo(), CScActionManager::kDone);
        EXPECT_EQ(Pages(score, songStart), song);
        EXPECT_EQ(score->GetBarCount(), bars);
    }
}

} // namespace
