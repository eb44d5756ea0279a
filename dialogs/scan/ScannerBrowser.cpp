#include "dialogs/scan/ScannerBrowser.h"

#include "platform/scanner/SaneScanner.h"

#include <QDebug>
#include <QListWidget>
#include <QMetaObject>
#include <QVBoxLayout>

ScannerBrowser::ScannerBrowser(QWidget* parent) : QWidget(parent)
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

    m_lookup = std::thread([this]() {
        std::vector<SaneDeviceInfo> devices;
        QString error;
        ListSaneScanners(&devices, &error);
        QStringList names;
        QStringList labels;
        for (const SaneDeviceInfo& device : devices) {
            names << device.name;
            labels << QStringLiteral("%1 %2 (%3)").arg(device.vendor, device.model, device.name);
        }
        QMetaObject::invokeMethod(
            this, [this, names, labels, error]() { ShowDevices(names, labels, error); },
            Qt::QueuedConnection);
    });
}

ScannerBrowser::~ScannerBrowser()
{
    if (m_lookup.joinable())
        m_lookup.join();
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
    if (m_lookup.joinable())
        m_lookup.join();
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
