#pragma once

#include "score/core/CScObject.h"

class CScBar;

// The base of the symbols that start in one bar and reach into later ones (kind "MLBA"): hairpins, endings,
// octave lines and the other line spanners. It keeps how many bars it crosses and where it ends in its last
// bar; the bars it crosses hold aliases of it, so that each bar knows the spanner passing over it. The share
// recognition needs; drawing and editing come with the line spanners' work.
//
// Stream: tags 51 end x, 52 end staff step, 53 end step offset (int16 each, when not 0), 54 bar count
// (int16, when not 0), 55 end time slice (int16, when not 0).
class CScMultiBarMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropEndX = 51,
        kPropEndStep = 52,
        kPropEndStepOffset = 53,
        kPropInterBarNum = 54,
        kPropEndTimeSlice = 55,
    };

    Q_INVOKABLE explicit CScMultiBarMsg(CScObject* superObject = nullptr);

    int GetInterBarNum() const { return m_nInterBarNum; }
    int GetEndX() const { return m_nEndX; }
    int GetEndStep() const { return m_nEndStep; }
    int GetEndStepOffset() const { return m_nEndStepOffset; }
    // The end's time position in the end bar (ticks), kept with the end x so that a change of the end bar's
    // length can move the end to the same relative place.
    int GetEndTimeSlice() const { return m_nEndTimeSlice; }
    void SetEndTimeSlice(int ticks);
    // The end bar's duration as a meter change found it before changing it (transient, never stored).
    int GetEndBarOldDuration() const { return m_nEndBarOldDuration; }
    void SetEndBarOldDuration(int ticks) { m_nEndBarOldDuration = ticks; }
    // Moves the end to the same relative place in an end bar now newDuration long; a remembered duration of
    // 0 leaves it alone.
    void RescaleEnd(int newDuration);
    // The bar the spanner ends in: the start bar's staff neighbour the bar count further on (null when the
    // spanner is in no bar or the staff ends before).
    CScBar* GetEndBar();

    // Recorded setters.
    void SetInterBarNum(int count);
    // The end x relative to the end bar and the staff step of the point's y (half staff heights of the end
    // bar's system staff, truncated) with its remainder.
    void SetEndPoint(CScBar* endBar, CMPoint point);
    // Puts an alias of the spanner into every bar from its start bar to its end bar (a bar that already
    // holds one is left alone). The flag asks for the aliases to be laid out at once; no layout is kept here.
    void CreateAliases(bool layout);
    // An alias of the spanner in a bar (kind "MBAL"), hidden when the spanner is; the bar's existing one when
    // it has one. Null without a bar.
    CScObject* CreateAliasInBar(CScObject* bar, bool layout);
    // Deletes the spanner's aliases in the bars it crosses (with invalidation).
    void DeleteAliases();
    // Places the spanner in its bar at x and y (recorded).
    void AttachToBar(int x, int y);
    // The end's staff step and step offset (recorded).
    void SetEndStaffStep(short step);
    void SetEndStaffStepOffsetY(short offset);
    // The end x in the end bar (recorded).
    void SetEndAtPosX(int x);
    // For a note of the end bar: the end a line space before the note's next onset where that still lies
    // right of the note, else at the note's time, twice its staff size right of it. Other notes change
    // nothing.
    void SetEndAtNote(CScObject* note);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

protected:
    CScBar* GetStartBar() const;

private:
    short m_nEndX = 0;
    short m_nEndStep = 0;
    short m_nEndStepOffset = 0;
    short m_nInterBarNum = 0;
    short m_nEndTimeSlice = 0;
    int m_nEndBarOldDuration = 0;
};
