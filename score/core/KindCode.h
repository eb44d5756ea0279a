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

// The kind codes the object core itself tests.
namespace ScKind {
constexpr int kObjectList = MakeKindCode("ObjL");
constexpr int kAlias = MakeKindCode("ObjA");
constexpr int kScore = MakeKindCode("SDOC");
constexpr int kPartScore = MakeKindCode("PSdo");
constexpr int kPage = MakeKindCode("PAGE");
constexpr int kBar = MakeKindCode("BAR ");
constexpr int kGuideBar = MakeKindCode("GBAR");
constexpr int kGuideStaff = MakeKindCode("GSTA");
constexpr int kSystemStaff = MakeKindCode("BLST");
constexpr int kSystem = MakeKindCode("NSYS");
constexpr int kOssiaSystem = MakeKindCode("OSYS");
constexpr int kTimeSlice = MakeKindCode("TiSl");
constexpr int kStem = MakeKindCode("STEM");
constexpr int kRest = MakeKindCode("REST");
constexpr int kNoteHead = MakeKindCode("NHED");
constexpr int kNoteMark = MakeKindCode("Atic");
constexpr int kTuplet = MakeKindCode("TUPL");
constexpr int kBeam = MakeKindCode("BEAM");
constexpr int kTremolo = MakeKindCode("TRMO");
constexpr int kTie = MakeKindCode("TIE ");
constexpr int kSlur = MakeKindCode("SLUR");
constexpr int kMultiFermata = MakeKindCode("MFER");
constexpr int kKeySign = MakeKindCode("KEYS");
constexpr int kClef = MakeKindCode("CLEF");
constexpr int kLyric = MakeKindCode("LYRI");
constexpr int kMultiNodeList = MakeKindCode("MUND");
constexpr int kStaff = MakeKindCode("STAI");
constexpr int kPartList = MakeKindCode("INSL");
constexpr int kPart = MakeKindCode("INST");
constexpr int kBarList = MakeKindCode("BARS");
constexpr int kDefPartScoreList = MakeKindCode("PSCD");
constexpr int kUsrPartScoreList = MakeKindCode("PSCU");
} // namespace ScKind
