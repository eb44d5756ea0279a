// Converting a word while an in-place editor is open over it: the editor's words are written first and the
// word converted as it then reads; closing the editor afterwards brings back nothing the conversion took.
#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CLyricEdit.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CTextsCorrector.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture gives the test a one-staff score, a bar holding a single stem, and a factory that
// makes real lyric editors. The test puts a syllable in that bar, opens an editor over it,
// converts it, closes the editor and then undoes everything, counting the bar's undeleted objects
// after each stage.
class ConversionUnderOpenEditorTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 2);
        ASSERT_TRUE(m_score);
        m_bar = m_score->GetStaffAt(0)->GetBarAt(0);
        auto* chord = new CScStem(m_bar);
        chord->SetTimePosition(0);
        m_bar->AddSubObject(chord);
        // OpenLyricEdit can give the test its CLyricEdit only once this maker is set and the
        // factory registered.
        m_factory.SetMaker(ScEditorRequest::kLyric, &CLyricEdit::Make);
        ScEditWidgets::Register(&m_factory);
    }
    void TearDown() override
    {
        // Editors go first, while the score and the factory that made them still exist; the
        // members are destroyed only after TearDown.
        m_score->GetEdit()->CloseEditWidgets();
        ScEditWidgets::Unregister(&m_factory);
    }
    // Collects the bar's direct children of type T, passing over those still in the chain but
    // marked deleted, so a converted syllable does not count.
    template <class T> QList<T*> Live() const
    {
        QList<T*> found;
        for (CScObject* sub = m_bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* object = qobject_cast<T*>(sub); object && !object->IsDeleted())
                found.append(object);
        return found;
    }

    CInPlaceEditorFactory m_factory;
    std::unique_ptr<CScScore> m_score;
    CScBar* m_bar = nullptr;
};

TEST_F(ConversionUnderOpenEditorTest, ALyricConvertedUnderItsOpenEditorStaysConverted)
{
    struct Case
    {
        const char* name;
        const char* typed; // into the open editor before the conversion; null for nothing
        const char* chord;
    };
    for (const Case& c : {Case{"untouched", nullptr, "G7"}, Case{"typed", "Am", "Am"}}) {
        SCOPED_TRACE(c.name);
        auto* lyric = new CScLyricMsg(m_bar);
        lyric->SetTextRun(QStringLiteral("Liberation Serif"), 11, 0, CMColorRef(0, 0, 0),
                          QStringLiteral("G7"));
        lyric->SetTimePosition(0);
        lyric->SetPosY(120);
        m_bar->AddSubObject(lyric);
        // Starts the undo history here, so that the undo loop below ends with the syllable present
        // instead of taking back its creation.
        m_score->GetActionManager()->Reset();

        CScEdit* edit = m_score->GetEdit();
        edit->OpenLyricEdit(m_bar, 0, 0, 100, lyric);
        auto* lyricEdit = dynamic_cast<CLyricEdit*>(edit->GetLyricEdit());
        ASSERT_NE(lyricEdit, nullptr);
        // The typed words are still only in the editor: for "Am" the score's syllable reads "G7"
        // until the conversion has them written.
        if (c.typed)
            lyricEdit->ReplaceText(QString::fromLatin1(c.typed));
        CTextsCorrector corrector(lyric, m_score.get());
        corrector.OnChordSymbol();
        // Closing comes after the conversion on purpose: an editor that wrote its syllable back
        // now would make the first check fail.
        edit->CloseEditWidgets();

        EXPECT_TRUE(Live<CScLyricMsg>().isEmpty());
        const QList<CScChordSymbolMsg*> chords = Live<CScChordSymbolMsg>();
        ASSERT_EQ(chords.size(), 1);
        EXPECT_EQ(QString(chords.first()->GetChordText()), QLatin1String(c.chord));

        // Undo takes back the conversion, then the words the editor wrote: the syllable as it was.
        while (m_score->GetActionManager()->CanUndo())
            m_score->GetActionManager()->Undo();
        EXPECT_TRUE(Live<CScChordSymbolMsg>().isEmpty());
        ASSERT_EQ(Live<CScLyricMsg>().size(), 1);
        EXPECT_EQ(Live<CScLyricMsg>().first()->GetText(), QStringLiteral("G7"));
        // Both cases share one bar, so the restored syllable is removed; left there, the second
        // case would find two after its undo.
        Live<CScLyricMsg>().first()->SetNoUndoable(true);
        m_bar->RemoveSubObject(Live<CScLyricMsg>().first(), true);
    }
}

} // namespace
