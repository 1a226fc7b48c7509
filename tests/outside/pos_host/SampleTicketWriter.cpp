#include "ControlValues.h"
#include "DataFieldsFile.h"
#include "INonContainer.h"
#include "IContainer.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsStringList.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsUtilities.h"
#include "frmListener.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace ControlValues;

namespace {

// The shipped sample ticket is made by the suite's own writer. To make it again after a
// change of the template format, run this test by hand:
//   test_outside_pos_host --gtest_also_run_disabled_tests --gtest_filter='*WriteTheSample*'
// and commit the file it writes into the source tree.
TEST(SampleTicketWriter, DISABLED_WriteTheSample)
{
    clsUtilities::release();
    clsMultiLanguageSupport::installProcessWide(std::make_shared<clsMultiLanguageSupport>());
    frmListener measurer;
    auto page = std::make_shared<clsTemplatePage>();
    page->addListenerTemplate(&measurer);
    measurer.setUnit(4);
    ASSERT_TRUE(page->setUnit(4));

    // The fields as the host defines them, so each data text box stores the host's sample value,
    // as a box dropped in the designer does.
    QString error;
    const auto hostFields = DataFieldsFile::read(QDir(QStringLiteral(POS_HOST_DATA)).filePath(QStringLiteral("sample-ticket-fields.json")), error);
    ASSERT_TRUE(hostFields) << error.toStdString();
    for (const HostDataField& f : *hostFields)
        ASSERT_TRUE(page->getDataFields()->add(f.id, f.type, f.value, f.size)) << f.id.toStdString();

    const auto section = [&](float top, qint32 type, const QString& name, float height) {
        const auto made = page->CreateContainer(0, top, type, QString());
        ASSERT_TRUE(made) << name.toStdString();
        put(made->getName(), name);
        ASSERT_TRUE(put(made->getHeight(), height)) << name.toStdString();
    };
    section(0, IContainer::TypeStatic, QStringLiteral("Sales ticket"), 14); // the root: the page
    section(0, IContainer::TypeStatic, QStringLiteral("Header"), 5);
    section(6, IContainer::TypeLoop, QStringLiteral("Items"), 2);
    // The item line repeats as a loop row of the loop section.
    section(6, IContainer::TypeLoopRow, QStringLiteral("Item"), 1);
    section(9, IContainer::TypeStatic, QStringLiteral("Footer"), 3);

    bool raise = false;
    const auto label = [&](float left, float top, float width, const QString& text) {
        const auto c = page->createNonContainer(left, top, 1, width, INonContainer::TypeLabel, QString(), raise);
        ASSERT_TRUE(c) << text.toStdString();
        put(c->getProperty(QStringLiteral("value")), text);
    };
    const auto box = [&](float left, float top, float width, const QString& field) {
        ASSERT_TRUE(page->createNonContainer(left, top, 1, width, INonContainer::TypeDataTextBox, field, raise))
            << field.toStdString();
    };
    label(13, 0, 12, QStringLiteral("SALES TICKET"));
    label(0, 1, 4, QStringLiteral("No."));
    box(5, 1, 6, QStringLiteral("Sale.Number"));
    label(18, 1, 5, QStringLiteral("Date"));
    box(24, 1, 16, QStringLiteral("Sale.Date"));
    label(0, 3, 18, QStringLiteral("Item"));
    label(19, 3, 4, QStringLiteral("Qty"));
    label(24, 3, 7, QStringLiteral("Price"));
    label(32, 3, 8, QStringLiteral("Amount"));
    box(0, 6, 18, QStringLiteral("Item.Description"));
    box(19, 6, 4, QStringLiteral("Item.Quantity"));
    box(24, 6, 7, QStringLiteral("Item.Price"));
    box(32, 6, 8, QStringLiteral("Item.Amount"));
    label(24, 10, 7, QStringLiteral("TOTAL"));
    const auto total = page->createNonContainer(32, 10, 1, 8, INonContainer::TypeAggregationDataTextBox, QString(), raise);
    ASSERT_TRUE(total);
    const auto sum = page->createExpression(total, total->getProperty(QStringLiteral("value")), QStringLiteral("Sum(Item.Amount)"), 1);
    ASSERT_TRUE(sum);
    sum->getDataFieldsUsed()->add(QStringLiteral("Item.Amount"));
    sum->setNumOfAggregationFunctions(1);

    clsTemplateParser writer;
    const QString path = QDir(QStringLiteral(POS_HOST_DATA)).filePath(QStringLiteral("sample-ticket.tpl"));
    EXPECT_TRUE(writer.saveTemplate(path, page, 0)) << path.toStdString();
    page.reset();
    clsMultiLanguageSupport::releaseProcessWide();
    clsUtilities::release();
}

} // namespace
