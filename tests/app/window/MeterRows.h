#pragma once

// What the time dialogs' window tests read back from a score: a bar's time signature, and a staff's meters
// in one line per bar.
#include "dialogs/symbols/CDlgMeterBase.h"
#include "dialogs/symbols/CDlgTimeSign_Preview.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace windowtest {

inline CScTimeSignMsg* TimeSignAt(CScScore* score, int staff, int bar)
{
    return qobject_cast<CScTimeSignMsg*>(score->GetStaffAt(staff)->GetBarAt(bar)->GetTimeSign());
}

// "text/denominator numerator" of every bar of a staff.
inline QStringList MeterRows(CScScore* score, int staff)
{
    QStringList meters;
    for (int b = 0; b < score->GetStaffAt(staff)->GetBarCount(); ++b) {
        CScTimeSignMsg* time = TimeSignAt(score, staff, b);
        meters << QStringLiteral("%1/%2 %3").arg(QString(time->GetTimeText())).arg(time->GetTimeDn()).arg(time->GetTimeUp());
    }
    return meters;
}

// The preview of a time dialog, as the user sees it.
inline QImage PreviewPicture(CDlgMeterBase* dialog)
{
    CDlgTimeSign_Preview* preview = dialog->GetPreview();
    QImage image(preview->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    preview->render(&image);
    return image;
}

// From 3/4, "3+2+2" typed into Other's numerator and then 8 into its denominator: the preview draws each as
// it is typed, before OK.
inline void ExpectThePreviewToFollowATypedOtherMeter(CDlgMeterBase* dialog)
{
    dialog->show();
    QApplication::processEvents();
    dialog->KindButton(timesignkinds::kKind3_4)->click();
    const QImage threeFour = PreviewPicture(dialog);
    dialog->KindButton(timesignkinds::kKindOther)->click();
    QLineEdit* up = dialog->OtherUpEdit();
    up->selectAll();
    QTest::keyClicks(up, QStringLiteral("3+2+2"));
    auto* drawn = qobject_cast<CScTimeSignMsg*>(dialog->GetPreview()->GetTimeSign());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(QString(drawn->GetTimeText()), QStringLiteral("3+2+2"));
    EXPECT_EQ(drawn->GetTimeDn(), 4);
    const QImage numerator = PreviewPicture(dialog);
    EXPECT_FALSE(numerator == threeFour) << "the typed numerator is drawn";
    QLineEdit* down = dialog->OtherDownBox()->lineEdit();
    ASSERT_NE(down, nullptr);
    down->selectAll();
    QTest::keyClicks(down, QStringLiteral("8"));
    EXPECT_EQ(QString(drawn->GetTimeText()), QStringLiteral("3+2+2"));
    EXPECT_EQ(drawn->GetTimeDn(), 8);
    EXPECT_FALSE(PreviewPicture(dialog) == numerator) << "the typed denominator is drawn";
    // A kind button still overrides what was typed.
    dialog->KindButton(timesignkinds::kKind3_4)->click();
    EXPECT_TRUE(PreviewPicture(dialog) == threeFour);
}

} // namespace windowtest
