#include "IListenerProperty.h"
#include "IListenerPropertiesPage.h"
#include "Notifier.h"
#include "PaneSizeEvent.h"
#include "PaneTestSupport.h"
#include "ValueListCombo.h"
#include "clsEventProperty.h"
#include "frmPropertiesPage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// The page viewer as the pane sees it: it records the events, may refuse a change or
// replace the new value.
class FakeViewer : public IListenerProperty {
public:
    void valueBeforeChange(const std::shared_ptr<clsEventProperty>& voEvent) override
    {
        record(voEvent);
        if (refuse)
            voEvent->setAcceptNewValue(false);
        if (replaceWith)
            voEvent->setNewValue(*replaceWith);
        if (alsoChange)
            alsoChange();
    }
    void editExpressionValue(const std::shared_ptr<clsEventProperty>& voEvent) override { record(voEvent); }

    struct Seen {
        qint32 type;
        QString propertyId;
        QString objectId;
        Variant value;
    };
    QList<Seen> seen;
    bool refuse = false;
    std::optional<Variant> replaceWith;
    // What the layout changes beside the edited property (a row fitted to a new font size).
    std::function<void()> alsoChange;

private:
    void record(const std::shared_ptr<clsEventProperty>& e)
    {
        const auto property = std::dynamic_pointer_cast<IProperty>(e->getSource());
        seen.append({e->getEventType(), property ? property->getId() : QString(), e->getObjectId(), e->getNewValue()});
    }
};

class NameListener : public IListenerPropertiesPage {
public:
    void nameChanged(const QString& vsName) override { names << vsName; }
    QStringList names;
};

// Collects the size requests the pane posts to its parent.
class SizeRequests : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == PaneSizeEvent::eventType())
            widths << static_cast<PaneSizeEvent*>(event)->getLastAcceptedWidth();
        return false;
    }
    QList<qint32> widths;
};

class PropertiesPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        host = std::make_unique<QWidget>();
        host->installEventFilter(&sizes);
        pane = new frmPropertiesPage(host.get());
        pane->addListenerProperty(&viewer);
        pane->addListenerPropertiesPage(&names);
        host->resize(400, 900);
        pane->resize(400, 900);
        host->show();
        label = makeControl(QStringLiteral("L1"), false, QStringLiteral("lblTotal"));
        label->getPosTop()->setValue(Variant(3.0f), true);
        label->getPosLeft()->setValue(Variant(2.0f), true);
    }

    void showLabel() { pane->showTheseProperties(label->getId(), properties = label->getProperties(3)); }
    QTableWidget* grid() const { return pane->msfgGrid(); }
    std::shared_ptr<IProperty> entryOfRow(int row) const
    {
        const int position = grid()->item(row, 0)->data(Qt::UserRole).toInt();
        return std::dynamic_pointer_cast<IProperty>(properties->item(position));
    }
    int rowOf(const QString& id) const
    {
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (entryOfRow(r)->getId() == id)
                return r;
        ADD_FAILURE() << "no row for " << id.toStdString();
        return -1;
    }
    QString cell(const QString& id) const { return grid()->item(rowOf(id), 1)->text(); }
    void clickRow(int row, int column = 1)
    {
        grid()->scrollToItem(grid()->item(row, column));
        const QRect rect = grid()->visualRect(grid()->model()->index(row, column));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void click(const QString& id, int column = 1) { clickRow(rowOf(id), column); }
    void typeAndEnter(const QString& text)
    {
        ASSERT_TRUE(pane->txtEditValue()->isVisible());
        pane->txtEditValue()->selectAll();
        QTest::keyClicks(pane->txtEditValue(), text);
        QTest::keyClick(pane->txtEditValue(), Qt::Key_Return);
    }
    void choose(qint32 kind, const QString& text)
    {
        ValueListCombo* list = pane->valueList(kind);
        ASSERT_TRUE(list->isVisible());
        const int index = list->findText(text);
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    ScopedRecordingNotifier notifier;
    FakeViewer viewer;
    NameListener names;
    SizeRequests sizes;
    std::unique_ptr<QWidget> host;
    frmPropertiesPage* pane = nullptr;
    std::shared_ptr<IGeneralControl> label;
    std::shared_ptr<clsObjectList> properties;
};

TEST_F(PropertiesPaneTest, ShowsOneRowPerPropertySortedByCaption)
{
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("t30"));
    EXPECT_EQ(pane->tabMain()->tabText(0), QStringLiteral("Properties"));
    showLabel();
    ASSERT_EQ(grid()->rowCount(), properties->getCount());
    QStringList captions;
    for (int r = 0; r < grid()->rowCount(); ++r) {
        captions << grid()->item(r, 0)->text();
        EXPECT_EQ(entryOfRow(r)->getIdToDisplay(), captions.last());
    }
    QStringList sorted = captions;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(captions, sorted);
    EXPECT_EQ(cell(QStringLiteral("name")), QStringLiteral("lblTotal"));
    EXPECT_EQ(cell(QStringLiteral("fontColor")), QStringLiteral("Black"));
    EXPECT_EQ(cell(QStringLiteral("height")), QString()); // no value, no message
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_EQ(pane->getModel().getStateCurrent(), clsPropertiesPage::StateShown);
    EXPECT_TRUE(grid()->isEnabled());
}

TEST_F(PropertiesPaneTest, EnterStoresTheValueThePageViewerLeftInTheEvent)
{
    showLabel();
    viewer.replaceWith = Variant(7.0f); // the position the control took
    click(QStringLiteral("posTop"));
    EXPECT_EQ(pane->txtEditValue()->text(), QStringLiteral("3"));
    typeAndEnter(QStringLiteral("5"));
    ASSERT_EQ(viewer.seen.size(), 1);
    EXPECT_EQ(viewer.seen[0].type, 1);
    EXPECT_EQ(viewer.seen[0].propertyId, QStringLiteral("posTop"));
    EXPECT_EQ(viewer.seen[0].objectId, QStringLiteral("L1"));
    EXPECT_EQ(viewer.seen[0].value.toString(), QStringLiteral("5"));
    EXPECT_EQ(label->getPosTop()->getValue().toSingle(), 7.0f);
    EXPECT_EQ(cell(QStringLiteral("posTop")), QStringLiteral("7"));
    EXPECT_FALSE(pane->txtEditValue()->isVisible());
    EXPECT_TRUE(names.names.isEmpty());
}

// The text box shows a Single to seven digits. Committed as shown, a position of 41
// columns in inches would come back a little beyond them and snap to the next column:
// an untouched text commits the value it was opened with.
TEST_F(PropertiesPaneTest, AnUntouchedTextCommitsTheValueItShows)
{
    const float exact = 41.0f / 12.0f;
    label->getPosLeft()->setValue(Variant(exact), true);
    showLabel();
    click(QStringLiteral("posLeft"));
    ASSERT_EQ(pane->txtEditValue()->text(), QStringLiteral("3.416667"));
    QTest::keyClick(pane->txtEditValue(), Qt::Key_Return);
    click(QStringLiteral("posLeft"));
    click(QStringLiteral("posTop")); // leaving the cell commits too
    ASSERT_EQ(viewer.seen.size(), 2);
    for (const auto& seen : viewer.seen)
        EXPECT_EQ(seen.value.toSingle(), exact);
    EXPECT_EQ(label->getPosLeft()->getValue().toSingle(), exact);
    EXPECT_EQ(cell(QStringLiteral("posLeft")), QStringLiteral("3.416667"));

    typeAndEnter(QStringLiteral("3"));
    ASSERT_EQ(viewer.seen.size(), 3);
    EXPECT_EQ(viewer.seen[2].value.toString(), QStringLiteral("3")) << "a typed text goes as typed";
}

TEST_F(PropertiesPaneTest, ChoosingRedStoresItsNumberAndShowsItsText)
{
    showLabel();
    click(QStringLiteral("fontColor"));
    choose(2, QStringLiteral("Red"));
    EXPECT_EQ(label->getFontColor()->getValue().toLong(), 255);
    EXPECT_EQ(cell(QStringLiteral("fontColor")), QStringLiteral("Red"));
    ASSERT_EQ(viewer.seen.size(), 1);
    EXPECT_EQ(viewer.seen[0].value.toLong(), 255);
}

TEST_F(PropertiesPaneTest, AStoredChangeShowsWhatTheLayoutChangedInOtherRows)
{
    showLabel();
    viewer.alsoChange = [this] {
        label->getHeight()->setValue(Variant(2.0f), true);
        label->getPosTop()->setValue(Variant(4.0f), true);
    };
    click(QStringLiteral("fontSize"));
    choose(4, QStringLiteral("Big"));
    EXPECT_EQ(cell(QStringLiteral("fontSize")), QStringLiteral("Big"));
    EXPECT_EQ(cell(QStringLiteral("height")), QStringLiteral("2"));
    EXPECT_EQ(cell(QStringLiteral("posTop")), QStringLiteral("4"));
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(PropertiesPaneTest, ARefusedChangeLeavesPropertyAndCellAndClosesTheEditor)
{
    showLabel();
    viewer.refuse = true;
    click(QStringLiteral("fontColor"));
    choose(2, QStringLiteral("Red"));
    EXPECT_EQ(label->getFontColor()->getValue().toLong(), 0);
    EXPECT_EQ(cell(QStringLiteral("fontColor")), QStringLiteral("Black"));
    EXPECT_FALSE(pane->valueList(2)->isVisible());
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(PropertiesPaneTest, RenamingRaisesNameChangedAndOtherRowsRaiseNothing)
{
    showLabel();
    click(QStringLiteral("name"));
    typeAndEnter(QStringLiteral("lblSum"));
    EXPECT_EQ(names.names, QStringList{"lblSum"});
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("lblSum"));
    click(QStringLiteral("posLeft"));
    typeAndEnter(QStringLiteral("4"));
    EXPECT_EQ(names.names, QStringList{"lblSum"});
}

TEST_F(PropertiesPaneTest, WithoutAListenerACommitStoresTheValueUnchanged)
{
    pane->addListenerProperty(nullptr);
    showLabel();
    click(QStringLiteral("posLeft"));
    typeAndEnter(QStringLiteral("6"));
    EXPECT_EQ(label->getPosLeft()->getValue().toSingle(), 6.0f);
    EXPECT_EQ(cell(QStringLiteral("posLeft")), QStringLiteral("6"));
}

TEST_F(PropertiesPaneTest, AValueThePropertyRejectsLeavesTheCell)
{
    showLabel();
    click(QStringLiteral("posLeft"));
    typeAndEnter(QStringLiteral("1e40")); // beyond a Single
    EXPECT_EQ(cell(QStringLiteral("posLeft")), QStringLiteral("2"));
    EXPECT_EQ(label->getPosLeft()->getValue().toSingle(), 2.0f);
    EXPECT_TRUE(notifier->shown.isEmpty());
}

TEST_F(PropertiesPaneTest, ATextThatIsNoValueOfThePropertysKindIsRefused)
{
    showLabel();
    for (const char* typed : {"abc", "12abc", " "}) {
        click(QStringLiteral("posLeft"));
        typeAndEnter(QString::fromLatin1(typed));
        EXPECT_EQ(label->getPosLeft()->getValue().toSingle(), 2.0f) << typed;
        EXPECT_EQ(cell(QStringLiteral("posLeft")), QStringLiteral("2")) << typed;
        EXPECT_FALSE(pane->txtEditValue()->isVisible()) << typed;
    }
    EXPECT_TRUE(viewer.seen.isEmpty()) << "the page viewer never moves the control for it";
    EXPECT_TRUE(notifier->shown.isEmpty());
    click(QStringLiteral("name"));
    typeAndEnter(QStringLiteral("abc"));
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("abc")) << "any text is a text";
}

TEST_F(PropertiesPaneTest, ATextATemplateFileCannotHoldIsRefused)
{
    showLabel();
    const QString refused[] = {QStringLiteral("ab\x01"), QStringLiteral("a") + QChar(char16_t(0xD800)),
                               QStringLiteral("a\uFFFF")};
    for (const QString& typed : refused) {
        click(QStringLiteral("name"));
        // Pasted: typing makes no control character.
        pane->txtEditValue()->setText(typed);
        QTest::keyClick(pane->txtEditValue(), Qt::Key_Return);
        EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("lblTotal")) << typed.toStdString();
        EXPECT_EQ(cell(QStringLiteral("name")), QStringLiteral("lblTotal"));
    }
    EXPECT_TRUE(viewer.seen.isEmpty()) << "no listener hears of it";
    click(QStringLiteral("name"));
    pane->txtEditValue()->setText(QStringLiteral("Pre\u00e7o \U0001F600"));
    QTest::keyClick(pane->txtEditValue(), Qt::Key_Return);
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("Pre\u00e7o \U0001F600"));
}

struct LockCase {
    const char* id;
    QWidget* (*editor)(frmPropertiesPage&); // nullptr: no editor
    bool button;
};

QWidget* textBox(frmPropertiesPage& p) { return p.txtEditValue(); }
QWidget* sizeList(frmPropertiesPage& p) { return p.valueList(4); }

class Locks : public PropertiesPaneTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, DecideTheEditorAndTheExpressionButton)
{
    const LockCase& c = GetParam();
    showLabel();
    click(QString::fromLatin1(c.id));
    QWidget* expected = c.editor ? c.editor(*pane) : nullptr;
    EXPECT_EQ(pane->getEditorCurrent(), expected);
    if (expected) {
        EXPECT_TRUE(expected->isVisible());
    }
    EXPECT_EQ(pane->cmdEditorExpression()->isVisible(), c.button);
}

INSTANTIATE_TEST_SUITE_P(Properties, Locks,
                         ::testing::Values(LockCase{"name", textBox, false}, LockCase{"visible", nullptr, true},
                                           LockCase{"fontSize", sizeList, false}, LockCase{"Id", nullptr, false},
                                           LockCase{"fontColor", [](frmPropertiesPage& p) -> QWidget* {
                                                        return p.valueList(2);
                                                    },
                                                    true}));

TEST_F(PropertiesPaneTest, TheExpressionButtonAsksForTheExpressionEditor)
{
    showLabel();
    click(QStringLiteral("visible"));
    QTest::mouseClick(pane->cmdEditorExpression(), Qt::LeftButton);
    ASSERT_EQ(viewer.seen.size(), 1);
    EXPECT_EQ(viewer.seen[0].type, 2);
    EXPECT_EQ(viewer.seen[0].propertyId, QStringLiteral("visible"));
    EXPECT_EQ(viewer.seen[0].value.toLong(), 0);
}

TEST_F(PropertiesPaneTest, TheValueListsHoldTheirFixedEntries)
{
    const auto entries = [&](qint32 kind) {
        QStringList out;
        ValueListCombo* list = pane->valueList(kind);
        for (int i = 0; i < list->count(); ++i)
            out << list->getList(i) + QLatin1Char('=') + QString::number(list->getItemData(i));
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(entries(2), QStringLiteral("Black=0 Red=255"));
    EXPECT_EQ(entries(3), QStringLiteral("Courier New=1"));
    EXPECT_EQ(entries(4), QStringLiteral("Small=0 Medium=1 Big=2"));
    EXPECT_EQ(entries(5), QStringLiteral("True=-1 False=0"));
    EXPECT_EQ(entries(6), QStringLiteral("Left=0 Center=1 Right=2"));

    showLabel();
    click(QStringLiteral("fontSize"));
    choose(4, QStringLiteral("Big"));
    EXPECT_EQ(label->getFontSize()->getValue().toLong(), 2);
}

TEST_F(PropertiesPaneTest, UncommittedTextIsDroppedByAnotherControlOrByClickingTheCaption)
{
    showLabel();
    click(QStringLiteral("name"));
    pane->txtEditValue()->setText(QStringLiteral("typed"));
    click(QStringLiteral("name"), 0);
    EXPECT_EQ(pane->txtEditValue()->text(), QStringLiteral("lblTotal"));
    EXPECT_TRUE(pane->txtEditValue()->isVisible());

    pane->txtEditValue()->setText(QStringLiteral("typed"));
    auto other = makeControl(QStringLiteral("L2"), false, QStringLiteral("lblOther"));
    pane->showTheseProperties(QStringLiteral("L2"), other->getProperties(3));
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("lblTotal"));
    EXPECT_TRUE(viewer.seen.isEmpty());
    EXPECT_FALSE(pane->txtEditValue()->isVisible());
}

TEST_F(PropertiesPaneTest, MovingTheFocusAwayNeitherCommitsNorDropsTheEdit)
{
    auto* elsewhere = new QLineEdit(host.get());
    elsewhere->show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    showLabel();
    click(QStringLiteral("name"));
    ASSERT_TRUE(pane->txtEditValue()->hasFocus());
    pane->txtEditValue()->setText(QStringLiteral("typed"));
    elsewhere->setFocus();
    ASSERT_FALSE(pane->txtEditValue()->hasFocus());
    EXPECT_TRUE(viewer.seen.isEmpty());
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("lblTotal"));
    EXPECT_TRUE(pane->txtEditValue()->isVisible());
    EXPECT_EQ(pane->txtEditValue()->text(), QStringLiteral("typed"));

    pane->txtEditValue()->setFocus();
    QTest::keyClick(pane->txtEditValue(), Qt::Key_Return);
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("typed"));
    EXPECT_EQ(names.names, QStringList{QStringLiteral("typed")});
}

// The pane's editor closes under the focus: the focus stays with the pane rather than go
// on to whatever follows it in the window, which in the designer is the editor window, and
// the editor window would then come in front of the preview.
TEST_F(PropertiesPaneTest, ACommitLeavesTheFocusWithThePane)
{
    struct Case {
        const char* name;
        const char* property;
        std::function<void()> commit;
    };
    const Case cases[] = {
        {"Enter in the text box", "name", [this] { QTest::keyClick(pane->txtEditValue(), Qt::Key_Return); }},
        {"a choice in a value list", "fontColor", [this] { choose(2, QStringLiteral("Red")); }},
    };
    auto* elsewhere = new QLineEdit(host.get());
    elsewhere->show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showLabel();
        click(QString::fromLatin1(c.property));
        ASSERT_NE(pane->getEditorCurrent(), nullptr);
        ASSERT_TRUE(pane->getEditorCurrent()->hasFocus());
        c.commit();
        EXPECT_EQ(pane->getEditorCurrent(), nullptr);
        EXPECT_FALSE(elsewhere->hasFocus());
        EXPECT_TRUE(pane->hasFocus());
    }
}

TEST_F(PropertiesPaneTest, ChoosingAnotherRowCommitsTheOpenEditor)
{
    showLabel();
    click(QStringLiteral("posLeft"));
    pane->txtEditValue()->setText(QStringLiteral("8"));
    click(QStringLiteral("name"));
    EXPECT_EQ(label->getPosLeft()->getValue().toSingle(), 8.0f);
    EXPECT_EQ(cell(QStringLiteral("posLeft")), QStringLiteral("8"));
}

TEST_F(PropertiesPaneTest, ScrollingCommitsAndClosesTheEditor)
{
    pane->resize(400, 120);
    showLabel();
    ASSERT_GT(grid()->verticalScrollBar()->maximum(), 0);
    click(QStringLiteral("name"));
    ASSERT_EQ(pane->getEditorCurrent(), pane->txtEditValue());
    pane->txtEditValue()->setText(QStringLiteral("lblSum"));
    QScrollBar* bar = grid()->verticalScrollBar();
    bar->setValue(bar->value() == bar->maximum() ? bar->value() - 1 : bar->value() + 1);
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("lblSum"));
    EXPECT_EQ(pane->getEditorCurrent(), nullptr);
    EXPECT_FALSE(pane->txtEditValue()->isVisible());
    EXPECT_FALSE(pane->cmdEditorExpression()->isVisible());
}

TEST_F(PropertiesPaneTest, ARowShownOnlyInPartOpensAnEditorThatStays)
{
    showLabel();
    const int row = rowOf(QStringLiteral("name"));
    ASSERT_GT(row, 0);
    // Cut the viewport through the middle of the name row.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QRect rect = grid()->visualRect(grid()->model()->index(row, 1));
        const int delta = rect.top() + rect.height() / 2 - grid()->viewport()->height();
        if (delta == 0)
            break;
        pane->resize(400, pane->height() + delta);
        QCoreApplication::processEvents();
    }
    const QRect partial = grid()->visualRect(grid()->model()->index(row, 1));
    ASSERT_EQ(grid()->verticalScrollBar()->value(), 0);
    ASSERT_GT(partial.bottom(), grid()->viewport()->height()) << "the row is cut by the grid's edge";

    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(partial.center().x(), partial.top() + 2));
    // Longer than the grid waits before it brings a pressed row into view.
    QTest::qWait(QApplication::doubleClickInterval() + 300);

    ASSERT_EQ(pane->getEditorCurrent(), pane->txtEditValue());
    EXPECT_TRUE(pane->txtEditValue()->isVisible());
    const QRect shown = grid()->visualRect(grid()->model()->index(row, 1));
    const QRect rowInPane(grid()->viewport()->mapTo(pane, shown.topLeft()), shown.size());
    EXPECT_TRUE(rowInPane.contains(pane->txtEditValue()->geometry().center())) << "the editor stands over its row";
    typeAndEnter(QStringLiteral("lblSum"));
    EXPECT_EQ(label->getName()->getValue().toString(), QStringLiteral("lblSum"));
}

TEST_F(PropertiesPaneTest, NoListClearsTheGridAndClicksAreIgnored)
{
    showLabel();
    pane->showTheseProperties(QString(), nullptr);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_EQ(pane->getModel().getStateCurrent(), clsPropertiesPage::StateNotReady);
    EXPECT_EQ(pane->getModel().getObjectId(), QString());
    EXPECT_EQ(pane->getModel().getProperty(0), nullptr);
}

TEST_F(PropertiesPaneTest, TheSameControlKeepsItsRowOrderAndAnotherRebuildsIt)
{
    showLabel();
    const auto first = entryOfRow(0);
    first->setIdToDisplay(QStringLiteral("zzz"));
    pane->showTheseProperties(label->getId(), properties);
    EXPECT_EQ(grid()->item(0, 0)->text(), QStringLiteral("zzz"));
    pane->showTheseProperties(QStringLiteral("L9"), properties);
    EXPECT_EQ(grid()->item(grid()->rowCount() - 1, 0)->text(), QStringLiteral("zzz"));
}

TEST_F(PropertiesPaneTest, AnEntryThatIsNoPropertyIsReportedAndTheRestShown)
{
    auto list = std::make_shared<clsObjectList>();
    list->add(std::dynamic_pointer_cast<IObject>(label->getName()));
    list->add(std::make_shared<clsTree>());
    pane->showTheseProperties(QStringLiteral("L1"), list);
    ASSERT_FALSE(notifier->shown.isEmpty());
    const auto& message = notifier->shown.first();
    EXPECT_EQ(message.text, QStringLiteral("frmProperties\r\n424\r\nfrmPropertiesPage"));
    EXPECT_EQ(message.icon, Notifier::Icon::Critical);
    EXPECT_EQ(message.title, QStringLiteral("t28"));
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->item(0, 1)->text(), QStringLiteral("lblTotal"));
}

TEST_F(PropertiesPaneTest, NarrowingAsksTheHostForTheLastAcceptedWidth)
{
    showLabel();
    pane->resize(500, 600);
    const int valueColumn = grid()->columnWidth(1);
    EXPECT_EQ(valueColumn, qRound((grid()->width() * 15.0 - qRound(grid()->columnWidth(0) * 15.0) - 350) / 15.0));
    pane->resize(grid()->columnWidth(0) + 30, 600);
    QCoreApplication::sendPostedEvents(host.get());
    ASSERT_EQ(sizes.widths.size(), 1);
    EXPECT_EQ(sizes.widths[0], 500 * 15);
    EXPECT_EQ(grid()->columnWidth(1), valueColumn);
    pane->resize(600, 600);
    EXPECT_GT(grid()->columnWidth(1), valueColumn);
}

// The caption cell of a row as the grid draws it, up to a width.
QImage drawnCaption(QTableWidget* grid, int row, int width)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    return grid->viewport()->grab(QRect(cell.left(), cell.top(), width, cell.height())).toImage();
}

// A language whose every text is the same word, long or short.
void installTextsOf(const QString& word)
{
    auto texts = std::make_shared<clsKeyValueList>();
    for (int i = 0; i < 130; ++i)
        texts->add(QString(), word.left(1 + i % word.size()));
    auto language = std::make_shared<clsMultiLanguageSupport>();
    language->setLanguageStringsForLanguageId(QStringLiteral("pt"), texts);
    clsMultiLanguageSupport::installProcessWide(language);
}

TEST_F(PropertiesPaneTest, EveryCaptionShowsWholeAsInAColumnWideEnough)
{
    // The fixture's captions ("t5", "t25"), then wide and narrow letters.
    for (const QString& word : {QString(), QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), QStringLiteral("PodeMudarPosição il")}) {
        if (!word.isEmpty())
            installTextsOf(word);
        label = makeControl(QStringLiteral("L%1").arg(word.size()), false, QStringLiteral("lblTotal"));
        showLabel();
        const int width = grid()->columnWidth(0);
        QList<QImage> drawn;
        for (int r = 0; r < grid()->rowCount(); ++r)
            drawn << drawnCaption(grid(), r, width - 1); // the grid line at the edge left out
        grid()->setColumnWidth(0, width + 300);
        for (int r = 0; r < grid()->rowCount(); ++r)
            EXPECT_TRUE(drawnCaption(grid(), r, width - 1) == drawn[r]) << "cut: " << grid()->item(r, 0)->text().toStdString();
    }
}

TEST_F(PropertiesPaneTest, RowsAreAsHighAsALineOfTheirText)
{
    showLabel();
    const int line = QFontMetrics(grid()->font()).height();
    for (int r = 0; r < grid()->rowCount(); ++r) {
        EXPECT_GE(grid()->rowHeight(r), line);
        EXPECT_LE(grid()->rowHeight(r), line + line / 2);
    }
    clickRow(rowOf(QStringLiteral("name")));
    EXPECT_LE(pane->txtEditValue()->height(), grid()->rowHeight(0)) << "the editor stays in its row";
}

TEST_F(PropertiesPaneTest, TheUserDragsTheCaptionColumnsEdgeAndTheWidthStays)
{
    showLabel();
    const int before = grid()->columnWidth(0);
    const int valueBefore = grid()->columnWidth(1);
    const int y = grid()->visualRect(grid()->model()->index(1, 0)).center().y();
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, QPoint(before, y));
    QTest::mouseMove(grid()->viewport(), QPoint(before + 40, y));
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, QPoint(before + 40, y));
    EXPECT_EQ(grid()->columnWidth(0), before + 40);
    EXPECT_NEAR(grid()->columnWidth(1), valueBefore - 40, 1);
    EXPECT_EQ(grid()->currentRow(), 0) << "the press on the edge selects nothing";

    label = makeControl(QStringLiteral("L2"), false, QStringLiteral("other"));
    showLabel();
    EXPECT_EQ(grid()->columnWidth(0), before + 40);
}

} // namespace
