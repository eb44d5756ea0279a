// Bar lines of a measure: their styles, repeat signs and endings.

#include "musicxml/import/MxMeasureSymbols.h"

#include "musicxml/import/MxDirectionTables.h"
#include "score/barattributes/CScBarLine.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>

using namespace MxImport;

void MxMeasureSymbols::ReadBarline(const MxElement& barline, int time)
{
    if (!m_pPart || m_nBar < 0)
        return;
    const QString location = barline.GetAttribute("location");
    const MxElement* style = barline.GetChild(MxKind::kBarStyle);
    if (location == QLatin1String("middle")) {
        // A bar line inside the bar is a symbol of its own; the bar's end keeps its kind.
        if (CScBar* bar = BarOfStaff(0, m_nBar)) {
            auto* line = new CScBarLine(bar);
            line->SetKind(static_cast<unsigned char>(BarStyleToKind(style ? style->GetText() : QString())));
            line->SetTimePosition(std::max(time, 0));
            bar->AddSubObject(line);
        }
        return;
    }
    const bool left = location == QLatin1String("left");
    for (const auto& child : barline.GetChildren()) {
        switch (child->GetKind()) {
        case MxKind::kBarStyle:
            ImportBarStyle(child->GetText(), left);
            break;
        case MxKind::kRepeat:
            ImportRepeat(*child, left);
            break;
        case MxKind::kEnding:
            ImportEnding(*child);
            break;
        default:
            break;
        }
    }
}

void MxMeasureSymbols::ImportBarStyle(const QString& style, bool left)
{
    // A left bar line is the line between this bar and the one before: that bar's end. Before the first
    // bar there is none, and the first bar's start takes it. Every staff of this part and of the parts above
    // gets it, as a bar line drawn through the whole system does.
    const int lastStaff = m_nFirstStaff + m_pPart->GetStaffCount() - 1;
    for (int s = lastStaff; s >= 0; --s) {
        CScStaff* staff = m_pScore->GetStaffAt(s);
        if (!staff)
            continue;
        if (left && m_nBar == 0) {
            if (CScBar* bar = staff->GetBarAt(0)) {
                const int kind = BarStyleToEndKind(style, -1);
                if (kind >= 0)
                    bar->SetStartBarLineKind(kind);
            }
            continue;
        }
        CScBar* bar = staff->GetBarAt(left ? m_nBar - 1 : m_nBar);
        if (!bar)
            continue;
        // A part read before has its own repeat sign there; the style drawn with this part's sign keeps it.
        const int kind = bar->GetEndBarLineKind();
        if (s < m_nFirstStaff && (kind == 2 || kind == 3))
            continue;
        bar->SetEndBarLineKind(BarStyleToEndKind(style, kind));
    }
}

void MxMeasureSymbols::ImportRepeat(const MxElement& repeat, bool left)
{
    const QString direction = repeat.GetAttribute("direction");
    const bool forward = direction == QLatin1String("forward");
    if (!forward && direction != QLatin1String("backward"))
        return;
    const int kind = forward ? 2 : 3;
    CScBar* first = BarOfStaff(0, m_nBar);
    if (!first)
        return;
    // The repeat sign stands in every staff of the part the barline belongs to.
    for (int s = 0; s < m_pPart->GetStaffCount(); ++s) {
        CScBar* bar = BarOfStaff(s, m_nBar);
        if (!bar)
            continue;
        if (left)
            bar->SetStartBarLineKind(kind);
        else
            bar->SetEndBarLineKind(kind);
    }
    // A bar repeated alone has both signs: the start bit stays when its end is read.
    if (CScGuideBar* column = first->GetSuperGuideBar())
        column->SetRepeatBarLine(column->GetRepeatBarLine() | (forward ? 1 : 2));
}

void MxMeasureSymbols::ImportEnding(const MxElement& ending)
{
    const QString type = ending.GetAttribute("type");
    if (type == QLatin1String("start")) {
        m_nEndingFirstBar = m_nBar;
        m_endingPrinted = ending.GetText().trimmed();
        return;
    }
    if (type != QLatin1String("stop") && type != QLatin1String("discontinue"))
        return;
    // A stop whose start was never read spans its own bar.
    const int first = m_nEndingFirstBar >= 0 && m_nEndingFirstBar <= m_nBar ? m_nEndingFirstBar : m_nBar;
    const QString printed = m_nEndingFirstBar >= 0 && m_nEndingFirstBar <= m_nBar ? m_endingPrinted : QString();
    m_endings.push_back(Ending{m_nFirstStaff, first, m_nBar, ending.GetAttribute("number"), printed,
                               type == QLatin1String("discontinue")});
    m_nEndingFirstBar = -1;
    m_endingPrinted.clear();
}

void MxMeasureSymbols::MakeEndings()
{
    if (m_endings.empty())
        return;
    std::vector<CScEndingMsg*> made;
    for (const Ending& ending : m_endings) {
        CScStaff* staff = m_pScore->GetStaffAt(ending.firstStaff);
        CScBar* bar = staff ? staff->GetBarAt(ending.firstMeasure) : nullptr;
        if (!bar)
            continue;
        auto* bracket = new CScEndingMsg(bar);
        bar->AddSubObject(bracket);
        bracket->SetInterBarNum(ending.lastMeasure - ending.firstMeasure);
        // The label as the file prints it ("1."), else the numbers the bracket is played in.
        bracket->SetLabel(ending.printed.isEmpty() ? ending.number : ending.printed);
        const int passes = EndingPassMask(ending.number);
        if (passes != 0)
            bracket->SetVerses(passes);
        if (ending.discontinue)
            bracket->SetLineType(1);
        if (CScBar* endBar = staff->GetBarAt(ending.lastMeasure)) {
            if (CScGuideBar* endColumn = endBar->GetSuperGuideBar())
                bracket->SetEndTimeSlice(std::min(endColumn->GetMaxVisibleBarDuration(), 32767));
        }
        bracket->CreateAliases(false);
        bracket->UpdateGuideBarVerses();
        made.push_back(bracket);
    }
    m_pScore->UpdateEndingVerses();
    // The hooks, the label and the place over the bars, then where the parts meet at a system break.
    m_pScore->LayoutEndings();
    for (CScEndingMsg* bracket : made) {
        auto* bar = qobject_cast<CScBar*>(bracket->GetSuperObject());
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        bracket->SetBrkStaInterBarNum(0);
        bracket->SetBrkEndInterBarNum(0);
        bracket->SetBrkStaTimeSlice(static_cast<short>(column ? std::min(column->GetMaxVisibleBarDuration(), 32767) : 0));
        bracket->SetBrkStaTimeSliceOffsetX(0);
        bracket->SetBrkEndTimeSlice(bar && bar->GetSuperSystemStaff() && bar->GetBarIndexInSystem() > 0 ? -1 : 0);
        bracket->SetBrkEndTimeSliceOffsetX(0);
        bracket->Invalidate();
    }
}

void MxMeasureSymbols::ReadSystemLayout(const MxElement& systemLayout)
{
    if (const MxElement* distance = systemLayout.Find(MxKind::kSystemDistance)) {
        const double tenths = distance->GetTextInt();
        if (tenths >= 0)
            m_fSystemDistance = std::min(tenths * m_fMMPerTenth, 1000.0);
    }
    const MxElement* top = m_nBar <= 0 ? systemLayout.Find(MxKind::kTopSystemDistance) : nullptr;
    if (top && top->GetTextFloat() >= 0.0)
        m_fFirstTopSystemDistance = std::min(top->GetTextFloat() * m_fMMPerTenth, 1000.0);
}

void MxMeasureSymbols::ReadPrint(const MxElement& print, bool firstPart)
{
    if (const MxElement* layout = print.GetChild(MxKind::kSystemLayout))
        ReadSystemLayout(*layout);
    if (!firstPart || m_nBar <= 0 || print.GetAttribute("new-page") == QLatin1String("yes") ||
        print.GetAttribute("new-system") != QLatin1String("yes"))
        return;
    if (m_fSystemDistance >= 0.0)
        m_systemBreakDistances.insert(m_nBar, m_fSystemDistance);
}

void MxMeasureSymbols::PlaceSystemBreaks()
{
    for (auto it = m_systemBreakDistances.begin(); it != m_systemBreakDistances.end(); ++it) {
        CScStaff* staff = m_pScore->GetStaffAt(0);
        CScBar* bar = staff ? staff->GetBarAt(it.key()) : nullptr;
        CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
        CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
        // Only a system the break starts: a page break or a full system may have moved the bar elsewhere.
        if (system && bar->GetBarIndexInSystem() == 0)
            system->SetAboveSpaceDeltaY(Units(it.value()));
    }
}
