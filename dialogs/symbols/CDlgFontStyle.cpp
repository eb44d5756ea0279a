#include "dialogs/symbols/CDlgFontStyle.h"

#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 208;
// The colour row's share of the height, given up when the caller has no colour to choose.
constexpr int kColorRowHeight = 40;
// The word for a plain font in the summary (string table 7).
constexpr int kPlainWordTable = 7;
constexpr int kPlainWordId = 209;

const int kSizes[] = {7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 20, 22,  24,  26,
                      28, 32, 36, 40, 44, 48, 52, 56, 60, 72, 84, 96, 108, 120, 127};

template <typename T> T* Place(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

CDlgFontStyle::CDlgFontStyle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgFontStyle"));
    setModal(true);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(kWidth, kHeight);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    label_Font = Place<QLabel>(this, "label_Font", 10, 22, 61, 16);
    fontComboBox_Font = Place<QFontComboBox>(this, "fontComboBox_Font", 93, 19, 251, 22);
    label_FontSize = Place<QLabel>(this, "label_FontSize", 10, 57, 71, 16);
    comboBox_FontSize = Place<QComboBox>(this, "comboBox_FontSize", 93, 57, 101, 22);
    for (int size : kSizes)
        comboBox_FontSize->addItem(QString::number(size));
    label_Range = Place<QLabel>(this, "label_Range", 200, 57, 51, 20);
    label_FontType = Place<QLabel>(this, "label_FontType", 10, 90, 81, 16);
    checkBox_Bold = Place<QCheckBox>(this, "checkBox_Bold", 93, 90, 66, 21);
    checkBox_Italic = Place<QCheckBox>(this, "checkBox_Italic", 163, 90, 75, 21);
    checkBox_Underline = Place<QCheckBox>(this, "checkBox_Underline", 240, 90, 114, 21);
    label_Color = Place<QLabel>(this, "label_Color", 10, 127, 81, 16);
    // One swatch of two buttons: the larger one its frame, the small one on top the patch of colour.
    pushButton_ColorBack = Place<QPushButton>(this, "pushButton_ColorBack", 93, 123, 50, 25);
    pushButton_ColorBack->setMinimumSize(3, 3);
    pushButton_ColorBack->setAutoDefault(false);
    pushButton_ColorBack->setStyleSheet(QStringLiteral("border-color: black;\nmin-width: 1px; min-height: 1px;"));
    pushButton_ColorFront = Place<QPushButton>(this, "pushButton_ColorFront", 100, 129, 36, 12);
    pushButton_ColorFront->setAutoDefault(false);
    pushButton_ColorFront->setStyleSheet(
        QStringLiteral("background-color: red;\nborder : none;\nmin-width: 1px; min-height: 1px;"));
    buttonBox = Place<QDialogButtonBox>(this, "buttonBox", 10, 168, 341, 32);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setCenterButtons(true);
    Retranslate();

    QMetaObject::connectSlotsByName(this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgFontStyle::Accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgFontStyle::Reject);
    SetOwner(this);
}

void CDlgFontStyle::Retranslate()
{
    setWindowTitle(tr("Font Style"));
    label_Font->setText(tr("Font:"));
    label_FontSize->setText(tr("Font Size:"));
    label_Range->setText(tr("7 ~ 127"));
    label_FontType->setText(tr("Font Type:"));
    checkBox_Bold->setText(tr("Bold"));
    checkBox_Italic->setText(tr("Italic"));
    checkBox_Underline->setText(tr("Underline"));
    label_Color->setText(tr("Font Color:"));
    pushButton_ColorBack->setToolTip(tr("Choose the colour"));
    pushButton_ColorFront->setToolTip(tr("Choose the colour"));
}

void CDlgFontStyle::SetFontStyle(const CMString& family, int size, int style, bool showColor,
                                 const CMColorRef& color)
{
    m_fontName = family;
    // A family this system lacks shows as the one the text is drawn in; that shown name is remembered so
    // that an untouched box gives the stored family back rather than its stand-in.
    fontComboBox_Font->setCurrentFont(QFont(QString(family)));
    m_strShownFamily = fontComboBox_Font->currentText();
    m_fontSize = size;
    m_fontStyle = static_cast<unsigned char>(style);
    m_color = color;
    m_bShowColor = showColor;
    if (showColor) {
        ShowColor(color);
    } else {
        label_Color->hide();
        pushButton_ColorBack->hide();
        pushButton_ColorFront->hide();
        buttonBox->move(buttonBox->x(), pushButton_ColorBack->y());
        setFixedSize(kWidth, kHeight - kColorRowHeight);
    }
    // A size the list does not offer is put into it in order, so that OK gives back the size the text has
    // instead of whatever item the list stood on.
    const int shownSize = std::clamp(size, kMinSize, kMaxSize);
    const QString text = QString::number(shownSize);
    int index = comboBox_FontSize->findText(text, Qt::MatchFixedString);
    if (index < 0) {
        index = 0;
        while (index < comboBox_FontSize->count() && comboBox_FontSize->itemText(index).toInt() < shownSize)
            ++index;
        comboBox_FontSize->insertItem(index, text);
    }
    comboBox_FontSize->setCurrentIndex(index);
    CMFont::SplitStyle(style, &m_bBold, &m_bItalic, &m_bUnderline);
    checkBox_Bold->setChecked(m_bBold);
    checkBox_Italic->setChecked(m_bItalic);
    checkBox_Underline->setChecked(m_bUnderline);
}

void CDlgFontStyle::ShowColor(const QColor& color)
{
    // An invalid colour shows, and reads back, as black.
    SetButtonColor(pushButton_ColorFront, color.isValid() ? color : QColor(Qt::black));
}

void CDlgFontStyle::on_pushButton_ColorBack_clicked()
{
    ChooseColor();
}

void CDlgFontStyle::on_pushButton_ColorFront_clicked()
{
    ChooseColor();
}

void CDlgFontStyle::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(Qt::white, nullptr, QString());
    // A cancelled chooser gives an invalid colour: the colour the text had stays.
    if (!chosen.isValid())
        return;
    m_color = CMColorRef(chosen);
    ShowColor(chosen);
}

void CDlgFontStyle::DoDataExchange(bool bSaveAndValidate)
{
    if (!bSaveAndValidate)
        return;
    DDX_Check(true, checkBox_Bold, m_bBold);
    DDX_Check(true, checkBox_Italic, m_bItalic);
    DDX_Check(true, checkBox_Underline, m_bUnderline);
    m_fontStyle = static_cast<unsigned char>(CMFont::MakeStyle(m_bBold, m_bItalic, m_bUnderline));
    DDX_Int(true, comboBox_FontSize, m_fontSize);
    // Without the colour row there is no colour to give back but the neutral one.
    QColor color;
    if (m_bShowColor)
        DDX_Color(true, pushButton_ColorFront, color);
    m_color = color.isValid() ? CMColorRef(color) : CMColorRef(0, 0, 0);
}

void CDlgFontStyle::Accept()
{
    UpdateData(true);
    m_fontSize = std::clamp(m_fontSize, kMinSize, kMaxSize);
    const QString shown = fontComboBox_Font->currentText();
    if (shown != m_strShownFamily)
        m_fontName = CMString(shown);
    accept();
}

void CDlgFontStyle::Reject()
{
    reject();
}

CMString CDlgFontStyle::GetFontDescription(const QString& family, int size, int style, int)
{
    QString result = family + QStringLiteral(", ") + QString::number(size);
    QString styleWords;
    if (style == 0) {
        styleWords = LoadTableString(kPlainWordTable, kPlainWordId);
    } else {
        QStringList words;
        if (style & 1)
            words << tr("Bold");
        if (style & 2)
            words << tr("Italic");
        if (style & 4)
            words << tr("Underline");
        styleWords = words.join(QLatin1Char(','));
    }
    styleWords = styleWords.simplified();
    if (!styleWords.isEmpty())
        result += QStringLiteral(", ") + styleWords;
    return CMString(result);
}
