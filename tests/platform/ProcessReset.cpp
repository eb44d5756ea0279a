#include "foundation/ProcessState.h"
#include "kit/ProcessReset.h"
#include "foundation/services/CMAppServices.h"
#include "kit/HeadlessHost.h"

namespace {

// Every test starts headless, as the command-line tools run: each service has its headless host, which a
// test replaces with its own where it needs other answers.
void ResetWithHeadlessHosts()
{
    ResetFoundationProcessState();
    kit::UseHeadless<CMAppServices, HeadlessAppServices>();
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetWithHeadlessHosts)
