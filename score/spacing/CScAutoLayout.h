#pragma once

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

    // The stored force clamped to 200..750.
    static int GetLayoutForce();
    // Stores the value as given; reading clamps it.
    static void SetLayoutForce(int nForce);
    // Back to 400 (also the score model's process reset).
    static void ResetLayoutForce();
};
