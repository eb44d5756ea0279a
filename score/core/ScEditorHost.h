#pragma once

class CScObject;

// What undo records ask of the main window, a higher layer than the score model. The main window registers a
// provider at start-up; without one the requests do nothing (a score edited without a window, as in tests and
// batch conversion, has no language switch and no book whose score could be swapped).
class IScEditorHost
{
public:
    virtual ~IScEditorHost() = default;
    // Sets the user-interface language kind (0 or 1); with record false nothing is recorded for undo.
    virtual void OnCmd_LanguageKind(int kind, bool record) = 0;
    // Puts the score in place of the book's current score and rebinds the document and views to it.
    virtual void ReplaceScore(CScObject* book, CScObject* score) = 0;
};

namespace ScEditorHost {
// The provider is not owned; null restores the default.
void SetProvider(IScEditorHost* provider);
IScEditorHost* Get();
} // namespace ScEditorHost
