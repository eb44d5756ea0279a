#include "recognition/engine/ModelWriter.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/core/EngineTables.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kTemplateSection = 2;
constexpr int kNgramSection = 3;
constexpr int kCharClassHeaderBytes = 104;
// A uniform cost for every letter, pair and triple: no sequence is preferred over another.
constexpr uint8_t kFlatNgramCost = 128;

void PutInt32(std::vector<uint8_t>& out, size_t nOffset, int32_t v)
{
    std::memcpy(out.data() + nOffset, &v, sizeof v);
}

std::vector<uint8_t> FlatNgramSection()
{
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

} // namespace

ModelWriter::ModelWriter() : m_sections(kOcrModelSectionCount)
{
    m_sections[0].assign(kCharClassHeaderBytes, 0);
    m_sections[1].assign(kModelDirectionTableBytes, 0);
    m_sections[kNgramSection] = FlatNgramSection();
    m_sections[4].assign(kModelDistanceTableBytes, 0);
}

void ModelWriter::AddSymbolTemplate(const uint8_t* pRecord)
{
    m_symbolTemplates.insert(m_symbolTemplates.end(), pRecord, pRecord + kSymbolTemplateBytes);
    ++m_nSymbolTemplates;
}

void ModelWriter::AddHeadTemplate(const uint8_t* pRecord)
{
    m_headTemplates.insert(m_headTemplates.end(), pRecord, pRecord + kHeadTemplateBytes);
    ++m_nHeadTemplates;
}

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
    return m_sections.at(static_cast<size_t>(nKind));
}

std::vector<uint8_t> ModelWriter::TemplateSection() const
{
    // Header of four ints: [1] symbol templates, [3] head templates; then both record sets.
    std::vector<uint8_t> section(16, 0);
    PutInt32(section, 4, m_nSymbolTemplates);
    PutInt32(section, 12, m_nHeadTemplates);
    section.insert(section.end(), m_symbolTemplates.begin(), m_symbolTemplates.end());
    section.insert(section.end(), m_headTemplates.begin(), m_headTemplates.end());
    return section;
}

bool ModelWriter::Build(std::vector<uint8_t>* pModel) const
{
    std::vector<uint8_t>& model = *pModel;
    model.assign(static_cast<size_t>(kOcrModelSize), 0);
    for (int nKind = 0; nKind < kOcrModelSectionCount; ++nKind) {
        std::vector<uint8_t> plain =
            nKind == kTemplateSection ? TemplateSection() : m_sections[static_cast<size_t>(nKind)];
        int nBase = kOcrModelSectionBase[nKind];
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
    std::string temporary = std::string(pszPath) + ".part";
    FILE* pFile = std::fopen(temporary.c_str(), "wb");
    if (!pFile)
        return false;
    bool bOk = std::fwrite(model.data(), 1, model.size(), pFile) == model.size();
    bOk = std::fclose(pFile) == 0 && bOk;
    if (bOk)
        bOk = std::rename(temporary.c_str(), pszPath) == 0;
    if (!bOk)
        std::remove(temporary.c_str());
    return bOk;
}
