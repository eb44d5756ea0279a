#pragma once

#include <memory>

class CScTupletDefInfo;

// The general preferences that the score model reads. They belong to the preference dialogs and the
// environment files above the score model; the application registers states that read them at start-up.
// A tool or a test registers HeadlessScPreferenceStates. The form is that of every library's upward services
// (see CMAppServices).
class ScPreferenceStates
{
public:
    virtual ~ScPreferenceStates();

    static ScPreferenceStates* Get();
    static void Register(ScPreferenceStates* states);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScPreferenceStates* p);
    static void Reset();

    // Hidden objects are shown (lists then draw, hit-test and pass mouse events to hidden sub-objects too).
    virtual bool GetState_HidenObjectVisible() const = 0;
    // The control points of curves and their lines are shown (and their handles can be taken).
    virtual bool GetState_CtrlPointVisible() const = 0;
    // The staves of the current page are underlaid with their part's colour.
    virtual bool GetState_SystemStaffHighlightVisible() const = 0;
    // The page margins are shown as guides on the paper.
    virtual bool GetState_PageLimitVisible() const = 0;
    // Notes sound once through the note preview when they are entered or changed.
    virtual bool GetState_EditingNotePlay() const = 0;
    // Staves snap to each other's positions when dragged.
    virtual bool GetState_MagneticStaffPos() const = 0;
    // The note-spacing choices a new score and the layout take over.
    virtual bool GetState_ChangeMeasWidth() const = 0;
    virtual bool GetState_ChangeBlockMeasCount() const = 0;
    virtual bool GetState_ChangeBlockNum() const = 0;
    // Edits that must keep the page layout (a deletion of whole pages) switch these off for one re-layout and
    // put them back afterwards.
    virtual void SetState_ChangeMeasWidth(bool on) = 0;
    virtual void SetState_ChangeBlockMeasCount(bool on) = 0;
    virtual void SetState_ChangeBlockNum(bool on) = 0;
    // 0 or 1: whether a new score's note spacing starts from the default values.
    virtual int GetState_Edit_NoteSpaceSetDefVal() const = 0;
    // The note unit (1 to 9) of new tempo marks; other values mean the quarter note.
    virtual int GetState_PlaySet_NoteUnit() const = 0;
    // The tuplet defaults that new and restyled tuplets take over; never null.
    virtual CScTupletDefInfo* GetTupletDefInfo() const = 0;
    // 1: recorded MIDI keys are taken as written; 0: the part's transposition is taken off them.
    virtual int GetState_Edit_MIDIInputKind() const = 0;
    // MIDI-event symbols show their message as text on the screen.
    virtual bool GetState_MIDIMessageVisible() const = 0;
    // Notes outside their part's instrument range are drawn in the error colour on the screen.
    virtual bool GetState_ErrorVisible() const = 0;
    // Where a rehearsal mark stands by its anchor: 0 its frame to the right of it, any other value centred on it.
    virtual int GetState_RehearsalMarkPos() const = 0;
};

// The values the preferences start with, for a tool or a test without preference dialogs. The re-flow choices
// change as edits switch them, and the tuplet defaults are a record of this host's own.
class HeadlessScPreferenceStates : public ScPreferenceStates
{
public:
    HeadlessScPreferenceStates();
    ~HeadlessScPreferenceStates() override;

    bool GetState_HidenObjectVisible() const override { return false; }
    bool GetState_CtrlPointVisible() const override { return true; }
    bool GetState_SystemStaffHighlightVisible() const override { return false; }
    bool GetState_PageLimitVisible() const override { return false; }
    bool GetState_EditingNotePlay() const override { return true; }
    bool GetState_MagneticStaffPos() const override { return false; }
    bool GetState_ChangeMeasWidth() const override { return m_bChangeMeasWidth; }
    bool GetState_ChangeBlockMeasCount() const override { return m_bChangeBlockMeasCount; }
    bool GetState_ChangeBlockNum() const override { return m_bChangeBlockNum; }
    void SetState_ChangeMeasWidth(bool on) override { m_bChangeMeasWidth = on; }
    void SetState_ChangeBlockMeasCount(bool on) override { m_bChangeBlockMeasCount = on; }
    void SetState_ChangeBlockNum(bool on) override { m_bChangeBlockNum = on; }
    int GetState_Edit_NoteSpaceSetDefVal() const override { return 1; }
    int GetState_PlaySet_NoteUnit() const override { return 3; }
    CScTupletDefInfo* GetTupletDefInfo() const override { return m_pTupletDefInfo.get(); }
    int GetState_Edit_MIDIInputKind() const override { return 0; }
    bool GetState_MIDIMessageVisible() const override { return false; }
    bool GetState_ErrorVisible() const override { return false; }
    int GetState_RehearsalMarkPos() const override { return 0; }

private:
    bool m_bChangeMeasWidth = false;
    bool m_bChangeBlockMeasCount = false;
    bool m_bChangeBlockNum = false;
    std::unique_ptr<CScTupletDefInfo> m_pTupletDefInfo;
};
