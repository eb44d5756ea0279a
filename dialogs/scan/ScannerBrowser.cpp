#include "dialogs/scan/ScannerBrowser.h"

#include "platform/scanner/SaneScanner.h"

#include <QDebug>
#include <QListWidget>
#include <QMetaObject>
#include <QVBoxLayout>

#include <mutex>
#include <thread>

struct ScannerBrowser::Search
{
    std::mutex mutex;
    ScannerBrowser* pOwner = nullptr;
};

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
    std::thread([search = m_pSearch, lookup = std::move(lookup)]() {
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
        // Under the lock the browser cannot be half destroyed: either it is still there and the result is
        // queued to it (Qt drops the queued call if the browser goes before it runs), or it is gone.
        std::lock_guard<std::mutex> lock(search->mutex);
        if (ScannerBrowser* owner = search->pOwner) {
            QMetaObject::invokeMethod(
                owner, [owner, names, labels, error]() { owner->ShowDevices(names, labels, error); },
                Qt::QueuedConnection);
        }
    }).detach();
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
