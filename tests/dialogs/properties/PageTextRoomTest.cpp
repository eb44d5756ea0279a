// The property window's pages at the window's fixed width: each label, check box and radio button gets at
// least the width its text asks for, so that no page cuts a word off ("Press whole not" beside the trill
// line's sign list). Word-wrapped labels may break their lines and are left out.
#include "dialogs/properties/CPropertyFloatWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVector>

#include <gtest/gtest.h>

namespace {

using Window = CPropertyFloatWindow;

const int kAllPageIds[] = {
    Window::kNotePage,      Window::kTupletPage,      Window::kTextPage,      Window::kCodaPage,
    Window::kEndingPage,    Window::kTempoPage,       Window::kLongRestPage,  Window::kNoteSymPage,
    Window::kFermataPage,   Window::kTrillPage,       Window::kNoteTrillPage, Window::kOctavePage,
    Window::kCrescendoPage, Window::kArpeggioPage,    Window::kDynamicPage,   Window::kTremoloPage,
    Window::kFontPage,      Window::kPlayGraphicPage, Window::kAlignPage,     Window::kTieSlurPage,
    Window::kCommonPage,    Window::kNoteMordentPage,
};

TEST(PageTextRoomTest, EveryLabelAndButtonOfEveryPageHasTheWidthItsTextNeeds)
{
    QMainWindow main;
    Window window(&main);
    for (int nId : kAllPageIds)
        window.SetPageWanted(nId, true);
    window.UpdatePages();
    window.show();
    QApplication::processEvents();

    int nChecked = 0;
    for (int nId : kAllPageIds) {
        QWidget* pPage = window.GetPage(nId);
        ASSERT_NE(pPage, nullptr) << nId;
        ASSERT_TRUE(pPage->isVisible()) << nId;
        for (QWidget* pChild : pPage->findChildren<QWidget*>()) {
            if (!pChild->isVisible())
                continue;
            QString text;
            if (auto* pLabel = qobject_cast<QLabel*>(pChild)) {
                if (pLabel->wordWrap())
                    continue;
                text = pLabel->text();
            } else if (auto* pButton = qobject_cast<QAbstractButton*>(pChild)) {
                text = pButton->text();
            }
            if (text.trimmed().isEmpty())
                continue;
            ++nChecked;
            EXPECT_GE(pChild->width(), pChild->sizeHint().width())
                << pPage->objectName().toStdString() << " / " << pChild->objectName().toStdString() << ": \""
                << text.toStdString() << "\"";
        }
    }
    EXPECT_GT(nChecked, 50) << "the pages' texts were found";
}

} // namespace
