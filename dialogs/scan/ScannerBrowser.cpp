#include "dialogs/scan/ScannerBrowser.h"

#include "platform/scanner/SaneScanner.h"

#include <QDebug>
#include <QListWidget>
#include <QMetaObject>
#include <QVBoxLayout>

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct ScannerBrowser::Search
{
    std::mutex mutex;
    ScannerBrowser* pOwner = nullptr;
};

namespace {

// The searches still running. Never destroyed: a search may end while the program's statics go, and SANE's
// own state must not go before it; the application waits for them when it ends.
struct Searches
{
    std::mutex mutex;
    std::condition_variable ended;
    int nRunning = 0;
};

Searches& RunningSearches()
{
    static auto* searches = new Searches;
    return *searches;
}

void WaitForSearchesAtExit()
{
    ScannerBrowser::WaitForSearches(10000);
}

} // namespace

bool ScannerBrowser::WaitForSearches(int msTimeout)
{
    Searches& searches = RunningSearches();
    std::unique_lock<std::mutex> lock(searches.mutex);
    return searches.ended.wait_for(lock, std::chrono::milliseconds(msTimeout),
                                   [&searches] { return searches.nRunning == 0; });
}

ScannerBrowser::ScannerBrowser(QWidget* parent, DeviceLookup lookup) : QWidget(parent)
{
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("deviceList"));
    m_pList->addItem(tr("Looking for scanners..."));
    m_pList->item(0)->setFlags(Qt::NoItemFlags);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    connect(m_pList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && (item->flags() & Qt::ItemIsSelectable))
            onSelectionChange(item->text());
    });

    m_pSearch = std::make_shared<Search>();
    m_pSearch->pOwner = this;
    static const bool bWaitAtExit = [] {
        qAddPostRoutine(&WaitForSearchesAtExit);
        return true;
    }();
    Q_UNUSED(bWaitAtExit);
    {
        std::lock_guard<std::mutex> lock(RunningSearches().mutex);
        ++RunningSearches().nRunning;
    }
    std::thread([search = m_pSearch, lookup = std::move(lookup)]() {
        RunSearch(*search, lookup);
        // The last thing the search does: after this the program may end.
        Searches& searches = RunningSearches();
        std::lock_guard<std::mutex> lock(searches.mutex);
        --searches.nRunning;
        searches.ended.notify_all();
    }).detach();
}

void ScannerBrowser::RunSearch(Search& search, const DeviceLookup& lookup)
{
    std::vector<SaneDeviceInfo> devices;
    QString error;
    if (lookup)
        lookup(&devices, &error);
    QStringList names;
    QStringList labels;
    for (const SaneDeviceInfo& device : devices) {
        names << device.name;
        labels << QStringLiteral("%1 %2 (%3)").arg(device.vendor, device.model, device.name);
    }
    // Under the lock the browser cannot be half destroyed: either it is still there and the result is queued
    // to it (Qt drops the queued call if the browser goes before it runs), or it is gone.
    std::lock_guard<std::mutex> lock(search.mutex);
    if (ScannerBrowser* owner = search.pOwner) {
        QMetaObject::invokeMethod(
            owner, [owner, names, labels, error]() { owner->ShowDevices(names, labels, error); },
            Qt::QueuedConnection);
    }
}

ScannerBrowser::~ScannerBrowser()
{
    std::lock_guard<std::mutex> lock(m_pSearch->mutex);
    m_pSearch->pOwner = nullptr;
}

QSize ScannerBrowser::sizeHint() const
{
    return QSize(460, 300);
}

QString ScannerBrowser::selectedDevice() const
{
    QListWidgetItem* item = m_pList->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsSelectable))
        return QString();
    return item->data(Qt::UserRole).toString();
}

void ScannerBrowser::onSelectionChange(const QString& name)
{
    qDebug() << "void ScannerBrowser::onSelectionChange(const QString &)" << name;
    emit selectionChanged(name);
}

void ScannerBrowser::ShowDevices(const QStringList& names, const QStringList& labels, const QString& error)
{
    m_pList->clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(labels[i], m_pList);
        item->setData(Qt::UserRole, names[i]);
    }
    if (names.isEmpty()) {
        auto* item = new QListWidgetItem(
            error.isEmpty() ? tr("No scanner found.") : tr("No scanner found: %1").arg(error), m_pList);
        item->setFlags(Qt::NoItemFlags);
    }
    emit devicesListed(names.size());
}
