#pragma once

// A minimal doubly linked list of individually allocated nodes holding non-null untyped pointers. It never
// deletes what its pointers point to; destroying the list frees its nodes.
class CMNodeList
{
public:
    struct CNode
    {
        CNode* pPrev = nullptr;
        CNode* pNext = nullptr;
        void* data = nullptr;
    };

    CMNodeList() = default;
    ~CMNodeList();
    CMNodeList(const CMNodeList&) = delete;
    CMNodeList& operator=(const CMNodeList&) = delete;

    // Appends a node holding the data and returns it; a null data pointer is refused (null result).
    CNode* AddTail(void* pData);
    // A new node right after the given one, or at the tail for a null node; a null data pointer is refused.
    CNode* InsertAfter(CNode* pNode, void* pData);
    // Unlinks and frees a node of this list; nothing for null.
    void Remove(CNode* pNode);
    void RemoveAll();

protected:
    CNode* m_pFirst = nullptr;
    CNode* m_pLast = nullptr;
};
