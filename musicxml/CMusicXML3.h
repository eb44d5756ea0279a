#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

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
    ProgressCallback m_progress;
    QString m_errorText;
};
