#pragma once

// What the builder reads of the engine besides the result tree. The engine puts its tables back to their
// start after every page (RecognizePage.h), so its staff table, page bitmap, brace and bracket findings and
// staff connections cannot be asked for while the page is built; the caller hands over what it kept of them
// here. Every member may be empty: the steps that need one then skip what it would have given (no groups, no
// ink box).
//
// Units: page pixels are rows and columns of the page image the engine was given; result units are the
// tree's (1/16 of the page's typical staff space, see ResultTree.h).

#include "platform/imaging/CxImage.h"
#include "recognition/engine/RecognizePage.h"

#include <QImage>
#include <QVector>

// A staff connection the engine recorded for a system: a brace or bracket and whether the bar lines of the
// range run through. Stave indexes are within the system, top = 0.
struct SemStaffConnection
{
    int nSystem = 0;
    int nBracketKind = 0; // 1 brace, 2 bracket, 3 double bracket, 0 none
    int nBarlineFlag = 0; // greater than 0: the bar lines of the range are joined
    int nFirstStave = 0;
    int nLastStave = 0;
};

// The engine's finding between two neighbouring page staves (a directly above b).
struct SemStaffPairLink
{
    int nStaffA = 0; // page staff indexes
    int nStaffB = 0;
    int nBracket = 0; // 1 brace, 2 bracket, 3 double bracket, 0 none
    bool bBarlineJoined = false;
};

// A bitmap piece left for classification: its top-left corner in page pixels and its one-bit image (palette
// index 0 black), stored top row first.
struct SemBitmapPiece
{
    int x = 0;
    int y = 0;
    CxImage image;
};

// A word the engine read inside one of its text areas: the box in page pixels (left-top point, exclusive
// right-bottom point) and the Latin-1 text.
struct SemTextFragment
{
    int nArea = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    QByteArray text;
};

// A triplet number the special-symbol detector saw: its number and its box in page pixels (inclusive).
struct SemTripletCandidate
{
    int nNumber = 3;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool bRead =
        false; // the number is a digit the engine's text pass read, not a 3 for a piece of a digit's size
};

// An image piece shaped like an arpeggio line: its top-left corner and height in page pixels.
struct SemArpeggioCandidate
{
    int x = 0;
    int y = 0;
    int nHeight = 0;
};

class SemPageServices
{
public:
    // The page's bitmap pieces, text fragments (in area order), triplet candidates and arpeggio candidates.
    QVector<SemBitmapPiece> pieces;
    QVector<SemTextFragment> textFragments;
    QVector<SemTripletCandidate> tripletCandidates;
    QVector<SemArpeggioCandidate> arpeggioCandidates;

    RecognizedStaffData staffData;
    // The page image as the engine saw it; a pixel darker than mid-grey is ink. May be null.
    QImage pageBitmap;
    QVector<SemStaffConnection> staffConnections;
    QVector<SemStaffPairLink> pairLinks;

    // Staff table of the page.
    int GetSystemStaffCount(int nSystem) const;
    // Page staff index of staff k of the system, -1 when there is none.
    int GetSystemStaff(int nSystem, int k) const;
    int GetStaffLeft(int nStaff) const;
    int GetStaffRight(int nStaff) const; // exclusive
    // y (page pixels) of line 0..4 of the staff at column x; 0 for an unknown staff.
    int GetStaffLineY(int nStaff, int nLine, int x) const;
    bool IsOneLineStaff(int nStaff) const;
    // n hundredths of the page's typical staff space, pixels.
    int ScaleByStaffSpace(int nHundredths) const;

    // Neighbour findings: 1 brace, 2 bracket, 3 double bracket, 0 none; out-of-table staves give 0 / false.
    int GetStaffPairBracket(int nStaffA, int nStaffB) const;
    bool AreStavesBarlineJoined(int nStaffA, int nStaffB) const;

    // Page bitmap.
    int GetPageWidth() const { return pageBitmap.width(); }
    int GetPageHeight() const { return pageBitmap.height(); }
    // 1 for ink at (row, column); 0 outside the page.
    int GetPagePixel(int nRow, int nColumn) const;
    // The first and last ink columns of the row within [nFrom, nTo) (clipped to the page); false when it has
    // none. Ink boxes are searched row by row through this rather than pixel by pixel.
    bool FindInkInRow(int nRow, int nFrom, int nTo, int* pFirst, int* pLast) const;

    // A staff point of the tree (staff row: 32 at the middle line, 16 per staff space; staff column: result
    // units from the staff's left end) as a page pixel. False for an unknown staff.
    bool StaffPointToPagePixel(int nStaff, int nRow, int nColumn, int* pY, int* pX) const;

private:
    const RecognizedStaff* Staff(int nStaff) const;
};
