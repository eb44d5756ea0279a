#pragma once

#include <QString>

// Two kinds of four-character codes travel through the score model as int32 and must never be mixed up:
//
// - A kind code ("BAR ", "SDOC") names the class of a score object. Its bytes in memory order are the four
//   characters in reading order, so 'B' is the lowest byte of "BAR " (42 41 52 20). Streams store those four
//   bytes as they lie in memory.
// - An action, attribute or command code ("SetC", "ABar", "OSel") holds its first character in the most
//   significant byte. Such codes never reach a file.

constexpr int MakeKindCode(const char (&text)[5])
{
    return static_cast<int>(static_cast<unsigned>(static_cast<unsigned char>(text[0])) |
                            static_cast<unsigned>(static_cast<unsigned char>(text[1])) << 8 |
                            static_cast<unsigned>(static_cast<unsigned char>(text[2])) << 16 |
                            static_cast<unsigned>(static_cast<unsigned char>(text[3])) << 24);
}

constexpr int MakeActionCode(const char (&text)[5])
{
    return static_cast<int>(static_cast<unsigned>(static_cast<unsigned char>(text[0])) << 24 |
                            static_cast<unsigned>(static_cast<unsigned char>(text[1])) << 16 |
                            static_cast<unsigned>(static_cast<unsigned char>(text[2])) << 8 |
                            static_cast<unsigned>(static_cast<unsigned char>(text[3])));
}

// The four characters of a kind code in reading order, for messages and test output.
inline QString KindCodeText(int kind)
{
    const unsigned value = static_cast<unsigned>(kind);
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QChar(static_cast<char>((value >> (8 * i)) & 0xFF));
    return text;
}

// Every kind code of the score model, named after its class (score/core/ObjectKinds.inc holds the list).
namespace ScKind {
#define SC_KIND_CLASS(constant, code, cls, nameEntry) constexpr int constant = MakeKindCode(code);
#define SC_KIND_RESERVED(constant, code, cls, nameEntry) constexpr int constant = MakeKindCode(code);
#define SC_KIND_CODE(constant, code) constexpr int constant = MakeKindCode(code);
#include "score/core/ObjectKinds.inc"

// Kinds of the class registry, reserved ones included.
constexpr int kRegisteredCount = 0
#define SC_KIND_CLASS(constant, code, cls, nameEntry) +1
#define SC_KIND_RESERVED(constant, code, cls, nameEntry) +1
#include "score/core/ObjectKinds.inc"
    ;
} // namespace ScKind
