#include "frmPageSetup.h"

#include "IListenerPage.h"
#include "ValueListCombo.h"
#include "clsEventPage.h"
#include "clsMultiLanguageSupport.h"

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace {
// The layout is measured in twips, 15 to the pixel.
int px(double twips)
{
    return qRound(twips / 15.0);
}

void place(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QString text(qint16 id)
{
    return clsMultiLanguageSupport::text(id);
}

constexpr double clientWidth = 5730, clientHeight = 2610;
constexpr double labelHeight = 255;
constexpr double boxWidth = 735, boxHeight = 285;
constexpr double buttonWidth = 1215, buttonHeight = 375;
constexpr double buttonTop = 2145;
constexpr double labelLeft = 120, widthTop = 420, heightTop = 900;
constexpr double boxGap = 10;
constexpr double frameGap = 225; // between the two frames
constexpr double dialogRightMargin = 315;
constexpr double widestValue = 9999.99; // a box has room for a page size up to this

struct DocumentType {
    qint16 textId;
    qint32 code;
};
constexpr DocumentType documentTypes[] = {{110, 1}, {111, 2}, {112, 0}};
}

frmPageSetup::frmPageSetup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_pageSize(new QGroupBox(this)), m_widthLabel(new QLabel(m_pageSize)), m_width(new QDoubleSpinBox(m_pageSize)),
      m_heightLabel(new QLabel(m_pageSize)), m_height(new QDoubleSpinBox(m_pageSize)), m_others(new QGroupBox(this)),
      m_documentTypeLabel(new QLabel(m_others)), m_documentTypes(new ValueListCombo(m_others)),
      m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setModal(true);
    m_pageSize->setObjectName(QStringLiteral("fraPageSize"));
    m_widthLabel->setObjectName(QStringLiteral("lblWidth"));
    m_width->setObjectName(QStringLiteral("tdbWidth"));
    m_heightLabel->setObjectName(QStringLiteral("lblHeight"));
    m_height->setObjectName(QStringLiteral("tdbHeight"));
    m_others->setObjectName(QStringLiteral("fraOthers"));
    m_documentTypeLabel->setObjectName(QStringLiteral("lblDocumentType"));
    m_documentTypes->setObjectName(QStringLiteral("vlcDocumentTypes"));
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    setWindowTitle(text(26));
    m_cancel->setText(text(87));
    m_ok->setText(text(106));
    m_pageSize->setTitle(text(107));
    m_others->setTitle(text(108));
    m_heightLabel->setText(text(11));
    m_widthLabel->setText(text(25));
    m_documentTypeLabel->setText(text(109));

    // Sizes in the page's unit; the check on OK refuses what is not above 0.
    for (QDoubleSpinBox* box : {m_width, m_height}) {
        box->setDecimals(2);
        box->setRange(-1e7, 1e7);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setValue(1);
    }
    m_documentTypes->setFontName(QStringLiteral("MS Sans Serif"));
    m_documentTypes->setFontSize(8.25f);
    fillDocumentTypes();

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    layOut();
}

void frmPageSetup::setUnit(qint32 vlUnit)
{
    // The host's texts name no unit: the words are the designer's own, in the language the
    // host chose (Portuguese or English).
    const bool portuguese =
        QLocale(clsMultiLanguageSupport::processWide()->getLanguageId()).language() == QLocale::Portuguese;
    QString unit;
    switch (vlUnit) {
    case 4: unit = portuguese ? QStringLiteral(" car.") : QStringLiteral(" chars"); break;
    case 5: unit = portuguese ? QStringLiteral(" pol.") : QStringLiteral(" in"); break;
    case 7: unit = QStringLiteral(" cm"); break;
    default: break;
    }
    m_width->setSuffix(unit);
    m_height->setSuffix(unit);
    layOut();
}

int frmPageSetup::fittingWidth(const QDoubleSpinBox* voBox)
{
    const QFontMetrics metrics(voBox->font());
    int text = 0;
    for (double value : {voBox->value(), widestValue, -widestValue})
        text = std::max(text, metrics.horizontalAdvance(voBox->prefix() + voBox->textFromValue(value) + voBox->suffix()));
    QStyleOptionSpinBox option;
    option.initFrom(voBox);
    option.buttonSymbols = voBox->buttonSymbols();
    option.frame = voBox->hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    // The edit field's own margins and the cursor beside the text, as a line edit keeps them.
    const int inner = text + 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    return voBox->style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(inner, voBox->height()), voBox).width();
}

void frmPageSetup::fillDocumentTypes()
{
    m_documentTypes->clearEntries();
    for (const DocumentType& type : documentTypes) {
        m_documentTypes->addEntry(text(type.textId));
        m_documentTypes->setItemData(m_documentTypes->getNewIndex(), type.code);
    }
}

void frmPageSetup::widenToCaption(QLabel* voLabel)
{
    const int caption = QFontMetrics(voLabel->font()).horizontalAdvance(voLabel->text());
    if (caption > voLabel->width())
        voLabel->resize(caption, voLabel->height());
}

void frmPageSetup::layOut()
{
    place(m_pageSize, 120, 120, 2175, 1935);
    place(m_others, 2520, 120, 2895, 1935);
    place(m_widthLabel, labelLeft, widthTop, 855, labelHeight);
    place(m_heightLabel, labelLeft, heightTop, 855, labelHeight);
    place(m_documentTypeLabel, labelLeft, widthTop, 2655, labelHeight);
    place(m_documentTypes, labelLeft, widthTop + labelHeight + 60, 2655, 315);
    const int boxWidthFitting = std::max({px(boxWidth), fittingWidth(m_width), fittingWidth(m_height)});
    m_width->resize(boxWidthFitting, px(boxHeight));
    m_height->resize(boxWidthFitting, px(boxHeight));
    m_ok->setGeometry(0, px(buttonTop), px(buttonWidth), px(buttonHeight));
    m_cancel->setGeometry(0, px(buttonTop), px(buttonWidth), px(buttonHeight));

    for (QLabel* label : {m_widthLabel, m_heightLabel, m_documentTypeLabel})
        widenToCaption(label);
    const int labelWidth = std::max(m_widthLabel->width(), m_heightLabel->width());
    m_widthLabel->resize(labelWidth, m_widthLabel->height());
    m_heightLabel->resize(labelWidth, m_heightLabel->height());
    const int boxLeft = m_widthLabel->x() + labelWidth + px(boxGap);
    m_width->move(boxLeft, m_widthLabel->y());
    m_height->move(boxLeft, m_heightLabel->y());
    // A long caption or a wide box widens the size frame, which pushes the other frame
    // and the dialog's edge to the right.
    const int frameNeeded = m_height->x() + m_height->width() + px(msngRightMargin + labelLeft);
    if (frameNeeded > m_pageSize->width())
        m_pageSize->resize(frameNeeded, m_pageSize->height());
    m_others->move(m_pageSize->x() + m_pageSize->width() + px(frameGap), m_others->y());
    const int dialogWidth = std::max(px(clientWidth), m_others->x() + m_others->width() + px(dialogRightMargin));
    setFixedSize(dialogWidth, px(clientHeight));
    // A shown dialog may hear of its new size only later.
    centreButtons(dialogWidth);
}

void frmPageSetup::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    centreButtons(width());
}

void frmPageSetup::centreButtons(int viDialogWidth)
{
    const int okLeft = (viDialogWidth - 2 * m_ok->width()) / 2;
    m_ok->move(okLeft, m_ok->y());
    m_cancel->move(okLeft + m_ok->width(), m_cancel->y());
}

void frmPageSetup::setPageSize(float vsngHeight, float vsngWidth)
{
    m_height->setValue(vsngHeight);
    m_width->setValue(vsngWidth);
    m_givenHeight = {vsngHeight, m_height->value()};
    m_givenWidth = {vsngWidth, m_width->value()};
    layOut();
}

float frmPageSetup::sizeIn(const QDoubleSpinBox* voBox, const GivenSize& vGiven)
{
    return voBox->value() == vGiven.shown ? vGiven.exact : static_cast<float>(voBox->value());
}

void frmPageSetup::setDocumentType(qint32 vlDocumentType)
{
    m_documentTypes->setSelectedValue(vlDocumentType);
}

bool frmPageSetup::sendResizePage(float vsngWidth, float vsngHeight, qint32 vlDocumentType)
{
    auto event = std::make_shared<clsEventPage>();
    event->init(nullptr, vsngWidth, vsngHeight, vlDocumentType);
    if (moListener)
        moListener->resizePage(event);
    return event->getAcceptNewValue();
}

void frmPageSetup::okClicked()
{
    try {
        // An emptied box would otherwise give back the size it showed before.
        if (!m_width->hasAcceptableInput() || !m_height->hasAcceptableInput())
            return;
        m_width->interpretText();
        m_height->interpretText();
        const float height = sizeIn(m_height, m_givenHeight);
        const float width = sizeIn(m_width, m_givenWidth);
        if (!(height > 0.0f) || !(width > 0.0f))
            return;
        const qint32 documentType = m_documentTypes->getItemData(m_documentTypes->getListIndex());
        if (sendResizePage(width, height, documentType))
            accept();
    } catch (...) {
        // Not accepted: the dialog stays open; the user leaves with Cancel.
    }
}
