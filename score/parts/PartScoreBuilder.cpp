#include "score/parts/PartScoreBuilder.h"

#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <QBuffer>
#include <vector>

PartScoreBuilder::PartScoreBuilder(CScPartScore* partScore, CScScore* score, int)
    : m_pPartScore(partScore), m_pScore(score)
{
}

PartScoreBuilder::~PartScoreBuilder() = default;

bool PartScoreBuilder::ExtractPart(CScPart* part)
{
    CScPartList* source = m_pScore ? m_pScore->GetPartList() : nullptr;
    const int index = source && part ? source->GetSubObjectIndex(part) : -1;
    if (index < 0)
        return false;
    std::vector<char> keep(static_cast<size_t>(source->GetPartCount()), 0);
    keep[static_cast<size_t>(index)] = 1;
    return Build(keep);
}

bool PartScoreBuilder::ExtractParts(int count, int* partIndexes)
{
    CScPartList* source = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!source || count < 1 || !partIndexes)
        return false;
    std::vector<char> keep(static_cast<size_t>(source->GetPartCount()), 0);
    for (int i = 0; i < count; ++i) {
        if (partIndexes[i] < 0 || partIndexes[i] >= source->GetPartCount())
            return false;
        keep[static_cast<size_t>(partIndexes[i])] = 1;
    }
    return Build(keep);
}

bool PartScoreBuilder::Build(const std::vector<char>& keep)
{
    if (!m_pPartScore || !m_pScore)
        return false;
    CScPartList* source = m_pScore->GetPartList();
    CScPartList* target = m_pPartScore->GetPartList();
    // The part score pairs its objects with the main score's by their ids: a score built without them gets
    // them now, and bars and columns are numbered 1 to n in every staff.
    if (source->HasDuplicateObjectIDs())
        source->RenumberObjectID(1, false);
    m_pScore->RenumberBars();
    // The stream form with object ids is the one complete copy every class already knows: columns, staves,
    // bars, notes and their ties and beams come over with the ids that pair them with the main score.
    CScStreamContext context;
    context.nObjectIDs = CScStreamContext::kWriteObjectIDs;
    QBuffer buffer;
    if (!buffer.open(QIODevice::ReadWrite) || !source->WriteObject(&buffer, &context))
        return false;
    buffer.seek(0);
    qint32 kind = 0;
    qint32 length = 0;
    if (!ScStreamReadValue<qint32>(&buffer, &kind) || !ScStreamReadValue<qint32>(&buffer, &length) ||
        kind != ScKind::kPartList || !target->ReadObject(&buffer, length, &context))
        return false;
    for (int i = target->GetPartCount() - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= keep.size() || !keep[static_cast<size_t>(i)])
            target->GetPartAt(i)->Delete(false);
    }
    if (target->GetPartCount() == 0)
        return false;
    target->RebuildBarArrays();

    auto* page = new CScPage(m_pPartScore->GetPageList());
    m_pPartScore->GetPageList()->AddSubObject(page);
    auto* system = new CScSystem(page);
    page->AddSubObject(system);
    page->PlaceSystem(system);
    system->InitBars(target->GetBarCount());
    m_pPartScore->MakeLongRests();
    return true;
}
