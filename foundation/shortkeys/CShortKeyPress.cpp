/*
 * Decides whether modifier flags fit an interaction kind: the kind picks a rule from a table, and
 * the rule is tested against four booleans taken from the flags. Each rule is exact, so a tested
 * flag that it does not allow must be clear: Ctrl with Shift fails a kCtrlOnly kind.
 */
#include "foundation/shortkeys/CShortKeyPress.h"

namespace {

enum Rule
{
    kNone,
    kCtrlAlt,
    kAltOnly,
    kAltShift,
    kCtrlOnly,
    kShiftOrCtrl,
    kBit0Only,
    kBit0Shift,
};

// The rule of each interaction kind 0 to 25.
constexpr Rule kRuleOfKind[26] = {
    kNone,        kCtrlAlt,   kShiftOrCtrl, kCtrlAlt,     kAltOnly,     kAltOnly,   kAltShift,
    kShiftOrCtrl, kAltShift,  kAltShift,    kAltOnly,     kBit0Only,    kBit0Shift, kShiftOrCtrl,
    kCtrlOnly,    kCtrlOnly,  kCtrlOnly,    kShiftOrCtrl, kShiftOrCtrl, kCtrlOnly,  kCtrlOnly,
    kCtrlOnly,    kBit0Shift, kCtrlOnly,    kBit0Shift,   kCtrlOnly,
};

} // namespace

bool CShortKeyPress::CheckModifierKind(int modifiers, int kind)
{
    // Guards the table index below, so the upper bound has to follow the table's size.
    if (kind < 0 || kind > 25)
        return false;
    const bool shift = (modifiers & kShift) != 0;
    const bool ctrl = (modifiers & kControl) != 0;
    const bool alt = (modifiers & kAlt) != 0;
    const bool bit0 = (modifiers & kBit0) != 0;
    switch (kRuleOfKind[kind]) {
    case kNone:
        return !shift && !ctrl && !alt && !bit0;
    case kCtrlAlt:
        return ctrl && alt && !shift && !bit0;
    case kAltOnly:
        return alt && !shift && !ctrl && !bit0;
    case kAltShift:
        return alt && shift && !ctrl && !bit0;
    case kCtrlOnly:
        return ctrl && !shift && !alt && !bit0;
    case kShiftOrCtrl:
        // Exactly one of the two: for kind 13, Shift alone or Ctrl alone fits, while both together
        // or neither fail.
        return (shift != ctrl) && !alt && !bit0;
    case kBit0Only:
        return bit0 && !shift && !ctrl && !alt;
    case kBit0Shift:
        return bit0 && shift && !ctrl && !alt;
    }
    return false;
}
