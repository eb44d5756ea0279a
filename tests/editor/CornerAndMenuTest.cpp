/*
 * Checks that menu installers append blank items after the existing ones and accept a null menu,
 * and that the corner view paints itself in the application palette's button colour.
 */
#include "EditorFixture.h"

#include "editor/CCornerView.h"
#include "editor/CMCustomMenu.h"

#include <QApplication>

using namespace editortest;

namespace {

class CornerAndMenuTest : public EditorTest
{
};

TEST_F(CornerAndMenuTest, InstallersAddOneEmptyItemEachAndLeaveANullMenuAlone)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    CMCustomMenu::InstallCustomHook(&menu);
    CMCustomMenu::InstallCustomHook13(&menu);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Copy"));
    EXPECT_TRUE(menu.actions()[1]->text().isEmpty());
    EXPECT_TRUE(menu.actions()[2]->text().isEmpty());
    CMCustomMenu::InstallCustomHook7(nullptr);
}

TEST_F(CornerAndMenuTest, TheCornerTakesThePalettesButtonColour)
{
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Button, QColor(10, 200, 30));
    QApplication::setPalette(palette);
    const QImage image = frame->GetCornerView()->grab().toImage();
    // The palette belongs to the whole application, so it is put back once the image is taken and
    // before the check, leaving later tests unaffected.
    QApplication::setPalette(saved);
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(10, 200, 30));
}

} // namespace
