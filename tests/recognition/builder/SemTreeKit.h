/*
 * Builds a page of recognition results in memory, so that a test can hand a builder a tree without
 * running the recognition. Free functions make single messages, which a test groups into bars; the
 * tree class collects systems, staves and bars top down, each addressed by the index its parent's
 * add call returned. Finish() then turns these descriptions into linked records, whose pointers
 * lead into vectors held by the tree object. The tree must therefore outlive every use of the
 * pointer it returns.
 */
#pragma once

// Hand-made result trees for the builder's tests: systems, staves, bars and messages are described first and
// wired into one SEMMusicData by Finish(); the kit owns every array. After Finish the records may be read and
// changed through Data(), but nothing more may be added.

#include "recognition/engine/ResultTree.h"

#include <cstring>
#include <vector>

namespace semkit {

struct BarSpec
{
    // Copied unchanged into the bar record's first member by Finish().
    uint32_t firstField = 0;
    std::vector<SEMMsg> msgs;
};

struct StaffSpec
{
    SEMStaff record{};
    std::vector<BarSpec> bars;
    // Filled by Finish(); the staff record's bar pointer leads into this vector, so it must not
    // grow afterwards.
    std::vector<SEMBar> barRecords;
};

struct SystemSpec
{
    SEMSystem record{};
    std::vector<StaffSpec> staves;
    std::vector<SEMStaff> staffRecords;
};

// A chord message: an up or down stem at a staff column, heads at the given steps (-4 top line, 4 bottom
// line).
inline SEMMsg Chord(int x, bool stemUp, int shape, std::vector<int> steps, int flags = 0)
{
    SEMMsg msg;
    // Fields that are not set below must read as zero, since the record would otherwise hold
    // indeterminate values.
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgChord;
    SEMChord& chord = msg.payload.chord;
    // Zeroing leaves 0 here, so the -1 has to be written explicitly.
    chord.nTupleID = -1;
    chord.nNoteCount = static_cast<int32_t>(steps.size());
    for (size_t i = 0; i < steps.size() && i < static_cast<size_t>(kChordNoteSlots); ++i) {
        chord.notes[i].nPitchPos = steps[i];
        chord.notes[i].nShape = shape;
        chord.notes[i].bNormalSide = 1;
    }
    // Without steps the note count is 0, yet the first slot still carries the shape.
    if (steps.empty())
        chord.notes[0].nShape = shape;
    chord.nFlagCount = flags;
    chord.bStemUp = stemUp ? 1 : 0;
    chord.FlagPos.x = x;
    chord.FlagPos.y = stemUp ? 0 : 64;
    return msg;
}

// A rest travels as a chord message with a single note and a stem down; its shape and position are
// what set it apart.
inline SEMMsg Rest(int x, int shape, int pitchPos)
{
    SEMMsg msg = Chord(x, false, shape, {pitchPos});
    return msg;
}

// Takes the message by value and returns the changed copy. It writes the chord payload, so the
// message must come from Chord() or Rest().
inline SEMMsg Beamed(SEMMsg msg, int id, int nodes, int left, int right)
{
    msg.payload.chord.beam.nID = id;
    msg.payload.chord.beam.nNodeCount = nodes;
    msg.payload.chord.beam.nCountOfLeft = left;
    msg.payload.chord.beam.nCountOfRight = right;
    return msg;
}

inline SEMMsg Clef(int x, int shape, int pitchPos = 0)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgClef;
    msg.payload.clef.nShape = shape;
    msg.payload.clef.posCentre.x = x;
    msg.payload.clef.nPitchPos = pitchPos;
    return msg;
}

inline SEMMsg Key(int key)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgKeySign;
    msg.payload.keySign.nKey = key;
    return msg;
}

inline SEMMsg Time(int up, int down, bool alpha)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgTimeSign;
    msg.payload.timeSign.bShowAsAlpha = alpha ? 1 : 0;
    msg.payload.timeSign.nTopNumber = up;
    msg.payload.timeSign.nBottomNumber = down;
    return msg;
}

// The line is given by its right edge and is two units wide: a right edge of 100 puts the left one
// at 98.
inline SEMMsg Barline(int right, int kind = 0)
{
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgBarline;
    msg.payload.barline.nType = kind;
    msg.payload.barline.nLeftPos = right - 2;
    msg.payload.barline.nRightPos = right;
    return msg;
}

// A copy made after Finish() still points into the vectors of the tree it was copied from, until
// Finish() is called on the copy itself.
class SemTree
{
public:
    // An engine page: its height in engine units and the page image's in pixels (their ratio is the image
    // scale), the page's staff spacing in 22.10 pixels.
    SemTree(int nHeight, int nOrigHeight, int nSpacing = 16384)
    {
        std::memset(&m_data, 0, sizeof m_data);
        std::memset(&m_page, 0, sizeof m_page);
        m_page.nHeight = nHeight;
        // The width follows from the height in whole numbers: a height of 1000 gives 700, and
        // fractions are dropped.
        m_page.nWidth = nHeight * 7 / 10;
        m_page.nOrigHeight = nOrigHeight;
        m_page.nOrigWidth = nOrigHeight * 7 / 10;
        m_page.nSpacing = nSpacing;
    }

    // Returns the index that AddStaff and AddBar expect as their system; neither checks it, so
    // only returned values may be passed.
    int AddSystem(int top, int left, int width, int height)
    {
        SystemSpec spec;
        spec.record.nTop = top;
        spec.record.nLeft = left;
        spec.record.nWidth = width;
        spec.record.nHeight = height;
        m_systems.push_back(spec);
        return static_cast<int>(m_systems.size()) - 1;
    }

    // A staff of the system; nStaffSize is four staff spaces in engine units.
    int AddStaff(int system, int top, int staffSize = 64, bool oneLine = false)
    {
        StaffSpec spec;
        spec.record.nTop = top;
        // Left edge and width come from the system, so a staff always spans its whole system.
        spec.record.nLeft = m_systems[system].record.nLeft;
        spec.record.nWidth = m_systems[system].record.nWidth;
        spec.record.nStaffSize = staffSize;
        spec.record.nStaveLink = -1;
        spec.record.bOneLine = oneLine ? 1 : 0;
        m_systems[system].staves.push_back(spec);
        return static_cast<int>(m_systems[system].staves.size()) - 1;
    }

    // A bar of the staff holding the messages.
    int AddBar(int system, int staff, std::vector<SEMMsg> msgs, uint32_t firstField = 0)
    {
        BarSpec bar;
        bar.firstField = firstField;
        bar.msgs = std::move(msgs);
        m_systems[system].staves[staff].bars.push_back(bar);
        return static_cast<int>(m_systems[system].staves[staff].bars.size()) - 1;
    }

    // Works from the inside out: each vector is filled completely before its address is taken,
    // because a later push_back could move the elements and leave the parent's pointer dangling.
    SEMMusicData* Finish()
    {
        // Clearing first lets Finish() run again without doubling the records. A second run
        // rebuilds systems, staves and bars from the descriptions, so changes made to those
        // records through Data() are lost.
        m_systemRecords.clear();
        for (SystemSpec& system : m_systems) {
            system.staffRecords.clear();
            for (StaffSpec& staff : system.staves) {
                staff.barRecords.clear();
                for (BarSpec& bar : staff.bars) {
                    SEMBar record{};
                    record.unkMember_0 = bar.firstField;
                    record.nMsgCount = static_cast<int32_t>(bar.msgs.size());
                    record.nMsgArraySize = static_cast<uint32_t>(bar.msgs.size());
                    // Points straight at the described messages instead of a copy, so a message
                    // changed through the finished tree keeps its change even when Finish() runs
                    // again. An empty bar gets a null pointer and a count of 0.
                    record.pMsgs = bar.msgs.empty() ? nullptr : bar.msgs.data();
                    staff.barRecords.push_back(record);
                }
                SEMStaff record = staff.record;
                record.nBarCount = static_cast<int32_t>(staff.barRecords.size());
                record.nBarArraySize = static_cast<uint32_t>(staff.barRecords.size());
                record.pBars = staff.barRecords.empty() ? nullptr : staff.barRecords.data();
                system.staffRecords.push_back(record);
            }
            SEMSystem record = system.record;
            record.nStaffCount = static_cast<int32_t>(system.staffRecords.size());
            record.pStaves = system.staffRecords.empty() ? nullptr : system.staffRecords.data();
            m_systemRecords.push_back(record);
        }
        m_page.nSystemCount = static_cast<int32_t>(m_systemRecords.size());
        m_page.pSystems = m_systemRecords.empty() ? nullptr : m_systemRecords.data();
        m_data.m_nPageCount = 1;
        m_data.pPages = &m_page;
        return &m_data;
    }

    // Before Finish() this is a zeroed record with no pages.
    SEMMusicData* Data() { return &m_data; }
    SEMPage* Page() { return &m_page; }

private:
    SEMMusicData m_data;
    SEMPage m_page;
    std::vector<SystemSpec> m_systems;
    std::vector<SEMSystem> m_systemRecords;
};

} // namespace semkit
