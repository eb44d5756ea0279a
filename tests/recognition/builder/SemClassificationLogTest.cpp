// A classifier that reads from a log answers the questions the log holds as they were answered, and passes
// every other question on.

#include "recognition/builder/SemClassificationLog.h"

#include "platform/imaging/CxImage.h"

#include <gtest/gtest.h>

namespace {

// Answers from the question itself, and counts what it was asked.
class CountingClassifier : public SemPieceClassifier
{
public:
    bool IsClassifierCreated() const override { return true; }
    void PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images) override
    {
        // A whole batch counts as one question, however many images it holds.
        ++nPreQuestions;
        answers.clear();
        for (const CxImage& image : images)
            answers.append(qMakePair(image.GetWidth() + nShift, 0.5));
    }
    _AxANNRecogResults Classify(const AxVector<double>& features) override
    {
        ++nQuestions;
        // The class is the first feature cut to an integer plus the shift, so a first feature of
        // 40 gives 40, or 47 once the shift is 7.
        return _AxANNRecogResults{static_cast<int>(features[0]) + nShift, 0.25, 0};
    }
    _AxANNRecogResults ClassifyAtStep(const AxVector<double>& features, int network) override
    {
        ++nQuestions;
        // The network enters the class as thousands, so answers of different steps cannot be
        // confused: 40 at step 53 with shift 7 gives 53047.
        return _AxANNRecogResults{static_cast<int>(features[0]) + 1000 * network + nShift, 0.75, network};
    }

    int nPreQuestions = 0;
    int nQuestions = 0;
    int nShift = 0; // changed after the log was written: an answer passed on shows it
};

// Makes a two-colour picture that is white but for one black column, so two pieces of equal size
// can differ in their ink alone.
CxImage Piece(int width, int height, int inkColumn)
{
    CxImage image;
    image.Create(width, height, 1);
    image.SetPaletteColor(0, 0, 0, 0);
    image.SetPaletteColor(1, 255, 255, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelIndex(x, y, x == inkColumn ? 0 : 1);
    return image;
}

// Only the first feature reaches the counting classifier's answer; the last one lets two questions
// differ while their unlogged answers stay equal.
AxVector<double> Features(double first, double last)
{
    AxVector<double> features(4);
    features[0] = first;
    features[1] = 0.5;
    features[2] = 0.25;
    features[3] = last;
    return features;
}

TEST(SemClassificationLogTest, LoggedQuestionsAreAnsweredFromTheLogAndOthersPassedOn)
{
    CountingClassifier inner;
    SemClassificationLog log;
    SemLoggingClassifier writer(&inner, &log, SemLoggingClassifier::Mode::Write);
    const QList<CxImage> pieces = {Piece(12, 20, 3), Piece(30, 8, 0)};
    QList<QPair<int, double>> preAnswers;
    writer.PreClassify(preAnswers, pieces);
    const _AxANNRecogResults whole = writer.Classify(Features(40, 1));
    const _AxANNRecogResults step = writer.ClassifyAtStep(Features(40, 1), 52);
    // Writing does not replace asking: each of the three questions still reached the inner
    // classifier.
    EXPECT_EQ(inner.nPreQuestions, 1);
    EXPECT_EQ(inner.nQuestions, 2);

    // From here an answer from the inner classifier is 7 higher than the logged one, which tells
    // the two sources apart.
    inner.nShift = 7;
    SemLoggingClassifier reader(&inner, &log, SemLoggingClassifier::Mode::Read);
    QList<QPair<int, double>> served;
    reader.PreClassify(served, pieces);
    EXPECT_EQ(served, preAnswers);
    EXPECT_EQ(reader.Classify(Features(40, 1)).nClassID, whole.nClassID);
    EXPECT_EQ(reader.ClassifyAtStep(Features(40, 1), 52).nClassID, step.nClassID);
    // The counts stand where the writer left them, so the equal answers above came from the log
    // and not from a second asking.
    EXPECT_EQ(inner.nPreQuestions, 1);
    EXPECT_EQ(inner.nQuestions, 2);
    EXPECT_EQ(log.ServedCount(), 3);
    EXPECT_EQ(log.AskedCount(), 0);

    // Questions that differ from a logged one in a single respect.
    struct Case
    {
        const char* name;
        AxVector<double> features;
        int network; // -1: over the whole tree
        int expected;
    };
    // The expected classes show the source: 47 is 40 plus the shift and was passed on, while 40
    // can only come from the log.
    const Case cases[] = {
        {"last feature", Features(40, 2), -1, 47},
        {"step instead of the whole tree", Features(40, 1), 0, 47},
        {"another step", Features(40, 1), 53, 53047},
        {"the whole tree instead of a step", Features(40, 1), -1, 40}, // logged: served unshifted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const _AxANNRecogResults result =
            c.network < 0 ? reader.Classify(c.features) : reader.ClassifyAtStep(c.features, c.network);
        EXPECT_EQ(result.nClassID, c.expected);
    }
    // Two questions from the writer plus the three cases that were not logged; the fourth case was
    // served.
    EXPECT_EQ(inner.nQuestions, 5);

    QList<QPair<int, double>> other;
    // The first piece keeps its logged size with the ink one column further right, and the second
    // is unchanged; the batch is still passed on as a whole.
    reader.PreClassify(other, {Piece(12, 20, 4), Piece(30, 8, 0)});
    ASSERT_EQ(other.size(), 2);
    EXPECT_EQ(other[0].first, 12 + 7) << "pieces with other ink are a question of their own";
    EXPECT_EQ(inner.nPreQuestions, 2);
    // The three unlogged feature questions and this one batch.
    EXPECT_EQ(log.AskedCount(), 4);
}

} // namespace
