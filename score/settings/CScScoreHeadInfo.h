#pragma once

#include "foundation/core/CMString.h"
#include "score/core/CScObject.h"

// The descriptive texts of a score (kind "SHDI"): title, writer, composer, arranger, year of making,
// copyright, comment, the name of the part a part score shows, a print count, an information version, the
// index of the page that was current when the score was written, and the score's lock (bit 8 of the flag
// word).
//
// Every property id is also the tag of its record. Texts, the part-score name and a print count other than 1
// are written only when they differ from their defaults.
class CScScoreHeadInfo : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropVersion = 50,
        kPropTitle = 54,
        kPropWriter = 55,
        kPropComposer = 56,
        kPropArranger = 57,
        kPropMadeYear = 58,
        kPropCopyright = 59,
        kPropComment = 60,
        kPropSavedPageIndex = 61,
        kPropPartScoreName = 62,
        kPropPrintCount = 63,
    };
    static constexpr unsigned int kFlagLocked = 1u << 8;
    static constexpr unsigned short kDefaultVersion = 768;
    static constexpr unsigned short kDefaultPrintCount = 1;

    Q_INVOKABLE explicit CScScoreHeadInfo(CScObject* superObject);

    unsigned short GetVersion() const { return m_nVersion; }
    CMString GetTitle() const { return m_strTitle; }
    CMString GetWriter() const { return m_strWriter; }
    CMString GetComposer() const { return m_strComposer; }
    CMString GetArranger() const { return m_strArranger; }
    CMString GetMadeYear() const { return m_strMadeYear; }
    CMString GetCopyright() const { return m_strCopyright; }
    CMString GetComment() const { return m_strComment; }
    CMString GetPartScoreName() const { return m_strPartScoreName; }
    unsigned short GetPrintCount() const { return m_nPrintCount; }
    // The page index the last write stored (0 for a locked score).
    int GetSavedPageIndex() const { return m_nSavedPageIndex; }
    bool IsLocked() const { return GetFlag(kFlagLocked); }

    // Recorded setters.
    void SetVersion(unsigned short version);
    void SetTitle(const CMString& text);
    void SetWriter(const CMString& text);
    void SetComposer(const CMString& text);
    void SetArranger(const CMString& text);
    void SetMadeYear(const CMString& text);
    void SetCopyright(const CMString& text);
    void SetComment(const CMString& text);
    void SetPartScoreName(const CMString& text);
    void SetPrintCount(unsigned short count);
    // Recorded as a change of the flag word.
    void SetLocked(bool locked);

    // Version, texts, part-score name and print count of another object through the recorded setters; the
    // saved page index and the lock stay.
    void CopySettings(CScScoreHeadInfo* other);

    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    // Recomputes the saved page index from the owning score's current page before it writes it.
    bool WriteProperties(QIODevice* device, void* context) override;
    void Invalidate() override;

private:
    CMString* TextField(int id);
    void SetText(int id, const CMString& text);

    unsigned short m_nVersion = kDefaultVersion;
    CMString m_strTitle;
    CMString m_strWriter;
    CMString m_strComposer;
    CMString m_strArranger;
    CMString m_strMadeYear;
    CMString m_strCopyright;
    CMString m_strComment;
    CMString m_strPartScoreName;
    unsigned short m_nPrintCount = kDefaultPrintCount;
    int m_nSavedPageIndex = 0;
};
