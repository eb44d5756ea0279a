#include "dialogs/bars/CDlgAskTempo.h"

#include "kit/ModalDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(CDlgAskTempoTest, OkTakesATempoOf20To350AndWarnsOtherwise)
{
    struct Case
    {
        const char* typed;
        bool bWarned;
        int nTempo;
    };
    for (const Case& c : {Case{"15", true, 120}, Case{"", true, 120}, Case{"350", false, 350}, Case{"96", false, 96}}) {
        CDlgAskTempo dialog;
        dialog.findChild<QLineEdit*>(QStringLiteral("editTempo"))->setText(QString::fromLatin1(c.typed));
        uitest::BoxAnswerer answerer;
        dialog.onButtonOK();
        EXPECT_EQ(answerer.Count() > 0, c.bWarned) << c.typed;
        if (c.bWarned)
            EXPECT_EQ(answerer.Seen().text, QStringLiteral("Tempo is out of range 20-350 (bpm)."));
        EXPECT_EQ(dialog.GetTempo(), c.nTempo) << c.typed;
    }
}

TEST(CDlgAskTempoTest, ANamedTempoSetsTheFieldAndOnlyCancelAnswersMinusOne)
{
    CDlgAskTempo dialog;
    EXPECT_EQ(dialog.GetTempo(), 120);
    auto* pNames = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
    pNames->setCurrentIndex(pNames->findText(QStringLiteral("Larghissimo(20)")));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editTempo"))->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.GetTempo(), 20);
    EXPECT_EQ(dialog.GetNumberFromString(QStringLiteral("Allegro moder(112)")), 112);
    EXPECT_EQ(dialog.GetNumberFromString(QStringLiteral("Lento")), -1);
    dialog.onButtonCancel();
    EXPECT_EQ(dialog.GetTempo(), -1);
}

} // namespace
