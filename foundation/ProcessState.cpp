#include "foundation/ProcessState.h"

#include "foundation/draw/CMQuickDrawImage.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/ui/CMAppServices.h"
#include "foundation/ui/InteractionHelpers.h"
#include "foundation/util/LocalTime.h"
#include "foundation/util/TimeLog.h"

void ResetFoundationProcessState()
{
    CMAppServices::Reset();
    CMStringList::DeleteGlobal();
    CMStringList::SetTableSource(nullptr, 0);
    CMQuickDrawImage::DeleteInstance();
    gMouseButtonHeld = 0;
    ResetTimeLog();
    UnpinLocalTime();
}
