/*
 * Checks that column symbols and their staff aliases survive being written to a stream and read
 * back. Some tests send the fixture's whole score through RoundTrip into a second score and look
 * there for symbols, values and alias links. Others take one object's own property bytes from
 * OwnProperties, cut, patch or extend them, and feed them to ReadProperties under a chosen stream
 * version. That second path covers damaged values and older forms, which the current writer does
 * not produce. Aliases are tied to their symbols only after reading, so several tests call
 * LinkAliasesAfterRead themselves.
 */
#include "GuideSymbolsFixture.h"

#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGraphicLongRest.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/fonts/CScScoreFontCode.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/texts/CMTE_Property.h"

#include <utility>

namespace {

using GuideSymbolStreamTest = GuideSymbolsTest;

// Walks the column's chain of sub-objects and keeps those the cast accepts, so the result is in
// chain order and also holds classes derived from Symbol. The pointers stay owned by the column.
// Check the size before indexing, as the list is empty when nothing matches.
template <typename Symbol> QVector<Symbol*> SymbolsOf(CScGuideBar* column)
{
    QVector<Symbol*> found;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* symbol = qobject_cast<Symbol*>(sub))
            found.append(symbol);
    }
    return found;
}

// Returns the bar's alias, or null when it has none. A second alias is reported with EXPECT
// because ASSERT cannot be used in a function that returns a value; the walk then goes on and the
// last alias found is returned.
CScGuideMsgAlias* OnlyAliasIn(CScBar* bar)
{
    CScGuideMsgAlias* found = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
            EXPECT_EQ(found, nullptr) << "a second alias in the bar";
            found = alias;
        }
    }
    return found;
}

TEST_F(GuideSymbolStreamTest, AColumnOfTwoSymbolsComesBackWithEveryAliasLinkedAlsoAfterADeletion)
{
    auto* first = Add<CScRehearsalMark>(5);
    first->SetText(QStringLiteral("Q"), false);
    auto* tempo = Add<CScTempoMsg>(5);
    tempo->SetPlayValue(132);
    // Staves 0 and 2 show column symbols in this fixture and staff 1 does not, which is why the
    // loop below visits 0 and 2 and the last check expects staff 1 to be bare.
    ASSERT_EQ(AliasStaves(tempo, 5), (QVector<int>{0, 2}));
    // The deleted symbol took number 0; the tempo mark is numbered 0 when written.
    first->Delete(false);

    CScScore back;
    RoundTrip(&back);
    auto* column = back.GetPartList()->GetGuideStaff()->GetGuideBarAt(5);
    ASSERT_EQ(SymbolsOf<CScTempoMsg>(column).size(), 1);
    EXPECT_TRUE(SymbolsOf<CScRehearsalMark>(column).isEmpty());
    CScTempoMsg* read = SymbolsOf<CScTempoMsg>(column)[0];
    EXPECT_EQ(read->GetPlayValue(), 132);
    // Comparing with the very object found in the column shows that the link leads to the tempo
    // mark that was read, not merely that some link exists. OnlyAliasIn also reports an alias left
    // over from the deleted rehearsal mark.
    for (int s : {0, 2}) {
        CScGuideMsgAlias* alias = OnlyAliasIn(back.GetStaffAt(s)->GetBarAt(5));
        ASSERT_NE(alias, nullptr) << "staff " << s;
        EXPECT_EQ(alias->GetOriginalMsg(), read);
    }
    EXPECT_EQ(OnlyAliasIn(back.GetStaffAt(1)->GetBarAt(5)), nullptr);
}

TEST_F(GuideSymbolStreamTest, TwoSymbolsOfOneColumnEachFindTheirOwnAliases)
{
    // Both symbols go into column 2, so each staff that shows them holds two aliases in the same
    // bar. A link made by column alone could not tell them apart; each symbol has to find one of
    // its own.
    auto* mark = Add<CScRehearsalMark>(2);
    mark->SetText(QStringLiteral("A"), false);
    auto* tempo = Add<CScTempoMsg>(2);
    tempo->SetPlayValue(90);
    CScScore back;
    RoundTrip(&back);
    auto* column = back.GetPartList()->GetGuideStaff()->GetGuideBarAt(2);
    ASSERT_EQ(SymbolsOf<CScRehearsalMark>(column).size(), 1);
    ASSERT_EQ(SymbolsOf<CScTempoMsg>(column).size(), 1);
    for (int s : {0, 2}) {
        CScBar* bar = back.GetStaffAt(s)->GetBarAt(2);
        EXPECT_NE(SymbolsOf<CScRehearsalMark>(column)[0]->FindAliasIn(bar), nullptr);
        EXPECT_NE(SymbolsOf<CScTempoMsg>(column)[0]->FindAliasIn(bar), nullptr);
    }
}

TEST_F(GuideSymbolStreamTest, AnAliasWhoseSymbolIsGoneIsKeptDrawsNothingAndWritesMinusOne)
{
    // The alias is built by hand and never given a symbol, in a bar of staff 1, where Add places
    // none. It is therefore the only alias in that bar after reading.
    auto* orphan = new CScGuideMsgAlias(Bar(1, 3));
    Bar(1, 3)->AddSubObject(orphan);
    const QByteArray own = OwnProperties(orphan);
    ASSERT_GE(own.size(), 5);
    // The first byte is the tag, the next four are -1 as a little-endian 32-bit number, the stored
    // form of having no symbol.
    EXPECT_EQ(kit::Hex(own.left(5)), "32 FF FF FF FF");

    CScScore back;
    RoundTrip(&back);
    CScGuideMsgAlias* read = OnlyAliasIn(back.GetStaffAt(1)->GetBarAt(3));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOriginalMsg(), nullptr);
    // With no symbol to ask, the alias must still answer drawing and hit queries: an empty
    // rectangle and -1 for no part hit. The last check writes it again, so the missing link does
    // not turn into a number on a second save.
    EXPECT_TRUE(read->GetBoundRect().IsRectEmpty());
    QPoint at(0, 0);
    EXPECT_EQ(read->HitPart(nullptr, &at), -1);
    EXPECT_EQ(kit::Hex(OwnProperties(read).left(5)), "32 FF FF FF FF");
}

TEST_F(GuideSymbolStreamTest, AMultiBarRestKeepsItsCountsWidthAndFont)
{
    Column(3)->MakeLongRest(4, true);
    CScLongRest* rest = Column(3)->GetLongRest();
    ASSERT_NE(rest, nullptr);
    // The merged count of 6 differs from the bar count of 4 on purpose: if the reader mixed up the
    // two counts, both checks below would fail.
    rest->SetMergedBarCount(6);
    rest->SetBarWidthPercent(70);
    rest->SetFontName(CMString("Liberation Serif"));
    rest->SetFontSize(15);
    rest->SetFontStyle(2);
    rest->SetSymbolZoom(90);
    CScScore back;
    RoundTrip(&back);
    auto* read = back.GetPartList()->GetGuideStaff()->GetGuideBarAt(3)->GetLongRest();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetBarCount(), 4);
    EXPECT_EQ(read->GetMergedBarCount(), 6);
    EXPECT_EQ(read->GetBarWidthPercent(), 70);
    EXPECT_EQ(read->GetFontName(), CMString("Liberation Serif"));
    EXPECT_EQ(read->GetFontSize(), 15);
    EXPECT_EQ(read->GetFontStyle(), 2);
    EXPECT_EQ(read->GetSizePercent(), 90);
    // Every staff shows the rest, so every staff's bar links its alias again.
    for (int s = 0; s < 3; ++s)
        EXPECT_NE(read->FindAliasIn(back.GetStaffAt(s)->GetBarAt(3)), nullptr) << "staff " << s;
}

// A drawn multi-bar rest of an earlier editor's document lives in one bar: it reads, keeps its values and is
// written again, so a second save still holds it.
TEST_F(GuideSymbolStreamTest, ADrawnMultiBarRestInABarComesBackAndIsWrittenAgain)
{
    CScBar* bar = score.GetStaffAt(1)->GetBarAt(2);
    // Made through the class table by its kind code, the way a reader has to make it, so the test
    // also depends on that code being registered for this class. A null result stops the test
    // before the pointer is used.
    auto* drawn = qobject_cast<CScGraphicLongRest*>(VRObjectClassTable::CreateObject(MakeKindCode("GPLR"), bar));
    ASSERT_NE(drawn, nullptr);
    drawn->SetBarCount(7);
    drawn->SetBarWidthPercent(60);
    bar->AddSubObject(drawn);
    CScScore back;
    RoundTrip(&back);
    CScGraphicLongRest* read = nullptr;
    for (CScObject* sub = back.GetStaffAt(1)->GetBarAt(2)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        read = read ? read : qobject_cast<CScGraphicLongRest*>(sub);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetObjectKind(), MakeKindCode("GPLR"));
    EXPECT_EQ(read->GetBarCount(), 7);
    EXPECT_EQ(read->GetBarWidthPercent(), 60);
    // Clone gives null for this class, so code that copies bar contents has to expect null here
    // and not add the result blindly.
    EXPECT_EQ(read->Clone(nullptr), nullptr) << "never pasted";
}

// The property window's size reaches the rest through its alias; the font record too.
TEST_F(GuideSymbolStreamTest, AMultiBarRestTakesTheSizeAndFontItsAliasIsGiven)
{
    Column(3)->MakeLongRest(4, true);
    CScLongRest* rest = Column(3)->GetLongRest();
    ASSERT_NE(rest, nullptr);
    // The size is set on the alias and then read from the rest, so the call has to be passed on to
    // the symbol. 140 differs from the 100 a fresh rest writes, so an ignored call would show.
    CScObject* alias = rest->FindAliasIn(score.GetStaffAt(0)->GetBarAt(3));
    ASSERT_NE(alias, nullptr);
    short size = 140;
    alias->SetAttribute(MakeActionCode("SymZ"), 0, &size);
    EXPECT_EQ(rest->GetSizePercent(), 140);
    CMTE_Property font;
    font.SetFontName(CMString("DejaVu Serif"));
    font.SetFontSize(18);
    font.SetFontStyle(2);
    // The font record goes to the rest directly, unlike the size above. One record carries name,
    // size and style together, and all three have to arrive.
    rest->SetAttribute(MakeActionCode("FtUp"), 0, &font);
    EXPECT_EQ(rest->GetFontName(), CMString("DejaVu Serif"));
    EXPECT_EQ(rest->GetFontSize(), 18);
    EXPECT_EQ(rest->GetFontStyle(), 2);
}

// Rests of the version that numbered in the music font take that font's family at the usual size, and the
// score's rest font becomes that family at the staff's height; other versions keep the font they stored.
TEST_F(GuideSymbolStreamTest, AMultiBarRestOfTheMusicFontVersionTakesTheMusicFontsFamily)
{
    CScLongRest stored;
    stored.SetFontName(CMString("Liberation Serif"));
    stored.SetFontSize(20);
    stored.SetFontStyle(0);
    bool ok = false;
    // One body serves both versions. Only the version in the context differs when it is read, so
    // any difference in the results comes from the reader's version rule and not from the bytes.
    const QByteArray body = kit::Written([&](QIODevice* device) { return stored.WriteProperties(device, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    for (const int version : {CScLongRest::kVersionWithMusicFontNumbers, int(CScStreamContext::kWriteVersion)}) {
        SCOPED_TRACE(version);
        CScScore back;
        kit::BuildParts(&back, {1}, 4);
        // The rest is made in a column of a real score because the music font version needs one:
        // the family is looked up through the score, and the score's own rest font is changed as
        // well.
        CScLongRest read(back.GetPartList()->GetGuideBarAt(1));
        CScStreamContext context;
        context.nVersion = static_cast<unsigned short>(version);
        kit::ReadDevice device(body);
        ASSERT_TRUE(read.ReadObject(device.get(), body.size(), &context));
        if (version == CScLongRest::kVersionWithMusicFontNumbers) {
            const CMString music = back.GetDrawingFontCode()->GetMusicFontName();
            // The stored Liberation Serif, 20, style 0 gives way here to the music font's family,
            // 12, style 1. In the other branch the same three stored values have to come through
            // unchanged.
            EXPECT_EQ(read.GetFontName(), music);
            EXPECT_EQ(read.GetFontSize(), 12);
            EXPECT_EQ(read.GetFontStyle(), 1);
            EXPECT_EQ(back.GetHeadFont()->GetFontLongRest()->GetFaceName(), music);
            EXPECT_EQ(back.GetHeadFont()->GetFontLongRest()->GetSize(), back.GetHeadSize()->GetStaffHeightPt());
        } else {
            EXPECT_EQ(read.GetFontName(), CMString("Liberation Serif"));
            EXPECT_EQ(read.GetFontSize(), 20);
            EXPECT_EQ(read.GetFontStyle(), 0);
        }
    }
}

// A stored value replaced in the written bytes of a symbol's own properties: the tag, then its old value.
QByteArray Patched(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    // Searching for tag and old value together makes a chance match elsewhere less likely; the
    // first match is the one replaced. If the old bytes are missing, the check fails and the input
    // goes back unchanged. The new value may be shorter or longer, as callers pass the resulting
    // size on to the reader.
    const int at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << kit::Hex(from).toStdString();
    if (at >= 0)
        bytes.replace(at, from.size(), to);
    return bytes;
}

// Makes an object of the given kind without a parent and reads the body into it under the given
// version. A failed read deletes the half-filled object and returns null. Otherwise the caller
// owns the result and has to delete it.
CScObject* ReadProperties(const QByteArray& body, int kind, unsigned short version = CScStreamContext::kWriteVersion)
{
    CScStreamContext context;
    context.nVersion = version;
    CScObject* object = VRObjectClassTable::CreateObject(kind, nullptr);
    kit::ReadDevice device(body);
    if (!object->ReadObject(device.get(), body.size(), &context)) {
        delete object;
        return nullptr;
    }
    return object;
}

TEST_F(GuideSymbolStreamTest, DamagedValuesReadAsTheirSafeForms)
{
    struct Row
    {
        const char* name;
        int kind;
        QByteArray from;
        QByteArray to;
        std::function<void(CScObject*)> check;
    };
    CScTempoMsg tempo;
    CScLongRest rest;
    CScRehearsalMark mark;
    mark.SetText(QStringLiteral("B"), false);
    // Each row swaps the default a fresh symbol writes for a bad one. Numbers are two bytes, low
    // byte first: 64 00 is 100, fb ff is -5, and 88 13 is 5000, which is held to 3000. Bad sizes,
    // thickness and shape fall back to the default instead of the nearest limit. The font name row
    // cuts a length of 7 with its UTF-16 letters down to length 0.
    const Row rows[] = {
        {"tempo size percent -5", ScKind::kTempo, kit::FromHex("56 64 00"), kit::FromHex("56 fb ff"),
         [](CScObject* o) { EXPECT_EQ(qobject_cast<CScTempoMsg*>(o)->GetSizePercent(), 100); }},
        {"tempo empty label font", ScKind::kTempo,
         kit::FromHex("49 07 00 56 00 65 00 72 00 64 00 61 00 6e 00 61 00"), kit::FromHex("49 00 00"),
         [](CScObject* o) { EXPECT_EQ(qobject_cast<CScTempoMsg*>(o)->GetFontName(), CMString("Verdana")); }},
        {"rest size percent -5", ScKind::kLongRest, kit::FromHex("4c 64 00"), kit::FromHex("4c fb ff"),
         [](CScObject* o) { EXPECT_EQ(qobject_cast<CScLongRest*>(o)->GetSizePercent(), 100); }},
        {"mark thickness 0", ScKind::kRehearsalMark, kit::FromHex("48 87 00"), kit::FromHex("48 00 00"),
         [](CScObject* o) { EXPECT_EQ(qobject_cast<CScRehearsalMark*>(o)->GetFrameThickness(), 135); }},
        {"mark padding 5000", ScKind::kRehearsalMark, kit::FromHex("4a 64 00"), kit::FromHex("4a 88 13"),
         [](CScObject* o) { EXPECT_EQ(qobject_cast<CScRehearsalMark*>(o)->GetFramePadding(), 3000); }},
        {"mark shape 7", ScKind::kRehearsalMark, kit::FromHex("4b 00 00"), kit::FromHex("4b 07 00"),
         [](CScObject* o) { EXPECT_EQ(qobject_cast<CScRehearsalMark*>(o)->GetFrameShape(), 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The casts give the three branches one common type; pointers to sibling classes do not
        // convert to each other in a conditional expression.
        CScObject* source = row.kind == ScKind::kTempo ? static_cast<CScObject*>(&tempo)
                            : row.kind == ScKind::kLongRest ? static_cast<CScObject*>(&rest)
                                                            : static_cast<CScObject*>(&mark);
        CScObject* read = ReadProperties(Patched(OwnProperties(source), row.from, row.to), row.kind);
        ASSERT_NE(read, nullptr);
        // The checks use EXPECT, which does not leave the function, so the delete below runs even
        // after a failed check and the remaining rows are still tried.
        row.check(read);
        delete read;
    }
}

TEST_F(GuideSymbolStreamTest, ShortValuesFailTheRead)
{
    CScTempoMsg tempo;
    CScRehearsalMark mark;
    CScLongRest rest;
    for (CScObject* source : {static_cast<CScObject*>(&tempo), static_cast<CScObject*>(&mark),
                              static_cast<CScObject*>(&rest)}) {
        // Two bytes hold the tag and at most one byte of the value. The reader has to report
        // failure instead of keeping a default, which ReadProperties turns into null.
        const QByteArray whole = OwnProperties(source);
        // Cut in the middle of the first value: the tag is there, its bytes are not.
        EXPECT_EQ(ReadProperties(whole.left(2), source->GetObjectKind()), nullptr) << source->metaObject()->className();
    }
}

TEST_F(GuideSymbolStreamTest, ATempoMarkKeepsEveryValueItShows)
{
    // Several values are picked to differ from a fresh mark, such as left 41 against 28 and size
    // 80 against 100, so a value dropped from the stream cannot pass by falling back to its
    // default. The negative top and letter spacing show that the sign is kept.
    CScTempoMsg tempo;
    tempo.SetLabel(CMString("Allegro"));
    tempo.SetLabelVisible(true);
    tempo.SetPlayValue(132);
    tempo.SetPlayNoteType(6);
    tempo.SetSymbolType(3);
    tempo.SetTempoValueString(CMString("88"));
    tempo.SetSymbolColor(CMColorRef(10, 20, 30), true);
    tempo.SetLeft(41);
    tempo.SetTop(-7);
    tempo.SetHSpace(-2);
    tempo.SetVSpace(1.25);
    tempo.SetVSpaceMode(true);
    tempo.SetSymbolZoom(80);
    tempo.SetLineAdjust(2);
    CScObject* object = ReadProperties(OwnProperties(&tempo), ScKind::kTempo);
    auto* read = qobject_cast<CScTempoMsg*>(object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel(), CMString("Allegro"));
    EXPECT_TRUE(read->IsLabelVisible());
    EXPECT_EQ(read->GetPlayValue(), 132);
    EXPECT_EQ(read->GetPlayNoteType(), 6);
    EXPECT_EQ(read->GetSymbolType(), 3);
    EXPECT_EQ(read->GetTempoValueString(), CMString("88"));
    EXPECT_EQ(read->GetSymbolColor(), CMColorRef(10, 20, 30));
    EXPECT_EQ(read->GetLeft(), 41);
    EXPECT_EQ(read->GetTop(), -7);
    EXPECT_EQ(read->GetHSpace(), -2);
    EXPECT_DOUBLE_EQ(read->GetVSpace(), 1.25);
    EXPECT_TRUE(read->GetVSpaceMode());
    EXPECT_EQ(read->GetSizePercent(), 80);
    EXPECT_EQ(read->GetLineAdjust(), 2);
    delete object;
}

TEST_F(GuideSymbolStreamTest, AJumpMarkKeepsItsLetterSpacingShiftSizeAndAlignment)
{
    CScCodaMsg plain;
    plain.SetLabelStr(CMString("Fine"));
    const QByteArray before = OwnProperties(&plain);
    // Letter spacing -2, shift 1.25 stepped, size 80 %, alignment 2: the form the stream holds them in.
    const QByteArray spacing = kit::FromHex("53 fe ff 54 00 00 a0 3f 56 01 55 50 00 57 02 00");
    // Values can simply be appended to a body because each one starts with its own tag and the
    // reader goes on to the size it was given.
    CScObject* object = ReadProperties(before + spacing, ScKind::kCoda);
    auto* read = qobject_cast<CScCodaMsg*>(object);
    ASSERT_NE(read, nullptr) << "a stream holding them is read";
    EXPECT_EQ(read->GetHSpace(), -2);
    EXPECT_DOUBLE_EQ(read->GetVSpace(), 1.25);
    EXPECT_TRUE(read->GetVSpaceMode());
    EXPECT_EQ(read->GetSizePercent(), 80);
    EXPECT_EQ(read->GetLineAdjust(), 2);
    // Written again, copied, they stay; a mark at their defaults writes what it wrote before.
    CScObject* again = ReadProperties(OwnProperties(read), ScKind::kCoda);
    auto* reread = qobject_cast<CScCodaMsg*>(again);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetHSpace(), -2);
    EXPECT_EQ(reread->GetSizePercent(), 80);
    EXPECT_TRUE(reread->GetVSpaceMode());
    // CopyData is a separate path from the stream: a value added to reading and writing but left
    // out there would be lost only when a mark is copied.
    CScCodaMsg copy;
    copy.CopyData(read);
    EXPECT_EQ(copy.GetLineAdjust(), 2);
    EXPECT_DOUBLE_EQ(copy.GetVSpace(), 1.25);
    EXPECT_EQ(OwnProperties(&plain), before);
    delete again;
    delete object;

    // A size below nothing reads as the full size; an empty font name as the default family.
    CScObject* damaged = ReadProperties(before + kit::FromHex("4a 00 00 55 fb ff"), ScKind::kCoda);
    auto* safe = qobject_cast<CScCodaMsg*>(damaged);
    ASSERT_NE(safe, nullptr);
    EXPECT_EQ(safe->GetSizePercent(), 100);
    EXPECT_EQ(safe->GetFontName(), CMString("Verdana"));
    delete damaged;
}

TEST_F(GuideSymbolStreamTest, AJumpMarkWithoutAFontNameWritesTheEmptyNameAndReadsTheFamilyItIsDrawnIn)
{
    CScCodaMsg plain;
    plain.SetLabelStr(CMString("Fine"));
    ASSERT_TRUE(plain.GetFontName().IsEmpty()) << "a mark made outside a score has no font of its own";
    // An empty name is written out instead of skipped, because the reader treats the two cases
    // differently: a stored empty name becomes Verdana, while an absent one leaves the name empty.
    // Dropping the tag when the name is empty would change what is read back.
    const QByteArray own = OwnProperties(&plain);
    EXPECT_TRUE(own.contains(kit::FromHex("4a 00 00"))) << kit::Hex(own).toStdString();
    CScObject* object = ReadProperties(own, ScKind::kCoda);
    auto* read = qobject_cast<CScCodaMsg*>(object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFontName(), CMString("Verdana"));
    EXPECT_EQ(read->GetLabelStr(), CMString("Fine"));

    // A stream of the previous build left the empty name out: it reads as before, with no name of its own.
    QByteArray old = own;
    // The three bytes are the tag and its two-byte length of 0, so the rest of the body stays
    // aligned on the next tag.
    old.remove(old.indexOf(kit::FromHex("4a 00 00")), 3);
    CScObject* oldObject = ReadProperties(old, ScKind::kCoda);
    auto* oldRead = qobject_cast<CScCodaMsg*>(oldObject);
    ASSERT_NE(oldRead, nullptr);
    EXPECT_TRUE(oldRead->GetFontName().IsEmpty());
    EXPECT_EQ(oldRead->GetLabelStr(), CMString("Fine"));
    delete oldObject;
    delete object;
}

// The forms the previous build wrote, byte by byte.
TEST_F(GuideSymbolStreamTest, TempoAndJumpMarksOfThePreviousFormReadInThatForm)
{
    // Tempo: play value 132, the symbol colour packed under 81, no fonts (a fresh mark's Verdana 14).
    const QByteArray tempoBody = kit::FromHex("47 84 00 51 1e 14 0a ff");
    CScObject* tempoObject = ReadProperties(tempoBody, ScKind::kTempo, 1041);
    auto* tempo = qobject_cast<CScTempoMsg*>(tempoObject);
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->GetPlayValue(), 132);
    EXPECT_EQ(tempo->GetSymbolColor(), CMColorRef(10, 20, 30));
    EXPECT_EQ(tempo->GetFontName(), CMString("Verdana"));
    EXPECT_EQ(tempo->GetTempoValueFontSize(), 14);
    EXPECT_EQ(tempo->GetLeft(), 28);
    delete tempoObject;

    // Jump mark: symbol kind 1, size 18 in two bytes, left 40 under 77, top -3 under 78, kind 7.
    const QByteArray codaBody = kit::FromHex("47 01 00 4b 12 00 4d 28 00 4e fd ff 4f 07");
    // Version 1041 has to be passed here. Tag 4b holds the size in two bytes in this form and in
    // four in the current one, so with the wrong version the reader would take bytes of the next
    // value into the size and lose its place.
    CScObject* codaObject = ReadProperties(codaBody, ScKind::kCoda, 1041);
    auto* coda = qobject_cast<CScCodaMsg*>(codaObject);
    ASSERT_NE(coda, nullptr);
    EXPECT_EQ(coda->GetSymbolKind(), 1);
    EXPECT_EQ(coda->GetFontSize(), 18);
    EXPECT_EQ(coda->GetLeft(), 40);
    EXPECT_EQ(coda->GetTop(), -3);
    EXPECT_EQ(coda->GetCodaKind(), 7);
    // The current form keeps left and top under 72 and 73 and the size in four bytes.
    const QByteArray current = OwnProperties(coda);
    EXPECT_GE(current.indexOf(kit::FromHex("48 28 00")), 0) << kit::Hex(current).toStdString();
    EXPECT_GE(current.indexOf(kit::FromHex("49 fd ff")), 0);
    EXPECT_GE(current.indexOf(kit::FromHex("4b 12 00 00 00")), 0);
    delete codaObject;
}

TEST_F(GuideSymbolStreamTest, AliasesWithoutALinkOfThePreviousFormFindTheirSymbolsByTheirOrder)
{
    // What the previous build read: aliases that stored no link, one per symbol in the column's order.
    auto* mark = new CScRehearsalMark(Column(4));
    Column(4)->AddSubObject(mark);
    auto* tempo = new CScTempoMsg(Column(4));
    Column(4)->AddSubObject(tempo);
    // Numbers are given once both symbols are in the column, so they follow the column's order:
    // the rehearsal mark first, then the tempo mark.
    Column(4)->NumberGuideMsgs();
    // Each showing staff gets two aliases that know nothing of their symbols. Only their place in
    // the bar can pair them, the first with the rehearsal mark and the second with the tempo mark.
    // Code that reorders aliases before linking would swap them.
    for (int s : {0, 2}) {
        for (int k = 0; k < 2; ++k)
            Bar(s, 4)->AddSubObject(new CScGuideMsgAlias(Bar(s, 4)));
    }
    // The version decides whether pairing by order is allowed. With the current version, as in the
    // call further down, a missing link means the symbol is gone, and pairing by order would tie
    // an orphan to a symbol it never belonged to.
    CScGuideMsgAlias::LinkAliasesAfterRead(score.GetPartList(), 1041);
    for (int s : {0, 2}) {
        EXPECT_NE(mark->FindAliasIn(Bar(s, 4)), nullptr) << "staff " << s;
        EXPECT_NE(tempo->FindAliasIn(Bar(s, 4)), nullptr) << "staff " << s;
    }
    // In the current form an alias without a link stays without one.
    auto* unlinked = new CScGuideMsgAlias(Bar(1, 4));
    Bar(1, 4)->AddSubObject(unlinked);
    CScGuideMsgAlias::LinkAliasesAfterRead(score.GetPartList(), CScStreamContext::kWriteVersion);
    EXPECT_EQ(unlinked->GetOriginalMsg(), nullptr);
}

// One stream version wrote a kind for the measure-repeat sign that its reader never used: there every sign
// repeats one bar; in the versions before and after it a two-bar sign stays one.
TEST_F(GuideSymbolStreamTest, MeasureRepeatSignsOfTheVersionWithAnUnusedKindReadAsOneBarSigns)
{
    CScRepeatMsg twoBars;
    twoBars.SetKind(1);
    const QByteArray body = OwnProperties(&twoBars);
    // The same bytes, holding kind 1 for a two-bar sign, are read under three neighbouring
    // versions. Only 1024 gives 0, a one-bar sign, so the rule must test for that exact version
    // and not for a range.
    for (const auto& [version, kind] : {std::pair<unsigned short, short>{1023, 1}, {1024, 0}, {1025, 1}}) {
        SCOPED_TRACE(version);
        CScObject* read = ReadProperties(body, ScKind::kRepeat, version);
        auto* sign = qobject_cast<CScRepeatMsg*>(read);
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->GetKind(), kind);
        delete read;
    }
}

// The one stream version that kept the place of a tempo mark without its label in the mark: its aliases
// take the mark's left and top into their own offsets when they are linked; other marks and versions do not.
TEST_F(GuideSymbolStreamTest, TempoAliasesOfTheVersionThatKeptTheirPlaceInTheMarkTakeItOver)
{
    struct Row
    {
        const char* name;
        int version;
        bool labelShown;
        CMPoint added;
    };
    const Row rows[] = {
        {"that version, figure alone", 768, false, CMPoint(12, -7)},
        {"that version, label shown", 768, true, CMPoint(0, 0)},
        {"a later version", 769, false, CMPoint(0, 0)},
    };
    // Each row works in a column of its own, 6, 7 and 8, because linking goes over the whole part
    // list and a mark left by an earlier row must not be paired with this row's alias.
    int at = 6;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScGuideBar* column = Column(at);
        auto* tempo = new CScTempoMsg(column);
        column->AddSubObject(tempo);
        tempo->SetLabelVisible(row.labelShown);
        tempo->SetLeft(12);
        tempo->SetTop(-7);
        column->NumberGuideMsgs();
        auto* alias = new CScGuideMsgAlias(Bar(0, at));
        Bar(0, at)->AddSubObject(alias);
        // The offsets start at 5 and 3 instead of zero to show that the mark's place is added and
        // does not replace them: the first row ends at 17 and -4, the other two stay at 5 and 3.
        alias->SetTimeSliceOffsetX(5);
        alias->SetStaffStepOffsetY(3);
        CScGuideMsgAlias::LinkAliasesAfterRead(score.GetPartList(), row.version);
        ASSERT_EQ(alias->GetOriginalMsg(), tempo);
        EXPECT_EQ(alias->GetTimeSliceOffsetX(), 5 + row.added.x());
        EXPECT_EQ(alias->GetStaffStepOffsetY(), 3 + row.added.y());
        ++at;
    }
}

// Comparing whole byte arrays catches values lost, changed or reordered between reading and
// writing, for several kinds at once. It cannot notice a value that is never written at all, so a
// new property also needs a test that reads it back through its getter.
TEST_F(GuideSymbolStreamTest, APartListOfEveryKindWritesBackToTheSameBytes)
{
    Add<CScTempoMsg>(1)->SetPlayValue(96);
    auto* coda = Add<CScCodaMsg>(2);
    // Column 2 gets two symbols, this one and the rehearsal mark, so their order and numbering
    // have to survive as well.
    coda->SetCodaKind(CScCodaMsg::kNumberedCoda);
    coda->SetCount(2);
    Add<CScRehearsalMark>(2)->SetNumber(3);
    Add<CScBarNumberMsg>(4)->SetOffsetNumber(-2);
    Column(6)->MakeLongRest(3, true);
    auto* ramp = new CScSerialTempoMsg(Column(10));
    ramp->SetEndTempo(80);
    Column(10)->AddSubObject(ramp);
    auto* sign = new CScRepeatMsg(Bar(1, 11));
    sign->SetKind(1);
    Bar(1, 11)->AddSubObject(sign);
    // An alias without a symbol belongs in the mix too: its missing link has to be written the
    // same way both times.
    Bar(2, 12)->AddSubObject(new CScGuideMsgAlias(Bar(2, 12)));

    // Each writing gets a fresh context, so nothing the first one leaves there can affect the
    // second.
    auto bytesOf = [](CScPartList* partList) {
        CScStreamContext context;
        return kit::Written([&](QIODevice* device) { return partList->WriteObject(device, &context); });
    };
    const QByteArray first = bytesOf(score.GetPartList());
    CScScore back;
    RoundTrip(&back);
    EXPECT_EQ(bytesOf(back.GetPartList()), first);
}

} // namespace
