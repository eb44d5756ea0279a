#include "editor/CScoreDoc.h"

#include "editor/CScoreView.h"
#include "editor/services/EditorHost.h"
#include "foundation/services/ApplicationMode.h"

#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/playback/CScScoreToMidi.h"
#include "sound/record/CScRealTimeRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {
// The questions before a changed document closes: string table 6.
constexpr int kQuestionsTable = 6;
constexpr int kQuestionChanged = 44;
constexpr int kQuestionUnsavedRecognition = 45;
// The save failures the document reports itself: string table 5.
constexpr int kMessagesTable = 5;
constexpr int kMessageNotSaved = 5;
constexpr int kMessageNotWritable = 9;
constexpr int kMessageNoTestFile = 11;

CScoreDoc* gPlayingDoc = nullptr;
// One recording at a time in the whole program: what the empty-bar rests were before it hid them.
bool gRestsHiddenForRecording = false;
bool gRestsShownBeforeRecording = true;

// Shows the failure the user meets: a book that could not be written is told in an information box without
// a title, a name or folder that does not take the file in a warning. error (when given) gets the same text.
bool ReportSaveFailure(int entry, QString* error)
{
    const QString text = LoadTableString(kMessagesTable, entry);
    if (error)
        *error = text;
    if (entry == kMessageNotSaved)
        EditorHost::Get()->ShowExportInformation(QString(), text);
    else
        EditorHost::Get()->ShowExportWarning(text);
    return false;
}

// An existing file must open for writing with its content left as it is; a missing one must be creatable.
bool CanWriteFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return CScoreDoc::IsWritablePath(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

CScPage* PageOfBar(CScBar* bar)
{
    return bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
}
} // namespace

CScoreDoc::CScoreDoc(CScScore* score, bool owned)
    : m_pScore(score), m_bOwned(owned && score), m_pScoreToMidi(std::make_unique<CScScoreToMidi>())
{
    m_pCurrentScore = score;
    // Every edit of the book and the worker's reading of it take turns through this lock.
    CScScoreLock::Attach(m_pScore, &m_scoreLock);
    m_pScoreToMidi->SetScoreLock(&m_scoreLock);
}

CScoreDoc::~CScoreDoc()
{
    if (IsPlayingDoc())
        StopPlay();
    // A score that outlives its document (a scan project's) would keep an in-place editor open over the
    // view the next document takes, and its note input would go on there.
    for (CScScore* score : {GetCurrentScore(), m_pScore}) {
        if (CScEdit* edit = score ? score->GetEdit() : nullptr)
            edit->EndEdit(false);
    }
    // The renderer's worker reads the score: it ends before the score goes.
    m_pScoreToMidi->StopPlay();
    m_pScoreToMidi.reset();
    CScScoreLock::Detach(m_pScore, &m_scoreLock);
    if (m_bOwned)
        delete m_pScore;
}

CScScore* CScoreDoc::GetCurrentScore() const
{
    return m_pCurrentScore ? m_pCurrentScore.data() : m_pScore;
}

void CScoreDoc::SetCurrentScore(CScScore* score)
{
    m_pCurrentScore = score ? score : m_pScore;
}

bool CScoreDoc::IsPartScoreShown() const
{
    return GetCurrentScore() && GetCurrentScore() != m_pScore;
}

bool CScoreDoc::IsModified() const
{
    return m_pScore && m_pScore->IsModified();
}

QString CScoreDoc::TemporaryPathFor(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral("~$") + info.fileName());
}

bool CScoreDoc::IsWritablePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.fileName().isEmpty() || info.isDir())
        return false;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    if (info.exists())
        return info.isWritable();
    // Creating the file is the only sure test of the name; what the test made goes again at once.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

bool CScoreDoc::SaveAs(const QString& path, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_pScore)
        return fail(QStringLiteral("There is no score to save."));
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    const QString temporary = TemporaryPathFor(path);
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ReportSaveFailure(kMessageNotSaved, error);
        const bool written = m_pScore->WriteObject(&file, nullptr) && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            QFile::remove(temporary);
            return ReportSaveFailure(kMessageNotSaved, error);
        }
    }
    // rename(2) replaces the target in one step, so a reader sees the old book or the new one, never half.
    // When it fails the old file stays and the save is reported failed: a new book left only in the "~$"
    // file would be one the user believes saved.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return ReportSaveFailure(kMessageNotSaved, error);
    }
    m_pathName = path;
    m_title = QFileInfo(path).fileName();
    m_pScore->SetModified(false);
    return true;
}

bool CScoreDoc::AskSaveFileName(QString& path, QString* error)
{
    path = EditorHost::Get()->AskSaveFileName(path.isEmpty() ? m_title : path);
    // A cancelled dialog is the user's choice, not a failure to report.
    if (path.isEmpty()) {
        if (error)
            error->clear();
        return false;
    }
    if (!CanWriteFile(path))
        return ReportSaveFailure(kMessageNotWritable, error);
    return true;
}

bool CScoreDoc::Save(QString* error)
{
    QString path = m_pathName;
    if (path.isEmpty()) {
        if (!AskSaveFileName(path, error))
            return false;
    } else {
        if (!CanWriteFile(path))
            return ReportSaveFailure(kMessageNotWritable, error);
        // The "~$" file is written beside the target first: a folder that refuses it refuses the save.
        if (!IsWritablePath(TemporaryPathFor(path)))
            return ReportSaveFailure(kMessageNoTestFile, error);
    }
    if (!SaveAs(path, error))
        return false;
    m_bSavedOnce = true;
    return true;
}

QString CScoreDoc::SaveQuestionText() const
{
    const QString title = m_title.isEmpty() ? QStringLiteral("Untitled") : m_title;
    if (IsPartScoreShown())
        return QStringLiteral("Save the changes to \"%1\" and its part scores?").arg(title);
    // A document never saved and not changed since (a recognised page just opened) gets the longer
    // question; "@@" is the line break of the message boxes.
    const int question = !m_bSavedOnce && !IsModified() ? kQuestionUnsavedRecognition : kQuestionChanged;
    QString text = LoadTableString(kQuestionsTable, question);
    return text.replace(QLatin1String("%s"), title);
}

void CScoreDoc::PrepareSave()
{
    CScScore* score = GetCurrentScore();
    if (score && score->GetEdit())
        score->GetEdit()->CloseEditWidgets();
    if (IsPlayingDoc())
        StopPlay();
}

bool CScoreDoc::SaveModified()
{
    if (!IsModified() && m_bSavedOnce)
        return true;
    // A part score lives in the book of its main score: its changes are saved with it, so the question is
    // asked about the main score whichever score is shown.
    switch (EditorHost::Get()->AskSaveQuestion(SaveQuestionText())) {
    case EditorHost::kSaveYes:
        return Save();
    case EditorHost::kSaveNo:
        return true;
    default:
        return false;
    }
}

void CScoreDoc::DrawScore(CMDC* dc, int pageViewMode, const CMRect* clip)
{
    CScScore* score = GetCurrentScore();
    if (!dc || !score)
        return;
    score->SetClipRects(clip, nullptr);
    dc->SetWindowOrg(0, 0);
    score->DrawPageShadows(dc, pageViewMode);
    score->DrawScore(dc);
    score->SetClipRects(nullptr, nullptr);
}

CScPage* CScoreDoc::GetPlayingPage() const
{
    CScScore* score = GetCurrentScore();
    if (!score || !IsPlayingDoc() || m_nPlayBar < 0)
        return nullptr;
    CScStaff* staff = score->GetStaffAt(0);
    return PageOfBar(staff ? staff->GetBarAt(m_nPlayBar) : nullptr);
}

CScPage* CScoreDoc::GetShownPage() const
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return nullptr;
    if (CScPage* page = GetPlayingPage())
        return page;
    if (CScPage* page = score->GetCurrentPage(false))
        return page;
    // A score without a caret or current page yet: the first page in sight.
    for (int i = 0; i < score->GetPageCount(); ++i)
        if (CScPage* page = score->GetPage(i); page && page->IsVisible())
            return page;
    return nullptr;
}

QRect CScoreDoc::GetPlayCaretRect() const
{
    CScScore* score = GetCurrentScore();
    if (!score || m_nPlayBar < 0)
        return QRect();
    CScStaff* staff = score->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(m_nPlayBar) : nullptr;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    if (!column || !system || !PageOfBar(bar))
        return QRect();
    // The caret spans the whole system, from its top to its last visible staff, so every staff's notes at
    // the playing time stand beside it.
    const int top = GetPositionOnPages(system).y();
    int x = GetPositionOnPages(bar).x();
    // A column too narrow for its notes (a squeezed or hidden one) keeps the caret at its left edge.
    if (column->GetPosNoteStart() < column->GetViewWidth())
        x += column->GetPosXAtTime(m_nPlayTime, 0);
    return QRect(x, top, 1, std::max(system->GetHeight(), 1));
}

CScoreDoc* CScoreDoc::GetPlayingDoc()
{
    return gPlayingDoc;
}

void CScoreDoc::SetPlayingDoc(CScoreDoc* doc)
{
    gPlayingDoc = doc;
}

int CScoreDoc::RecordedStaff() const
{
    CScRealTimeRecord* recording = m_bRecording ? CScRealTimeRecord::Get() : nullptr;
    return recording && recording->GetScore() == GetCurrentScore() ? recording->GetRecordStaff() : -1;
}

void CScoreDoc::PrepareScoreForPlay()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    // What an open in-place editor holds is committed before the renderer reads the score.
    CScEdit* edit = score->GetEdit();
    if (edit && edit->GetActiveEditWidget())
        edit->CloseEditWidgets();
    // A bar range stays: it is what the user means to hear. Any other selection goes, without an undo step
    // and without marking the project changed, since nothing of the score changes.
    CScSelect* select = score->GetSelect();
    if (select && select->IsAnySelected() && !select->IsRangeSelectMode()) {
        select->ClearSelection(false);
        if (m_pView)
            m_pView->RefreshScoreViews(false);
    }
    if (m_pView) {
        m_pView->SetSelectStatus();
        m_pView->activateWindow();
    }
    // A recorded staff fills its empty bars as the notes arrive; their rests would stand in the way.
    if (m_bRecording && !gRestsHiddenForRecording) {
        gRestsShownBeforeRecording = CDlgPreference_General::GetState_EmptyBarRestVisible();
        gRestsHiddenForRecording = true;
        CDlgPreference_General::SetState_EmptyBarRestVisible(false);
        if (m_pView)
            m_pView->update();
    }
}

void CScoreDoc::RestoreRestsAfterRecording()
{
    if (!gRestsHiddenForRecording)
        return;
    gRestsHiddenForRecording = false;
    CDlgPreference_General::SetState_EmptyBarRestVisible(gRestsShownBeforeRecording);
}

void CScoreDoc::StartPlay(int fromBar)
{
    if (CScoreDoc* other = GetPlayingDoc(); other && other != this)
        other->StopPlay();
    PrepareScoreForPlay();
    SetPlayingDoc(this);
    m_nPlayBar = fromBar;
    m_nPlayStartBar = std::max(fromBar, 0);
    ++m_nPlayStarts;
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetPartList())
        return;
    // The play starts where the bar is first heard.
    CScPlayOrder* order = score->GetPlayOrderArray();
    order->BuildPlayOrder(score->GetPartList()->GetGuideStaff(), CDlgPreference_General::GetState_Play_TestPlay());
    const int position = std::max(order->GetFirstPositionOf(std::max(fromBar, 0)), 0);
    m_pScoreToMidi->StartPlay(score->GetPartList(), position, RecordedStaff(), m_bRepeating);
}

void CScoreDoc::StartPlayAtPosition(int position)
{
    CScScore* score = GetCurrentScore();
    CScPlayOrder* order = score && score->GetPartList() ? score->GetPlayOrderArray() : nullptr;
    if (!order)
        return;
    order->BuildPlayOrder(score->GetPartList()->GetGuideStaff(), CDlgPreference_General::GetState_Play_TestPlay());
    const int column = order->GetColumnAt(position);
    if (column < 0)
        return;
    if (CScoreDoc* other = GetPlayingDoc(); other && other != this)
        other->StopPlay();
    PrepareScoreForPlay();
    SetPlayingDoc(this);
    m_nPlayBar = column;
    m_nPlayStartBar = column;
    ++m_nPlayStarts;
    m_pScoreToMidi->StartPlay(score->GetPartList(), position, RecordedStaff(), m_bRepeating);
}

void CScoreDoc::ExportMidiFile(QIODevice* out)
{
    if (IsPlayingDoc())
        StopPlay();
    CScScore* score = GetCurrentScore();
    if (score && score->GetPartList())
        m_pScoreToMidi->ExportMidiFile(out, score->GetPartList());
}

void CScoreDoc::StopPlay()
{
    const bool recorded = IsRecording();
    const bool played = IsPlayingDoc();
    const int lastBar = m_nPlayBar;
    m_pScoreToMidi->StopPlay();
    if (recorded && m_pView)
        m_pView->TakeRecordedEvents();
    if (gPlayingDoc == this)
        gPlayingDoc = nullptr;
    m_nPlayBar = -1;
    m_bRecording = false;
    if (recorded)
        FinishRecording();
    else if (played)
        PlaceCaretAfterPlay(lastBar);
    RestoreRestsAfterRecording();
}

void CScoreDoc::PlaceCaretAfterPlay(int lastBar)
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    // Back to where the play began when the user asked for that, or when the view did not follow the play;
    // else the caret stays where the play stopped.
    const bool jumpBack = CDlgPreference_General::GetState_JumpOriginalPosition();
    if (jumpBack || !EditorHost::Get()->GetState_TracePlayPosition()) {
        score->MoveCaretToBar(m_nPlayStartBar, 1, false);
    } else if (lastBar >= 0) {
        // An ossia system has no bar of its own at that place: the caret goes to the first staff's bar.
        CScBar* current = score->GetCurrentBar(false);
        const bool firstStaff = !current || current->GetSuperObjectOfKind(ScKind::kOssiaSystem);
        score->MoveCaretToBar(lastBar, 1, firstStaff);
    }
    if (jumpBack && ApplicationMode::Get() == ApplicationMode::kNotation && m_pView)
        m_pView->ShowCaretBar();
    if (m_pView)
        m_pView->RefreshScoreViews(false);
}

bool CScoreDoc::PreparePlay()
{
    if (ApplicationMode::Get() != ApplicationMode::kNotation)
        return true;
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!GetCurrentScore() || !player)
        return false;
    player->CheckSynthMode(player->GetSynthMode());
    return true;
}

void CScoreDoc::RestartPlay()
{
    m_bRepeating = true;
    StartPlay(0);
    m_bRepeating = false;
}

void CScoreDoc::SetScoreView(CScoreView* view)
{
    m_pView = view;
}

CScoreView* CScoreDoc::GetScoreView() const
{
    return m_pView.data();
}
