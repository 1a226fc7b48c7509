// The properties pane's in-place editors, the commit of a new value and the expression request.
#include "frmPropertiesPage.h"
#include "ErrorHandling.h"
#include "LogCategories.h"


#include "IListenerProperty.h"
#include "IListenerPropertiesPage.h"
#include "ValueListCombo.h"
#include "XmlText.h"
#include "clsEventProperty.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {
constexpr int editorInset = 3; // 45 twips right of the cell's left edge
constexpr int editorRaise = 1; // 15 twips above the cell's top edge
constexpr int expressionButtonSize = 17; // 255 twips

struct Entry {
    const char* text;
    qint32 value;
};

// Whether a typed text is a value of the property's kind by the variant rules. The single
// properties read any text by its leading number, so "abc" would be stored as 0. A text with
// a character that a template file cannot hold (a control character, say, pasted in) is none.
bool isValueOfKind(const Variant& vvntValue, IProperty& voProperty)
{
    if (!XmlText::holdsAll(vvntValue.toString()))
        return false;
    try {
        vvntValue.changeType(static_cast<VarType>(voProperty.getPropertyValueType()));
        return true;
    } catch (...) {
        return false;
    }
}

// The entries of the value lists, by editor kind 2 to 6; fixed English words.
const QList<QList<Entry>> listEntries = {
    {{"Black", 0}, {"Red", 255}},
    {{"Courier New", 1}},
    {{"Small", 0}, {"Medium", 1}, {"Big", 2}},
    {{"True", -1}, {"False", 0}},
    {{"Left", 0}, {"Center", 1}, {"Right", 2}},
};

constexpr qint32 EventValueBeforeChange = 1;
constexpr qint32 EventEditExpressionValue = 2;
}

void frmPropertiesPage::setUpEditors()
{
    // The editors have the pane's font from the pane.
    const int cellHeight = m_grid->verticalHeader()->defaultSectionSize();
    m_text->setFrame(false);
    m_text->setFixedHeight(cellHeight);
    m_text->setEnabled(true);
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        commitValue();
        hideEditors();
    });
    for (ValueListCombo* list : m_lists) {
        list->setFixedHeight(cellHeight);
        connect(list, &ValueListCombo::entryChosen, this, [this] { commitValue(); });
    }
    m_expression->setFixedSize(expressionButtonSize, expressionButtonSize);
    m_expression->setAutoDefault(false);
    m_expression->setEnabled(true);
    connect(m_expression, &QPushButton::clicked, this, [this] { requestExpressionEdit(); });
    hideEditors();
}

void frmPropertiesPage::fillValueLists()
{
    for (qsizetype kind = 0; kind < listEntries.size(); ++kind) {
        ValueListCombo* list = m_lists[kind];
        list->clearEntries();
        for (const Entry& entry : listEntries[kind]) {
            list->addEntry(QLatin1String(entry.text));
            list->setItemData(list->getNewIndex(), entry.value);
        }
    }
}

void frmPropertiesPage::hideEditors()
{
    // An editor hidden with the focus would hand it on to the next widget of the main window,
    // the editor window's canvas, which then comes in front of the preview: it stays here.
    const QWidget* focused = QApplication::focusWidget();
    const auto holdsFocus = [focused](const QWidget* editor) {
        return focused && (focused == editor || editor->isAncestorOf(focused));
    };
    if (holdsFocus(m_text) || holdsFocus(m_expression) || std::any_of(m_lists.cbegin(), m_lists.cend(), holdsFocus))
        setFocus();
    m_text->hide();
    for (ValueListCombo* list : m_lists)
        list->hide();
    m_expression->hide();
}

void frmPropertiesPage::editRow(qint32 vlListPosition)
{
    m_editorCurrent = nullptr;
    hideEditors();
    m_model.setStateCurrent(clsPropertiesPage::StateShown);
    try {
        const auto property = m_model.getProperty(vlListPosition);
        if (!property)
            return;
        m_model.setPropertyCurrent(property);
        mbExpressionButton = !property->getIsLockedExpression();
        if (property->getIsLockedEdit())
            return;
        QWidget* editor = nullptr;
        const qint32 kind = property->getPropertyEditorType();
        if (kind == 1) {
            m_openedValue = property->getValue();
            m_text->setText(m_openedValue.toString());
            editor = m_text;
        } else if (ValueListCombo* list = valueList(kind)) {
            list->setSelectedValue(property->getValue().toLong());
            editor = list;
        }
        m_editorCurrent = editor;
        m_model.setStateCurrent(clsPropertiesPage::StateEditing);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPropertiesPage.editRow");
        // A property without a value opens no editor; the row stays chosen.
    }
}

void frmPropertiesPage::positionEditor()
{
    try {
        const int row = m_grid->currentRow();
        if (row < 0)
            return;
        // The value cell, relative to the grid.
        const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 1))
                               .translated(m_grid->viewport()->mapTo(m_grid, QPoint(0, 0)));
        const int gridTop = m_grid->mapTo(this, QPoint(0, 0)).y();
        const int top = gridTop + cell.top() - editorRaise;
        const int left = cell.left() + editorInset;
        int buttonLeft = 0;
        if (mbExpressionButton) {
            buttonLeft = left + cell.width() - m_expression->width();
            m_expression->move(buttonLeft, top);
            m_expression->show();
            m_expression->raise();
        }
        if (m_editorCurrent) {
            m_editorCurrent->move(left, top);
            m_editorCurrent->setFixedWidth(mbExpressionButton ? buttonLeft - left : cell.width());
            m_editorCurrent->show();
            m_editorCurrent->raise();
            m_editorCurrent->setFocus();
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPropertiesPage.positionEditor");
    }
}

std::shared_ptr<clsEventProperty> frmPropertiesPage::newPropertyEvent(qint32 vlType, const Variant& vvntNewValue) const
{
    auto event = std::make_shared<clsEventProperty>();
    event->setEventType(vlType);
    event->init(std::dynamic_pointer_cast<IObject>(m_model.getPropertyCurrent()), vvntNewValue, m_model.getObjectId());
    return event;
}

void frmPropertiesPage::commitValue()
{
    hideEditors();
    QWidget* editor = m_editorCurrent;
    m_editorCurrent = nullptr;
    if (!editor)
        return;
    try {
        // The cell is looked up after the listener has answered: a listener that reports a move
        // has the pane shown afresh meanwhile.
        const auto valueCell = [this] { return m_grid->item(m_rowCurrent, 1); };
        if (auto* list = qobject_cast<ValueListCombo*>(editor)) {
            const int chosen = list->getListIndex();
            const Variant value(list->getItemData(chosen));
            const auto event = newPropertyEvent(EventValueBeforeChange, value);
            dispatchEvent(event);
            if (!event->getAcceptNewValue() || !m_model.setValueForCurrentProperty(value))
                return;
            if (QTableWidgetItem* cell = valueCell())
                cell->setText(list->getList(chosen));
            refreshOtherValueCells();
        } else if (editor == m_text) {
            const Variant typed =
                m_text->text() == m_openedValue.toString() ? m_openedValue : Variant(m_text->text());
            // Refused as a listener refuses, before anyone acts on it.
            if (!isValueOfKind(typed, *m_model.getPropertyCurrent()))
                return;
            const auto event = newPropertyEvent(EventValueBeforeChange, typed);
            dispatchEvent(event);
            if (!event->getAcceptNewValue())
                return;
            const Variant value = event->getNewValue();
            if (!m_model.setValueForCurrentProperty(value))
                return;
            if (QTableWidgetItem* cell = valueCell())
                cell->setText(value.toString());
            refreshOtherValueCells();
            if (m_model.getPropertyCurrent()->getId().toLower() == QLatin1String("name") && moEvents)
                moEvents->nameChanged(value.toString());
        }
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPropertiesPage.commitValue");
        // The value is not stored and the cell keeps its text.
    }
}

void frmPropertiesPage::requestExpressionEdit()
{
    try {
        const auto property = m_model.getPropertyCurrent();
        if (property && !property->getIsLockedExpression())
            dispatchEvent(newPropertyEvent(EventEditExpressionValue, Variant(qint32(0))));
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "frmPropertiesPage.requestExpressionEdit");
    }
}

void frmPropertiesPage::dispatchEvent(const std::shared_ptr<clsEventProperty>& voEvent)
{
    if (!moListener)
        return;
    switch (voEvent->getEventType()) {
    case EventValueBeforeChange:
        moListener->valueBeforeChange(voEvent);
        break;
    case EventEditExpressionValue:
        moListener->editExpressionValue(voEvent);
        break;
    default:
        break;
    }
}
