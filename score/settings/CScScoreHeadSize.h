#pragma once

#include "score/core/CScObject.h"

// The paper and scale of a score (kind "SHDR"): the page in model units, the paper kind and print percentage,
// the staff size of the model and of the print, the print margins, the odd/even margin flip, the viewport
// resolution at which one model staff is 24 dots high, and the gaps the layout leaves above and below
// systems. It also turns these into model units: paper sizes, the page, the staff height every layout and
// drawing routine measures with, and the margins. Model units are quarter points (288 per inch).
//
// Every property id is also the tag of its record in the tagged stream; all seventeen are written every time.
class CScScoreHeadSize : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropPageWidth = 50,
        kPropPageHeight = 51,
        kPropStaffSize = 52,
        kPropViewportResolution = 53,
        kPropPaperKind = 54,
        kPropPaperPercent = 55,
        kPropPrintPaperWidth = 56,
        kPropPrintPaperHeight = 57,
        kPropPrintStaffSize = 58,
        kPropPrintPaperMarginL = 59,
        kPropPrintPaperMarginR = 60,
        kPropPrintPaperMarginT = 61,
        kPropPrintPaperMarginB = 62,
        kPropFlipOddEven = 63,
        kPropSystemFirstTopGap = 64,
        kPropSystemSecondTopGap = 65,
        kPropSystemBottomGap = 66,
    };

    // The staff height of the default settings (A4, 7.0 mm print staff, 72 dpi): six dots per staff space.
    static constexpr int kDefaultStaffHeightPt = 24;
    static constexpr unsigned char kPaperKindA4 = 1;
    static constexpr unsigned char kPaperKindCustom = 15;
    static constexpr unsigned char kDefaultViewportResolution = 72;
    static constexpr unsigned char kDefaultPaperPercent = 100;
    static constexpr float kDefaultPrintStaffSizeMM = 7.0f;

    Q_INVOKABLE explicit CScScoreHeadSize(CScObject* superObject);

    unsigned short GetPageWidth() const { return m_nPageWidth; }
    unsigned short GetPageHeight() const { return m_nPageHeight; }
    unsigned char GetPaperKind() const { return m_nPaperKind; }
    unsigned char GetPaperPercent() const { return m_nPaperPercent; }
    unsigned char GetStaffSize() const { return m_nStaffSize; }
    unsigned short GetPrintPaperWidth() const { return m_nPrintPaperWidth; }
    unsigned short GetPrintPaperHeight() const { return m_nPrintPaperHeight; }
    float GetPrintStaffSize() const { return m_fPrintStaffSize; }
    unsigned short GetPrintPaperMarginL() const { return m_nPrintPaperMarginL; }
    unsigned short GetPrintPaperMarginR() const { return m_nPrintPaperMarginR; }
    unsigned short GetPrintPaperMarginT() const { return m_nPrintPaperMarginT; }
    unsigned short GetPrintPaperMarginB() const { return m_nPrintPaperMarginB; }
    bool GetFlipOddEven() const { return m_bFlipOddEven; }
    unsigned char GetViewportResolution() const { return m_nViewportResolution; }
    unsigned short GetSystemFirstTopGapMM() const { return m_nSystemFirstTopGap; }
    unsigned short GetSystemSecondTopGapMM() const { return m_nSystemSecondTopGap; }
    unsigned short GetSystemBottomGapMM() const { return m_nSystemBottomGap; }

    // Recorded setters. None recomputes anything else: a caller that changes the paper or the print staff
    // calls UpdatePageSize() afterwards and gives the pages their new size. The 16-bit setters keep the low
    // 16 bits of their argument.
    void SetPageWidth(unsigned short width);
    void SetPageHeight(unsigned short height);
    void SetPaperKind(unsigned char kind);
    void SetPaperPercent(unsigned char percent);
    void SetStaffSize(unsigned char size);
    void SetPrintPaperWidth(int widthMM);
    void SetPrintPaperHeight(int heightMM);
    // Snapped to a multiple of 0.1 mm in single precision first: 7.04 gives 7.0, 7.05 gives 7.1.
    void SetPrintStaffSize(float sizeMM);
    void SetPrintPaperMarginL(int marginMM);
    void SetPrintPaperMarginR(int marginMM);
    void SetPrintPaperMarginT(int marginMM);
    void SetPrintPaperMarginB(int marginMM);
    void SetFlipOddEven(bool flip);
    void SetViewportResolution(unsigned char dpi);
    void SetSystemFirstTopGapMM(unsigned short gapMM);
    void SetSystemSecondTopGapMM(unsigned short gapMM);
    void SetSystemBottomGapMM(unsigned short gapMM);

    // All seventeen values of another object through the recorded setters, so one transaction undoes the
    // whole copy.
    void CopySettings(CScScoreHeadSize* other);

    // The paper size of a kind at a print percentage, in mm (mmFlag set) or model units. A kind the table
    // lacks leaves both results untouched; null result pointers are allowed. A percent of 0 or less counts as
    // 100.
    static void GetPaperSize(short kind, short percent, int* width, int* height, short mmFlag);
    // The first kind whose unscaled size equals both values exactly, else the custom kind 15.
    static int MatchPaperKind(int width, int height, bool mmFlag);

    // The height of the model staff in mm: 24 dots at the viewport resolution.
    float GetViewportStaffSizeMM() const;
    // Page width, page height and staff size from the print settings, through the recorded setters. Answers
    // the ratio model staff / print staff.
    float UpdatePageSize();
    // One staff space in model units, a whole number of dots at the viewport resolution (24 by default).
    int GetStaffHeightPt() const;
    // The print margins in model units.
    int GetPageMarginL() const;
    int GetPageMarginR() const;
    int GetPageMarginT() const;
    int GetPageMarginB() const;

    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Invalidate() override;

private:
    // The ratio of UpdatePageSize, computed with usable divisors whatever is stored.
    float GetPrintRatio() const;
    // Page and staff size as the print settings give them; answers the ratio.
    float ComputePageSize(unsigned short* width, unsigned short* height, unsigned char* staffSize) const;
    int MarginToUnits(unsigned short marginMM) const;
    // Values read from a file that later divide or size a page: an unusable one gets its default back.
    void RepairUnusableValues();

    unsigned short m_nPageWidth = 0;
    unsigned short m_nPageHeight = 0;
    unsigned char m_nPaperKind = kPaperKindA4;
    unsigned char m_nPaperPercent = kDefaultPaperPercent;
    unsigned char m_nStaffSize = 0;
    unsigned short m_nPrintPaperWidth = 0;
    unsigned short m_nPrintPaperHeight = 0;
    float m_fPrintStaffSize = kDefaultPrintStaffSizeMM;
    unsigned short m_nPrintPaperMarginL = 15;
    unsigned short m_nPrintPaperMarginR = 15;
    unsigned short m_nPrintPaperMarginT = 15;
    unsigned short m_nPrintPaperMarginB = 15;
    bool m_bFlipOddEven = true;
    unsigned char m_nViewportResolution = kDefaultViewportResolution;
    unsigned short m_nSystemFirstTopGap = 25;
    unsigned short m_nSystemSecondTopGap = 15;
    unsigned short m_nSystemBottomGap = 10;
    // The line space last computed and the staff size and resolution it was computed for.
    mutable int m_nCachedStaffHeightPt = -1;
    mutable unsigned char m_nCachedForStaffSize = 0;
    mutable unsigned char m_nCachedForResolution = 0;
};
