#pragma once

#include "ControlValues.h"
#include "IListenerTemplatePage.h"
#include "clsKeyValueList.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// A measurer of fixed cells: at font size 0 an "X" is 1 by 1, at 1 and 2 it is 2 by 2; a
// text is as wide as its characters. It leaves page coordinates to the page unless told.
class FixedCellListener : public IListenerTemplatePage {
public:
    explicit FixedCellListener(qint32 mask = 15) : mask(mask) {}

    void controlCreated(const std::shared_ptr<IEvent>&) override {}
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override {}
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>&) override { ++snapRequests; }
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>&) override { ++positionRequests; }
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override
    {
        ++textRequests;
        const float cell = voEvent->getFontSize() == 0 ? 1.0f : 2.0f;
        voEvent->setX(cell * static_cast<float>(voEvent->getText().size()));
        voEvent->setY(cell);
        voEvent->setCharacterWidth(cell);
        voEvent->setCharacterHeight(cell);
        voEvent->setRequestWasSatisfied(true);
    }
    qint32 getEventsHandled() override { return mask; }
    void setUnit(qint32) override {}

    qint32 mask;
    int positionRequests = 0;
    int textRequests = 0;
    int snapRequests = 0;
};

// Every test gets fresh process-wide utilities (ids from 1, empty undo stores), a language
// whose text n is "t<n>", and a page measured by a fixed-cell listener.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsUtilities::release();
        auto texts = std::make_shared<clsKeyValueList>();
        for (int i = 0; i < 130; ++i)
            texts->add(QString(), QStringLiteral("t%1").arg(i));
        auto language = std::make_shared<clsMultiLanguageSupport>();
        language->setLanguageStringsForLanguageId(QStringLiteral("pt"), texts);
        clsMultiLanguageSupport::installProcessWide(language);
        page = std::make_shared<clsTemplatePage>();
        page->addListenerTemplate(&listener);
    }
    void TearDown() override
    {
        page.reset();
        clsMultiLanguageSupport::releaseProcessWide();
        clsUtilities::release();
    }

    std::shared_ptr<IGeneralControl> root() { return page->CreateContainer(0, 0, 0, QString()); }
    std::shared_ptr<IGeneralControl> section(float top, qint32 type = 0)
    {
        return page->CreateContainer(0, top, type, QString());
    }
    std::shared_ptr<IGeneralControl> leaf(float left, float top, qint32 type = 1, float height = 1, float width = 3,
                                          const QString& field = QString())
    {
        bool raise = false;
        return page->createNonContainer(left, top, height, width, type, field, raise);
    }

    FixedCellListener listener;
    std::shared_ptr<clsTemplatePage> page;
};

inline float topOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::top(c); }
inline float leftOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::left(c); }
inline float heightOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::height(c); }
inline float widthOf(const std::shared_ptr<IGeneralControl>& c) { return ControlValues::width(c); }
inline void setRect(const std::shared_ptr<IGeneralControl>& c, float left, float top, float height, float width)
{
    ControlValues::put(c->getPosLeft(), left);
    ControlValues::put(c->getPosTop(), top);
    ControlValues::put(c->getHeight(), height);
    ControlValues::put(c->getWidth(), width);
}
