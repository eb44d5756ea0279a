#pragma once

class CScObject;
class CScSelect;

// The text re-classification of the editor's commands: turns a text or lyric into the object its words call
// for. The editor registers its corrector at start-up; until then the score's own least corrector answers,
// which knows the two conversions loading needs: a lyric that reads as a chord name becomes a chord symbol at
// its place, and a text takes a text kind. The form is that of every library's upward services (see
// CMAppServices).
class ScTextsCorrector
{
public:
    virtual ~ScTextsCorrector();

    static ScTextsCorrector* Get();
    // Not owned; null returns to the score's own corrector.
    static void Register(ScTextsCorrector* corrector);
    static void Reset();

    // A chord symbol in the text's bar at the text's time in place of the text, which is deleted; null (the
    // text untouched) when the text is in no bar or does not read as a chord name.
    virtual CScObject* ConvertToChord(CScObject* text, bool keepPosition, bool keepColor);
    // The text takes the text kind; objects other than texts are left alone.
    virtual void ReclassifyText(CScObject* text, int textKind, bool flag);
    // The selected lyrics and texts become objects of the kind (the score's own corrector makes texts
    // ("TEXT") of the text kind, at the old objects' places in their containers, with their words); the old
    // objects are deleted and the new ones become the selection. Runs in the caller's transaction.
    virtual void ConvertSelection(CScSelect* select, int kind, int textKind, bool flag);
};
