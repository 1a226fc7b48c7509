#include "PaneTestSupport.h"
#include "clsDataFields.h"
#include "frmDataFieldsTree.h"

#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class DataFieldsPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        pane = std::make_unique<frmDataFieldsTree>();
        pane->resize(300, 400);
        pane->show();
    }

    void load(const QStringList& names)
    {
        auto fields = std::make_shared<clsDataFields>();
        for (const QString& name : names)
            ASSERT_TRUE(fields->add(name, 8, QString(), 10));
        pane->loadDataFields(fields);
        pane->tvTree()->expandAll();
    }

    // "text[key](children...)" from the top level down.
    QString shown() const
    {
        QStringList top;
        for (int i = 0; i < pane->tvTree()->topLevelItemCount(); ++i)
            top << shape(pane->tvTree()->topLevelItem(i));
        return top.join(QLatin1Char(','));
    }
    static QString shape(QTreeWidgetItem* entry)
    {
        QString out = entry->text(0);
        const QString key = entry->data(0, Qt::UserRole).toString();
        if (key != out)
            out += QLatin1Char('[') + key + QLatin1Char(']');
        if (entry->childCount() == 0)
            return out;
        QStringList children;
        for (int i = 0; i < entry->childCount(); ++i)
            children << shape(entry->child(i));
        return out + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }

    // Presses the left button on the entry with that key (or on empty space) and answers
    // the text the drag would carry; "<none>" for a drag without text.
    QString dragFrom(const QString& key)
    {
        QPoint at(5, pane->tvTree()->viewport()->height() - 2);
        for (QTreeWidgetItemIterator it(pane->tvTree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                at = pane->tvTree()->visualItemRect(*it).center();
        QTest::mousePress(pane->tvTree()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(pane->tvTree()->viewport(), Qt::LeftButton, {}, at);
        const auto data = pane->takeDragData();
        return data->hasText() ? data->text() : QStringLiteral("<none>");
    }

    std::unique_ptr<frmDataFieldsTree> pane;
};

TEST_F(DataFieldsPaneTest, DottedNamesNestAndTopLevelEntriesAreSorted)
{
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("t31"));
    load({"total", "client.name", "client.address", "Amount", "client.card.number"});
    EXPECT_EQ(shown(), QStringLiteral("Amount,client(name[client.name],address[client.address],"
                                      "card[client.card](number[client.card.number])),total"));
}

TEST_F(DataFieldsPaneTest, AFieldThatPrefixesAnotherSharesItsEntry)
{
    for (const QStringList& names : {QStringList{"client", "client.name"}, QStringList{"client.name", "client"}}) {
        load(names);
        EXPECT_EQ(shown(), QStringLiteral("client(name[client.name])"));
    }
}

TEST_F(DataFieldsPaneTest, DraggingALeafCarriesTheFullNameAndAGroupCarriesNothing)
{
    load({"total", "client.name", "client.address"});
    EXPECT_EQ(dragFrom(QStringLiteral("client.address")), QStringLiteral("client.address"));
    EXPECT_EQ(dragFrom(QStringLiteral("total")), QStringLiteral("total"));
    EXPECT_EQ(dragFrom(QStringLiteral("client")), QStringLiteral("<none>"));
    EXPECT_EQ(dragFrom(QString()), QStringLiteral("<none>"));
}

TEST_F(DataFieldsPaneTest, TheRememberedEntryServesOneDrag)
{
    load({"total"});
    dragFrom(QStringLiteral("total"));
    EXPECT_FALSE(pane->takeDragData()->hasText());
}

TEST_F(DataFieldsPaneTest, LoadingReplacesTheEntriesAndNoFieldsLeaveThePaneEmpty)
{
    load({"total"});
    load({});
    EXPECT_EQ(pane->tvTree()->topLevelItemCount(), 0);
    load({"total"});
    pane->loadDataFields(nullptr);
    EXPECT_EQ(pane->tvTree()->topLevelItemCount(), 0);
}

} // namespace
