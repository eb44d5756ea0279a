#pragma once

class CMPtrArray;
class CScObject;
class CScScore;

// A group of objects that share one object id: the sub-objects of a container and of its twins in the related
// scores that stand for the same object. The group does not own its objects.
struct CScObjectIDGroup
{
    unsigned short nObjectID = 0;
    CMPtrArray* pObjects;

    explicit CScObjectIDGroup(unsigned short id);
    ~CScObjectIDGroup();
    CScObjectIDGroup(const CScObjectIDGroup&) = delete;
    CScObjectIDGroup& operator=(const CScObjectIDGroup&) = delete;
};

// Process-wide switches and queue that keep the object ids of sub-objects equal across related scores. While
// a transaction runs, containers whose sub-objects received new ids are queued; at its end each queued
// container and its twins in the related scores take the same highest sub-object id, so the next new
// sub-object gets the same id in every score. The state belongs to the score edit thread (IsScoreEditThread):
// on any other thread the switches read as at start-up and changes are ignored.
class CScObjectIDManager
{
public:
    // Highest sub-object id at which the ids of a container and its twins are compacted to 1, 2, 3 ...
    static constexpr unsigned short kCompactThreshold = 30000;

    // Whether copies keep their own ids and new sub-objects of id containers get fresh ones. On at start.
    static bool GetExceptObjectIDSetting();
    static void SetExceptObjectIDSetting(bool on);
    static bool GetActiveFlag();
    static void SetActiveFlag(bool on);
    static bool GetUseObjectIDFlag();
    static void SetUseObjectIDFlag(bool on);

    // Start of a transaction on the score: empties the queue, switches the active flag on, and the use-id
    // flag when the score's part list carries an object id.
    static void Begin(CScScore* score);
    // Queues a container for renumbering (unless force: only while active and using ids); nothing for null or
    // a container already queued.
    static void AddToRenumber(CScObject* container, bool force);
    // Only id containers (bars, multi-node lists, staves, part lists, chords, columns, parts) are ever
    // queued.
    static void RemoveFromRenumber(CScObject* container);
    static bool IsQueuedForRenumber(CScObject* container);
    static int GetRenumberCount();
    // Gives every queued container and its twins their common highest sub-object id (recorded), compacting
    // the ids first when they reached kCompactThreshold; then empties the queue and switches both flags off.
    static void Finish();

    // Appends the object to the group (of CScObjectIDGroup*) whose id equals its own, or opens a new group at
    // the end. The caller owns the groups.
    static void GroupByObjectID(CMPtrArray* groups, CScObject* object);
    // GroupByObjectID over the sub-objects of each container of the list, in order.
    static void GroupSubObjectsByObjectID(CMPtrArray* containers, CMPtrArray* groups);

    // Back to the start-up state (tests).
    static void Reset();

private:
    static unsigned short CompactObjectIDs(CScObject* container, CMPtrArray* twins);
};
