#pragma once

#include <memory>

namespace kit {

// Registers a fresh headless host for a service interface, the way a command-line tool runs without a
// window. A test program's reset calls it for every service its tests leave to the headless answers, so that
// each test starts from a host no earlier test changed; a test that needs other answers registers its own.
template <class Interface, class Headless>
void UseHeadless()
{
    static std::unique_ptr<Headless> host;
    auto fresh = std::make_unique<Headless>();
    Interface::Register(fresh.get());
    host = std::move(fresh);
}

} // namespace kit
