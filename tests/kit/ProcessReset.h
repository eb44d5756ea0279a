#pragma once

namespace kit {

using ProcessReset = void (*)();

// Each test program names the reset of the library it tests (which resets every library below it); the
// test main runs it after every test, so that a test that leaves a process-wide value behind cannot change
// the outcome of the next one. Returns true so it can initialise a static.
bool RegisterProcessReset(ProcessReset reset);
ProcessReset RegisteredProcessReset();

} // namespace kit

// One line in one source of each test program: CANTIVO_TEST_PROCESS_RESET(ResetScoreProcessState);
#define CANTIVO_TEST_PROCESS_RESET(function)                                                                 \
    namespace {                                                                                              \
    const bool kProcessResetRegistered = ::kit::RegisterProcessReset(&function);                             \
    }
