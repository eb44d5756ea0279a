/*
 * Drives the tempo dialog through its widgets and slots and reads the answer back from GetTempo. A
 * refused entry raises a message box, which a BoxAnswerer deals with, and leaves the starting 120
 * as the answer; every way of dismissing the dialog turns the answer into -1.
 */
#include "dialogs/bars/CDlgAskTempo.h"

#include "kit/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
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
    // 350 is the upper bound itself and passes. 15 and the empty field are refused, and GetTempo
    // then still gives the 120 of a fresh dialog.
    for (const Case& c : {Case{"15", true, 120}, Case{"", true, 120}, Case{"350", false, 350}, Case{"96", false, 96}}) {
        CDlgAskTempo dialog;
        dialog.findChild<QLineEdit*>(QStringLiteral("editTempo"))->setText(QString::fromLatin1(c.typed));
        // Has to exist before OK is pressed, because the warning comes up inside onButtonOK.
        uitest::BoxAnswerer answerer;
        dialog.onButtonOK();
        EXPECT_EQ(answerer.Count() > 0, c.bWarned) << c.typed;
        if (c.bWarned) {
            EXPECT_EQ(answerer.Seen().text, QStringLiteral("Tempo is out of range 20-350 (bpm)."));
        }
        EXPECT_EQ(dialog.GetTempo(), c.nTempo) << c.typed;
    }
}

TEST(CDlgAskTempoTest, EscapeAndTheCloseBoxAnswerMinusOneLikeCancel)
{
    for (const bool escape : {true, false}) {
        CDlgAskTempo dialog;
        dialog.show();
        QApplication::processEvents();
        if (escape) {
            // Sent straight to the dialog, so the test does not depend on which window has the
            // keyboard focus.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &press);
        } else {
            dialog.close();
        }
        EXPECT_FALSE(dialog.isVisible()) << escape;
        EXPECT_EQ(dialog.GetTempo(), -1) << escape;
    }
    // OK closes with the tempo.
    CDlgAskTempo dialog;
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("editTempo"))->setText(QStringLiteral("96"));
    dialog.onButtonOK();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.GetTempo(), 96);
}

TEST(CDlgAskTempoTest, ANamedTempoSetsTheFieldAndCancelAnswersMinusOne)
{
    CDlgAskTempo dialog;
    EXPECT_EQ(dialog.GetTempo(), 120);
    auto* pNames = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
    // findText gives -1 for a text that is not in the list, so this also pins the spelling of the
    // entry.
    pNames->setCurrentIndex(pNames->findText(QStringLiteral("Larghissimo(20)")));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("editTempo"))->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.GetTempo(), 20);
    // The number comes from the parentheses; a name without them gives -1.
    EXPECT_EQ(dialog.GetNumberFromString(QStringLiteral("Allegro moder(112)")), 112);
    EXPECT_EQ(dialog.GetNumberFromString(QStringLiteral("Lento")), -1);
    dialog.onButtonCancel();
    EXPECT_EQ(dialog.GetTempo(), -1);
}

} // namespace
