#include "frmPropertiesPage.h"

#include "ColumnEdgeDrag.h"
#include "ErrorHandling.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "PaneSizeEvent.h"
#include "PropertyBase.h"
#include "RaisedError.h"
#include "ValueListCombo.h"
#include "WindowFonts.h"
#include "clsMultiLanguageSupport.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace {
// Pane measures are in twips, 15 to the pixel.
constexpr double twipsPerPixel = 15.0;

int px(double twips)
{
    return qRound(twips / twipsPerPixel);
}

double twips(int pixels)
{
    return pixels * twipsPerPixel;
}

constexpr double valueColumnReserve = 350; // room for the scroll bar beside the value column
constexpr double valueColumnMinimum = 240;
constexpr int captionColumnMinimum = 16; // pixels: a dragged caption column stays visible
constexpr int itemDataRole = Qt::UserRole;

QTableWidgetItem* cellAt(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* cell = grid->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, cell);
    }
    return cell;
}
}

frmPropertiesPage::frmPropertiesPage(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(clsMultiLanguageSupport::text(30));
    // The font comes before the children, which take it as they are made: set afterwards, it
    // would reach each of them (and their metrics) once more.
    QFont paneFont(WindowFonts::pane());
    paneFont.setPointSize(8);
    setFont(paneFont);
    setFocusPolicy(Qt::StrongFocus);
    m_tab = new QTabWidget(this);
    // The pane's child until the tab takes it, so that its rows are measured in the pane's font.
    m_grid = new QTableWidget(this);
    m_text = new QLineEdit(this);
    m_expression = new QPushButton(QStringLiteral("..."), this);

    m_tab->setObjectName(QStringLiteral("tabMain"));
    m_grid->setObjectName(QStringLiteral("msfgGrid"));
    m_text->setObjectName(QStringLiteral("txtEditValue"));
    m_expression->setObjectName(QStringLiteral("cmdEditorExpression"));
    const char* const listNames[] = {"vlcSystemColors", "vlcSystemFonts", "vlcSystemFontsSizes", "vlcSystemBooleans",
                                     "vlcSystemTextJustifications"};
    for (const char* name : listNames) {
        auto* list = new ValueListCombo(this);
        list->setObjectName(QLatin1String(name));
        m_lists.append(list);
    }

    m_grid->setEnabled(false);
    // Hidden before the columns come: a shown header measures its sections in a bold font of
    // their own, a font the window draws nothing in.
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setColumnCount(2);
    m_grid->setRowCount(0);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setMinimumSectionSize(0);
    m_grid->verticalHeader()->setMinimumSectionSize(0);
    // Rows as high as the grid's own cells ask for one line of text in the pane's font.
    m_grid->verticalHeader()->setDefaultSectionSize(normalRowHeight());
    // The header is hidden, so the caption column's edge itself is what the user drags.
    new ColumnEdgeDrag(m_grid, 0, captionColumnMinimum, [this](int width) {
        mbCaptionWidthChosen = true;
        mlCaptionColumnWidth = qRound(twips(width));
        if (fitValueColumn())
            positionEditor();
    });
    m_grid->setFrameShape(QFrame::StyledPanel);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFocusPolicy(Qt::NoFocus); // no focus rectangle
    m_grid->setSortingEnabled(false);
    m_grid->setWordWrap(false);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row != previousRow)
                    currentRowChanged();
            });
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { rowClicked(); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { gridScrolled(); });
    // The grid takes its size from the tab after the pane's own resize: the value column
    // follows the grid's width as it is.
    m_grid->installEventFilter(this);

    // The editors take the rows' height.
    setUpEditors();

    m_tab->addTab(m_grid, QString::fromLatin1(tabText));
    m_grid->hide();
    m_tab->lower();

    fillValueLists();
}

frmPropertiesPage::~frmPropertiesPage() = default;

int frmPropertiesPage::normalRowHeight()
{
    m_grid->setRowCount(1);
    m_grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Xg")));
    QStyleOptionViewItem option;
    option.initFrom(m_grid);
    option.font = m_grid->font();
    option.fontMetrics = QFontMetrics(option.font);
    const int cell = m_grid->itemDelegate()->sizeHint(option, m_grid->model()->index(0, 0)).height();
    m_grid->setRowCount(0);
    return cell + (m_grid->showGrid() ? 1 : 0); // the grid line is drawn inside the row
}

bool frmPropertiesPage::fitValueColumn()
{
    const double valueWidth = twips(m_grid->width()) - mlCaptionColumnWidth - valueColumnReserve;
    if (valueWidth <= valueColumnMinimum)
        return false;
    m_grid->setColumnWidth(1, px(qRound(valueWidth)));
    return true;
}

ValueListCombo* frmPropertiesPage::valueList(qint32 vlEditorKind) const
{
    return vlEditorKind >= 2 && vlEditorKind <= 6 ? m_lists[vlEditorKind - 2] : nullptr;
}

void frmPropertiesPage::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        const RaisedError failure = RaisedError::current();
        if (failure.number == PropertyBase::NoValueError)
            return;
        Notifier::current().messageBox(QStringLiteral("frmProperties\r\n") + QString::number(failure.number) +
                                           QStringLiteral("\r\n") + failure.source,
                                       Notifier::Buttons::Ok, Notifier::Icon::Critical,
                                       clsMultiLanguageSupport::text(28));
    }
}

QString frmPropertiesPage::cellTextFor(const std::shared_ptr<IProperty>& voProperty) const
{
    const qint32 kind = voProperty->getPropertyEditorType();
    if (kind == 1)
        return voProperty->getValue().toString();
    return valueList(kind)->chooseByValue(voProperty->getValue().toLong());
}

void frmPropertiesPage::refreshOtherValueCells()
{
    // The page viewer carries a change through the layout: a new font size refits the row's
    // height, a move snaps and may push other rows. The cells follow, not only the edited one.
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        if (r == m_rowCurrent)
            continue;
        try {
            const QTableWidgetItem* caption = m_grid->item(r, 0);
            QTableWidgetItem* valueCell = m_grid->item(r, 1);
            if (!caption || !valueCell)
                continue;
            const auto property = m_model.getProperty(caption->data(itemDataRole).toInt());
            const qint32 kind = property ? property->getPropertyEditorType() : 0;
            if (kind >= 1 && kind <= 6)
                valueCell->setText(cellTextFor(property));
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "frmPropertiesPage.refreshOtherValueCells");
            // A property without a value keeps its cell.
        }
    }
}

void frmPropertiesPage::showTheseProperties(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties)
{
    guarded([&] {
        m_editorCurrent = nullptr;
        hideEditors();
    });
    bool rebuildOrder = false;
    guarded([&] {
        rebuildOrder = vsObjectId != m_model.getObjectId();
        if (rebuildOrder)
            m_sortedCaptions.clear();
    });
    guarded([&] { m_model.setProperties(vsObjectId, voProperties); });
    if (!voProperties) {
        guarded([&] {
            m_grid->setRowCount(0);
            m_grid->setEnabled(false);
        });
        return;
    }
    const auto entryAt = [&](qint32 position) {
        auto property = std::dynamic_pointer_cast<IProperty>(voProperties->item(position));
        if (!property)
            throw RaisedError::vb(VbError::ObjectRequired, QStringLiteral("frmPropertiesPage"));
        return property;
    };
    qint32 count = 0;
    guarded([&] { count = voProperties->getCount(); });
    if (rebuildOrder) {
        for (qint32 i = 0; i < count; ++i)
            guarded([&] { m_sortedCaptions.append({entryAt(i)->getIdToDisplay(), i}); });
        std::stable_sort(m_sortedCaptions.begin(), m_sortedCaptions.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
    }
    guarded([&] { m_grid->setRowCount(count); });
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        std::shared_ptr<IProperty> property;
        qint32 position = -1;
        guarded([&] {
            cellAt(m_grid, r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            cellAt(m_grid, r, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A property without a value shows an empty cell, not the last control's value.
            cellAt(m_grid, r, 1)->setText(QString());
            // The caption column reads as the grid's fixed column.
            cellAt(m_grid, r, 0)->setBackground(palette().button());
        });
        guarded([&] {
            if (r >= m_sortedCaptions.size())
                throw RaisedError::vb(VbError::SubscriptOutOfRange, QStringLiteral("frmPropertiesPage"));
            position = m_sortedCaptions[r].second;
            property = entryAt(position);
        });
        // A row whose property cannot be read was reported once; it keeps its item data.
        if (property) {
            guarded([&] { cellAt(m_grid, r, 0)->setText(property->getIdToDisplay()); });
            guarded([&] {
                const qint32 kind = property->getPropertyEditorType();
                if (kind >= 1 && kind <= 6)
                    cellAt(m_grid, r, 1)->setText(cellTextFor(property));
            });
        }
        guarded([&] { cellAt(m_grid, r, 0)->setData(itemDataRole, position); });
    }
    guarded([&] {
        // As wide as the widest caption the cells draw, their margins included, unless the
        // user has chosen a width. Not the hidden header's section too, which Qt would measure
        // in a bold font the window draws nothing in.
        if (!mbCaptionWidthChosen) {
            const QAbstractItemView* view = m_grid; // where the table's own measure is public
            m_grid->setColumnWidth(0, std::max(view->sizeHintForColumn(0), captionColumnMinimum));
            mlCaptionColumnWidth = qRound(twips(m_grid->columnWidth(0)));
            fitValueColumn();
        }
    });
    guarded([&] {
        if (m_grid->rowCount() > 0)
            m_grid->setCurrentCell(0, 1);
        m_model.setStateCurrent(clsPropertiesPage::StateShown);
        m_grid->setEnabled(true);
        m_grid->show();
    });
}

void frmPropertiesPage::rowClicked()
{
    if (m_model.getStateCurrent() == clsPropertiesPage::StateNotReady)
        return;
    m_rowCurrent = m_grid->currentRow();
    // A row shown only in part comes into view now: the grid would scroll it there itself a
    // moment later, and that scroll closes the editor opened below.
    m_grid->scrollTo(m_grid->currentIndex());
    const QTableWidgetItem* caption = m_grid->item(m_rowCurrent, 0);
    if (!caption)
        return;
    editRow(caption->data(itemDataRole).toInt());
    positionEditor();
}

void frmPropertiesPage::currentRowChanged()
{
    // Leaving a row commits its editor; entering one starts without an editor.
    if (m_model.getStateCurrent() != clsPropertiesPage::StateNotReady)
        commitValue();
    m_editorCurrent = nullptr;
    hideEditors();
}

void frmPropertiesPage::gridScrolled()
{
    if (m_model.getStateCurrent() == clsPropertiesPage::StateNotReady)
        return;
    try {
        m_expression->hide();
        if (m_editorCurrent)
            commitValue();
        m_editorCurrent = nullptr;
        hideEditors();
        setFocus();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPropertiesPage.gridScrolled");
    }
}

bool frmPropertiesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::Resize && !mbResizing && fitValueColumn())
        positionEditor();
    return QWidget::eventFilter(watched, event);
}

void frmPropertiesPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (mbResizing)
        return;
    mbResizing = true;
    try {
        m_tab->setGeometry(0, 0, width(), height());
        if (fitValueColumn()) {
            msngLastAcceptedWidth = static_cast<float>(twips(frameGeometry().width()));
            positionEditor();
        } else if (parentWidget()) {
            QCoreApplication::postEvent(parentWidget(), new PaneSizeEvent(qRound(msngLastAcceptedWidth)));
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPropertiesPage.resizeEvent");
    }
    mbResizing = false;
}
