// The staff search on rendered score pages of the corpus: a few pages of each kind (clean, rotated
// both ways, noisy, 200 dpi) must give every printed staff and no other, each line within one
// pixel of the truth, the systems as printed and the page slant.

#include "recognition/engine/StaffSearchPage.h"

#include "recognition/engine/staff/StaffTable.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using namespace stafftest;

QString CorpusRoot()
{
    QByteArray env = qgetenv("CANTIVO_CORPUS");
    QString root = env.isEmpty() ? QStringLiteral("../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).exists(QStringLiteral("pages")) ? root : QString();
}

struct TruthStaffLines
{
    int nSystem = 0;
    std::vector<std::array<double, 4>> lines; // x0, y0, x1, y1 along each line's middle
};

struct Truth
{
    std::vector<TruthStaffLines> staves;
    int nSystems = 0;
    double dSlant = 0; // 1/1024 pixel per column
};

bool ReadTruth(const QString& path, Truth* pTruth)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    pTruth->nSystems = root.value("systems").toInt();
    double dRise = 0;
    double dRun = 0;
    for (const QJsonValue& staffValue : root.value("staves").toArray()) {
        TruthStaffLines staff;
        staff.nSystem = staffValue.toObject().value("system").toInt();
        for (const QJsonValue& lineValue : staffValue.toObject().value("lines").toArray()) {
            QJsonArray a = lineValue.toArray();
            staff.lines.push_back({a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()});
            dRise += a[3].toDouble() - a[1].toDouble();
            dRun += a[2].toDouble() - a[0].toDouble();
        }
        pTruth->staves.push_back(staff);
    }
    pTruth->dSlant = dRun > 0 ? 1024.0 * dRise / dRun : 0;
    return !pTruth->staves.empty();
}

// The engine's line positions are continuous rows (a run over rows r .. r + n - 1 has its centre
// at r + n / 2), the frame of the truth; columns are pixel indices.
double LineError(int nStaff, int nLine, const std::array<double, 4>& line, double dFraction)
{
    double xf = line[0] + (line[2] - line[0]) * dFraction;
    int x = static_cast<int>(std::lround(xf - 0.5));
    double dTruth = line[1] + (line[3] - line[1]) * (x + 0.5 - line[0]) / (line[2] - line[0]);
    return std::fabs(GetStaffLineYFix(nStaff, nLine, x) / 1024.0 - dTruth);
}

class StaffSearchCorpus : public StaffSearchTest
{
};

TEST_F(StaffSearchCorpus, FindsEveryStaffOfSampledPagesWithinOnePixel)
{
    QString root = CorpusRoot();
    if (root.isEmpty())
        GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
    const char* const kPages[] = {"Fugue_1-1",
                                  "Unclaimed_Gift-1",
                                  "Faltis__Evelyn_4_Heimkehr-3",
                                  "Brassed_Up-1-rot+0.6",
                                  "Schubert__Franz_6_Wasserfluth-2-rot+0.6",
                                  "Dynamic_Strings-1-rot-1.2-noise",
                                  "Satie__Erik_5_Chanson_du_chat-2-rot-1.2-noise",
                                  "Reunion-1-200dpi",
                                  "Schumann__Robert_2_Freisinn-1-200dpi"};
    for (const char* pszPage : kPages) {
        SCOPED_TRACE(pszPage);
        Truth truth;
        ASSERT_TRUE(ReadTruth(root + "/truth/" + pszPage + ".json", &truth));
        auto* pImage = new CxImage;
        ASSERT_TRUE(pImage->Load(QString(root + "/pages/" + pszPage + ".png").toLocal8Bit().constData(), 0));
        // As the recognition run hands a page over: one bit, split at mid-gray.
        ASSERT_TRUE(pImage->DecreaseBpp(1, false));
        FreePageImages();
        gPageWorkImage = pImage;
        ASSERT_EQ(RunEnginePipeline(), nullptr);

        ASSERT_EQ(GetStaffCount(), static_cast<int>(truth.staves.size()));
        EXPECT_EQ(GetSystemCount(), truth.nSystems);
        double dWorst = 0;
        for (int s = 0; s < GetStaffCount(); ++s) {
            const TruthStaffLines& staff = truth.staves[static_cast<size_t>(s)];
            EXPECT_EQ(GetStaffSystem(s), staff.nSystem) << "staff " << s;
            ASSERT_EQ(gpstStaff[s].bOneLine != 0, staff.lines.size() == 1) << "staff " << s;
            for (size_t k = 0; k < staff.lines.size(); ++k) {
                int nLine = staff.lines.size() == 1 ? 2 : static_cast<int>(k);
                for (double dFraction : {0.0, 0.25, 0.5, 0.75, 1.0})
                    dWorst = std::max(dWorst, LineError(s, nLine, staff.lines[k], dFraction));
            }
        }
        EXPECT_LE(dWorst, 1.0);
        EXPECT_NEAR(GetGlobalSlant(), truth.dSlant, 1.0);
        ResetRecognitionEngine();
    }
}

} // namespace
