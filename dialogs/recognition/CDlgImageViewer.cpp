/*
 * Shows a list of image files beside the picture of the current one, and zooms it with Ctrl and
 * the wheel. SetImageFiles fills the list; each row holds a file name and its folder, from which
 * ShowCurrentImage puts the path together. Choosing a row shows it fitted and resets m_nZoom,
 * while the wheel changes m_nZoom and shows the same row unfitted. The file is read again for each
 * display, so only the scaled pixmap in the label is kept.
 */
#include "dialogs/recognition/CDlgImageViewer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>

namespace {

// An A4 page at 72 and at 300 dots per inch bounds the display.
constexpr int kMinWidth = 595;
constexpr int kMaxWidth = 2480;
constexpr int kMinHeight = 842;
constexpr int kMaxHeight = 3508;
// In percent, and also the lowest zoom. A picture of 2480 by 3508 at 10 asks for 248 by 350, which
// the minimum raises to 595 by 842, the same target as the fitted display; zooming in thus starts
// from what is on show.
constexpr int kFittedZoom = 10;
constexpr int kZoomStep = 10;
constexpr int kMaxZoom = 200;

} // namespace

CDlgImageViewer::CDlgImageViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgImageViewer"));
    resize(652, 514);
    setMinimumSize(652, 514);
    setMaximumSize(1600000, 1600000);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(QStringLiteral("Viewer of Original Images"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    treeWidget_Files = new QTreeWidget(this);
    treeWidget_Files->setObjectName(QStringLiteral("treeWidget_Files"));
    treeWidget_Files->setColumnCount(1);
    treeWidget_Files->headerItem()->setText(0, QStringLiteral("1"));
    treeWidget_Files->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    treeWidget_Files->setFont(QFont(QStringLiteral("Segoe UI")));
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // The contents fill the area while the picture is small, and scroll bars come up once the
    // label's pixmap needs more room.
    scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 370, 475);
    auto* inner = new QGridLayout(contents);
    inner->setObjectName(QStringLiteral("gridLayout"));
    label_Image = new QLabel(contents);
    label_Image->setObjectName(QStringLiteral("label_Image"));
    label_Image->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    label_Image->setAlignment(Qt::AlignCenter);
    inner->addWidget(label_Image, 0, 0);
    scrollArea->setWidget(contents);
    label_Status = new QLabel(this);
    label_Status->setObjectName(QStringLiteral("label_Status"));
    grid->addWidget(treeWidget_Files, 0, 0);
    grid->addWidget(scrollArea, 0, 1);
    grid->addWidget(label_Status, 1, 0, 1, 2);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    treeWidget_Files->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeWidget_Files->setStyleSheet(
        QStringLiteral("alternate-background-color:rgb(65,65,65); color:rgb(0,153,204);"));
    treeWidget_Files->header()->hide();
    treeWidget_Files->setAlternatingRowColors(true);
    label_Image->setStyleSheet(QStringLiteral("background-color: rgb(205,205,205);"));
    // The selection signal covers moving by keyboard; the click also covers the row already
    // selected, which goes back to the fitted size.
    connect(treeWidget_Files, &QTreeWidget::itemClicked, this, &CDlgImageViewer::On_TreeItemClicked);
    connect(treeWidget_Files, &QTreeWidget::itemSelectionChanged, this, &CDlgImageViewer::On_ItemSelectionChanged);
}

CDlgImageViewer::~CDlgImageViewer() = default;

void CDlgImageViewer::ShowMessage(const QString& title, const QString& text)
{
    QMessageBox::information(title.isEmpty() ? nullptr : this, title, text, QMessageBox::Ok);
}

bool CDlgImageViewer::SetImageFiles(const QStringList& paths)
{
    // An empty list leaves the former paths and rows as they were.
    if (paths.isEmpty()) {
        ShowMessage(QString(), tr("The path to the folder is empty!"));
        return false;
    }
    m_paths = paths;
    FillFileList();
    return true;
}

void CDlgImageViewer::FillFileList()
{
    if (m_paths.isEmpty())
        return;
    // The list's own signals would show each row as it is added; the last one is shown once at the end.
    const QSignalBlocker blocker(treeWidget_Files);
    treeWidget_Files->clear();
    for (const QString& path : m_paths) {
        // On a system with forward slashes, scans/p1.png under /home/u is stored as the name
        // p1.png and the folder /home/u/scans/. The separator has to be added here, since
        // ShowCurrentImage only joins the two.
        const QFileInfo info(path);
        AddFileItem(treeWidget_Files, info.fileName(), info.absolutePath() + QDir::separator());
    }
    // There is at least one row, because an empty m_paths has already returned.
    QTreeWidgetItem* last = treeWidget_Files->topLevelItem(treeWidget_Files->topLevelItemCount() - 1);
    treeWidget_Files->setCurrentItem(last);
    treeWidget_Files->scrollToBottom();
    // Called directly, as the blocker still holds back the selection signal.
    ShowCurrentImage(true);
}

void CDlgImageViewer::AddFileItem(QObject* list, const QString& fileName, const QString& folder)
{
    auto* tree = qobject_cast<QTreeWidget*>(list);
    if (!tree)
        return;
    // Built on the tree, the item becomes its last top-level row and belongs to it, so clear()
    // deletes it.
    auto* item = new QTreeWidgetItem(tree);
    item->setText(0, fileName);
    item->setData(0, Qt::UserRole, folder);
}

void CDlgImageViewer::ShowCurrentImage(bool fit)
{
    QTreeWidgetItem* item = treeWidget_Files->currentItem();
    if (treeWidget_Files->topLevelItemCount() == 0 || !item)
        return;
    const QString path = item->data(0, Qt::UserRole).toString() + item->text(0);
    QImageReader reader(path);
    // Has to be set before read(): it applies the orientation stored in the file, so a photo taken
    // sideways comes out upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // On failure the former picture and size text stay on show.
    if (image.isNull()) {
        ShowMessage(QGuiApplication::applicationDisplayName(),
                    tr("Cannot load %1: %2").arg(QDir::toNativeSeparators(path), reader.errorString()));
        return;
    }
    // arg() fills the lowest number left, so starting at %2 works: width, height and depth go to
    // %2, %3 and %4 in turn.
    label_Status->setText(tr("Size: %2x%3  Depth: %4").arg(image.width()).arg(image.height()).arg(image.depth()));
    const QPixmap pixmap = QPixmap::fromImage(image);
    const float factor = static_cast<float>(m_nZoom) / 100.0f;
    // Width and height are held to their bounds separately, so the target can lose the picture's
    // proportions; the scaling below restores them. A picture of 1000 by 1000 at 50 asks for 500
    // by 500, gets 595 by 842 and is shown at 595 by 595.
    QSize target(std::clamp(static_cast<int>(static_cast<float>(pixmap.width()) * factor), kMinWidth, kMaxWidth),
                 std::clamp(static_cast<int>(static_cast<float>(pixmap.height()) * factor), kMinHeight, kMaxHeight));
    if (fit) {
        target = QSize(kMinWidth, kMinHeight);
        m_nZoom = kFittedZoom;
    }
    // Scaled from the full picture, not from the label's pixmap, so repeated zooming does not add
    // up losses.
    label_Image->setPixmap(pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CDlgImageViewer::On_TreeItemClicked(QTreeWidgetItem*, int)
{
    ShowCurrentImage(true);
}

void CDlgImageViewer::On_ItemSelectionChanged()
{
    ShowCurrentImage(true);
}

void CDlgImageViewer::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // One event is one step, however large its delta: 10 goes up to 20, and 200 stays at 200.
    if (event->angleDelta().y() > 0)
        m_nZoom = std::min(kMaxZoom, m_nZoom + kZoomStep);
    else
        m_nZoom = std::max(kFittedZoom, m_nZoom - kZoomStep);
    // With true, the zoom just set would be put back to 10 at once.
    ShowCurrentImage(false);
    event->accept();
}
