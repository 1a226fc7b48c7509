#pragma once

#include <QString>

class LogBox;
class QTextEdit;
class clsExpressionBuilder;

// What the expression editor's model asks of its window: the model owns the view and
// feeds it; the view sends every user action back to the model it is given.
class IExpressionBuilderView {
public:
    static constexpr int symbolCount = 14;

    virtual ~IExpressionBuilderView() = default;

    // Not owned; nullptr once the model lets go.
    virtual void setExpressionBuilder(clsExpressionBuilder* voValue) = 0;
    virtual void setItemInfo(const QString& vsValue) = 0;
    // Replaces the editor's selection, or goes in at the caret; the caret ends after it.
    virtual void insertText(const QString& vsValue) = 0;
    virtual void loadSources() = 0;
    virtual QTextEdit* rtbEditor() const = 0;
    virtual LogBox* rtbOutput() const = 0;
    // Shows the view modally; returns when it closes.
    virtual void showModal() = 0;
    virtual void closeView() = 0;
};
