// Reading a template file: the document level.
#include "clsTemplateParser.h"

#include "AggregationDataTextBox.h"
#include "ControlValues.h"
#include "ExpressionPageView.h"
#include "ExpressionServices.h"
#include "IListenerTemplatePage.h"
#include "SlabArena.h"
#include "TemplateFileScanner.h"
#include "TemplateValues.h"
#include "UndoJournal.h"
#include "clsDataFields.h"
#include "clsErrorHolder.h"
#include "clsExpressionsEvaluator.h"
#include "clsExpressions.h"
#include "clsKeyValueList.h"
#include "clsStringList.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "clsUtilities.h"
#include "frmLog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

using namespace ControlValues;
using TemplateValues::hasAttributes;
using TemplateValues::requiredAttribute;
using TemplateValues::requiredText;

namespace {
const QString classSource = QStringLiteral("Designer.clsTemplateParser");
const QString parseSource = QStringLiteral("Designer.clsTemplateParser.parse()");
const QString dataFieldsSource = QStringLiteral("Designer.clsTemplateParser.parseDataFields()");
const QString expressionsSource = QStringLiteral("Designer.clsTemplateParser.parseExpressions()");
const QString expressionDataFieldsSource = QStringLiteral("Designer.clsTemplateParser.parseExpressionDataFields()");

// pugixml's reading of a file that the scanner declines: read whole, then parsed in the
// memory the document owns. It resolves no entities and loads nothing else.
bool parseFile(pugi::xml_document& document, QFile& file, unsigned int options)
{
    const qint64 size = file.size();
    if (size > 0) {
        void* buffer = pugi::get_memory_allocation_function()(static_cast<size_t>(size));
        if (!buffer)
            return false;
        if (file.read(static_cast<char*>(buffer), size) == size && file.atEnd())
            return document.load_buffer_inplace_own(buffer, static_cast<size_t>(size), options, pugi::encoding_auto);
        pugi::get_memory_deallocation_function()(buffer);
        if (file.error() != QFileDevice::NoError || !file.seek(0))
            return false;
    }
    // A file whose size is not known ahead.
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return document.load_buffer(content.constData(), static_cast<size_t>(content.size()), options, pugi::encoding_auto);
}

// Whether the references of a text read without resolving them are ones XML defines: the five
// entities, and character references to a character other than NUL. pugixml keeps any other
// as its text ("&name;", an entity a document type may declare), and cuts a text at a NUL.
bool holdsOnlyKnownReferences(const char* vsText)
{
    for (const char* p = std::strchr(vsText, '&'); p; p = std::strchr(p, '&')) {
        ++p;
        if (*p != '#') {
            const char* known[] = {"lt;", "gt;", "amp;", "apos;", "quot;"};
            const auto entity = std::find_if(std::begin(known), std::end(known),
                                             [&](const char* name) { return std::strncmp(p, name, std::strlen(name)) == 0; });
            if (entity == std::end(known))
                return false;
            continue;
        }
        const bool hex = *++p == 'x';
        p += hex ? 1 : 0;
        const char* digits = p;
        quint32 code = 0;
        for (; std::isxdigit(static_cast<unsigned char>(*p)) && (hex || std::isdigit(static_cast<unsigned char>(*p))); ++p) {
            code = code * (hex ? 16 : 10) + quint32(std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10);
            if (code > 0x10FFFF)
                return false;
        }
        if (p == digits || *p != ';' || code == 0)
            return false;
    }
    return true;
}

// What pugixml takes but XML does not: an element repeating an attribute (pugixml keeps the
// first), a "<" in an attribute's value, a reference to an entity it does not know or to NUL.
// The document is one read without resolving references.
bool isWellFormedBeyondPugixml(const pugi::xml_document& voRaw)
{
    bool wellFormed = true;
    TemplateValues::forEachDescendant(static_cast<const pugi::xml_node&>(voRaw), [&](const pugi::xml_node& node) {
        if (!wellFormed)
            return;
        if (node.type() == pugi::node_pcdata) {
            wellFormed = holdsOnlyKnownReferences(node.value());
            return;
        }
        if (node.type() != pugi::node_element)
            return;
        std::vector<std::string_view> names;
        for (pugi::xml_attribute a = node.first_attribute(); a && wellFormed; a = a.next_attribute()) {
            wellFormed = std::strchr(a.value(), '<') == nullptr && holdsOnlyKnownReferences(a.value());
            names.emplace_back(a.name());
        }
        std::sort(names.begin(), names.end());
        wellFormed = wellFormed && std::adjacent_find(names.begin(), names.end()) == names.end();
    });
    return wellFormed;
}

// The document of the thread's last open, with its room, while that is small: a print job
// opens its ticket again and again, and the next open fills the same room.
thread_local std::unique_ptr<TemplateDocument> keptDocument;
constexpr std::size_t KeptDocumentRoom = std::size_t(1) << 16;

bool loadDocument(TemplateDocument& document, const QString& path, qint64 window)
{
    // A template is a file: a pipe would block the read, a device such as /dev/zero never end it.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qint64 size = file.size();
    document.reserveFor(size_t(std::max<qint64>(size, 0)));
    // Kept for the thread's next open: a print job opens its ticket again and again. The
    // scanner takes the bytes as they stand, pugixml what a declared encoding makes of them:
    // a text that is still no UTF-8 is no XML of a template file.
    thread_local TemplateFileScanner scanner;
    if (scanner.read(file, document, size_t(size > 0 && size < window ? size : window)))
        return document.holdsUtf8();
    // What the scanner does not take, pugixml judges, but for what it takes that is no XML.
    file.close();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // First as written, references unresolved, to see that it is XML; then resolved.
    pugi::xml_document raw;
    if (!parseFile(raw, file, pugi::parse_default & ~pugi::parse_escapes) || !isWellFormedBeyondPugixml(raw) ||
        !file.seek(0))
        return false;
    raw.reset();
    pugi::xml_document full;
    if (!parseFile(full, file, pugi::parse_default))
        return false;
    // pugixml also takes several top-level elements; a document has one.
    int elements = 0;
    for (const pugi::xml_node& node : full.children())
        elements += node.type() == pugi::node_element ? 1 : 0;
    if (elements != 1)
        return false;
    document.assign(full);
    return !document.tooLarge() && document.holdsUtf8();
}

qint32 toLong(const QString& text)
{
    return Variant(text).toLong();
}

void traceParseFailure(const clsErrorHolder& error, const QString& block = QStringLiteral("ERROR:clsTemplateParser.parse()"))
{
    frmLog& log = frmLog::instance();
    const qint64 base = interfaceError(0);
    log.startEntryBlock(block);
    log.addEntry(QStringLiteral("VbObjectError=") + QString::number(base) + QStringLiteral("Number=") +
                 QString::number(static_cast<qint64>(error.getNumber()) - base) + QStringLiteral(" Source=") +
                 error.getSource() + QStringLiteral(" Description=") + error.getDescription());
    log.endEntryBlock(block);
}
}

namespace {
// What "//template/Outer/Inner" selects, in its order.
template <TemplateValues::Name Outer, TemplateValues::Name Inner, class Visit>
void forEachBelow(const std::vector<TemplateNode>& voTemplates, Visit&& visit)
{
    for (const TemplateNode& element : voTemplates)
        TemplateValues::forEachOnPath<Outer, Inner>(element, visit);
}
}

clsTemplateParser::clsTemplateParser() = default;

clsTemplateParser::~clsTemplateParser() = default;

void clsTemplateParser::setExpressionsEvaluator(std::shared_ptr<clsExpressionsEvaluator> voEvaluator)
{
    moExpressionsEvaluator = std::move(voEvaluator);
}

std::shared_ptr<clsExpressionsEvaluator> clsTemplateParser::getExpressionsEvaluator() const
{
    return moExpressionsEvaluator;
}

std::shared_ptr<clsTemplatePage> clsTemplateParser::parse(const QString& vsTemplateFilePath,
                                                          bool vbLoadingTemplateForPrintJob,
                                                          IListenerTemplatePage* voTemporaryListener, qint32 vlOptions)
{
    mbLoadingTemplateForPrintJob = vbLoadingTemplateForPrintJob;
    // Placing the controls on their rows journals every row made; a read is no edit to take
    // back, and the records would hold the rows of the whole file.
    struct EmptyUndoStores {
        ~EmptyUndoStores() { UndoJournal::emptyStores(); }
    } emptied;
    // What a read makes, it makes one after another and the page lets go of together.
    SlabArena arena;
    try {
        parseRoot(vsTemplateFilePath, voTemporaryListener, vlOptions);
        moTemplatePage->addListenerTemplate(nullptr);
        auto page = std::move(moTemplatePage);
        forgetDocument();
        return page;
    } catch (...) {
        clsErrorHolder error;
        error.save(RaisedError::current(parseSource));
        traceParseFailure(error);
        // The listener belongs to the caller: no dropped page keeps pointing at it.
        if (moTemplatePage)
            moTemplatePage->addListenerTemplate(nullptr);
        moTemplatePage.reset();
        forgetDocument();
        if (error.getNumber() == NotLoadable || error.getNumber() == OptionsRequired)
            throw error.toError();
        throw RaisedError(Generic, parseSource, error.getDescription());
    }
}

void clsTemplateParser::forgetDocument()
{
    // The remembered ids and values view the document's text: gone first.
    moPropertyIds.clear();
    moPropertyIdPositions.clear();
    maKnownPropertyIds.fill(0);
    mlLastPropertyId = -1;
    moLeafNames = RememberedTexts();
    moBindingPropertyIds = RememberedTexts();
    moKnownDataFieldIds.clear();
    // What the slots hold are copies; they only name this document's lists.
    for (ReadPropertySet& set : maReadProperties) {
        for (ReadProperty& read : set.held) {
            read.list = TemplateDocument::NoAttributes;
            read.expression.reset();
        }
    }
    msFoundExpressionId = QString();
    moFoundExpression.reset();
    moRootElement = TemplateNode();
    if (moDocument && moDocument->room() <= KeptDocumentRoom)
        keptDocument = std::move(moDocument);
    moDocument.reset();
    moTemplateElements.clear();
}

void clsTemplateParser::parseRoot(const QString& vsTemplateFilePath, IListenerTemplatePage* voTemporaryListener,
                                  qint32 vlOptions)
{
    moDocument = keptDocument ? std::move(keptDocument) : std::make_unique<TemplateDocument>();
    if (!loadDocument(*moDocument, vsTemplateFilePath, FreedAsReadFrom)) {
        moDocument.reset();
        throw RaisedError(NotLoadable, parseSource);
    }
    moRootElement = moDocument->documentElement();
    moTemplateElements = TemplateValues::templateElements(*moDocument);

    moTemplatePage = std::make_shared<clsTemplatePage>();
    moTemplatePage->setExpressionServices(std::make_shared<ExpressionServices>());
    required(getExpressionsEvaluator(), parseSource)
        ->setTemplatePage(std::make_shared<ExpressionPageView>(moTemplatePage));

    if (!hasAttributes(moRootElement))
        throw RaisedError(Generic, parseSource);
    if (!moTemplatePage->setUnit(toLong(requiredAttribute(moRootElement, "units", parseSource))))
        throw RaisedError(Generic, classSource);
    if (!moTemplatePage->setDocumentType(toLong(requiredAttribute(moRootElement, "documentType", parseSource))))
        throw RaisedError(Generic, classSource);

    if (voTemporaryListener) {
        voTemporaryListener->setUnit(moTemplatePage->getUnit());
        moTemplatePage->addListenerTemplate(voTemporaryListener);
    }

    parseDataFields();
    parseExpressions();
    parseControls();
    parseTemporaryOptions(vlOptions);
    if (!validateAggregationExpressionBindings())
        throw RaisedError(AggregationNotAllowed, classSource);
    moTemplatePage->orderControls();
}

void clsTemplateParser::parseDataFields()
{
    try {
        auto fields = moTemplatePage->getDataFields();
        forEachBelow<"dataFields", "dataField">(moTemplateElements, [&](const TemplateNode& element) {
            if (!hasAttributes(element))
                throw RaisedError(Generic, classSource);
            const auto [nameAttribute, typeAttribute, sizeAttribute] =
                TemplateValues::attributesNamed<"suppliedName", "type", "size">(element);
            const QString name = requiredText(nameAttribute, dataFieldsSource);
            const QString type = requiredText(typeAttribute, dataFieldsSource);
            const QString size = requiredText(sizeAttribute, dataFieldsSource);
            if (!clsUtilities::isDataFieldNameValid(name))
                throw RaisedError(Generic, classSource);
            if (!fields->add(name, toLong(type), Variant::null(), Variant(size).toInteger()))
                throw RaisedError(Generic, classSource);
            return true;
        });
    } catch (...) {
        throw RaisedError(Generic, dataFieldsSource);
    }
}

void clsTemplateParser::parseExpressions()
{
    try {
        // Counted first: a file holds one for nearly every data box, each bound to a property.
        qint32 count = 0;
        forEachBelow<"expressions", "expression">(moTemplateElements, [&](const TemplateNode&) {
            ++count;
            return true;
        });
        moTemplatePage->getExpressions()->reserveMore(count);
        moTemplatePage->getControlsPropertiesExpressions()->reserveMore(count);
        forEachBelow<"expressions", "expression">(moTemplateElements, [&](const TemplateNode& element) {
            parseExpression(element);
            return true;
        });
    } catch (...) {
        throw RaisedError(Generic, expressionsSource);
    }
}

void clsTemplateParser::parseExpression(const TemplateNode& voElement)
{
    if (!hasAttributes(voElement))
        throw RaisedError(Generic, classSource);
    const QString id = requiredAttribute(voElement, "id", expressionsSource);
    const TemplateNode valueElement = TemplateValues::elementFrom<"value">(voElement.first_child());
    if (!valueElement)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, expressionsSource);
    const QString text = TemplateValues::nodeText(valueElement);

    auto expression = moTemplatePage->getExpressions()->add(id, text);
    if (!expression)
        throw RaisedError(Generic, classSource);
    const QString expressionId = expression->getId();
    if (!parseExpressionControls(voElement, *expression, expressionId))
        throw RaisedError(Generic, classSource);
    if (!parseExpressionDataFields(voElement, *expression))
        throw RaisedError(Generic, classSource);

    auto evaluator = getExpressionsEvaluator();
    if (!evaluator->parse(text))
        throw RaisedError(Generic, classSource);
    // Only a print job evaluates the texts as read: the designer keeps them as written.
    QString ready;
    if (mbLoadingTemplateForPrintJob) {
        expression->updateDataFieldsUsed(evaluator->extractDataFieldsFromExpressionValue(expression->getValue(), ready));
        expression->setValue(ready);
    } else {
        expression->updateDataFieldsUsed(evaluator->dataFieldsOfExpressionValue(expression->getValue()));
    }
    std::shared_ptr<clsArrayDouble> results;
    std::shared_ptr<clsArrayInteger> counts;
    expression->setNumOfAggregationFunctions(
        evaluator->parseAggregationFunctions(expression->getValue(), ready, results, counts));
    if (mbLoadingTemplateForPrintJob)
        expression->setValue(ready);
    clsUtilities::instance()->updateLastUniqueId(expressionId);
}

bool clsTemplateParser::parseExpressionControls(const TemplateNode& voElement, clsExpression& voExpression,
                                                const QString& vsExpressionId)
{
    bool any = false;
    const bool all = TemplateValues::forEachOnPath<"controls", "control">(voElement, [&](const TemplateNode& element) {
        any = true;
        if (!hasAttributes(element))
            return false;
        const auto [idAttribute, propertyAttribute] = TemplateValues::attributesNamed<"id", "propertyId">(element);
        const QString controlId = requiredText(idAttribute, expressionsSource);
        if (!propertyAttribute)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, expressionsSource);
        // The bindings name the same few properties.
        const QString& propertyId = moBindingPropertyIds.textOf(propertyAttribute.value());
        // Made in one piece: one of these for every expression of the file.
        QString key(controlId.size() + 1 + propertyId.size(), Qt::Uninitialized);
        QChar* out = std::copy(controlId.cbegin(), controlId.cend(), key.data());
        *out++ = QLatin1Char('.');
        std::copy(propertyId.cbegin(), propertyId.cend(), out);
        return moTemplatePage->getControlsPropertiesExpressions()->add(vsExpressionId, key, false, false) &&
               moTemplatePage->getControlsExpressions()->add(controlId, vsExpressionId) &&
               voExpression.getControlsProperties()->add(key);
    });
    // An expression drives at least one property.
    return all && any;
}

bool clsTemplateParser::parseExpressionDataFields(const TemplateNode& voElement, clsExpression& voExpression)
{
    try {
        const auto used = voExpression.getDataFieldsUsed();
        TemplateValues::forEachOnPath<"dataFields", "dataField">(voElement, [&](const TemplateNode& element) {
            if (!hasAttributes(element))
                throw RaisedError(DataFieldWithoutAttributes, expressionDataFieldsSource);
            const TemplateAttribute idAttribute = element.attribute("id");
            if (!idAttribute)
                throw RaisedError::vb(VbError::ObjectVariableNotSet, expressionDataFieldsSource);
            // The fields do not change while the expressions are read: a text already found
            // needs no second look-up.
            auto known = moKnownDataFieldIds.constFind(idAttribute.value());
            if (known == moKnownDataFieldIds.cend()) {
                QString id = QString::fromUtf8(idAttribute.value());
                if (!moTemplatePage->getDataFields()->item(id))
                    throw RaisedError(DataFieldUnknown, expressionDataFieldsSource);
                known = moKnownDataFieldIds.insert(idAttribute.value(), std::move(id));
            }
            if (!used->add(*known))
                throw RaisedError(DataFieldNotAdded, expressionDataFieldsSource);
            return true;
        });
        return true;
    } catch (...) {
        const RaisedError caught = RaisedError::current(expressionDataFieldsSource);
        frmLog& log = frmLog::instance();
        const QString block = QStringLiteral("error:clsTemplateParser.parseExpressionDataFields()");
        log.startEntryBlock(block);
        log.addEntry(QStringLiteral("Error.Number=") + QString::number(caught.number) + QStringLiteral(" Error.Source=") +
                     caught.source);
        log.endEntryBlock(block);
        return false;
    }
}

void clsTemplateParser::parseReplacesAtTheEnd()
{
    try {
        const auto containers = getPendingReplacementContainers();
        const auto expressions = getPendingReplacementExpressions();
        for (qint32 i = 0; i < containers->getCount(); ++i)
            linkContainerReplacement(containers->keyAt(i), containers->valueAt(i), expressions->item(i), true);
    } catch (...) {
        clsErrorHolder error;
        error.save(RaisedError::current(classSource));
        traceParseFailure(error, QStringLiteral("ERROR:clsTemplateParser.parseReplacesAtTheEnd()"));
        if (error.getNumber() == Generic)
            throw error.toError();
        throw RaisedError(Generic, classSource);
    }
}

void clsTemplateParser::parseTemporaryOptions(qint32 vlOptions)
{
    const TemplateAttribute attribute = moRootElement.attribute("temporaryOptions");
    if (!attribute)
        return;
    if (vlOptions != TemporaryOptionsWord)
        throw RaisedError(OptionsRequired, classSource);
    // Only its form is checked: the value itself changes nothing.
    toLong(QString::fromUtf8(attribute.value()));
}

bool clsTemplateParser::validateAggregationExpressionBindings()
{
    const auto expressions = moTemplatePage->getExpressions();
    const auto tree = moTemplatePage->getControls();
    for (qint32 i = 1; i <= expressions->getCount(); ++i) {
        const auto expression = expressions->item(i);
        if (!expression->getUsesAggregationFunctions())
            continue;
        const auto bindings = expression->getControlsProperties();
        for (qint32 b = bindings->getCount() - 1; b >= 0; --b) {
            const QString binding = bindings->item(b);
            const qsizetype dot = binding.indexOf(QLatin1Char('.'));
            if (dot < 0)
                throw RaisedError::vb(VbError::SubscriptOutOfRange, classSource);
            if (binding.mid(dot + 1) != QLatin1String("value"))
                return false;
            auto node = required(tree->item(binding.left(dot)), classSource);
            if (!as<AggregationDataTextBox>(node->getData()))
                throw RaisedError::vb(VbError::TypeMismatch, classSource);
        }
    }
    return true;
}
