#pragma once

#include "IExpressionBuilderView.h"
#include "IExpressionEvaluator.h"
#include "IListenerParser.h"
#include "clsDataFields.h"
#include "clsKeyValueList.h"
#include "clsKeyedCollection.h"
#include "clsLog.h"
#include "clsParserHighlighter.h"
#include "clsStringLongItem.h"
#include "clsSyntaxHighlighter.h"

#include <QString>

#include <memory>
#include <vector>

// The model behind the expression editor: it owns the view (the dialog), the catalogue the dialog
// browses (4 sources, 17 groups and their items, a description per function item), the
// two highlighters and the output log, and holds the text last accepted. Sources, groups
// and items are named by number; a group number is also its item list's position.
class clsExpressionBuilder : public IListenerParser {
public:
    static constexpr qint32 sourceCount = 4;
    static constexpr qint32 groupCount = 17;

    // The view is bound to this model until the model goes.
    explicit clsExpressionBuilder(std::unique_ptr<IExpressionBuilderView> voView);
    ~clsExpressionBuilder() override;
    clsExpressionBuilder(const clsExpressionBuilder&) = delete;
    clsExpressionBuilder& operator=(const clsExpressionBuilder&) = delete;

    // Builds the catalogue, puts the text into the editor and binds log and highlighters;
    // with vbShowExpression shows the dialog modally and returns when it closes. Failures
    // (the highlighter's 6600 among them) reach the caller.
    void init(std::shared_ptr<IExpressionEvaluator> voExpressionEvaluator, std::shared_ptr<clsDataFields> voDataFields,
              const QString& vsExpressionValue, bool vbShowExpression);
    // The initial text, replaced by every text that evaluateExpressionValue accepts.
    QString getExpressionValue() const { return msExpressionValue; }
    void setExpressionValue(const QString& vsValue) { msExpressionValue = vsValue; }
    // The stored lists themselves; nullptr for a number outside the catalogue.
    std::shared_ptr<clsKeyValueList> getGroupsForSource(qint32 vlSourceIndex) const;
    std::shared_ptr<clsKeyValueList> getItemsForGroup(qint32 vlGroupIndex) const;
    // A new list at every call.
    std::shared_ptr<clsKeyValueList> getSources() const;
    // Keeps the text when the evaluator accepts it. Never raises.
    bool evaluateExpressionValue(const QString& vsValue);
    // Inserts the item's text into the editor; a function item's description goes to the
    // information box, which any other item empties. Failures are ignored.
    void itemSelected(qint32 vlSourceIndex, qint32 vlGroupIndex, qint32 vlItemKey);
    // Inserts the text of symbol button veSymbol (0 to 13); another number does nothing.
    void symbolSelected(qint32 veSymbol);

    void newOutputMessage(const std::shared_ptr<clsEventParser>& voEvent) override;

private:
    using Descriptions = clsKeyedCollection<std::shared_ptr<clsStringLongItem>>;

    void buildCatalogue();
    void buildSourceGroups();
    void buildGroupItems();
    void fillDataFieldGroups(clsKeyValueList& numeric, clsKeyValueList& date, clsKeyValueList& text,
                             clsKeyValueList& boolean);
    void buildFunctionDescriptions();
    void createParserHighlighter();

    // Declared first, so it goes last: the highlighter lets go of its box before.
    std::unique_ptr<IExpressionBuilderView> mfrmExpressionBuilder;
    std::shared_ptr<clsDataFields> moDataFields;
    std::shared_ptr<IExpressionEvaluator> moExpressionEvaluator;
    std::vector<std::shared_ptr<clsKeyValueList>> moSourceGroups;
    std::vector<std::shared_ptr<clsKeyValueList>> moGroupItems;
    std::shared_ptr<Descriptions> moFunctionDescriptions;
    LogStore moOutput;
    clsLog moOutputLog;
    std::shared_ptr<clsParserHighlighter> moParserHighlighter;
    std::unique_ptr<clsSyntaxHighlighter> moSyntaxHighlighter;
    QString msExpressionValue;
};
