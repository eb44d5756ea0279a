#pragma once

class CScTupletDefInfo;

// The general preferences that the score model reads. They belong to the preference dialogs and the
// environment files above the score model; the application registers states that read them at start-up.
// Until then every state has the value the preferences start with. The form is that of every library's
// upward services (see CMAppServices).
class ScPreferenceStates
{
public:
    virtual ~ScPreferenceStates();

    static ScPreferenceStates* Get();
    static void Register(ScPreferenceStates* states);
    static void Reset();

    // Hidden objects are shown (lists then draw, hit-test and pass mouse events to hidden sub-objects too).
    virtual bool GetState_HidenObjectVisible() const { return false; }
    // The control points of curves and their lines are shown (and their handles can be taken).
    virtual bool GetState_CtrlPointVisible() const { return false; }
    // The staves of the current page are underlaid with their part's colour.
    virtual bool GetState_SystemStaffHighlightVisible() const { return false; }
    // The page margins are shown as guides on the paper.
    virtual bool GetState_PageLimitVisible() const { return false; }
    // Notes sound once through the note preview when they are entered or changed.
    virtual bool GetState_EditingNotePlay() const { return true; }
    // Staves snap to each other's positions when dragged.
    virtual bool GetState_MagneticStaffPos() const { return false; }
    // The note-spacing choices a new score and the layout take over.
    virtual bool GetState_ChangeMeasWidth() const { return m_bChangeMeasWidth; }
    virtual bool GetState_ChangeBlockMeasCount() const { return m_bChangeBlockMeasCount; }
    virtual bool GetState_ChangeBlockNum() const { return m_bChangeBlockNum; }
    // Edits that must keep the page layout (a deletion of whole pages) switch these off for one re-layout and
    // put them back afterwards.
    virtual void SetState_ChangeMeasWidth(bool on) { m_bChangeMeasWidth = on; }
    virtual void SetState_ChangeBlockMeasCount(bool on) { m_bChangeBlockMeasCount = on; }
    virtual void SetState_ChangeBlockNum(bool on) { m_bChangeBlockNum = on; }
    // 0 or 1: whether a new score's note spacing starts from the default values.
    virtual int GetState_Edit_NoteSpaceSetDefVal() const { return 1; }
    // The note unit (1 to 9) of new tempo marks; other values mean the quarter note.
    virtual int GetState_PlaySet_NoteUnit() const { return 0; }
    // The tuplet defaults that new and restyled tuplets take over; never null. Until states are registered
    // it is a record of the score model's own, back at its start values after every Reset.
    virtual CScTupletDefInfo* GetTupletDefInfo() const;
    // 1: recorded MIDI keys are taken as written; 0: the part's transposition is taken off them.
    virtual int GetState_Edit_MIDIInputKind() const { return 0; }

private:
    bool m_bChangeMeasWidth = false;
    bool m_bChangeBlockMeasCount = false;
    bool m_bChangeBlockNum = true;
};
