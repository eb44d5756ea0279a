#pragma once

// A fixture for the line spanners' tests: one staff of eight bars in two systems of four, with the stream
// round trip of one line and the drawing of one of its pieces.
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <memory>

namespace kit {

class EightBarLineTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        kit::BuildParts(&score, {1}, 8);
        CScPage* page = kit::AppendPage(&score);
        kit::AppendSystem(page, 4);
        kit::AppendSystem(page, 4);
    }
    CScBar* Bar(int number) { return score.GetStaffAt(0)->GetBarAt(number); }
    // A line of a kind from a bar-relative x of one bar to one of a later bar, at the staff's top line.
    template <class T> T* Line(int from, int to, int startX, int endX)
    {
        auto* line = new T(Bar(from));
        Bar(from)->AddSubObject(line);
        line->SetTimePosition(-1);
        line->AttachToBar(startX, 0);
        line->SetInterBarNum(to - from);
        line->SetEndPoint(Bar(to), CMPoint(endX, 0));
        line->CreateAliases(false);
        return line;
    }
    template <class T> static std::unique_ptr<T> RoundTrip(T* line, QByteArray* written)
    {
        bool ok = false;
        *written = kit::Written([&](QIODevice* device) { return line->WriteObject(device, nullptr); }, &ok);
        EXPECT_TRUE(ok);
        kit::ReadDevice device(*written);
        qint32 kind = 0;
        qint32 length = 0;
        EXPECT_TRUE(ScStreamReadValue<qint32>(device.get(), &kind) && ScStreamReadValue<qint32>(device.get(), &length));
        EXPECT_EQ(kind, line->GetObjectKind());
        auto read = std::make_unique<T>();
        EXPECT_TRUE(read->ReadObject(device.get(), length, nullptr));
        return read;
    }
    // The first tag of the class's own body, after the kind and the length.
    static unsigned char FirstTag(const QByteArray& bytes) { return static_cast<unsigned char>(bytes[8]); }

    // The piece an alias draws, four model units a pixel, the line's row at 60.
    QImage Drawn(CScMultiBarMsgAlias* alias, int shift = 0)
    {
        kit::Canvas canvas(400, 120);
        canvas.DC()->SetWindowOrg(CMPoint(40 + shift, 240));
        alias->DrawAlias(canvas.DC(), &score);
        return canvas.Finish();
    }
    static bool InkNear(const QImage& image, int x, int y)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.valid(x + dx, y + dy) && kit::IsInk(image.pixel(x + dx, y + dy)))
                    return true;
        return false;
    }

    CScScore score;
};

} // namespace kit
