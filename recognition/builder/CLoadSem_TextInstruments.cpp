// Instrument names: the strip left of each system is read into name blocks, one per staff; the first reading
// of a part names it and chooses its instrument and sound, later readings become abbreviations, and names
// that match nothing are put to the user.

#include "recognition/builder/CLoadSem.h"

#include "foundation/thread/CMThread.h"
#include "foundation/util/StringSimilarity.h"
#include "recognition/builder/LetterInk.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/diag/DiagLog.h"
#include "recognition/services/InstrumentQuestion.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/services/InstrumentCatalogue.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QImage>
#include <QSet>
#include <QThread>

namespace {

// A weaker likeness names the wrong instrument more often than the right one; such names go to the user.
constexpr int kCatalogueMatchPercent = 60;

CScSystem* FirstSystemOfScore(CScScore* score)
{
    for (int p = 0; score && p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        if (page && page->GetSystemCount() > 0)
            return page->GetSystemAt(0);
    }
    return nullptr;
}

} // namespace

void CLoadSem::RecognizeInstrumentTexts(OcrTextReader* engine, int nTop, int nBottom, int nLeft, int nFirstLine,
                                        const TextPassPage& page)
{
    if (IsStopRequested() || !engine)
        return;
    const int topRow = ModelYToImageRow(nTop, page);
    const int bottomRow = ModelYToImageRow(nBottom, page);
    // The left edge is mapped at the strip's top, so that a slanted page still keeps the system's edge.
    int y = ModelToPixel(nTop);
    int leftColumn = ModelToPixel(nLeft);
    MapToSourceImage(&y, &leftColumn, page.nSkew, page.nRowOffset, page.nColOffset, page.nSpacing);
    // The strip alone is cut out of the page: a page-size copy per system would be written white but for it.
    QPoint origin;
    const QImage picture = KeptImagePart(PreparedPageImage(), 0, topRow, leftColumn, bottomRow, &origin);
    // Most systems after the first have no names, their strips only a brace, the staff lines' ends and the
    // bar number over the first staff. A name stands beside its staves: letter-sized ink that ends a space
    // or more above the first staff's top line is no name.
    const int space = page.nSpacing / 1024;
    const int reachRow = ModelYToImageRow(nFirstLine, page) - space - origin.y();
    if (picture.isNull() || !HoldsLetterSizedInk(picture, space, reachRow))
        return;
    TextLines lines;
    ReadTextLines(engine, &lines, picture, page.nScale, page.nSpacing, page.nSkew, page.nRowOffset,
                  page.nColOffset, 4, true, false, origin);
    RemoveStrayPieces(&lines);
    GroupBlocks blocks;
    BuildGroupLines(lines, &blocks, true);
    MergeInstrumentGroups(&blocks);
    ProcessInstrumentGroups(blocks);
}

void CLoadSem::RemoveStrayPieces(TextLines* pLines) const
{
    if (!pLines)
        return;
    static const QString kStrokes = QStringLiteral("./\\|,;:=+");
    for (auto line = pLines->begin(); line != pLines->end();) {
        for (auto it = line->pieces.begin(); it != line->pieces.end();) {
            const QString& text = it.value().text;
            const bool bStray =
                text.isEmpty() ||
                (text.size() == 1 && (m_dashPattern.exactMatch(text) || kStrokes.contains(text)));
            it = bStray ? line->pieces.erase(it) : std::next(it);
        }
        line = line->pieces.isEmpty() ? pLines->erase(line) : std::next(line);
    }
}

void CLoadSem::MergeInstrumentGroups(GroupBlocks* pBlocks)
{
    if (!pBlocks)
        return;
    int i = 0;
    while (i < pBlocks->size()) {
        if ((*pBlocks)[i].isEmpty()) {
            pBlocks->removeAt(i);
            continue;
        }
        // Two printed lines of one name (a name over a numeral) name the same bar: one block.
        if (i + 1 < pBlocks->size() && !(*pBlocks)[i + 1].isEmpty() && (*pBlocks)[i].first().object &&
            (*pBlocks)[i].first().object == (*pBlocks)[i + 1].first().object) {
            (*pBlocks)[i].append((*pBlocks)[i + 1]);
            pBlocks->removeAt(i + 1);
        }
        ++i;
    }
}

const InstrumentDefinition* CLoadSem::FindCatalogueInstrument(const QString& text)
{
    InstrumentCatalogue* catalogue = InstrumentCatalogue::Get();
    for (int i = 0; i < catalogue->GetCount(); ++i) {
        const InstrumentDefinition* record = catalogue->GetAt(i);
        if (record && record->strTitle == text)
            return record;
    }
    const InstrumentDefinition* best = nullptr;
    int bestSimilarity = 0;
    for (int i = 0; i < catalogue->GetCount(); ++i) {
        const InstrumentDefinition* record = catalogue->GetAt(i);
        const int similarity = record ? GetStringSimilarity(text, record->strTitle) : 0;
        if (similarity > bestSimilarity) {
            bestSimilarity = similarity;
            best = record;
        }
    }
    return bestSimilarity >= kCatalogueMatchPercent ? best : nullptr;
}

const InstrumentDefinition* CLoadSem::FindBlockInstrument(const QString& text, const QStringList& lines)
{
    if (const InstrumentDefinition* record = FindCatalogueInstrument(text))
        return record;
    // A name printed in two languages, one per line ("Gesang" over "Voice", "Klavier" over "Piano"), matches
    // no catalogue name as a whole; each of its lines is a name of its own, the first one found decides.
    if (lines.size() < 2)
        return nullptr;
    for (const QString& line : lines) {
        const QString name = line.trimmed();
        if (name.size() <= 1 || name == text)
            continue;
        if (const InstrumentDefinition* record = FindCatalogueInstrument(name))
            return record;
    }
    return nullptr;
}

void CLoadSem::ProcessInstrumentGroups(const GroupBlocks& blocks)
{
    CScSystem* firstSystem = FirstSystemOfScore(m_pScore);
    if (blocks.isEmpty() || !firstSystem)
        return;
    std::vector<CScStaff*> askList;
    DiagLogInstrumentGroupsBegin(m_pScore, firstSystem, blocks.size());
    CScPart* previous = nullptr;
    const int lastSlot = firstSystem->GetSystemStaffCount() - 1;
    for (int n = 0; n < blocks.size(); ++n) {
        const GroupBlock& block = blocks[n];
        const int nextLines = n + 1 < blocks.size() ? blocks[n + 1].size() : -1;
        DiagInstrumentGroupEntry entry;
        if (block.isEmpty()) {
            entry.nVerdict = kDiagEmptyGroup;
            DiagLogInstrumentGroup(entry, firstSystem, nextLines);
            continue;
        }
        if (n == m_pScore->GetStaffCount())
            break;
        CScObject* bar = block.first().object;
        auto* part = qobject_cast<CScPart*>(bar ? bar->GetSuperObjectOfKind(ScKind::kPart) : nullptr);
        if (n == lastSlot && previous)
            part = previous->GetNextPart();
        previous = part;
        entry.nSystemStaffIndex = n;
        for (const GroupLine& line : block)
            entry.textLines.append(line.text);
        entry.strText = entry.textLines.join(QLatin1Char(' '));
        entry.pPart = part;
        if (!part) {
            entry.nVerdict = kDiagNoPart;
            DiagLogInstrumentGroup(entry, firstSystem, nextLines);
            continue;
        }
        int slot = n;
        for (int s = 0; s < part->GetStaffCount() && slot == n; ++s) {
            for (int k = 0; k < firstSystem->GetSystemStaffCount(); ++k) {
                CScSystemStaff* systemStaff = firstSystem->GetSystemStaffAt(k);
                if (systemStaff && systemStaff->GetStaff() == part->GetStaffAt(s)) {
                    slot = systemStaff->GetIndexInSystem();
                    break;
                }
            }
        }
        entry.nSystemStaffIndex = slot;
        CScStaff* firstStaff = part->GetStaffCount() > 0 ? part->GetStaffAt(0) : nullptr;
        const QString text = entry.strText.trimmed();
        if (part->GetScannedName().isEmpty()) {
            if (text.size() <= 1) {
                entry.nVerdict = kDiagGarbageName;
                if (firstStaff) {
                    askList.push_back(firstStaff);
                    part->SetScannedName(CMString(text));
                }
            } else if (const InstrumentDefinition* record = FindBlockInstrument(text, entry.textLines)) {
                entry.nVerdict = kDiagRecognized;
                entry.pDefinition = record;
                part->SetScannedName(CMString(text));
                part->SetInstrumentName(CMString(record->strTitle));
                part->SetPartName(CMString(text));
                if (firstStaff) {
                    const QStringList& l = entry.textLines;
                    firstStaff->FindOrAddStaffName(CMString(l.value(0)), CMString(l.value(1)),
                                                   CMString(l.value(2)), CMString(l.value(3)), 2, 0);
                    const int preset = record->nTimbre >= 1 ? record->nTimbre - 1 : 0;
                    if (const ScInstrumentDef* sound = ScSoundCatalogue::Get()->GetPresetInstrument(preset)) {
                        part->SetPartTranspose(0);
                        part->SetProgramNo(static_cast<short>(sound->nPatchId));
                    }
                }
            } else {
                entry.nVerdict = kDiagNotFound;
                if (firstStaff) {
                    askList.push_back(firstStaff);
                    part->SetScannedName(CMString(text));
                    // The page names the part even where the catalogue knows no instrument by that name: a
                    // name of a few letters is no stray stroke. The sound stays until the user chooses one.
                    int letters = 0;
                    for (const QChar c : text)
                        letters += c.isLetter() ? 1 : 0;
                    if (letters >= 3) {
                        part->SetPartName(CMString(text));
                        const QStringList& l = entry.textLines;
                        firstStaff->FindOrAddStaffName(CMString(l.value(0)), CMString(l.value(1)),
                                                       CMString(l.value(2)), CMString(l.value(3)), 2, 0);
                    }
                }
            }
        } else {
            // A name read again for a part already named is its abbreviation.
            entry.nVerdict = kDiagAlreadyScanned;
            CScStaffNameMsg* name = firstStaff ? firstStaff->GetStaffNameAt(0) : nullptr;
            if (name && name->GetAbbrevName().isEmpty()) {
                name->SetAbbrevName(CMString(text));
                name->SetExtraNameMode(2);
                if (CScStaffNameMsg* second = firstStaff->GetStaffNameAt(1)) {
                    second->SetStringLine1(CMString(text));
                    second->SetExtraNameMode(2);
                } else if (CScStaffNameMsg* added = firstStaff->AddStaffName(
                               CMString(text), CMString(), CMString(), CMString(), 2, 0, CMString(), 0)) {
                    added->SetExtraNameMode(2);
                }
                QStringList abbreviations = m_pScore->GetAbbreviationNames();
                if (!abbreviations.contains(text)) {
                    abbreviations.append(text);
                    m_pScore->SetAbbreviationNames(abbreviations);
                }
            }
        }
        DiagLogInstrumentGroup(entry, firstSystem, nextLines);
    }
    if (m_pScore->GetHeadView())
        m_pScore->GetHeadView()->SetShowStaffName(1);
    // The staves are not grouped and bracketed again by the families of the instruments just named: the
    // braces, brackets and joined bar lines printed on the page were copied onto the staves already, and a
    // grouping by family would replace what the page shows with what the catalogue guesses (a piano's
    // brace over a voice, strings bracketed that the page prints apart).
    DiagLogInstrumentGroupsEnd();
    if (!askList.empty())
        AskInstrumentChanges(&askList);
}

void CLoadSem::AskInstrumentChanges(std::vector<CScStaff*>* pStaves)
{
    // Only the recognition worker asks, and never once it is stopping.
    if (!pStaves || pStaves->empty() || IsStopRequested() ||
        !dynamic_cast<CMThread*>(QThread::currentThread()))
        return;
    InstrumentQuestion::Get()->Ask(pStaves);
}
