#pragma once

#include "clsPropertiesPage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class IListenerProperty;
class IListenerPropertiesPage;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class ValueListCombo;
class clsEventProperty;

// The properties pane: the selected control's properties as a name/value grid, sorted by
// caption, with an in-place editor over the clicked row's value cell (a text box or a value
// list by the property's editor kind) and a "..." button for a property that takes an
// expression. A new value goes first to the property listener (the page viewer) as a
// "value before change" event; only a value it accepts, possibly replaced, is stored and
// shown. Listeners are not owned.
class frmPropertiesPage : public QWidget {
public:
    static constexpr const char* tabText = "Properties";

    explicit frmPropertiesPage(QWidget* parent = nullptr);
    ~frmPropertiesPage() override;

    // Shows one control's properties; nullptr clears and disables the grid. An edit that was
    // not committed is dropped. The caption order is reused while the id stays the same.
    void showTheseProperties(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties);
    void addListenerProperty(IListenerProperty* voListener) { moListener = voListener; }
    void addListenerPropertiesPage(IListenerPropertiesPage* voListener) { moEvents = voListener; }

    clsPropertiesPage& getModel() { return m_model; }
    QWidget* getEditorCurrent() const { return m_editorCurrent; }
    void setEditorCurrent(QWidget* voEditor) { m_editorCurrent = voEditor; }
    int getRowCurrent() const { return m_rowCurrent; }
    void setRowCurrent(int vlRow) { m_rowCurrent = vlRow; }

    QTableWidget* msfgGrid() const { return m_grid; }
    QTabWidget* tabMain() const { return m_tab; }
    QLineEdit* txtEditValue() const { return m_text; }
    QPushButton* cmdEditorExpression() const { return m_expression; }
    // The value list of an editor kind 2 to 6; nullptr for another kind.
    ValueListCombo* valueList(qint32 vlEditorKind) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Grid handling.
    void rowClicked();
    void currentRowChanged();
    void gridScrolled();
    // A failing step: 5003 (no value) is normal, anything else is shown.
    void guarded(const std::function<void()>& step);
    QString cellTextFor(const std::shared_ptr<IProperty>& voProperty) const;
    // The height the grid's cells ask for one line of text.
    int normalRowHeight();
    // The value column takes the grid's width beside the caption column; false when too
    // little is left.
    bool fitValueColumn();

    // The editors and the commit.
    void setUpEditors();
    void fillValueLists();
    void hideEditors();
    void editRow(qint32 vlListPosition);
    void positionEditor();
    void commitValue();
    // The value cells of the rows beside the current one, read again from their properties.
    void refreshOtherValueCells();
    void requestExpressionEdit();
    void dispatchEvent(const std::shared_ptr<clsEventProperty>& voEvent);
    std::shared_ptr<clsEventProperty> newPropertyEvent(qint32 vlType, const Variant& vvntNewValue) const;

    clsPropertiesPage m_model;
    IListenerProperty* moListener = nullptr;
    IListenerPropertiesPage* moEvents = nullptr;
    QWidget* m_editorCurrent = nullptr;
    int m_rowCurrent = -1;
    // The value the text box was opened on: a text left as shown commits it, not the
    // seven digits the text holds of a Single.
    Variant m_openedValue;
    bool mbExpressionButton = false;
    bool mbResizing = false;
    float msngLastAcceptedWidth = 0; // twips
    qint32 mlCaptionColumnWidth = 0; // twips
    bool mbCaptionWidthChosen = false; // the user dragged the caption column's edge
    // lstToSort: each caption with its list position, in caption order.
    QList<QPair<QString, qint32>> m_sortedCaptions;

    QTabWidget* m_tab;
    QTableWidget* m_grid;
    QLineEdit* m_text;
    QList<ValueListCombo*> m_lists; // editor kinds 2 to 6
    QPushButton* m_expression;
};
