#include "BuilderFixture.h"
#include "InkBlocks.h"

#include "score/barattributes/CScKeySignMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

SemBitmapPiece Piece(int w = 12, int h = 10)
{
    return InkPiece(0, 0, w, h);
}

// A turn as the page prints it, two spaces wide: a stroke that curls at both ends.
SemBitmapPiece TurnPiece()
{
    const char* const rows[] = {
        "..##........", //
        ".#..#.......", //
        ".#.#.#......", //
        "..#...#..#..", //
        "......#.#.#.", //
        ".......#..#.", //
        "........##..", //
    };
    return DrawnPiece(rows);
}

// A mordent's zigzag, two spaces wide.
SemBitmapPiece MordentPiece()
{
    const char* const rows[] = {
        "...#.....#..", //
        "..#.#...#.#.", //
        ".#...#.#...#", //
        "#.....#.....", //
    };
    return DrawnPiece(rows);
}

// A wedge, point up: a circumflex of the words or a marcato, no mordent.
SemBitmapPiece WedgePiece()
{
    const char* const rows[] = {
        "....#....", //
        "...###...", //
        "...#.#...", //
        "..#...#..", //
        "..#...#..", //
        ".#.....#.", //
        "#.......#", //
    };
    return DrawnPiece(rows);
}

// The stretch of a slur between two stems, as large as a turn: one stroke.
SemBitmapPiece SlurStretchPiece()
{
    const char* const rows[] = {
        "..........##", //
        "........###.", //
        "......###...", //
        "....###.....", //
        "..###.......", //
        "###.........", //
        "#...........", //
    };
    return DrawnPiece(rows);
}

// A page of one staff (row 100) whose first bar holds a half note at column 80 and whose second bar a
// quarter at 250; pieces are offered to the builder at engine points.
class ClassSymbolsTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        BuildPage();
    }
    void BuildPage(int systems = 1)
    {
        score = std::make_unique<CScScore>();
        tree = std::make_unique<semkit::SemTree>(DefaultTree());
        for (int s = 0; s < systems; ++s) {
            const int top = 100 + 200 * s;
            const int system = tree->AddSystem(top, 40, 400, 64);
            const int staff = tree->AddStaff(system, top, kStaffSize);
            tree->AddBar(system, staff, {semkit::Chord(80, false, 2, {0}), semkit::Barline(200)});
            tree->AddBar(system, staff, {semkit::Chord(250, false, 3, {0}), semkit::Barline(400)});
        }
        MakeBuilder()->Load(tree->Finish(), &widths, &heights);
    }
    // Three systems: the first and third of two bars split at column 200, the second of one bar over the whole
    // width, with quarters at 80 and 250.
    void BuildUnevenPage()
    {
        score = std::make_unique<CScScore>();
        tree = std::make_unique<semkit::SemTree>(DefaultTree());
        for (int s = 0; s < 3; ++s) {
            const int top = 100 + 200 * s;
            const int system = tree->AddSystem(top, 40, 400, 64);
            const int staff = tree->AddStaff(system, top, kStaffSize);
            if (s == 1) {
                tree->AddBar(system, staff,
                             {semkit::Chord(80, false, 3, {0}), semkit::Chord(250, false, 3, {0}),
                              semkit::Barline(400)});
                continue;
            }
            tree->AddBar(system, staff, {semkit::Chord(80, false, 2, {0}), semkit::Barline(200)});
            tree->AddBar(system, staff, {semkit::Chord(250, false, 2, {0}), semkit::Barline(400)});
        }
        MakeBuilder()->Load(tree->Finish(), &widths, &heights);
    }
    // The page point (engine frame) of the half note's x at a given row: the staff's columns start at the
    // system's left edge, 40.
    CMPoint AtHalfNote(int row) { return CMPoint(40 + 80, row); }
    template <class T> QList<T*> Objects(CScObject* owner)
    {
        QList<T*> found;
        auto* list = qobject_cast<CScObjectList*>(owner);
        for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* object = qobject_cast<T*>(sub))
                found.append(object);
        }
        return found;
    }
    CScBar* BarAt(CMPoint point, QPoint* relative = nullptr)
    {
        QPoint ignored;
        return builder->FindBarAtPixel(QPoint(point.x(), point.y()), relative ? relative : &ignored, false);
    }
    std::unique_ptr<semkit::SemTree> tree;
};

TEST_F(ClassSymbolsTest, ChordClassesFollowTheirNamesAndRootlessOnesAreRefused)
{
    struct Case
    {
        int id;
        char root;
        char accidental;
        const char* suffix;
    };
    const Case cases[] = {
        {273, 'A', 0, "7"},    {283, 'A', 1, "m5-7"}, {318, 'E', 0, "7"},     {323, 'E', 2, "7b5"},
        {330, 'F', 0, "6"},    {340, 'F', 1, "m5-7"}, {343, 'F', 1, "mb5-7"}, {345, 'G', 0, "7-13"},
        {354, 'G', 0, "m9-6"}, {357, 'G', 1, "m"},    {361, 'A', 0, "m+7"},   {364, 'B', 2, "7+5"},
        {387, 'G', 0, "dim"},  {390, 'C', 2, "maj"},  {405, 'G', 0, "7Sus4"}, {358, 0, 0, ""},
        {359, 0, 0, ""},       {398, 0, 0, ""},       {399, 0, 0, ""}};
    for (const Case& c : cases) {
        BuildPage();
        const CMPoint point(250, 80);
        const bool made = builder->LoadClassifiedSymbol(point, Piece(), Class(c.id));
        const QList<CScChordSymbolMsg*> chords = Objects<CScChordSymbolMsg>(BarAt(point));
        EXPECT_EQ(made, c.root != 0) << c.id;
        ASSERT_EQ(chords.size(), c.root ? 1 : 0) << c.id;
        if (!c.root)
            continue;
        EXPECT_EQ(chords[0]->GetRootKeyChar(), c.root) << c.id;
        EXPECT_EQ(chords[0]->GetRootAcci(), c.accidental) << c.id;
        EXPECT_EQ(chords[0]->GetSuffixString(), CMString(c.suffix)) << c.id;
        EXPECT_TRUE(chords[0]->GetFlag(CScChordSymbolMsg::kFlag8));
    }
}

TEST_F(ClassSymbolsTest, ChordPiecesFarFromTheStaffOrUnderThePagesLastStaffMakeNothing)
{
    QPoint relative;
    CScBar* bar = BarAt(CMPoint(250, 80), &relative);
    const int s = builder->PixelToModel(builder->ScaleByStaffSpaceOf(0, 1500));
    EXPECT_FALSE(builder->LoadChordSymbol(296, bar, CMPoint(relative.x(), -s - 1)));
    EXPECT_TRUE(builder->LoadChordSymbol(296, bar, CMPoint(relative.x(), -s)));
    EXPECT_FALSE(builder->LoadChordSymbol(296, bar, CMPoint(relative.x(), 10)));
    // Under the last staff of a system that another system follows on the page: the chord stays in the bar
    // above it, not moved to the next system.
    BuildPage(2);
    CScBar* upper = BarAt(CMPoint(250, 80), &relative);
    ASSERT_NE(upper, nullptr);
    ASSERT_TRUE(builder->LoadChordSymbol(296, upper, CMPoint(relative.x(), 10)));
    ASSERT_EQ(Objects<CScChordSymbolMsg>(upper).size(), 1);
    EXPECT_EQ(Objects<CScChordSymbolMsg>(upper)[0]->GetPosY(), 10);
    // With chord recognition off the classes make nothing.
    kit::PrivateSettingsStore store;
    QSettings().setValue(QStringLiteral("PreferenceRecognizeChords"), 0);
    BuildPage();
    EXPECT_FALSE(builder->LoadClassifiedSymbol(CMPoint(250, 80), Piece(), Class(296)));
}

TEST_F(ClassSymbolsTest, RestClassesKeepTheirValues)
{
    struct Case
    {
        int id;
        int type;
        int dots;
    };
    const Case cases[] = {{248, 2, 0}, {249, 2, 1}, {250, 4, 0}, {251, 4, 1},
                          {252, 3, 0}, {253, 3, 1}, {254, 5, 0}};
    for (const Case& c : cases) {
        BuildPage();
        ASSERT_TRUE(builder->LoadClassifiedSymbol(CMPoint(150, 110), Piece(), Class(c.id))) << c.id;
        CScRest* made = nullptr;
        for (CScRest* rest : Objects<CScRest>(BarAt(CMPoint(150, 110))))
            made = rest;
        ASSERT_NE(made, nullptr) << c.id;
        EXPECT_EQ(made->GetNoteType(), c.type) << c.id;
        EXPECT_EQ(made->GetDotCount(), c.dots) << c.id;
    }
}

TEST_F(ClassSymbolsTest, ARestPieceFarFromTheStaffIsNoRest)
{
    // The staff is 25 rows high from row 100 (a space is about 6 rows); a piece's top row decides.
    struct Case
    {
        int row;
        bool made;
    };
    const Case cases[] = {{110, true}, {92, true}, {132, true}, {30, false}, {180, false}};
    for (const Case& c : cases) {
        BuildPage();
        EXPECT_EQ(builder->LoadClassifiedSymbol(CMPoint(150, c.row), Piece(), Class(252)), c.made) << c.row;
        EXPECT_EQ(Objects<CScRest>(BarAt(CMPoint(150, 110))).size(), c.made ? 1 : 0) << c.row;
    }
}

TEST_F(ClassSymbolsTest, ARestPieceNoTallerThanAStaffSpaceIsACutCurveNotARest)
{
    // A space is about 6 rows. The staff lines cut a slur crossing the staff into pieces one space tall that
    // look like eighth rests; a quarter rest or a shorter one is always taller than that, while half and
    // whole rests are blocks of half a space.
    struct Case
    {
        int id;
        int rows;
        bool made;
    };
    const Case cases[] = {{250, 6, false}, {250, 12, true}, {252, 6, false}, {252, 18, true},
                          {254, 7, false}, {254, 16, true}, {248, 3, true},  {249, 3, true}};
    for (const Case& c : cases) {
        BuildPage();
        EXPECT_EQ(builder->LoadClassifiedSymbol(CMPoint(150, 110), Piece(12, c.rows), Class(c.id)), c.made)
            << c.id << " " << c.rows;
        EXPECT_EQ(Objects<CScRest>(BarAt(CMPoint(150, 110))).size(), c.made ? 1 : 0) << c.id << " " << c.rows;
    }
}

TEST_F(ClassSymbolsTest, ARestPieceAsTallAndSlenderAsALineIsNoRest)
{
    // A space is about 6 rows: the stretch of a bar line between two staves is fifteen spaces tall and a
    // few columns wide, and the longest rests reach over some four and a half spaces and are never that
    // slender.
    struct Case
    {
        int id;
        int columns;
        int rows;
        bool made;
    };
    const Case cases[] = {{250, 3, 90, false},
                          {252, 3, 40, false},
                          {254, 3, 28, true},
                          {252, 3, 20, true},
                          {252, 12, 40, true}};
    for (const Case& c : cases) {
        BuildPage();
        EXPECT_EQ(builder->LoadClassifiedSymbol(CMPoint(150, 110), Piece(c.columns, c.rows), Class(c.id)),
                  c.made)
            << c.id << " " << c.rows;
        EXPECT_EQ(Objects<CScRest>(BarAt(CMPoint(150, 110))).size(), c.made ? 1 : 0) << c.id << " " << c.rows;
    }
}

TEST_F(ClassSymbolsTest, NoteMarksGoToTheNoteUnderThePiece)
{
    struct Case
    {
        int id;
        QList<short> kinds;
    };
    // Accents on the half note stay accents.
    const Case cases[] = {{260, {29}},
                          {261, {6}},
                          {264, {9}},
                          {267, {1}},
                          {415, {18}},
                          {419, {38, 40}},
                          {423, {45}},
                          {446, {25}},
                          {448, {32, 40}},
                          {451, {28, 30}},
                          {455, {28, 30, 28, 30}},
                          {456, {}}};
    for (const Case& c : cases) {
        BuildPage();
        const short kind = c.kinds.value(0);
        const SemBitmapPiece piece = kind == 38 ? TurnPiece() : kind == 45 ? MordentPiece() : Piece();
        EXPECT_TRUE(builder->LoadClassifiedSymbol(AtHalfNote(80), piece, Class(c.id))) << c.id;
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes[0]->GetNoteType(), 2);
        EXPECT_EQ(MarkKinds(notes[0]), c.kinds) << c.id;
    }
    // Nothing near the piece: nothing made.
    BuildPage();
    EXPECT_FALSE(builder->LoadClassifiedSymbol(CMPoint(150, 80), Piece(), Class(260)));
}

TEST_F(ClassSymbolsTest, AMarkInATwoVoiceBarGoesToANoteOfThatBar)
{
    // The first bar holds an upper voice at column 80 and a lower voice at 150, the lower one last in the bar;
    // the second system's first bar holds upper-voice notes at 120 and 150, as far from its bar's start as
    // a piece in the first bar may stand.
    const auto voiced = [](SEMMsg msg, int voice) {
        msg.payload.chord.nVoice = voice;
        return msg;
    };
    struct Case
    {
        const char* what;
        int column;
        int note; // index among the first bar's chords; -1 none
    };
    const Case cases[] = {
        {"over the upper voice", 80, 0},
        {"over the lower voice only", 150, 1},
        {"by no note of the bar", 120, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        score = std::make_unique<CScScore>();
        tree = std::make_unique<semkit::SemTree>(DefaultTree());
        const int first = tree->AddSystem(100, 40, 400, 64);
        const int upper = tree->AddStaff(first, 100, kStaffSize);
        tree->AddBar(first, upper,
                     {voiced(semkit::Chord(80, true, 2, {-2}), 1), voiced(semkit::Chord(150, false, 2, {2}), 2),
                      semkit::Barline(200)});
        tree->AddBar(first, upper, {voiced(semkit::Chord(250, true, 2, {-2}), 1), semkit::Barline(400)});
        const int second = tree->AddSystem(300, 40, 400, 64);
        const int lower = tree->AddStaff(second, 300, kStaffSize);
        tree->AddBar(second, lower,
                     {voiced(semkit::Chord(120, true, 3, {-2}), 1), voiced(semkit::Chord(150, true, 3, {-2}), 1),
                      semkit::Barline(200)});
        tree->AddBar(second, lower, {voiced(semkit::Chord(250, true, 2, {-2}), 1), semkit::Barline(400)});
        MakeBuilder()->Load(tree->Finish(), &widths, &heights);
        CScStaff* staff = score->GetStaffAt(0);
        CScBar* opening = staff->GetBarAt(0);
        CScBar* later = staff->GetBarAt(builder->GetPage()->GetSystemAt(1)->GetFirstBarNo());
        QList<CScBaseNote*> chords;
        for (CScBaseNote* note : Notes(opening)) {
            if (note->IsVisible() && !note->IsGrace())
                chords.append(note);
        }
        ASSERT_EQ(chords.size(), 2);
        ASSERT_NE(chords[0]->GetVoice(), chords[1]->GetVoice());

        EXPECT_EQ(builder->LoadClassifiedSymbol(CMPoint(40 + c.column, 80), Piece(), Class(260)), c.note >= 0);
        for (int i = 0; i < chords.size(); ++i)
            EXPECT_EQ(MarkKinds(chords[i]), i == c.note ? QList<short>({29}) : QList<short>()) << i;
        for (CScBaseNote* note : Notes(later))
            EXPECT_TRUE(MarkKinds(note).isEmpty());
    }
}

TEST_F(ClassSymbolsTest, PiecesTheTreeTakesForOrnamentsMakeTheMarkTheirInkShows)
{
    // A space is about 6 columns. A fermata's arc spans some two and a half spaces and a slur's a bar; a
    // turn curls at both ends, the stretch of a slur the stems cut out is one stroke; a mordent is a zigzag,
    // while a wedge the tree takes for one is a circumflex of the words.
    struct Case
    {
        int id;
        SemBitmapPiece piece;
        QList<short> kinds;
    };
    const Case cases[] = {{417, TurnPiece(), {38}},
                          {418, TurnPiece(), {39}},
                          {420, TurnPiece(), {38, 41}},
                          {417, SlurStretchPiece(), {}},
                          {418, SlurStretchPiece(), {}},
                          {421, SlurStretchPiece(), {}},
                          {417, Piece(), {}},
                          {423, MordentPiece(), {45}},
                          {422, MordentPiece(), {46}},
                          {423, WedgePiece(), {}},
                          {424, WedgePiece(), {}},
                          {423, Piece(), {}},
                          {422, SlurStretchPiece(), {}},
                          {415, Piece(16, 8), {18}},
                          {416, Piece(24, 8), {19}},
                          {415, Piece(60, 8), {}},
                          {416, Piece(180, 10), {}}};
    for (const Case& c : cases) {
        BuildPage();
        EXPECT_EQ(builder->LoadClassifiedSymbol(AtHalfNote(80), c.piece, Class(c.id)), !c.kinds.isEmpty())
            << c.id << " " << c.piece.image.GetWidth();
        EXPECT_EQ(MarkKinds(Notes(Bar(0, 0)).value(0)), c.kinds) << c.id << " " << c.piece.image.GetWidth();
    }
}

TEST_F(ClassSymbolsTest, AFermataReadTwiceOverANoteIsOneFermata)
{
    // The engine reads the chord's fermata, and the classifier the same ink again; bowings repeat by design.
    ASSERT_TRUE(builder->LoadClassifiedSymbol(AtHalfNote(80), Piece(16, 8), Class(415)));
    ASSERT_TRUE(builder->LoadClassifiedSymbol(AtHalfNote(80), Piece(16, 8), Class(415)));
    ASSERT_TRUE(builder->LoadClassifiedSymbol(AtHalfNote(80), Piece(), Class(453)));
    EXPECT_EQ(MarkKinds(Notes(Bar(0, 0)).value(0)), QList<short>({18, 28, 30, 28}));
}

TEST_F(ClassSymbolsTest, MarksUnderTheLastStaffOfThePageFindNoStaffBelow)
{
    EXPECT_FALSE(builder->LoadClassifiedSymbol(AtHalfNote(140), Piece(), Class(447)));
    // Under the first of two systems the mark belongs to the next system's staff.
    BuildPage(2);
    EXPECT_TRUE(builder->LoadClassifiedSymbol(AtHalfNote(140), Piece(), Class(447)));
    CScStaff* staff = score->GetStaffAt(0);
    CScSystem* second = builder->GetPage()->GetSystemAt(1);
    CScBar* first = staff->GetBarAt(second->GetFirstBarNo());
    EXPECT_EQ(MarkKinds(Notes(first).value(0)), QList<short>({32}));
}

TEST_F(ClassSymbolsTest, AMarkUnderASystemGoesToTheNextSystemWhoseBarsStandElsewhere)
{
    // The first and third systems have two bars, the second one bar over the whole width: under the first
    // system's second bar, no bar of the second system starts near, while the third system's second does.
    BuildUnevenPage();
    CScStaff* staff = score->GetStaffAt(0);
    CScPage* page = builder->GetPage();
    ASSERT_EQ(page->GetSystemAt(1)->GetBarCount(), 1);
    CScBar* next = staff->GetBarAt(page->GetSystemAt(1)->GetFirstBarNo());
    CScBar* third = staff->GetBarAt(page->GetSystemAt(2)->GetFirstBarNo() + 1);

    ASSERT_TRUE(builder->LoadClassifiedSymbol(CMPoint(40 + 250, 140), Piece(), Class(447)));
    const QList<CScBaseNote*> notes = Notes(next);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(MarkKinds(notes[0]).isEmpty());
    EXPECT_EQ(MarkKinds(notes[1]), QList<short>({32}));
    EXPECT_TRUE(MarkKinds(Notes(third).value(0)).isEmpty());
}

TEST_F(ClassSymbolsTest, PedalMarksStandTwoStaffHeightsBelowTheirPiece)
{
    struct Case
    {
        int id;
        QList<QPair<short, int>> marks; // kind, x from the piece
        int extraY;
    };
    // A piece 25 page pixels wide is 100 model units wide on this page.
    const Case cases[] = {{426, {{3, 0}}, 0},
                          {428, {{3, 0}}, 10},
                          {432, {{3, 0}}, 40},
                          {429, {{3, 0}, {2, 72}}, 0},
                          {430, {{2, 0}, {3, 37}}, 0}};
    for (const Case& c : cases) {
        BuildPage();
        QPoint relative;
        CScBar* bar = BarAt(CMPoint(120, 60), &relative);
        ASSERT_TRUE(builder->LoadClassifiedSymbol(CMPoint(120, 60), Piece(25, 10), Class(c.id)));
        const QList<CScSingleMarkMsg*> marks = Objects<CScSingleMarkMsg>(bar);
        ASSERT_EQ(marks.size(), c.marks.size()) << c.id;
        for (int i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i]->GetKind(), c.marks[i].first) << c.id;
            EXPECT_EQ(marks[i]->GetPosX(), relative.x() + c.marks[i].second) << c.id;
            EXPECT_EQ(marks[i]->GetPosY(), relative.y() + 2 * builder->GetStaffHeightPt() + c.extraY) << c.id;
        }
    }
}

TEST_F(ClassSymbolsTest, JumpMarksGoIntoTheColumnAndASecondOneUpdatesIt)
{
    CScBar* bar = BarAt(CMPoint(120, 60));
    ASSERT_TRUE(builder->LoadClassifiedSymbol(CMPoint(120, 60), Piece(), Class(443)));
    QList<CScCodaMsg*> marks = Objects<CScCodaMsg>(bar->GetSuperGuideBar());
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0]->GetLabelStr(), CMString("To"));
    EXPECT_EQ(marks[0]->GetCodaKind(), CScCodaMsg::kToCoda);
    EXPECT_EQ(marks[0]->GetLeft(), 40);
    EXPECT_EQ(marks[0]->GetTop(), 3);
    EXPECT_FALSE(marks[0]->IsSymbolBased());
    ASSERT_TRUE(builder->LoadClassifiedSymbol(CMPoint(120, 60), Piece(), Class(441)));
    marks = Objects<CScCodaMsg>(bar->GetSuperGuideBar());
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0]->GetCodaKind(), CScCodaMsg::kSegno);
    EXPECT_EQ(marks[0]->GetSymbolKind(), 3);
}

TEST_F(ClassSymbolsTest, HairpinsAndKeysFromClasses)
{
    CScBar* bar = BarAt(CMPoint(100, 80));
    // A wedge wider than the rest of the system ends in the system's last bar.
    ASSERT_TRUE(builder->LoadClassifiedSymbol(CMPoint(100, 80), Piece(400, 6), Class(271)));
    const QList<CScCrescendoMsg*> hairpins = Objects<CScCrescendoMsg>(bar);
    ASSERT_EQ(hairpins.size(), 1);
    EXPECT_TRUE(hairpins[0]->IsInversed());
    EXPECT_EQ(hairpins[0]->GetEndBar(), Bar(0, 1));
    ASSERT_TRUE(builder->LoadClassifiedSymbol(CMPoint(150, 110), Piece(), Class(196)));
    const QList<CScKeySignMsg*> keys = Objects<CScKeySignMsg>(BarAt(CMPoint(150, 110)));
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0]->GetAcciKind(), 2);
    EXPECT_EQ(keys[0]->GetAcciCount(), 1);
    EXPECT_FALSE(builder->LoadClassifiedSymbol(CMPoint(150, 110), Piece(), Class(204)));
}

TEST_F(ClassSymbolsTest, LettersAndDigitsByClass)
{
    struct Case
    {
        int id;
        bool used;
        const char* text; // technique text made, or null
        int rehearsal;    // 0 none, else the expected mark text below
        const char* mark;
        char chordRoot;
        bool expressions = true; // the "Recognize expressions" setting
    };
    // With expressions off, a letter of no known meaning still makes nothing, while the hand letters, the
    // small technique letters and chord roots are made as before.
    const Case cases[] = {
        {25, true, "a", 0, nullptr, 0},       {26, false, nullptr, 0, nullptr, 0},
        {26, false, nullptr, 0, nullptr, 0, false},
        {25, true, "a", 0, nullptr, 0, false},
        {112, true, "L.H.", 0, nullptr, 0, false},
        {30, true, nullptr, 0, nullptr, 'C', false},
        {57, false, nullptr, 0, nullptr, 0},  {30, true, nullptr, 0, nullptr, 'C'},
        {112, true, "L.H.", 0, nullptr, 0},   {108, true, nullptr, 0, nullptr, 0},
        {104, false, nullptr, 0, nullptr, 0}, {118, true, nullptr, 1, "B", 0},
        {7, true, "7", 0, nullptr, 0},        {6, false, nullptr, 0, nullptr, 0},
        {23, true, nullptr, 1, "12", 0},
    };
    for (const Case& c : cases) {
        BuildPage();
        builder->SetExpressionRecognition(c.expressions);
        const CMPoint point(150, 80);
        CScBar* bar = BarAt(point);
        const bool used = c.id < 24 ? builder->AddDigitPiece(point, Piece(), Class(c.id))
                                    : builder->AddLetterPiece(point, Piece(), Class(c.id));
        EXPECT_EQ(used, c.used) << c.id << " expressions " << c.expressions;
        const QList<CScExpressionMsg*> texts = Objects<CScExpressionMsg>(bar);
        ASSERT_EQ(texts.size(), c.text ? 1 : 0) << c.id;
        if (c.text) {
            EXPECT_EQ(texts[0]->GetText(), CMString(c.text)) << c.id;
        }
        const QList<CScRehearsalMark*> marks = Objects<CScRehearsalMark>(bar->GetSuperGuideBar());
        ASSERT_EQ(marks.size(), c.rehearsal) << c.id;
        if (c.rehearsal) {
            EXPECT_EQ(marks[0]->GetText(), CMString(c.mark)) << c.id;
        }
        const QList<CScChordSymbolMsg*> chords = Objects<CScChordSymbolMsg>(bar);
        ASSERT_EQ(chords.size(), c.chordRoot ? 1 : 0) << c.id;
        if (c.chordRoot) {
            EXPECT_EQ(chords[0]->GetRootKeyChar(), c.chordRoot);
        }
    }
}

TEST_F(ClassSymbolsTest, ARehearsalMarkOrLetterUnderASystemGoesToTheNextSystemOrNowhere)
{
    // A figure or letter under the end of the first system's first bar: the next system has no bar starting
    // near it, while the third system's second bar does; under the first bar's start it finds the next
    // system's first bar. A rehearsal figure goes into the bar's column, the letter "d" into the bar.
    struct Case
    {
        const char* what;
        int id;
        int column;
        bool made;
    };
    const Case cases[] = {{"a figure under the first bar's start", 12, 0, true},
                          {"a figure under its end", 12, 196, false},
                          {"a letter under the first bar's start", 34, 0, true},
                          {"a letter under its end", 34, 196, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildUnevenPage();
        CScStaff* staff = score->GetStaffAt(0);
        CScPage* page = builder->GetPage();
        CScBar* next = staff->GetBarAt(page->GetSystemAt(1)->GetFirstBarNo());
        CScBar* third = staff->GetBarAt(page->GetSystemAt(2)->GetFirstBarNo() + 1);
        const CMPoint point(40 + c.column, 140);
        const bool figure = c.id < 24;
        EXPECT_EQ(figure ? builder->AddDigitPiece(point, Piece(), Class(c.id))
                         : builder->AddLetterPiece(point, Piece(), Class(c.id)),
                  c.made);
        const auto made = [&](CScBar* bar) {
            return figure ? Objects<CScRehearsalMark>(bar->GetSuperGuideBar()).size()
                          : Objects<CScExpressionMsg>(bar).size();
        };
        EXPECT_EQ(made(next), c.made ? 1 : 0);
        EXPECT_EQ(made(third), 0);
    }
}

TEST_F(ClassSymbolsTest, AFingeringDigitMarksTheNoteItStandsBy)
{
    ASSERT_TRUE(builder->AddDigitPiece(AtHalfNote(80), Piece(), Class(3)));
    EXPECT_EQ(MarkKinds(Notes(Bar(0, 0)).value(0)), QList<short>({'3'}));
    EXPECT_FALSE(builder->AddDigitPiece(CMPoint(150, 80), Piece(), Class(3)));
}

TEST_F(ClassSymbolsTest, PerformanceAndJumpWords)
{
    struct Case
    {
        const char* text;
        bool performance;
        bool jump;
    };
    // Short words count whole ("hand" is none), but the tempo words that begin with "and" stay ones.
    const Case cases[] = {{"Allegro", true, false},     {"ALLEGRO", true, false},
                          {"Allegretto", false, false}, {"Allregretto", true, false},
                          {"and", true, false},         {"hand", false, false},
                          {"second", false, false},     {"Con moto", true, false},
                          {"sometimes", false, false},  {"a tempo", true, false},
                          {"poco a poco", true, false}, {"cresc.", true, false},
                          {"To Coda", true, true},      {"Codas", true, false},
                          {"Segno", false, true},       {"D.C.", false, false},
                          {"D.C.al Fine", false, true}, {"", false, false},
                          {"Andante", true, false},     {"andante con moto", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CLoadSem::IsTempoOrExpressionText(QString::fromLatin1(c.text)), c.performance) << c.text;
        EXPECT_EQ(CLoadSem::IsJumpText(QString::fromLatin1(c.text)), c.jump) << c.text;
    }
}

TEST_F(ClassSymbolsTest, ASyllableUnderANoteTakesThatNotesPlaceInEveryBar)
{
    // Each bar's page origin and the absolute frame its heads are drawn in differ by the bar's offset in
    // its column; a syllable read under a head must find that head, not one an offset away, nor none.
    for (int b = 0; b < 2; ++b) {
        CScBar* bar = Bar(0, b);
        auto* chord = qobject_cast<CScStem*>(Notes(bar).value(0));
        ASSERT_NE(chord, nullptr) << b;
        CScNoteHead* head = chord->GetFirstNoteHead();
        const CMPoint origin = CLoadSem::GetBarOrigin(bar);
        const int w = head->CalcHeadSize();
        CLoadSem::StaveTextItem item;
        item.bar = bar;
        item.relX = chord->GetPosX() + head->GetPosX();
        item.relY = head->GetPosY() + 60;
        item.x = origin.x() + item.relX;
        item.y = origin.y() + item.relY;
        item.modelWidth = 40;
        item.modelHeight = 20;
        item.text = QStringLiteral("la");
        CLoadSem::LyricLines lines;
        builder->MakeStaveTextObject(item, &lines);
        const QList<CScLyricMsg*> syllables = Objects<CScLyricMsg>(bar);
        ASSERT_EQ(syllables.size(), 1) << b;
        EXPECT_EQ(syllables[0]->GetPosX(), chord->GetPosX() + 20 - w / 2) << b;
    }
}

TEST_F(ClassSymbolsTest, AMarcatoOrATrillReadAsLettersOverANoteIsTheNotesMark)
{
    // Model units: the bar's origin is on the bottom line, the top line four spaces higher; the chord's head
    // stands on the middle line.
    struct Case
    {
        const char* what;
        const char* text;
        double middle; // the word's middle, spaces under the bottom line (negative: over it)
        bool mark;
        short kind = CScNoteMarkMsg::kMarcato;
    };
    const Case cases[] = {
        {"an A a space over the staff", "A", -5.0, true},
        {"the sign itself over the staff", "^", -5.5, true},
        {"an A a space under the staff", "A", 1.0, true},
        {"an A in the lyric row", "A", 3.5, false},
        {"an A well over the staff (a rehearsal letter)", "A", -8.0, false},
        {"another capital over the staff", "B", -5.0, false},
        // A trill's "tr" over the note, and what the reader makes of its italic letters and wavy line.
        {"a tr over the staff", "tr", -5.0, true, CScNoteMarkMsg::kTrill},
        {"its r alone", "r", -5.5, true, CScNoteMarkMsg::kTrill},
        {"tr and the wavy line's start read as ro", "ro", -5.0, true, CScNoteMarkMsg::kTrill},
        {"tr and the wavy line's start read as rm", "rm", -5.0, true, CScNoteMarkMsg::kTrill},
        {"an r under the staff", "r", 1.0, false, CScNoteMarkMsg::kTrill},
        {"a ro in the lyric row", "ro", 3.5, false, CScNoteMarkMsg::kTrill},
    };
    for (const Case& c : cases) {
        BuildPage();
        CScBar* bar = Bar(0, 1);
        ASSERT_NE(bar, nullptr);
        auto* chord = qobject_cast<CScStem*>(Notes(bar).value(0));
        ASSERT_NE(chord, nullptr);
        CScNoteHead* head = chord->GetFirstNoteHead();
        const int space = bar->GetSuperSystemStaff()->GetStaffHeightPt();
        const CMPoint origin = CLoadSem::GetBarOrigin(bar);
        CLoadSem::StaveTextItem item;
        item.bar = bar;
        item.modelWidth = space;
        item.modelHeight = space;
        item.relX = chord->GetPosX() + head->GetPosX() + head->CalcHeadSize() / 2 - space / 2;
        item.relY = static_cast<int>(c.middle * space) - space / 2;
        item.x = origin.x() + item.relX;
        item.y = origin.y() + item.relY;
        item.text = QString::fromLatin1(c.text);
        CLoadSem::LyricLines lines;
        builder->MakeStaveTextObject(item, &lines);
        const QList<short> kinds = MarkKinds(chord);
        EXPECT_EQ(kinds.contains(c.kind), c.mark) << c.what;
        EXPECT_LE(kinds.size(), 1) << c.what;
        const int words = Objects<CScLyricMsg>(bar).size() + Objects<CScTextMsg>(bar).size() +
                          Objects<CScTextMsg>(builder->GetPage()).size();
        if (c.mark) {
            EXPECT_EQ(words, 0) << c.what;
        }
        if (c.middle > 3.0) {
            EXPECT_EQ(Objects<CScLyricMsg>(bar).size(), 1) << c.what;
        }
    }
}

// A word between two staves is filed with the staff over it, where its syllables stand; a marcato printed
// over a chord of the staff under it stands over that chord's up stem, higher than three spaces over the
// heads, or up to three and a half spaces over a chord whose stem points down; nearer to the upper staff, it
// is a syllable only under one of its notes. So is a trill's sign read as its letters.
TEST_F(ClassSymbolsTest, AMarcatoOrATrillReadAsLettersOverTheStaffBelowIsItsChordsMark)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool stemUp;    // the lower staff's chord: its head on the second line, or stem down at headStep
        int headStep;   // a stem-down chord's head, half spaces from the middle line, upwards negative
        int lowerTop;   // the lower staff's top line; the upper one's at 100
        bool upperRest; // the upper staff rests over the word, instead of holding a note
        double middle;  // the word's middle, spaces over the lower staff's top line
        bool mark;
    };
    const Case cases[] = {
        {"an A over the up stem's tip", "A", true, 2, 180, false, 3.25, true},
        {"the same A over a chord with its stem down", "A", false, -2, 180, false, 3.25, true},
        {"an A four spaces over a stem-down chord's top", "A", false, -2, 180, false, 4.0, false},
        {"an A in the upper staff's lyric row", "A", true, 2, 180, false, 6.5, false},
        {"an A nearer the upper staff, under its rest, over a head above the staff", "A", false, -5, 163,
         true, 3.8, true},
        {"the same A under a note of the upper staff", "A", false, -5, 163, false, 3.8, false},
        {"an A under the upper staff's rest, in its lyric row", "A", true, 2, 163, true, 4.5, false},
        // A trill's letters over the lower staff's chord, read apart from the engine's trill.
        {"a tr over a stem-down chord", "tr", false, -2, 180, false, 1.5, true},
        {"a tr in the upper staff's lyric row", "tr", false, -2, 180, false, 6.5, false},
        {"a syllable ro over the chord, under a note of the upper staff", "ro", false, -2, 180, false, 1.5,
         false},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        tree = std::make_unique<semkit::SemTree>(DefaultTree());
        // A space a quarter of the staff size; the engine places an up stem a head's width right of the
        // head's left edge.
        const int system = tree->AddSystem(100, 40, 400, 145);
        for (int top : {100, c.lowerTop}) {
            const int staff = tree->AddStaff(system, top, kStaffSize);
            const bool lower = top == c.lowerTop;
            const bool up = lower && c.stemUp;
            const SEMMsg chord = semkit::Chord(up ? 258 : 250, up, 3, {up ? 2 : lower ? c.headStep : -2});
            tree->AddBar(system, staff, {semkit::Chord(80, false, 2, {0}), semkit::Barline(200)});
            tree->AddBar(system, staff,
                         {!lower && c.upperRest ? semkit::Rest(250, 6, -2) : chord, semkit::Barline(400)});
        }
        MakeBuilder()->Load(tree->Finish(), &widths, &heights);
        CScBar* upper = Bar(0, 1);
        CScBar* lower = Bar(1, 1);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        auto* chord = qobject_cast<CScStem*>(Notes(lower).value(0));
        ASSERT_NE(chord, nullptr);
        CScNoteHead* head = chord->GetFirstNoteHead();
        const int space = lower->GetSuperSystemStaff()->GetStaffHeightPt();
        const CMPoint origin = CLoadSem::GetBarOrigin(upper);
        const CMPoint lowerOrigin = CLoadSem::GetBarOrigin(lower);
        CLoadSem::StaveTextItem item;
        item.bar = upper;
        item.modelWidth = space;
        item.modelHeight = space;
        item.x = lowerOrigin.x() + chord->GetPosX() + head->GetPosX() + head->CalcHeadSize() / 2 - space / 2;
        item.y = lowerOrigin.y() - static_cast<int>((4.0 + c.middle) * space) - space / 2;
        item.relX = item.x - origin.x();
        item.relY = item.y - origin.y();
        item.text = QString::fromLatin1(c.text);
        CLoadSem::LyricLines lines;
        builder->MakeStaveTextObject(item, &lines);
        const bool trill = c.text == std::string("tr");
        const short kind = c.text == std::string("A") ? CScNoteMarkMsg::kMarcato : CScNoteMarkMsg::kTrill;
        EXPECT_EQ(MarkKinds(chord).contains(kind), c.mark) << c.what;
        // A trill's letters that are no chord's mark are a trill line's label, never a syllable.
        EXPECT_EQ(Objects<CScLyricMsg>(upper).size(), c.mark || trill ? 0 : 1) << c.what;
    }
}

TEST_F(ClassSymbolsTest, ATempoHeadingAboveTheStaffIsTheBarsTempoMarkNotASyllable)
{
    // Model units: the bar's origin is on the bottom line, the top line four spaces higher.
    CScBar* bar = Bar(0, 1);
    ASSERT_NE(bar, nullptr);
    const int space = bar->GetSuperSystemStaff()->GetStaffHeightPt();
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    auto word = [&](const char* text, int relY) {
        CLoadSem::StaveTextItem item;
        item.bar = bar;
        item.relX = 20;
        item.relY = relY;
        item.x = origin.x() + item.relX;
        item.y = origin.y() + item.relY;
        item.modelWidth = 120;
        item.modelHeight = 2 * space;
        item.text = QString::fromLatin1(text);
        CLoadSem::LyricLines lines;
        builder->MakeStaveTextObject(item, &lines);
    };
    word("Langsam.", -8 * space); // above the staff
    word("Andante", 3 * space);   // under it: a sung word
    word("rit.", -8 * space);     // an expression, no heading: a text of the bar
    QStringList syllables;
    for (CScLyricMsg* syllable : Objects<CScLyricMsg>(bar))
        syllables.append(syllable->m_strText);
    EXPECT_EQ(syllables, (QStringList{"Andante"}));
    QStringList texts;
    for (CScTextMsg* text : Objects<CScTextMsg>(bar))
        texts += text->GetLines();
    EXPECT_EQ(texts, (QStringList{"rit."}));
    auto* tempo = qobject_cast<CScTempoMsg*>(bar->GetSuperGuideBar()->FindSubObject(ScKind::kTempo));
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->GetLabel(), CMString("Langsam"));
    EXPECT_TRUE(tempo->GetTempoValueString().IsEmpty()); // no number printed, none shown
    EXPECT_EQ(Bar(0, 0)->GetSuperGuideBar()->FindSubObject(ScKind::kTempo), nullptr);

    struct Case
    {
        const char* text;
        bool heading;
    };
    const Case cases[] = {{"Andante", true},   {"ANDANTE.", true}, {"Langsam,", true}, {"andante", false},
                          {"Andantes", false}, {"a tempo", false}, {"rall.", false},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CLoadSem::IsTempoHeadingWord(QString::fromLatin1(c.text), nullptr, nullptr), c.heading)
            << c.text;
}

TEST_F(ClassSymbolsTest, AWordFindsTheNoteHeadAboveIt)
{
    CScBar* bar = Bar(0, 0);
    auto* chord = qobject_cast<CScStem*>(Notes(bar).value(0));
    ASSERT_NE(chord, nullptr);
    CScNoteHead* head = chord->GetFirstNoteHead();
    const CMPoint pos = head->GetViewPos();
    const int w = head->CalcHeadSize();
    long x = -1;
    EXPECT_TRUE(CLoadSem::FindNoteHeadAboveText(bar, pos.x() + w, pos.y() + 10, 40, &x));
    EXPECT_EQ(x, chord->GetPosX() + 20 - w / 2);
    // A word level with the head or right of it finds nothing.
    EXPECT_FALSE(CLoadSem::FindNoteHeadAboveText(bar, pos.x(), pos.y(), 40, &x));
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(CLoadSem::FindNoteHeadAboveText(bar, pos.x() + w + 1, pos.y() + 10, 40, &x));
}

} // namespace
