#pragma once

#include <QString>

// The folder of the application's resources: share/cantivo beside the folder of the executable, which
// holds both in the build tree (build/bin, build/share/cantivo) and in an installed tree (prefix/bin,
// prefix/share/cantivo). The one place that spells this path. Needs the application object.
QString GetResourceFolder();
