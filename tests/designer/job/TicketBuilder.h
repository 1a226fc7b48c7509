#pragma once

#include "ControlValues.h"
#include "FixedCellMeasurer.h"
#include "RecordingSurface.h"
#include "TemplatePrintEngine.h"
#include "clsDataFields.h"
#include "clsExpression.h"
#include "clsExpressions.h"
#include "clsPrinterPreviewDesignTime.h"
#include "clsTemplatePage.h"
#include "clsStringList.h"
#include "clsTemplateParser.h"
#include "clsUtilities.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A ticket page of 40 x 30 characters built as the designer builds it, saved, loaded by the
// print engine and printed into the preview's printer over a recording surface.
class TicketBuilder {
public:
    struct FieldSpec {
        QString name;
        qint32 type;
        Variant value;
        qint16 size;
    };

    // By default the fields Item (text of 30) and Price (a number of 8).
    explicit TicketBuilder(const QList<FieldSpec>& fields = {{QStringLiteral("Item"), 8, QString(), 30},
                                                             {QStringLiteral("Price"), 5, 0, 8}})
    {
        clsUtilities::release();
        page = std::make_shared<clsTemplatePage>();
        page->addListenerTemplate(&cells);
        for (const FieldSpec& field : fields)
            page->getDataFields()->add(field.name, field.type, field.value, field.size);
        EXPECT_TRUE(page->CreateContainer(0, 0, 0, QString()));
    }
    ~TicketBuilder()
    {
        page->addListenerTemplate(nullptr);
        page.reset();
        clsUtilities::release();
    }

    std::shared_ptr<IGeneralControl> section(float top, qint32 type, float height, const QString& replaced = {})
    {
        auto s = page->CreateContainer(0, top, type, replaced);
        EXPECT_TRUE(s) << "section at " << top;
        if (s)
            ControlValues::put(s->getHeight(), height);
        return s;
    }
    std::shared_ptr<IGeneralControl> label(float left, float top, float width, const QString& text,
                                           qint32 type = INonContainer::TypeLabel)
    {
        bool raise = false;
        auto c = page->createNonContainer(left, top, 1, width, type, QString(), raise);
        EXPECT_TRUE(c) << text.toStdString();
        if (c)
            ControlValues::put(ControlValues::leaf(c)->getValue(), text);
        return c;
    }
    // A data text box of the field, its value expression replaced when one is given.
    std::shared_ptr<IGeneralControl> box(float left, float top, float width, const QString& field,
                                         const QString& expression = {})
    {
        bool raise = false;
        auto c = page->createNonContainer(left, top, 1, 1, INonContainer::TypeDataTextBox, field, raise);
        EXPECT_TRUE(c) << field.toStdString();
        if (!c)
            return c;
        ControlValues::put(c->getWidth(), width);
        if (!expression.isEmpty())
            page->getExpressions()->item(ControlValues::leaf(c)->getValue()->getExpressionId())->setValue(expression);
        return c;
    }
    std::shared_ptr<IGeneralControl> aggregate(float left, float top, float width, const QString& text,
                                               qint16 calls = 1)
    {
        bool raise = false;
        auto c = page->createNonContainer(left, top, 1, width, INonContainer::TypeAggregationDataTextBox, QString(), raise);
        EXPECT_TRUE(c) << text.toStdString();
        if (!c)
            return c;
        ControlValues::put(c->getWidth(), width);
        auto bound = expression(c, ControlValues::leaf(c)->getValue(), text);
        if (bound)
            bound->setNumOfAggregationFunctions(calls);
        return c;
    }
    // Bound as the expression editor binds it: with the fields its text reads.
    std::shared_ptr<clsExpression> expression(const std::shared_ptr<IGeneralControl>& control,
                                              const std::shared_ptr<IProperty>& property, const QString& text)
    {
        auto bound = page->createExpression(control, property, text, 1);
        EXPECT_TRUE(bound) << text.toStdString();
        for (const QString& field : {QStringLiteral("Item"), QStringLiteral("Price")})
            if (bound && text.contains(field))
                bound->getDataFieldsUsed()->add(field);
        return bound;
    }

    // Prints with one data row per (item, price) pair; the lines up to the last that is not empty.
    QStringList print(const QList<std::pair<QString, double>>& rows)
    {
        TemplatePrintEngine engine;
        load(engine);
        engine.beginData();
        for (const auto& [item, price] : rows) {
            engine.setDataFieldValue(QStringLiteral("Price"), price, 5, 8);
            engine.setDataFieldValue(QStringLiteral("Item"), item, 8, 30);
            engine.endDataRow();
        }
        return printWith(engine);
    }
    // The page as the preview hands it over: written to a file and read back for printing.
    void load(TemplatePrintEngine& engine)
    {
        const QString file = folder.filePath(QStringLiteral("ticket.tpl"));
        EXPECT_TRUE(clsTemplateParser().saveTemplate(file, page, 0));
        engine.loadTemplate(file);
    }
    // Prints with the rows the engine holds; the lines up to the last that is not empty.
    QStringList printWith(TemplatePrintEngine& engine)
    {
        {
            auto printer = std::make_shared<clsPrinterPreviewDesignTime>(surface);
            printer->init(page->getUnit(), page->getWidth(), page->getHeight());
            engine.printDocument(0, QString(), QString(), 3, printer);
            EXPECT_EQ(printer->getDeviceState(), clsPrinterPreviewDesignTime::DeviceReady);
        }
        QStringList lines = surface->lines;
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        return lines;
    }

    FixedCellMeasurer cells;
    std::shared_ptr<clsTemplatePage> page;
    QTemporaryDir folder;
    std::shared_ptr<RecordingSurface> surface = std::make_shared<RecordingSurface>();
};
