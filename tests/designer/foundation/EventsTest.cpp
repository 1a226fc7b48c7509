#include "IListenerLine.h"
#include "IListenerTemplatePage.h"
#include "INonContainer.h"
#include "NullGeneralControl.h"
#include "clsDelegateTemplatePage.h"
#include "clsEventControlPositioning.h"
#include "clsEventNonContainer.h"
#include "clsEventObjectBrowser.h"
#include "clsEventPage.h"
#include "clsEventTreeNode.h"
#include "clsEventVisualObject.h"
#include "clsPropertyLong.h"

#include <gtest/gtest.h>

namespace {
// The least a leaf control needs to be one: the three interfaces, answering nothing.
class FakeLeaf : public NullGeneralControl, public INonContainer {
public:
    qint32 getControlFamilyType() override { return FamilyLeaf; }
    QString getControlFullTypeAsString() override { return QStringLiteral("Label"); }
    QString getId() override { return QStringLiteral("D1"); }

    std::shared_ptr<IProperty> getTextJustification() override { return nullptr; }
    std::shared_ptr<IProperty> getLineBreak() override { return nullptr; }
    qint32 getType() override { return TypeLabel; }
    std::shared_ptr<IProperty> getValue() override { return nullptr; }
    QString getValueAsFormattedString() override { return {}; }
    void addListenerNonContainer(IListenerNonContainer*) override {}
    bool valueWillBeFullyDisplayed(qint16&) override { return false; }
    QString getVisualObjectCaption(bool) override { return {}; }
    QString getVisualObjectToolTip(bool) override { return {}; }
    void setVisualCaption(const QString&) override {}
};

class RecordingPageListener : public IListenerTemplatePage {
public:
    explicit RecordingPageListener(qint32 mask) : mask(mask) {}
    void controlCreated(const std::shared_ptr<IEvent>&) override { calls << QStringLiteral("created"); }
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override { calls << QStringLiteral("moved"); }
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>&) override { calls << QStringLiteral("snap"); }
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>&) override { calls << QStringLiteral("relative"); }
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>&) override { calls << QStringLiteral("text"); }
    qint32 getEventsHandled() override { return mask; }
    void setUnit(qint32) override {}
    qint32 mask;
    QStringList calls;
};

std::shared_ptr<IEvent> templateEvent(qint32 type)
{
    auto e = std::make_shared<clsEventTemplate>();
    e->init(type, nullptr);
    return e;
}

std::shared_ptr<IEvent> snapEvent()
{
    auto e = std::make_shared<clsEventControlPosition>();
    e->init(clsEventControlPosition::SnapToGrid);
    return e;
}
}

TEST(ControlEvents, PositioningAcceptsAfterInitAndKeepsTypeZero)
{
    const auto control = std::make_shared<FakeLeaf>();
    const auto property = std::make_shared<clsPropertyLong>();
    clsEventControlPositioning e;
    e.init(control, property, 2.5f);
    EXPECT_TRUE(e.getAcceptNewValue());
    EXPECT_EQ(e.getSource(), control);
    EXPECT_EQ(e.getProperty(), property);
    EXPECT_EQ(e.getNewValue(), 2.5f);
    e.setEventType(5);
    EXPECT_EQ(e.getEventType(), 0);
    e.setAcceptNewValue(false);
    EXPECT_FALSE(e.getAcceptNewValue());
}

TEST(ControlEvents, TextMeasuringRequestAnswersItsControl)
{
    const auto control = std::make_shared<FakeLeaf>();
    clsEventNonContainer e;
    e.init(clsEventNonContainer::TextDimensions, control);
    EXPECT_EQ(e.getEventType(), 2);
    EXPECT_EQ(e.getY(), 0);
    EXPECT_EQ(e.getSource(), std::static_pointer_cast<IObject>(control));
    e.setEventType(9);
    EXPECT_EQ(e.getEventType(), 2);
    e.setText(QStringLiteral("X"));
    e.setX(1.0f);
    e.setFontSize(1);
    EXPECT_EQ(e.getText(), QStringLiteral("X"));
    EXPECT_EQ(e.getX(), 1.0f);
    EXPECT_EQ(e.getFontSize(), 1);
}

TEST(TemplatePageEvents, DeliveryFollowsTheListenersMask)
{
    struct Case {
        qint32 mask;
        QStringList calls; // for types 1, 2 and 5 in that order
    };
    const Case cases[] = {
        {2, {QStringLiteral("text")}},
        {15, {QStringLiteral("relative"), QStringLiteral("text"), QStringLiteral("snap")}},
        {4, {QStringLiteral("snap")}},
        {1, {QStringLiteral("relative"), QStringLiteral("snap")}}, // 5 shares bit 0
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RecordingPageListener listener(c.mask);
        IListenerTemplatePage::deliver(&listener, templateEvent(1));
        IListenerTemplatePage::deliver(&listener, templateEvent(2));
        IListenerTemplatePage::deliver(&listener, snapEvent());
        EXPECT_EQ(listener.calls, c.calls);
    }
    RecordingPageListener all(-1);
    EXPECT_FALSE(IListenerTemplatePage::deliver(&all, templateEvent(3))); // no member for type 3
    EXPECT_FALSE(IListenerTemplatePage::deliver(nullptr, templateEvent(2)));
    EXPECT_FALSE(IListenerTemplatePage::wouldDeliver(nullptr, 1));
    EXPECT_TRUE(all.calls.isEmpty());
}

TEST(TemplatePageEvents, OnlyEventsOfTheRequestClassesReachTheirMembers)
{
    struct DerivedRequest : clsEventTemplate {};
    RecordingPageListener all(-1);
    auto foreign = std::make_shared<clsEventNonContainer>(); // type 2 too, of another class
    foreign->init(clsEventNonContainer::TextDimensions, std::make_shared<FakeLeaf>());
    EXPECT_FALSE(IListenerTemplatePage::deliver(&all, foreign));
    auto derived = std::make_shared<DerivedRequest>();
    derived->init(clsEventTemplate::RequestingTextDimensions, nullptr);
    EXPECT_TRUE(IListenerTemplatePage::deliver(&all, derived));
    EXPECT_EQ(all.calls, QStringList{QStringLiteral("text")});
}

TEST(TemplatePageEvents, RequestRecordDefaults)
{
    clsEventTemplate e;
    EXPECT_TRUE(e.getRoundValues());
    EXPECT_FALSE(e.getRoundValuesForCharacter());
    e.setRequestWasSatisfied(true);
    e.init(1, nullptr);
    EXPECT_FALSE(e.getRequestWasSatisfied());
    e.setRoundValues(0.5);
    EXPECT_TRUE(e.getRoundValues());
    e.setRoundValues(0);
    EXPECT_FALSE(e.getRoundValues());
    e.setRoundValuesForCharacter(-1);
    EXPECT_TRUE(e.getRoundValuesForCharacter());
    e.setEventType(2);
    EXPECT_EQ(e.getEventType(), 1);

    const auto control = std::make_shared<FakeLeaf>();
    clsEventControlPosition snap;
    snap.init(5);
    EXPECT_EQ(snap.getSource(), nullptr);
    snap.setControl(control);
    EXPECT_EQ(snap.getControl(), control);
    EXPECT_EQ(snap.getSource(), std::static_pointer_cast<IObject>(control));
    snap.setEventType(1);
    EXPECT_EQ(snap.getEventType(), 5);
}

TEST(TemplatePageEvents, TheDelegateMakesThePendingEventOfEachType)
{
    clsDelegateTemplatePage delegate;
    EXPECT_EQ(delegate.getBlockListenerTypes(), -1);
    for (qint32 type : {1, 2}) {
        auto e = std::dynamic_pointer_cast<clsEventTemplate>(delegate.addEvent(1, type));
        ASSERT_TRUE(e) << type;
        EXPECT_EQ(e->getEventType(), 0) << "left for the caller to fill";
    }
    for (qint32 type : {3, 4})
        EXPECT_TRUE(std::dynamic_pointer_cast<clsEventControlPositioning>(delegate.addEvent(1, type))) << type;
    EXPECT_FALSE(delegate.addEvent(1, 5));
    EXPECT_FALSE(delegate.addEvent(2, 1)) << "another listener type";
}

TEST(TemplatePageEvents, TheDelegateThrowsToEveryListenerThatTakesTheType)
{
    struct Case {
        qint32 eventType;
        const char* call;
    } cases[] = {{1, "relative"}, {2, "text"}, {3, "created"}, {4, "moved"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventType);
        RecordingPageListener all(15);
        RecordingPageListener textOnly(2);
        clsDelegateTemplatePage delegate;
        delegate.addListenerToTemplatePage(&all);
        delegate.addListenerToTemplatePage(nullptr);
        delegate.addListenerToTemplatePage(&textOnly);
        const auto pending = delegate.addEvent(1, c.eventType);
        delegate.throwEvent();
        EXPECT_EQ(all.calls, QStringList{QString::fromLatin1(c.call)});
        EXPECT_EQ(textOnly.calls.size(), (c.eventType & 2) ? 1 : 0);
        delegate.setBlockListenerTypes(0);
        delegate.throwEvent();
        EXPECT_EQ(all.calls.size(), 1) << "blocked";
        delegate.setBlockListenerTypes(1);
        delegate.throwEvent();
        EXPECT_EQ(all.calls.size(), 2) << "the same pending event again";
        delegate.addEvent(2, c.eventType);
        delegate.throwEvent();
        EXPECT_EQ(all.calls.size(), 2) << "nothing pending";
    }
}

TEST(TreeEvents, ANodeEventCarriesOnlyTheKey)
{
    clsEventTreeNode e;
    e.init(QStringLiteral("D7"));
    EXPECT_EQ(e.getSourceId(), QStringLiteral("D7"));
    EXPECT_EQ(e.getSource(), nullptr);
    IEvent& asEvent = e;
    EXPECT_EQ(asEvent.getSource(), nullptr);
    asEvent.setEventType(3);
    EXPECT_EQ(asEvent.getEventType(), 0);
}

namespace {
class RecordingLineListener : public IListenerLine {
public:
    void controlHasADifferentFontSize(const std::shared_ptr<clsEventLine>&) override { calls << QStringLiteral("font"); }
    void lineEmpty(const std::shared_ptr<clsEventLine>& e) override
    {
        calls << QStringLiteral("empty");
        source = e->getSource();
    }
    QStringList calls;
    std::shared_ptr<IObject> source;
};
}

TEST(TemplatePageEvents, LineEventsGoToTheMemberOfTheirType)
{
    RecordingLineListener listener;
    const auto row = std::make_shared<FakeLeaf>(); // any IObject stands for a row
    for (qint32 type : {1, 2, 3}) {
        auto e = std::make_shared<clsEventLine>();
        e->init(type, row);
        IListenerLine::deliver(&listener, e);
    }
    EXPECT_EQ(listener.calls, (QStringList{QStringLiteral("empty"), QStringLiteral("font")}));
    EXPECT_EQ(listener.source, row);
}

TEST(WindowEvents, AnswerFieldsLetTheActionGoAhead)
{
    clsEventObjectBrowser browser;
    browser.setCancelEvent(true);
    browser.init(QStringLiteral("D4"));
    EXPECT_FALSE(browser.getCancelEvent());
    EXPECT_EQ(browser.getSourceId(), QStringLiteral("D4"));
    EXPECT_EQ(browser.getSource(), nullptr);

    clsEventPage page;
    EXPECT_TRUE(page.getAcceptNewValue());
    page.setAcceptNewValue(false);
    page.init(nullptr, 40, 60, 2);
    EXPECT_TRUE(page.getAcceptNewValue());
    EXPECT_EQ(page.getNewWidth(), 40);
    EXPECT_EQ(page.getNewHeight(), 60);
    EXPECT_EQ(page.getDocumentType(), 2);

    clsEventVisualObject moved;
    moved.init(QStringLiteral("D7"), QString());
    EXPECT_EQ(moved.getSourceId(), QStringLiteral("D7"));
    EXPECT_TRUE(moved.getSourceParentId().isEmpty());

    for (IEvent* e : std::initializer_list<IEvent*>{&browser, &page, &moved}) {
        e->setEventType(3);
        EXPECT_EQ(e->getEventType(), 0);
    }
}
