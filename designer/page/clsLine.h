#pragma once

#include "KeyedStore.h"
#include "NoBehaviourObject.h"

#include <QString>
#include <QVarLengthArray>

#include <memory>

class IGeneralControl;
class IListenerLine;
class clsLines;

// One printed text row: an absolute top, a height, and the one font size and colour that
// all its leaf controls share. The row refers to its controls; the control tree owns them.
// When its last control leaves, the row tells its listener (the row list) that it is empty.
// The row list that holds it also hears of every control and geometry change, for its
// index.
class clsLine : public NoBehaviourObject, public std::enable_shared_from_this<clsLine> {
public:
    clsLine();
    ~clsLine() override;

    void init(float vsngValue, const QString& vsId);
    // False, with nothing changed, for a control already on the row and on any failure. The
    // first control of an empty row gives the row its font colour and size.
    bool addControl(const std::shared_ptr<IGeneralControl>& voControl);
    std::shared_ptr<IGeneralControl> item(qint32 vlPosition) const;
    std::shared_ptr<IGeneralControl> item(const QString& vsKey) const;
    // True when the control was on the row. A row left empty raises lineEmpty.
    bool removeControl(const QString& vsKey);
    std::shared_ptr<IGeneralControl> getControl(const QString& vsKey) const { return item(vsKey); }
    // Another control of the row: nullptr for fewer than two; the first unless it is voControl.
    std::shared_ptr<IGeneralControl> getControlDifferentOf(const std::shared_ptr<IGeneralControl>& voControl) const;
    qint32 getCount() const { return static_cast<qint32>(moControls.size()); }
    std::shared_ptr<IGeneralControl> getFirstControl() const { return moFirstControl; }
    qint32 getFontColor() const { return mlFontColor; }
    void setFontColor(qint32 vValue) { mlFontColor = vValue; }
    qint32 getFontSize() const { return mlFontSize; }
    void setFontSize(qint32 vValue) { mlFontSize = vValue; }
    QString getId() const { return msId; }
    std::shared_ptr<IGeneralControl> getItemWithKey(const QString& vsKey) const { return item(vsKey); }
    float getLinePosTop() const { return msngLinePosTop; }
    void setLinePosTop(float vsngValue);
    float getLineHeight() const { return msngLineHeight; }
    void setLineHeight(float vsngValue);
    // Not owned: a listener that is gone is not told.
    void addListenerLine(std::weak_ptr<IListenerLine> voListener) { moListener = std::move(voListener); }

    static constexpr qint32 ClassNumber = 19;

private:
    friend class clsLines;

    void dispatchEvent(qint32 vlEventType);

    // A row holds a few controls: a list searched by key (letter case ignored) costs far
    // less than a hashed collection for each of the thousands of rows of a template. Rows
    // mostly hold one or two, kept in the row without an allocation of their own.
    struct RowControl {
        // The list's type asks for a default, which a row never makes.
        CaseBlindKey key{QString()};
        std::shared_ptr<IGeneralControl> control;
    };
    using RowControls = QVarLengthArray<RowControl, 2>;
    RowControls::const_iterator find(const CaseBlindKey& voKey) const;

    QString msId;
    float msngLinePosTop = 0.0f;
    float msngLineHeight = 0.0f;
    qint32 mlFontSize = 0;
    qint32 mlFontColor = 0;
    RowControls moControls;
    std::shared_ptr<IGeneralControl> moFirstControl;
    std::weak_ptr<IListenerLine> moListener;
    // The row list that holds the row and indexes it (not owned): told of every control
    // and geometry change. nullptr while the row is in no list.
    clsLines* moIndex = nullptr;
    // Its place in that list: a row added later has a greater number.
    quint64 mlIndexOrder = 0;
};
