#include "editor/texts/CStaffNameEdit.h"

#include "editor/texts/CInPlaceEditorFactory.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int kBoxWidth = 160;
constexpr int kBoxHeight = 60;
// The undo step's name: the edit-action names' entry the staff-names dialog records under too.
constexpr int kEditActionNames = 4;
constexpr int kNameStaffNames = 115;
// The edit style of the staff-name entry: no grab handles.
constexpr int kStaffNameEditStyle = 0x48;

CScStaffNameMsg* NameOf(CScObject* object)
{
    if (auto* name = qobject_cast<CScStaffNameMsg*>(object))
        return name;
    auto* alias = qobject_cast<CScStaffNameAliasMsg*>(object);
    return alias ? alias->GetStaffNameMsg() : nullptr;
}

// A name is aligned left (0), centred (1) or right (2); the editor's wider choices become right.
constexpr int kRightAlign = 2;

int AlignOf(const CScStaffNameMsg* name)
{
    return name ? std::clamp<int>(name->GetAlignType(), 0, kRightAlign) : 0;
}

} // namespace

CStaffNameEdit::CStaffNameEdit(const ScEditorRequest& request)
    : m_pScore(request.pScore), m_pName(NameOf(request.pObject))
{
    InitEdit();
    SetEditStyle(kStaffNameEditStyle);
    m_strOriginal = LinesOf(m_pName.data());
    InsertText(m_strOriginal);
    // The lines stand as the name aligns them; the property window's alignment box shows and changes it.
    m_nOriginalAlign = AlignOf(m_pName.data());
    SetLineAdjust(m_nOriginalAlign);
    SetChanged(false);
}

ScInPlaceEditor* CStaffNameEdit::Make(const ScEditorRequest& request)
{
    auto* edit = new CStaffNameEdit(request);
    CInPlaceEditorFactory::PlaceOverView(edit, request, kBoxWidth, kBoxHeight);
    return edit;
}

QString CStaffNameEdit::LinesOf(const CScStaffNameMsg* name)
{
    if (!name)
        return QString();
    QStringList lines;
    for (int i = 0; i < CScStaffNameMsg::kLineCount; ++i)
        lines.append(QString(name->GetStringLine(i)));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

void CStaffNameEdit::CloseEdit()
{
    hide();
    if (m_bClosed)
        return;
    m_bClosed = true;
    CScScore* score = m_pScore.data();
    CScStaffNameMsg* name = m_pName.data();
    const QString typed = QString(GetText());
    const int align = std::clamp(GetLineAdjust(), 0, kRightAlign);
    const bool textChanged = typed != m_strOriginal;
    if (!score || !name || name->IsDeleted() || (!textChanged && align == m_nOriginalAlign))
        return;
    CMString stepName = LoadTableString(kEditActionNames, kNameStaffNames);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("StNE"), score, &stepName, true);
    if (textChanged)
        name->SetFromText(CMString(typed), QRegularExpression(QStringLiteral("\n")));
    name->SetAlignType(static_cast<short>(align));
    // A longer or shorter name moves the systems' left margin: the names are laid out again in the step.
    score->ResetStaffNames(false, false);
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
    score->Invalidate();
}
