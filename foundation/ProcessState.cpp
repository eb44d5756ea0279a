/*
 * Runs the foundation services' own resets one after another; the string registry needs two calls,
 * since deleting the global list and clearing its table source are separate steps.
 */
#include "foundation/ProcessState.h"

#include "foundation/draw/CMQuickDrawImage.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/services/CMAppServices.h"
#include "foundation/services/UnregisteredService.h"
#include "foundation/util/LocalTime.h"
#include "foundation/util/TimeLog.h"

void ResetFoundationProcessState()
{
    CMAppServices::Reset();
    ResetUnregisteredServiceReports();
    ApplicationMode::Reset();
    CMStringList::DeleteGlobal();
    CMStringList::SetTableSource(nullptr, 0);
    CMQuickDrawImage::DeleteInstance();
    ResetTimeLog();
    UnpinLocalTime();
}
