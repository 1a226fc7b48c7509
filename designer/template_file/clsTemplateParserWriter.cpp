// Writing a template page to a template file.
#include "clsTemplateParser.h"

#include "AggregationDataTextBox.h"
#include "ControlValues.h"
#include "ExpressionPageView.h"
#include "PropertyBase.h"
#include "TemplateValues.h"
#include "clsDataFields.h"
#include "clsExpressions.h"
#include "clsTemplatePage.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "TemplateFileSink.h"
#include "XmlText.h"
#include "XmlTextWriter.h"
#include "clsExpressionsEvaluator.h"
#include "clsStringList.h"

using namespace ControlValues;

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

void saveDataField(XmlTextWriter& voOut, clsDataField& voField)
{
    voOut.startEmptyElement("dataField");
    voOut.attribute("id", voField.getId());
    voOut.attribute("suppliedName", voField.getSuppliedName());
    voOut.attribute("type", voField.getType());
    voOut.attribute("size", voField.getSize());
    voOut.endEmptyElement();
}

// The fields a reader of the file finds in the text of an expression, kept as an expression
// keeps its own: last first.
std::shared_ptr<clsStringList> fieldsReadFrom(const std::shared_ptr<clsTemplatePage>& voPage, const QString& vsText)
{
    clsExpressionsEvaluator evaluator;
    evaluator.setTemplatePage(std::make_shared<ExpressionPageView>(voPage));
    const auto found = evaluator.dataFieldsOfExpressionValue(vsText);
    auto kept = std::make_shared<clsStringList>();
    for (qint32 i = found->getCount() - 1; i >= 0; --i)
        kept->add(found->item(i));
    return kept;
}

bool isTemplateFileError(qint32 number)
{
    return number >= interfaceError(5501) && number <= interfaceError(5598);
}

// One binding of an expression, "controlId.propertyId" or a bare control id, with views of
// its two parts (no copies of them are made; they stay with the text's characters when the
// binding moves), and whether its control is still on the page.
struct Binding {
    QString text;
    QStringView controlId;
    QStringView propertyId;
    bool live = false;
};

// The bindings of the expression, last first, added to voBindings.
void addBindings(const clsExpression& voExpression, std::vector<Binding>& voBindings)
{
    const auto bindings = voExpression.getControlsProperties();
    for (qint32 b = bindings ? bindings->getCount() - 1 : -1; b >= 0; --b) {
        Binding& binding = voBindings.emplace_back(Binding{bindings->item(b), {}, {}});
        const qsizetype dot = binding.text.indexOf(QLatin1Char('.'));
        binding.controlId = QStringView(binding.text).left(dot < 0 ? binding.text.size() : dot);
        if (dot >= 0)
            binding.propertyId = QStringView(binding.text).mid(dot + 1);
    }
}

// Marks the bindings whose control is still on the page. Each lookup waits for memory three
// times over, for a slot, an entry and a key: the steps of the lookups to come are asked for
// ahead from the hashes of their keys, far enough apart for each to arrive before the next.
void markLive(std::vector<Binding>& voBindings, const clsTree& voTree)
{
    std::vector<quint32> hashes(voBindings.size());
    for (size_t b = 0; b < voBindings.size(); ++b)
        hashes[b] = CaseBlindIndex::hashOf(voBindings[b].controlId);
    constexpr size_t stepsApart = 24;
    const auto prefetch = [&](size_t ahead, clsTree::FetchStep step) {
        if (ahead < hashes.size())
            voTree.prefetchKey(hashes[ahead], step);
    };
    for (size_t b = 0; b < voBindings.size(); ++b) {
        prefetch(b + 3 * stepsApart, clsTree::FetchStep::Slot);
        prefetch(b + 2 * stepsApart, clsTree::FetchStep::Entry);
        prefetch(b + stepsApart, clsTree::FetchStep::Key);
        const QStringView id = voBindings[b].controlId;
        // Over the binding's own text: the lookup keeps no copy.
        voBindings[b].live = voTree.contains(QString::fromRawData(id.data(), id.size()));
    }
}

// The bytes a control takes in the file, about: a text written whole goes into one buffer
// of that size, seldom grown.
constexpr qsizetype bytesPerControl = 1024;

// FNV-1a over the file as written with the provisional value, mixed with the control
// count: the value changes with any edit of the content.
qint32 integrityValue(QByteArrayView vsFile, qint32 controlCount)
{
    quint32 hash = 2166136261u;
    for (const char c : vsFile)
        hash = (hash ^ static_cast<quint8>(c)) * 16777619u;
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
            parser.moTemplatePage.reset();
            parser.moWrittenExpressions.clear();
            parser.moWrittenExpressionIds.clear();
            parser.moWrittenExpressionPlaces.clear();
            parser.mpSink = nullptr;
        }
    } release{*this};

    moTemplatePage = voTemplatePage;
    if (!moTemplatePage->getPreviewMode() && !moTemplatePage->validatePresenceOfMandatoryDataFields())
        throw RaisedError(MandatoryFieldsMissing, saveTemplateSource);
    // The integrity value goes into the head once the whole text is made: that text is
    // written whole. Any other goes to the file in parts as it is made.
    const bool whole = vlOptions == TemporaryOptionsWord;
    const auto tree = moTemplatePage->getControls();
    XmlTextWriter out(whole ? bytesPerControl * (tree ? tree->getCount() + 1 : 1)
                            : TemplateFileSink::partBytes + 64 * bytesPerControl);
    TemplateFileSink file(vsTemplateFilePath);
    mpSink = whole ? nullptr : &file;
    writeDocument(out, vlOptions);
    if (!file.commit(out))
        // The user learns what stopped the save: a missing folder, a full or read-only disk.
        throw RaisedError(NotSaved, saveTemplateSource, vsTemplateFilePath + QStringLiteral(": ") + file.errorString());
    return true;
}

void clsTemplateParser::takePart(XmlTextWriter& voOut)
{
    if (mpSink)
        mpSink->takePart(voOut);
}

void clsTemplateParser::writeDocument(XmlTextWriter& voOut, qint32 vlOptions)
{
    voOut.declaration();
    voOut.startElement("template");
    voOut.attribute("units", moTemplatePage->getUnit());
    voOut.attribute("documentType", moTemplatePage->getDocumentType());
    const bool withIntegrity = vlOptions == TemporaryOptionsWord;
    // Where the provisional "0" of the integrity value stands.
    qsizetype integrityAt = -1;
    if (withIntegrity) {
        voOut.attribute("temporaryOptions", QStringLiteral("0"));
        integrityAt = voOut.position() - 2;
    }

    const auto used = saveExpressions(voOut);
    saveDataFields(voOut, used);
    saveControls(voOut);
    voOut.endElement();

    if (withIntegrity) {
        const qint32 value = integrityValue(voOut.bytes(), moTemplatePage->getControls()->getCount());
        voOut.replace(integrityAt, 1, QByteArray::number(value));
    }
}

std::shared_ptr<clsKeyedCollection<QString>> clsTemplateParser::saveExpressions(XmlTextWriter& voOut)
{
    auto used = std::make_shared<clsKeyedCollection<QString>>();
    auto expressions = moTemplatePage->getExpressions();
    if (!expressions || expressions->getCount() == 0)
        return used;
    try {
        auto tree = moTemplatePage->getControls();
        moWrittenExpressionIds.reserve(expressions->getCount());
        QSet<QString> addedFieldIds;
        const qint32 count = expressions->getCount();
        // A binding to a control that is gone is left out; the reader needs at least one
        // binding, so an expression without a live one is left out whole. The bindings of all
        // are looked up before any is written, one after another.
        std::vector<Binding> bindings;
        std::vector<size_t> bindingsEnd(size_t(count) + 1, 0);
        for (qint32 i = 1; i <= count; ++i) {
            // The records lie all over the heap: the one after the next is asked for, and the
            // next one's texts and lists, while this one is read.
            if (i + 2 <= count)
                __builtin_prefetch(expressions->at(i + 2));
            if (const clsExpression* next = i + 1 <= count ? expressions->at(i + 1) : nullptr)
                next->prefetch();
            addBindings(*required(expressions->item(i), saveExpressionsSource), bindings);
            bindingsEnd[size_t(i)] = bindings.size();
        }
        markLive(bindings, *tree);
        bool listOpen = false;
        for (qint32 i = 1; i <= count; ++i) {
            const std::span<const Binding> own(bindings.data() + bindingsEnd[size_t(i) - 1],
                                               bindings.data() + bindingsEnd[size_t(i)]);
            if (std::none_of(own.begin(), own.end(), [](const Binding& binding) { return binding.live; }))
                continue;
            const clsExpression* expression = expressions->at(i);
            if (!listOpen) {
                voOut.startElement("expressions");
                listOpen = true;
            }
            voOut.startElement("expression");
            voOut.attribute("id", expression->getId());
            voOut.attribute("name", expression->getName());
            const QString& value = expression->getValue();
            voOut.startElement("value");
            voOut.text(value);
            voOut.endElement();
            voOut.startElement("controls");
            for (const Binding& binding : own) {
                if (!binding.live)
                    continue;
                voOut.startEmptyElement("control");
                voOut.attribute("id", binding.controlId);
                voOut.attribute("propertyId", binding.propertyId);
                voOut.endEmptyElement();
            }
            voOut.endElement();
            moWrittenExpressionIds.insert(expression->getId(), {expression->getUsesAggregationFunctions()});

            // The file holds the text without the characters XML cannot hold: it lists the
            // fields of that text, which a character left out may have parted or joined.
            const auto fields = XmlText::holdsAll(value) ? expression->getDataFieldsUsed()
                                                         : fieldsReadFrom(moTemplatePage, XmlText::withoutUnheld(value));
            if (fields && fields->getCount() > 0) {
                voOut.startElement("dataFields");
                for (qint32 f = fields->getCount() - 1; f >= 0; --f) {
                    const QString id = fields->item(f);
                    voOut.startEmptyElement("dataField");
                    voOut.attribute("id", id);
                    voOut.endEmptyElement();
                    // Most expressions use the same few fields: an id added before is
                    // kept as it is, so it is not offered again.
                    if (!addedFieldIds.contains(id)) {
                        used->add(id, id, false, true);
                        addedFieldIds.insert(id);
                    }
                }
                voOut.endElement();
            }
            voOut.endElement();
            takePart(voOut);
        }
        if (listOpen)
            voOut.endElement();
        // Once all are in: the values no longer move.
        moWrittenExpressionPlaces.reserve(moWrittenExpressionIds.size());
        for (auto id = moWrittenExpressionIds.cbegin(); id != moWrittenExpressionIds.cend(); ++id)
            moWrittenExpressionPlaces.insert({id.key().constData(), id.key().size()}, &id.value());
    } catch (...) {
        throw RaisedError(WritingFailed, saveExpressionsSource);
    }
    return used;
}

void clsTemplateParser::saveDataFields(XmlTextWriter& voOut, const std::shared_ptr<clsKeyedCollection<QString>>& voUsedIds)
{
    if (!voUsedIds || voUsedIds->getCount() == 0)
        return;
    try {
        auto fields = moTemplatePage->getDataFields();
        voOut.startElement("dataFields");
        for (qint32 i = 1; i <= voUsedIds->getCount(); ++i) {
            const QString id = voUsedIds->item(i);
            auto field = fields ? fields->item(id) : nullptr;
            if (!field)
                throw RaisedError(DataFieldUnknown, id, saveDataFieldsSource);
            saveDataField(voOut, *field);
        }
        voOut.endElement();
    } catch (const RaisedError& e) {
        if (e.number == DataFieldUnknown)
            throw;
        throw RaisedError(WritingFailed, saveDataFieldsSource);
    } catch (...) {
        throw RaisedError(WritingFailed, saveDataFieldsSource);
    }
}

void clsTemplateParser::saveAllDataFields(XmlTextWriter& voOut)
{
    try {
        auto fields = required(moTemplatePage->getDataFields(), saveDataFieldsSource);
        voOut.startElement("dataFields");
        for (qint32 i = 1; i <= fields->getCount(); ++i)
            saveDataField(voOut, *required(fields->item(i), saveDataFieldsSource));
        voOut.endElement();
    } catch (...) {
        throw RaisedError(WritingFailed, saveDataFieldsSource);
    }
}

void clsTemplateParser::saveControls(XmlTextWriter& voOut)
{
    auto tree = moTemplatePage->getControls();
    auto rootNode = tree ? tree->getRootNode() : nullptr;
    if (!rootNode)
        throw RaisedError(InvalidStructure, saveControlsSource);
    try {
        // The walks along the sibling links wait for every node in turn.
        tree->prefetchNodes();
        voOut.startElement("controls");
        saveControl(voOut, required(control(rootNode->getData()), saveControlsSource), rootNode);
        voOut.endElement();
    } catch (...) {
        const RaisedError caught = RaisedError::current(saveControlsSource);
        if (isTemplateFileError(caught.number))
            throw caught;
        throw RaisedError(WritingFailed, saveControlsSource, caught.description);
    }
}

void clsTemplateParser::saveControl(XmlTextWriter& voOut, const std::shared_ptr<IGeneralControl>& voControl,
                                    const std::shared_ptr<clsTreeNode>& voNode)
{
    takePart(voOut);
    voOut.startElement("control");
    voOut.attribute("id", voControl->getId());
    voOut.attribute("name", name(voControl));
    const bool isSectionControl = isSection(voControl);
    // Cast once: a save takes every control of the page.
    const std::shared_ptr<INonContainer> asLeaf = isSectionControl ? nullptr : leaf(voControl);
    if (isSectionControl) {
        voOut.attribute("subType", required(section(voControl), saveControlsSource)->getType());
        voOut.attribute("type", 0);
    } else {
        voOut.attribute("type", leafFileType(required(asLeaf, saveControlsSource)->getType()));
    }
    // A leaf's value is checked against the expression it was written with.
    const std::shared_ptr<IProperty> value = asLeaf ? asLeaf->getValue() : nullptr;
    voOut.startElement("properties");
    const auto valueExpression = saveProperties(voOut, voControl, value.get());
    voOut.endElement();

    if (isSectionControl) {
        // The record is checked before the children, written after them.
        const Replacement replaces = replacementOf(voControl);
        voOut.startElement("controls");
        const auto tree = moTemplatePage->getControls();
        // Along the nodes' links, which remember where their relatives are: no lookup by key
        // for each step. Bounded by the node count, so a broken chain cannot loop.
        // The lookups by key are hinted with the node they nearly always find.
        std::weak_ptr<clsTreeNode> hint = voNode;
        auto node = tree->follow(voNode->getKey(), hint, true);
        node = node ? node->relative(clsTreeNode::Link::FirstChild, *tree) : nullptr;
        std::vector<std::shared_ptr<clsTreeNode>> children;
        for (qint32 steps = 0; node && steps < tree->getCount(); ++steps) {
            auto next = node->relative(clsTreeNode::Link::NextSibling, *tree);
            children.push_back(std::move(node));
            node = std::move(next);
        }
        // Each child is written while the next ones come from memory, as they lie all over
        // the heap: the node's link to its control four ahead, the control two ahead, the next
        // one's properties.
        std::shared_ptr<IGeneralControl> nextChild = children.empty() ? nullptr : control(children.front()->data());
        for (size_t i = 0; i < children.size(); ++i) {
            const std::shared_ptr<IGeneralControl> child = std::move(nextChild);
            if (i + 4 < children.size())
                __builtin_prefetch(&children[i + 4]->data());
            if (i + 2 < children.size())
                __builtin_prefetch(children[i + 2]->data().get());
            if (i + 1 < children.size() && (nextChild = control(children[i + 1]->data())))
                nextChild->prefetchSaved();
            if (child) {
                // The node is nearly always the one the tree holds under the child's id.
                const QString id = child->getId();
                if (tree->holdsUnder(*children[i], id))
                    saveControl(voOut, child, children[i]);
                else
                    saveControl(voOut, child, required(tree->item(id), saveControlsSource));
            }
        }
        voOut.endElement();
        saveReplaces(voOut, replaces);
        voOut.endElement();
        return;
    }
    voOut.endElement();

    const WrittenExpression* expression = valueExpression ? *valueExpression : writtenExpression(value->getExpressionId());
    const bool aggregated = expression && expression->usesAggregation;
    if (asLeaf->getType() == INonContainer::TypeAggregationDataTextBox && !aggregated)
        throw RaisedError(AggregationRequired, name(voControl), value->getIdToDisplay());
    if (asLeaf->getType() == INonContainer::TypeDataTextBox && aggregated)
        throw RaisedError(AggregationNotAllowed, name(voControl), value->getIdToDisplay());
}

// Writes each property a control hands over as one property element.
class clsTemplateParser::SavedPropertyWriter final : public ISavedPropertyVisitor {
public:
    // vWatched: the property whose written expression is kept, or nullptr.
    SavedPropertyWriter(clsTemplateParser& voParser, XmlTextWriter& voOut, const IProperty* vWatched)
        : m_parser(voParser), m_out(voOut), m_watched(vWatched)
    {
    }

    void property(IProperty& voProperty) override
    {
        const Variant value = voProperty.getValue();
        m_out.startEmptyElement("property");
        m_out.attribute("id", voProperty.getId());
        writeValue(value, voProperty.getExpressionId(), &voProperty);
    }

    void property(PropertyBase& voProperty) override
    {
        const Variant* value = voProperty.value();
        if (!value)
            return property(static_cast<IProperty&>(voProperty)); // raises as getValue does
        const QString& id = voProperty.id();
        const QString& expressionId = voProperty.expressionId();
        const auto write = [&] {
            m_out.startEmptyElement("property");
            // The properties of a class share their id's characters, which stay put for the save.
            m_out.sharedAttribute("id", id);
            writeValue(*value, expressionId, &voProperty);
        };
        // Most properties hold no expression, and most of those the same value in every
        // control of their class: a Boolean or number, or a text shared with the class's
        // model. The element is known by its id and value, and written once.
        if (!expressionId.isEmpty())
            return write();
        const QString* text = value->text();
        if (!text && !TemplateValues::hasPlainText(*value))
            return write();
        if (&voProperty == m_watched)
            m_watchedExpression = nullptr;
        m_out.repeatedElement(text ? textKey(id, *text) : plainKey(id, *value), write);
    }

    void synthesized(const QString& vsId, const QString& vsValue) override
    {
        // The children of a section share its id's characters as their container's.
        m_out.repeatedElement(textKey(vsId, vsValue), [&] {
            m_out.startEmptyElement("property");
            m_out.sharedAttribute("id", vsId);
            m_out.attribute("value", vsValue);
            m_out.attribute("expressionId", QString());
            m_out.endEmptyElement();
        });
    }

    // The written expression of the watched property, once it is written.
    const std::optional<const WrittenExpression*>& watchedExpression() const { return m_watchedExpression; }

private:
    // The keys of the elements of properties without expression. An id, and a held text,
    // are known by the place of their characters, which stay put for the save (ids are
    // shared by the properties of a class); a Boolean or number by its bits. The kind
    // tells the two apart.
    static XmlTextWriter::ElementKey textKey(const QString& vsId, const QString& vsText)
    {
        return {{quintptr(vsId.constData()), quintptr(vsText.constData()),
                 quint64(vsText.size()) << 32 | quint64(vsId.size()) << 16 | quint64(VarType::String)}};
    }
    static XmlTextWriter::ElementKey plainKey(const QString& vsId, const Variant& vvntValue)
    {
        return {{quintptr(vsId.constData()), TemplateValues::plainValueBits(vvntValue),
                 quint64(vsId.size()) << 16 | quint64(vvntValue.type())}};
    }

    // The value and expression id of voProperty's element started, and its end.
    void writeValue(const Variant& vvntValue, const QString& vsExpressionId, const IProperty* voProperty)
    {
        // A text is written as held, without the copy toString makes, a number or Boolean
        // formatted straight into the file's text.
        if (const QString* text = vvntValue.text())
            m_out.attribute("value", *text);
        else if (TemplateValues::hasPlainText(vvntValue))
            m_out.plainAttribute("value", TemplateValues::PlainTextSize,
                                 [&](char* out) { return TemplateValues::plainValueText(vvntValue, out); });
        else
            m_out.attribute("value", vvntValue.toString());
        const WrittenExpression* expression = m_parser.writtenExpression(vsExpressionId);
        if (voProperty == m_watched)
            m_watchedExpression = expression;
        m_out.attribute("expressionId", expression ? QStringView(vsExpressionId) : QStringView());
        m_out.endEmptyElement();
    }

    clsTemplateParser& m_parser;
    XmlTextWriter& m_out;
    const IProperty* m_watched;
    std::optional<const WrittenExpression*> m_watchedExpression;
};

std::optional<const clsTemplateParser::WrittenExpression*>
clsTemplateParser::saveProperties(XmlTextWriter& voOut, const std::shared_ptr<IGeneralControl>& voControl,
                                  const IProperty* vWatched)
{
    try {
        SavedPropertyWriter writer(*this, voOut, vWatched);
        voControl->visitSavedProperties(writer);
        return writer.watchedExpression();
    } catch (...) {
        throw RaisedError(WritingFailed, savePropertiesSource);
    }
}

clsTemplateParser::Replacement clsTemplateParser::replacementOf(const std::shared_ptr<IGeneralControl>& voSection) const
{
    Replacement replacement;
    replacement.replacedId = required(section(voSection), saveControlsSource)->getReplacesContainerId();
    if (replacement.replacedId.isEmpty())
        return replacement;
    auto runtimeUse = voSection->getRuntimeUse();
    replacement.expressionId = writtenExpressionId(runtimeUse->getExpressionId());
    if (replacement.expressionId.isEmpty())
        throw RaisedError(ReplacementWithoutExpression, name(voSection), runtimeUse->getIdToDisplay());
    return replacement;
}

void clsTemplateParser::saveReplaces(XmlTextWriter& voOut, const Replacement& voReplacement)
{
    if (voReplacement.replacedId.isEmpty())
        return;
    voOut.startElement("replaces");
    voOut.startElement("containers");
    voOut.startElement("expression");
    voOut.attribute("id", voReplacement.expressionId);
    voOut.startEmptyElement("container");
    voOut.attribute("id", voReplacement.replacedId);
    voOut.endEmptyElement();
    voOut.endElement();
    voOut.endElement();
    voOut.endElement();
}

const clsTemplateParser::WrittenExpression* clsTemplateParser::writtenExpression(const QString& vsExpressionId) const
{
    // Most properties have none (no expression has an empty id), and nearly all others
    // name a written expression exactly: no folded copy for them.
    if (vsExpressionId.isEmpty())
        return nullptr;
    if (const auto placed = moWrittenExpressionPlaces.constFind({vsExpressionId.constData(), vsExpressionId.size()});
        placed != moWrittenExpressionPlaces.cend())
        return *placed;
    if (const auto exact = moWrittenExpressionIds.constFind(vsExpressionId); exact != moWrittenExpressionIds.cend())
        return &*exact;
    if (moWrittenExpressions.isEmpty())
        for (auto id = moWrittenExpressionIds.cbegin(); id != moWrittenExpressionIds.cend(); ++id)
            moWrittenExpressions.insert(id.key().toCaseFolded(), id.value());
    const auto folded = moWrittenExpressions.constFind(vsExpressionId.toCaseFolded());
    return folded == moWrittenExpressions.cend() ? nullptr : &*folded;
}

QString clsTemplateParser::writtenExpressionId(const QString& vsExpressionId) const
{
    return writtenExpression(vsExpressionId) ? vsExpressionId : QString();
}
