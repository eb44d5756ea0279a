/*
 * Assembles a recognition model in memory as plain sections, then masks them and lays them at
 * fixed offsets in one block of constant size. The constructor fills in neutral defaults, and the
 * add and set calls collect records or replace sections. Build generates the template section, and
 * the letter section once letters were added, from those records; it changes nothing in the
 * writer, so it can be repeated. Write stores what Build returns. Letter features are computed at
 * the moment a glyph is added, so a replacement direction table must be set before the first
 * letter.
 */
#include "recognition/engine/ModelWriter.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/text/LetterClassifier.h"
#include "recognition/engine/text/ShapeFeatures.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kTemplateSection = 2;
constexpr int kNgramSection = 3;
// A uniform cost for every letter, pair and triple: no sequence is preferred over another.
constexpr uint8_t kFlatNgramCost = 128;

// Writes in the byte order of the machine; memcpy allows offsets that are not aligned for an int.
// The vector is not grown, so the caller must have sized it to at least nOffset + 4 bytes.
void PutInt32(std::vector<uint8_t>& out, size_t nOffset, int32_t v)
{
    std::memcpy(out.data() + nOffset, &v, sizeof v);
}

std::vector<uint8_t> FlatNgramSection()
{
    // The whole section starts as flat costs, and the header is written over its front: 4 bytes of
    // alphabet size, then the 256-byte character map. The costs therefore begin at byte 260.
    std::vector<uint8_t> section(static_cast<size_t>(kModelNgramBytes), kFlatNgramCost);
    PutInt32(section, 0, kModelNgramAlphabet);
    // Letters a to z in either case are indices 0 to 25; index 26 is the word boundary; every
    // other character is outside the alphabet (255).
    uint8_t* pMap = section.data() + 4;
    std::memset(pMap, 255, 256);
    for (int c = 0; c < 26; ++c) {
        pMap['a' + c] = static_cast<uint8_t>(c);
        pMap['A' + c] = static_cast<uint8_t>(c);
    }
    return section;
}

// An ideal head drawn into the box the head scoring crops around a candidate, at a staff space of
// 20 pixels: an ellipse of the given size (staff spaces) and tilt, with an optional hole.
struct IdealHead
{
    int nKind;
    double dWidth, dHeight, dTilt;             // outer ellipse: full width and height, tilt (degrees)
    double dHoleWidth, dHoleHeight, dHoleTilt; // 0 for a filled head
    double dWidthFactor, dHeightFactor;        // the scoring's box widening per kind
};

// Turns the point into the ellipse's own axes and tests it against the unit circle. A size of zero
// contains no point, which is how a filled head gets no hole. The caller's y grows downwards, so a
// negative tilt raises the right end.
bool InsideEllipse(double x, double y, double dWidth, double dHeight, double dTilt)
{
    if (dWidth <= 0 || dHeight <= 0)
        return false;
    double a = dTilt * 3.14159265358979 / 180.0;
    double u = x * std::cos(a) + y * std::sin(a);
    double v = -x * std::sin(a) + y * std::cos(a);
    double p = u / (dWidth / 2);
    double q = v / (dHeight / 2);
    return p * p + q * q <= 1.0;
}

// Draws the head as a bitmap, measures it with ComputeHeadFeatures and packs the result as a
// template record. For kind 0 the width is 1.30 * 20 = 26 pixels; the box starts at -3 and ends at
// 29, so it is 32 wide, and g = 12 makes it 24 high.
std::vector<uint8_t> IdealHeadRecord(const IdealHead& head)
{
    const double s = 20.0;
    int nHeadWidth = static_cast<int>(std::lround(head.dWidth * s));
    int nBoxLeft = static_cast<int>(std::lround(-head.dWidthFactor * nHeadWidth));
    int nWidth = static_cast<int>(std::lround(nHeadWidth + head.dWidthFactor * nHeadWidth)) - nBoxLeft;
    int g = static_cast<int>(std::lround(head.dHeightFactor * s));
    int nHeight = 2 * g;
    std::vector<uint8_t> image(static_cast<size_t>(nWidth * nHeight), 0);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c) {
            // Samples at pixel centres, in staff spaces from the middle of the head. With the
            // 26-pixel head, column 0 gives (-3 + 0.5 - 13) / 20 = -0.775 and column 31 gives
            // +0.775, so the head sits centred in the box.
            double x = (nBoxLeft + c + 0.5 - nHeadWidth / 2.0) / s;
            double y = (r + 0.5 - g) / s;
            bool bInk = InsideEllipse(x, y, head.dWidth, head.dHeight, head.dTilt) &&
                        !InsideEllipse(x, y, head.dHoleWidth, head.dHoleHeight, head.dHoleTilt);
            image[static_cast<size_t>(r * nWidth + c)] = bInk ? 1 : 0;
        }
    uint8_t features[kFeatureGridBytes];
    ComputeHeadFeatures(features, image.data(), nWidth, nHeight);
    std::vector<uint8_t> record(static_cast<size_t>(kHeadTemplateBytes), 0);
    PutInt32(record, 0, head.nKind);
    PutInt32(record, 8, 0);
    // Feature i goes to byte 24 + 2i with a constant 128 behind it: feature 3 is at byte 30, its
    // 128 at byte 31.
    for (int i = 0; i < kFeatureGridBytes; ++i) {
        record[static_cast<size_t>(24 + 2 * i)] = features[i];
        record[static_cast<size_t>(25 + 2 * i)] = 128;
    }
    return record;
}

// Each pair (h, v) owns two bytes at (h * 256 + v) * 2, which simply repeat h and v. The pair (2,
// 3) is at byte 1030, which holds 2, and byte 1031 holds 3.
std::vector<uint8_t> PlainDirectionTable()
{
    std::vector<uint8_t> table(static_cast<size_t>(kModelDirectionTableBytes));
    for (int h = 0; h < 256; ++h)
        for (int v = 0; v < 256; ++v) {
            table[(static_cast<size_t>(h) * 256 + v) * 2] = static_cast<uint8_t>(h);
            table[(static_cast<size_t>(h) * 256 + v) * 2 + 1] = static_cast<uint8_t>(v);
        }
    return table;
}

// A row is picked by the first index and a difference by the second: row 1, difference 7 is byte
// 263 and holds 7. The loop starts at row 1 so that row 0 keeps its zeros, which the cluster
// records of LetterSection depend on.
std::vector<uint8_t> PlainDistanceTable()
{
    std::vector<uint8_t> table(static_cast<size_t>(kModelDistanceTableBytes), 0);
    for (int r = 1; r < kDistanceTableRows; ++r)
        for (int d = 0; d < 256; ++d)
            table[static_cast<size_t>(r) * 256 + d] = static_cast<uint8_t>(d);
    return table;
}

} // namespace

// Returns the records back to back without a header or count; TemplateSection gets the count by
// dividing the size by kHeadTemplateBytes. There is no entry for kind 3.
std::vector<uint8_t> ModelWriter::StarterHeadTemplates()
{
    static const IdealHead kHeads[] = {
        {0, 1.30, 1.00, -20, 0, 0, 0, 0.105, 0.62},
        {1, 1.35, 1.00, -20, 0.95, 0.40, -35, 0.105, 0.62},
        {2, 1.75, 1.05, 0, 0.75, 0.55, 45, 0.105, 0.66},
        {4, 0.85, 0.65, -20, 0, 0, 0, 0.07, 0.41},
    };
    std::vector<uint8_t> records;
    for (const IdealHead& head : kHeads) {
        std::vector<uint8_t> record = IdealHeadRecord(head);
        records.insert(records.end(), record.begin(), record.end());
    }
    return records;
}

// Sections not assigned here start empty. The template section stays empty in m_sections for good,
// because Build generates it and SetSection refuses it.
ModelWriter::ModelWriter() : m_sections(kOcrModelSectionCount)
{
    m_sections[0].assign(kCharClassHeaderBytes, 0);
    m_sections[1] = PlainDirectionTable();
    m_sections[kNgramSection] = FlatNgramSection();
    m_sections[4] = PlainDistanceTable();
    m_weightTable.assign(static_cast<size_t>(kModelWeightTableBytes), 0);
    MakeMonotoneWeightTable(m_weightTable.data());
}

// Copies the table, so the caller keeps its own; pTable must point to kModelWeightTableBytes
// readable bytes.
void ModelWriter::SetWeightedDifferenceTable(const uint8_t* pTable)
{
    m_weightTable.assign(pTable, pTable + kModelWeightTableBytes);
}

// Room in the section is not checked here: too many templates show up only when Build returns
// false.
void ModelWriter::AddSymbolTemplate(const uint8_t* pRecord)
{
    m_symbolTemplates.insert(m_symbolTemplates.end(), pRecord, pRecord + kSymbolTemplateBytes);
    ++m_nSymbolTemplates;
}

// The first record added replaces the starter set instead of extending it, so a caller who wants
// both must add the records of StarterHeadTemplates too.
void ModelWriter::AddHeadTemplate(const uint8_t* pRecord)
{
    m_headTemplates.insert(m_headTemplates.end(), pRecord, pRecord + kHeadTemplateBytes);
    ++m_nHeadTemplates;
}

// The size of section 1 is checked because SetSection accepts a shorter one, and the feature
// computation needs the full direction table. A refused glyph leaves the writer unchanged.
bool ModelWriter::AddLetterPrototype(uint8_t nChar, const uint8_t* pGlyph, int nWidth, int nHeight)
{
    if (!pGlyph || nWidth <= 0 || nHeight <= 0 || nWidth >= kShapeFeatureMaxSide ||
        nHeight >= kShapeFeatureMaxSide ||
        m_sections[1].size() != static_cast<size_t>(kModelDirectionTableBytes))
        return false;
    uint8_t aFeatures[96];
    ComputeShapeFeaturesWithTable(aFeatures, pGlyph, nWidth, nHeight, m_sections[1].data());
    BuildMathTables(); // the aspect feature is a fixed-point angle
    AspectFeature(aFeatures, nWidth, nHeight);
    // The two vectors grow in step: prototype p has its character at index p and its 96 features
    // from byte p * 96.
    m_letterChars.push_back(nChar);
    m_letterFeatures.insert(m_letterFeatures.end(), aFeatures, aFeatures + 96);
    return true;
}

// Lays out header, classes, prototypes, one cluster and one super-cluster in that order, with o
// walking over the records. Classes are the distinct characters in the order first added:
// prototypes for A, B, A give two classes and three prototypes.
std::vector<uint8_t> ModelWriter::LetterSection() const
{
    std::vector<uint8_t> classes;
    for (uint8_t c : m_letterChars)
        if (std::find(classes.begin(), classes.end(), c) == classes.end())
            classes.push_back(c);
    int nClasses = static_cast<int>(classes.size());
    int nProtos = static_cast<int>(m_letterChars.size());
    std::vector<uint8_t> section(static_cast<size_t>(kCharClassHeaderBytes + nClasses * kCharClassBytes +
                                                     nProtos * kCharPrototypeBytes + kCharClusterBytes +
                                                     kCharSuperClusterBytes),
                                 0);
    PutInt32(section, 4, nClasses);
    PutInt32(section, 12, nProtos);
    PutInt32(section, 16, 1);
    PutInt32(section, 20, 1);
    size_t o = kCharClassHeaderBytes;
    for (uint8_t c : classes) {
        section[o] = c;
        // The measure groups are 16 bytes apart from byte 4 of the class record, so group 1 starts
        // at byte 20.
        for (int g = 0; g < kCharMeasureGroups; ++g) {
            // Size votes at the letter's own size; angle deviations so wide that no place costs.
            PutInt32(section, o + 4 + 16 * g, g < 2 ? 1024 : 0);
            PutInt32(section, o + 4 + 16 * g + 4, 128);
            PutInt32(section, o + 4 + 16 * g + 12, 1 << 24);
        }
        PutInt32(section, o + 88, 1 << 24);
        PutInt32(section, o + 96, 1 << 24);
        o += kCharClassBytes;
    }
    for (int p = 0; p < nProtos; ++p) {
        section[o + 8] = m_letterChars[static_cast<size_t>(p)];
        PutInt32(section, o + 24, 1); // style 0
        const uint8_t* pFeatures = m_letterFeatures.data() + static_cast<size_t>(p) * 96;
        // Two features take four bytes per step, each followed by its distance row. The 48 steps
        // cover all 96 features and end at 48 + 4 * 48 = 240, exactly where the next field starts.
        for (int k = 0; k < 48; ++k) {
            // Reference values with distance row 1 (the plain difference).
            section[o + 48 + 4 * k] = pFeatures[2 * k];
            section[o + 48 + 4 * k + 1] = 1;
            section[o + 48 + 4 * k + 2] = pFeatures[2 * k + 1];
            section[o + 48 + 4 * k + 3] = 1;
        }
        PutInt32(section, o + 240, 1);
        o += kCharPrototypeBytes;
    }
    // One cluster and one super-cluster over everything, accepting every glyph; their prototypes
    // use row 0, which costs nothing.
    PutInt32(section, o + 4, nProtos);
    PutInt32(section, o + 8, 1 << 20);
    o += kCharClusterBytes;
    PutInt32(section, o + 4, 1);
    PutInt32(section, o + 8, 1 << 20);
    return section;
}

// Checks only the room up to the next section. Bytes accepted for section 0 can still make Build
// fail, since the weight table takes its tail, and they are not used once a letter prototype was
// added.
bool ModelWriter::SetSection(int nKind, const std::vector<uint8_t>& bytes)
{
    if (nKind < 0 || nKind >= kOcrModelSectionCount || nKind == kTemplateSection)
        return false;
    if (static_cast<long long>(bytes.size()) > GetModelSectionEnd(nKind) - kOcrModelSectionBase[nKind])
        return false;
    m_sections[static_cast<size_t>(nKind)] = bytes;
    return true;
}

const std::vector<uint8_t>& ModelWriter::GetSection(int nKind) const
{
    // Gives the stored plain bytes, not what Build would generate; an index out of range throws
    // std::out_of_range, where SetSection returns false.
    return m_sections.at(static_cast<size_t>(nKind));
}

std::vector<uint8_t> ModelWriter::TemplateSection() const
{
    // Header of four ints: [1] symbol templates, [3] head templates; then both record sets.
    std::vector<uint8_t> heads = m_nHeadTemplates > 0 ? m_headTemplates : StarterHeadTemplates();
    // A new writer gives 0 symbol templates and 4 starter heads, so the section has 16 + 4 * 204 =
    // 832 bytes.
    std::vector<uint8_t> section(16, 0);
    PutInt32(section, 4, m_nSymbolTemplates);
    PutInt32(section, 12, static_cast<int32_t>(heads.size() / kHeadTemplateBytes));
    section.insert(section.end(), m_symbolTemplates.begin(), m_symbolTemplates.end());
    section.insert(section.end(), heads.begin(), heads.end());
    return section;
}

// Overwrites whatever pModel held, and leaves it partly filled when it returns false.
bool ModelWriter::Build(std::vector<uint8_t>* pModel) const
{
    std::vector<uint8_t>& model = *pModel;
    model.assign(static_cast<size_t>(kOcrModelSize), 0);
    for (int nKind = 0; nKind < kOcrModelSectionCount; ++nKind) {
        std::vector<uint8_t> plain = nKind == kTemplateSection ? TemplateSection()
                                     : nKind == 0 && !m_letterChars.empty()
                                         ? LetterSection()
                                         : m_sections[static_cast<size_t>(nKind)];
        // The weight table must start at its fixed position however short the class data is, so
        // the gap is padded with zeros first. Longer class data would push the table out of place
        // and is refused.
        if (nKind == kModelWeightTableSection) {
            if (static_cast<long long>(plain.size()) > kModelWeightTablePosition)
                return false;
            plain.resize(static_cast<size_t>(kModelWeightTablePosition), 0);
            plain.insert(plain.end(), m_weightTable.begin(), m_weightTable.end());
        }
        int nBase = kOcrModelSectionBase[nKind];
        // Checked again here because generated sections and the appended weight table never went
        // through SetSection.
        if (static_cast<long long>(plain.size()) > GetModelSectionEnd(nKind) - nBase)
            return false;
        // The reader unmasks byte k of a section with mask byte k mod 64.
        for (size_t k = 0; k < plain.size(); ++k)
            model[static_cast<size_t>(nBase) + k] = plain[k] ^ kOcrModelMask[k % kOcrModelMaskSize];
    }
    return true;
}

bool ModelWriter::Write(const char* pszPath) const
{
    std::vector<uint8_t> model;
    if (!pszPath || !Build(&model))
        return false;
    // The temporary file lies beside the target, so the rename stays within one directory.
    std::string temporary = std::string(pszPath) + ".part";
    FILE* pFile = std::fopen(temporary.c_str(), "wb");
    if (!pFile)
        return false;
    bool bOk = std::fwrite(model.data(), 1, model.size(), pFile) == model.size();
    // The close comes first in the condition so that the file is closed even after a short write;
    // buffered data may also fail only at this point.
    bOk = std::fclose(pFile) == 0 && bOk;
    if (bOk)
        bOk = std::rename(temporary.c_str(), pszPath) == 0;
    // Any failure removes the partial file.
    if (!bOk)
        std::remove(temporary.c_str());
    return bOk;
}
