#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// Image format identifiers, as the recognition run numbers them by file extension.
enum CxImageFormat
{
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_ICO = 5,
    CXIMAGE_FORMAT_TIF = 6,
    CXIMAGE_FORMAT_TGA = 7,
    CXIMAGE_FORMAT_PCX = 8,
    CXIMAGE_FORMAT_WBMP = 9,
    CXIMAGE_FORMAT_WMF = 10,
};

// A palette entry in the order the pixel rows use it.
struct RGBQUAD
{
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

// A raster image kept the way the recognition reads it: rows padded to 32 bits and stored bottom
// row first, 1, 4 or 8 bits per pixel through a palette, or 24 bits as blue, green, red. The
// most significant bit (or nibble) of a byte is the leftmost pixel. An optional alpha plane holds
// one byte per pixel, also bottom-up. Pixel coordinates (x, y) count y from the bottom row.
class CxImage
{
public:
    CxImage() = default;
    CxImage(const char* pszPath, int nFormat);
    CxImage(FILE* pFile, int nFormat);
    // A copy; without bCopyPixels the copy has the size, depth and palette but blank pixels.
    CxImage(const CxImage& src, bool bCopyPixels = true, bool bCopySelection = true, bool bCopyAlpha = true);
    CxImage& operator=(const CxImage& src);
    ~CxImage() = default;

    // Creation and release ------------------------------------------------------------------
    // Allocates a blank (index 0 / black) image; 1-, 4- and 8-bit images get a gray palette.
    uint8_t* Create(int nWidth, int nHeight, int nBpp, int nFormat = CXIMAGE_FORMAT_UNKNOWN);
    // Builds an image from rows of nBytesPerLine bytes. With bFlipImage false the first given row
    // becomes the first stored row (the bottom row); with true it becomes the top row.
    bool CreateFromArray(const uint8_t* pArray, int nWidth, int nHeight, int nBpp, int nBytesPerLine,
                         bool bFlipImage);
    void Destroy();

    // Files ---------------------------------------------------------------------------------
    // Loads the file; when the given format fails (or is 0) the format is detected from the
    // content. Returns true when the image then holds pixels.
    bool Load(const char* pszPath, int nFormat);
    bool Decode(FILE* pFile, int nFormat);
    bool Save(const char* pszPath, int nFormat) const; // BMP and PNG
    static int DetectFormat(const uint8_t* pHead, size_t nBytes);

    // Properties ----------------------------------------------------------------------------
    bool IsValid() const { return !m_bits.empty(); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBpp() const { return m_nBpp; }
    int GetEffWidth() const { return m_nEffWidth; } // stored bytes per row
    int GetType() const { return m_nType; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_bits.size()); }
    // Start of the pixel rows (the bottom row), or of stored row nRow; null when invalid.
    uint8_t* GetBits(int nRow = 0);
    const uint8_t* GetBits(int nRow = 0) const;

    int GetXDPI() const { return m_nXDpi; }
    int GetYDPI() const { return m_nYDpi; }
    void SetXDPI(int nDpi) { m_nXDpi = nDpi < 1 ? 96 : nDpi; }
    void SetYDPI(int nDpi) { m_nYDpi = nDpi < 1 ? 96 : nDpi; }

    // Palette -------------------------------------------------------------------------------
    int GetNumColors() const { return static_cast<int>(m_palette.size()); }
    const RGBQUAD* GetPalette() const { return m_palette.empty() ? nullptr : m_palette.data(); }
    RGBQUAD GetPaletteColor(int nIndex) const;
    void SetPaletteColor(int nIndex, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha = 0);
    void SetGrayPalette();
    bool IsGrayScale() const;
    int GetTransIndex() const { return m_nTransIndex; }
    void SetTransIndex(int nIndex) { m_nTransIndex = nIndex; }
    RGBQUAD GetTransColor() const;
    void SetBkColor(RGBQUAD color) { m_bkColor = color; }
    RGBQUAD GetBkColor() const { return m_bkColor; }

    // Pixels (y counts from the bottom row) --------------------------------------------------
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    uint8_t GetPixelIndex(int x, int y) const;        // background index outside
    void SetPixelIndex(int x, int y, uint8_t nIndex); // ignored outside and for 24 bits
    RGBQUAD GetPixelColor(int x, int y) const;
    void SetPixelColor(int x, int y, RGBQUAD color);
    uint8_t GetPixelGray(int x, int y) const;
    // GetPixelGray of every pixel of row y (storage order, as GetBits), into pOut (GetWidth() bytes); a
    // palette image looks each entry up once. False for a row outside the image.
    bool GetRowGray(int y, uint8_t* pOut) const;
    // GetRowGray of every row, one after another in storage order (GetWidth() * GetHeight() bytes), with the
    // palette looked up once for the whole image. False for an invalid image.
    bool GetGrayRows(uint8_t* pOut) const;

    // Alpha ---------------------------------------------------------------------------------
    bool AlphaIsValid() const { return !m_alpha.empty(); }
    bool AlphaPaletteIsValid() const { return m_bAlphaPalette; }
    void AlphaCreate();
    void AlphaDelete() { m_alpha.clear(); }
    uint8_t AlphaGet(int x, int y) const;
    void AlphaSet(int x, int y, uint8_t nLevel);
    // Blends alpha (and an alpha palette) onto the background colour; the image becomes 24 bits.
    void AlphaStrip();

    // Conversions ---------------------------------------------------------------------------
    bool GrayScale();            // to 8 bits with a gray palette
    bool IncreaseBpp(int nBits); // 8 or 24
    // Reduces to 1 bit: each pixel takes the nearer colour of pPalette (default black, white) by
    // the sum of squared differences; an image that already has one bit keeps its pixels.
    bool DecreaseBpp(int nBits, bool bErrorDiffusion, const RGBQUAD* pPalette = nullptr);
    bool Gamma(double dGamma);
    // The value each gray level takes under Gamma (a gamma of 0 or below leaves every level as it is).
    static void GammaTable(double dGamma, uint8_t aTable[256]);

    // Geometry ------------------------------------------------------------------------------
    bool Flip();                                       // rows in reverse order
    bool RotateLeft(CxImage* pDestination = nullptr);  // 90 degrees counter-clockwise
    bool RotateRight(CxImage* pDestination = nullptr); // 90 degrees clockwise
    bool Rotate180(CxImage* pDestination = nullptr);
    // Crops to [left, right) x [top, bottom) in top-down coordinates.
    bool Crop(int nLeft, int nTop, int nRight, int nBottom, CxImage* pDestination = nullptr);
    // Nearest-pixel resampling to a new size.
    bool Resample(int nNewWidth, int nNewHeight, CxImage* pDestination = nullptr);

private:
    bool DecodeBuffer(const std::vector<uint8_t>& data, int nFormat);
    bool DecodeBmp(const std::vector<uint8_t>& data);
    bool DecodePng(const std::vector<uint8_t>& data);
    bool DecodeJpeg(const std::vector<uint8_t>& data);
    bool DecodeTiff(const std::vector<uint8_t>& data);
    bool SaveBmp(FILE* pFile) const;
    bool SavePng(FILE* pFile) const;
    uint32_t GetRaw(int x, int y) const; // palette index, or blue | green << 8 | red << 16
    // The gray of each palette index the depth can hold (aGray has 256 entries); true when every index is
    // its own gray.
    bool PaletteGrays(uint8_t* aGray) const;
    void WriteRowGray(int y, const uint8_t* aGray, bool bIdentity, uint8_t* pOut) const;
    void SetRaw(int x, int y, uint32_t nValue);
    int NearestIndex(RGBQUAD color) const;
    bool Allocate(int nWidth, int nHeight, int nBpp);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBpp = 0;
    int m_nEffWidth = 0;
    int m_nType = CXIMAGE_FORMAT_UNKNOWN;
    int m_nXDpi = 96;
    int m_nYDpi = 96;
    int m_nTransIndex = -1;
    RGBQUAD m_bkColor{255, 255, 255, 0};
    std::vector<uint8_t> m_bits;    // m_nEffWidth * m_nHeight, bottom row first
    std::vector<RGBQUAD> m_palette; // 2^bpp entries for bpp <= 8
    std::vector<uint8_t> m_alpha;   // m_nWidth * m_nHeight, bottom row first, or empty
    bool m_bAlphaPalette = false;   // palette entries carry their alpha in rgbReserved
};
