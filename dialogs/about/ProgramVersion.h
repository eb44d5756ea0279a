#pragma once

// The program's version as the about box shows it, the start log records it and the update check compares
// it; also the product code the update service and the single-instance key carry.
inline constexpr const char* gProgramVersion = "3.5.1";
inline constexpr const char* gProductCode = "CANTIVO-3";
