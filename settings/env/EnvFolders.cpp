/*
 * Builds the theme folder's path from the environment root; an empty root gives an empty path.
 */
#include "settings/env/EnvFolders.h"

#include "settings/env/CIniFile.h"

namespace EnvFolders {

CMString GetThemeFolder()
{
    const CMString root = CIniFile::GetEnvRoot();
    return root.isEmpty() ? CMString() : root + QStringLiteral("/KelEnv/Theme");
}

} // namespace EnvFolders
