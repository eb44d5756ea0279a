/*
 * Keeps one raster image in memory, reads it from BMP, PNG, JPEG or TIFF data and writes it as BMP
 * or PNG. Rows are stored bottom-up, padded to 32 bits, at 1, 4, 8 or 24 bits a pixel, with a
 * palette up to 8 bits and an optional alpha plane beside them. Allocate sets up the pixel memory
 * for decoders and conversions alike. Loading runs from Load through Decode and DecodeBuffer to
 * one decoder per format. Conversions and rotations fill a second image and move it into place at
 * the end, so a refused one leaves the source as it was; Gamma and Flip work in place.
 */
#include "platform/imaging/CxImage.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace {

// Images beyond this many pixels per side are refused: no page or piece comes near it, and it
// keeps every row and size computation far from integer overflow.
constexpr int kMaxSide = 65535;
// The bound itself is already refused, so a byte count that passes fits a signed 32-bit integer
// and the 32-bit size fields of a bitmap file.
constexpr size_t kMaxBytes = size_t(1) << 31;
// The largest page image taken: beyond A3 at 1000 dpi, so every real page fits.
constexpr uint64_t kMaxPixels = 150000000;

// Rounds a row up to whole 32-bit words. Ten pixels at 1 bit give (10 + 31) / 32 * 4 = 4 bytes;
// five pixels at 24 bits give 16, of which 15 hold pixels and one is padding.
int RowBytes(int nWidth, int nBpp)
{
    return static_cast<int>((static_cast<long long>(nWidth) * nBpp + 31) / 32 * 4);
}

// Puts the number together byte by byte, so neither the host's byte order nor the alignment of p
// matters. The caller has to make sure that both bytes are there.
uint16_t ReadLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadLe32(const uint8_t* p)
{
    // The bytes are widened to unsigned before the shift; a top byte of 0x80 or more shifted as an
    // int would run into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// libpng reads from memory through this cursor.
struct MemoryReader
{
    // Borrowed from the vector handed to the decoder, which has to outlive the library's reading.
    const uint8_t* pData;
    size_t nSize;
    // Stays between 0 and nSize: reads stop at the end and TiffSeek refuses a position beyond it.
    size_t nPos;
};

void PngReadFromMemory(png_structp pPng, png_bytep pOut, png_size_t nBytes)
{
    auto* pReader = static_cast<MemoryReader*>(png_get_io_ptr(pPng));
    // libpng has no notion of a short read: the callback delivers all the bytes or raises an
    // error. png_error does not return, so the copy below runs only when the bytes are there.
    if (pReader->nPos + nBytes > pReader->nSize)
        png_error(pPng, "truncated");
    std::memcpy(pOut, pReader->pData + pReader->nPos, nBytes);
    pReader->nPos += nBytes;
}

void PngWriteToFile(png_structp pPng, png_bytep pData, png_size_t nBytes)
{
    auto* pFile = static_cast<FILE*>(png_get_io_ptr(pPng));
    // A short write, such as on a full disk, jumps back into SavePng, which then reports failure.
    if (std::fwrite(pData, 1, nBytes, pFile) != nBytes)
        png_error(pPng, "write failed");
}

// Nothing to do here: the stdio buffer is written out when Save closes the file.
void PngFlush(png_structp) {}

// A damaged file is an expected input: fail quietly and let the caller report it.
void PngQuietError(png_structp pPng, png_const_charp)
{
    // An error handler of libpng must not return, so this jumps to the setjmp of the decoder or of
    // SavePng, where the structures are freed.
    png_longjmp(pPng, 1);
}

void PngQuietWarning(png_structp, png_const_charp) {}

struct JpegError
{
    // Has to stay the first member: JpegErrorExit gets a pointer to this part and casts it to the
    // whole structure to reach the jump buffer.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr pInfo)
{
    // libjpeg expects error_exit not to return, and its own version would end the process.
    longjmp(reinterpret_cast<JpegError*>(pInfo->err)->jump, 1);
}

// Takes the place of the library's messages for warnings and traces. A warning does not stop the
// decoding; only an error goes through JpegErrorExit.
void JpegSilence(j_common_ptr, int) {}

// libtiff reads from memory through these procedures.
tsize_t TiffRead(thandle_t h, tdata_t pOut, tsize_t nBytes)
{
    auto* pReader = static_cast<MemoryReader*>(h);
    size_t n = static_cast<size_t>(nBytes);
    if (pReader->nPos >= pReader->nSize)
        return 0;
    // Unlike the PNG reader, this one may deliver less than was asked for; the returned count
    // tells libtiff how much there was.
    if (n > pReader->nSize - pReader->nPos)
        n = pReader->nSize - pReader->nPos;
    std::memcpy(pOut, pReader->pData + pReader->nPos, n);
    pReader->nPos += n;
    return static_cast<tsize_t>(n);
}

// The decoder opens its data for reading only, so this exists just because libtiff wants a full
// set of procedures.
tsize_t TiffWrite(thandle_t, tdata_t, tsize_t)
{
    return 0;
}

toff_t TiffSeek(thandle_t h, toff_t nOffset, int nWhence)
{
    auto* pReader = static_cast<MemoryReader*>(h);
    size_t nBase = nWhence == SEEK_SET ? 0 : (nWhence == SEEK_CUR ? pReader->nPos : pReader->nSize);
    // A negative offset wraps as an unsigned number and the sum wraps back: position 10 with
    // offset -4 gives 6. One that goes before the start ends up as a huge value and is refused
    // below, while the position right at the end is allowed.
    size_t nNew = nBase + static_cast<size_t>(nOffset);
    if (nNew > pReader->nSize)
        return static_cast<toff_t>(-1);
    pReader->nPos = nNew;
    return static_cast<toff_t>(nNew);
}

// Nothing is released, because the bytes belong to the caller of the decoder.
int TiffClose(thandle_t)
{
    return 0;
}

toff_t TiffSize(thandle_t h)
{
    return static_cast<toff_t>(static_cast<MemoryReader*>(h)->nSize);
}

// Zero says that no mapping is offered, so libtiff fetches its data through TiffRead.
int TiffMap(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void TiffUnmap(thandle_t, tdata_t, toff_t) {}

uint8_t GrayOf(RGBQUAD c)
{
    // The weights add up to 1000 and the 500 rounds to the nearest level: pure red gives (255 *
    // 299 + 500) / 1000 = 76. A grey colour comes back as exactly its own level, which
    // PaletteGrays relies on to recognise a grey ramp.
    return static_cast<uint8_t>((c.rgbRed * 299 + c.rgbGreen * 587 + c.rgbBlue * 114 + 500) / 1000);
}

} // namespace

// Construction -----------------------------------------------------------------------------------

CxImage::CxImage(const char* pszPath, int nFormat)
{
    // A constructor cannot return the result, so a failed load shows only in the image being empty
    // afterwards.
    Load(pszPath, nFormat);
}

CxImage::CxImage(FILE* pFile, int nFormat)
{
    Decode(pFile, nFormat);
}

CxImage::CxImage(const CxImage& src, bool bCopyPixels, bool bCopySelection, bool bCopyAlpha)
{
    *this = src;
    // Without the pixels the size, depth and palette still carry over, and the pixels become index
    // 0, or black at 24 bits.
    if (!bCopyPixels && !m_bits.empty())
        std::fill(m_bits.begin(), m_bits.end(), 0);
    if (!bCopyAlpha)
        m_alpha.clear();
    (void)bCopySelection; // this kit keeps no selection
}

CxImage& CxImage::operator=(const CxImage& src) = default;

// Sets the size and depth and gives zeroed pixels. All the checks come before the first member
// changes, so a refusal leaves the present image alone. Resolution, file type and background
// colour are not touched, and callers carry them over themselves.
bool CxImage::Allocate(int nWidth, int nHeight, int nBpp)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide)
        return false;
    // Widened to 64 bits before multiplying: two sides of 65535 pass the check above, but their
    // product does not fit an int.
    if (static_cast<uint64_t>(nWidth) * static_cast<uint64_t>(nHeight) > kMaxPixels)
        return false;
    if (nBpp != 1 && nBpp != 4 && nBpp != 8 && nBpp != 24)
        return false;
    int nEff = RowBytes(nWidth, nBpp);
    if (static_cast<size_t>(nEff) * static_cast<size_t>(nHeight) >= kMaxBytes)
        return false;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBpp = nBpp;
    m_nEffWidth = nEff;
    m_bits.assign(static_cast<size_t>(nEff) * static_cast<size_t>(nHeight), 0);
    m_palette.clear();
    m_alpha.clear();
    m_bAlphaPalette = false;
    m_nTransIndex = -1;
    // From here on a palette image has exactly 2 to the power of nBpp entries, which lets the
    // decoders write to m_palette by index without growing it.
    if (nBpp <= 8)
        SetGrayPalette();
    return true;
}

// Where Allocate leaves the old image in place on a refusal, this one empties it. The pointer
// returned is the bottom row.
uint8_t* CxImage::Create(int nWidth, int nHeight, int nBpp, int nFormat)
{
    if (!Allocate(nWidth, nHeight, nBpp)) {
        Destroy();
        return nullptr;
    }
    m_nType = nFormat;
    return m_bits.data();
}

bool CxImage::CreateFromArray(const uint8_t* pArray, int nWidth, int nHeight, int nBpp, int nBytesPerLine,
                              bool bFlipImage)
{
    if (!pArray || !Create(nWidth, nHeight, nBpp))
        return false;
    // The two row lengths may differ, so only the bytes that both have are copied. The source must
    // still hold all the pixels of a row: ten pixels at 1 bit need 2 bytes, so a stride of 2 is
    // accepted and one of 1 is refused, as is a negative stride.
    int nCopy = nBytesPerLine < m_nEffWidth ? nBytesPerLine : m_nEffWidth;
    if (nCopy < (nWidth * nBpp + 7) / 8) {
        Destroy();
        return false;
    }
    for (int y = 0; y < nHeight; ++y) {
        // With bFlipImage the source runs from the top down: of three rows, source row 0 goes to
        // stored row 2.
        int nTarget = bFlipImage ? nHeight - 1 - y : y;
        std::memcpy(GetBits(nTarget), pArray + static_cast<size_t>(y) * nBytesPerLine,
                    static_cast<size_t>(nCopy));
    }
    return true;
}

void CxImage::Destroy()
{
    m_bits.clear();
    // clear alone would keep the capacity; this asks for the memory itself to be given back, which
    // matters for page-sized images.
    m_bits.shrink_to_fit();
    m_palette.clear();
    m_alpha.clear();
    m_bAlphaPalette = false;
    // Resolution, background colour and file type survive a Destroy.
    m_nWidth = m_nHeight = m_nBpp = m_nEffWidth = 0;
    m_nTransIndex = -1;
}

uint8_t* CxImage::GetBits(int nRow)
{
    // Rows count from the bottom of the picture. An empty image or a row outside it gives null, so
    // a caller whose row is not known to be in range has to test the result.
    if (m_bits.empty() || nRow < 0 || nRow >= m_nHeight)
        return nullptr;
    return m_bits.data() + static_cast<size_t>(nRow) * m_nEffWidth;
}

const uint8_t* CxImage::GetBits(int nRow) const
{
    if (m_bits.empty() || nRow < 0 || nRow >= m_nHeight)
        return nullptr;
    return m_bits.data() + static_cast<size_t>(nRow) * m_nEffWidth;
}

// Palette ---------------------------------------------------------------------------------------

RGBQUAD CxImage::GetPaletteColor(int nIndex) const
{
    // An index past the palette reads as black instead of failing; damaged pixel data can
    // therefore be shown without a check at each pixel.
    if (nIndex < 0 || nIndex >= GetNumColors())
        return RGBQUAD{0, 0, 0, 0};
    return m_palette[static_cast<size_t>(nIndex)];
}

void CxImage::SetPaletteColor(int nIndex, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha)
{
    if (nIndex < 0 || nIndex >= GetNumColors())
        return;
    // The colour structure is filled in the order blue, green, red, the reverse of the arguments;
    // the fourth byte holds the entry's alpha.
    m_palette[static_cast<size_t>(nIndex)] = RGBQUAD{b, g, r, alpha};
}

void CxImage::SetGrayPalette()
{
    if (m_nBpp > 8 || m_nBpp <= 0)
        return;
    int n = 1 << m_nBpp;
    m_palette.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Spreads the levels evenly from 0 to 255: black and white at 1 bit, steps of 17 at 4 bits
        // (index 5 gives 85), and at 8 bits each index is its own grey.
        auto v = static_cast<uint8_t>(i * 255 / (n - 1));
        m_palette[static_cast<size_t>(i)] = RGBQUAD{v, v, v, 0};
    }
}

// Looks at the palette alone and not at which entries the pixels use, so one coloured entry that
// no pixel uses is enough for false. A 24-bit image gives false even if all its pixels are grey.
bool CxImage::IsGrayScale() const
{
    if (m_nBpp > 8 || m_palette.empty())
        return false;
    for (const RGBQUAD& c : m_palette)
        if (c.rgbRed != c.rgbGreen || c.rgbGreen != c.rgbBlue)
            return false;
    return true;
}

RGBQUAD CxImage::GetTransColor() const
{
    // Without a transparent index the background colour is the answer, so a caller cannot tell
    // from the colour alone whether one is set.
    if (m_nTransIndex >= 0 && m_nBpp <= 8)
        return GetPaletteColor(m_nTransIndex);
    return m_bkColor;
}

// Compares by the sum of squared differences over the three channels. The comparison is strict, so
// among equally near entries the lowest index wins; an empty palette gives 0.
int CxImage::NearestIndex(RGBQUAD c) const
{
    int nBest = 0;
    long nBestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < GetNumColors(); ++i) {
        const RGBQUAD& p = m_palette[static_cast<size_t>(i)];
        long dr = c.rgbRed - p.rgbRed;
        long dg = c.rgbGreen - p.rgbGreen;
        long db = c.rgbBlue - p.rgbBlue;
        long d = dr * dr + dg * dg + db * db;
        if (d < nBestDistance) {
            nBestDistance = d;
            nBest = i;
        }
    }
    return nBest;
}

// Pixels -----------------------------------------------------------------------------------------

uint32_t CxImage::GetRaw(int x, int y) const
{
    // Neither the image nor the coordinates are checked here; callers test them first or loop
    // within the size.
    const uint8_t* pRow = m_bits.data() + static_cast<size_t>(y) * m_nEffWidth;
    switch (m_nBpp) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. At 4 bits
        // the even pixel is the high half of the byte.
        return (pRow[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (x & 1) ? (pRow[x >> 1] & 0x0Fu) : (pRow[x >> 1] >> 4);
    case 8:
        return pRow[x];
    default: {
        const uint8_t* p = pRow + static_cast<size_t>(x) * 3;
        // The stored order blue, green, red ends up as a number with blue in the lowest byte, the
        // form that SetRaw takes apart again.
        return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    }
    }
}

void CxImage::SetRaw(int x, int y, uint32_t nValue)
{
    uint8_t* pRow = m_bits.data() + static_cast<size_t>(y) * m_nEffWidth;
    switch (m_nBpp) {
    case 1: {
        // One byte holds eight neighbours, so just this pixel's bit is set or cleared. Values
        // wider than the depth lose their upper bits.
        uint8_t nMask = static_cast<uint8_t>(0x80 >> (x & 7));
        if (nValue & 1u)
            pRow[x >> 3] |= nMask;
        else
            pRow[x >> 3] &= static_cast<uint8_t>(~nMask);
        break;
    }
    case 4:
        if (x & 1)
            pRow[x >> 1] = static_cast<uint8_t>((pRow[x >> 1] & 0xF0) | (nValue & 0x0F));
        else
            pRow[x >> 1] = static_cast<uint8_t>((pRow[x >> 1] & 0x0F) | ((nValue & 0x0F) << 4));
        break;
    case 8:
        pRow[x] = static_cast<uint8_t>(nValue);
        break;
    default: {
        uint8_t* p = pRow + static_cast<size_t>(x) * 3;
        p[0] = static_cast<uint8_t>(nValue);
        p[1] = static_cast<uint8_t>(nValue >> 8);
        p[2] = static_cast<uint8_t>(nValue >> 16);
        break;
    }
    }
}

uint8_t CxImage::GetPixelIndex(int x, int y) const
{
    // The 0 for a refused position is also a valid index, so it is no sign of an error.
    if (!IsValid() || !IsInside(x, y) || m_nBpp > 8)
        return 0;
    return static_cast<uint8_t>(GetRaw(x, y));
}

void CxImage::SetPixelIndex(int x, int y, uint8_t nIndex)
{
    if (!IsValid() || !IsInside(x, y) || m_nBpp > 8)
        return;
    SetRaw(x, y, nIndex);
}

RGBQUAD CxImage::GetPixelColor(int x, int y) const
{
    // Outside the picture the background colour is read, so an operation that looks past the edge
    // sees paper of that colour.
    if (!IsValid() || !IsInside(x, y))
        return m_bkColor;
    uint32_t v = GetRaw(x, y);
    if (m_nBpp <= 8)
        return GetPaletteColor(static_cast<int>(v));
    // The fourth byte is 0 at this depth; the alpha of a 24-bit image lives in the separate plane
    // and is read with AlphaGet.
    return RGBQUAD{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16), 0};
}

void CxImage::SetPixelColor(int x, int y, RGBQUAD c)
{
    if (!IsValid() || !IsInside(x, y))
        return;
    if (m_nBpp <= 8)
        SetRaw(x, y, static_cast<uint32_t>(NearestIndex(c)));
    else
        SetRaw(x, y, c.rgbBlue | (c.rgbGreen << 8) | (static_cast<uint32_t>(c.rgbRed) << 16));
}

uint8_t CxImage::GetPixelGray(int x, int y) const
{
    return GrayOf(GetPixelColor(x, y));
}

bool CxImage::PaletteGrays(uint8_t* aGray) const
{
    // An index past the palette reads as black, as GetPaletteColor gives it. Only the indices the depth can
    // hold are looked up.
    if (m_nBpp > 8)
        return false;
    const int nIndices = 1 << m_nBpp;
    // Only at 8 bits can the pixel bytes be their own greys, and only if entry i has grey i for
    // all 256. At 24 bits the table is left unfilled, and WriteRowGray does not read it at that
    // depth.
    bool bIdentity = m_nBpp == 8;
    for (int i = 0; i < nIndices; ++i) {
        aGray[i] = GrayOf(GetPaletteColor(i));
        bIdentity = bIdentity && aGray[i] == i;
    }
    return bIdentity;
}

void CxImage::WriteRowGray(int y, const uint8_t* aGray, bool bIdentity, uint8_t* pOut) const
{
    // y is not checked; both callers have done that. Exactly m_nWidth bytes are written, without
    // the padding of the stored row.
    const uint8_t* pRow = m_bits.data() + static_cast<size_t>(y) * m_nEffWidth;
    if (m_nBpp == 24) {
        for (int x = 0; x < m_nWidth; ++x, pRow += 3)
            pOut[x] = GrayOf(RGBQUAD{pRow[0], pRow[1], pRow[2], 0});
        return;
    }
    // The row's indices are unpacked in place.
    if (m_nBpp == 8) {
        // A grey scan's palette is its own grey: the row is its grey already.
        if (bIdentity) {
            std::memcpy(pOut, pRow, static_cast<size_t>(m_nWidth));
            return;
        }
        for (int x = 0; x < m_nWidth; ++x)
            pOut[x] = aGray[pRow[x]];
    } else if (m_nBpp == 1) {
        // Eight pixels a byte; a page's bytes are mostly all paper or all ink.
        const uint8_t g0 = aGray[0];
        const uint8_t g1 = aGray[1];
        // The whole bytes come first, then the rest bit by bit. At width 20 two bytes give 16
        // pixels, and pixels 16 to 19 come from the upper half of byte 2; pOut has already moved
        // on by 16.
        const int nWhole = m_nWidth / 8;
        for (int b = 0; b < nWhole; ++b, pOut += 8) {
            const uint8_t bits = pRow[b];
            if (bits == 0x00 || bits == 0xFF) {
                std::memset(pOut, bits ? g1 : g0, 8);
                continue;
            }
            for (int k = 0; k < 8; ++k)
                pOut[k] = (bits >> (7 - k)) & 1u ? g1 : g0;
        }
        for (int x = 8 * nWhole; x < m_nWidth; ++x, ++pOut)
            *pOut = aGray[(pRow[x >> 3] >> (7 - (x & 7))) & 1u];
    } else {
        for (int x = 0; x < m_nWidth; ++x)
            pOut[x] = aGray[(x & 1) ? (pRow[x >> 1] & 0x0Fu) : (pRow[x >> 1] >> 4)];
    }
}

bool CxImage::GetRowGray(int y, uint8_t* pOut) const
{
    // pOut needs room for one byte a pixel of the row. y counts from the bottom, as in GetBits.
    if (!IsValid() || y < 0 || y >= m_nHeight || !pOut)
        return false;
    uint8_t aGray[256];
    const bool bIdentity = PaletteGrays(aGray);
    WriteRowGray(y, aGray, bIdentity, pOut);
    return true;
}

bool CxImage::GetGrayRows(uint8_t* pOut) const
{
    if (!IsValid() || !pOut)
        return false;
    // A page's palette is looked up once, not once a row: the pages are read whole several times as they
    // load.
    uint8_t aGray[256];
    const bool bIdentity = PaletteGrays(aGray);
    // Packs the rows without padding, bottom row first, so pOut needs width times height bytes and
    // a caller who wants the top row first has to turn them round.
    for (int y = 0; y < m_nHeight; ++y)
        WriteRowGray(y, aGray, bIdentity, pOut + static_cast<size_t>(y) * m_nWidth);
    return true;
}

// Alpha ------------------------------------------------------------------------------------------

void CxImage::AlphaCreate()
{
    // Starts out fully opaque. An existing plane is kept, so a second call does not wipe the
    // levels that were set.
    if (IsValid() && m_alpha.empty())
        m_alpha.assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), 255);
}

uint8_t CxImage::AlphaGet(int x, int y) const
{
    // An image without a plane reads as opaque, which spares callers a case of their own.
    if (m_alpha.empty() || !IsInside(x, y))
        return 255;
    return m_alpha[static_cast<size_t>(y) * m_nWidth + x];
}

void CxImage::AlphaSet(int x, int y, uint8_t nLevel)
{
    if (!m_alpha.empty() && IsInside(x, y))
        m_alpha[static_cast<size_t>(y) * m_nWidth + x] = nLevel;
}

void CxImage::AlphaStrip()
{
    // Blends the picture onto the background colour and ends with a plain 24-bit image. Both
    // sources of transparency are looked at: the plane and the alpha bytes of the palette.
    if (!IsValid() || (m_alpha.empty() && !m_bAlphaPalette))
        return;
    CxImage out;
    if (!out.Allocate(m_nWidth, m_nHeight, 24))
        return;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            RGBQUAD c = GetPixelColor(x, y);
            int a = AlphaGet(x, y);
            // When a pixel has both alphas they multiply: 128 in the plane and 128 in the palette
            // give 128 * 128 / 255 = 64.
            if (m_bAlphaPalette && m_nBpp <= 8)
                a = a * c.rgbReserved / 255;
            // The added 127 rounds the division. A level of 200 at alpha 128 over a background of
            // 255 gives (25600 + 32385 + 127) / 255 = 227; alpha 255 returns v and alpha 0 returns
            // the background.
            auto mix = [a](int v, int bk) {
                return static_cast<uint8_t>((v * a + bk * (255 - a) + 127) / 255);
            };
            RGBQUAD r{mix(c.rgbBlue, m_bkColor.rgbBlue), mix(c.rgbGreen, m_bkColor.rgbGreen),
                      mix(c.rgbRed, m_bkColor.rgbRed), 0};
            out.SetPixelColor(x, y, r);
        }
    // The move below replaces the whole object, so what should outlast the conversion has to be
    // copied into the new image first.
    out.m_nType = m_nType;
    out.m_nXDpi = m_nXDpi;
    out.m_nYDpi = m_nYDpi;
    out.m_bkColor = m_bkColor;
    *this = std::move(out);
}

// Conversions ------------------------------------------------------------------------------------

bool CxImage::GrayScale()
{
    if (!IsValid())
        return false;
    CxImage out;
    // Allocate gives an 8-bit image the even grey palette, so the level written below is also the
    // right index.
    if (!out.Allocate(m_nWidth, m_nHeight, 8))
        return false;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            out.SetRaw(x, y, GetPixelGray(x, y));
    out.m_nType = m_nType;
    out.m_nXDpi = m_nXDpi;
    out.m_nYDpi = m_nYDpi;
    out.m_bkColor = m_bkColor;
    // The plane still fits, because the size is unchanged. It has to be moved before the
    // assignment below, which would otherwise replace it with an empty one.
    out.m_alpha = std::move(m_alpha);
    *this = std::move(out);
    return true;
}

bool CxImage::IncreaseBpp(int nBits)
{
    // Only 8 and 24 bits can be asked for, and a depth below the present one is refused. An image
    // already at the wanted depth counts as done.
    if (!IsValid() || (nBits != 8 && nBits != 24) || nBits < m_nBpp)
        return false;
    if (nBits == m_nBpp)
        return true;
    CxImage out;
    if (!out.Allocate(m_nWidth, m_nHeight, nBits))
        return false;
    if (nBits == 8) {
        // Keep the indices; the palette grows with unused entries.
        for (int i = 0; i < GetNumColors(); ++i)
            out.m_palette[static_cast<size_t>(i)] = m_palette[static_cast<size_t>(i)];
        // Allocate has filled these entries with a grey ramp, which is replaced by black: a 1-bit
        // image keeps entries 0 and 1 and gets 254 black ones.
        for (int i = GetNumColors(); i < 256; ++i)
            out.m_palette[static_cast<size_t>(i)] = RGBQUAD{0, 0, 0, 0};
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                out.SetRaw(x, y, GetRaw(x, y));
    } else {
        // At 24 bits there is no palette to point into, so each pixel gets the colour that its
        // index stood for.
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                out.SetPixelColor(x, y, GetPixelColor(x, y));
    }
    out.m_nType = m_nType;
    out.m_nXDpi = m_nXDpi;
    out.m_nYDpi = m_nYDpi;
    out.m_bkColor = m_bkColor;
    // The indices mean the same at 8 bits, so the transparent one stays valid; at 24 bits there is
    // none.
    out.m_nTransIndex = nBits == 8 ? m_nTransIndex : -1;
    out.m_alpha = std::move(m_alpha);
    *this = std::move(out);
    return true;
}

bool CxImage::DecreaseBpp(int nBits, bool bErrorDiffusion, const RGBQUAD* pPalette)
{
    // Only the step to 1 bit without error diffusion is carried out; other requests return false
    // and change nothing.
    if (!IsValid() || nBits != 1 || bErrorDiffusion)
        return false;
    // An image already at 1 bit is left as it is, including its palette, even when pPalette names
    // other colours.
    if (m_nBpp == 1)
        return true;
    CxImage out;
    if (!out.Allocate(m_nWidth, m_nHeight, 1))
        return false;
    // pPalette must hold two entries. Without it the new image keeps black as 0 and white as 1
    // from Allocate. The colours have to be in place before the lookup below, which searches this
    // palette.
    if (pPalette) {
        out.m_palette[0] = pPalette[0];
        out.m_palette[1] = pPalette[1];
    }
    // The nearer of the two colours by the sum of squared differences: a palette image looks each entry up
    // once (an index past the palette is black, as GetPaletteColor gives it), a colour image the last colour
    // again only when it changes; rows are read and packed through pointers.
    uint8_t aNearest[256];
    // With the black and white palette a grey of 127 is nearer to 0 and one of 128 is nearer to 1,
    // so the cut lies in the middle.
    if (m_nBpp <= 8)
        for (int i = 0; i < 256; ++i)
            aNearest[i] = static_cast<uint8_t>(out.NearestIndex(GetPaletteColor(i)));
    for (int y = 0; y < m_nHeight; ++y) {
        const uint8_t* pRow = m_bits.data() + static_cast<size_t>(y) * m_nEffWidth;
        uint8_t* pOut = out.m_bits.data() + static_cast<size_t>(y) * out.m_nEffWidth;
        if (m_nBpp == 8) {
            // Eight pixels make one output byte, most significant bit first.
            const int nWhole = m_nWidth / 8;
            for (int b = 0; b < nWhole; ++b) {
                const uint8_t* p = pRow + 8 * b;
                // Each table value is 0 or 1, as the target palette has two entries, so the
                // shifted values cannot overlap.
                pOut[b] = static_cast<uint8_t>((aNearest[p[0]] << 7) | (aNearest[p[1]] << 6) | (aNearest[p[2]] << 5) |
                                               (aNearest[p[3]] << 4) | (aNearest[p[4]] << 3) | (aNearest[p[5]] << 2) |
                                               (aNearest[p[6]] << 1) | aNearest[p[7]]);
            }
            // The last pixels of a width not divisible by 8. Only ones are written; the zeros are
            // there already, because Allocate clears the rows.
            for (int x = 8 * nWhole; x < m_nWidth; ++x)
                if (aNearest[pRow[x]])
                    pOut[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
            continue;
        }
        // No 24-bit colour can have this value, so the first pixel of a row is looked up in any
        // case.
        uint32_t nLastColour = 0xFFFFFFFFu;
        int nLastIndex = 0;
        for (int x = 0; x < m_nWidth; ++x) {
            int nIndex;
            if (m_nBpp == 8) {
                nIndex = aNearest[pRow[x]];
            } else if (m_nBpp < 8) {
                nIndex = aNearest[GetRaw(x, y)];
            } else {
                const uint8_t* p = pRow + static_cast<size_t>(x) * 3;
                const uint32_t nColour = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
                if (nColour != nLastColour) {
                    nLastColour = nColour;
                    nLastIndex = out.NearestIndex(RGBQUAD{p[0], p[1], p[2], 0});
                }
                nIndex = nLastIndex;
            }
            if (nIndex)
                pOut[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
        }
    }
    out.m_nType = m_nType;
    out.m_nXDpi = m_nXDpi;
    out.m_nYDpi = m_nYDpi;
    out.m_bkColor = m_bkColor;
    *this = std::move(out);
    return true;
}

void CxImage::GammaTable(double dGamma, uint8_t aTable[256])
{
    if (dGamma <= 0) {
        for (int i = 0; i < 256; ++i)
            aTable[i] = static_cast<uint8_t>(i);
        return;
    }
    // Scales the curve so that 255 maps to the top of the range again. With a gamma of 2 the scale
    // is about 0.0626, and level 64 becomes 8 / 0.0626, cut down to 127; values above 1 brighten
    // the middle tones.
    double dScale = std::pow(255.0, 1.0 / dGamma) / 255.0;
    for (int i = 0; i < 256; ++i) {
        double v = std::pow(static_cast<double>(i), 1.0 / dGamma) / dScale;
        int n = static_cast<int>(v);
        aTable[i] = static_cast<uint8_t>(n < 0 ? 0 : (n > 255 ? 255 : n));
    }
}

bool CxImage::Gamma(double dGamma)
{
    if (!IsValid())
        return false;
    // A gamma of zero or less means no correction and counts as success.
    if (dGamma <= 0)
        return true;
    uint8_t aTable[256];
    GammaTable(dGamma, aTable);
    // For a palette image only the colours change and the pixel indices stay, so the work does not
    // grow with the picture.
    if (m_nBpp <= 8) {
        for (RGBQUAD& c : m_palette) {
            c.rgbRed = aTable[c.rgbRed];
            c.rgbGreen = aTable[c.rgbGreen];
            c.rgbBlue = aTable[c.rgbBlue];
        }
    } else {
        for (int y = 0; y < m_nHeight; ++y) {
            uint8_t* p = GetBits(y);
            // Runs over the pixel bytes and leaves the row's padding alone. The three channels
            // share one table, so their order does not matter.
            for (int i = 0; i < m_nWidth * 3; ++i)
                p[i] = aTable[p[i]];
        }
    }
    return true;
}

// Geometry ---------------------------------------------------------------------------------------

bool CxImage::Flip()
{
    if (!IsValid())
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(m_nEffWidth));
    // Half the rows are enough, each swapped with its mirror: of five rows 0 goes with 4 and 1
    // with 3, and the middle one stays.
    for (int y = 0; y < m_nHeight / 2; ++y) {
        uint8_t* pA = GetBits(y);
        uint8_t* pB = GetBits(m_nHeight - 1 - y);
        std::memcpy(row.data(), pA, row.size());
        std::memcpy(pA, pB, row.size());
        std::memcpy(pB, row.data(), row.size());
    }
    // The alpha plane has to turn with the pixels. Its rows have no padding, so they are m_nWidth
    // apart and not m_nEffWidth.
    if (!m_alpha.empty())
        for (int y = 0; y < m_nHeight / 2; ++y)
            std::swap_ranges(m_alpha.begin() + static_cast<long>(y) * m_nWidth,
                             m_alpha.begin() + static_cast<long>(y + 1) * m_nWidth,
                             m_alpha.begin() + static_cast<long>(m_nHeight - 1 - y) * m_nWidth);
    return true;
}

namespace {

// Shared body of the rotations: pfnSource maps a target pixel to its source pixel.
template <typename Map> bool Remap(const CxImage& src, CxImage& out, int nWidth, int nHeight, Map map)
{
    // out must not be the same object as src, since Create wipes it. Going from target to source
    // fills each target pixel once, so no holes are left whatever the map does.
    if (!out.Create(nWidth, nHeight, src.GetBpp(), src.GetType()))
        return false;
    for (int i = 0; i < src.GetNumColors(); ++i) {
        RGBQUAD c = src.GetPaletteColor(i);
        out.SetPaletteColor(i, c.rgbRed, c.rgbGreen, c.rgbBlue, c.rgbReserved);
    }
    out.SetXDPI(src.GetXDPI());
    out.SetYDPI(src.GetYDPI());
    out.SetTransIndex(src.GetTransIndex());
    out.SetBkColor(src.GetBkColor());
    // Comes after Create, which drops any plane; AlphaSet below does nothing unless the plane
    // exists.
    if (src.AlphaIsValid())
        out.AlphaCreate();
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            int sx;
            int sy;
            map(x, y, &sx, &sy);
            // Palette images pass on the index itself. Going through the colour would cost a
            // palette search for each pixel and would merge entries that have the same colour.
            if (src.GetBpp() <= 8)
                out.SetPixelIndex(x, y, src.GetPixelIndex(sx, sy));
            else
                out.SetPixelColor(x, y, src.GetPixelColor(sx, sy));
            if (src.AlphaIsValid())
                out.AlphaSet(x, y, src.AlphaGet(sx, sy));
        }
    return true;
}

} // namespace

// Coordinates here count y from the bottom row: a clockwise turn takes the target pixel (x, y)
// from the source pixel (W - 1 - y, x), a counter-clockwise turn from (y, H - 1 - x).
bool CxImage::RotateLeft(CxImage* pDestination)
{
    if (!IsValid())
        return false;
    CxImage out;
    int nSourceHeight = m_nHeight;
    // The sides change places. For a source 3 wide and 2 high the target pixel (0, 0) comes from
    // (0, 1): the top left corner moves to the bottom left.
    if (!Remap(*this, out, m_nHeight, m_nWidth, [nSourceHeight](int x, int y, int* sx, int* sy) {
            *sx = y;
            *sy = nSourceHeight - 1 - x;
        }))
        return false;
    // With a destination this image stays unchanged; without one the result replaces it.
    if (pDestination)
        *pDestination = std::move(out);
    else
        *this = std::move(out);
    return true;
}

bool CxImage::RotateRight(CxImage* pDestination)
{
    if (!IsValid())
        return false;
    CxImage out;
    int nSourceWidth = m_nWidth;
    // For a source 3 wide the target pixel (0, 0) comes from (2, 0): the bottom right corner moves
    // to the bottom left.
    if (!Remap(*this, out, m_nHeight, m_nWidth, [nSourceWidth](int x, int y, int* sx, int* sy) {
            *sx = nSourceWidth - 1 - y;
            *sy = x;
        }))
        return false;
    if (pDestination)
        *pDestination = std::move(out);
    else
        *this = std::move(out);
    return true;
}

bool CxImage::Rotate180(CxImage* pDestination)
{
    if (!IsValid())
        return false;
    CxImage out;
    int w = m_nWidth;
    int h = m_nHeight;
    // Both axes are mirrored and the sides keep their lengths, so doing it twice gives the first
    // picture back.
    if (!Remap(*this, out, w, h, [w, h](int x, int y, int* sx, int* sy) {
            *sx = w - 1 - x;
            *sy = h - 1 - y;
        }))
        return false;
    if (pDestination)
        *pDestination = std::move(out);
    else
        *this = std::move(out);
    return true;
}

bool CxImage::Crop(int nLeft, int nTop, int nRight, int nBottom, CxImage* pDestination)
{
    if (!IsValid())
        return false;
    // The edges are given from the top left, with the right and bottom ones not included. They are
    // cut back to the picture first, and a rectangle with nothing left in it is refused.
    nLeft = nLeft < 0 ? 0 : nLeft;
    nTop = nTop < 0 ? 0 : nTop;
    nRight = nRight > m_nWidth ? m_nWidth : nRight;
    nBottom = nBottom > m_nHeight ? m_nHeight : nBottom;
    if (nLeft >= nRight || nTop >= nBottom)
        return false;
    CxImage out;
    // Top-down row t is stored row (height - 1 - t); the crop's bottom stored row is row nBottom - 1.
    int nBaseY = m_nHeight - nBottom;
    // With a height of 100, a top of 10 and a bottom of 30, nBaseY is 70: target row 0 reads
    // stored row 70, and row 19 reads row 89, which is row 10 from the top.
    if (!Remap(*this, out, nRight - nLeft, nBottom - nTop, [nLeft, nBaseY](int x, int y, int* sx, int* sy) {
            *sx = x + nLeft;
            *sy = y + nBaseY;
        }))
        return false;
    if (pDestination)
        *pDestination = std::move(out);
    else
        *this = std::move(out);
    return true;
}

bool CxImage::Resample(int nNewWidth, int nNewHeight, CxImage* pDestination)
{
    if (!IsValid() || nNewWidth <= 0 || nNewHeight <= 0)
        return false;
    CxImage out;
    // Kept in 64 bits because a coordinate times a side can exceed an int when both are near
    // 65535.
    long long w = m_nWidth;
    long long h = m_nHeight;
    // Takes the nearest source pixel by whole-number division, without averaging. Shrinking 8
    // columns to 3 keeps columns 0, 2 and 5; growing 4 to 8 ends at 7 * 4 / 8 = 3, so the last
    // source column is not passed.
    if (!Remap(*this, out, nNewWidth, nNewHeight,
               [w, h, nNewWidth, nNewHeight](int x, int y, int* sx, int* sy) {
                   *sx = static_cast<int>(x * w / nNewWidth);
                   *sy = static_cast<int>(y * h / nNewHeight);
               }))
        return false;
    if (pDestination)
        *pDestination = std::move(out);
    else
        *this = std::move(out);
    return true;
}

// Files ----------------------------------------------------------------------------------------

int CxImage::DetectFormat(const uint8_t* p, size_t n)
{
    // Each test checks the length before it reads the bytes, so short or empty data comes out as
    // unknown.
    if (n >= 2 && p[0] == 'B' && p[1] == 'M')
        return CXIMAGE_FORMAT_BMP;
    if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0)
        return CXIMAGE_FORMAT_PNG;
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return CXIMAGE_FORMAT_JPG;
    if (n >= 4 && ((p[0] == 'I' && p[1] == 'I' && p[2] == 42 && p[3] == 0) ||
                   (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && p[3] == 42)))
        return CXIMAGE_FORMAT_TIF;
    // A GIF is recognised by name only: DecodeBuffer has no decoder for it, and loading one fails.
    if (n >= 4 && std::memcmp(p, "GIF8", 4) == 0)
        return CXIMAGE_FORMAT_GIF;
    return CXIMAGE_FORMAT_UNKNOWN;
}

bool CxImage::Load(const char* pszPath, int nFormat)
{
    // The old image goes before the path is even looked at, so a failed load leaves an empty image
    // and not the previous one.
    Destroy();
    if (!pszPath)
        return false;
    FILE* pFile = std::fopen(pszPath, "rb");
    if (!pFile)
        return false;
    bool bOk = Decode(pFile, nFormat);
    std::fclose(pFile);
    return bOk;
}

bool CxImage::Decode(FILE* pFile, int nFormat)
{
    Destroy();
    if (!pFile)
        return false;
    std::vector<uint8_t> data;
    uint8_t aChunk[65536];
    size_t n;
    // Reads from the file's present position to its end and leaves the closing to the caller.
    while ((n = std::fread(aChunk, 1, sizeof aChunk, pFile)) > 0) {
        if (data.size() + n >= kMaxBytes)
            return false;
        data.insert(data.end(), aChunk, aChunk + n);
    }
    return DecodeBuffer(data, nFormat);
}

bool CxImage::DecodeBuffer(const std::vector<uint8_t>& data, int nFormat)
{
    // Runs one decoder and settles the outcome in one place: the type is recorded only on success,
    // and on failure a half-filled image is emptied before another format is tried.
    auto tryFormat = [this, &data](int f) {
        bool bOk = false;
        try {
            switch (f) {
            case CXIMAGE_FORMAT_BMP:
                bOk = DecodeBmp(data);
                break;
            case CXIMAGE_FORMAT_PNG:
                bOk = DecodePng(data);
                break;
            case CXIMAGE_FORMAT_JPG:
                bOk = DecodeJpeg(data);
                break;
            case CXIMAGE_FORMAT_TIF:
                bOk = DecodeTiff(data);
                break;
            default:
                break;
            }
        } catch (const std::bad_alloc&) {
            bOk = false; // a picture larger than the memory there is: not an image we can read
        }
        if (bOk)
            m_nType = f;
        else
            Destroy();
        return bOk;
    };
    // The format asked for is tried first. If it fails, the data's own first bytes decide, so a
    // PNG file named as a bitmap still loads.
    if (nFormat != CXIMAGE_FORMAT_UNKNOWN && tryFormat(nFormat))
        return true;
    int nDetected = DetectFormat(data.data(), data.size());
    // When detection gives the format that has just failed, it is not run a second time.
    return nDetected != nFormat && tryFormat(nDetected);
}

bool CxImage::DecodeBmp(const std::vector<uint8_t>& data)
{
    const uint8_t* p = data.data();
    size_t n = data.size();
    // 54 bytes are the 14 of the file header and the 40 of the smallest information header
    // accepted here; the fixed fields read below all lie within them.
    if (n < 54 || p[0] != 'B' || p[1] != 'M')
        return false;
    uint32_t nOffBits = ReadLe32(p + 10);
    uint32_t nHeaderSize = ReadLe32(p + 14);
    if (nHeaderSize < 40 || 14 + static_cast<size_t>(nHeaderSize) > n)
        return false;
    int nWidth = static_cast<int32_t>(ReadLe32(p + 18));
    int nHeight = static_cast<int32_t>(ReadLe32(p + 22));
    int nBpp = ReadLe16(p + 28);
    uint32_t nCompression = ReadLe32(p + 30);
    uint32_t nColors = ReadLe32(p + 46);
    int nXPelsPerMeter = static_cast<int32_t>(ReadLe32(p + 38));
    int nYPelsPerMeter = static_cast<int32_t>(ReadLe32(p + 42));
    // A negative height marks rows stored from the top down.
    bool bTopDown = nHeight < 0;
    // The smallest 32-bit number has no positive counterpart. It is left negative, and the size
    // check below turns it away.
    if (bTopDown && nHeight != INT32_MIN)
        nHeight = -nHeight;
    if (nCompression != 0 || nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide)
        return false; // only uncompressed bitmaps
    if (nBpp != 1 && nBpp != 4 && nBpp != 8 && nBpp != 24 && nBpp != 32)
        return false;
    // The file must hold every row before anything is allocated: a few header bytes must not make us
    // reserve memory for a picture that is not there.
    size_t nSourceRow = static_cast<size_t>(RowBytes(nWidth, nBpp));
    // The offset is compared first, as the subtraction would wrap round if the offset lay beyond
    // the end.
    if (nOffBits > n || nSourceRow * static_cast<size_t>(nHeight) > n - nOffBits)
        return false;
    // 32-bit pixels are stored at 24 bits; their fourth byte is dropped and not taken as alpha.
    int nStoredBpp = nBpp == 32 ? 24 : nBpp;
    if (!Allocate(nWidth, nHeight, nStoredBpp))
        return false;
    if (nBpp <= 8) {
        uint32_t nMax = 1u << nBpp;
        // A count of zero means a full palette, and one that is too large is cut to what the depth
        // can address.
        if (nColors == 0 || nColors > nMax)
            nColors = nMax;
        size_t nPalette = 14 + static_cast<size_t>(nHeaderSize);
        if (nPalette + nColors * 4 > n)
            return false;
        for (uint32_t i = 0; i < nColors; ++i) {
            const uint8_t* c = p + nPalette + i * 4;
            m_palette[i] = RGBQUAD{c[0], c[1], c[2], 0};
        }
        // Entries the file does not give become black in place of the grey ramp from Allocate.
        for (uint32_t i = nColors; i < nMax; ++i)
            m_palette[i] = RGBQUAD{0, 0, 0, 0};
    }
    for (int y = 0; y < nHeight; ++y) {
        int nStored = bTopDown ? nHeight - 1 - y : y;
        const uint8_t* pSource = p + nOffBits + nSourceRow * static_cast<size_t>(y);
        uint8_t* pTarget = GetBits(nStored);
        if (nBpp == 32) {
            for (int x = 0; x < nWidth; ++x)
                std::memcpy(pTarget + x * 3, pSource + x * 4, 3);
        } else {
            // Source and target rows have the same length here, since both come from RowBytes with
            // the same width and depth.
            std::memcpy(pTarget, pSource, static_cast<size_t>(m_nEffWidth));
        }
    }
    // Converts pixels per metre to pixels per inch with rounding: 11811 * 254 / 10000 = 299.9994
    // becomes 300. Without a positive value the present resolution stays.
    if (nXPelsPerMeter > 0)
        SetXDPI(static_cast<int>(nXPelsPerMeter * 254 / 10000.0 + 0.5));
    if (nYPelsPerMeter > 0)
        SetYDPI(static_cast<int>(nYPelsPerMeter * 254 / 10000.0 + 0.5));
    return true;
}

bool CxImage::DecodePng(const std::vector<uint8_t>& data)
{
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        return false;
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
    if (!pPng)
        return false;
    png_infop pInfo = png_create_info_struct(pPng);
    if (!pInfo) {
        png_destroy_read_struct(&pPng, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{data.data(), data.size(), 0};
    // libpng reports errors by longjmp, which skips destructors and leaves locals changed after setjmp
    // undefined: the row buffers live on the heap behind a pointer that is set before it and never changed.
    struct PngBuffers
    {
        std::vector<png_bytep> rows;
        std::vector<uint8_t> pixels;
    };
    const std::unique_ptr<PngBuffers> pBuffers = std::make_unique<PngBuffers>();
    std::vector<png_bytep>& rows = pBuffers->rows;
    std::vector<uint8_t>& pixels = pBuffers->pixels;
    // Errors of the libpng calls below come back here, and so do the png_error calls of this
    // method; the structures are freed in this one place. It must be set before the first read.
    if (setjmp(png_jmpbuf(pPng))) {
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        Destroy();
        return false;
    }
    png_set_read_fn(pPng, &reader, PngReadFromMemory);
    png_read_info(pPng, pInfo);
    png_uint_32 nWidth = png_get_image_width(pPng, pInfo);
    png_uint_32 nHeight = png_get_image_height(pPng, pInfo);
    int nDepth = png_get_bit_depth(pPng, pInfo);
    int nColorType = png_get_color_type(pPng, pInfo);
    if (nWidth == 0 || nHeight == 0 || nWidth > static_cast<png_uint_32>(kMaxSide) ||
        nHeight > static_cast<png_uint_32>(kMaxSide))
        png_error(pPng, "size");
    // Only the upper byte of a 16-bit sample is kept, as no depth here stores more than 8 bits a
    // channel.
    if (nDepth == 16)
        png_set_strip_16(pPng);

    int nBpp;
    bool bAlphaChannel = false;
    bool bTrnsPalette = false;
    if ((nColorType == PNG_COLOR_TYPE_GRAY || nColorType == PNG_COLOR_TYPE_PALETTE) && nDepth == 1 &&
        !png_get_valid(pPng, pInfo, PNG_INFO_tRNS)) {
        nBpp = 1; // bilevel scans stay one bit deep
    } else if (nColorType == PNG_COLOR_TYPE_PALETTE || nColorType == PNG_COLOR_TYPE_GRAY) {
        nBpp = 8;
        // Shallow samples get a byte each in two ways: greys are also stretched to 0 to 255 to
        // suit the grey palette, while palette indices keep their values, since they must still
        // point to the same entries.
        if (nDepth < 8) {
            if (nColorType == PNG_COLOR_TYPE_GRAY)
                png_set_expand_gray_1_2_4_to_8(pPng);
            else
                png_set_packing(pPng);
        }
        bTrnsPalette = png_get_valid(pPng, pInfo, PNG_INFO_tRNS) != 0;
    } else {
        nBpp = 24;
        if (nColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(pPng);
        if (png_get_valid(pPng, pInfo, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(pPng);
        // With alpha libpng delivers four bytes a pixel, whether the alpha is the file's own
        // channel or made from its transparent colour; the copy loop below depends on this flag to
        // step correctly.
        bAlphaChannel = (nColorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(pPng, pInfo, PNG_INFO_tRNS);
        png_set_bgr(pPng);
    }
    // Has to follow the transformations asked for above, because the row length read next already
    // includes them.
    png_read_update_info(pPng, pInfo);
    size_t nRowBytes = png_get_rowbytes(pPng, pInfo);
    if (nRowBytes * nHeight >= kMaxBytes)
        png_error(pPng, "size");
    pixels.assign(nRowBytes * nHeight, 0);
    rows.resize(nHeight);
    for (png_uint_32 y = 0; y < nHeight; ++y)
        rows[y] = pixels.data() + nRowBytes * y;
    // Reads the whole picture at once, so interlaced files, whose rows are completed over several
    // passes, need no handling of their own.
    png_read_image(pPng, rows.data());
    png_read_end(pPng, nullptr);

    // Also resets the palette to the grey ramp, which is what an 8-bit grey picture needs; the
    // palette of a colour file is filled in after it.
    if (!Allocate(static_cast<int>(nWidth), static_cast<int>(nHeight), nBpp))
        png_error(pPng, "memory");
    if (nColorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp pPalette = nullptr;
        int nColors = 0;
        png_get_PLTE(pPng, pInfo, &pPalette, &nColors);
        for (int i = 0; i < GetNumColors(); ++i)
            m_palette[static_cast<size_t>(i)] =
                i < nColors ? RGBQUAD{pPalette[i].blue, pPalette[i].green, pPalette[i].red, 255}
                            : RGBQUAD{0, 0, 0, 255};
        if (bTrnsPalette) {
            png_bytep pTrans = nullptr;
            int nTrans = 0;
            png_get_tRNS(pPng, pInfo, &pTrans, &nTrans, nullptr);
            // The file may give alpha for the first entries only; the others keep the 255 set
            // above. The first fully transparent entry becomes the transparent index.
            for (int i = 0; i < nTrans && i < 256; ++i) {
                m_palette[static_cast<size_t>(i)].rgbReserved = pTrans[i];
                if (pTrans[i] == 0 && m_nTransIndex < 0)
                    m_nTransIndex = i;
            }
            m_bAlphaPalette = true;
        } else {
            for (RGBQUAD& c : m_palette)
                c.rgbReserved = 0;
        }
    } else if (nColorType == PNG_COLOR_TYPE_GRAY && nBpp == 8 && bTrnsPalette) {
        png_color_16p pTransColor = nullptr;
        png_get_tRNS(pPng, pInfo, nullptr, nullptr, &pTransColor);
        if (pTransColor) {
            // The transparent grey is given in the file's own depth and has to be stretched like
            // the pixels: at 2 bits the factor is 255 / 3 = 85, so value 2 becomes 170. At 16 bits
            // the upper byte is taken.
            int nScale = nDepth < 8 ? 255 / ((1 << nDepth) - 1) : 1;
            int v = nDepth == 16 ? pTransColor->gray >> 8 : pTransColor->gray * nScale;
            m_nTransIndex = v & 0xFF;
        }
    }
    // PNG rows run top-down; ours bottom-up.
    int nCopy = static_cast<int>(
        nBpp == 24
            ? static_cast<size_t>(nWidth) * 3
            : (nRowBytes < static_cast<size_t>(m_nEffWidth) ? nRowBytes : static_cast<size_t>(m_nEffWidth)));
    // The plane has to exist before the loop, since AlphaSet ignores an image without one.
    if (bAlphaChannel)
        AlphaCreate();
    for (png_uint_32 y = 0; y < nHeight; ++y) {
        uint8_t* pTarget = GetBits(static_cast<int>(nHeight - 1 - y));
        const uint8_t* pSource = rows[y];
        if (nBpp == 24 && bAlphaChannel) {
            for (png_uint_32 x = 0; x < nWidth; ++x) {
                std::memcpy(pTarget + x * 3, pSource + x * 4, 3);
                AlphaSet(static_cast<int>(x), static_cast<int>(nHeight - 1 - y), pSource[x * 4 + 3]);
            }
        } else {
            std::memcpy(pTarget, pSource, static_cast<size_t>(nCopy));
        }
    }
    if (nBpp == 1 && nColorType == PNG_COLOR_TYPE_GRAY) {
        // PNG gray 1-bit: 0 black, 1 white, like our default palette.
        m_palette[0] = RGBQUAD{0, 0, 0, 0};
        m_palette[1] = RGBQUAD{255, 255, 255, 0};
    }
    png_uint_32 nResX = 0;
    png_uint_32 nResY = 0;
    int nUnit = 0;
    // Only a density per metre can be converted; a file that gives just the ratio of the sides
    // leaves the resolution as it was.
    if (png_get_pHYs(pPng, pInfo, &nResX, &nResY, &nUnit) && nUnit == PNG_RESOLUTION_METER) {
        SetXDPI(static_cast<int>(nResX * 0.0254 + 0.5));
        SetYDPI(static_cast<int>(nResY * 0.0254 + 0.5));
    }
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    return true;
}

bool CxImage::DecodeJpeg(const std::vector<uint8_t>& data)
{
    if (data.size() < 3)
        return false;
    jpeg_decompress_struct info;
    JpegError error;
    // The error handling must be in place before the decompressor is created, because creating it
    // can already fail.
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegErrorExit;
    error.mgr.emit_message = JpegSilence;
    std::vector<uint8_t> row;
    // Errors of the library land here. Cleaning up the decompressor and the partly filled image is
    // repeated at the early returns below, which do not pass this way.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        Destroy();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Even a blank page costs a few bits per 8 x 8 block; a header that promises far more pixels than the
    // data could ever fill is refused before the library reserves memory for them.
    if (static_cast<uint64_t>(info.image_width) * info.image_height > static_cast<uint64_t>(data.size()) * 4096 ||
        static_cast<uint64_t>(info.image_width) * info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        Destroy();
        return false;
    }
    // A grey file stays at one byte a pixel and uses the grey palette from Allocate; for others
    // RGB is asked of the library, and a colour space it cannot convert ends in the error branch.
    bool bGray = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = bGray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    int nWidth = static_cast<int>(info.output_width);
    int nHeight = static_cast<int>(info.output_height);
    if (!Allocate(nWidth, nHeight, bGray ? 8 : 24)) {
        jpeg_destroy_decompress(&info);
        Destroy();
        return false;
    }
    row.resize(static_cast<size_t>(nWidth) * info.output_components);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on; this is
        // also what ends the loop.
        int y = static_cast<int>(info.output_scanline);
        JSAMPROW pRow = row.data();
        jpeg_read_scanlines(&info, &pRow, 1);
        uint8_t* pTarget = GetBits(nHeight - 1 - y);
        if (bGray) {
            std::memcpy(pTarget, row.data(), static_cast<size_t>(nWidth));
        } else {
            for (int x = 0; x < nWidth; ++x) {
                // The library gives red, green, blue, while the storage wants blue first.
                pTarget[x * 3] = row[x * 3 + 2];
                pTarget[x * 3 + 1] = row[x * 3 + 1];
                pTarget[x * 3 + 2] = row[x * 3];
            }
        }
    }
    // Unit 1 is dots per inch and is taken as it is. Unit 2 is dots per centimetre: 118 * 2.54 =
    // 299.72 becomes 300. With another unit the numbers give only the shape of a pixel and are
    // left out.
    if (info.density_unit == 1 && info.X_density > 0) {
        SetXDPI(info.X_density);
        SetYDPI(info.Y_density);
    } else if (info.density_unit == 2 && info.X_density > 0) {
        SetXDPI(static_cast<int>(info.X_density * 2.54 + 0.5));
        SetYDPI(static_cast<int>(info.Y_density * 2.54 + 0.5));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool CxImage::DecodeTiff(const std::vector<uint8_t>& data)
{
    if (data.size() < 8)
        return false;
    // These handlers hold for the whole process and not just for this file: from here on libtiff
    // prints nothing, and failures show in the return values.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    MemoryReader reader{data.data(), data.size(), 0};
    // The "m" turns memory mapping off, so the library goes through TiffRead and TiffSeek.
    TIFF* pTiff = TIFFClientOpen("memory", "rm", &reader, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                                 TiffMap, TiffUnmap);
    if (!pTiff)
        return false;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint16_t nBits = 1;
    uint16_t nSamples = 1;
    uint16_t nPhotometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(pTiff, TIFFTAG_IMAGEWIDTH, &nWidth);
    TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &nHeight);
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_BITSPERSAMPLE, &nBits);
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_SAMPLESPERPIXEL, &nSamples);
    TIFFGetField(pTiff, TIFFTAG_PHOTOMETRIC, &nPhotometric);
    uint16_t nCompression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(pTiff, TIFFTAG_COMPRESSION, &nCompression);
    // Uncompressed pixels must all be in the file before memory is reserved for them.
    const uint64_t nStoredBytes = (static_cast<uint64_t>(nWidth) * nBits * nSamples + 7) / 8 * nHeight;
    bool bPlausible = nCompression != COMPRESSION_NONE || nStoredBytes <= data.size();
    // What the library reserves to decode one strip or tile must be in proportion to the image (at most 16
    // bytes a pixel: four samples of 32 bits): a damaged header (65535 samples a pixel, a tile far larger
    // than the page) would have it ask for gigabytes for a page of a few pixels.
    const uint64_t nPieceBytes = TIFFIsTiled(pTiff) ? static_cast<uint64_t>(TIFFTileSize64(pTiff))
                                                    : static_cast<uint64_t>(TIFFStripSize64(pTiff));
    // The floor of 1 MiB lets small pictures through whose strip is larger than the pixels need.
    const uint64_t nPieceLimit = std::max<uint64_t>(uint64_t{16} * nWidth * nHeight, uint64_t{1} << 20);
    bPlausible = bPlausible && nPieceBytes <= nPieceLimit;
    bool bOk = false;
    if (bPlausible && nWidth > 0 && nHeight > 0 && nWidth <= static_cast<uint32_t>(kMaxSide) &&
        nHeight <= static_cast<uint32_t>(kMaxSide)) {
        // A bilevel picture in tiles cannot be read by scanline, so it goes the 24-bit way below.
        bool bBilevel = nBits == 1 && nSamples == 1 && !TIFFIsTiled(pTiff) &&
                        (nPhotometric == PHOTOMETRIC_MINISWHITE || nPhotometric == PHOTOMETRIC_MINISBLACK);
        if (bBilevel && Allocate(static_cast<int>(nWidth), static_cast<int>(nHeight), 1)) {
            // Keep a bilevel scan one bit deep; the palette says which value is ink.
            tmsize_t nLine = TIFFScanlineSize(pTiff);
            std::vector<uint8_t> line(static_cast<size_t>(nLine > 0 ? nLine : 0));
            // The copy below takes (nWidth + 7) / 8 bytes from the line, so a shorter scanline is
            // refused.
            bOk = nLine >= static_cast<tmsize_t>((nWidth + 7) / 8);
            for (uint32_t y = 0; bOk && y < nHeight; ++y) {
                if (TIFFReadScanline(pTiff, line.data(), y, 0) < 0) {
                    bOk = false;
                    break;
                }
                std::memcpy(GetBits(static_cast<int>(nHeight - 1 - y)), line.data(), (nWidth + 7) / 8);
            }
            // In such a file 0 is white. Swapping the palette entries gives the right colours
            // without turning a single pixel bit.
            if (nPhotometric == PHOTOMETRIC_MINISWHITE) {
                m_palette[0] = RGBQUAD{255, 255, 255, 0};
                m_palette[1] = RGBQUAD{0, 0, 0, 0};
            }
        } else if (!bBilevel && Allocate(static_cast<int>(nWidth), static_cast<int>(nHeight), 24)) {
            std::vector<uint32_t> rgba(static_cast<size_t>(nWidth) * nHeight);
            // ORIENTATION_BOTLEFT gives the rows bottom-up, as we store them.
            bOk = TIFFReadRGBAImageOriented(pTiff, nWidth, nHeight, rgba.data(), ORIENTATION_BOTLEFT, 0) != 0;
            bool bAlpha = false;
            // Stops at the first pixel that is not opaque. A fully opaque picture gets no alpha
            // plane, which saves a byte a pixel.
            for (size_t i = 0; bOk && i < rgba.size() && !bAlpha; ++i)
                bAlpha = TIFFGetA(rgba[i]) != 255;
            if (bOk && bAlpha)
                AlphaCreate();
            for (uint32_t y = 0; bOk && y < nHeight; ++y) {
                uint8_t* pTarget = GetBits(static_cast<int>(y));
                for (uint32_t x = 0; x < nWidth; ++x) {
                    uint32_t v = rgba[static_cast<size_t>(y) * nWidth + x];
                    pTarget[x * 3] = static_cast<uint8_t>(TIFFGetB(v));
                    pTarget[x * 3 + 1] = static_cast<uint8_t>(TIFFGetG(v));
                    pTarget[x * 3 + 2] = static_cast<uint8_t>(TIFFGetR(v));
                    if (bAlpha)
                        AlphaSet(static_cast<int>(x), static_cast<int>(y), static_cast<uint8_t>(TIFFGetA(v)));
                }
            }
        }
        float fResX = 0;
        float fResY = 0;
        uint16_t nUnit = RESUNIT_INCH;
        TIFFGetFieldDefaulted(pTiff, TIFFTAG_RESOLUTIONUNIT, &nUnit);
        if (bOk && TIFFGetField(pTiff, TIFFTAG_XRESOLUTION, &fResX) &&
            TIFFGetField(pTiff, TIFFTAG_YRESOLUTION, &fResY)) {
            double dScale = nUnit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
            SetXDPI(static_cast<int>(fResX * dScale + 0.5));
            SetYDPI(static_cast<int>(fResY * dScale + 0.5));
        }
    }
    // The handle is closed before the result is judged, and a picture that failed part of the way
    // is emptied, so no half-read rows remain.
    TIFFClose(pTiff);
    if (!bOk)
        Destroy();
    return bOk;
}

bool CxImage::Save(const char* pszPath, int nFormat) const
{
    if (!IsValid() || !pszPath || (nFormat != CXIMAGE_FORMAT_BMP && nFormat != CXIMAGE_FORMAT_PNG))
        return false;
    FILE* pFile = std::fopen(pszPath, "wb");
    if (!pFile)
        return false;
    bool bOk = nFormat == CXIMAGE_FORMAT_BMP ? SaveBmp(pFile) : SavePng(pFile);
    // fclose stands first so that the file is closed whatever happened before. Its own result
    // counts as well, because buffered data may reach the disk only now.
    bOk = std::fclose(pFile) == 0 && bOk;
    // A file that was only partly written is removed; as opening it had already emptied any older
    // file of that name, nothing is left under the path.
    if (!bOk)
        std::remove(pszPath);
    return bOk;
}

bool CxImage::SaveBmp(FILE* pFile) const
{
    // Our storage is the bitmap's own: rows bottom-up, padded to 32 bits.
    std::vector<uint8_t> head;
    uint32_t nColors = m_nBpp <= 8 ? (1u << m_nBpp) : 0;
    // The pixels start after the two headers and the palette: byte 54 at 24 bits, 62 at 1 bit and
    // 1078 at 8 bits.
    uint32_t nOffBits = 14 + 40 + nColors * 4;
    uint32_t nImage = static_cast<uint32_t>(m_bits.size());
    head.push_back('B');
    head.push_back('M');
    PutLe32(head, nOffBits + nImage);
    PutLe32(head, 0);
    PutLe32(head, nOffBits);
    PutLe32(head, 40);
    PutLe32(head, static_cast<uint32_t>(m_nWidth));
    // A positive height announces rows from the bottom up, which is how m_bits is written below in
    // one piece.
    PutLe32(head, static_cast<uint32_t>(m_nHeight));
    PutLe16(head, 1);
    PutLe16(head, static_cast<uint16_t>(m_nBpp));
    PutLe32(head, 0);
    PutLe32(head, nImage);
    // Back to pixels per metre: 300 * 10000 / 254 gives 11811, which DecodeBmp rounds to 300
    // again.
    PutLe32(head, static_cast<uint32_t>(m_nXDpi * 10000 / 254));
    PutLe32(head, static_cast<uint32_t>(m_nYDpi * 10000 / 254));
    PutLe32(head, nColors);
    PutLe32(head, 0);
    for (uint32_t i = 0; i < nColors; ++i) {
        RGBQUAD c = GetPaletteColor(static_cast<int>(i));
        head.push_back(c.rgbBlue);
        head.push_back(c.rgbGreen);
        head.push_back(c.rgbRed);
        // The fourth byte of an entry is written as 0, so a palette's alpha is not saved, and
        // neither is the alpha plane.
        head.push_back(0);
    }
    return std::fwrite(head.data(), 1, head.size(), pFile) == head.size() &&
           std::fwrite(m_bits.data(), 1, m_bits.size(), pFile) == m_bits.size();
}

bool CxImage::SavePng(FILE* pFile) const
{
    png_structp pPng =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
    if (!pPng)
        return false;
    png_infop pInfo = png_create_info_struct(pPng);
    if (!pInfo) {
        png_destroy_write_struct(&pPng, nullptr);
        return false;
    }
    // Declared before the setjmp, so the vector is still destroyed in the normal way when an error
    // jumps back and the method returns.
    std::vector<png_color> palette;
    if (setjmp(png_jmpbuf(pPng))) {
        png_destroy_write_struct(&pPng, &pInfo);
        return false;
    }
    png_set_write_fn(pPng, pFile, PngWriteToFile, PngFlush);
    if (m_nBpp <= 8) {
        // Images up to 8 bits are written as palette pictures at their own depth, grey ones too,
        // so the pixel rows can go out unchanged.
        png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(m_nWidth), static_cast<png_uint_32>(m_nHeight),
                     m_nBpp, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        for (const RGBQUAD& c : m_palette)
            palette.push_back(png_color{c.rgbRed, c.rgbGreen, c.rgbBlue});
        png_set_PLTE(pPng, pInfo, palette.data(), static_cast<int>(palette.size()));
    } else {
        png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(m_nWidth), static_cast<png_uint_32>(m_nHeight), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
    }
    // Pixels per metre, rounded: 300 / 0.0254 gives 11811, which DecodePng turns back into 300.
    png_set_pHYs(pPng, pInfo, static_cast<png_uint_32>(m_nXDpi / 0.0254 + 0.5),
                 static_cast<png_uint_32>(m_nYDpi / 0.0254 + 0.5), PNG_RESOLUTION_METER);
    png_write_info(pPng, pInfo);
    // Tells libpng that the rows come with blue first; without it red and blue would be exchanged
    // in the file.
    if (m_nBpp == 24)
        png_set_bgr(pPng);
    // PNG starts with the top row, which is the last one stored. The padding at a row's end is not
    // written, as libpng takes just the bytes the width needs.
    for (int y = m_nHeight - 1; y >= 0; --y)
        png_write_row(pPng, const_cast<png_bytep>(GetBits(y)));
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return true;
}
