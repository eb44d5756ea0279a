#pragma once

#include <cstdint>
#include <vector>

// Writes the recognition model in the layout the engine reads at stage 00: seven sections at fixed
// offsets, each masked as DescrambleModelSection expects. A new writer holds a structurally valid
// model with no symbol templates, no letter classes and a flat letter n-gram model, so that the
// engine runs before any model is trained; training tools add their records before writing.
// A writer to which no head template was added writes a starter set (one template for each head
// kind, measured on ideal head shapes), because the engine cannot read a page with note heads
// without head templates.
// The shape-feature tables of a new writer are the plain ones: direction weights equal to the two
// gradient magnitudes, and distance rows that cost the plain difference (row 0 costs nothing).
class ModelWriter
{
public:
    ModelWriter();

    void AddSymbolTemplate(const uint8_t* pRecord); // 260 bytes
    void AddHeadTemplate(const uint8_t* pRecord);   // 204 bytes
    // The 256 x 256 weighted-difference table of the template distances (a monotone one until
    // replaced); it is written at the end of section 0.
    void SetWeightedDifferenceTable(const uint8_t* pTable);
    // The starter head templates (kinds 0, 1, 2, 4, condition 0), 204 bytes each.
    static std::vector<uint8_t> StarterHeadTemplates();
    // A letter prototype drawn from one glyph image (nWidth x nHeight bytes, 1 = ink, each side
    // below 500); its features come from the writer's direction table. Each character becomes a
    // class whose statistics accept any size and place, all prototypes one cluster. False when
    // the image is empty or too large.
    bool AddLetterPrototype(uint8_t nChar, const uint8_t* pGlyph, int nWidth, int nHeight);
    int GetLetterPrototypeCount() const { return static_cast<int>(m_letterChars.size()); }
    // Replaces the plain bytes of a section; false when they do not fit before the next section.
    bool SetSection(int nKind, const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& GetSection(int nKind) const;

    int GetSymbolTemplateCount() const { return m_nSymbolTemplates; }
    int GetHeadTemplateCount() const { return m_nHeadTemplates; }

    // The whole model, masked; false when the templates overflow their section or the bytes of
    // section 0 reach into the weighted-difference table.
    bool Build(std::vector<uint8_t>* pModel) const;
    // Writes the model through a temporary file that replaces pszPath only when complete.
    bool Write(const char* pszPath) const;

private:
    std::vector<uint8_t> TemplateSection() const;
    std::vector<uint8_t> LetterSection() const;

    std::vector<std::vector<uint8_t>> m_sections;
    std::vector<uint8_t> m_symbolTemplates;
    std::vector<uint8_t> m_headTemplates;
    std::vector<uint8_t> m_weightTable;
    int m_nSymbolTemplates = 0;
    int m_nHeadTemplates = 0;
    std::vector<uint8_t> m_letterChars;
    std::vector<uint8_t> m_letterFeatures; // 96 bytes per prototype
};
