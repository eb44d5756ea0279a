#pragma once

class CScScore;

// What a header or footer asks of the editor when it is double-clicked: the header and footer dialog and the
// refresh of the score view. Both live in higher layers than the score model; the application registers a
// provider at start-up. Without one a double click opens nothing (a score edited without a window).
class IScHeaderFooterHost
{
public:
    virtual ~IScHeaderFooterHost() = default;
    // Runs the modal header and footer dialog over the main window for one text of the score (identity 1
    // header 1, 2 header 2, 3 footer 1, 4 footer 2). True when the user accepted it.
    virtual bool EditHeaderFooter(CScScore* score, int identity) = 0;
    // Refreshes the editor frame's score view and redraws it with the score laid out again.
    virtual void RedrawScoreWithLayout(CScScore* score) = 0;
};

namespace ScHeaderFooterHost {
// The provider is not owned; null restores the default (nothing).
void SetProvider(IScHeaderFooterHost* provider);
IScHeaderFooterHost* Get();
} // namespace ScHeaderFooterHost
