#pragma once

class CScObject;
class CScSelect;

// The text re-classification of the editor's commands: turns a text or lyric into the object its words call
// for. The application registers the editor's corrector at start-up; a tool or a test registers the score's
// own least corrector (HeadlessScTextsCorrector). The form is that of every library's upward services (see
// CMAppServices).
class ScTextsCorrector
{
public:
    virtual ~ScTextsCorrector();

    static ScTextsCorrector* Get();
    // Not owned; null unregisters.
    static void Register(ScTextsCorrector* corrector);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScTextsCorrector* p);
    static void Reset();

    // A chord symbol in the text's bar at the text's time in place of the text, which is deleted; null (the
    // text untouched) when the text is in no bar or does not read as a chord name.
    virtual CScObject* ConvertToChord(CScObject* text, bool keepPosition, bool keepColor) = 0;
    // The text takes the text kind; objects other than texts are left alone.
    virtual void ReclassifyText(CScObject* text, int textKind, bool flag) = 0;
    // The selected lyrics and texts become objects of the kind; the old objects are deleted and the new ones
    // become the selection. Runs in the caller's transaction.
    virtual void ConvertSelection(CScSelect* select, int kind, int textKind, bool flag) = 0;
};

// The score's own least corrector, which knows the two conversions loading needs: a lyric that reads as a
// chord name becomes a chord symbol at its place, and a text takes a text kind. Its selection conversion makes
// texts ("TEXT") of the text kind, at the old objects' places in their containers, with their words.
class HeadlessScTextsCorrector : public ScTextsCorrector
{
public:
    CScObject* ConvertToChord(CScObject* text, bool keepPosition, bool keepColor) override;
    void ReclassifyText(CScObject* text, int textKind, bool flag) override;
    void ConvertSelection(CScSelect* select, int kind, int textKind, bool flag) override;
};
