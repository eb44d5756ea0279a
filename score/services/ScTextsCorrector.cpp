/*
 * Holds the registered text corrector and implements the headless one, which replaces lyrics and
 * texts by new objects. Both conversions follow the same course: build the new object from the old
 * one's values, put it into the container, and only then delete the old one. The registered
 * corrector is not owned.
 */
#include "score/services/ScTextsCorrector.h"

#include "foundation/services/UnregisteredService.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {
// Set once at start-up by the editor (GUI thread); tests register and reset it.
ScTextsCorrector* gpTextsCorrector = nullptr;

// Gives the words of a lyric or text; for null or any other class the casts fail and the result is
// empty.
QString PlainTextOf(CScObject* text)
{
    if (auto* lyric = qobject_cast<CScLyricMsg*>(text))
        return lyric->GetText();
    if (auto* message = qobject_cast<CScTextMsg*>(text))
        return message->GetText();
    return QString();
}
} // namespace

ScTextsCorrector::~ScTextsCorrector() = default;

ScTextsCorrector* ScTextsCorrector::Get()
{
    if (gpTextsCorrector)
        return gpTextsCorrector;
    ReportUnregisteredService("ScTextsCorrector");
    static HeadlessScTextsCorrector fallback;
    return &fallback;
}

void ScTextsCorrector::Register(ScTextsCorrector* corrector)
{
    gpTextsCorrector = corrector;
}

bool ScTextsCorrector::Unregister(const ScTextsCorrector* p)
{
    if (gpTextsCorrector != p)
        return false;
    gpTextsCorrector = nullptr;
    return true;
}

void ScTextsCorrector::Reset()
{
    gpTextsCorrector = nullptr;
}

CScObject* HeadlessScTextsCorrector::ConvertToChord(CScObject* text, bool keepPosition, bool keepColor)
{
    auto* bar = text ? qobject_cast<CScBar*>(text->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
    if (!bar)
        return nullptr;
    // Only a word that reads as a chord name becomes one: the typed-name reader takes any word with a root.
    const QString word = PlainTextOf(text).trimmed();
    if (!IsChordName(word))
        return nullptr;
    auto* chord = new CScChordSymbolMsg(bar);
    // The chord is not in the bar's list yet and the text has not been touched, so a refused name
    // only needs the new object deleted.
    if (!chord->SetChordText(CMString(word))) {
        delete chord;
        return nullptr;
    }
    // The time position and horizontal offset are always taken over, while height and colour
    // follow the two flags. All of it is read before the text is deleted below.
    chord->SetTimePosition(text->GetStoredTimePosition());
    chord->SetTimeSliceOffsetX(text->GetTimeSliceOffsetX());
    if (keepPosition)
        chord->SetBasePosY(text->GetBasePosY());
    if (keepColor)
        chord->SetColor(text->GetColor(), false);
    // The chord goes in before the text goes out, and no step after this can fail, so the bar
    // never ends up without either.
    bar->AddSubObject(chord);
    text->Delete(false);
    return chord;
}

void HeadlessScTextsCorrector::ReclassifyText(CScObject* text, int textKind, bool)
{
    // A lyric that is not a CScTextMsg is left alone, as is null. The kind is stored in one byte,
    // so only values from 0 to 255 survive the cast.
    if (auto* message = qobject_cast<CScTextMsg*>(text))
        message->SetKind(static_cast<unsigned char>(textKind));
}

void HeadlessScTextsCorrector::ConvertSelection(CScSelect* select, int kind, int textKind, bool)
{
    if (!select || kind != ScKind::kText)
        return;
    // The objects are gathered first because the second loop removes items from the selection,
    // which would disturb a walk along that same list.
    QList<CScObject*> olds;
    for (CScObject* sub = select->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* item = qobject_cast<CScSelectObjectItem*>(sub);
        CScObject* object = item ? item->GetLiveObject() : nullptr;
        if (object && (object->IsKindOf(ScKind::kLyric) || object->IsKindOf(ScKind::kText)))
            olds.append(object);
    }
    QList<CScObject*> made;
    for (CScObject* old : olds) {
        auto* container = qobject_cast<CScObjectList*>(old->GetSuperObject());
        // An object whose parent is not an object list is passed over: it is neither deleted nor
        // taken out of the selection.
        if (!container)
            continue;
        auto* text = new CScTextMsg(container);
        text->SetTimePosition(old->GetStoredTimePosition());
        text->SetTimeSliceOffsetX(old->GetTimeSliceOffsetX());
        text->SetPosX(old->GetPosX());
        // A syllable's own y: read syllables become texts before their verse lines are fitted.
        text->SetPosY(old->CScObject::GetPosY());
        text->SetColor(old->GetColor(), false);
        text->SetText(CMString(PlainTextOf(old)));
        // Inserting directly after the old object gives the text the old one's place in the order
        // once that is deleted.
        container->InsertSubObjectAfter(old, text);
        text->SetKind(static_cast<unsigned char>(textKind));
        // The selection lets go of the object before it is deleted, so no item is left pointing at
        // it.
        select->RemoveSelectObject(old, false);
        old->Delete(true);
        made.append(text);
    }
    for (CScObject* text : made)
        select->AddSelectObject(text);
}
