#pragma once

#include "foundation/ui/CMAppServices.h"

// The score model's view of the process-wide application mode (0 none, 1 notation layout, 2 scan layout,
// 3 a further mode some readers test). The mode itself is kept in one place, CMAppServices, which the main
// window updates when it switches layouts.
namespace ScApplicationMode {
constexpr int kNone = CMAppServices::kModeNone;
constexpr int kNotation = CMAppServices::kModeNotation;
constexpr int kScan = CMAppServices::kModeScan;

inline int Get()
{
    return CMAppServices::GetApplicationMode();
}
} // namespace ScApplicationMode
