#pragma once

#include "foundation/core/CMString.h"

// Folders of the environment layout that layers below settings need; the application hands them down
// through foundation's services (CMAppServices::GetThemeFolder).
namespace EnvFolders {

// The theme images' folder: its NatureImage and TileImage folders hold the desktop and paper images.
CMString GetThemeFolder();

} // namespace EnvFolders
