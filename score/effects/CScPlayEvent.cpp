#include "score/effects/CScPlayEvent.h"

#include <new>
#include <vector>

namespace {

// Enough for the longest chord list of a render; beyond it records go back to the allocator.
constexpr std::size_t kKeptRecords = 1 << 16;

// Set when the thread's list is gone: records dropped later in the thread's exit go to the allocator.
thread_local bool t_bListGone = false;

struct DroppedRecords
{
    std::vector<void*> blocks;
    ~DroppedRecords()
    {
        t_bListGone = true;
        for (void* block : blocks)
            ::operator delete(block);
    }
};

thread_local DroppedRecords t_dropped;

} // namespace

void* CScPlayEvent::operator new(std::size_t size)
{
    if (size == sizeof(CScPlayEvent) && !t_bListGone && !t_dropped.blocks.empty()) {
        void* block = t_dropped.blocks.back();
        t_dropped.blocks.pop_back();
        return block;
    }
    return ::operator new(size);
}

void CScPlayEvent::operator delete(void* block, std::size_t size)
{
    if (!block)
        return;
    if (size == sizeof(CScPlayEvent) && !t_bListGone && t_dropped.blocks.size() < kKeptRecords) {
        t_dropped.blocks.push_back(block);
        return;
    }
    ::operator delete(block);
}
