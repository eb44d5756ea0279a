#pragma once

#include "foundation/core/CMString.h"

// The tuplet defaults of the general preferences: what a new tuplet looks like. Every setter only stores.
class CScTupletDefInfo
{
public:
    CScTupletDefInfo();

    // The two numbers of standard tuplet type index (0: 2 in the time of 3, 1: triplet ... 8: 10 in the time
    // of 8). Another index leaves both outputs as they were, and so does a null output.
    static void GetStandardTupletNumbers(int index, int* first, int* second);

    void SetTupletType(int type) { m_nTupletType = type; }
    int GetTupletType() const { return m_nTupletType; }
    void SetStandardTupletType(int type) { m_nStandardTupletType = type; }
    int GetStandardTupletType() const { return m_nStandardTupletType; }
    // The two numbers of a non-standard tuplet: its notes, and the notes of the same kind whose time they
    // take.
    void SetNoneStandardTupletValue(int value1, int value2)
    {
        m_nNoneStandardValue1 = value1;
        m_nNoneStandardValue2 = value2;
    }
    int GetNoneStandardTupletValue1() const { return m_nNoneStandardValue1; }
    int GetNoneStandardTupletValue2() const { return m_nNoneStandardValue2; }
    void SetTupletVisible(bool visible) { m_bTupletVisible = visible; }
    bool IsTupletVisible() const { return m_bTupletVisible; }
    void SetBraceDispType(int type) { m_nBraceDispType = type; }
    int GetBraceDispType() const { return m_nBraceDispType; }
    void SetNumDispType(int type) { m_nNumDispType = type; }
    int GetNumDispType() const { return m_nNumDispType; }
    void SetSecondNumVisible(bool visible) { m_bSecondNumVisible = visible; }
    bool IsSecondNumVisible() const { return m_bSecondNumVisible; }
    void SetToNoteHead_Visible(bool visible) { m_bToNoteHeadVisible = visible; }
    bool IsToNoteHead_Visible() const { return m_bToNoteHeadVisible; }
    void SetTupletViewString(const CMString& text) { m_strTupletViewString = text; }
    CMString GetTupletViewString() const { return m_strTupletViewString; }
    void SetUserVisible(bool visible) { m_bUserVisible = visible; }
    bool IsUserVisible() const { return m_bUserVisible; }
    // 0 applies every default; otherwise the one property an inspector edit changes ("TuVs", "TuBD", ...),
    // set back to 0 after that edit.
    void SetActionProcessKind(int kind) { m_nActionProcessKind = kind; }
    int GetActionProcessKind() const { return m_nActionProcessKind; }

private:
    int m_nTupletType = 0;
    int m_nStandardTupletType = 1;
    int m_nNoneStandardValue1 = 3;
    int m_nNoneStandardValue2 = 2;
    bool m_bTupletVisible = true;
    int m_nBraceDispType = 4; // number only
    int m_nNumDispType = 0;
    bool m_bSecondNumVisible = false;
    bool m_bToNoteHeadVisible = false;
    bool m_bUserVisible = false;
    CMString m_strTupletViewString;
    int m_nActionProcessKind = 0;
};
