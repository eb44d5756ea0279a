/*
 * Opens the dialog on a staff whose part is called "Zither Bass" and checks its label, its fixed
 * size and the effect of each radio button. The dialog under test is a subclass that counts
 * requests to change the instrument, so no second dialog opens. Each choice is then judged by the
 * dialog's result, that count and the name left on the staff.
 */
#include "dialogs/recognition/CDlgErrorInstrument.h"

#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Counts the change-instrument dialogs instead of running them.
class QuietErrorInstrument : public CDlgErrorInstrument
{
public:
    using CDlgErrorInstrument::CDlgErrorInstrument;
    int nChangeDialogs = 0;

protected:
    void RunChangeInstrument() override { ++nChangeDialogs; }
};

class CDlgErrorInstrumentTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Zither Bass")}, 2);
        staff = score->GetStaffAt(0);
        part = staff->GetPart();
        // Adds a name only where the new score has none, so the staff name the choices act on
        // exists either way.
        if (!staff->GetStaffNameAt(0))
            staff->AddStaffName(QStringLiteral("Zither"), QStringLiteral("Bass"), QString(), QString(), 0, 0,
                                QString(), 0);
    }
    std::unique_ptr<CScScore> score;
    CScStaff* staff = nullptr;
    CScPart* part = nullptr;
};

TEST_F(CDlgErrorInstrumentTest, TheLabelNamesThePartAndTheSizeIsFixed)
{
    QuietErrorInstrument dialog(staff);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("label_Instrument"))->text(),
              QStringLiteral("Instrument Zither Bass not found."));
    EXPECT_EQ(dialog.minimumSize(), QSize(350, 165));
    EXPECT_EQ(dialog.maximumSize(), QSize(350, 165));
    kit::SaveTestImage(dialog.grab().toImage());
}

TEST_F(CDlgErrorInstrumentTest, EachChoiceIsCarriedOutAndTheDialogEndsAccepted)
{
    // Each row gives the radio button to choose, how many change dialogs it must ask for and the
    // staff name that must remain.
    const struct
    {
        const char* button;
        int changeDialogs;
        QString finalName;
    } cases[] = {
        {"radioButton_Nothing", 0, QStringLiteral("Violin")},
        {"radioButton_Choose", 1, QStringLiteral("Violin")},
        {"radioButton_Keep", 1, QStringLiteral("Zither Bass")},
    };
    for (const auto& c : cases) {
        // The round before left the part called "Violin", so the name is put back before the next
        // dialog reads it.
        part->SetPartName(QStringLiteral("Zither Bass"));
        // Built while the part still has its old name and before the rename below. "Zither Bass"
        // can therefore come back in the keep case only from what the dialog took in earlier. A
        // new dialog per round also starts its count at 0.
        QuietErrorInstrument dialog(staff);
        part->SetPartName(QStringLiteral("Violin")); // what a chosen instrument would have left
        if (CScStaffNameMsg* name = staff->GetStaffNameAt(0)) {
            name->SetStringLine(0, QStringLiteral("Violin"));
            name->SetStringLine(1, QString());
        }
        dialog.findChild<QRadioButton*>(QString::fromLatin1(c.button))->setChecked(true);
        dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Ok"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.button;
        EXPECT_EQ(dialog.nChangeDialogs, c.changeDialogs) << c.button;
        CScStaffNameMsg* name = staff->GetStaffNameAt(0);
        ASSERT_NE(name, nullptr);
        // Joins the two lines as a reader sees them, with a space only if the second has text:
        // "Violin" with an empty line stays "Violin". A kept name passes whether it stands on one
        // line or is split into "Zither" and "Bass".
        const QString shown = name->GetStringLine(1).isEmpty()
                                  ? QString(name->GetStringLine(0))
                                  : name->GetStringLine(0) + QStringLiteral(" ") + name->GetStringLine(1);
        EXPECT_EQ(shown, c.finalName)
            << c.button << ": the staff name carries the read name only when it is kept";
    }
}

} // namespace
