#pragma once

#include "musicxml/tree/MxElement.h"

#include <QString>

#include <vector>

// The values of one direction of a measure, collected while its elements are walked, for the import to turn
// into texts, tempo marks, jump marks and pedal signs when the direction ends. Absent attributes give the
// defaults below; numbers are read the way C reads them (leading digits, a fraction dropped).
namespace MxImport {

// One beat unit of a metronome mark: "quarter" with its dots.
struct MxBeat
{
    QString unit;
    int dots = 0;
};

// A metronome mark: its beat units, beats per minute and how it is shown.
class MxMetronomeVisitor : public MxVisitor
{
public:
    void Enter(const MxElement& element) override;
    void Leave(const MxElement& element) override;

    // The completed beat units, in document order ("quarter" = "half" gives two).
    std::vector<MxBeat> fBeats;

    QString GetParentheses() const { return fParentheses; }
    QString GetLabel() const { return fLabel; }
    QString getFontName() const { return fFontFamily; }
    // The mark's weight ("bold"): the style its texts take.
    QString getFontStyle() const { return fFontWeight; }
    int getDefaultY() const { return fDefaultY; }
    int getRelativeX() const { return fRelativeX; }
    int getFontSize() const { return fFontSize; }
    int GetPerMinute() const { return fPerMinute; }

protected:
    void ResetMetronome();

private:
    void EndBeat();

    MxBeat fCurrentBeat;
    int fPerMinute = 0;
    QString fParentheses;
    QString fLabel;
    int fDefaultY = 0;
    int fRelativeX = 0;
    QString fFontFamily;
    int fFontSize = 0;
    QString fFontWeight;
};

// A direction: its placement, offset and staff, the words with their font and position, the positions of its
// dynamics and wedges, and what its sound element asks for (a tempo, a jump). Positions are those of the last
// words, dynamics or wedge read.
class MxDirectionVisitor : public MxMetronomeVisitor
{
public:
    // Jump kinds a sound element names.
    static constexpr int kNoJump = -1;
    static constexpr int kSoundDaCapo = 2;
    static constexpr int kSoundDalSegno = 3;
    static constexpr int kSoundFine = 4;
    static constexpr int kSoundCoda = 7;
    static constexpr int kSoundToCoda = 8;
    static constexpr int kSoundSegno = 9;

    void Enter(const MxElement& element) override;

    bool inDirection() const { return fInDirection; }
    // The words of the direction-type, its runs joined, without the spaces around the whole.
    QString getDirectionWords() const { return fWords.trimmed(); }
    QString getDirectionPlacement() const { return fPlacement; }
    int getDirectionOffset() const { return fOffset; }
    int getStaffNo() const { return fStaffNo; }
    int getTempo() const { return fTempo; }
    int getDefaultY() const { return fDirDefaultY; }
    int getDefaultX() const { return fDefaultX; }
    int getRelativeX() const { return fDirRelativeX; }
    int getFontSize() const { return fDirFontSize; }
    // The words' size as the file gives it, a fraction of a point kept.
    double getFontPoints() const { return fDirFontPoints; }
    // The words' vertical alignment: "top" sets their top, not their baseline, at default-y.
    QString getVAlign() const { return fDirVAlign; }
    QString getFontName() const { return fDirFontFamily; }
    QString getFontStyle() const { return fFontStyle; }
    int getCodaType() const { return fCodaType; }

private:
    void ResetDirection();

    bool fInDirection = false;
    QString fWords;
    int fWordsRuns = 0; // words elements met in the current direction-type
    QString fPlacement = QStringLiteral("above");
    int fOffset = 0;
    int fStaffNo = 1;
    int fTempo = 0;
    int fDirDefaultY = 0;
    int fDefaultX = 0;
    int fDirRelativeX = 0;
    double fDirFontPoints = 0.0;
    QString fDirVAlign;
    int fDirFontSize = 0;
    QString fDirFontFamily;
    QString fFontStyle;
    int fCodaType = kNoJump;
};

} // namespace MxImport
