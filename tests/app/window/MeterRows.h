#pragma once

// What the time dialogs' window tests read back from a score: a bar's time signature, and a staff's meters
// in one line per bar.
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QStringList>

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

} // namespace windowtest
