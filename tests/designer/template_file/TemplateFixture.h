#pragma once

#include "ControlValues.h"
#include "ErrorOf.h"
#include "IListenerTemplatePage.h"
#include "clsDataFields.h"
#include "clsExpressions.h"
#include "clsKeyValueList.h"
#include "clsMultiLanguageSupport.h"
#include "clsStringList.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsTree.h"
#include "XmlTextWriter.h"
#include "clsUtilities.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A measurer of fixed cells: an "X" is 1 by 1 at font size 0 and 2 by 2 above; a text is
// as wide as its characters.
class FixedCellListener : public IListenerTemplatePage {
public:
    void controlCreated(const std::shared_ptr<IEvent>&) override {}
    void controlResizedMoved(const std::shared_ptr<IEvent>&) override {}
    void controlSnapToGrid(const std::shared_ptr<clsEventControlPosition>&) override {}
    void makeValueRelativeToPage(const std::shared_ptr<clsEventTemplate>&) override {}
    void requestingTextDimensions(const std::shared_ptr<clsEventTemplate>& voEvent) override
    {
        const float cell = voEvent->getFontSize() == 0 ? 1.0f : 2.0f;
        voEvent->setX(cell * static_cast<float>(voEvent->getText().size()));
        voEvent->setY(cell);
        voEvent->setCharacterWidth(cell);
        voEvent->setCharacterHeight(cell);
    }
    qint32 getEventsHandled() override { return 2; }
    void setUnit(qint32 vlUnit) override { unit = vlUnit; }

    qint32 unit = 0;
};

// Fresh process-wide utilities and language for every test, a page measured in fixed
// cells, and a temporary folder for the files.
class TemplateTest : public ::testing::Test {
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
        ASSERT_TRUE(dir.isValid());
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
    std::shared_ptr<IGeneralControl> leaf(float left, float top, qint32 type = 1, const QString& field = QString())
    {
        bool raise = false;
        return page->createNonContainer(left, top, 1, 3, type, field, raise);
    }
    QString path(const QString& name = QStringLiteral("t.tpl")) const { return dir.filePath(name); }
    bool save(qint32 options = 0, const QString& name = QStringLiteral("t.tpl"))
    {
        clsTemplateParser writer;
        return writer.saveTemplate(path(name), page, options);
    }
    // The saved file as a document; fails the test when it does not load.
    pugi::xml_document saved(const QString& name = QStringLiteral("t.tpl")) const
    {
        pugi::xml_document document;
        const QByteArray file = path(name).toUtf8();
        EXPECT_TRUE(document.load_file(file.constData())) << "no well-formed file at " << file.constData();
        return document;
    }
    QByteArray bytes(const QString& name = QStringLiteral("t.tpl")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray& content, const QString& name = QStringLiteral("t.tpl")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    FixedCellListener listener;
    std::shared_ptr<clsTemplatePage> page;
    QTemporaryDir dir;
};

// The reader's and writer's members that nothing in the designer calls, and the state they
// work on.
class TemplateParserInside {
public:
    static void setPage(clsTemplateParser& parser, std::shared_ptr<clsTemplatePage> page, bool printJob = false)
    {
        parser.moTemplatePage = std::move(page);
        parser.mbLoadingTemplateForPrintJob = printJob;
    }
    static void link(clsTemplateParser& parser, const QString& replacing, const QString& replaced,
                     const QString& expression, bool final)
    {
        parser.linkContainerReplacement(replacing, replaced, expression, final);
    }
    static void linkAtTheEnd(clsTemplateParser& parser) { parser.parseReplacesAtTheEnd(); }
    static void linkImmediately(clsTemplateParser& parser, const pugi::xml_node& element,
                                const std::shared_ptr<IGeneralControl>& section)
    {
        parser.parseReplacesImmediately(element, section);
    }
    static std::shared_ptr<clsKeyValueList> pendingContainers(clsTemplateParser& parser)
    {
        return parser.getPendingReplacementContainers();
    }
    static std::shared_ptr<clsStringList> pendingExpressions(clsTemplateParser& parser)
    {
        return parser.getPendingReplacementExpressions();
    }
    // Written as text and read back below root.
    static void saveAllDataFields(clsTemplateParser& parser, pugi::xml_node& root)
    {
        XmlTextWriter out;
        parser.saveAllDataFields(out);
        const QByteArrayView text = out.bytes();
        root.append_buffer(text.data(), size_t(text.size()));
    }
};

inline QString attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}
inline pugi::xml_node select(const pugi::xml_node& node, const char* xpath)
{
    return node.select_node(xpath).node();
}
inline size_t countOf(const pugi::xml_node& node, const char* xpath)
{
    return node.select_nodes(xpath).size();
}
