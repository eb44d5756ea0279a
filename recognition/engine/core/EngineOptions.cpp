/*
 * Keeps a group of integer flags per thread, each starting at 1, and hands them out through plain
 * getters. SetEngineOptions puts the five numbered options back to 1 whatever string it is given,
 * and returns 0.
 */
#include "recognition/engine/core/EngineOptions.h"

#include <atomic>

namespace {

// Written by the thread that starts a run, read by the worker when it prepares a page.
thread_local std::atomic<bool> gbTextRecogPreference{true};

thread_local int gnEngineOption1 = 1;
thread_local int gnEngineOption2 = 1;
thread_local int gnEngineOption3 = 1;
thread_local int gnEngineOption4 = 1;
thread_local int gnEngineOption5 = 1;
thread_local int gnTextRecogFlag1 = 1;
thread_local int gnTextRecogFlag2 = 1;

} // namespace

void SetTextRecogPreference(bool bRecognizeTexts)
{
    gbTextRecogPreference.store(bRecognizeTexts, std::memory_order_release);
}

int SetEngineOptions(const char*)
{
    gnEngineOption1 = 1;
    gnEngineOption2 = 1;
    gnEngineOption3 = 1;
    gnEngineOption4 = 1;
    gnEngineOption5 = 1;
    // Loaded once for both flags, so they agree after this call; a new preference changes neither
    // flag until this function runs.
    int nText = gbTextRecogPreference.load(std::memory_order_acquire) ? 1 : 0;
    gnTextRecogFlag1 = nText;
    gnTextRecogFlag2 = nText;
    return 0;
}

int GetEngineOption1()
{
    return gnEngineOption1;
}

int GetEngineOption2()
{
    return gnEngineOption2;
}

int GetEngineOption3()
{
    return gnEngineOption3;
}

int GetEngineOption4()
{
    return gnEngineOption4;
}

int GetEngineOption5()
{
    return gnEngineOption5;
}

int GetTextRecogFlag1()
{
    return gnTextRecogFlag1;
}

int GetTextRecogFlag2()
{
    return gnTextRecogFlag2;
}
