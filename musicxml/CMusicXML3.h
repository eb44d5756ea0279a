#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CScScore;
class MxElement;

// MusicXML in and out of a score. Reading takes a score-partwise document (plain or .mxl) into a new score:
// the whole file is read and checked first, so a damaged file leaves the score as it was. GUI thread only.
class CMusicXML3
{
public:
    // Progress of an import: parts done of all parts.
    using ProgressCallback = std::function<void(int done, int total)>;

    explicit CMusicXML3(CScScore* score);
    ~CMusicXML3();

    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

    // Fills the score, which is new and empty, from the file. False with the reason in GetErrorText()
    // ("Could not open file: <path>" and why) when the file cannot be read; the score is then unchanged.
    bool ReadFile(const QString& path);
    // The same for a document already in memory (plain XML or .mxl archive bytes); name is used in the text.
    bool ReadBytes(const QByteArray& bytes, const QString& name);

    // Writes the score as a score-partwise document of version "4.0" for the export target (the notation
    // program the file is prepared for, as in MusicXmlExportTarget). The file is written beside the path and
    // renamed over it when complete; false with the reason in GetErrorText() when it cannot be written.
    // The score is only read.
    bool WriteFile(const QString& path, int exportTarget);
    // The document the export writes, sorted into the schema's order.
    std::unique_ptr<MxElement> BuildScorePartwise();
    // The notation program the document is prepared for: that of the last WriteFile, else no priority.
    int GetExportTarget() const { return m_nExportTarget; }

    // A picture the document names by its source: WriteFile writes it beside the document.
    struct PictureFile
    {
        QString source;
        QByteArray bytes;
    };
    // The pictures of the last BuildScorePartwise.
    const std::vector<PictureFile>& GetPictureFiles() const { return m_pictures; }
    // What the names of the pictures begin with; WriteFile takes the document's base name.
    QString m_pictureBaseName = QStringLiteral("image");
    // Reads a file the document being imported names; set by ReadFile and ReadBytes (which reads none from a
    // plain document in memory, having no folder to read them from).
    std::function<bool(const QString& source, QByteArray* bytes)> m_readResource;
    // The text with every character XML forbids (control characters, lone surrogate halves, U+FFFE and
    // U+FFFF) replaced by a space; a character outside the Basic Multilingual Plane is kept.
    static QString SanitizeXmlText(const QString& text);

    const QString& GetErrorText() const { return m_errorText; }

    // The MusicXML harmony kind of a chord-symbol suffix ("m7" "minor-seventh", "" "major"); empty for a
    // suffix the table does not hold, where the caller takes its own default. Exact text, case-sensitive.
    std::string GetChordKind(const QString& suffix) const;

    // Suffixes of the program's chord symbols to MusicXML harmony kinds, filled once by the constructor.
    std::map<QString, std::string> m_mapChordKinds;

    // Bars a pending multi-bar rest still covers; the writer keeps its own count here too.
    int m_nMultiRestBars = 0;

private:
    bool ImportDocument(const MxElement& root, const QString& name);

    CScScore* m_pScore;
    int m_nExportTarget = 7;
    ProgressCallback m_progress;
    QString m_errorText;
    std::vector<PictureFile> m_pictures;
};
