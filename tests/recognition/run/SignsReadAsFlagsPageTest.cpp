// A song page in a hand-drawn jazz face, in its turned and speckled copy: the flat before the last C of a
// bar stands against the head, and its speckled shape reads nearer to a flag hanging from a stem end than to
// the flat's own likeness. No stem ends there, and the flag falls; the flat the piece also resembles is read
// in its place, and the C sounds C flat.
#include "RealModelRun.h"

#include "kit/MusicXmlSchema.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/run/OcrModelSetup.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QDir>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

class SignsReadAsFlagsPageTest : public RealModelRunTest
{
};

TEST_F(SignsReadAsFlagsPageTest, AFlatAgainstItsHeadIsReadAsAFlatOnTheSpeckledCopyToo)
{
    const QString corpus = kit::CorpusFolder();
    if (!QDir(corpus).exists(QStringLiteral("pages")))
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(CreateSymbolRecognizer());
    const std::shared_ptr<void> release(nullptr, [](void*) { ReleaseSymbolRecognizer(); });
    // The fifth system's third bar: G half, eighth rest, then A flat, B flat and C flat (the key's flats and
    // a printed one), in the key of E flat.
    const std::vector<int> keys = {67, 68, 70, 71};
    for (const char* name : {"Unclaimed_Gift-1.png", "Unclaimed_Gift-1-rot-1.2-noise.png"}) {
        SCOPED_TRACE(name);
        CScScore* score = Recognise(corpus + QStringLiteral("/pages/") + QLatin1String(name));
        ASSERT_NE(score, nullptr);
        CScPage* page = score->GetPage(0);
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->GetSystemCount(), 4);
        CScSystemStaff* staff = page->GetSystemAt(4)->GetSystemStaffAt(0);
        ASSERT_NE(staff, nullptr);
        CScBar* bar = staff->GetBarAt(2);
        ASSERT_NE(bar, nullptr);
        std::vector<int> read;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* chord = qobject_cast<CScStem*>(sub))
                for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                    read.push_back(head->GetMIDIKey());
        EXPECT_EQ(read, keys);
    }
}

} // namespace
