// The text passes of one recognised page: a synthetic A4 page at 300 dpi of 6 one-staff systems of 4 bars,
// with a title, a composer, an instrument name left of each system, a tempo line, a framed rehearsal mark
// and two rows of lyrics under every staff, read by Tesseract with English data. Each run reads the page's
// texts once more with a fresh engine, as a recognition run does per page.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "recognition/builder/CLoadSem.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/strings/StringTables.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Times how long the builder takes to read the texts of a page that has staves and barlines but no
// notes. TextPage draws the instrument names, title and composer into the page bitmap, and
// supplies the lyrics, tempo line and rehearsal mark as separate bitmap pieces. In each run a new
// builder gets the pieces, loads a fresh tree with the clock paused, and then reads the texts
// again under the clock. The objects found in the bars and on the page are counted afterwards.
constexpr int kSystems = 6;
constexpr int kBars = 4;
constexpr int kImageWidth = 2480;
constexpr int kImageHeight = 3508;
constexpr int kSpace = 20; // staff space, pixels
constexpr int kLeft = 420;
constexpr int kStaffWidth = 1900;
constexpr int kBarWidth = kStaffWidth / kBars;

int Units(int pixels)
{
    return pixels * 16 / kSpace;
}

int StaffTop(int system)
{
    // The last system starts at 700 + 5 * 460 = 3000, and its second lyric row at 3180, which
    // leaves room on the page.
    return 700 + system * 460;
}

// Renders the text into an image just large enough for it, so the caller can place it by its top
// left corner.
QImage DrawText(const QString& text, int pixelSize, bool framed = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    // A frame needs air around the letters: at 40 pixels the margin is 20 on each side, without a
    // frame it is 2.
    const int margin = framed ? pixelSize / 2 : 2;
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    if (framed) {
        painter.setPen(QPen(Qt::black, 3));
        // drawRect strokes its right edge at x + width, here image width - 2. With a pen 3 pixels
        // wide, the frame just fits inside the image on all four sides.
        painter.drawRect(1, 1, image.width() - 3, image.height() - 3);
    }
    return image;
}

// Turns a grey image into a two-colour piece and records where it lies on the page. Index 0 is
// black and 1 is white.
SemBitmapPiece MakePiece(const QImage& image, int x, int y)
{
    SemBitmapPiece piece;
    piece.x = x;
    piece.y = y;
    piece.image.Create(image.width(), image.height(), 1);
    piece.image.SetPaletteColor(0, 0, 0, 0);
    piece.image.SetPaletteColor(1, 255, 255, 255);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            piece.image.SetPixelIndex(px, py, qGray(image.pixel(px, py)) < 128 ? 0 : 1);
    return piece;
}

class TextPage
{
public:
    TextPage()
    {
        for (int s = 0; s < kSystems; ++s) {
            for (int b = 0; b < kBars; ++b) {
                SEMMsg msg;
                std::memset(&msg, 0, sizeof msg);
                msg.nType = kMsgBarline;
                // Measured from the staff's left edge: the bars end at 380, 760, 1140 and 1520
                // units, and the last equals the staff width.
                msg.payload.barline.nRightPos = Units((b + 1) * kBarWidth);
                msg.payload.barline.nLeftPos = msg.payload.barline.nRightPos - 2;
                m_bars.push_back({msg});
            }
        }
        QImage& image = m_services.pageBitmap;
        // The painter below works on the image inside m_services, so the image has to be allocated
        // and whitened first.
        image = QImage(kImageWidth, kImageHeight, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 2));
        for (int s = 0; s < kSystems; ++s) {
            const int top = StaffTop(s);
            for (int line = 0; line < 5; ++line)
                painter.drawLine(kLeft, top + line * kSpace, kLeft + kStaffWidth, top + line * kSpace);
            // The name starts 300 pixels left of the staff. Only the first system carries the full
            // name, the others the short form.
            painter.drawImage(120, top + 10,
                              DrawText(s == 0 ? QStringLiteral("Violin") : QStringLiteral("Vl."), 44));
            const QString rows[2] = {QStringLiteral("Hal-le-lu-jah, sing to the Lord"),
                                     QStringLiteral("Praise him all you peo-ple")};
            for (int r = 0; r < 2; ++r) {
                // The rows start 120 and 180 pixels below the top line, so the first lies 40
                // pixels under the staff.
                const int y = top + 4 * kSpace + 40 + r * 60;
                m_pieces.push_back(MakePiece(DrawText(rows[r], 40), kLeft + 100, y));
                // Stores the index of the piece just added. The lyric rows take indices 0 to 11;
                // the tempo line and the rehearsal mark, added later as 12 and 13, are not in this
                // list.
                m_textPieces.append(m_pieces.size() - 1);
            }
        }
        painter.drawImage(800, 150, DrawText(QStringLiteral("Evening Song"), 110));
        painter.drawImage(1700, 420, DrawText(QStringLiteral("Anna Berg"), 45));
        // 140 pixels above the first staff and flush with its left edge.
        m_pieces.push_back(MakePiece(DrawText(QStringLiteral("Allegro (d = 120)"), 44), kLeft, 560));
        // The mark stands over the start of the third bar of the second system: x = 420 + 950 =
        // 1370, and y = 1080 is 80 pixels above that staff's top line.
        m_pieces.push_back(MakePiece(DrawText(QStringLiteral("A"), 40, true), kLeft + kBarWidth * 2, 1080));
    }

    // Restores the messages from the template and links new records to them. The result points
    // into this object, and the next call overwrites it.
    SEMMusicData* FreshTree()
    {
        m_work = m_bars;
        // All records exist before their addresses are stored, since growing a vector later would
        // invalidate them.
        m_barRecords.assign(m_work.size(), SEMBar{});
        m_staffRecords.assign(kSystems, SEMStaff{});
        m_systemRecords.assign(kSystems, SEMSystem{});
        for (size_t i = 0; i < m_work.size(); ++i) {
            m_barRecords[i].nMsgCount = static_cast<int32_t>(m_work[i].size());
            m_barRecords[i].nMsgArraySize = static_cast<uint32_t>(m_work[i].size());
            m_barRecords[i].pMsgs = m_work[i].data();
        }
        for (int s = 0; s < kSystems; ++s) {
            SEMStaff& staff = m_staffRecords[static_cast<size_t>(s)];
            staff.nTop = Units(StaffTop(s));
            staff.nLeft = Units(kLeft);
            staff.nWidth = Units(kStaffWidth);
            staff.nStaffSize = 64;
            staff.nStaveLink = -1;
            staff.nBarCount = kBars;
            staff.nBarArraySize = kBars;
            // With one staff a system, system s owns the four bars from s * 4 on.
            staff.pBars = &m_barRecords[static_cast<size_t>(s * kBars)];
            SEMSystem& system = m_systemRecords[static_cast<size_t>(s)];
            system.nTop = Units(StaffTop(s));
            system.nLeft = Units(kLeft);
            system.nWidth = Units(kStaffWidth);
            system.nHeight = Units(4 * kSpace);
            system.nStaffCount = 1;
            // The reference names an element of m_staffRecords, so the address outlives the loop
            // body.
            system.pStaves = &staff;
        }
        // Zeroes the page before its fields are set, so nothing carries over from the previous
        // run.
        std::memset(&m_page, 0, sizeof m_page);
        m_page.nWidth = Units(kImageWidth);
        m_page.nHeight = Units(kImageHeight);
        m_page.nOrigWidth = kImageWidth;
        m_page.nOrigHeight = kImageHeight;
        m_page.nSpacing = kSpace * 1024;
        m_page.nSystemCount = kSystems;
        m_page.pSystems = m_systemRecords.data();
        std::memset(&m_data, 0, sizeof m_data);
        m_data.m_nPageCount = 1;
        m_data.pPages = &m_page;
        return &m_data;
    }

    const SemPageServices& Services() const { return m_services; }
    const QVector<SemBitmapPiece>& Pieces() const { return m_pieces; }
    const QList<int>& TextPieces() const { return m_textPieces; }

private:
    std::vector<std::vector<SEMMsg>> m_bars;
    std::vector<std::vector<SEMMsg>> m_work;
    std::vector<SEMBar> m_barRecords;
    std::vector<SEMStaff> m_staffRecords;
    std::vector<SEMSystem> m_systemRecords;
    SEMPage m_page;
    SEMMusicData m_data;
    SemPageServices m_services;
    QVector<SemBitmapPiece> m_pieces;
    QList<int> m_textPieces;
};

void BM_TextPassesA4Page_6Systems_Lyrics_Title_Tempo_Rehearsal_Instruments(benchmark::State& state)
{
    (void)benchlog::kQuiet;
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kScan);
    TextPage page;
    int syllables = 0;
    int pageTexts = 0;
    for (auto _ : state) {
        // The clock stands still for the whole build, so only RecognizeTexts is measured.
        state.PauseTiming();
        auto score = std::make_unique<CScScore>();
        score->GetHeadSize()->SetPrintPaperWidth(210);
        score->GetHeadSize()->SetPrintPaperHeight(297);
        CMDWordArray widths;
        CMDWordArray heights;
        CLoadSem builder(score.get(), 300, 300);
        builder.ApplySettings(0, true, true);
        // The pieces go in before Load, because loading already reads the page's texts once.
        builder.SetPagePieces(page.Pieces());
        builder.SetTextPieces(page.TextPieces());
        builder.Load(page.FreshTree(), &widths, &heights, &page.Services());
        state.ResumeTiming();
        builder.RecognizeTexts(true);
        state.PauseTiming();
        // What the last reading made (the build itself read the page once before).
        syllables = 0;
        // Lyrics hang in the bars, so each staff is walked bar by bar; the comparison adds 1 for a
        // lyric and 0 for anything else.
        for (int i = 0; i < score->GetStaffCount(); ++i) {
            CScStaff* staff = score->GetStaffAt(i);
            for (int b = 0; b < staff->GetBarCount(); ++b)
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub;
                     sub = sub->GetNextObject())
                    syllables += qobject_cast<CScLyricMsg*>(sub) != nullptr;
        }
        pageTexts = 0;
        // These texts belong to the page object and would not be met in the walk over the bars.
        for (CScObject* sub = builder.GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            pageTexts += qobject_cast<CScTextMsg*>(sub) != nullptr;
        score.reset();
        state.ResumeTiming();
    }
    // The score was read twice, once in Load and once under the clock, and the objects of both
    // readings are counted. Halving gives one reading: 24 objects found are reported as 12.
    state.counters["syllables"] = syllables / 2;
    state.counters["page_texts"] = pageTexts / 2;
}

} // namespace

// The fixed count of three keeps Google Benchmark from choosing the number of runs itself.
BENCHMARK(BM_TextPassesA4Page_6Systems_Lyrics_Title_Tempo_Rehearsal_Instruments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    // Text measuring needs the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt and Google Benchmark each take the arguments they know out of argc and argv, so the
    // benchmark flags are still there after the application is made.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
