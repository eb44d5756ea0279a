#pragma once

#include "foundation/core/CMString.h"

// One named section of an environment ini file. The body keeps the section's lines as they were read or
// appended: each line a key, "=" and a value, ended by CR (a file written elsewhere may also use LF or
// CR LF). A key counts only as a whole key at the start of a line, so "Count" is never found inside
// "ButtonCount=" and never inside a value; key names compare without regard to case.
class CIniFileSection
{
public:
    CIniFileSection();
    virtual ~CIniFileSection();

    CMString GetName() const { return m_strName; }
    void SetName(const CMString& name) { m_strName = name; }
    CMString GetBody() const { return m_strBody; }
    void SetBody(const CMString& body) { m_strBody = body; }
    void ClearBody() { m_strBody.clear(); }
    CIniFileSection* GetNext() const { return m_pNext; }
    void SetNext(CIniFileSection* next) { m_pNext = next; }

    // The first occurrence of the key. A missing key gives the default; GetInt reads a value that is not a
    // decimal integer (the empty one included) as 0.
    int GetInt(const CMString& key, int nDefault) const;
    CMString GetString(const CMString& key, const CMString& strDefault) const;
    int GetKeyCount(const CMString& key) const;
    // The value of the index-th occurrence (from 0), the default when there are fewer.
    CMString GetStringAt(const CMString& key, int index, const CMString& strDefault) const;
    // Removes the line of the index-th occurrence with its line end; false when there is none.
    bool RemoveKey(const CMString& key, int index);

    // Appends key "=" value CR; an existing line of the key stays, so only the first is read back. An empty
    // text value appends nothing.
    void AddInt(const CMString& key, int value);
    void AddString(const CMString& key, const CMString& value);
    // Replaces the value of every line of the key whose value is the value of the key's first occurrence.
    // False, changing nothing, when the key is missing or that value is empty.
    bool ReplaceInt(const CMString& key, int value);
    bool ReplaceString(const CMString& key, const CMString& value);

    // Sequential readers: search from behind the value found last, wrapping to the start once; a miss
    // resets the cursor and gives the default.
    int GetNextInt(const CMString& key, int nDefault);
    CMString GetNextString(const CMString& key, const CMString& strDefault);

    CMString GetHeadLine() const;
    CMString GetEndLine() const;

    // Decimal text to int as the readers take it: optional sign and digits only; anything else gives 0.
    static int ValueToInt(const CMString& value);

private:
    // Position of the index-th line that starts with the key followed by "=", searched from a position; -1
    // when there is none.
    int FindKeyLine(const CMString& key, int from) const;
    int FindOccurrence(const CMString& key, int index) const;
    // End of the value that starts at a position: the line end or the end of the body.
    int ValueEnd(int valueStart) const;
    bool NextValue(const CMString& key, CMString* value);

    CMString m_strName;
    CMString m_strBody;
    CIniFileSection* m_pNext = nullptr;
    int m_nCursor = 0;
};
