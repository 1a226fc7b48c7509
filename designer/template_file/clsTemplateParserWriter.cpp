// Writing a template page to a template file.
#include "clsTemplateParser.h"

#include "AggregationDataTextBox.h"
#include "ControlValues.h"
#include "TemplateValues.h"
#include "TreeChildren.h"
#include "clsDataFields.h"
#include "clsExpressions.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <QSaveFile>

#include <string_view>

using namespace ControlValues;
using TemplateValues::setAttribute;

namespace {
const QString saveTemplateSource = QStringLiteral("Designer.clsTemplateParser.saveTemplate()");
const QString saveExpressionsSource = QStringLiteral("Designer.clsTemplateParser.saveExpressions()");
const QString saveDataFieldsSource = QStringLiteral("Designer.clsTemplateParser.saveDataFields()");
const QString saveControlsSource = QStringLiteral("Designer.clsTemplateParser.saveControls()");
const QString savePropertiesSource = QStringLiteral("Designer.clsTemplateParser.saveProperties()");

// The file codes of the leaf types: a data text box is 2 and an aggregation box 3 in the
// file, 0 and 2 in memory.
qint32 leafFileType(qint32 vType)
{
    switch (vType) {
    case INonContainer::TypeDataTextBox: return 2;
    case INonContainer::TypeLabel: return 1;
    case INonContainer::TypeAggregationDataTextBox: return 3;
    case INonContainer::TypePicture: return 4;
    default: throw RaisedError::vb(VbError::InvalidProcedureCall);
    }
}

void saveDataField(pugi::xml_node& voList, clsDataField& voField)
{
    pugi::xml_node element = voList.append_child("dataField");
    setAttribute(element, "id", voField.getId());
    setAttribute(element, "suppliedName", voField.getSuppliedName());
    setAttribute(element, "type", QString::number(voField.getType()));
    setAttribute(element, "size", QString::number(voField.getSize()));
}

bool isTemplateFileError(qint32 number)
{
    return number >= interfaceError(5501) && number <= interfaceError(5598);
}

void serialize(const pugi::xml_document& document, pugi::xml_writer& writer)
{
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

// FNV-1a over the document written with the provisional value, taken as pugixml writes it
// out: no copy of the text is kept.
class IntegrityHash : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        for (const char c : std::string_view(static_cast<const char*>(data), size))
            hash = (hash ^ static_cast<quint8>(c)) * 16777619u;
    }
    quint32 hash = 2166136261u;
};

// Straight into the file; QSaveFile buffers, so pugixml's chunks cost no copy of the whole.
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(QSaveFile& file) : m_file(file) {}
    void write(const void* data, size_t size) override
    {
        if (m_failed)
            return;
        m_failed = m_file.write(static_cast<const char*>(data), qint64(size)) != qint64(size);
    }
    bool failed() const { return m_failed; }

private:
    QSaveFile& m_file;
    bool m_failed = false;
};

// The hash mixed with the control count: the value changes with any edit of the content.
qint32 integrityValue(const pugi::xml_document& document, qint32 controlCount)
{
    IntegrityHash content;
    serialize(document, content);
    quint32 hash = content.hash;
    hash ^= static_cast<quint32>(controlCount) * 2654435761u;
    return static_cast<qint32>(hash);
}
}

bool clsTemplateParser::saveTemplate(const QString& vsTemplateFilePath, const std::shared_ptr<clsTemplatePage>& voTemplatePage,
                                     qint32 vlOptions)
{
    if (vsTemplateFilePath.trimmed().isEmpty() || !voTemplatePage)
        return false;
    struct Release {
        clsTemplateParser& parser;
        ~Release()
        {
            parser.moRootElement = pugi::xml_node();
            parser.moDocument.reset();
            parser.moTemplatePage.reset();
            parser.moWrittenExpressions.clear();
        }
    } release{*this};

    moTemplatePage = voTemplatePage;
    if (!moTemplatePage->getPreviewMode() && !moTemplatePage->validatePresenceOfMandatoryDataFields())
        throw RaisedError(MandatoryFieldsMissing, saveTemplateSource);
    writeDocument(vlOptions);
    saveToFile(vsTemplateFilePath);
    return true;
}

void clsTemplateParser::writeDocument(qint32 vlOptions)
{
    moDocument = std::make_unique<pugi::xml_document>();
    pugi::xml_node declaration = moDocument->append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");

    moRootElement = moDocument->append_child("template");
    setAttribute(moRootElement, "units", QString::number(moTemplatePage->getUnit()));
    setAttribute(moRootElement, "documentType", QString::number(moTemplatePage->getDocumentType()));
    const bool withIntegrity = vlOptions == TemporaryOptionsWord;
    if (withIntegrity)
        setAttribute(moRootElement, "temporaryOptions", QStringLiteral("0"));

    const auto used = saveExpressions(moRootElement);
    saveDataFields(moRootElement, used);
    saveControls(moRootElement);

    if (withIntegrity) {
        const qint32 value = integrityValue(*moDocument, moTemplatePage->getControls()->getCount());
        moRootElement.attribute("temporaryOptions").set_value(QString::number(value).toUtf8().constData());
    }
}

std::shared_ptr<clsKeyedCollection<QString>> clsTemplateParser::saveExpressions(pugi::xml_node& voRoot)
{
    auto used = std::make_shared<clsKeyedCollection<QString>>();
    auto expressions = moTemplatePage->getExpressions();
    if (!expressions || expressions->getCount() == 0)
        return used;
    try {
        auto tree = moTemplatePage->getControls();
        pugi::xml_node list = voRoot.append_child("expressions");
        for (qint32 i = 1; i <= expressions->getCount(); ++i) {
            auto expression = required(expressions->item(i), saveExpressionsSource);
            pugi::xml_node element = list.append_child("expression");
            setAttribute(element, "id", expression->getId());
            setAttribute(element, "name", expression->getName());
            const QByteArray text = expression->getValue().toUtf8();
            element.append_child("value").text().set(text.constData());

            // A binding to a control that is gone is left out; the reader needs at least one
            // binding, so an expression without a live one is left out whole.
            pugi::xml_node controls = element.append_child("controls");
            const auto bindings = expression->getControlsProperties();
            for (qint32 b = bindings ? bindings->getCount() - 1 : -1; b >= 0; --b) {
                const QString binding = bindings->item(b);
                const qsizetype dot = binding.indexOf(QLatin1Char('.'));
                const QString controlId = dot < 0 ? binding : binding.left(dot);
                const QString propertyId = dot < 0 ? QString() : binding.mid(dot + 1);
                if (!tree->item(controlId))
                    continue;
                pugi::xml_node control = controls.append_child("control");
                setAttribute(control, "id", controlId);
                setAttribute(control, "propertyId", propertyId);
            }
            if (!controls.first_child()) {
                list.remove_child(element);
                continue;
            }
            moWrittenExpressions.insert(expression->getId().toCaseFolded());

            const auto fields = expression->getDataFieldsUsed();
            if (fields && fields->getCount() > 0) {
                pugi::xml_node fieldList = element.append_child("dataFields");
                for (qint32 f = fields->getCount() - 1; f >= 0; --f) {
                    const QString id = fields->item(f);
                    setAttribute(fieldList.append_child("dataField"), "id", id);
                    used->add(id, id, false, true);
                }
            }
        }
        if (!list.first_child())
            voRoot.remove_child(list);
    } catch (...) {
        throw RaisedError(WritingFailed, saveExpressionsSource);
    }
    return used;
}

void clsTemplateParser::saveDataFields(pugi::xml_node& voRoot, const std::shared_ptr<clsKeyedCollection<QString>>& voUsedIds)
{
    if (!voUsedIds || voUsedIds->getCount() == 0)
        return;
    try {
        auto fields = moTemplatePage->getDataFields();
        pugi::xml_node list = voRoot.append_child("dataFields");
        for (qint32 i = 1; i <= voUsedIds->getCount(); ++i) {
            const QString id = voUsedIds->item(i);
            auto field = fields ? fields->item(id) : nullptr;
            if (!field)
                throw RaisedError(DataFieldUnknown, id, saveDataFieldsSource);
            saveDataField(list, *field);
        }
    } catch (const RaisedError& e) {
        if (e.number == DataFieldUnknown)
            throw;
        throw RaisedError(WritingFailed, saveDataFieldsSource);
    } catch (...) {
        throw RaisedError(WritingFailed, saveDataFieldsSource);
    }
}

void clsTemplateParser::saveAllDataFields(pugi::xml_node& voRoot)
{
    try {
        auto fields = required(moTemplatePage->getDataFields(), saveDataFieldsSource);
        pugi::xml_node list = voRoot.append_child("dataFields");
        for (qint32 i = 1; i <= fields->getCount(); ++i)
            saveDataField(list, *required(fields->item(i), saveDataFieldsSource));
    } catch (...) {
        throw RaisedError(WritingFailed, saveDataFieldsSource);
    }
}

void clsTemplateParser::saveControls(pugi::xml_node& voRoot)
{
    auto tree = moTemplatePage->getControls();
    auto rootNode = tree ? tree->getRootNode() : nullptr;
    if (!rootNode)
        throw RaisedError(InvalidStructure, saveControlsSource);
    try {
        pugi::xml_node top = voRoot.append_child("controls");
        saveControl(top, required(control(rootNode->getData()), saveControlsSource), rootNode);
    } catch (...) {
        const RaisedError caught = RaisedError::current(saveControlsSource);
        if (isTemplateFileError(caught.number))
            throw caught;
        throw RaisedError(WritingFailed, saveControlsSource, caught.description);
    }
}

void clsTemplateParser::saveControl(pugi::xml_node& voTarget, const std::shared_ptr<IGeneralControl>& voControl,
                                    const std::shared_ptr<clsTreeNode>& voNode)
{
    pugi::xml_node element = voTarget.append_child("control");
    setAttribute(element, "id", voControl->getId());
    setAttribute(element, "name", name(voControl));
    const bool isSectionControl = isSection(voControl);
    if (isSectionControl) {
        setAttribute(element, "subType", QString::number(required(section(voControl), saveControlsSource)->getType()));
        setAttribute(element, "type", QStringLiteral("0"));
    } else {
        setAttribute(element, "type",
                     QString::number(leafFileType(required(leaf(voControl), saveControlsSource)->getType())));
    }
    pugi::xml_node properties = element.append_child("properties");
    saveProperties(properties, voControl);

    if (isSectionControl) {
        pugi::xml_node children = element.append_child("controls");
        saveReplaces(element, voControl);
        for (const auto& child : childrenOf(*moTemplatePage->getControls(), voNode->getKey())) {
            auto childNode = moTemplatePage->getControls()->item(child->getId());
            saveControl(children, child, required(childNode, saveControlsSource));
        }
        return;
    }

    auto asLeaf = leaf(voControl);
    auto value = asLeaf->getValue();
    auto expression = moTemplatePage->getExpressions()->item(writtenExpressionId(value->getExpressionId()));
    const bool aggregated = expression && expression->getUsesAggregationFunctions();
    if (asLeaf->getType() == INonContainer::TypeAggregationDataTextBox && !aggregated)
        throw RaisedError(AggregationRequired, name(voControl), value->getIdToDisplay());
    if (asLeaf->getType() == INonContainer::TypeDataTextBox && aggregated)
        throw RaisedError(AggregationNotAllowed, name(voControl), value->getIdToDisplay());
}

void clsTemplateParser::saveProperties(pugi::xml_node& voProperties, const std::shared_ptr<IGeneralControl>& voControl)
{
    try {
        const auto list = voControl->getProperties(IGeneralControl::ListSave);
        if (!list)
            return;
        for (qint32 i = list->getCount() - 1; i >= 0; --i) {
            auto property = required(as<IProperty>(list->item(i)), savePropertiesSource);
            pugi::xml_node element = voProperties.append_child("property");
            setAttribute(element, "id", property->getId());
            setAttribute(element, "value", TemplateValues::valueText(property->getValue()));
            setAttribute(element, "expressionId", writtenExpressionId(property->getExpressionId()));
        }
    } catch (...) {
        throw RaisedError(WritingFailed, savePropertiesSource);
    }
}

void clsTemplateParser::saveReplaces(pugi::xml_node& voControlElement, const std::shared_ptr<IGeneralControl>& voSection)
{
    const QString replaced = required(section(voSection), saveControlsSource)->getReplacesContainerId();
    if (replaced.isEmpty())
        return;
    pugi::xml_node containers = voControlElement.append_child("replaces").append_child("containers");
    auto runtimeUse = voSection->getRuntimeUse();
    const QString expressionId = writtenExpressionId(runtimeUse->getExpressionId());
    if (expressionId.isEmpty())
        throw RaisedError(ReplacementWithoutExpression, name(voSection), runtimeUse->getIdToDisplay());
    pugi::xml_node expression = containers.append_child("expression");
    setAttribute(expression, "id", expressionId);
    setAttribute(expression.append_child("container"), "id", replaced);
}

QString clsTemplateParser::writtenExpressionId(const QString& vsExpressionId) const
{
    // Most properties have none: no folded copy for them.
    if (vsExpressionId.isEmpty())
        return QString();
    return moWrittenExpressions.contains(vsExpressionId.toCaseFolded()) ? vsExpressionId : QString();
}

void clsTemplateParser::saveToFile(const QString& vsTemplateFilePath)
{
    QSaveFile file(vsTemplateFilePath);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        FileWriter writer(file);
        serialize(*moDocument, writer);
        written = !writer.failed();
    }
    if (!written || !file.commit())
        // The user learns what stopped the save: a missing folder, a full or read-only disk.
        throw RaisedError(NotSaved, saveTemplateSource, vsTemplateFilePath + QStringLiteral(": ") + file.errorString());
}
