/*
 * Lays three text labels over a painted picture. The constructor puts the picture in a label that
 * fills the box and creates the text labels after it, since later siblings lie on top in Qt.
 * UpdateTexts replaces the placeholder words of two of them. Every close that goes through reject,
 * by Escape, the window's close button or a call from code, can run the close handler there.
 */
#include "dialogs/about/CAboutCantivo.h"

#include "dialogs/about/ProgramVersion.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Window, picture label and pixmap share this size, so the picture shows unscaled and its
// coordinates are also those of the labels.
constexpr int kWidth = 467;
constexpr int kHeight = 356;

} // namespace

CAboutCantivo::CAboutCantivo() : QDialog(nullptr)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CAboutCantivo"));
    setFixedSize(kWidth, kHeight);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(QStringLiteral("Cantivo"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    labelSplash = new QLabel(this);
    labelSplash->setObjectName(QStringLiteral("labelSplash"));
    labelSplash->setGeometry(0, 0, kWidth, kHeight);
    labelSplash->setPixmap(SplashPicture());

    labelVersion = new QLabel(QStringLiteral("TextLabel"), this);
    labelVersion->setObjectName(QStringLiteral("labelVersion"));
    labelVersion->setGeometry(238, 195, 151, 13);
    labelVersion->setAutoFillBackground(false);

    labelEdition = new QLabel(QStringLiteral("TextLabel"), this);
    labelEdition->setObjectName(QStringLiteral("labelEdition"));
    labelEdition->setGeometry(238, 177, 151, 13);
    labelEdition->setAutoFillBackground(false);

    label = new QLabel(tr("Copyright MorvaneHaus. All rights reserved."), this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(30, 324, 411, 22);
    label->setStyleSheet(QStringLiteral("color:grey; background-color: black;"));
    label->setAlignment(Qt::AlignCenter);
    QFont noticeFont = label->font();
    noticeFont.setPointSize(10);
    label->setFont(noticeFont);

    UpdateTexts();
    // The notice ends at 12 points, the 10 set above plus 2. The label keeps its own copy of the
    // font, so a change to noticeFont needs another setFont.
    noticeFont.setPointSize(noticeFont.pointSize() + 2);
    label->setFont(noticeFont);
}

CAboutCantivo::~CAboutCantivo() = default;

void CAboutCantivo::UpdateTexts()
{
    SetOwner(this);
    const QString white = QStringLiteral("QLabel { color : white; }");
    labelEdition->clear();
    labelEdition->setText(QStringLiteral("Cantivo"));
    labelEdition->setStyleSheet(white);
    labelVersion->clear();
    labelVersion->setText(QStringLiteral("Version: %1").arg(QLatin1String(gProgramVersion)));
    labelVersion->setStyleSheet(white);
}

void CAboutCantivo::reject()
{
    // Read before QDialog::reject, which hides the box; afterwards it would be false on the first
    // close too.
    const bool bWasVisible = isVisible();
    QDialog::reject();
    // A close of a box already hidden (the splash's timer after the user closed it) offers nothing again.
    if (bWasVisible && m_closeHandler) {
        // The member is emptied before the call, so a close from inside the handler finds nothing
        // to run. The explicit nullptr is needed because a moved-from std::function is in an
        // unspecified state.
        auto handler = std::move(m_closeHandler);
        m_closeHandler = nullptr;
        handler();
    }
}

QPixmap CAboutCantivo::SplashPicture()
{
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The logo: a blue disc holding a white note, as the window icon has it.
    const QPointF centre(kWidth / 2.0, 105);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(1, 152, 207));
    p.drawEllipse(centre, 48, 48);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(centre.x() - 22, centre.y() + 8, 24, 17));
    p.drawRect(QRectF(centre.x() - 1, centre.y() - 30, 4, 48));
    QPainterPath flag;
    // The stem's right edge lies at centre.x() - 1 + 4, so the flag starts there, at + 3, and
    // returns to it 10 lower.
    flag.moveTo(centre.x() + 3, centre.y() - 30);
    flag.cubicTo(centre.x() + 10, centre.y() - 18, centre.x() + 24, centre.y() - 14, centre.x() + 16,
                 centre.y());
    flag.cubicTo(centre.x() + 18, centre.y() - 12, centre.x() + 10, centre.y() - 16, centre.x() + 3,
                 centre.y() - 20);
    p.drawPath(flag);
    // The name under the logo, left of the name and version labels.
    QFont nameFont(QStringLiteral("DejaVu Sans"), 22, QFont::Bold);
    p.setFont(nameFont);
    // Text takes the pen's colour, and with the NoPen set for the logo it would not be drawn at
    // all.
    p.setPen(Qt::white);
    p.drawText(QRectF(60, 168, 170, 44), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Cantivo"));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // The half pixel centres the 1-wide pen on one pixel row; at a whole number antialiasing would
    // spread it over two.
    p.drawLine(QPointF(30, 318.5), QPointF(kWidth - 30, 318.5));
    return picture;
}
