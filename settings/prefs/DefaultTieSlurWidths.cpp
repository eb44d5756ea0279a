#include "settings/prefs/DefaultTieSlurWidths.h"

namespace {

// Tenths of the staff size; longer curves are drawn a little thicker.
constexpr short kBuiltInWidths[DefaultTieSlurWidths::kCount] = {3, 4, 5, 6};

short gWidths[DefaultTieSlurWidths::kCount] = {3, 4, 5, 6};

bool IsIndex(int index)
{
    return index >= 0 && index < DefaultTieSlurWidths::kCount;
}

} // namespace

short DefaultTieSlurWidths::Get(int index)
{
    return IsIndex(index) ? gWidths[index] : 0;
}

void DefaultTieSlurWidths::Set(int index, short width)
{
    if (IsIndex(index))
        gWidths[index] = width;
}

void DefaultTieSlurWidths::Reset()
{
    for (int i = 0; i < kCount; ++i)
        gWidths[i] = kBuiltInWidths[i];
}

short DefaultTieSlurWidths::GetBuiltIn(int index)
{
    return IsIndex(index) ? kBuiltInWidths[index] : 0;
}
