#include "score/texts/CScTextMsg.h"

#include "score/texts/CMTextEditor.h"
#include "score/texts/CTextEditView.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"
#include "score/core/VRObjectClassTable.h"
#include "score/effects/CScMarkEffects.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/root/CScScore.h"

#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/structure/TaggedValue.h"

#include <QCoreApplication>

#include <algorithm>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QVector>

CScTextMsg::CScTextMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kText);
}

void CScTextMsg::SetKind(unsigned char kind)
{
    if (kind == m_nKind)
        return;
    ChangeMember<unsigned char>(this, kPropKind, m_nKind, kind);
}

CScTextMsg* CScTextMsg::MakeTextMsg(CScObject* parent, const QStringList& lines, const CMTE_FontInfo& font,
                                    unsigned char kind)
{
    auto* list = qobject_cast<CScObjectList*>(parent);
    if (!list)
        return nullptr;
    // Lines that are all empty would make a text nobody can see or pick.
    if (std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.isEmpty(); }))
        return nullptr;
    // Made through the class registry so that the creation is one with the caller's undo step.
    auto* text = static_cast<CScTextMsg*>(CreateScObject(&CScTextMsg::staticMetaObject, parent));
    if (!text)
        return nullptr;
    CMTE_FontInfo used = font;
    if (used.nSize < 1)
        used.nSize = 10;
    text->SetFontInfo(used);
    text->SetText(CMString(lines.join(QLatin1Char('\n'))));
    list->AddSubObject(text);
    if (kind != 255)
        text->SetKind(kind);
    // Fonts can be measured only in a GUI application (a command-line tool has none): the block and the
    // frame stay empty, and the text is drawn from its lines and font where it is shown.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return text;
    const QByteArray block = MakeBlock(lines, used);
    if (block.isEmpty())
        return text;
    text->SetBuffer(block);
    CMDC measuring;
    if (!measuring.BeginPaint(nullptr, CMRect()))
        return text;
    const CMRect extent = CMTextEditor::GetDataExtent(&measuring, block, nullptr, nullptr, 100);
    measuring.EndPaint();
    // A little room on the right and below keeps the last glyph's overhang inside the frame.
    text->SetWidth(extent.Width() + 16);
    text->SetHeight(extent.Height() + 16);
    return text;
}

QByteArray CScTextMsg::MakeBlock(const QStringList& lines, const CMTE_FontInfo& font)
{
    if (lines.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    CMTextEditor editor;
    editor.InitEdit();
    CMTE_FontInfo used = font;
    if (used.nSize < 1)
        used.nSize = 10;
    editor.SetFontInfo(used, used.color.isValid() ? 0x0F : 0x07);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            editor.InsertReturn();
        editor.InsertText(lines.at(i));
    }
    QByteArray block;
    if (!editor.GetData(&block))
        return {};
    return block;
}

void CScTextMsg::DrawColumnTexts(CMDC* dc, CScScore* score, CScSystem* system, CScGuideBar* column)
{
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    CScSystemStaff* shown = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!dc || !system || !shown || shown->GetSystem() != system)
        return;
    const bool locked = score && score->IsScoreLocked();
    // A bar's absolute position leaves out the system that shows it: the column's origin is the bar's origin
    // on the page, made relative to the system.
    CMPoint origin = CScPage::GetBarOriginOnPage(bar);
    origin.Offset(-system->GetOffsetPoint().x(), -system->GetOffsetPoint().y());
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (!text || text->IsDeleted())
            continue;
        const bool hidden = !text->IsVisible();
        if (hidden && (!ScPreferenceStates::Get()->GetState_HidenObjectVisible() || locked))
            continue;
        const CMColorRef savedColor = text->GetColor();
        if (hidden)
            text->SetColor(gColorHidden, false);
        CMPoint offset = origin;
        offset.Offset(text->GetPosX(), text->GetPosY());
        if (score)
            score->OffsetClipRects(-offset.x(), -offset.y());
        const CMPoint savedOrigin = dc->GetWindowOrg();
        dc->OffsetWindowOrg(offset);
        text->Draw(dc, score);
        dc->SetWindowOrg(savedOrigin);
        if (score)
            score->OffsetClipRects(offset.x(), offset.y());
        if (hidden)
            text->SetColor(savedColor, false);
    }
}

QByteArray CScTextMsg::GetDrawBlock() const
{
    if (!m_buffer.isEmpty())
        return m_buffer;
    return MakeBlock(GetLines(), m_fontInfo);
}

int CScTextMsg::GetPosX()
{
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    auto* page = bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return CScObject::GetPosX();
    const int width = m_nWidth * GetSizePercent() / 100;
    const int d = CScPage::GetBarOriginOnPage(bar).x();
    switch (m_nKind) {
    case kKindTitle:
    case kKindSubTitle:
        return page->GetLeftMargin() + (page->GetPrintWidth() - width) / 2 - d;
    case kKindComposer:
    case kKindCoverComposer:
        return page->GetWidth() - page->GetRightMargin() - d - width;
    default:
        return CScObject::GetPosX();
    }
}

namespace {

// The half staff height that measures a column text's height; 0 when the column shows no bar in a staff.
int ColumnStepHeight(CScObject* super)
{
    auto* column = qobject_cast<CScGuideBar*>(super);
    CScBar* bar = column ? column->GetFirstVisibleBar() : nullptr;
    CScSystemStaff* shown = bar ? bar->GetSuperSystemStaff() : nullptr;
    return shown ? shown->GetStaffHeightPt() / 2 : 0;
}

} // namespace

int CScTextMsg::GetPosY()
{
    const int h = ColumnStepHeight(GetSuperObject());
    if (h <= 0)
        return CScObject::GetPosY();
    return h * GetStaffStep() + GetStaffStepOffsetY();
}

void CScTextMsg::SetPosY(int y)
{
    auto* column = qobject_cast<CScGuideBar*>(GetSuperObject());
    if (!column || !column->GetFirstVisibleBar()) {
        CScObject::SetPosY(y);
        return;
    }
    const int h = ColumnStepHeight(column);
    if (h <= 0)
        return;
    SetStaffStep(static_cast<short>(y / h));
    SetStaffStepOffsetY(static_cast<short>(y - (y / h) * h));
}

CMRect CScTextMsg::GetFrameRect()
{
    const int width = m_nWidth * GetSizePercent() / 100;
    const int height = m_nHeight * GetSizePercent() / 100;
    // A text not measured yet occupies nothing: it counts by its position alone.
    if (width <= 0 || height <= 0)
        return CMRect();
    CMRect frame(0, 0, width, height);
    if (m_nKind == kKindHilite)
        frame.InflateRect(16, 16);
    return frame;
}

CMRect CScTextMsg::GetBoundRect()
{
    return GetFrameRect();
}

void CScTextMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || !dc->isActive() || m_fontInfo.nSize <= 0)
        return;
    const QByteArray block = GetDrawBlock();
    if (block.isEmpty())
        return;
    // A text whose frame was never measured (made where no fonts could be measured) takes the laid-out size
    // once; the frame is derived, so this is no change of the user's.
    if (m_nWidth <= 0 || m_nHeight <= 0) {
        const CMRect extent = CMTextEditor::GetDataExtent(dc, block, nullptr, nullptr, 100);
        m_nWidth = extent.Width() + 16;
        m_nHeight = extent.Height() + 16;
    }
    CMRect frame(0, 0, m_nWidth, m_nHeight);
    const bool marked = score && IsSelected() && !dc->IsPrinting();
    if (marked && m_nKind != kKindExpression && m_nKind != kKindLyricText && m_nKind != kKindHilite) {
        CMRect ground = GetFrameRect();
        ground.InflateRect(8, 8);
        dc->FillSolidRect(ground, CMColorRef(255, 255, 255));
    }
    CMColorRef colour = GetColor();
    const CMColorRef* override = nullptr;
    if (marked)
        colour = gColorSelection;
    // Black is every object's colour until the user gives it one: then the block's own colours hold.
    if (marked || (colour.isValid() && colour != CMColorRef(0, 0, 0)))
        override = &colour;
    const int zoom = dc->GetZoom() * GetSizePercent() / 100;
    CMTextEditor::DrawData(dc, block, nullptr, nullptr, frame, zoom, override);
    if (marked && ScPreferenceStates::Get()->GetState_CtrlPointVisible()) {
        CMPen pen(1, 1, gColorSelection);
        const QPen old = *dc->SelectPen(&pen);
        dc->FrameRect(GetFrameRect());
        dc->SelectPen(&old);
    }
    CMRect cached = GetFrameRect();
    cached.InflateRect(8, 8);
    SetCachedRect(cached);
}

QStringList CScTextMsg::GetLines() const
{
    if (m_text.isEmpty())
        return {};
    return m_text.split(QLatin1Char('\n'));
}

int CScTextMsg::FindPlayingTechnique(const QString& text)
{
    // The text without spaces and full stops, lower case, and where each of its words starts and ends there.
    QString squeezed;
    QVector<int> starts;
    QVector<int> ends;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (inWord)
                ends.append(squeezed.size());
            inWord = false;
            continue;
        }
        if (c == QLatin1Char('.'))
            continue;
        if (!inWord)
            starts.append(squeezed.size());
        inWord = true;
        squeezed.append(c.toLower());
    }
    if (inWord)
        ends.append(squeezed.size());

    struct Word
    {
        const char* text;
        bool whole;
    };
    struct Group
    {
        int soundKind;
        std::initializer_list<Word> words;
    };
    // The first group with a word in the text decides.
    static const Group kGroups[] = {
        {0, {{"pizz", false}}},
        {1, {{"consord", false}, {"mute", false}}},
        {100, {{"arco", true}, {"senzasord", false}, {"open", true}}},
    };
    for (const Group& group : kGroups) {
        for (const Word& word : group.words) {
            const QLatin1String w(word.text);
            for (const int start : starts) {
                if (!QStringView(squeezed).mid(start).startsWith(w))
                    continue;
                if (!word.whole || ends.contains(start + w.size()))
                    return group.soundKind;
            }
        }
    }
    return -1;
}

int CScTextMsg::ApplyPlayingTechnique()
{
    if (m_nKind != kKindCommon && m_nKind != kKindExpression)
        return -1;
    const int soundKind = FindPlayingTechnique(GetLines().join(QLatin1Char(' ')));
    if (soundKind < 0)
        return -1;
    auto* effect = new CScSoundEffect;
    effect->SetSoundKind(static_cast<short>(soundKind));
    SetEffect(effect);
    SetKind(kKindExpression);
    return soundKind;
}

void CScTextMsg::SetText(const CMString& text)
{
    if (text != m_text)
        ChangeMember<CMString>(this, kPropText, m_text, text);
}

void CScTextMsg::SetFontInfo(const CMTE_FontInfo& font)
{
    m_fontInfo = font;
    m_font = QFont(font.faceName);
    m_font.setPointSize(qMax(1, static_cast<int>(font.nSize)));
    m_font.setBold((font.nStyle & 1) != 0);
    m_font.setItalic((font.nStyle & 2) != 0);
    m_font.setUnderline((font.nStyle & 4) != 0);
}

void CScTextMsg::SetWidth(int width)
{
    ChangeMember<int>(this, kPropWidth, m_nWidth, width);
}

void CScTextMsg::SetHeight(int height)
{
    ChangeMember<int>(this, kPropHeight, m_nHeight, height);
}

void CScTextMsg::SetBuffer(const QByteArray& block)
{
    if (block != m_buffer)
        ChangeMember<QByteArray>(this, kPropBuffer, m_buffer, block);
}

void CScTextMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropBuffer:
        m_buffer = *static_cast<const QByteArray*>(value);
        break;
    case kPropKind:
        m_nKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropText:
        m_text = *static_cast<const CMString*>(value);
        break;
    case kPropWidth:
        m_nWidth = *static_cast<const int*>(value);
        break;
    case kPropHeight:
        m_nHeight = *static_cast<const int*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

void CScTextMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScTextMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_text = source->m_text;
        SetFontInfo(source->m_fontInfo);
        m_font = source->m_font;
        m_nWidth = source->m_nWidth;
        m_nHeight = source->m_nHeight;
        m_buffer = source->m_buffer;
    }
}

bool CScTextMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropText:
        return m_text.Read(device, ScTagged::StringKind(context));
    case kPropKind:
        return ScStreamReadValue<quint8>(device, &m_nKind);
    case kPropWidth:
        return ScStreamReadValue<qint32>(device, &m_nWidth);
    case kPropHeight:
        return ScStreamReadValue<qint32>(device, &m_nHeight);
    case kPropBuffer: {
        qint32 length = 0;
        if (!ScStreamReadValue<qint32>(device, &length) || length < 0 || length > ScStreamBytesLeft(device))
            return false;
        m_buffer = device->read(length);
        if (m_buffer.size() != length)
            return false;
        // Earlier builds stored recognised texts in a block form of their own; it reads into a stored block.
        // One that does not convert is kept as read, so that nothing of the file is lost.
        QByteArray converted;
        if (CTextEditView::IsLegacyBlock(m_buffer) && CTextEditView::ConvertLegacyBlock(m_buffer, &converted))
            m_buffer = converted;
        return true;
    }
    case kPropFontName: {
        CMTE_FontInfo font = m_fontInfo;
        if (!font.faceName.Read(device, ScTagged::StringKind(context)))
            return false;
        SetFontInfo(font);
        return true;
    }
    case kPropFontSize: {
        CMTE_FontInfo font = m_fontInfo;
        if (!ScStreamReadValue<qint16>(device, &font.nSize))
            return false;
        SetFontInfo(font);
        return true;
    }
    case kPropFontStyle: {
        CMTE_FontInfo font = m_fontInfo;
        if (!ScStreamReadValue<quint8>(device, &font.nStyle))
            return false;
        SetFontInfo(font);
        return true;
    }
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScTextMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if ((!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropText, m_text)) ||
        (m_nKind != 0 && !Write<quint8>(device, kPropKind, m_nKind)) ||
        (m_nWidth != 0 && !Write<qint32>(device, kPropWidth, m_nWidth)) ||
        (m_nHeight != 0 && !Write<qint32>(device, kPropHeight, m_nHeight)))
        return false;
    if (!m_buffer.isEmpty()) {
        if (!Write<qint32>(device, kPropBuffer, static_cast<qint32>(m_buffer.size())) ||
            device->write(m_buffer) != m_buffer.size())
            return false;
    }
    const CMTE_FontInfo standard;
    if ((m_fontInfo.faceName != standard.faceName &&
         !ScTagged::WriteString(device, kPropFontName, m_fontInfo.faceName)) ||
        (m_fontInfo.nSize != standard.nSize && !Write<qint16>(device, kPropFontSize, m_fontInfo.nSize)) ||
        (m_fontInfo.nStyle != standard.nStyle && !Write<quint8>(device, kPropFontStyle, m_fontInfo.nStyle)))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScTextMsg::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScObject::ReadObject(device, length, context))
        return false;
    CScScore* score = GetScore();
    if (CMPtrArray* texts = score ? score->GetTempTextArray() : nullptr)
        texts->Add(this);
    return true;
}
