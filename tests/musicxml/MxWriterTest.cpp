// The writer spells every text and attribute so that a reader gets back exactly what the tree held.

#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxReader.h"
#include "musicxml/tree/MxWriter.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MxWriter, TextsAndAttributesReadBackAsTheyWere)
{
    // Each sample stresses a different spelling: markup characters, both quote marks, and a
    // newline with a tab, which an XML reader turns into spaces inside an attribute unless they
    // are written as character references. The last sample ends in a character beyond the 16-bit
    // range, which QString holds as two units. Its literal is split before "e" because the
    // compiler would otherwise take that letter as another hex digit.
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("a < b && c > d"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("two\nlines\tand a tab"),
        QString::fromUtf8("Stra\xc3\x9f" "e, \xe2\x99\xaf and \xf0\x9d\x84\x9e"),
    };
    for (const QString& text : texts) {
        MxElement root(MxKind::kScorePartwise);
        MxElement* words = root.AddChild(MxKind::kWorkTitle, text);
        words->AddAttribute(QStringLiteral("font-family"), text);
        // A child without text must still come back as an element, with empty text.
        root.AddChild(MxKind::kMovementTitle);
        QString reason;
        const QByteArray bytes = MxWriter::ToBytes(root);
        std::unique_ptr<MxElement> read = MxReader::ParseBytes(bytes, &reason);
        ASSERT_TRUE(read) << reason.toStdString() << "\n" << bytes.constData();
        const MxElement* title = read->GetChild(MxKind::kWorkTitle);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetText().toStdString(), text.toStdString());
        EXPECT_EQ(title->GetAttribute("font-family").toStdString(), text.toStdString());
        ASSERT_NE(read->GetChild(MxKind::kMovementTitle), nullptr);
        EXPECT_TRUE(read->GetChild(MxKind::kMovementTitle)->GetText().isEmpty());
    }
}

} // namespace
