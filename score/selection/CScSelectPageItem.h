#pragma once

#include "score/selection/CScSelectItem.h"

class CScPage;

// The first item of a page selection (kind "SELP"); the range items behind it cover the page's bars. The
// page is a plain pointer: the selection drops page items before their page goes (CScSelect::RemovePageItems,
// called by every page removal), so an item never outlives its page.
class CScSelectPageItem : public CScSelectItem
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPage = 50,
    };

    Q_INVOKABLE explicit CScSelectPageItem(CScObject* superObject);

    CScPage* GetPage() const { return m_pPage; }
    // Recorded (property 50).
    void SetPage(CScPage* page);
    void SetProperty(int id, const void* value) override;

    void Invalidate() override;
    void GetStaffRange(int* first, int* last) override;
    void GetPageRange(int* first, int* last) override;

private:
    CScPage* m_pPage = nullptr;
};
