/*
 * Builds a strip of five flat buttons and turns its commands into calls on the edit controller of
 * the working score, which is looked up again for each command. Starting an object hands a meta
 * object to that controller; lyrics and chord symbols then search the current bar's system for the
 * earliest place to begin and open an in-place editor there. A colour goes to the object being
 * edited and its open editor, or to the selection. UpdateState works the other way and reads the
 * edited object and the open editor back into the button checks and the stored font and colour.
 */
#include "dialogs/symbols/CTextFloatWindow.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "editor/CScoreView.h"
#include "editor/texts/CMTextEdit.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "foundation/containers/CMWordArray.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/ActionCompletions.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPushButton>

#include <algorithm>
#include <functional>

// The strip built last. The constructor sets it, and the destructor clears it only if it still
// points to the strip being destroyed, so a newer strip stays registered.
CTextFloatWindow* CTextFloatWindow::s_pInstance = nullptr;

namespace {

// Text kinds of the entry commands.
enum : unsigned char
{
    // These numbers go unchanged to CScTextMsg::SetKind and are compared with GetKind, so
    // renumbering them here changes the kind a new text gets and the button that lights up for it.
    kTextPlain = 0,
    kTextExpression = 1,
    kTextHighlighted = 2,
    kTextTitle = 3,
    kTextSubTitle = 4,
    kTextCoverTitle = 5,
    kTextCoverSubTitle = 6,
    kTextComposer = 7,
    kTextCoverComposer = 8,
    kTextLyric = 9,
};

// The pressed face of a tool: a flat button that shows its state by a darker ground when checked.
const char* const kButtonStyle = " QPushButton {\n     border:none;\n\tbackground-color: rgb(232, 232, 232);\n }\n"
                                 " QPushButton:checked {\n     background-color: rgb(190, 190, 190);\n }\n";

// The result can be null; the callers test it themselves or pass it to a helper that does.
CScScore* WorkingScore()
{
    return CScoreView::GetWorkingScore();
}

// The object being edited in place, when it has the kind.
CScObject* EditedOfKind(CScScore* score, int kind)
{
    // Null stands for no score, no controller, no edit in progress or an object of another kind,
    // so an OnUpdate method can uncheck its button on a single test.
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit || !edit->IsEditStatus())
        return nullptr;
    CScObject* object = edit->GetEditObject();
    return object && object->GetObjectKind() == kind ? object : nullptr;
}

// Both pointers are set or both are null. EarlierStart and the commands rely on this: they test
// only the object and then use the bar.
struct StartPoint
{
    CScBar* bar = nullptr;
    CScObject* object = nullptr;
};

// The first bar of the current bar's system (on its staff) holding an object that `find` gives.
StartPoint FirstInSystem(CScBar* current, const std::function<CScObject*(CScBar*)>& find)
{
    StartPoint found;
    // Each step up from the bar may be missing, and a gap gives the empty start instead of a
    // search.
    CScSystemStaff* systemStaff = current ? current->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    if (!system || !staff)
        return found;
    // GetBarAt takes the staff's running bar number, not a place within the system. A system that
    // begins at bar 9 and holds 4 bars is searched as 9, 10, 11, 12.
    const int first = system->GetFirstBarNo();
    for (int i = 0; i < system->GetBarCount(); ++i) {
        CScBar* bar = staff->GetBarAt(first + i);
        // `find` is called only with a real bar, so the lambdas passed in need no null test. The
        // first hit ends the search, and later bars are not looked at.
        if (CScObject* object = bar ? find(bar) : nullptr)
            return {bar, object};
    }
    return found;
}

// The earlier of the two starts: the smaller bar number, then the smaller time; a tie keeps the note.
StartPoint EarlierStart(const StartPoint& note, const StartPoint& other)
{
    // When both starts are empty this returns the empty note start, so the caller needs just one
    // test of the result's object.
    if (!other.object)
        return note;
    if (!note.object)
        return other;
    // Time positions are compared only within one bar, so the bar number has to decide first. A
    // note in bar 5 at time 0 loses to a lyric in bar 4 at time 480, although 0 is the smaller
    // time.
    const int noteBar = note.bar->GetBarNo();
    const int otherBar = other.bar->GetBarNo();
    if (noteBar != otherBar)
        return otherBar < noteBar ? other : note;
    return other.object->GetTimePosition() < note.object->GetTimePosition() ? other : note;
}

int EditZoom(CScEdit* edit)
{
    // Without a controller or a view device context the zoom falls back to 100, so the editors are
    // opened with a usable value.
    CMDC* dc = edit ? edit->GetEditViewDC() : nullptr;
    return dc ? dc->GetZoom() : 100;
}

} // namespace

void Ui_CTextFloatWindow::setupUi(QDialog* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("CTextFloatWindow"));
    window->resize(120, 24);
    // Equal minimum and maximum sizes keep the window from being resized. Five buttons of 24
    // pixels side by side fill the width: 5 * 24 = 120.
    window->setMinimumSize(120, 24);
    window->setMaximumSize(120, 24);
    QFont font(QStringLiteral("Segoe UI"), 9);
    window->setFont(font);
    window->setWindowIcon(QIcon(QStringLiteral(":/Image/Resources/images/51286_0.PNG")));

    QPalette palette = window->palette();
    const QColor face(232, 232, 232);
    const QColor dark(116, 116, 116);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Light, Qt::white);
        palette.setColor(group, QPalette::Midlight, QColor(243, 243, 243));
        palette.setColor(group, QPalette::Mid, QColor(155, 155, 155));
        palette.setColor(group, QPalette::Dark, dark);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        // Disabled text takes the same grey as the Dark role, while the active and inactive groups
        // keep black.
        const QColor text = group == QPalette::Disabled ? dark : QColor(Qt::black);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                         QPalette::ToolTipText})
            palette.setColor(group, role, text);
    }
    window->setPalette(palette);

    // The window is the parent of each button and deletes it. The caller stores the returned
    // pointer only to reach the button later.
    auto makeButton = [&](const char* name, int x, bool enabled, const char* icon) {
        auto* button = new QPushButton(window);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(x, 0, 24, 24);
        button->setFont(font);
        button->setFlat(true);
        button->setCheckable(true);
        // This state lasts only until UpdateState runs, which showEvent calls; from then on the
        // presence of a working score decides.
        button->setEnabled(enabled);
        button->setStyleSheet(QLatin1String(kButtonStyle));
        button->setIcon(QIcon(QStringLiteral(":/Image/Resources/images/") + QLatin1String(icon)));
        return button;
    };
    // The x values, not the order of these calls, place the buttons: text 0, lyric 24, chord
    // symbol 48, expression 72, dynamic 96. The call order still counts, because Qt takes its
    // child order and default tab order from it.
    pushButton_GraphTool_Expression = makeButton("pushButton_GraphTool_Expression", 72, false, "51490_12.PNG");
    pushButton_GraphTool_TextEdit = makeButton("pushButton_GraphTool_TextEdit", 0, true, "51490_13.PNG");
    pushButton_GraphTool_LyricEdit = makeButton("pushButton_GraphTool_LyricEdit", 24, false, "51490_18.PNG");
    pushButton_GraphTool_ChordSymbol = makeButton("pushButton_GraphTool_ChordSymbol", 48, true, "51490_10.PNG");
    QFont chordFont = font;
    chordFont.setBold(false);
    chordFont.setItalic(false);
    chordFont.setWeight(50);
    pushButton_GraphTool_ChordSymbol->setFont(chordFont);
    pushButton_GraphTool_Dynamic = makeButton("pushButton_GraphTool_Dynamic", 96, false, "51490_19.PNG");

    retranslateUi(window);
}

// Uses all five button pointers, so it may run only after setupUi has created the buttons.
void Ui_CTextFloatWindow::retranslateUi(QDialog* window)
{
    window->setWindowTitle(QCoreApplication::translate("CTextFloatWindow", "Form"));
    for (QPushButton* button : {pushButton_GraphTool_Expression, pushButton_GraphTool_TextEdit,
                                pushButton_GraphTool_LyricEdit, pushButton_GraphTool_ChordSymbol,
                                pushButton_GraphTool_Dynamic})
        button->setText(QString());
}

CTextFloatWindow::CTextFloatWindow(QWidget* parent) : QDialog(parent), m_pUi(new Ui_CTextFloatWindow)
{
    // A starting value, replaced by OnUpdate_FontName as soon as a text or lyric editor is open
    // during an update.
    m_textFont.fontName = LoadTableString(2, 0);
    // Has to come before the connections below, since the button pointers are null until it has
    // run.
    m_pUi->setupUi(this);
    s_pInstance = this;
    connect(m_pUi->pushButton_GraphTool_TextEdit, &QPushButton::clicked, this, &CTextFloatWindow::OnCmd_Text);
    connect(m_pUi->pushButton_GraphTool_LyricEdit, &QPushButton::clicked, this, &CTextFloatWindow::OnCmd_Lyric);
    connect(m_pUi->pushButton_GraphTool_ChordSymbol, &QPushButton::clicked, this,
            &CTextFloatWindow::OnCmd_ChordSymbol);
    connect(m_pUi->pushButton_GraphTool_Expression, &QPushButton::clicked, this,
            &CTextFloatWindow::OnCmd_Expression);
    connect(m_pUi->pushButton_GraphTool_Dynamic, &QPushButton::clicked, this, &CTextFloatWindow::OnCmd_Dynamic);
}

CTextFloatWindow::~CTextFloatWindow()
{
    // This frees only the structure of pointers. The buttons are children of the dialog and go
    // with it in the base class destructor.
    delete m_pUi;
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

// ---- Editors ----

CMTextEdit* CTextFloatWindow::GetOpenTextEdit(CScScore* score)
{
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit)
        return nullptr;
    for (ScInPlaceEditor* editor : {edit->GetTextEdit(), edit->GetLyricEdit(), edit->GetExpressionEdit()}) {
        // A dynamic_cast of null gives null, so a closed editor and an editor of another class are
        // passed over alike, and the next one in the list is tried.
        if (auto* text = dynamic_cast<CMTextEdit*>(editor))
            return text;
    }
    return nullptr;
}

// Leaves out the expression editor, unlike GetOpenTextEdit, so the font commands and the values
// read back concern texts and lyrics only. A text editor wins if both are there.
CMTextEdit* CTextFloatWindow::GetTextOrLyricEdit(CScScore* score)
{
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit)
        return nullptr;
    if (auto* text = dynamic_cast<CMTextEdit*>(edit->GetTextEdit()))
        return text;
    return dynamic_cast<CMTextEdit*>(edit->GetLyricEdit());
}

// Lets the alignment and spacing updates tell a lyric editor apart, which GetTextOrLyricEdit alone
// cannot do.
CMTextEdit* CTextFloatWindow::GetOpenLyricEdit(CScScore* score)
{
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    return edit ? dynamic_cast<CMTextEdit*>(edit->GetLyricEdit()) : nullptr;
}

// The buttons are checkable but not set to exclude each other, so the previous one must be
// released by hand. setChecked does not emit clicked, so no command is started by this.
void CTextFloatWindow::UncheckToolButtons()
{
    for (QPushButton* button : {m_pUi->pushButton_GraphTool_TextEdit, m_pUi->pushButton_GraphTool_Expression,
                                m_pUi->pushButton_GraphTool_Dynamic, m_pUi->pushButton_GraphTool_ChordSymbol,
                                m_pUi->pushButton_GraphTool_LyricEdit})
        button->setChecked(false);
}

CScObject* CTextFloatWindow::BeginCreateObject(const QMetaObject* meta)
{
    CScScore* score = WorkingScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit)
        return nullptr;
    edit->BeginCreateObject(meta);
    // The new object is fetched from the controller after the call. Null tells the caller that
    // there is no score, no controller or no object to set up.
    CScObject* object = edit->GetEditObject();
    if (!object)
        return nullptr;
    // An object under a page anchors itself between the page and the bar below it.
    if (object->GetSuperObjectOfKind(ScKind::kPage)) {
        // The attribute takes its value through a pointer, so the flag is first widened to a
        // 32-bit 1 or 0.
        qint32 anchored = object->IsPageAnchored() ? 1 : 0;
        object->SetAttribute(MakeActionCode("CgSu"), 0, &anchored);
    }
    return object;
}

// ---- Text kinds ----

void CTextFloatWindow::StartTextKind(unsigned char kind)
{
    CScObject* object = BeginCreateObject(&CScTextMsg::staticMetaObject);
    // qobject_cast passes null through, so a failed start and an object of another class both end
    // here without a kind being set.
    if (auto* text = qobject_cast<CScTextMsg*>(object))
        text->SetKind(kind);
}

void CTextFloatWindow::OnCmd_Text()
{
    UncheckToolButtons();
    // Qt has already toggled the button when clicked arrives, so a click on a pressed button would
    // leave it raised. Clearing all five and then checking this one gives the same result from
    // either state, and also when the slot is called without a click.
    m_pUi->pushButton_GraphTool_TextEdit->setChecked(true);
    StartTextKind(kTextPlain);
}

void CTextFloatWindow::OnCmd_Expression()
{
    UncheckToolButtons();
    m_pUi->pushButton_GraphTool_Expression->setChecked(true);
    StartTextKind(kTextExpression);
}

// These kinds have no button of their own, so they leave the checks alone. While such a text is
// being edited, UpdateState shows the Text button pressed for all of them except the highlighted
// one.
void CTextFloatWindow::OnCmd_HiliteText() { StartTextKind(kTextHighlighted); }
void CTextFloatWindow::OnCmd_Title() { StartTextKind(kTextTitle); }
void CTextFloatWindow::OnCmd_SubTitle() { StartTextKind(kTextSubTitle); }
void CTextFloatWindow::OnCmd_Composer() { StartTextKind(kTextComposer); }
void CTextFloatWindow::OnCmd_CoverTitle() { StartTextKind(kTextCoverTitle); }
void CTextFloatWindow::OnCmd_CoverSubTitle() { StartTextKind(kTextCoverSubTitle); }
void CTextFloatWindow::OnCmd_CoverComposer() { StartTextKind(kTextCoverComposer); }
// Creates a CScTextMsg with the lyric kind, a free text. Sung syllables are CScLyricMsg objects
// and start in OnCmd_Lyric.
void CTextFloatWindow::OnCmd_LyricText() { StartTextKind(kTextLyric); }

void CTextFloatWindow::OnCmd_RotateText()
{
    BeginCreateObject(&CScRotatedTextMsg::staticMetaObject);
}

void CTextFloatWindow::OnCmd_Dynamic()
{
    UncheckToolButtons();
    m_pUi->pushButton_GraphTool_Dynamic->setChecked(true);
    if (auto* dynamic = qobject_cast<CScDynamicMsg*>(BeginCreateObject(&CScDynamicMsg::staticMetaObject))) {
        dynamic->SetDynamicKind(0);
        dynamic->SetDynamicString(CMString());
        // OnUpdate_Dynamic checks its button only for a dynamic with this flag, so without it the
        // next update would raise the button.
        dynamic->SetClosedToStem(true);
    }
}

void CTextFloatWindow::OnCmd_Lyric()
{
    UncheckToolButtons();
    m_pUi->pushButton_GraphTool_LyricEdit->setChecked(true);
    // The scan layout types no lyrics.
    if (ApplicationMode::Get() == ApplicationMode::kScan)
        return;
    BeginCreateObject(&CScLyricMsg::staticMetaObject);
    CScScore* score = WorkingScore();
    CScBar* current = score ? score->GetCurrentBar(false) : nullptr;
    if (!current)
        return;
    // Stems stand for the chords here. The search covers the whole system of the current bar, so
    // the lyric may begin in an earlier bar than the current one.
    const StartPoint chord =
        FirstInSystem(current, [](CScBar* bar) { return bar->FindSubObject(ScKind::kStem); });
    const StartPoint lyric =
        FirstInSystem(current, [](CScBar* bar) { return bar->FindSubObject(ScKind::kLyric); });
    const StartPoint start = EarlierStart(chord, lyric);
    // With neither a chord nor a lyric in the system there is no time to begin at. The lyric
    // object stays begun and no editor opens.
    if (!start.object)
        return;
    // The first verse the system has a line for.
    int verse = 0;
    CMWordArray positions;
    // The system staff needs no test: FirstInSystem finds nothing for a bar without one, so a
    // start that was found proves it exists.
    current->GetSuperSystemStaff()->GetLyricVersePositions(&positions);
    for (int i = 0; i < 16 && i < positions.GetSize(); ++i) {
        // An entry of 0x7fff counts as a verse without a line. Positions of 0x7fff, 0x7fff, 40
        // give verse 2; if no entry qualifies among the first 16, verse stays 0.
        if (positions.GetAt(i) != 0x7fff) {
            verse = i;
            break;
        }
    }
    CScEdit* edit = score->GetEdit();
    edit->OpenLyricEdit(start.bar, static_cast<short>(start.object->GetTimePosition()), verse, EditZoom(edit),
                        nullptr);
}

void CTextFloatWindow::OnCmd_ChordSymbol()
{
    UncheckToolButtons();
    m_pUi->pushButton_GraphTool_ChordSymbol->setChecked(true);
    CScScore* score = WorkingScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!edit)
        return;
    // Calls the controller directly, so the page anchoring step of this class's own
    // BeginCreateObject does not apply to chord symbols.
    edit->BeginCreateObject(&CScChordSymbolMsg::staticMetaObject);
    CScBar* current = score->GetCurrentBar(false);
    if (!current)
        return;
    const StartPoint note = FirstInSystem(current, [](CScBar* bar) { return bar->GetFirstNote(); });
    const StartPoint symbol =
        FirstInSystem(current, [](CScBar* bar) { return bar->FindSubObject(ScKind::kChordSymbol); });
    // A chord symbol that stands before the system's first note becomes the start, so editing
    // begins at the existing symbol and not after it.
    const StartPoint start = EarlierStart(note, symbol);
    if (!start.object)
        return;
    const int zoom = EditZoom(edit);
    if (score->GetSelect())
        score->GetSelect()->ClearSelection(true);
    // Takes the start object itself, where the lyric editor takes a time position and a verse.
    edit->OpenChordSymbolEdit(start.bar, start.object, zoom, false);
}

// ---- Font values ----

void CTextFloatWindow::OnCmd_FontSizeInput()
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    const int size = std::clamp(m_textFont.fontSize, 7, 127);
    if (size == m_textFont.fontSize)
        return;
    m_textFont.fontSize = size;
    if (CMTextEdit* editor = GetTextOrLyricEdit(score))
        editor->SetFontSize(size);
}

void CTextFloatWindow::OnCmd_FontHSpace()
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    const int space = std::clamp(m_textFont.hSpace, -10, 10);
    if (space == m_textFont.hSpace)
        return;
    m_textFont.hSpace = space;
    if (CMTextEdit* editor = GetTextOrLyricEdit(score))
        editor->SetHSpace(space);
}

void CTextFloatWindow::OnCmd_FontStyle()
{
    CScScore* score = WorkingScore();
    if (CMTextEdit* editor = score ? GetTextOrLyricEdit(score) : nullptr)
        editor->SetEditFocus();
}

// The strip enters no font name, alignment or line spacing of its own: the stored value is the one the
// editor already has, so there is nothing to pass on.
void CTextFloatWindow::OnCmd_FontName() {}
void CTextFloatWindow::OnCmd_LineAdjust() {}
void CTextFloatWindow::OnCmd_FontVSpace() {}
void CTextFloatWindow::OnCmd_FontVSpaceMode() {}

// ---- Colour ----

void CTextFloatWindow::OnCmd_Color()
{
    // Sends the stored colour, which comes from SetColor or was read from the open editor by
    // OnUpdate_Color.
    const CMColorRef color(m_color);
    ApplyColor(color);
}

void CTextFloatWindow::ApplyColor(const CMColorRef& color)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    CMColorRef value = color;
    const int code = MakeActionCode("SetC");
    if (score->IsEditStatus()) {
        CScObject* edited = score->GetEdit() ? score->GetEdit()->GetEditObject() : nullptr;
        // An edit in progress without an object ends the command here, and the selection is left
        // as it is.
        if (!edited)
            return;
        edited->SetColor(value, true);
        // Note heads are objects with a colour of their own, so colouring the stem alone would
        // leave them unchanged. They form a chain that is followed to its end.
        if (auto* chord = qobject_cast<CScStem*>(edited)) {
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                head->SetColor(value, true);
        } else if (edited->GetObjectKind() == ScKind::kCustomSymbol) {
            if (auto* list = qobject_cast<CScObjectList*>(edited)) {
                for (CScObject* part = list->GetFirstSubObject(); part; part = part->GetNextObject()) {
                    // Set before the attribute so that the flag already holds when the part's
                    // colour changes.
                    part->SetNoUndoable(true);
                    part->SetAttribute(code, 0, &value);
                }
            }
        }
        // An open editor takes the colour and ends the command. An edit without one continues
        // below, where the selection, if there is any, is coloured too.
        if (CMTextEdit* editor = GetOpenTextEdit(score)) {
            editor->SetColor(value);
            return;
        }
    }
    if (!score->GetSelect() || !score->GetSelect()->IsAnySelected())
        return;
    // The part scores repeat the change from this record.
    ScColourActionData record;
    record.colour = value;
    PropertyPage::ApplyWithScore(code, 240, &record, [&](CScScore* target) {
        // The selection and the voice are taken from `target`, the score passed in, and not from
        // the outer `score`, so the function works on whichever score it is called for.
        CScSelect* select = target->GetSelect();
        select->SetAttribute(code, PropertyPage::CurrentVoice(target), &value);
        select->InvalidateItems();
    });
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->RefreshScoreViews(false);
}

// ---- State ----

void CTextFloatWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The strip does not follow the score by itself, so checks and values may be out of date after
    // it was hidden; they are taken again each time it is shown.
    UpdateState();
}

void CTextFloatWindow::UpdateState()
{
    CScScore* score = WorkingScore();
    const QList<QAbstractButton*> buttons = {
        m_pUi->pushButton_GraphTool_TextEdit, m_pUi->pushButton_GraphTool_Expression,
        m_pUi->pushButton_GraphTool_LyricEdit, m_pUi->pushButton_GraphTool_ChordSymbol,
        m_pUi->pushButton_GraphTool_Dynamic};
    // This must come before the OnUpdate calls: OnUpdate_Lyric disables its button in the scan
    // layout, and enabling all of them afterwards would undo that.
    for (QAbstractButton* button : buttons)
        button->setEnabled(score != nullptr);
    if (!score)
        return;
    OnUpdate_Text(m_pUi->pushButton_GraphTool_TextEdit);
    OnUpdate_Expression(m_pUi->pushButton_GraphTool_Expression);
    OnUpdate_Lyric(m_pUi->pushButton_GraphTool_LyricEdit);
    OnUpdate_ChordSymbol(m_pUi->pushButton_GraphTool_ChordSymbol);
    OnUpdate_Dynamic(m_pUi->pushButton_GraphTool_Dynamic);
    // From here on the open editor's values replace the stored ones, so a setting made through
    // SetTextFont can be overwritten by the next update.
    OnUpdate_FontName();
    OnUpdate_FontSize();
    OnUpdate_FontStyle();
    OnUpdate_LineAdjust();
    OnUpdate_FontHSpace();
    OnUpdate_Color();
}

void CTextFloatWindow::OnUpdate_Text(QAbstractButton* button)
{
    auto* text = qobject_cast<CScTextMsg*>(EditedOfKind(WorkingScore(), ScKind::kText));
    // The title, composer and similar kinds count as plain text here. Kind 3 checks this button,
    // kind 1 checks the Expression button, and kind 2 checks neither.
    button->setChecked(text && text->GetKind() != kTextExpression && text->GetKind() != kTextHighlighted);
}

void CTextFloatWindow::OnUpdate_Expression(QAbstractButton* button)
{
    auto* text = qobject_cast<CScTextMsg*>(EditedOfKind(WorkingScore(), ScKind::kText));
    button->setChecked(text && text->GetKind() == kTextExpression);
}

void CTextFloatWindow::OnUpdate_Lyric(QWidget* widget)
{
    // Any widget can be disabled for the scan layout, but only a button can be checked, so the
    // cast result is tested separately.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (ApplicationMode::Get() == ApplicationMode::kScan) {
        widget->setEnabled(false);
        return;
    }
    if (button)
        button->setChecked(EditedOfKind(WorkingScore(), ScKind::kLyric) != nullptr);
}

void CTextFloatWindow::OnUpdate_ChordSymbol(QAbstractButton* button)
{
    button->setChecked(EditedOfKind(WorkingScore(), ScKind::kChordSymbol) != nullptr);
}

void CTextFloatWindow::OnUpdate_Dynamic(QAbstractButton* button)
{
    auto* dynamic = qobject_cast<CScDynamicMsg*>(EditedOfKind(WorkingScore(), ScKind::kDynamic));
    // A dynamic that is not closed to the stem leaves the button raised, even while it is being
    // edited.
    button->setChecked(dynamic && dynamic->GetClosedToStem());
}

namespace {

// The font record of the open text or lyric editor; false without one.
bool OpenEditorFont(CMTextEdit* editor, CMTE_FontInfo* info)
{
    // On false the record is left untouched and the callers skip their assignment, so the stored
    // font keeps the last editor's values after it closes.
    if (!editor)
        return false;
    editor->GetCurFontInfo(info);
    return true;
}

} // namespace

void CTextFloatWindow::OnUpdate_FontName()
{
    CMTE_FontInfo info;
    if (OpenEditorFont(GetTextOrLyricEdit(WorkingScore()), &info))
        m_textFont.fontName = info.faceName;
}

void CTextFloatWindow::OnUpdate_FontSize()
{
    CMTE_FontInfo info;
    if (OpenEditorFont(GetTextOrLyricEdit(WorkingScore()), &info))
        m_textFont.fontSize = info.nSize;
}

void CTextFloatWindow::OnUpdate_FontStyle()
{
    CMTE_FontInfo info;
    if (OpenEditorFont(GetTextOrLyricEdit(WorkingScore()), &info))
        m_textFont.fontStyle = info.nStyle;
}

// Alignment and spacing belong to texts, not to lyrics: only a text editor with no lyric editor gives them.
void CTextFloatWindow::OnUpdate_LineAdjust()
{
    CScScore* score = WorkingScore();
    // The lyric editor is ruled out first because GetTextOrLyricEdit would fall back to it; after
    // this test a result can only be a text editor.
    CMTextEdit* editor = GetOpenLyricEdit(score) ? nullptr : GetTextOrLyricEdit(score);
    if (editor)
        m_textFont.lineAdjust = editor->GetLineAdjust();
}

void CTextFloatWindow::OnUpdate_FontHSpace()
{
    CScScore* score = WorkingScore();
    CMTextEdit* editor = GetOpenLyricEdit(score) ? nullptr : GetTextOrLyricEdit(score);
    // The spacing is asked of the editor itself, whereas name, size and style come from its font
    // record.
    if (editor)
        m_textFont.hSpace = editor->GetHSpace();
}

void CTextFloatWindow::OnUpdate_Color()
{
    CScScore* score = WorkingScore();
    // Stricter than the font updates: besides an open text or lyric editor it needs an edit in
    // progress. Otherwise the stored colour stays as it was.
    if (!score || !score->IsEditStatus())
        return;
    if (CMTextEdit* editor = GetTextOrLyricEdit(score)) {
        CMTE_FontInfo info;
        editor->GetCurFontInfo(&info);
        if (QColor(info.color) != m_color)
            m_color = info.color;
    }
}
