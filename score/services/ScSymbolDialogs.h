#pragma once

class CScChordSymbolMsg;
class CScCodaMsg;
class CScEndingMsg;
class CScLongRest;
class CScRehearsalMark;
class CScTempoMsg;

// The property dialogs of the bar-level symbols, which live in a higher layer than the score model: the
// tempo dialog, the jump-mark dialog, the multi-bar rest's bar count and the non-modal rehearsal-mark
// dialog. The modal ones edit a working copy that the caller made and, on OK, takes over inside its own edit
// transaction, so a cancelled dialog leaves the score untouched. The application registers its dialogs at
// start-up; a tool or test without a window registers HeadlessSymbolDialogs by name.
class ScSymbolDialogs
{
public:
    virtual ~ScSymbolDialogs();

    // The registered dialogs. Asking before anything registered them is a fault of the caller: a debug build
    // stops there, a release build answers as the headless dialogs do.
    static ScSymbolDialogs* Get();
    static void Register(ScSymbolDialogs* dialogs);
    // Takes the registration away only when it is this one; true when it was.
    static bool Unregister(const ScSymbolDialogs* dialogs);
    static void Reset();

    // Runs the tempo dialog over the working mark (tempo field 20 to 350); true when accepted.
    virtual bool EditTempoMsg(CScTempoMsg* working) = 0;
    // Runs the jump-mark dialog over the working mark; true when accepted with a label or sign, a count of 1
    // to 99 and a target bar of 1 to barCount.
    virtual bool EditCodaMsg(CScCodaMsg* working, int barCount) = 0;
    // Asks the bar count and width of a multi-bar rest, filled from the working rest; true when accepted.
    virtual bool EditLongRest(CScLongRest* working) = 0;
    // Shows the non-modal rehearsal-mark dialog for a placed mark. The dialog and the mark each hold a guarded
    // pointer to the other, so either may go first.
    virtual void OpenRehearsalMarkDialog(CScRehearsalMark* mark) = 0;
    // Runs the volta dialog over the working bracket: its label, line type and passes, and for a new bracket
    // the bars it covers, *from and *to (from 0, kept inside the score's barCount bars and put in order). An
    // existing bracket keeps its bars and passes. True when accepted.
    virtual bool EditEnding(CScEndingMsg* working, bool existing, int barCount, int* from, int* to) = 0;
    // Runs the chord-symbol dialog over the working symbol (its root, bass, suffix, what is shown and the fret
    // diagram); true when accepted, with *applyToAll telling whether every chord symbol of the score is to show
    // what the working one shows.
    virtual bool EditChordSymbol(CScChordSymbolMsg* working, bool* applyToAll) = 0;
};

// The answers without a window: every modal dialog counts as cancelled and no dialog opens, so a score
// edited by a tool never changes through a question nobody saw.
class HeadlessSymbolDialogs : public ScSymbolDialogs
{
public:
    bool EditTempoMsg(CScTempoMsg*) override { return false; }
    bool EditCodaMsg(CScCodaMsg*, int) override { return false; }
    bool EditLongRest(CScLongRest*) override { return false; }
    void OpenRehearsalMarkDialog(CScRehearsalMark*) override {}
    bool EditEnding(CScEndingMsg*, bool, int, int*, int*) override { return false; }
    bool EditChordSymbol(CScChordSymbolMsg*, bool*) override { return false; }
};
