#pragma once

// The recognition options and the paper of the score recognition builds, as process-wide values that the
// run on its worker thread, the builder, the new-score wizard and the main window reach without a dialog.
// The preference page and the paper setup write them on the GUI thread while no run is active; the worker
// reads them, so each is an atomic. None is stored in the settings by these accessors.
class CDlgOcrPreference
{
public:
    // Lyrics (and the page images of unrecognised pages) go into the score.
    static bool GetState_UnrecogWithImage();
    static void SetState_UnrecogWithImage(bool on);
    // Words that match no known dynamic or technique become expressions.
    static bool GetState_UnrecogExpressions();
    static void SetState_UnrecogExpressions(bool on);
    // Texts are recognised at all.
    static bool GetState_TextRecog();
    static void SetState_TextRecog(bool on);
    // Paper kind 0..15 of the paper table (1 A4, 15 a custom size).
    static int GetState_PaperKind();
    static void SetState_PaperKind(int kind);
    // The custom paper size in millimetres, used with kind 15.
    static int GetState_PaperSizeCX();
    static void SetState_PaperSizeCX(int widthMM);
    static int GetState_PaperSizeCY();
    static void SetState_PaperSizeCY(int heightMM);

    // Every value back to its start (part of the recognition's process reset).
    static void ResetStates();
};
