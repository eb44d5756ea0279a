#pragma once

// The process-wide application mode (0 none, 1 notation layout, 2 scan layout, 3 a further mode) belongs to
// the main window, a higher layer than the score model. The main window registers a provider at start-up;
// without one the mode is 0.
class IScApplicationMode
{
public:
    virtual ~IScApplicationMode() = default;
    virtual int IsVrcApp() const = 0;
};

namespace ScApplicationMode {
constexpr int kNone = 0;
constexpr int kNotation = 1;
constexpr int kScan = 2;

// The provider is not owned; null restores the default.
void SetProvider(const IScApplicationMode* provider);
int Get();
} // namespace ScApplicationMode
