#pragma once

#include "ControlValues.h"
#include "ErrorOf.h"
#include "PageFixture.h"
#include "clsDataFields.h"
#include "clsExpressions.h"
#include "clsKeyValueList.h"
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

// The page fixture and a temporary folder for the files.
class TemplateTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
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
    // The size of file from which a read frees the document as it goes.
    static qint64 freedAsReadFrom() { return clsTemplateParser::FreedAsReadFrom; }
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
