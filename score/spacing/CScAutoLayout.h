#pragma once

class CScSystem;

// The automatic layout of systems: how many bars a system holds and how its width is shared among them.
// Its one piece of state is the layout force, the force at which a system is taken to be comfortably full:
// a process-wide value of the GUI thread (default 400) that part-score extraction lowers to 300 so that part
// scores take more bars per system.
class CScAutoLayout
{
public:
    static constexpr int kDefaultLayoutForce = 400;
    static constexpr int kMinLayoutForce = 200;
    static constexpr int kMaxLayoutForce = 750;

    CScAutoLayout() = delete;

    // Sets the system's first bar, decides its bar count, relinks its bars and shares its width among them.
    static void LayoutSystem(CScSystem* system, bool fillByWidth, bool widthsMayChange, int firstBar);
    // Decides and sets the bar count: the present one (or the view bar count) without fill by width; else by
    // the columns' ideal widths (plain mode) or by the force that would stretch the trial system to its width
    // (spring mode). Break marks cut the system; a multi-bar rest at its end stays whole.
    static void FillSystem(CScSystem* system, bool fillByWidth);
    // Sets every column's width (its head and tail plus a share of the rest) so that the visible columns fill
    // the system exactly, places the slices (spring mode) and writes the bars' x.
    static void JustifySystem(CScSystem* system, bool widthsMayChange);
    // The width of the leading (trailing) attributes bar barNo would get at the start (end) of a system or
    // inside one. Measurements only: nothing is recorded and no system changes.
    static int MeasureBarHead(CScSystem* system, int barNo, bool atSystemStart);
    static int MeasureBarTail(CScSystem* system, int barNo, bool atSystemEnd);

    // The stored force clamped to 200..750.
    static int GetLayoutForce();
    // Stores the value as given; reading clamps it.
    static void SetLayoutForce(int nForce);
    // Back to 400 (also the score model's process reset).
    static void ResetLayoutForce();
};
