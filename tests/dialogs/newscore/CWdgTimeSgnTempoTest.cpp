/*
 * Tests the page that sets a new score's time signature and tempo. A chosen or typed meter goes
 * into every bar of every staff, while a numerator that is refused leaves the score and its undo
 * list alone. Filling the page from a score must not write anything back. Tempo edits go to a mark
 * reached through GetTempoMark, and the preview label is redrawn to match. Meters and TypeOther
 * carry the meter tests, and Control looks up widgets by object name.
 */
#include "dialogs/newscore/CWdgTimeSgnTempo.h"
#include "settings/prefs/CDlgPreference_General.h"

#include "dialogs/newscore/ScorePreview.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Two parts of six bars in 4/4, as a template gives them, bound as the wizard's preview score.
class CWdgTimeSgnTempoTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 6);
        // Undo checks below rely on an empty list at the start.
        m_score->GetActionManager()->Reset();
        g_pPreviewScore = m_score.get();
    }
    void TearDown() override { g_pPreviewScore = nullptr; }

    CScTimeSignMsg* Time(int staff, int bar) const
    {
        // Gives null when the bar's object is missing or of another class; Meters reports such a
        // bar as "none".
        return qobject_cast<CScTimeSignMsg*>(m_score->GetStaffAt(staff)->GetBarAt(bar)->GetTimeSign());
    }
    // Text, numerator and denominator of every bar of every staff, the same in each when the list has one entry.
    QStringList Meters() const
    {
        QStringList meters;
        for (int s = 0; s < m_score->GetStaffCount(); ++s) {
            for (int i = 0; i < 6; ++i) {
                CScTimeSignMsg* pTime = Time(s, i);
                const QString meter = pTime ? QStringLiteral("%1 %2/%3")
                                                  .arg(QString(pTime->GetTimeText()))
                                                  .arg(pTime->GetTimeUp())
                                                  .arg(pTime->GetTimeDn())
                                            : QStringLiteral("none");
                // Equal meters are kept once. Twelve bars in 3/4 give just "3 3/4", and a single
                // bar left in another meter would add a second entry and fail the comparison.
                if (!meters.contains(meter))
                    meters << meter;
            }
        }
        return meters;
    }
    template <class T> static T* Control(CWdgTimeSgnTempo& page, const char* pszName)
    {
        return page.findChild<T*>(QLatin1String(pszName));
    }
    static void TypeOther(CWdgTimeSgnTempo& page, const QString& up, int nDownIndex)
    {
        // The free meter is chosen first, then its two parts are filled in. The signal at the end
        // is sent by hand because setText does not emit editingFinished.
        Control<QRadioButton>(page, "radioButton_OTHER")->click();
        QLineEdit* pUp = Control<QLineEdit>(page, "lineEdit_OTHER_UP");
        pUp->setText(up);
        Control<QComboBox>(page, "comboBox_OTHER_DOWN")->setCurrentIndex(nDownIndex);
        emit pUp->editingFinished();
    }

    std::unique_ptr<CScScore> m_score;
};

TEST_F(CWdgTimeSgnTempoTest, AnAdditiveMeterIsWrittenIntoEveryBarOfTheScore)
{
    CWdgTimeSgnTempo page(nullptr);
    page.SetTimeSign(Time(0, 0));
    // Common time can be shown with numerals or with its symbol, so either button is accepted.
    EXPECT_TRUE(Control<QRadioButton>(page, "radioButton_4_4")->isChecked() ||
                Control<QRadioButton>(page, "radioButton_SYM4_4")->isChecked());
    TypeOther(page, QStringLiteral("3+2+3"), 3);
    // The text keeps the additive form while the numerator is its sum, 3 + 2 + 3 = 8. Index 3 in
    // the list is the denominator 8.
    EXPECT_EQ(Meters(), QStringList{QStringLiteral("3+2+3 8/8")});
    page.show();
    page.grab().save(kit::OutputImagePath(QStringLiteral("new_score_time_page.png")));

    // A fixed meter must replace the additive text as well as the numbers.
    Control<QRadioButton>(page, "radioButton_3_4")->click();
    EXPECT_EQ(Meters(), QStringList{QStringLiteral("3 3/4")});
}

TEST_F(CWdgTimeSgnTempoTest, ANumeratorABarCannotHoldWritesNothing)
{
    // Covers an empty addend, spaces, a letter, zero, a number that is too large, and no text at
    // all.
    const char* const refused[] = {"3++2", "3+", "3 + 2", "3a", "0", "256", ""};
    CWdgTimeSgnTempo page(nullptr);
    page.SetTimeSign(Time(0, 0));
    // 5/4 differs from the 4/4 the score starts with, so a refusal that fell back to the starting
    // meter would be noticed. Index 2 is the denominator 4.
    TypeOther(page, QStringLiteral("5"), 2);
    ASSERT_EQ(Meters(), QStringList{QStringLiteral("5 5/4")});
    // Drops what writing 5/4 recorded. Otherwise the CanUndo check at the end would say nothing
    // about the refused entries.
    m_score->GetActionManager()->Reset();
    QLineEdit* pUp = Control<QLineEdit>(page, "lineEdit_OTHER_UP");
    for (const char* pszUp : refused) {
        pUp->setText(QString::fromLatin1(pszUp));
        emit pUp->editingFinished();
        EXPECT_EQ(Meters(), QStringList{QStringLiteral("5 5/4")}) << pszUp;
    }
    EXPECT_FALSE(m_score->GetActionManager()->CanUndo());
}

TEST_F(CWdgTimeSgnTempoTest, ReadingTheScoreWritesNothing)
{
    // A denominator the list does not offer.
    for (int s = 0; s < m_score->GetStaffCount(); ++s)
        Time(s, 0)->SetTimeDn(3);
    // The denominators above were set directly on the score, so the undo list is emptied before
    // the page reads them.
    m_score->GetActionManager()->Reset();
    CWdgTimeSgnTempo page(nullptr);
    page.SetTimeSign(Time(0, 0));
    page.show();
    // Reads a second time with the page already shown, since refilling live controls could send
    // signals that write to the score.
    page.SetTimeSign(Time(0, 0));
    EXPECT_EQ(Time(0, 0)->GetTimeDn(), 3);
    EXPECT_EQ(Time(1, 0)->GetTimeDn(), 3);
    // The box shows the score's own value even though its list lacks it, instead of settling on
    // some listed denominator.
    EXPECT_EQ(Control<QComboBox>(page, "comboBox_OTHER_DOWN")->currentText(), QStringLiteral("3"));
    EXPECT_FALSE(m_score->GetActionManager()->CanUndo());
    // Reading must not create a tempo mark either: the page has one exactly when the first guide
    // bar holds one.
    EXPECT_EQ(page.GetTempoMark() != nullptr,
              m_score->GetPartList()->GetGuideBarAt(0)->FindSubObject(ScKind::kTempo) != nullptr);
}

TEST_F(CWdgTimeSgnTempoTest, TheTempoBoxTakesTheProgramsRangeAndEachChangeIsOneUndoStep)
{
    CWdgTimeSgnTempo page(nullptr);
    page.SetTimeSign(Time(0, 0));
    QSpinBox* pValue = Control<QSpinBox>(page, "spinBox_PlayValue");
    // QSpinBox cuts values to its range, and its default maximum is 99. Without these limits the
    // 300 set below would not arrive.
    EXPECT_EQ(pValue->minimum(), 20);
    EXPECT_EQ(pValue->maximum(), 350);
    // A dotted half note, left over from some other tempo mark's entry.
    CDlgPreference_General::SetState_PlaySet_NoteUnit(6);
    // Showing the mark is a change of its own and comes before the tempo is set.
    Control<QCheckBox>(page, "checkBox_Kiho_Visible")->click();
    EXPECT_TRUE(pValue->isEnabled());
    pValue->setValue(300);
    // The page counts in quarter notes, and so do the marks made after it.
    EXPECT_EQ(CDlgPreference_General::GetState_PlaySet_NoteUnit(), 3);
    // The mark is read again after the undo below, so undoing the tempo has to change it in place,
    // not replace it.
    CScTempoMsg* pMark = page.GetTempoMark();
    ASSERT_NE(pMark, nullptr);
    EXPECT_EQ(pMark->GetPlayValue(), 300);
    EXPECT_EQ(QString(pMark->GetTempoValueString()), QStringLiteral("300"));
    EXPECT_TRUE(pMark->IsSymbolVisible());

    // Shown again, the mark keeps its tempo.
    CWdgTimeSgnTempo again(nullptr);
    again.SetTimeSign(Time(0, 0));
    // Filling the second page must neither show a default tempo nor write one into the mark, hence
    // the check on both.
    EXPECT_EQ(Control<QSpinBox>(again, "spinBox_PlayValue")->value(), 300);
    EXPECT_EQ(pMark->GetPlayValue(), 300);

    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    // One undo takes back only the step from 120 to 300.
    EXPECT_EQ(pMark->GetPlayValue(), 120);
}

TEST_F(CWdgTimeSgnTempoTest, ThePreviewIsDrawnAgainWithTheMarkOnceTheMarkIsShown)
{
    CWdgTimeSgnTempo page(nullptr);
    page.SetTimeSign(Time(0, 0));
    QLabel* pLabel = page.findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(pLabel, nullptr);
    // A copy by value, so later redraws of the label leave this image as it was.
    const QImage before = pLabel->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(before.isNull());
    Control<QCheckBox>(page, "checkBox_Kiho_Visible")->click();
    // The expression text has a switch of its own, apart from the one that shows the mark.
    Control<QCheckBox>(page, "checkBox_TempoExpressionVisible")->click();
    Control<QComboBox>(page, "comboBox_TempoExpression")->setEditText(QStringLiteral("Allegro"));
    // A click toggles the box, so this makes sure that the label ended up on before the images are
    // compared.
    ASSERT_TRUE(page.GetTempoMark()->IsLabelVisible());
    const QImage after = pLabel->pixmap(Qt::ReturnByValue).toImage();
    // QImage compares contents, so the test asks only that the picture changed, not how the mark
    // looks.
    EXPECT_NE(before, after);
}

} // namespace
