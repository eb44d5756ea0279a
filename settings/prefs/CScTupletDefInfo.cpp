#include "settings/prefs/CScTupletDefInfo.h"

CScTupletDefInfo::CScTupletDefInfo() = default;
