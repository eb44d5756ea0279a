/*
 * Turns notes, chords and heads into bytes and reads those bytes into fresh objects, checking
 * which tags appear, which fields come back and how damaged input ends. Properties and Body
 * capture the written form, ReadBodyInto feeds bytes to an object, and TaggedBody builds input by
 * hand. Beams, tuplets, slurs, ties and fermatas are stored as references to objects the part
 * already holds, so a read attaches the same link object to the new note. The later tests cover
 * destruction of owned lists, the split of a line position and what CopyData carries over.
 */
#include "NotesFixture.h"

#include "kit/Bytes.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPart.h"

namespace {

using NoteStreamTest = NotesTest;

// Gives just the tags, without the length in front that a body has, so an object with nothing to
// store yields an empty array.
QByteArray Properties(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); });
}

QByteArray Body(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteBody(device, nullptr); });
}

// Returns the result of ReadBody, so a test can tell a refused body from one that was read but
// changed nothing.
bool ReadBodyInto(CScObject* object, const QByteArray& bytes)
{
    kit::ReadDevice in(bytes);
    return object->ReadBody(in.get(), nullptr);
}

// A body of raw tags: the int32 length, then the bytes.
QByteArray TaggedBody(const char* hex)
{
    const QByteArray tags = kit::FromHex(hex);
    QByteArray body(4, '\0');
    // The length counts the tag bytes and not its own four: "43 FF FF FF FF" gives 5, followed by
    // those five bytes. memcpy stores it in the byte order of the machine, which matches the
    // low-byte-first numbers in the hex strings on a little-endian one.
    const qint32 length = tags.size();
    memcpy(body.data(), &length, 4);
    return body + tags;
}

TEST_F(NoteStreamTest, DefaultNotesHeadsAndChordsWriteNoTagsOfTheirOwn)
{
    CScStem* chord = AddChord(Bar(0), 0, 0, {});
    chord->SetLinePosYStep(0); // the layout of a chord without heads stores nothing
    auto* head = new CScNoteHead(chord);
    chord->AddSubObject(head);
    // This note is never added to the bar, so the test has to delete it itself; the head above
    // belongs to its chord.
    auto* note = new CScBaseNote(Bar(1));
    EXPECT_EQ(kit::Hex(Properties(note)), "");
    EXPECT_EQ(kit::Hex(Properties(head)), "");
    EXPECT_EQ(kit::Hex(Properties(chord)), "");
    auto* back = new CScBaseNote(Bar(1));
    ASSERT_TRUE(ReadBodyInto(back, Body(note)));
    // With no tags to read, the voice must still come out as the default 1.
    EXPECT_EQ(back->GetVoice(), 1);
    delete note;
    delete back;
}

TEST_F(NoteStreamTest, VoiceMapIsWrittenInAscendingVoiceOrder)
{
    auto* note = new CScBaseNote(Bar(0));
    note->SetVoiceMapState(3, 0);
    note->SetVoiceMapState(1, 1);
    // The tag 43 is followed by an int32 count and then int32 pairs of voice and state: count 2,
    // voice 1 with state 1, voice 3 with state 0. Voice 3 was set first, so insertion order would
    // give other bytes.
    EXPECT_EQ(kit::Hex(Properties(note)), "43 02 00 00 00 01 00 00 00 01 00 00 00 03 00 00 00 00 00 00 00");
    auto* back = new CScBaseNote(Bar(0));
    ASSERT_TRUE(ReadBodyInto(back, Body(note)));
    EXPECT_EQ(back->GetVoiceMap(), note->GetVoiceMap());
    // Voice 3 was stored with state 0 and is still a member: being in the map is what counts here,
    // not the state.
    EXPECT_TRUE(back->IsVoiceMember(3));
    delete note;
    delete back;
}

TEST_F(NoteStreamTest, DamagedVoiceMapCountsAndLinkIndicesAreHandled)
{
    auto* note = new CScBaseNote(Bar(0));
    // A count of 1000 entries with the bytes of one: the read fails instead of looping on.
    EXPECT_FALSE(ReadBodyInto(note, TaggedBody("43 E8 03 00 00 01 00 00 00 00 00 00 00")));
    // With all bits set the count is -1 if signed and huge if unsigned; no entry follows, and the
    // read has to fail either way.
    EXPECT_FALSE(ReadBodyInto(note, TaggedBody("43 FF FF FF FF")));
    // Indices that name nothing in the multi-node list link nothing, and their roles change nothing.
    ASSERT_TRUE(ReadBodyInto(note, TaggedBody("3C 63 00 3D 01 3E 63 00 3F 03 41 FF 7F 42 03")));
    // The indices are low byte first: 63 00 is 99 and FF 7F is 32767. This test creates no link
    // objects, yet the read succeeds, because an index that cannot be resolved is skipped and not
    // treated as damage.
    EXPECT_EQ(note->GetBeam(), nullptr);
    EXPECT_EQ(note->GetTupletCount(), 0);
    EXPECT_EQ(note->GetMultiFermata(), nullptr);
    delete note;
}

TEST_F(NoteStreamTest, NoteThatStartsAndEndsALinkWritesBothRoles)
{
    CScPart* part = upper->GetPart();
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    // The order of creation fixes the indices expected below: the tuplet is entry 0 of the
    // multi-node list and the fermata entry 1.
    auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(MakeKindCode("TUPL")));
    auto* fermata = qobject_cast<CScMultiFermata*>(part->CreateMultiNodeObject(MakeKindCode("MFER")));
    ASSERT_TRUE(tuplet && fermata);
    tuplet->SetFirstNote(chord);
    tuplet->SetLastNote(chord);
    chord->AddTuplet(tuplet);
    fermata->SetStartNote(chord);
    fermata->SetEndNote(chord);
    chord->SetMultiFermata(fermata);
    const QByteArray body = Body(chord);
    // Tag 3E holds the tuplet's index as two bytes and 3F the role; 3 stands for a note that is
    // both first and last. Tags 41 and 42 do the same for the fermata.
    EXPECT_TRUE(kit::Hex(body).contains("3E 00 00 3F 03")) << kit::Hex(body).toStdString();
    EXPECT_TRUE(kit::Hex(body).contains("41 01 00 42 03")) << kit::Hex(body).toStdString();

    auto* copy = new CScStem(Bar(0));
    ASSERT_TRUE(ReadBodyInto(copy, body));
    EXPECT_EQ(copy->GetTuplet(0), tuplet);
    // Reading a role rewrites the end of the shared link object, so the tuplet now points at the
    // copy and no longer at the chord.
    EXPECT_EQ(tuplet->GetFirstNote(), copy);
    EXPECT_EQ(tuplet->GetLastNote(), copy);
    EXPECT_EQ(fermata->GetStartNote(), copy);
    EXPECT_EQ(fermata->GetEndNote(), copy);

    // Files of older versions wrote 2 for such a note: it still means the end.
    auto* old = new CScStem(Bar(0));
    // The read above moved both ends to the first copy. They are put back on the chord so that the
    // checks below can show that role 2 moves the end and leaves the start alone.
    fermata->SetStartNote(chord);
    fermata->SetEndNote(chord);
    ASSERT_TRUE(ReadBodyInto(old, TaggedBody("41 01 00 42 02")));
    EXPECT_EQ(fermata->GetStartNote(), chord);
    EXPECT_EQ(fermata->GetEndNote(), old);
    delete copy;
    delete old;
}

TEST_F(NoteStreamTest, ChordFieldsAndSlursRoundTrip)
{
    CScPart* part = upper->GetPart();
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    CScStem* other = AddChord(Bar(0), 480, 3, {38});
    chord->SetStemType(1);
    chord->SetStemJoinType(1);
    auto* first = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(MakeKindCode("SLUR")));
    auto* second = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(MakeKindCode("SLUR")));
    // The chord starts one slur and ends the other, so the round trip covers both roles in one
    // body.
    first->SetStartStem(chord);
    first->SetEndStem(other);
    second->SetStartStem(other);
    second->SetEndStem(chord);
    chord->AddSlur(first);
    chord->AddSlur(second);
    chord->AddSlur(first); // listed once
    EXPECT_EQ(chord->GetSlurCount(), 2);

    const QByteArray body = Body(chord);
    auto* copy = new CScStem(Bar(0));
    ASSERT_TRUE(ReadBodyInto(copy, body));
    EXPECT_EQ(copy->GetStemType(), 1);
    EXPECT_EQ(copy->GetStemJoinType(), 1);
    ASSERT_EQ(copy->GetSlurCount(), 2);
    // The slurs come back in the order they were added, as the same objects and not as copies.
    EXPECT_EQ(copy->GetSlur(0), first);
    EXPECT_EQ(copy->GetSlur(1), second);
    EXPECT_EQ(first->GetStartStem(), copy);
    EXPECT_EQ(second->GetEndStem(), copy);

    copy->RemoveSlur(first);
    copy->RemoveSlur(second);
    EXPECT_EQ(copy->GetSlurCount(), 0);
    // An empty slur list writes no tag 68 at all, rather than a count of zero. The search runs
    // over the hex text of all properties, so no other stored byte may be 68 either, unless it is
    // the last.
    EXPECT_FALSE(kit::Hex(Properties(copy)).contains("68 "));
    delete copy;
}

TEST_F(NoteStreamTest, HeadFieldsAndTiesRoundTrip)
{
    CScPart* part = upper->GetPart();
    CScStem* a = AddChord(Bar(0), 0, 3, {37});
    CScStem* b = AddChord(Bar(0), 480, 3, {37});
    auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(MakeKindCode("TIE ")));
    // The heads are passed in reverse, later one first.
    tie->Connect(b->GetFirstNoteHead(), a->GetFirstNoteHead(), true);
    EXPECT_EQ(tie->GetStartNoteHead(), a->GetFirstNoteHead()); // the earlier head starts
    CScNoteHead* head = a->GetFirstNoteHead();
    head->SetVelocity(90);
    head->SetHeadType(5);
    head->SetRealDurRatio(80);

    auto* copy = new CScNoteHead(a);
    ASSERT_TRUE(ReadBodyInto(copy, Body(head)));
    // Key and step were set by AddChord, not here: step 37 without an accidental is key 64.
    EXPECT_EQ(copy->GetMIDIKey(), 64);
    EXPECT_EQ(copy->GetDiat(), 37);
    EXPECT_EQ(copy->GetVelocity(), 90);
    EXPECT_EQ(copy->GetHeadType(), 5);
    EXPECT_EQ(copy->GetRealDurRatio(), 80);
    ASSERT_EQ(copy->GetTieCount(), 1);
    EXPECT_EQ(tie->GetStartNoteHead(), copy);
    delete copy;
}

TEST_F(NoteStreamTest, PendingViewStaffWaitsInItsOwnMember)
{
    // These arrays must exist before the body is read; the second half of the test shows that the
    // staff number is lost otherwise.
    score.CreateTempArrays();
    CScStem* chord = AddChord(Bar(2), 0, 3, {37});
    CScNoteHead* head = chord->GetFirstNoteHead();
    // In a head's body the tag 3D carries an int32, while in the note body above it was followed
    // by a single byte, so tag numbers have to be read per class. The number 1 stands for the
    // lower staff, the second of the two.
    ASSERT_TRUE(ReadBodyInto(head, TaggedBody("3D 01 00 00 00")));
    EXPECT_TRUE(head->HasPendingViewStaff());
    EXPECT_EQ(head->GetViewBarInStaffStep(), nullptr);
    // The read only keeps the number. This pass turns it into the bar with the same index on that
    // staff, here bar 2 of the lower one, and clears the pending state.
    CScNoteHead::ResolveViewBarsAfterRead(&score, CScStreamContext::kWriteVersion);
    EXPECT_FALSE(head->HasPendingViewStaff());
    EXPECT_EQ(head->GetViewBarInStaffStep(), Bar(2, lower));
    score.DeleteTempArrays();

    // Without the read-time arrays the number is dropped.
    CScStem* other = AddChord(Bar(3), 0, 3, {37});
    ASSERT_TRUE(ReadBodyInto(other->GetFirstNoteHead(), TaggedBody("3D 01 00 00 00")));
    EXPECT_FALSE(other->GetFirstNoteHead()->HasPendingViewStaff());
}

TEST_F(NoteStreamTest, FinalDestructionFreesTheOwnedLists)
{
    CScPart* part = upper->GetPart();
    CScStem* a = AddChord(Bar(0), 0, 3, {37});
    CScStem* b = AddChord(Bar(0), 480, 3, {37});
    auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(MakeKindCode("TUPL")));
    a->AddTuplet(tuplet);
    auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(MakeKindCode("SLUR")));
    a->AddSlur(slur);
    auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(MakeKindCode("TIE ")));
    tie->Connect(a->GetFirstNoteHead(), b->GetFirstNoteHead(), true);
    // A QPointer becomes null when its object is destroyed, which lets the test see the list go
    // without touching freed memory.
    QPointer<CScObjectList> tuplets = a->GetTupletList();
    QPointer<CScObject> ties =
        a->GetFirstNoteHead()->GetTie(0) ? a->GetFirstNoteHead()->GetFirstSubObject() : nullptr;
    ASSERT_FALSE(tuplets.isNull());

    // Passing false takes the chord out of the bar but leaves it alive, so that DestroyObject can
    // be called on it next.
    Bar(0)->RemoveSubObject(a, false);
    a->DestroyObject();
    EXPECT_TRUE(tuplets.isNull());

    QPointer<CScNoteHead> head = b->GetFirstNoteHead();
    // Destroying the chord at the other end of the tie leaves this head with its tie still listed,
    // so the head is destroyed while it owns a filled list.
    ASSERT_EQ(head->GetTieCount(), 1);
    b->RemoveSubObject(head, false);
    head->DestroyObject();
    EXPECT_TRUE(head.isNull());
    Q_UNUSED(ties);
}

TEST_F(NoteStreamTest, LinePositionWithAndWithoutHalfSpaces)
{
    struct Case
    {
        int y;
        short step;
        short offset;
    };
    // One step is half a line space, 12 units here: 30 is 2 steps and 6 over. Negative values
    // round towards zero, so -30 gives -2 and -6, not -3 and 6.
    const Case cases[] = {{-5, 0, -5}, {30, 2, 6}, {-30, -2, -6}};
    auto* note = new CScBaseNote(Bar(0));
    for (const Case& c : cases) {
        note->SetLinePosY(c.y);
        EXPECT_EQ(note->GetLinePosYStep(), c.step) << c.y;
        EXPECT_EQ(note->GetLinePosYOffset(), c.offset) << c.y;
        EXPECT_EQ(note->GetLinePosY(), c.y);
    }
    // No line space at all: step 0, the whole y as the offset, and the same y back.
    CScBaseNote loose(nullptr);
    loose.SetLinePosY(37);
    EXPECT_EQ(loose.GetLinePosYStep(), 0);
    EXPECT_EQ(loose.GetLinePosYOffset(), 37);
    EXPECT_EQ(loose.GetLinePosY(), 37);
    delete note;
}

TEST_F(NoteStreamTest, CopiesClearTransientFlagsAndKeepOnlyWhatTheyShould)
{
    auto* note = new CScBaseNote(Bar(0));
    note->SetBeamBreakMark(true);
    note->SetBeamGroupMark(true);
    note->SetVoiceMapState(2, 1);
    note->SetFlag(CScBaseNote::kFlag16, true, false);
    note->SetNoteDuration(4, 1);
    auto* copy = new CScBaseNote(Bar(0));
    copy->CopyData(note);
    // The break mark survives the copy, but the group mark, the voice map and flag 16 do not,
    // although all were set on the source. Note type and dots are copied.
    EXPECT_TRUE(copy->IsBeamBreakMark());
    EXPECT_FALSE(copy->IsBeamGroupMark());
    EXPECT_TRUE(copy->GetVoiceMap().isEmpty());
    EXPECT_FALSE(copy->GetFlag(CScBaseNote::kFlag16));
    EXPECT_EQ(copy->GetNoteType(), 4);
    EXPECT_EQ(copy->GetDotCount(), 1);

    // Flag 16 is already set on the source; after two steps of 1 it must be set again or still.
    note->StepFlags16to18(1);
    note->StepFlags16to18(1);
    EXPECT_TRUE(note->GetFlag(CScBaseNote::kFlag16));
    delete note;
    delete copy;
}

} // namespace
