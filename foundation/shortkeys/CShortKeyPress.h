#pragma once

// Which keyboard modifiers choose which variant of a pointer interaction: one pure rule per interaction
// kind, so that views, the selection and the score objects never test modifier bits themselves.
//
// The flags are a Qt keyboard-modifier word (Shift 0x02000000, Ctrl 0x04000000, Alt 0x08000000) plus bit 0,
// which no Qt modifier uses and which callers set for the bar's second variant; every other bit is ignored.
class CShortKeyPress
{
public:
    static constexpr int kShift = 0x02000000;
    static constexpr int kControl = 0x04000000;
    static constexpr int kAlt = 0x08000000;
    static constexpr int kBit0 = 0x1;

    // Interaction kinds the score asks for.
    enum Kind
    {
        kAxisLockDrag = 13,
        kPieceAloneDrag = 15,
        kNoteMarkMouseDown = 18,
        kPlaceFirstVariant = 23,
        kPlaceSecondVariant = 24,
        kHeadAlone = 25,
    };

    // Whether the flags fit the rule of the interaction kind (0 to 25); false for any other kind.
    static bool CheckModifierKind(int modifiers, int kind);
};
