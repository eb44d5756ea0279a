#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLabel;

// "DPI": the resolution at which imported page content is taken, one of 150 to 600 dots per inch or any whole
// number typed between them, and the pixel size of an A4 page at it. OK with any other value says so and
// stays open.
class CDlgImportDPI : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The offered resolutions; the first and last are the bounds, the second the default.
    static const QStringList& ImportDpiValues();

    explicit CDlgImportDPI(QWidget* parent = nullptr);
    ~CDlgImportDPI() override;

    void InitDialog();
    // The typed or chosen resolution; 0 when the text is no number.
    int GetDpi() const;
    QSize GetPageSize() const;
    // The width and height of an A4 page (210 x 297 mm) at a resolution, truncated in single precision, as
    // page sizes are given throughout the program (300 dpi is 2480 x 3507).
    QSize PageSizeForDpi(int dpi) const;

public slots:
    void Accept();
    void Reject();

protected:
    virtual void ShowRangeMessage(const QString& text);

private:
    QLabel* label = nullptr;
    QComboBox* comboBox = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
