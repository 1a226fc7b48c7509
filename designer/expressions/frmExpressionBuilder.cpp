#include "frmExpressionBuilder.h"

#include "Notifier.h"
#include "clsExpressionBuilder.h"
#include "clsMultiLanguageSupport.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {
// The layout is measured in twips, 15 to the pixel on a 96 dpi screen.
int px(double twips)
{
    return qRound(twips / 15.0);
}

double twips(int pixels)
{
    return pixels * 15.0;
}

constexpr double buttonWidth = 855, buttonHeight = 375;
constexpr double symbolRowWidth = 6660;
constexpr double margin = 80, gap = 100;

const char* const symbolCaptions[frmExpressionBuilder::symbolCount] = {"+", "-", "*",  "/",   "=",   ">", "<",
                                                                        "<>", "AND", "OR", "NOT", "(", ")", "MOD"};

void setGeometryTwips(QWidget* w, double left, double top, double width, double height)
{
    // Edges rounded, not sizes, so that neighbours keep their gaps.
    w->setGeometry(px(left), px(top), px(left + width) - px(left), px(top + height) - px(top));
}

// Shortens a list to the entries it shows whole, so that no entry is cut at the bottom.
void fitToWholeEntries(QListWidget* list)
{
    int entry = 0;
    if (list->count() > 0) {
        entry = list->sizeHintForRow(0);
    } else {
        const QSignalBlocker quiet(list);
        list->addItem(QStringLiteral("X"));
        entry = list->sizeHintForRow(0);
        delete list->takeItem(0);
    }
    const int frame = 2 * list->frameWidth();
    if (entry <= 0 || list->height() - frame < entry)
        return;
    list->resize(list->width(), frame + (list->height() - frame) / entry * entry);
}

// The editor's text as the user wrote it: the editor's plain text turns every non-breaking
// space into an ordinary one, which changes a literal. Only the line breaks are made plain.
QString writtenText(const QTextEdit* editor)
{
    QString text = editor->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

void setButtonFace(QWidget* w)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    w->setPalette(palette);
}
}

frmExpressionBuilder::frmExpressionBuilder()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_clientWidth(twips(width())), m_editor(new QTextEdit(this)), m_sources(new QListWidget(this)), m_groups(new QListWidget(this)),
      m_groupItems(new QListWidget(this)), m_info(new QPlainTextEdit(this)), m_output(new LogBox(LogBox::Follow::Always, this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(clsMultiLanguageSupport::text(51));
    setModal(true);
    m_editor->setObjectName(QStringLiteral("rtbEditor"));
    m_sources->setObjectName(QStringLiteral("lbSources"));
    m_groups->setObjectName(QStringLiteral("lbGroups"));
    m_groupItems->setObjectName(QStringLiteral("lbGroupItems"));
    m_info->setObjectName(QStringLiteral("txtDisplayInfo"));
    m_output->setObjectName(QStringLiteral("rtbOutput"));
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));

    QFont symbolFont(QStringLiteral("MS Sans Serif"));
    symbolFont.setPointSizeF(8.25);
    symbolFont.setBold(true);
    for (int i = 0; i < symbolCount; ++i) {
        auto* button = new QPushButton(QLatin1String(symbolCaptions[i]), this);
        button->setObjectName(QStringLiteral("cmdSymbols%1").arg(i));
        button->setFont(symbolFont);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (moExpressionBuilder)
                moExpressionBuilder->symbolSelected(i);
        });
        m_symbols.append(button);
    }

    m_clientWidth = std::max(arrangeSymbolButtons(0) + 2 * margin, 6625.0);
    setFixedSize(px(m_clientWidth), px(buttonHeight + 4765 + margin));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(236, 233, 220));
    setPalette(palette);
    setAutoFillBackground(true);

    m_editor->setAcceptRichText(false);
    m_editor->clear();
    m_info->setReadOnly(true);
    m_info->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setButtonFace(m_info);
    m_info->clear();
    m_output->setReadOnly(true);
    setButtonFace(m_output);
    m_output->clear();
    for (QListWidget* list : {m_sources, m_groups, m_groupItems}) {
        list->clear();
        list->setEnabled(false);
    }
    // No default button: Enter never presses OK; Esc and the close button cancel.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_editor->moveCursor(QTextCursor::Start);

    QWidget* order[] = {m_editor,     m_symbols[0],  m_symbols[1],  m_symbols[2],  m_symbols[3], m_symbols[13],
                        m_symbols[4], m_symbols[5],  m_symbols[6],  m_symbols[7],  m_symbols[8], m_symbols[9],
                        m_symbols[10], m_symbols[11], m_symbols[12], m_sources,    m_groups,     m_groupItems,
                        m_cancel,     m_ok,          m_output,      m_info};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // A source or group is chosen by the keyboard or by a click, also on the entry already
    // chosen, which shows its groups or items afresh. A click that moves to another entry
    // fills the next list twice, with the same result.
    const auto sourceChosen = [this] {
        bool selected = false;
        const qint32 n = selectedData(m_sources, selected);
        if (selected)
            showGroupsForSource(n);
    };
    connect(m_sources, &QListWidget::currentRowChanged, this, sourceChosen);
    connect(m_sources, &QListWidget::itemClicked, this, sourceChosen);
    const auto groupChosen = [this] {
        bool selected = false;
        const qint32 n = selectedData(m_groups, selected);
        if (selected)
            showItemsForGroup(n);
    };
    connect(m_groups, &QListWidget::currentRowChanged, this, groupChosen);
    connect(m_groups, &QListWidget::itemClicked, this, groupChosen);
    // A click inserts the item, Enter too; a double click is one click, not a click and an activation.
    connect(m_groupItems, &QListWidget::itemClicked, this, &frmExpressionBuilder::groupItemClicked);
    m_groupItems->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &frmExpressionBuilder::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layoutControls();
}

void frmExpressionBuilder::setItemInfo(const QString& vsValue)
{
    QString shown = vsValue;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_info->setPlainText(shown);
}

void frmExpressionBuilder::insertText(const QString& vsValue)
{
    QTextCursor cursor = m_editor->textCursor();
    cursor.insertText(vsValue);
    m_editor->setTextCursor(cursor);
    if (m_editor->isEnabled() && m_editor->isVisible() && isVisible())
        m_editor->setFocus();
}

void frmExpressionBuilder::loadSources()
{
    if (moExpressionBuilder)
        fillListBox(m_sources, moExpressionBuilder->getSources());
}

void frmExpressionBuilder::showGroupsForSource(qint32 vlSourceIndex)
{
    m_groupItems->clear();
    if (moExpressionBuilder)
        fillListBox(m_groups, moExpressionBuilder->getGroupsForSource(vlSourceIndex));
}

void frmExpressionBuilder::showItemsForGroup(qint32 vlGroupIndex)
{
    if (moExpressionBuilder)
        fillListBox(m_groupItems, moExpressionBuilder->getItemsForGroup(vlGroupIndex));
}

void frmExpressionBuilder::fillListBox(QListWidget* list, const std::shared_ptr<clsKeyValueList>& pairs)
{
    if (!pairs)
        return;
    const QSignalBlocker quiet(list); // filling is no choice of the user's
    list->clear();
    for (qint32 i = 0; i < pairs->getCount(); ++i) {
        auto* entry = new QListWidgetItem(pairs->valueAt(i), list);
        entry->setData(Qt::UserRole, pairs->keyAt(i).toInt());
    }
    list->setCurrentRow(-1);
    list->setEnabled(true);
    list->update();
}

qint32 frmExpressionBuilder::selectedData(const QListWidget* list, bool& selected)
{
    const QListWidgetItem* item = list->currentItem();
    selected = item != nullptr;
    return selected ? item->data(Qt::UserRole).toInt() : 0;
}

void frmExpressionBuilder::groupItemClicked()
{
    bool source = false, group = false, item = false;
    const qint32 s = selectedData(m_sources, source);
    const qint32 g = selectedData(m_groups, group);
    const qint32 i = selectedData(m_groupItems, item);
    if (source && group && item && moExpressionBuilder)
        moExpressionBuilder->itemSelected(s, g, i);
}

bool frmExpressionBuilder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_groupItems && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            groupItemClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmExpressionBuilder::okClicked()
{
    if (!moExpressionBuilder)
        return;
    if (moExpressionBuilder->evaluateExpressionValue(writtenText(m_editor))) {
        accept();
        return;
    }
    Notifier::current().message(clsMultiLanguageSupport::text(61), Notifier::Icon::Critical,
                                clsMultiLanguageSupport::text(28));
}

float frmExpressionBuilder::arrangeSymbolButtons(float vsngTop)
{
    constexpr double step = 405, wideStep = 600;
    struct Place {
        int index;
        double advance; // from the left of the previous button
        double width;
    };
    static constexpr Place row[] = {{0, 0, 365},           {1, step, 365},    {2, step, 365},
                                    {3, step, 365},        {13, step, 560},   {4, wideStep + 70, 365},
                                    {5, step, 365},        {6, step, 365},    {7, step, 365},
                                    {8, step + 70, 560},   {9, wideStep, 560}, {10, wideStep, 560},
                                    {11, wideStep + 70, 365}, {12, step, 365}};
    double left = m_clientWidth - symbolRowWidth - margin;
    for (const Place& p : row) {
        left += p.advance;
        setGeometryTwips(m_symbols[p.index], left, vsngTop, p.width, 265);
    }
    return static_cast<float>(symbolRowWidth);
}

void frmExpressionBuilder::layoutControls()
{
    const double cw = m_clientWidth;
    setGeometryTwips(m_editor, margin, margin, cw - 2 * margin, 960);
    arrangeSymbolButtons(static_cast<float>(margin + 960 + gap));
    const double listTop = margin + 960 + gap + 265 + gap;
    setGeometryTwips(m_sources, margin, listTop, 1695, 1200);
    setGeometryTwips(m_groups, margin + 1695 + 60, listTop, 1695, 1200);
    setGeometryTwips(m_groupItems, margin + 2 * (1695 + 60), listTop, 2895, 1200);
    fitToWholeEntries(m_groups);
    fitToWholeEntries(m_groupItems);
    const double infoTop = listTop + 1200 + gap;
    setGeometryTwips(m_info, margin, infoTop, cw - 2 * margin, 800);
    const double outputTop = infoTop + 800 + gap;
    setGeometryTwips(m_output, margin, outputTop, cw - 2 * margin, 960);
    const double buttonTop = outputTop + 960 + gap;
    const double cancelLeft = cw - margin - buttonWidth;
    setGeometryTwips(m_cancel, cancelLeft, buttonTop, buttonWidth, buttonHeight);
    setGeometryTwips(m_ok, cancelLeft - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);
}

void frmExpressionBuilder::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (px(m_clientWidth) != width())
        m_clientWidth = twips(width());
    layoutControls();
}
