/*
 * Runs the dictionary writer script as a child process and checks both ways it can end: unchanged
 * sources give exit code 0 and eleven files, damaged ones give exit code 1, a telling message and
 * no files. RunWriter serves both tests. It copies the JSON sources to a temporary folder, lets a
 * callback change one of them on the way, and returns what the script left behind, so the
 * project's own data is only read.
 */
#include "kit/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// The build runs our writer over the text sources; a source whose counts or cross-references are wrong must
// stop it with a message instead of writing dictionaries whose positions point elsewhere.
namespace {

struct Result
{
    // Stays -1 when the script does not start or finish, which matches neither the 0 nor the 1 the
    // tests expect.
    int exitCode = -1;
    QString message;
    QStringList written;
};

// Runs the writer over a copy of the sources in which one file was changed by edit.
Result RunWriter(const QString& file, const std::function<void(QJsonDocument&)>& edit)
{
    // Deletes the copied sources and the output when the function returns, so whatever the tests
    // need must be in the Result by then.
    QTemporaryDir folder;
    const QString sources = folder.path() + "/sources";
    const QString out = folder.path() + "/out";
    QDir().mkpath(sources);
    const QDir data(kit::SourcePath("sound/data"));
    for (const QString& name : data.entryList({"*.json"}, QDir::Files)) {
        QFile in(data.filePath(name));
        in.open(QIODevice::ReadOnly);
        QByteArray bytes = in.readAll();
        // Other files are copied byte for byte, while the edited one is parsed and written anew.
        // An empty file name matches no source, which is how the first test gets an unchanged set.
        if (name == file) {
            QJsonDocument document = QJsonDocument::fromJson(bytes);
            edit(document);
            bytes = document.toJson();
        }
        // Goes out of scope at the end of each round, which closes the file and flushes its bytes
        // before the script reads it.
        QFile copy(sources + "/" + name);
        copy.open(QIODevice::WriteOnly);
        copy.write(bytes);
    }
    QProcess writer;
    writer.start("python3", {kit::SourcePath("tools/sounddict/write_sound_dictionaries.py"), "--sources", sources,
                             "--out", out});
    Result result;
    // False after 60 seconds, and also when python3 could not be started.
    if (!writer.waitForFinished(60000))
        return result;
    result.exitCode = writer.exitCode();
    result.message = QString::fromUtf8(writer.readAllStandardError());
    // A folder that was never created lists as empty, so a script that stops before making it
    // counts as having written nothing.
    result.written = QDir(out).entryList(QDir::Files);
    return result;
}

TEST(WriterCheck, UnchangedSourcesAreWritten)
{
    const Result result = RunWriter("", [](QJsonDocument&) {});
    EXPECT_EQ(result.exitCode, 0) << result.message.toStdString();
    EXPECT_EQ(result.written.size(), 11);
}

TEST(WriterCheck, WrongSourcesStopTheBuild)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::function<void(QJsonDocument&)> edit;
        const char* message;
    };
    // Builds an edit that sets one field of one record. The returned function keeps copies of the
    // position and value but only the pointer to the key, which therefore has to be a string
    // literal or live as long.
    const auto editInstrument = [](int position, const char* key, const QJsonValue& value) {
        return [=](QJsonDocument& document) {
            // Array and object are values taken out of the document, so the changed record must go
            // back into the array and the array into the document.
            QJsonArray records = document.array();
            QJsonObject record = records.at(position).toObject();
            record[key] = value;
            records[position] = record;
            document.setArray(records);
        };
    };
    // Each case does a single kind of damage and names a piece of the message it must cause. In
    // IdOutOfOrder, record 54 receives the ID that belongs at 53, hence "id 53 where 54 follows".
    const Case cases[] = {
        {"SoundIDMissing", "ids.json",
         [](QJsonDocument& document) {
             // Dropping the last of the 1256 sound IDs leaves 1255, the number the message must
             // report.
             QJsonObject ids = document.object();
             QJsonArray sounds = ids["soundIDs"].toArray();
             sounds.removeLast();
             ids["soundIDs"] = sounds;
             document.setObject(ids);
         },
         "sound IDs: 1255, expected 1256"},
        {"DanglingSound", "instruments.json", editInstrument(53, "sound", "wind.clarinets.kazoo"), "names nothing"},
        {"DanglingStaveType", "instruments.json", editInstrument(53, "staveType", "stafftype.pitched.7"),
         "names nothing"},
        {"IdOutOfOrder", "instruments.json", editInstrument(54, "instrument", "instrument.wind.clarinet.bflat"),
         "id 53 where 54 follows"},
        {"SoundWithoutPatch", "instruments.json", editInstrument(53, "sound", "wind.clarinets.basset-horn"),
         "no GM patch plays"},
        {"PresetMissing", "presets.json",
         [](QJsonDocument& document) {
             QJsonArray presets = document.array();
             presets.removeLast();
             document.setArray(presets);
         },
         "presets: 128, expected 129"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = RunWriter(c.file, c.edit);
        EXPECT_EQ(result.exitCode, 1);
        // Matched as a part of the error text, so the wording around it can change freely.
        EXPECT_TRUE(result.message.contains(c.message)) << result.message.toStdString();
        EXPECT_TRUE(result.written.isEmpty());
    }
}

} // namespace
