#pragma once

#include "foundation/core/CMString.h"
#include "kit/PrivateSettingsStore.h"
#include "settings/services/CEnvServices.h"

#include <QByteArray>
#include <QMap>
#include <gtest/gtest.h>

namespace envtest {

// Services of the layers above settings, as plain values a test sets.
class FakeEnvServices : public HeadlessEnvServices
{
public:
    bool HasTheme() const override { return m_bTheme; }
    CMString GetBackgroundImageName(Background which) const override { return m_strImage[which]; }
    CMColorRef GetBackgroundColor(Background which) const override { return m_Color[which]; }
    int GetBackgroundImageDrawMode(Background which) const override { return m_nDrawMode[which]; }
    void SetBackgroundImageName(Background which, const CMString& path) override { m_strImage[which] = path; }
    // A colour replaces the image of the same background, so code that restores both must set the
    // colour first or the image name is lost.
    void SetBackgroundColor(Background which, const CMColorRef& color) override
    {
        m_Color[which] = color;
        m_strImage[which].clear();
    }
    void SetBackgroundImageDrawMode(Background which, int mode) override { m_nDrawMode[which] = mode; }

    bool HasMidiPlayer() const override { return m_bPlayer; }
    int GetMasterVolume() const override { return m_nVolume; }
    void SetMasterVolume(int volume) override { m_nVolume = volume; }

    // The tool bar exists exactly when it has actions. The list holds plain pointers and the test
    // keeps ownership of the objects.
    bool HasCustomToolBar() const override { return !m_ToolBar.isEmpty(); }
    QList<QObject*> GetCustomToolBarActions() const override { return m_ToolBar; }

    // For a kind missing from m_Windows the outputs stay untouched. A kind missing only from
    // m_Visible counts as hidden.
    bool GetToolWindow(int kind, QRect* frame, bool* visible) const override
    {
        if (!m_Windows.contains(kind))
            return false;
        *frame = m_Windows[kind];
        *visible = m_Visible.value(kind);
        return true;
    }
    // Moving keeps the size and resizing keeps the top left corner. Both add an empty frame for an
    // unknown kind, which GetToolWindow then reports as existing.
    void MoveToolWindow(int kind, const QPoint& topLeft) override { m_Windows[kind].moveTopLeft(topLeft); }
    void ResizeToolWindow(int kind, const QSize& size) override { m_Windows[kind].setSize(size); }
    // Only recorded: m_Visible does not follow, so tests read the outcome from m_ShowState.
    void SetToolWindowShowState(int kind, int state) override { m_ShowState[kind] = state; }

    short GetRememberedZoom() const override { return m_nZoom; }
    void SetRememberedZoom(short zoom) override { m_nZoom = zoom; }

    void InitNoteMarkOffsets() override
    {
        ++m_nInitNoteMarkCalls;
        HeadlessEnvServices::InitNoteMarkOffsets();
    }

    // The names alone decide the count. Clearing m_ChordNames is therefore enough to offer no
    // built-in chords, and a name without a key number reports -1.
    int GetChordDefCount() const override { return m_ChordNames.size(); }
    CMString GetChordDefName(int index) const override { return m_ChordNames.value(index); }
    int GetChordDefKeyNum(int index) const override { return m_ChordKeyNums.value(index, -1); }

    int CountCommandInTable(int kind, int commandId) const override
    {
        return m_Commands[kind].count(commandId);
    }

    bool m_bTheme = false;
    // Indexed directly by Background, like the two arrays below, so its values have to be 0 or 1.
    CMString m_strImage[2];
    CMColorRef m_Color[2] = {CMColorRef(255, 255, 255), CMColorRef(255, 255, 255)};
    int m_nDrawMode[2] = {0, 0};
    bool m_bPlayer = false;
    int m_nVolume = 0;
    QList<QObject*> m_ToolBar;
    QMap<int, QRect> m_Windows;
    QMap<int, bool> m_Visible;
    QMap<int, int> m_ShowState;
    short m_nZoom = 100;
    int m_nInitNoteMarkCalls = 0;
    QStringList m_ChordNames;
    QList<int> m_ChordKeyNums;
    QList<int> m_Commands[2];
};

// Every test runs against a fresh user data folder and settings store with the program's own identity and the
// string tables registered; the process reset after every test puts the preference tables back.
class EnvTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The environment root and a path below it.
    QString EnvRoot() const;
    QString EnvPath(const QString& name) const;
    QString DataHome() const { return m_Store.DataHome(); }

    // Gives an empty array when the file cannot be opened, so a missing file and an empty one look
    // alike here.
    static QByteArray ReadBytes(const QString& path);
    // Creates the parent folders first. A failed ASSERT inside leaves only this function; the
    // calling test runs on, already marked as failed.
    static void WriteBytes(const QString& path, const QByteArray& bytes);

    FakeEnvServices m_Services;

private:
    kit::PrivateSettingsStore m_Store;
};

} // namespace envtest
