#pragma once

#include "clsKeyValueList.h"
#include "clsMultiLanguageSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Language texts whose text of id n reads "t<n>", so what a user would read shows its id.
inline std::shared_ptr<clsKeyValueList> numberedTexts(int count = 130)
{
    auto texts = std::make_shared<clsKeyValueList>();
    for (int i = 0; i < count; ++i)
        texts->add(QString(), QStringLiteral("t%1").arg(i));
    return texts;
}

// Installs a process-wide language object with those texts; the test releases it.
inline void installNumberedLanguage(int count = 130)
{
    auto language = std::make_shared<clsMultiLanguageSupport>();
    language->setLanguageStringsForLanguageId(QStringLiteral("pt"), numberedTexts(count));
    clsMultiLanguageSupport::installProcessWide(language);
}

// Every test gets the numbered language for its run.
class NumberedLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { installNumberedLanguage(); }
    void TearDown() override { clsMultiLanguageSupport::releaseProcessWide(); }
};
