#include "BuilderFixture.h"
#include "InkBlocks.h"

#include "recognition/builder/SemSymbolClassifier.h"
#include "score/connectors/CScTuplet.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/spanners/CScEndingMsg.h"

#include <QImage>
#include <QSet>

namespace {

// Answers the pre-classifier's class per piece (by piece x) and one tree class; counts what it was asked.
class ScriptedClassifier : public SemPieceClassifier
{
public:
    bool created = true;
    QMap<int, int> preClassByX; // piece x -> pre-classifier class
    QList<int> imageWidths;     // widths of the images asked about, in order
    _AxANNRecogResults treeAnswer{478, 1.0, 0};
    QList<int> startNetworks;
    int wholeTreeCalls = 0;
    QList<int> piecesX;

    bool IsClassifierCreated() const override { return created; }
    void PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images) override
    {
        answers.clear();
        for (int i = 0; i < images.size(); ++i)
            answers.append(qMakePair(preClassByX.value(piecesX.value(i), -1), 0.9));
    }
    // Where given, the tree's answers for its calls in turn (the pieces routed into it, in list order).
    QList<_AxANNRecogResults> treeAnswersInTurn;

    _AxANNRecogResults Classify(const AxVector<double>&) override
    {
        ++wholeTreeCalls;
        return NextTreeAnswer();
    }
    _AxANNRecogResults ClassifyAtStep(const AxVector<double>&, int network) override
    {
        startNetworks.append(network);
        return NextTreeAnswer();
    }
    _AxANNRecogResults NextTreeAnswer()
    {
        return treeAnswersInTurn.isEmpty() ? treeAnswer : treeAnswersInTurn.takeFirst();
    }
};

// A one-bit piece with a filled box of ink inside a white frame two pixels wide.
SemBitmapPiece Piece(int x, int y, int w = 12, int h = 10)
{
    return InkPiece(x, y, w, h, 2);
}

class PiecesTest : public BuilderTest
{
protected:
    // One staff at row 100 with two bars; the first ends at column 200.
    CLoadSem* BuildWith(SemPageServices& services, ScriptedClassifier& classifier,
                        std::vector<std::vector<SEMMsg>> bars = {})
    {
        if (bars.empty())
            bars = {{semkit::Chord(60, false, 3, {0}), semkit::Barline(200)},
                    {semkit::Chord(250, false, 3, {0}), semkit::Barline(400)}};
        tree = std::make_unique<semkit::SemTree>(DefaultTree());
        OneSystem(*tree, {100}, bars);
        for (const SemBitmapPiece& piece : services.pieces)
            classifier.piecesX.append(piece.x);
        MakeBuilder()->SetPieceClassifier(&classifier);
        builder->Load(tree->Finish(), &widths, &heights, &services);
        return builder.get();
    }
    template <class T> QList<T*> Objects(CScBar* bar)
    {
        QList<T*> found;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* object = qobject_cast<T*>(sub))
                found.append(object);
        }
        return found;
    }
    std::unique_ptr<semkit::SemTree> tree;
};

TEST_F(PiecesTest, APedalPieceAboveABarBecomesAPedalStartAndLeavesThePieceList)
{
    SemPageServices services;
    services.pieces = {Piece(120, 60)};
    ScriptedClassifier classifier;
    classifier.preClassByX[120] = 7;
    BuildWith(services, classifier);

    const QList<CScSingleMarkMsg*> marks = Objects<CScSingleMarkMsg>(Bar(0, 0));
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0]->GetKind(), CScSingleMarkMsg::kPedalStart);
    QPoint relative;
    EXPECT_EQ(builder->FindBarAtPixel(QPoint(120, 60), &relative, false), Bar(0, 0));
    EXPECT_EQ(marks[0]->GetPosX(), relative.x());
    EXPECT_EQ(marks[0]->GetPosY(), relative.y() + 2 * builder->GetStaffHeightPt());
    // No network was needed for the pedal class.
    EXPECT_TRUE(classifier.startNetworks.isEmpty());
    EXPECT_EQ(classifier.wholeTreeCalls, 0);
    EXPECT_TRUE(builder->GetPieces().isEmpty());
}

TEST_F(PiecesTest, ALetterTheTreeReadsAsAMarkStaysWithItsWordWhereverItStandsInTheList)
{
    // "più" over the staff: its u, read as a pedal mark, comes first in the list; the i goes to the text
    // reader; the p, last, is read by the tree as a number that makes no tuplet, so it is text as well.
    // A pedal mark a word space from the same letters is a pedal mark.
    struct Case
    {
        const char* name;
        int uX;
        bool letter;
    };
    const Case cases[] = {{"the u after p and i", 134, true}, {"a mark a word space away", 160, false}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        SemPageServices services;
        services.pieces = {Piece(c.uX, 60, 10, 12), Piece(122, 60, 10, 12), Piece(110, 60, 11, 16)};
        ScriptedClassifier classifier;
        classifier.preClassByX = {{c.uX, 7}, {122, 2}, {110, 21}};
        classifier.treeAnswer = {241, 1.0, 0};
        BuildWith(services, classifier);
        EXPECT_EQ(Objects<CScSingleMarkMsg>(Bar(0, 0)).isEmpty(), c.letter) << c.name;
        QSet<int> text;
        for (int index : builder->GetTextPieces())
            text.insert(builder->GetPieces().at(index).x);
        EXPECT_EQ(text.contains(c.uX), c.letter) << c.name;
        EXPECT_TRUE(text.contains(110) && text.contains(122)) << c.name;
        builder.reset();
    }
}

TEST_F(PiecesTest, RemovingConsumedPiecesKeepsTheOthersAndTheirTextIndexes)
{
    // Pieces 0 and 4 are pedal marks the builder uses; 1, 2 and 3 go to the text reader.
    SemPageServices services;
    for (int i = 0; i < 5; ++i)
        services.pieces.append(Piece(100 + 20 * i, 60));
    ScriptedClassifier classifier;
    classifier.preClassByX = {{100, 7}, {120, 2}, {140, 2}, {160, 2}, {180, 8}};
    BuildWith(services, classifier);

    QSet<int> left;
    for (const SemBitmapPiece& piece : builder->GetPieces())
        left.insert(piece.x);
    EXPECT_EQ(left, QSet<int>({120, 140, 160}));
    // Every text index still names a text piece, each one once.
    QSet<int> named;
    for (int index : builder->GetTextPieces()) {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, builder->GetPieces().size());
        named.insert(builder->GetPieces().at(index).x);
    }
    EXPECT_EQ(named, QSet<int>({120, 140, 160}));
    EXPECT_EQ(builder->GetTextPieces().size(), 3);
    EXPECT_EQ(Objects<CScSingleMarkMsg>(Bar(0, 0)).size(), 2);
    // The text passes read the same list: the picture of the text pieces holds the three text pieces' ink
    // and none of the pedal marks'.
    const QImage picture = builder->DrawPiecesPicture(builder->GetTextPieces());
    ASSERT_FALSE(picture.isNull());
    for (int x : {100, 120, 140, 160, 180})
        EXPECT_EQ(picture.pixelIndex(x + 5, 65), x == 100 || x == 180 ? 0 : 1) << x;
}

TEST_F(PiecesTest, ThePreClassifierRoutesEachClassToTextOrIntoTheTree)
{
    struct Case
    {
        int preClass;
        bool tree;
        int classId;
        int startNetwork;
    };
    const Case cases[] = {
        {1, false, 0, 0},   {2, false, 0, 0},   {3, true, -1, 52},  {4, false, 0, 0},   {5, true, -1, 57},
        {6, true, -1, 57},  {7, true, 426, -1}, {8, true, 426, -1}, {9, true, 430, -1}, {10, true, 445, -1},
        {12, true, -1, 63}, {16, true, -1, 59}, {18, true, -1, 52}, {19, true, -1, 52}, {20, true, -1, 60},
        {21, true, -1, 57}, {23, true, -1, 62}, {25, true, -1, 53}, {26, true, -1, 58}, {27, true, -1, -1},
        {28, false, 0, 0},  {30, false, 0, 0},  {0, false, 0, 0},   {-1, false, 0, 0},  {31, false, 0, 0}};
    for (const Case& c : cases) {
        ScriptedClassifier classifier;
        classifier.preClassByX[10] = c.preClass;
        classifier.piecesX = {10};
        MakeBuilder()->SetPieceClassifier(&classifier);
        builder->GetPieces() = {Piece(10, 10)};
        builder->ClassifyPieces();
        ASSERT_EQ(builder->GetPreClassResults().size(), 1);
        EXPECT_EQ(builder->GetRcePieces().size(), c.tree ? 1 : 0) << c.preClass;
        EXPECT_EQ(builder->GetTextPieces().size(), c.tree ? 0 : 1) << c.preClass;
        if (c.tree) {
            EXPECT_EQ(builder->GetPreClassResults()[0].nClassID, c.classId) << c.preClass;
            EXPECT_EQ(builder->GetPreClassResults()[0].nNextNetwork, c.startNetwork) << c.preClass;
        }
        // The start network as others ask for it (the model-data report) is the one the route takes.
        EXPECT_EQ(PreClassStartNetwork(c.preClass), c.tree ? c.startNetwork : -1) << c.preClass;
    }
}

TEST_F(PiecesTest, WithoutLoadedNetworksNoPieceIsRoutedOrRemoved)
{
    SemPageServices services;
    services.pieces = {Piece(120, 60)};
    ScriptedClassifier classifier;
    classifier.created = false;
    classifier.preClassByX[120] = 7;
    BuildWith(services, classifier);
    EXPECT_EQ(builder->GetPieces().size(), 1);
    EXPECT_TRUE(builder->GetTextPieces().isEmpty());
    EXPECT_TRUE(Objects<CScSingleMarkMsg>(Bar(0, 0)).isEmpty());
}

TEST_F(PiecesTest, TheTreeRunsFromTheStartNetworkOrWholeAndItsUnknownClassKeepsThePiece)
{
    SemPageServices services;
    services.pieces = {Piece(120, 60), Piece(140, 60)};
    ScriptedClassifier classifier;
    classifier.preClassByX = {{120, 21}, {140, 27}};
    BuildWith(services, classifier);
    EXPECT_EQ(classifier.startNetworks, QList<int>({57}));
    EXPECT_EQ(classifier.wholeTreeCalls, 1);
    EXPECT_EQ(builder->GetPieces().size(), 2);
    EXPECT_TRUE(builder->GetTextPieces().isEmpty());
}

TEST_F(PiecesTest, TheDispatchHandsEachClassRangeOnOrKeepsItForTheTextReader)
{
    struct Case
    {
        int classId;
        bool used;
        bool text;
    };
    // A music word and an unplaced tuplet number go to the text reader; composite shapes and ids out of
    // range make nothing.
    const Case cases[] = {{150, false, true},  {216, false, true},  {208, false, false},
                          {204, false, false}, {460, false, false}, {478, false, false},
                          {479, false, false}, {-3, false, false},  {426, true, false}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        SemPageServices services;
        ScriptedClassifier classifier;
        BuildWith(services, classifier);
        const int before = builder->GetTextPieces().size();
        _AxANNRecogResults result{c.classId, 1.0, -1};
        EXPECT_EQ(builder->PlaceClassifiedPiece(Piece(120, 60), 7, result), c.used) << c.classId;
        EXPECT_EQ(builder->GetTextPieces().size() - before, c.text ? 1 : 0) << c.classId;
    }
}

// A bracket half is a line along its notes with a short hook: a piece the tree gives a bracket's class that
// is taller than wide (a brush p on its heavy foot, a capital letter) is a letter for the text reader, and no
// half a tuplet number beside it could take for its bracket.
TEST_F(PiecesTest, ABracketClassPieceTallerThanWideIsALetterForTheTextReader)
{
    struct Case
    {
        int classId;
        int width;
        int height;
        bool text;
    };
    const Case cases[] = {
        {213, 21, 45, true}, {209, 16, 35, true}, {208, 40, 12, false}, {213, 30, 30, false}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        SemPageServices services;
        ScriptedClassifier classifier;
        BuildWith(services, classifier);
        const int before = builder->GetTextPieces().size();
        _AxANNRecogResults result{c.classId, 1.0, -1};
        EXPECT_FALSE(builder->PlaceClassifiedPiece(Piece(120, 60, c.width, c.height), 7, result))
            << c.classId;
        EXPECT_EQ(builder->GetTextPieces().size() - before, c.text ? 1 : 0) << c.classId << " " << c.height;
        // A number just right of the piece finds it as its bracket's half only where it is one.
        const CMRect number(120 + c.width + 2, 60, 120 + c.width + 8, 60 + c.height - 1);
        EXPECT_EQ(builder->TupletBracketOfNumber(number).IsRectNull(), c.text)
            << c.classId << " " << c.height;
    }
}

TEST_F(PiecesTest, VoltaPiecesReadTheirEndingNumbersFromTheEngineWords)
{
    struct Case
    {
        std::vector<const char*> fragments;
        bool made;
        const char* label;
        int mask;
    };
    const Case cases[] = {{{"1, 2"}, true, "1,2.", 3}, {{"1", "2"}, true, "12.", 2048},
                          {{"l."}, true, "1.", 1},     {{"l"}, true, "1.", 1},
                          {{"Il"}, false, "", 0},      {{"33"}, false, "", 0}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        SemPageServices services;
        services.pieces = {Piece(220, 40, 150, 20)};
        int left = 230;
        for (const char* text : c.fragments) {
            SemTextFragment fragment;
            fragment.left = left;
            fragment.top = 44;
            fragment.right = left + 8;
            fragment.bottom = 56;
            fragment.text = text;
            services.textFragments.append(fragment);
            left += 10;
        }
        ScriptedClassifier classifier;
        classifier.preClassByX[220] = 21;
        classifier.treeAnswer = {414, 1.0, 0};
        BuildWith(services, classifier);
        QPoint relative;
        CScBar* under = builder->FindBarAtPixel(QPoint(220, 40), &relative, false);
        const QList<CScEndingMsg*> endings = Objects<CScEndingMsg>(under);
        ASSERT_EQ(endings.size(), c.made ? 1 : 0) << c.fragments.front();
        EXPECT_EQ(builder->GetPieces().size(), c.made ? 0 : 1);
        if (!c.made)
            continue;
        EXPECT_EQ(endings[0]->GetLabel(), CMString(c.label));
        EXPECT_EQ(endings[0]->GetVerses(), c.mask);
        EXPECT_EQ(endings[0]->GetFontSize(), 14);
        // Every column from the bar under the piece's start to the bar under its end plays in those passes.
        CScBar* end = endings[0]->GetEndBar();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(endings[0]->GetInterBarNum(), end->GetBarNo() - under->GetBarNo());
        for (CScBar* bar = under;; bar = bar->GetNextBar()) {
            EXPECT_EQ(bar->GetSuperGuideBar()->GetPlayPassMask(), c.mask);
            if (bar == end)
                break;
        }
    }
}

TEST_F(PiecesTest, VoltaLabelsOfRangesAndLists)
{
    struct Case
    {
        const char* raw;
        const char* label;
        int mask;
    };
    const Case cases[] = {{"1.", "1.", 1},        {"2", "2.", 2}, {"1-3", "1-3.", 7}, {"3-1", "1-3.", 7},
                          {"1, 2-4", "1-4.", 15}, {"0", "", 0},   {"abc", "", 0}};
    for (const Case& c : cases) {
        SemPageServices services;
        SemTextFragment fragment;
        fragment.left = 10;
        fragment.top = 10;
        fragment.right = 30;
        fragment.bottom = 20;
        fragment.text = c.raw;
        services.textFragments.append(fragment);
        MakeBuilder();
        semkit::SemTree page = DefaultTree();
        OneSystem(page, {100}, {{semkit::Barline(400)}});
        builder->Load(page.Finish(), &widths, &heights, &services);
        int mask = -1;
        EXPECT_EQ(builder->ReadVoltaLabel(CMRect(8, 8, 32, 22), &mask), QString::fromLatin1(c.label))
            << c.raw;
        EXPECT_EQ(mask, c.mask) << c.raw;
        // A word sticking out of the search box by more than 2 pixels is not read.
        EXPECT_EQ(builder->ReadVoltaLabel(CMRect(8, 8, 26, 22), &mask), QString()) << c.raw;
    }
}

TEST_F(PiecesTest, ABareTripletNumberOverThreeBeamedEighthsMakesOneTriplet)
{
    struct Case
    {
        int spacing;
        int skew;
    };
    // The page image at the engine's scale and straight, then at twice the scale and slanted.
    const Case cases[] = {{16384, 0}, {32768, 40}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        auto toPage = [&](int x, int y) {
            MapToSourceImage(&y, &x, c.skew, 0, 0, c.spacing);
            return QPoint(x, y);
        };
        // The mark over the middle eighth (staff columns start at the system's left edge, 40), in the
        // engine's frame, and its number.
        const QPoint topLeft = toPage(124, 70);
        const QPoint bottomRight = toPage(148, 84);
        SemPageServices services;
        services.pieces = {
            Piece(topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
        SemTextFragment three;
        three.left = topLeft.x() + 4;
        three.top = topLeft.y() + 3;
        three.right = bottomRight.x() - 4;
        three.bottom = bottomRight.y() - 3;
        three.text = "3";
        services.textFragments.append(three);
        ScriptedClassifier classifier;
        classifier.preClassByX[topLeft.x()] = 18;
        classifier.treeAnswer = {223, 1.0, 0};
        std::vector<SEMMsg> bar;
        for (int i = 0; i < 3; ++i)
            bar.push_back(
                semkit::Beamed(semkit::Chord(72 + 24 * i, false, 3, {0}), 1, 3, i ? 1 : 0, i < 2 ? 1 : 0));
        bar.push_back(semkit::Barline(200));
        tree = std::make_unique<semkit::SemTree>(BuilderTest::kEngineHeight, BuilderTest::kImageHeight,
                                                 c.spacing);
        OneSystem(*tree, {100}, {bar, {semkit::Barline(400)}});
        tree->Finish();
        tree->Page()->nSkewAngle = c.skew;
        classifier.piecesX = {topLeft.x()};
        MakeBuilder()->SetPieceClassifier(&classifier);
        builder->Load(tree->Data(), &widths, &heights, &services);

        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 3) << c.spacing;
        ASSERT_EQ(classifier.startNetworks, QList<int>({52}));
        for (CScBaseNote* note : notes)
            ASSERT_EQ(note->GetTupletCount(), 1) << c.spacing;
        CScTuplet* tuplet = notes[0]->GetTuplet(0);
        EXPECT_EQ(tuplet->GetFirstNote(), notes[0]);
        EXPECT_EQ(tuplet->GetLastNote(), notes[2]);
        EXPECT_EQ(tuplet->GetKindA(), 3);
        EXPECT_EQ(tuplet->GetKindB(), 2);
        EXPECT_FALSE(tuplet->IsViewTwoNumber());
        EXPECT_EQ(tuplet->GetBraceDispType(), 4);
        // The mark is no consumed piece: it stays, but not for the text reader.
        EXPECT_EQ(builder->GetPieces().size(), 1);
        EXPECT_TRUE(builder->GetTextPieces().isEmpty());
    }
}

TEST_F(PiecesTest, ASecondMarkOverTheSameNotesLeavesTheFirstTupletAsItIs)
{
    // Two marks over the middle eighth (staff columns start at the system's left edge, 40).
    SemPageServices services;
    services.pieces = {Piece(124, 70, 24, 14), Piece(125, 70, 24, 14)};
    SemTextFragment three{0, 128, 73, 144, 81, "3"};
    services.textFragments.append(three);
    ScriptedClassifier classifier;
    classifier.preClassByX = {{124, 18}, {125, 18}};
    classifier.treeAnswer = {223, 1.0, 0};
    std::vector<SEMMsg> bar;
    for (int i = 0; i < 3; ++i)
        bar.push_back(
            semkit::Beamed(semkit::Chord(72 + 24 * i, false, 3, {0}), 1, 3, i ? 1 : 0, i < 2 ? 1 : 0));
    bar.push_back(semkit::Barline(200));
    BuildWith(services, classifier, {bar, {semkit::Barline(400)}});
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0]->GetTupletCount(), 1);
    // The refused second mark is left for the text reader.
    EXPECT_EQ(builder->GetTextPieces().size(), 1);
}

TEST_F(PiecesTest, TupletTextsAreNormalisedToOneOrTwoNumbers)
{
    struct Case
    {
        const char* raw;
        const char* text;
        int number;
    };
    const Case cases[] = {{"3", "3", 3},     {"32", "32", 32}, {"3:2", "3:2", 3}, {"3_2", "3:2", 3},
                          {"3 2", "3:2", 3}, {"a3b", "3", 3},  {"abc", "", 0},    {"5", "5", 5}};
    for (const Case& c : cases) {
        const QString text = CLoadSem::NormalizeTupletText(QString::fromLatin1(c.raw));
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.raw;
        EXPECT_EQ(CLoadSem::GetTupletNumber(text), c.number) << c.raw;
    }
}

TEST_F(PiecesTest, TupletNumbersAndTheirDisplay)
{
    struct Case
    {
        const char* text;
        int a;
        int b;
        bool two;
    };
    const Case cases[] = {{"3:2", 3, 2, true}, {"3", 3, 2, false}, {"12", 3, 2, false}, {"5", 5, 4, false},
                          {"6", 6, 4, false},  {"2", 2, 3, false}, {"10", 10, 8, false}};
    for (const Case& c : cases) {
        CScTuplet tuplet;
        CLoadSem::SetupRecognizedTuplet(QString::fromLatin1(c.text), &tuplet, true, {217, 1.0, 0});
        EXPECT_EQ(tuplet.GetKindA(), c.a) << c.text;
        EXPECT_EQ(tuplet.GetKindB(), c.b) << c.text;
        EXPECT_EQ(tuplet.IsViewTwoNumber(), c.two) << c.text;
        EXPECT_EQ(tuplet.GetBraceDispType(), 0) << c.text;
    }
}

// A bracket printed with its number over quarters no beam joins: the tree reads the bracket's halves, the
// engine the number (routed to the text reader as a lone digit).
struct BracketedNumber
{
    int number;
    std::vector<int> columns; // the quarters' staff columns
    bool leftHalf;
    bool rightHalf;
    int bracketTop; // page row of the bracket line
    int halfClass;  // the tree's class for each half
};

// How the engine handed a bracket's number over: as a candidate whose digit its text pass read, as one it
// took for a 3 by its size alone, or not at all (the piece only, left to the text reader).
enum class EngineNumber
{
    Read,
    BySize,
    Missed,
};

// The pieces and the number of a bracket from page x left to right, hook to hook: the number first, its
// glyph a box of ink in a white frame of the given width (prints of one digit share a frame).
void AddBracketedNumber(SemPageServices& services, ScriptedClassifier& classifier,
                        const BracketedNumber& mark, int left, int right,
                        EngineNumber engine = EngineNumber::BySize, int glyphFrame = 2)
{
    const int middle = (left + right) / 2;
    const int top = mark.bracketTop;
    services.pieces.append(InkPiece(middle - 6, top - 4, 12, 14, glyphFrame));
    classifier.preClassByX[middle - 6] = 2;
    if (mark.leftHalf) {
        services.pieces.append(Piece(left, top, middle - 9 - left, 6));
        classifier.preClassByX[left] = 19;
    }
    if (mark.rightHalf) {
        services.pieces.append(Piece(middle + 9, top, right - middle - 9, 6));
        classifier.preClassByX[middle + 9] = 19;
    }
    if (engine != EngineNumber::Missed)
        services.tripletCandidates.append(
            {mark.number, middle - 6, top - 4, middle + 6, top + 10, engine == EngineNumber::Read});
    classifier.treeAnswer = {mark.halfClass, 1.0, 0};
}

TEST_F(PiecesTest, ANumberInABracketOverUnbeamedNotesMakesATupletOfThem)
{
    struct Case
    {
        const char* name;
        int up;
        int down;
        BracketedNumber mark;
        int expectedB; // 0: no tuplet
        int voiceTicks;
    };
    const Case cases[] = {
        {"a duplet of quarters in 3/4", 3, 4, {2, {60, 120}, true, true, 80, 213}, 3, 1440},
        {"its left half run into other ink", 3, 4, {2, {60, 120}, false, true, 80, 213}, 3, 1440},
        {"a triplet of quarters in 2/4, right half lost",
         2,
         4,
         {3, {60, 120, 180}, true, false, 80, 212},
         2,
         960},
        {"halves read as a volta's ends, no ending number under them",
         3,
         4,
         {2, {60, 120}, true, true, 80, 414},
         3,
         1440},
        {"a lone digit (a fingering) has no bracket", 3, 4, {2, {60, 120}, false, false, 80, 213}, 0, 960},
        {"a bracket far above the heads is no mark of theirs",
         3,
         4,
         {2, {60, 120}, true, true, 50, 213},
         0,
         960},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(c.up, c.down, false)};
        for (int column : c.mark.columns)
            bar.push_back(semkit::Chord(column, true, 3, {0}));
        bar.push_back(semkit::Barline(250));
        SemPageServices services;
        ScriptedClassifier classifier;
        // Staff columns start at the system's left edge, 40; an up stem stands at its head's right, and the
        // hooks at the first head's left and the last stem.
        AddBracketedNumber(services, classifier, c.mark, 40 + c.mark.columns.front() - 8,
                           40 + c.mark.columns.back() + 1);
        BuildWith(services, classifier, {bar, {semkit::Barline(400)}});

        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), static_cast<int>(c.mark.columns.size())) << c.name;
        if (c.expectedB == 0) {
            for (CScBaseNote* note : notes)
                EXPECT_EQ(note->GetTupletCount(), 0) << c.name;
            EXPECT_TRUE(builder->GetTextPieces().contains(0)) << c.name;
        } else {
            for (CScBaseNote* note : notes)
                ASSERT_EQ(note->GetTupletCount(), 1) << c.name;
            CScTuplet* tuplet = notes.front()->GetTuplet(0);
            EXPECT_EQ(tuplet->GetFirstNote(), notes.front()) << c.name;
            EXPECT_EQ(tuplet->GetLastNote(), notes.back()) << c.name;
            EXPECT_EQ(tuplet->GetKindA(), c.mark.number) << c.name;
            EXPECT_EQ(tuplet->GetKindB(), c.expectedB) << c.name;
            // The bracket is printed, not a bare number.
            EXPECT_EQ(tuplet->GetBraceDispType(), 0) << c.name;
            // The number is the tuplet's, no text of the page.
            EXPECT_FALSE(builder->GetTextPieces().contains(0)) << c.name;
        }
        // The voice sounds for the time the number gives.
        int sounding = 0;
        for (CScBaseNote* note : notes)
            sounding += note->GetDuration(true);
        EXPECT_EQ(sounding, c.voiceTicks) << c.name;
    }
}

// The engine reads an italic figure now and then only: a bracket's number it took for a 3 by its size, or
// missed, is the number read for the same print under another bracket of the page. Two bars of 3/4, each
// two quarters under a bracket; the first bracket's 2 is read.
TEST_F(PiecesTest, ABracketedNumberTheEngineMissedIsTheNumberItsPrintRepeats)
{
    struct Case
    {
        const char* name;
        EngineNumber first;  // how the first bar's 2 came
        EngineNumber second; // and the second bar's
        int secondFrame;     // the second number's glyph: 2 the same print as the first's, 4 another digit
        bool secondHalves;   // the second bracket's halves beside its number
        int expectedSecond;  // the second bar's tuplet number, 0 for none
    };
    const Case cases[] = {
        {"taken for a 3 by its size", EngineNumber::Read, EngineNumber::BySize, 2, true, 2},
        {"missed, left to the text reader", EngineNumber::Read, EngineNumber::Missed, 2, true, 2},
        {"both read", EngineNumber::Read, EngineNumber::Read, 2, true, 2},
        {"missed, without a bracket (a fingering)", EngineNumber::Read, EngineNumber::Missed, 2, false, 0},
        {"another print taken for a 3", EngineNumber::Read, EngineNumber::BySize, 4, true, 0},
        {"another print missed", EngineNumber::Read, EngineNumber::Missed, 4, true, 0},
        {"no number read on the page", EngineNumber::BySize, EngineNumber::BySize, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(3, 4, false),
                                  semkit::Chord(60, true, 3, {0}), semkit::Chord(120, true, 3, {0}),
                                  semkit::Barline(200)};
        std::vector<SEMMsg> second{semkit::Chord(260, true, 3, {0}), semkit::Chord(320, true, 3, {0}),
                                   semkit::Barline(400)};
        SemPageServices services;
        ScriptedClassifier classifier;
        AddBracketedNumber(services, classifier, {2, {60, 120}, true, true, 80, 213}, 40 + 60 - 8,
                           40 + 120 + 1, c.first);
        AddBracketedNumber(services, classifier, {2, {260, 320}, c.secondHalves, c.secondHalves, 80, 213},
                           40 + 260 - 8, 40 + 320 + 1, c.second, c.secondFrame);
        // The engine's number for a piece taken by its size is a 3.
        for (SemTripletCandidate& candidate : services.tripletCandidates) {
            if (!candidate.bRead)
                candidate.nNumber = 3;
        }
        BuildWith(services, classifier, {first, second});

        const QList<CScBaseNote*> firstNotes = Notes(Bar(0, 0));
        const QList<CScBaseNote*> secondNotes = Notes(Bar(0, 1));
        ASSERT_EQ(firstNotes.size(), 2);
        ASSERT_EQ(secondNotes.size(), 2);
        const bool firstRead = c.first == EngineNumber::Read;
        EXPECT_EQ(firstNotes[0]->GetTupletCount(), firstRead ? 1 : 0);
        if (c.expectedSecond == 0) {
            for (CScBaseNote* note : secondNotes)
                EXPECT_EQ(note->GetTupletCount(), 0);
            continue;
        }
        for (CScBaseNote* note : secondNotes)
            ASSERT_EQ(note->GetTupletCount(), 1);
        CScTuplet* tuplet = secondNotes[0]->GetTuplet(0);
        EXPECT_EQ(tuplet->GetLastNote(), secondNotes[1]);
        EXPECT_EQ(tuplet->GetKindA(), c.expectedSecond);
        EXPECT_EQ(tuplet->GetKindB(), 3);
        // Two quarters in the time of three fill the bar of 3/4.
        EXPECT_EQ(secondNotes[0]->GetDuration(true) + secondNotes[1]->GetDuration(true), 1440);
    }
}

// A bare 3 that the tree classed as a tuplet digit and the text reader read, which made a triplet over
// three beamed eighths, is read as well: a bracketed number the engine missed in the next bar, a print of
// the same glyph, is a 3.
TEST_F(PiecesTest, ABracketedNumberRepeatingTheGlyphOfABareTripletNumberIsThatNumber)
{
    struct Case
    {
        const char* name;
        bool firstRead;    // the text reader read the bare digit
        int secondFrame;   // the bracketed number's glyph: 2 the bare digit's print, 4 another
        int expectedFirst; // the tuplet numbers made in each bar, 0 for none
        int expectedSecond;
    };
    const Case cases[] = {
        {"the same print", true, 2, 3, 3},
        {"another print", true, 4, 3, 0},
        {"the bare digit unread", false, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        SemPageServices services;
        ScriptedClassifier classifier;
        // The bare 3 over the middle of three beamed eighths, its piece first.
        services.pieces.append(InkPiece(130, 70, 12, 14, 2));
        classifier.preClassByX[130] = 18;
        if (c.firstRead) {
            SemTextFragment three;
            three.left = 133;
            three.top = 72;
            three.right = 139;
            three.bottom = 82;
            three.text = "3";
            services.textFragments.append(three);
        }
        // A quarter and an eighth under a bracket in the next bar, its number left to the text reader.
        AddBracketedNumber(services, classifier, {3, {260, 320}, true, true, 80, 213}, 40 + 260 - 8,
                           40 + 320 + 1, EngineNumber::Missed, c.secondFrame);
        classifier.treeAnswersInTurn = {{223, 1.0, 0}, {213, 1.0, 0}, {213, 1.0, 0}};
        std::vector<SEMMsg> first;
        for (int i = 0; i < 3; ++i)
            first.push_back(
                semkit::Beamed(semkit::Chord(72 + 24 * i, false, 3, {0}), 1, 3, i ? 1 : 0, i < 2 ? 1 : 0));
        first.push_back(semkit::Barline(200));
        const std::vector<SEMMsg> second{semkit::Chord(260, true, 3, {0}),
                                         semkit::Chord(320, true, 3, {0}, 1), semkit::Barline(400)};
        BuildWith(services, classifier, {first, second});

        const QList<CScBaseNote*> firstNotes = Notes(Bar(0, 0));
        const QList<CScBaseNote*> secondNotes = Notes(Bar(0, 1));
        ASSERT_EQ(firstNotes.size(), 3);
        ASSERT_EQ(secondNotes.size(), 2);
        for (const auto& bar :
             {qMakePair(firstNotes, c.expectedFirst), qMakePair(secondNotes, c.expectedSecond)}) {
            for (CScBaseNote* note : bar.first) {
                ASSERT_EQ(note->GetTupletCount(), bar.second ? 1 : 0);
                if (bar.second) {
                    EXPECT_EQ(note->GetTuplet(0)->GetKindA(), bar.second);
                }
            }
        }
    }
}

// Voices split by stem direction give a quarter rest in the middle of the staff to the upper voice; a
// bracket under it and the lower voice's eighth after it (a 3 under a quarter rest and an eighth) groups
// the two in the lower voice. A number they do not make the length of leaves the rest where it was.
TEST_F(PiecesTest, ABracketOverARestOfOneVoiceAndAChordOfAnotherMakesThemOneVoicesTuplet)
{
    struct Case
    {
        int number;
        bool tuplet;
    };
    const Case cases[] = {{3, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        score = std::make_unique<CScScore>();
        // A column of an up-stem quarter over a quarter rest splits the bar's voices; then a quarter rest
        // on the middle line and a down-stem eighth, with the bracket under them from the rest's left edge
        // to the eighth's head.
        const std::vector<SEMMsg> bar{semkit::Chord(60, true, 3, {-6}), semkit::Rest(60, 8, 2),
                                      semkit::Rest(150, 8, 0), semkit::Chord(200, false, 3, {4}, 1),
                                      semkit::Barline(250)};
        SemPageServices services;
        ScriptedClassifier classifier;
        AddBracketedNumber(services, classifier, {c.number, {150, 200}, true, true, 140, 209}, 40 + 150 - 3,
                           40 + 200 + 8);
        BuildWith(services, classifier, {bar, {semkit::Barline(400)}});

        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 4);
        CScBaseNote* rest = notes[2];
        CScBaseNote* eighth = notes[3];
        ASSERT_TRUE(rest->IsKindOf(ScKind::kRest));
        ASSERT_EQ(eighth->GetNoteType(), 4);
        EXPECT_NE(notes[0]->GetVoice(), eighth->GetVoice());
        if (!c.tuplet) {
            EXPECT_EQ(rest->GetTupletCount(), 0);
            EXPECT_EQ(eighth->GetTupletCount(), 0);
            EXPECT_EQ(rest->GetVoice(), notes[0]->GetVoice());
            continue;
        }
        EXPECT_EQ(rest->GetVoice(), eighth->GetVoice());
        ASSERT_EQ(rest->GetTupletCount(), 1);
        ASSERT_EQ(eighth->GetTupletCount(), 1);
        EXPECT_EQ(rest->GetTuplet(0), eighth->GetTuplet(0));
        EXPECT_EQ(rest->GetTuplet(0)->GetKindA(), 3);
        EXPECT_EQ(rest->GetTuplet(0)->GetFirstNote(), rest);
        EXPECT_EQ(rest->GetTuplet(0)->GetLastNote(), eighth);
    }
}

TEST_F(PiecesTest, ABracketUnderAStaffsHangingVoiceIsThatStaffsThoughNearerTheStaffBelow)
{
    // The upper staff's lower voice hangs below it on ledger lines (stems down, the bracket under them), over
    // a lower staff holding one dotted half where the duplet starts. The bracket stands nearer the lower
    // staff, whose one note is no duplet.
    std::vector<SEMMsg> upper{semkit::Clef(2, 0), semkit::Time(3, 4, false), semkit::Chord(60, false, 3, {6}),
                              semkit::Chord(120, false, 3, {6}), semkit::Barline(250)};
    SEMMsg dotted = semkit::Chord(60, true, 2, {-4});
    dotted.payload.chord.nDotCount = 1;
    std::vector<SEMMsg> lower{semkit::Clef(2, 0), semkit::Time(3, 4, false), dotted, semkit::Barline(250)};
    SemPageServices services;
    ScriptedClassifier classifier;
    // A down stem stands at its head's left: the hooks at the first stem and the last head's right.
    AddBracketedNumber(services, classifier, {2, {60, 120}, true, true, 142, 209}, 99, 168);
    tree = std::make_unique<semkit::SemTree>(DefaultTree());
    const int system = tree->AddSystem(100, 40, 400, 124);
    const int top = tree->AddStaff(system, 100, BuilderTest::kStaffSize);
    tree->AddBar(system, top, upper);
    tree->AddBar(system, top, {semkit::Barline(400)});
    const int bottom = tree->AddStaff(system, 160, BuilderTest::kStaffSize);
    tree->AddBar(system, bottom, lower);
    tree->AddBar(system, bottom, {semkit::Barline(400)});
    for (const SemBitmapPiece& piece : services.pieces)
        classifier.piecesX.append(piece.x);
    MakeBuilder()->SetPieceClassifier(&classifier);
    builder->Load(tree->Finish(), &widths, &heights, &services);

    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 2);
    ASSERT_EQ(notes[0]->GetTupletCount(), 1);
    EXPECT_EQ(notes[0]->GetTuplet(0)->GetLastNote(), notes[1]);
    EXPECT_EQ(notes[0]->GetTuplet(0)->GetKindA(), 2);
    EXPECT_EQ(Notes(Bar(1, 0)).front()->GetTupletCount(), 0);
}

} // namespace
