// A text's face and style changed through the text-property command and taken back by Undo: the words are
// written as the text shows them again, not as the change left its font.
#include "kit/score/ScoreBuilder.h"
#include "musicxml/export/MxExportMarks.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxElementKinds.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/CScTextMsg.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The words element of the text's direction: "family style weight".
std::string WordsOf(CScTextMsg* text)
{
    std::unique_ptr<MxElement> direction = MxExport::BarTextDirection(*text, MxExport::BarTextScale());
    const MxElement* type = direction ? direction->GetChild(MxKind::kDirectionType) : nullptr;
    const MxElement* words = type ? type->GetChild(MxKind::kWords) : nullptr;
    if (!words)
        return "<none>";
    return QStringLiteral("%1 %2 %3")
        .arg(words->GetAttribute("font-family"), words->GetAttribute("font-style"),
             words->GetAttribute("font-weight"))
        .toStdString();
}

TEST(MusicXmlTextStyleUndo, AStyleOrFaceTakenBackByUndoIsWrittenAsBefore)
{
    // A null family keeps the face the text was made with, so the first two rows change the style
    // alone, and the third, with style 0, changes the face alone.
    struct Case
    {
        const char* name;
        int style;
        const char* family;
        const char* changed;
    };
    const Case cases[] = {
        {"italic", 2, nullptr, "Liberation Sans italic normal"},
        {"bold italic", 3, nullptr, "Liberation Sans italic bold"},
        {"another face", 0, "Liberation Serif", "Liberation Serif normal normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Liberation Sans"));
        font.nSize = 12;
        font.nStyle = 0;
        CScTextMsg* text = CScTextMsg::MakeTextMsg(score->GetStaffAt(0)->GetBarAt(0), "dolce", font, 0);
        ASSERT_NE(text, nullptr);
        // Called after the text is made and before its font changes: the single Undo below has to
        // meet the font change, not the making of the text.
        score->GetActionManager()->Reset();
        const std::string before = WordsOf(text);
        // Pins the starting words. Each row expects something different after the change, so a
        // command that did nothing cannot pass as a successful Undo.
        ASSERT_EQ(before, "Liberation Sans normal normal");

        // Starts from the text's own property, and the size is set to the 12 it was made with, so
        // only style and face can differ.
        CMTE_Property property = text->GetTextProperty();
        property.SetFontStyle(c.style);
        property.SetFontName(CMString(QLatin1String(c.family ? c.family : "Liberation Sans")));
        property.SetFontSize(12);
        CMString name(QStringLiteral("Font"));
        // The change has to lie between StartProcess and EndProcess, and SetAttribute takes the
        // same action code the process was started with.
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("FtUp"), score.get(), &name, true));
        text->SetAttribute(MakeActionCode("FtUp"), 0, &property);
        CScActionProcess::EndProcess(true, score.get(), &property, true);
        EXPECT_EQ(WordsOf(text), std::string(c.changed));

        score->GetActionManager()->Undo();
        // The written words and the font's style are checked apart, since the words could be right
        // while the font still held the changed style. Style 0 is what every row started with.
        EXPECT_EQ(WordsOf(text), before);
        EXPECT_EQ(text->GetFontInfo().nStyle, 0);
        score->GetActionManager()->Redo();
        EXPECT_EQ(WordsOf(text), std::string(c.changed));
        // The process state is reached through static calls and so is not tied to one row's score.
        // It is reset while this score still exists, before the next row makes its own.
        CScActionProcess::Reset();
    }
}

} // namespace
