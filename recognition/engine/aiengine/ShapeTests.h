#pragma once

// Two shape tests on single pieces by plain pixel counts. Arpeggios: tall, narrow pieces whose row
// widths keep changing (a wavy line) go into the page's arpeggio list, which the result-to-score
// builder reads; duplicates are dropped at stage 99. Hairpins: for each long, moderately tall piece
// left after the staff lines were removed, whether its ink spreads wider on the left or on the
// right; the interpretation turns the decided ones into the staff's hairpins.
//
// Sizes are hundredths of the page's staff space (ScaleByStaffSpace). Recognition worker thread.

#include <cstdint>
#include <vector>

class CxImage;

// A piece as one byte per pixel, row by row (0 ink, 1 background), with its page box (inclusive).
struct BytePiece
{
    std::vector<uint8_t> pixels;
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    int nWidth = 0, nHeight = 0;
};

// Byte piece of page image piece nIndex; empty (width 0) for an index out of range or a piece
// without bits.
BytePiece MakeBytePiece(int nIndex);
// Ink pixels per row.
std::vector<int> GetRowProfile(const BytePiece& piece);
// Appends (left, top, height) to the page's arpeggio list when the piece looks like an arpeggio and
// the list has room left.
void TestArpeggioPiece(const BytePiece& piece);
// Before the other symbols are read: the arpeggio list gets room for every image piece and bitmap
// piece of the page, and every image piece is tested.
void FindArpeggios();
// Keeps an arpeggio only when no later one stands in the same column (within a pixel) and overlaps
// it vertically.
void RemoveDuplicateArpeggios();

// Hairpin candidates (stage 52 to the end of the page) ------------------------------------------
constexpr uint8_t kHairpinWiderLeft = 0;  // closing
constexpr uint8_t kHairpinWiderRight = 1; // opening
constexpr uint8_t kHairpinUndecided = 99;

struct HairpinCandidate
{
    int32_t nLeft, nTop, nRight, nBottom; // page pixels, inclusive
    uint8_t nKind;
};
extern thread_local HairpinCandidate* gpstHairpinCandidate;
extern thread_local int gnHairpinCandidateNum;

// The direction of a piece's ink hull: per column the pixels from the first to the last ink pixel,
// counted in the left and the right half.
uint8_t HairpinDirection(const CxImage& image);
// Stage 52, after the staff lines are removed: one candidate per long, moderately tall bitmap piece.
void AnalyseHairpinPieces();
void FreeHairpinCandidates();
