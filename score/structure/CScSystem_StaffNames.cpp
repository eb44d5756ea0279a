// How far a system's staves stand in for the names at their left, and the left edge that follows.
#include "score/structure/CScSystem.h"

#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace {

// Model units are 288 per inch: four to a point.
constexpr int kUnitsPerPoint = 4;

} // namespace

int CScSystem::GetLeftIndent()
{
    CScScore* score = GetScore();
    QFont font;
    if (score && score->GetHeadFont())
        font = score->GetHeadFont()->GetFontStaffName()->GetFont();
    const int points = font.pointSize() > 0 ? font.pointSize() : 12;
    font.setPixelSize(points * kUnitsPerPoint);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < GetVisibleSystemStaffCount(); ++i) {
        CScStaffNameAliasMsg* alias = GetVisibleSystemStaffAt(i)->GetStaffNameAlias();
        if (!alias)
            continue;
        for (const QString& line : alias->GetDisplayLines())
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // A name keeps one line space from its staff, and stands left of the braces and brackets.
    const int names = widest > 0 ? widest + LineSpace() + MeasureConnectionIndent() : 0;
    return std::max(names, static_cast<int>(m_nIndent));
}

int CScSystem::MeasureConnectionIndent()
{
    // Widths in tenths of a staff space, by connection kind: the brace stands half a space off the staves
    // and swells one and a half out; the bracket's stroke stands three spaces out (the drawing's), and the
    // further brackets nest inside it, the quarter-bracket nearest the staves.
    struct KindWidth
    {
        int nKind;
        int nTenths;
    };
    static constexpr KindWidth kWidths[] = {{2, 22}, {1, 30}, {3, 10}, {5, 8}};
    int tenths = 0;
    for (const KindWidth& width : kWidths) {
        for (int i = 0; i < GetVisibleSystemStaffCount(); ++i) {
            CScStaff* staff = GetVisibleSystemStaffAt(i)->GetStaff();
            const int mark = staff ? staff->GetStaffConnection(width.nKind) : 0;
            // A brace of one staff is not drawn; a bracket of one staff is.
            const int lastDrawn = width.nKind == 2 ? CScStaff::kConnectStop : CScStaff::kConnectSingle;
            if (mark >= CScStaff::kConnectStart && mark <= lastDrawn) {
                tenths += width.nTenths;
                break;
            }
        }
    }
    return tenths * LineSpace() / 10;
}

void CScSystem::FitLeftEdgeToStaffNames()
{
    CScPage* page = GetPage();
    if (!page)
        return;
    const int left = page->GetLeftMargin() + GetLeftIndent();
    const int x = GetPosX();
    if (x == left)
        return;
    CScSystem* previous = GetPrevSystemInPage();
    if (x > left && previous && previous->GetPosX() < x)
        return;
    const int right = x + GetWidth();
    SetPosX(left);
    // The bars share the width left, so that the last one still ends at the system's right edge.
    ChangeWidth(static_cast<short>(right - left), true, true);
}
