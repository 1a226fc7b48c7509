#include "ControlValues.h"
#include "DataFieldsFile.h"
#include "HostTexts.h"
#include "SampleRegionalSettings.h"
#include "IContainer.h"
#include "INonContainer.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsExpressionsEvaluator.h"
#include "clsIPage.h"
#include "clsKeyValueList.h"
#include "clsMultiLanguageSupport.h"
#include "clsStringList.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "clsUtilities.h"
#include "frmListener.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace ControlValues;

namespace {

const QString data = QStringLiteral(POS_HOST_DATA);

QString sampleOf(const QString& language)
{
    return QDir(data).filePath(QStringLiteral("sample-ticket-%1.tpl").arg(language));
}
QString fieldsOf(const QString& language)
{
    return QDir(data).filePath(QStringLiteral("sample-ticket-fields-%1.json").arg(language));
}

class SampleTicket : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsUtilities::release();
        clsMultiLanguageSupport::installProcessWide(std::make_shared<clsMultiLanguageSupport>());
    }
    void TearDown() override
    {
        clsMultiLanguageSupport::releaseProcessWide();
        clsUtilities::release();
    }

    std::shared_ptr<clsTemplatePage> read(const QString& path)
    {
        clsTemplateParser reader;
        reader.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
        return reader.parse(path, false, &measurer, 0);
    }

    frmListener measurer;
};

// Every control of the page by type, sections and leaves apart.
struct Census {
    QList<qint32> sections;
    QList<qint32> leaves;
    QStringList aggregations; // the value expressions of the aggregation boxes
};

Census censusOf(const std::shared_ptr<clsTemplatePage>& page)
{
    Census census;
    const auto tree = page->getControls();
    for (qint32 i = 1; i <= tree->getCount(); ++i) {
        const auto c = control(tree->item(i)->getData());
        if (const auto s = section(c)) {
            census.sections << s->getType();
        } else if (const auto l = leaf(c)) {
            census.leaves << l->getType();
            if (l->getType() == INonContainer::TypeAggregationDataTextBox)
                census.aggregations << page->getExpressions()->item(c->getProperty(QStringLiteral("value"))->getExpressionId())->getValue();
        }
    }
    return census;
}

TEST_F(SampleTicket, TheShippedTemplatesReadBackAsASalesTicket)
{
    for (const QString& language : HostTexts::languages()) {
        SCOPED_TRACE(language.toStdString());
        const auto page = read(sampleOf(language));
        ASSERT_TRUE(page);
        clsIPage positioning;
        const auto root = control(page->getControls()->getRootNode()->getData());
        QString infractor;
        EXPECT_EQ(positioning.validateControlsPositioning(root, page->getControls(), true, false, false, infractor, nullptr), 1)
            << infractor.toStdString();

        const Census census = censusOf(page);
        EXPECT_TRUE(census.sections.contains(IContainer::TypeLoop));
        EXPECT_GE(census.leaves.count(INonContainer::TypeLabel), 3);
        EXPECT_GE(census.leaves.count(INonContainer::TypeDataTextBox), 4);
        ASSERT_EQ(census.aggregations.size(), 1);
        EXPECT_TRUE(census.aggregations.first().startsWith(QStringLiteral("Sum("))) << census.aggregations.first().toStdString();
    }
}

TEST_F(SampleTicket, ItsFieldsFileDefinesEveryDataFieldOfTheTemplate)
{
    for (const QString& language : HostTexts::languages()) {
        SCOPED_TRACE(language.toStdString());
        const auto page = read(sampleOf(language));
        ASSERT_TRUE(page);
        QString error;
        const auto fields = DataFieldsFile::read(fieldsOf(language), error);
        ASSERT_TRUE(fields) << error.toStdString();
        QStringList defined, mandatory;
        for (const HostDataField& f : *fields) {
            defined << f.id.toLower();
            if (f.mandatory)
                mandatory << f.id;
        }
        const auto templateFields = page->getDataFields();
        ASSERT_GT(templateFields->getCount(), 0);
        for (qint32 i = 1; i <= templateFields->getCount(); ++i)
            EXPECT_TRUE(defined.contains(templateFields->item(i)->getSuppliedName().toLower()))
                << templateFields->item(i)->getSuppliedName().toStdString();
        EXPECT_FALSE(mandatory.isEmpty());
    }
}

// A loaded data text box shows the value it stores, so the sample stores the host's sample
// values, not the types' defaults ("0", ""), as the language writes them ("1,7" in Portuguese),
// and its total box the sum of the lines it shows.
TEST_F(SampleTicket, ItsDataTextBoxesShowTheFieldsSampleValuesAndTheirTotal)
{
    for (const QString& language : HostTexts::languages()) {
        SCOPED_TRACE(language.toStdString());
        const ScopedRegionalSettings regional(sampleRegionalSettings(language));
        const auto page = read(sampleOf(language));
        ASSERT_TRUE(page);
        QString error;
        const auto fields = DataFieldsFile::read(fieldsOf(language), error);
        ASSERT_TRUE(fields) << error.toStdString();
        QMap<QString, QList<Variant>> shown; // the host's values of the boxes, by field
        QMap<QString, QString> totals;       // the total boxes' values, by the field they add up
        qint32 boxes = 0;
        const auto tree = page->getControls();
        for (qint32 i = 1; i <= tree->getCount(); ++i) {
            const auto box = leaf(control(tree->item(i)->getData()));
            if (!box)
                continue;
            const auto value = box->getValue();
            const auto expression = page->getExpressions()->item(value->getExpressionId());
            if (box->getType() == INonContainer::TypeAggregationDataTextBox) {
                const QString summed = expression->getValue().mid(4).chopped(1); // Sum(<field>)
                totals.insert(summed, value->getValue().toString());
                continue;
            }
            if (box->getType() != INonContainer::TypeDataTextBox)
                continue;
            const QString field = expression->getValue();
            const auto host = std::find_if(fields->begin(), fields->end(),
                                           [&](const HostDataField& f) { return f.id == field; });
            ASSERT_NE(host, fields->end()) << field.toStdString();
            EXPECT_EQ(value->getValue().toString().toStdString(), host->value.toString().toStdString()) << field.toStdString();
            shown[field] << host->value;
            ++boxes;
        }
        EXPECT_GE(boxes, 4);
        ASSERT_EQ(totals.size(), 1);
        double sum = 0;
        for (const Variant& amount : shown.value(totals.firstKey()))
            sum += amount.toDouble();
        EXPECT_NE(sum, 0);
        EXPECT_EQ(totals.first().toStdString(), Variant(sum).toString().toStdString());
    }
}

// Each sample speaks its language: its leaves bear the names the designer gives new ones there
// ("Etiq. D6" beside a new "Etiq. D40", not "Label D6"), and the Portuguese one holds none of
// the English one's words.
TEST_F(SampleTicket, EachSampleIsInItsLanguage)
{
    QMap<QString, QStringList> words;
    for (const QString& language : HostTexts::languages()) {
        SCOPED_TRACE(language.toStdString());
        QString error;
        const auto texts = HostTexts::read(QDir(data).filePath(HostTexts::fileName(language)), error);
        ASSERT_TRUE(texts) << error.toStdString();
        const auto page = read(sampleOf(language));
        ASSERT_TRUE(page);
        QStringList& own = words[language];
        const auto tree = page->getControls();
        for (qint32 i = 1; i <= tree->getCount(); ++i) {
            const auto c = control(tree->item(i)->getData());
            const QString name = c->getName()->getValue().toString();
            own << name;
            const auto l = leaf(c);
            if (!l)
                continue;
            const qint32 nameText = l->getType() == INonContainer::TypeLabel                    ? 1
                                    : l->getType() == INonContainer::TypeDataTextBox            ? 121
                                    : l->getType() == INonContainer::TypeAggregationDataTextBox ? 0
                                                                                                : 122;
            EXPECT_EQ(name, texts->texts.value(nameText) + QLatin1Char(' ') + c->getId());
            if (l->getType() == INonContainer::TypeLabel)
                own << l->getValue()->getValue().toString();
        }
        for (qint32 i = 1; i <= page->getDataFields()->getCount(); ++i)
            own << page->getDataFields()->item(i)->getSuppliedName();
    }
    ASSERT_FALSE(words[QStringLiteral("en")].isEmpty());
    for (const QString& word : words[QStringLiteral("pt")])
        EXPECT_FALSE(words[QStringLiteral("en")].contains(word) && word != QLatin1String("TOTAL")) << word.toStdString();
}

} // namespace
