#pragma once

// The process-wide default widths of ties and slurs, four 16-bit entries (index 0 to 3, from short curves to
// extra-long ones). The editor environment file reads and writes them; the score model draws with them.
class DefaultTieSlurWidths
{
public:
    static constexpr int kCount = 4;

    // 0 for an index outside 0..3.
    static short Get(int index);
    // Ignored for an index outside 0..3.
    static void Set(int index, short width);
    // Back to the built-in widths.
    static void Reset();
    static short GetBuiltIn(int index);
};
