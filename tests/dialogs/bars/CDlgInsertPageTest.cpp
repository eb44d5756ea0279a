// Insert page at the page limit and without a current page: what the count offers and that nothing is
// inserted or accepted where no page can go.

#include "dialogs/bars/CDlgInsertPage.h"

#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class CDlgInsertPageTest : public kit::ScoreTest
{
protected:
    // A one-page score grown to the given number of pages, the caret on its first bar.
    void Make(int nPages)
    {
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        while (m_pScore->GetPageCount() < nPages)
            kit::AppendPage(m_pScore.get());
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
        m_pScore->GetActionManager()->Reset();
    }
    static QString RangeText(CDlgInsertPage* pDialog)
    {
        for (auto* pLabel : pDialog->findChildren<QLabel*>())
            if (pLabel->text().startsWith(QStringLiteral("( 1 ~")))
                return pLabel->text();
        return QString();
    }
    static QPushButton* Insert(CDlgInsertPage* pDialog)
    {
        return pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(CDlgInsertPageTest, TheCountEndsAtNineHundredFiftyPages)
{
    struct Case
    {
        int nPages;
        int nMaximum;
        QString range;
        bool bInsertEnabled;
    };
    const Case cases[] = {
        {10, 940, QStringLiteral("( 1 ~ 940 )"), true},
        {949, 1, QStringLiteral("( 1 ~ 1 )"), true},
        {950, 1, QStringLiteral("( 1 ~ 0 )"), false},
    };
    for (const Case& c : cases) {
        Make(c.nPages);
        CDlgInsertPage dialog(nullptr);
        dialog.Init(m_pScore.get());
        EXPECT_EQ(dialog.PagesBox()->maximum(), c.nMaximum) << c.nPages;
        EXPECT_EQ(RangeText(&dialog).toStdString(), c.range.toStdString()) << c.nPages;
        EXPECT_EQ(Insert(&dialog)->text(), QStringLiteral("Insert"));
        EXPECT_EQ(Insert(&dialog)->isEnabled(), c.bInsertEnabled) << c.nPages;
        dialog.BlankBox()->setChecked(true);
        dialog.PagesBox()->setValue(c.nMaximum);
        dialog.OnCmd_InsertClicked();
        EXPECT_EQ(m_pScore->GetPageCount(), std::min(c.nPages + c.nMaximum, 950)) << c.nPages;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.bInsertEnabled) << c.nPages;
    }
}

TEST_F(CDlgInsertPageTest, WithoutACurrentPageNothingIsInsertedAndTheDialogIsNotAccepted)
{
    Make(2);
    m_pScore->SetCaretBar(nullptr);
    ASSERT_EQ(m_pScore->GetCurrentPage(false), nullptr);
    CDlgInsertPage dialog(nullptr);
    dialog.Init(m_pScore.get());
    dialog.OnCmd_InsertClicked();
    EXPECT_EQ(m_pScore->GetPageCount(), 2);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), 0);
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "the window must not take it for a change";
}

// The pages go before or after the caret's page, blank or with empty bars, and one undo takes them all back.
TEST_F(CDlgInsertPageTest, ThePagesGoBeforeOrAfterTheCurrentPageAsOneUndoStep)
{
    struct Case
    {
        const char* pszPosition;
        bool bBlank;
        // Per page after the insertion: "m" the page with the music, "n" one with new bars only, "b" blank. Pages of new bars before the first page once took the music's
        // system for their own bars and left the music on no page.
        const char* pszPages;
    };
    const Case cases[] = {
        {"radioButton_Before", true, "bbm"},
        {"radioButton_After", true, "mbb"},
        {"radioButton_Before", false, "nnm"},
        {"radioButton_After", false, "mnn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszPosition) + (c.bBlank ? " blank" : " with bars"));
        Make(1);
        CScStaff* staff = m_pScore->GetStaffAt(0);
        CScBar* firstBar = staff->GetBarAt(0);
        const int bars = staff->GetBarCount();
        CDlgInsertPage dialog(nullptr);
        dialog.Init(m_pScore.get());
        EXPECT_FALSE(dialog.BlankBox()->isChecked());
        dialog.findChild<QRadioButton*>(QLatin1String(c.pszPosition))->click();
        dialog.BlankBox()->setChecked(c.bBlank);
        dialog.PagesBox()->setValue(2);
        Insert(&dialog)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(m_pScore->GetPageCount(), 3);
        QString pages;
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            CScPage* page = m_pScore->GetPage(i);
            QChar kind = QLatin1Char('b');
            for (int s = 0; s < page->GetSystemCount(); ++s) {
                CScSystem* system = page->GetSystemAt(s);
                for (int b = 0; b < system->GetBarCount(); ++b) {
                    if (staff->GetBarAt(system->GetFirstBarNo() + b) == firstBar)
                        kind = QLatin1Char('m');
                    else if (kind == QLatin1Char('b'))
                        kind = QLatin1Char('n');
                }
                shown += system->GetBarCount();
            }
            pages += kind;
        }
        EXPECT_EQ(pages, QLatin1String(c.pszPages));
        EXPECT_EQ(shown, staff->GetBarCount()) << "every bar stands on a page";
        ASSERT_EQ(m_pScore->GetActionManager()->GetPosition(), 1);
        ASSERT_EQ(m_pScore->GetActionManager()->Undo(), CScActionManager::kDone);
        EXPECT_EQ(m_pScore->GetPageCount(), 1);
        EXPECT_EQ(staff->GetBarCount(), bars);
    }
}

} // namespace
