#pragma once

#include "IExpressionBuilderView.h"
#include "LogBox.h"
#include "clsKeyValueList.h"

#include <QDialog>
#include <QList>

#include <memory>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class clsExpressionBuilder;

// The modal expression editor: the editor box, fourteen symbol buttons, the three lists that
// browse the catalogue, the information box, the output box, OK and Cancel. Every user
// action goes to the builder that owns the dialog.
class frmExpressionBuilder : public QDialog, public IExpressionBuilderView {
public:
    frmExpressionBuilder();

    clsExpressionBuilder* getExpressionBuilder() const { return moExpressionBuilder; }
    // Not owned: the builder owns the dialog.
    void setExpressionBuilder(clsExpressionBuilder* voValue) override { moExpressionBuilder = voValue; }
    void setItemInfo(const QString& vsValue) override;
    void insertText(const QString& vsValue) override;
    void loadSources() override;

    QTextEdit* rtbEditor() const override { return m_editor; }
    LogBox* rtbOutput() const override { return m_output; }
    void showModal() override { exec(); }
    void closeView() override { close(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showGroupsForSource(qint32 vlSourceIndex);
    void showItemsForGroup(qint32 vlGroupIndex);
    static void fillListBox(QListWidget* list, const std::shared_ptr<clsKeyValueList>& pairs);
    // Places the symbol row at that top (twips) and answers its width.
    float arrangeSymbolButtons(float vsngTop);
    void layoutControls();
    void okClicked();
    void groupItemClicked();
    static qint32 selectedData(const QListWidget* list, bool& selected);

    clsExpressionBuilder* moExpressionBuilder = nullptr;
    double m_clientWidth; // twips; kept exact while the pixel width matches it
    QTextEdit* m_editor;
    QList<QPushButton*> m_symbols;
    QListWidget* m_sources;
    QListWidget* m_groups;
    QListWidget* m_groupItems;
    QPlainTextEdit* m_info;
    LogBox* m_output;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
