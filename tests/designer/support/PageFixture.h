#pragma once

#include "FixedCellMeasurer.h"
#include "IGeneralControl.h"
#include "NumberedLanguage.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsUtilities.h"

#include <gtest/gtest.h>

#include <memory>

// Every test gets fresh process-wide utilities (ids from 1, empty undo stores), the
// numbered language, and a page measured in fixed cells.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsUtilities::release();
        installNumberedLanguage();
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

    FixedCellMeasurer listener;
    std::shared_ptr<clsTemplatePage> page;
};
