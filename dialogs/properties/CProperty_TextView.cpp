/*
 * Builds the text page and carries a text kind both ways: OnCmd_Update reads the class and kind of
 * the first selected subject into the combo box, and OnCmd_TextKind turns the chosen item back
 * into a kind and lets CTextsCorrector convert the selection. Both go through the kItems table,
 * whose index is also the index in the box. The box reports index changes made by code as well as
 * by the user, so the code that fills, renames or selects items blocks its signals first;
 * otherwise merely showing a title could start a conversion.
 */
#include "dialogs/properties/CProperty_TextView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "editor/CScoreView.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextsCorrector.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// These two kinds lead to objects of another class than CScTextMsg: OnCmd_Update derives them from
// the object's class, and OnCmd_TextKind picks a separate conversion target for them.
constexpr int kLyricTextKind = 9;
constexpr int kRehearsalMarkTextKind = CTextsCorrector::kKindRehearsalMark;

struct TextKindItem
{
    // Kept untranslated, since the table is built before a language is chosen; Retranslate passes
    // it through tr().
    const char* text;
    int textKind;
};

// The items in menu order, which is not the order of the kinds.
const TextKindItem kItems[] = {{QT_TRANSLATE_NOOP("CProperty_TextView", "Common"), 0},
                               {QT_TRANSLATE_NOOP("CProperty_TextView", "Title"), 3},
                               {QT_TRANSLATE_NOOP("CProperty_TextView", "Composer"), 7},
                               {QT_TRANSLATE_NOOP("CProperty_TextView", "Subtitle"), 4},
                               {QT_TRANSLATE_NOOP("CProperty_TextView", "Lyric"), kLyricTextKind},
                               {QT_TRANSLATE_NOOP("CProperty_TextView", "Bar Number"), 10},
                               {QT_TRANSLATE_NOOP("CProperty_TextView", "RehearsalMark"), kRehearsalMarkTextKind}};
constexpr int kItemCount = int(sizeof(kItems) / sizeof(kItems[0]));

} // namespace

void Ui_CProperty_TextView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_TextView"));
    pPage->resize(260, 39);
    pPage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label = new QLabel(pPage);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout->addWidget(label, 0, 0, 1, 2);
    label_2 = new QLabel(pPage);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    gridLayout->addWidget(label_2, 1, 0);
    comboBox_TextKind = new QComboBox(pPage);
    comboBox_TextKind->setObjectName(QStringLiteral("comboBox_TextKind"));
    comboBox_TextKind->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    comboBox_TextKind->setMinimumSize(115, 20);
    gridLayout->addWidget(comboBox_TextKind, 1, 1);

    // Sets the two labels and the window title only. The item texts come from kItems and are set
    // by Retranslate, so the box is still empty here.
    retranslateUi(pPage);
}

void Ui_CProperty_TextView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(QStringLiteral("CProperty_TextView"));
    label->setText(CProperty_TextView::tr("Text"));
    label_2->setText(CProperty_TextView::tr("Type:"));
}

CProperty_TextView::CProperty_TextView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    connect(ui.comboBox_TextKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_TextView::OnCmd_TextKind);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    SetOwner(this);
    {
        // Filling the box must not convert anything.
        const QSignalBlocker blocker(ui.comboBox_TextKind);
        ui.comboBox_TextKind->clear();
        // Items go in at their kItems position, because ItemOfTextKind and TextKindOfItem
        // translate by index alone.
        for (const TextKindItem& item : kItems)
            ui.comboBox_TextKind->addItem(QString::fromLatin1(item.text));
        ui.comboBox_TextKind->setCurrentIndex(0);
    }
    Retranslate();
    PropertyPage::FinishPageSetUp(this);
}

CProperty_TextView::~CProperty_TextView() = default;

QSize CProperty_TextView::sizeHint() const
{
    return geometry().size();
}

// Renames the items in place instead of refilling the box, so the current choice survives a change
// of language.
void CProperty_TextView::Retranslate()
{
    const QSignalBlocker blocker(ui.comboBox_TextKind);
    for (int i = 0; i < kItemCount && i < ui.comboBox_TextKind->count(); ++i)
        ui.comboBox_TextKind->setItemText(i, tr(kItems[i].text));
    ui.retranslateUi(this);
}

// Searches by kind because item and kind numbers differ: kind 7 is found at index 2, while kind 5
// has no entry and falls back to index 0.
int CProperty_TextView::ItemOfTextKind(int nTextKind)
{
    for (int i = 0; i < kItemCount; ++i)
        if (kItems[i].textKind == nTextKind)
            return i;
    return 0;
}

int CProperty_TextView::TextKindOfItem(int nItem)
{
    return nItem >= 0 && nItem < kItemCount ? kItems[nItem].textKind : nItem;
}

// Null stands for no score, an open in-place editor, no selection object or an empty selection.
// Both slots start from this, so while an editor is open the page neither shows nor converts a
// text.
CScObject* CProperty_TextView::ObjectOfPage() const
{
    CScScore* pScore = PropertyPage::WorkingScore();
    if (!pScore || PropertyPage::IsInPlaceEditorOpen(pScore))
        return nullptr;
    CScSelect* pSelect = pScore->GetSelect();
    return pSelect ? pSelect->GetFirstSelectedSubject() : nullptr;
}

void CProperty_TextView::OnCmd_Update()
{
    CScObject* pObject = ObjectOfPage();
    if (!pObject) {
        // With a score but no usable subject the box is greyed; without a score its state stays as
        // it was.
        if (PropertyPage::WorkingScore())
            ui.comboBox_TextKind->setEnabled(false);
        return;
    }
    // -1 means that the subject is no kind of text. It cannot be 0, which is the kind of a common
    // text.
    int nTextKind = -1;
    if (auto* pText = qobject_cast<CScTextMsg*>(pObject))
        nTextKind = pText->GetKind();
    else if (qobject_cast<CScLyricMsg*>(pObject))
        nTextKind = kLyricTextKind;
    else if (qobject_cast<CScRehearsalMark*>(pObject))
        nTextKind = kRehearsalMarkTextKind;
    else if (auto* pAlias = qobject_cast<CScGuideMsgAlias*>(pObject);
             pAlias && qobject_cast<CScRehearsalMark*>(pAlias->GetOriginalMsg()))
        nTextKind = kRehearsalMarkTextKind;
    // The item and m_nTextKind are left alone here, so the greyed box goes on showing the last
    // text's kind.
    if (nTextKind < 0) {
        ui.comboBox_TextKind->setEnabled(false);
        return;
    }
    ui.comboBox_TextKind->setEnabled(true);
    // Holds the real kind even where the box can't show it: a text of kind 5 is kept as 5 while
    // the box shows "Common".
    m_nTextKind = nTextKind;
    const QSignalBlocker blocker(ui.comboBox_TextKind);
    ui.comboBox_TextKind->setCurrentIndex(ItemOfTextKind(nTextKind));
}

void CProperty_TextView::OnCmd_TextKind()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScObject* pObject = pScore ? ObjectOfPage() : nullptr;
    if (!pObject)
        return;
    m_nTextKind = TextKindOfItem(ui.comboBox_TextKind->currentIndex());
    // The target class follows from the kind: 9 makes lyrics, the rehearsal mark kind makes
    // rehearsal marks, and the others stay texts told apart by the kind passed along. Choosing
    // index 1, for example, gives kind 3 and the target kText.
    const int nTarget = m_nTextKind == kLyricTextKind            ? ScKind::kLyric
                        : m_nTextKind == kRehearsalMarkTextKind ? ScKind::kRehearsalMark
                                                                : ScKind::kText;
    CTextsCorrector corrector(pObject, pScore);
    // The new texts take the score's font for their kind, as a title set by hand would.
    corrector.ConvertSelection(nTarget, static_cast<unsigned char>(m_nTextKind), false);
    // The conversion stands even when there is no working view; only the repaint is skipped.
    if (CScoreView* pView = CScoreView::GetWorkingScoreView()) {
        pView->RefreshScoreViews(false);
        pView->RedrawView(CMRect(), true);
    }
}
