#include "ControlValues.h"
#include "DataFieldsFile.h"
#include "HostTexts.h"
#include "SampleRegionalSettings.h"
#include "INonContainer.h"
#include "IContainer.h"
#include "clsDataFields.h"
#include "clsKeyValueList.h"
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

// The sample's own words in each language; the controls' names are those the designer gives
// new controls in that language.
struct SampleWords {
    const char* language;
    QString page, header, items, item, footer;
    QString title;
    float titleLeft, titleWidth;
    QString number, date, itemColumn, quantity, price, amount, total;
    // The fields, as the host names them in that language.
    QString saleNumber, saleDate, description, quantityField, priceField, amountField;
};

const SampleWords samples[] = {
    {"en", QStringLiteral("Sales ticket"), QStringLiteral("Header"), QStringLiteral("Items"), QStringLiteral("Item"),
     QStringLiteral("Footer"), QStringLiteral("SALES TICKET"), 13, 12, QStringLiteral("No."), QStringLiteral("Date"),
     QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Amount"),
     QStringLiteral("TOTAL"), QStringLiteral("Sale.Number"), QStringLiteral("Sale.Date"),
     QStringLiteral("Item.Description"), QStringLiteral("Item.Quantity"), QStringLiteral("Item.Price"),
     QStringLiteral("Item.Amount")},
    {"pt", QStringLiteral("Talão de venda"), QStringLiteral("Cabeçalho"), QStringLiteral("Artigos"),
     QStringLiteral("Artigo"), QStringLiteral("Rodapé"), QStringLiteral("TALÃO DE VENDA"), 12, 14, QStringLiteral("N.º"),
     QStringLiteral("Data"), QStringLiteral("Artigo"), QStringLiteral("Qtd."), QStringLiteral("Preço"),
     QStringLiteral("Valor"), QStringLiteral("TOTAL"), QStringLiteral("Venda.Numero"), QStringLiteral("Venda.Data"),
     QStringLiteral("Artigo.Descricao"), QStringLiteral("Artigo.Quantidade"), QStringLiteral("Artigo.Preco"),
     QStringLiteral("Artigo.Valor")},
};

// The labels and data text boxes under the title, in the order they are made (their ids
// follow it): a label shows the word, a box is bound to the field.
struct Placed {
    float left, top, width;
    QString SampleWords::*word;
    bool box;
};

const Placed placed[] = {
    {0, 1, 4, &SampleWords::number, false},       {5, 1, 6, &SampleWords::saleNumber, true},
    {18, 1, 5, &SampleWords::date, false},        {24, 1, 16, &SampleWords::saleDate, true},
    {0, 3, 18, &SampleWords::itemColumn, false},  {19, 3, 4, &SampleWords::quantity, false},
    {24, 3, 7, &SampleWords::price, false},       {32, 3, 8, &SampleWords::amount, false},
    {0, 6, 18, &SampleWords::description, true},  {19, 6, 4, &SampleWords::quantityField, true},
    {24, 6, 7, &SampleWords::priceField, true},   {32, 6, 8, &SampleWords::amountField, true},
    {24, 10, 7, &SampleWords::total, false},
};

// The shipped sample tickets are made by the suite's own writer, one per language. To make
// them again after a change of the template format, run this test by hand:
//   test_outside_pos_host --gtest_also_run_disabled_tests --gtest_filter='*WriteTheSample*'
// and commit the files it writes into the source tree.
TEST(SampleTicketWriter, DISABLED_WriteTheSamples)
{
    const QDir data(QStringLiteral(POS_HOST_DATA));
    for (const SampleWords& w : samples) {
        const QString language = QString::fromLatin1(w.language);
        const ScopedRegionalSettings regional(sampleRegionalSettings(language));
        clsUtilities::release();
        QString error;
        const auto texts = HostTexts::read(data.filePath(HostTexts::fileName(language)), error);
        ASSERT_TRUE(texts) << error.toStdString();
        auto strings = std::make_shared<clsKeyValueList>();
        for (const QString& text : texts->texts)
            strings->add(QString(), text);
        auto languageTexts = std::make_shared<clsMultiLanguageSupport>();
        languageTexts->setLanguageStringsForLanguageId(language, strings);
        clsMultiLanguageSupport::installProcessWide(languageTexts);
        frmListener measurer;
        auto page = std::make_shared<clsTemplatePage>();
        page->addListenerTemplate(&measurer);
        measurer.setUnit(4);
        ASSERT_TRUE(page->setUnit(4));

        // The fields as the host defines them, so each data text box shows the host's sample
        // value as a box dropped in the designer does: as the language writes it.
        const auto hostFields =
            DataFieldsFile::read(data.filePath(QStringLiteral("sample-ticket-fields-%1.json").arg(language)), error);
        ASSERT_TRUE(hostFields) << error.toStdString();
        for (const HostDataField& f : *hostFields)
            ASSERT_TRUE(page->getDataFields()->add(f.id, f.type, f.value, f.size)) << f.id.toStdString();

        const auto section = [&](float top, qint32 type, const QString& name, float height) {
            const auto made = page->CreateContainer(0, top, type, QString());
            ASSERT_TRUE(made) << name.toStdString();
            put(made->getName(), name);
            ASSERT_TRUE(put(made->getHeight(), height)) << name.toStdString();
        };
        section(0, IContainer::TypeStatic, w.page, 14); // the root: the page
        section(0, IContainer::TypeStatic, w.header, 5);
        section(6, IContainer::TypeLoop, w.items, 2);
        // The item line repeats as a loop row of the loop section.
        section(6, IContainer::TypeLoopRow, w.item, 1);
        section(9, IContainer::TypeStatic, w.footer, 3);

        bool raise = false;
        const auto label = [&](float left, float top, float width, const QString& text) {
            const auto c = page->createNonContainer(left, top, 1, width, INonContainer::TypeLabel, QString(), raise);
            ASSERT_TRUE(c) << text.toStdString();
            put(c->getProperty(QStringLiteral("value")), text);
        };
        // Stored as a text: the file would keep a number with a point in every language.
        const auto shown = [&](const QString& field) { return page->getDataFields()->item(field)->getValue().toString(); };
        label(w.titleLeft, 0, w.titleWidth, w.title);
        for (const Placed& p : placed) {
            const QString& word = w.*p.word;
            if (!p.box) {
                label(p.left, p.top, p.width, word);
                continue;
            }
            const auto box = page->createNonContainer(p.left, p.top, 1, p.width, INonContainer::TypeDataTextBox, word, raise);
            ASSERT_TRUE(box) << word.toStdString();
            ASSERT_TRUE(put(box->getProperty(QStringLiteral("value")), shown(word))) << word.toStdString();
        }
        const auto total =
            page->createNonContainer(32, 10, 1, 8, INonContainer::TypeAggregationDataTextBox, QString(), raise);
        ASSERT_TRUE(total);
        const auto sum =
            page->createExpression(total, total->getProperty(QStringLiteral("value")), QStringLiteral("Sum(%1)").arg(w.amountField), 1);
        ASSERT_TRUE(sum);
        sum->getDataFieldsUsed()->add(w.amountField);
        sum->setNumOfAggregationFunctions(1);
        // The sum of the one line the page shows.
        ASSERT_TRUE(put(total->getProperty(QStringLiteral("value")), shown(w.amountField)));

        clsTemplateParser writer;
        const QString path = data.filePath(QStringLiteral("sample-ticket-%1.tpl").arg(language));
        EXPECT_TRUE(writer.saveTemplate(path, page, 0)) << path.toStdString();
        page.reset();
        clsMultiLanguageSupport::releaseProcessWide();
        clsUtilities::release();
    }
}

} // namespace
