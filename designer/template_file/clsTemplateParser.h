#pragma once

#include "PropertyBase.h"
#include "RaisedError.h"
#include "TemplateDocument.h"
#include "Variant.h"
#include "clsKeyedCollection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>

#include <pugixml.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ControlBase;
enum class PropertyKey;
class IGeneralControl;
class IListenerTemplatePage;
class clsExpression;
class clsExpressionsEvaluator;
class clsKeyValueList;
class clsStringList;
class clsTemplatePage;
class clsTreeNode;
class TemplateFileSink;
class XmlTextWriter;

// Reads a template file into a new template page and writes a page to a template file.
// One object serves one parse or one saveTemplate; the file is touched once: read whole
// into a compact document before the page is made of it, replaced atomically after writing.
class clsTemplateParser {
public:
    static constexpr qint32 Generic = interfaceError(5002);
    static constexpr qint32 InvalidStructure = interfaceError(5502);
    static constexpr qint32 NotLoadable = interfaceError(5503);
    static constexpr qint32 NotSaved = interfaceError(5504);
    static constexpr qint32 WritingFailed = interfaceError(5505);
    static constexpr qint32 ReplacementWithoutExpression = interfaceError(5506);
    static constexpr qint32 DataFieldWithoutAttributes = interfaceError(5507);
    static constexpr qint32 DataFieldUnknown = interfaceError(5508);
    static constexpr qint32 AggregationNotAllowed = interfaceError(5510);
    static constexpr qint32 AggregationRequired = interfaceError(5512);
    static constexpr qint32 MandatoryFieldsMissing = interfaceError(5513);
    static constexpr qint32 OptionsRequired = interfaceError(5514);
    static constexpr qint32 DataFieldNotAdded = interfaceError(6300);
    // The only options word that writes and accepts the integrity attribute.
    static constexpr qint32 TemporaryOptionsWord = 8;

    clsTemplateParser();
    ~clsTemplateParser();
    clsTemplateParser(const clsTemplateParser&) = delete;
    clsTemplateParser& operator=(const clsTemplateParser&) = delete;

    // Kept for the next parse; parse fails with 5002 without one.
    void setExpressionsEvaluator(std::shared_ptr<clsExpressionsEvaluator> voEvaluator);

    // The page read from the file. The temporary listener (not owned, may be nullptr)
    // measures text while the controls are read and is detached before the page is
    // returned. Raises 5503 for a file that is missing or not well-formed XML, 5514 for a
    // file carrying the integrity attribute while vlOptions is not 8, and 5002 with the
    // source "Designer.clsTemplateParser.parse()" for every other failure. The loaded page
    // edits its expressions through ExpressionServices.
    std::shared_ptr<clsTemplatePage> parse(const QString& vsTemplateFilePath, bool vbLoadingTemplateForPrintJob,
                                           IListenerTemplatePage* voTemporaryListener, qint32 vlOptions);

    // Writes the page to the file, replacing it atomically. False, with nothing written,
    // for a blank path or no page. Raises 5513 (mandatory data fields missing, unless the
    // page previews), 5502 (no controls), 5505, 5506, 5508, 5510, 5512 for a page that
    // cannot be written and 5504, described by the path and the cause, when the file cannot
    // be replaced; no file is changed then.
    bool saveTemplate(const QString& vsTemplateFilePath, const std::shared_ptr<clsTemplatePage>& voTemplatePage,
                      qint32 vlOptions);

private:
    // Reading: the document level.
    std::shared_ptr<clsExpressionsEvaluator> getExpressionsEvaluator() const;
    // Drops the document and what the read kept of its text.
    void forgetDocument();
    void parseRoot(const QString& vsTemplateFilePath, IListenerTemplatePage* voTemporaryListener, qint32 vlOptions);
    void parseDataFields();
    void parseExpressions();
    // From this size of file on, the read holds a window of the file, not its whole text, and
    // drops what it has read of it as it goes; a smaller file is read at once.
    static constexpr qint64 FreedAsReadFrom = qint64(1) << 18;
    void parseExpression(const TemplateNode& voElement);
    // The expression is the one just read, vsExpressionId its id.
    bool parseExpressionControls(const TemplateNode& voElement, clsExpression& voExpression,
                                 const QString& vsExpressionId);
    bool parseExpressionDataFields(const TemplateNode& voElement, clsExpression& voExpression);
    void parseTemporaryOptions(qint32 vlOptions);
    bool validateAggregationExpressionBindings();

    // Reading: the control tree.
    void parseControls();
    void parseContainers(const std::vector<TemplateNode>& voElements, const QString& vsParentId,
                         const QString& vsRelativeKey, bool vbSkipReplaces, bool vbIsRoot);
    std::shared_ptr<IGeneralControl> parseContainer(const TemplateNode& voElement, const QString& vsParentId,
                                                    bool vbSkipReplaces, bool vbIsRoot);
    // viDepth: the sections above this one; a file nested deeper than any template fails.
    void parseContainerChildren(const TemplateNode& voElement, const std::shared_ptr<clsTreeNode>& voSectionNode,
                                qint32 viDepth);
    void parseNonContainers(const std::vector<TemplateNode>& voElements, const QString& vsParentId);
    std::shared_ptr<IGeneralControl> parseNonContainer(const TemplateNode& voElement);
    // The last few values read for one attribute, as they stand in the document, with their
    // texts: siblings mostly repeat a few values (parent, font, flags, the row's top, a
    // label's and a box's width and name), so these share one text each. The document
    // lives through the whole read, so the views stay valid.
    // Held as T, a QString or the Variant holding it.
    template <class T>
    class Remembered {
    public:
        // vsValue: a whole attribute value of the document, so a view of it ends where the
        // text does.
        const T& textOf(const char* vsValue);

    private:
        static constexpr int Kept = 4;
        std::array<std::string_view, Kept> mValues;
        std::array<T, Kept> mTexts;
        int mFilled = 0;
        int mOldest = 0; // replaced first
    };
    using RememberedTexts = Remembered<QString>;
    // The texts of one property id of the file: every control holds the same few ids.
    struct PropertyTexts {
        std::string_view key; // the id as it stands in the document, a whole attribute value
        QString id;
        std::optional<PropertyKey> property; // ControlBase::keyOf(id)
        Remembered<Variant> values; // as the control takes them
        // The ids that followed this one the last two times: controls of a kind list their
        // ids alike, and a label and a box differ in a few places.
        qsizetype next = -1;
        qsizetype nextBefore = -1;
    };
    struct PropertyIdAndValue {
        const QString& id;
        const Variant& value;
        std::optional<PropertyKey> property;
    };
    // The property id and value of the element, given the texts of its id and value
    // attributes; valid until the next call.
    PropertyIdAndValue propertyIdAndValue(const char* vsId, const char* vsValue);
    PropertyTexts& propertyTexts(const char* vsId);
    // What a property element names, by its attribute list: a file's properties repeat a
    // few lists, and the elements that share one read alike. Kept in a few sets of two
    // slots, each set for the two lists read last of those that fall to it.
    struct ReadProperty {
        std::uint32_t list = TemplateDocument::NoAttributes; // none read into the slot
        QString id;
        std::optional<PropertyKey> property; // ControlBase::keyOf(id)
        Variant value;
        QString expressionId;
        bool direct = false; // ControlBase::loadsDirectly
        PropertyBase::Converted converted; // the value as a control took it last
        std::shared_ptr<clsExpression> expression; // the one expressionId names, until taken
    };
    struct ReadPropertySet {
        std::array<ReadProperty, 2> held;
        std::uint8_t older = 0; // the slot replaced next
    };
    ReadProperty& readProperty(const TemplateNode& voElement);
    // readProperty of an element whose attribute list the set does not hold: read into its
    // older slot. Apart, so the lookup stays small enough to be inline.
    ReadProperty& readNewProperty(const TemplateNode& voElement, ReadPropertySet& set);
    // The trimmed expression id of a property element into read, with the expression of that
    // id: the expression's own text when spelled alike, as a data box's value names an
    // expression of its own and a template holds thousands.
    void readExpressionId(const char* vsText, ReadProperty& read) const;
    void parseProperties(const TemplateNode& voElement, ControlBase& voControl, bool vbIsRoot);
    // Checks a replacing section's one record and hands it to linkContainerReplacement,
    // which queues it: the section is not in the tree yet.
    void parseReplaces(const TemplateNode& voElement, const std::shared_ptr<IGeneralControl>& voSection);
    // Links the replaced section to the replacing one. While either is missing from the
    // tree the record is queued, unless vbIsFinal, which fails instead.
    void linkContainerReplacement(const QString& vsReplacingId, const QString& vsReplacedId,
                                  const QString& vsExpressionId, bool vbIsFinal);
    // Links every queued record finally; the records stay queued. Nothing calls it: the
    // loaded sections carry their links in their properties.
    void parseReplacesAtTheEnd();
    // parseReplaces that links at once instead of queueing. Nothing calls it.
    void parseReplacesImmediately(const pugi::xml_node& voElement, const std::shared_ptr<IGeneralControl>& voSection);
    // The queued records: replacing id to replaced id, and their expression ids at the
    // same positions. Made on first use, never emptied.
    std::shared_ptr<clsKeyValueList> getPendingReplacementContainers();
    std::shared_ptr<clsStringList> getPendingReplacementExpressions();

    // Writing: in one pass into the text of the file.
    void writeDocument(XmlTextWriter& voOut, qint32 vlOptions);
    // The ids of the data fields that the written expressions use, in order of first use.
    std::shared_ptr<clsKeyedCollection<QString>> saveExpressions(XmlTextWriter& voOut);
    void saveDataFields(XmlTextWriter& voOut, const std::shared_ptr<clsKeyedCollection<QString>>& voUsedIds);
    // Every declared data field in the same form. Nothing calls it: a file holds only the
    // fields that its expressions use.
    void saveAllDataFields(XmlTextWriter& voOut);
    void saveControls(XmlTextWriter& voOut);
    void saveControl(XmlTextWriter& voOut, const std::shared_ptr<IGeneralControl>& voControl,
                     const std::shared_ptr<clsTreeNode>& voNode);
    class SavedPropertyWriter;
    // A replacing section's record: the replaced section's id and the expression, both
    // empty for a section that replaces none.
    struct Replacement {
        QString replacedId;
        QString expressionId;
    };
    // Raises 5506 for a replacing section whose expression is not in the file.
    Replacement replacementOf(const std::shared_ptr<IGeneralControl>& voSection) const;
    void saveReplaces(XmlTextWriter& voOut, const Replacement& voReplacement);
    // Hands the text made so far to the file, in parts, where the save streams it.
    void takePart(XmlTextWriter& voOut);
    // What a save keeps of each expression it wrote.
    struct WrittenExpression {
        bool usesAggregation;
    };
    // Writes the control's properties. Of vWatched, one of them or nullptr, it answers the
    // written expression its value was written with, as writtenExpression finds it; nothing
    // when the control did not hand it over.
    std::optional<const WrittenExpression*> saveProperties(XmlTextWriter& voOut, const std::shared_ptr<IGeneralControl>& voControl,
                                                           const IProperty* vWatched);
    // The written expression that the id names, exactly or in other letter case; nullptr
    // when it is not in the file.
    const WrittenExpression* writtenExpression(const QString& vsExpressionId) const;
    // The id when that expression is in the file, else "": a property never names an
    // expression that the reader would not find.
    QString writtenExpressionId(const QString& vsExpressionId) const;

    std::shared_ptr<clsExpressionsEvaluator> moExpressionsEvaluator;
    std::shared_ptr<clsTemplatePage> moTemplatePage;
    std::unique_ptr<TemplateDocument> moDocument;
    TemplateNode moRootElement;
    // The elements "//template" selects, the data fields and expressions are read below.
    std::vector<TemplateNode> moTemplateElements;
    bool mbLoadingTemplateForPrintJob = false;
    // The ids of the expressions written by the current save, as written: properties name
    // them so, and find them without folding.
    QHash<QString, WrittenExpression> moWrittenExpressionIds;
    // The file the current save streams its text to; nullptr while it writes the text whole.
    TemplateFileSink* mpSink = nullptr;
    // The same ids case-folded, made at the first lookup that needs them (after the
    // expressions are written).
    mutable QHash<QString, WrittenExpression> moWrittenExpressions;
    // The written expressions by where the characters of their ids lie, which the keys above
    // hold in place: a property's expression id is nearly always the expression's own text,
    // found so without reading the text, which lies apart in memory.
    QHash<std::pair<const QChar*, qsizetype>, const WrittenExpression*> moWrittenExpressionPlaces;
    // Reading: the property ids met so far, in the order met, with their positions by their
    // text in the file (keys that view the document), and the position of the last one read.
    std::vector<PropertyTexts> moPropertyIds;
    QHash<QByteArray, qsizetype> moPropertyIdPositions; // of the ids no control knows
    // Of the ids a control knows, by PropertyKey: the position plus 1, 0 before met.
    std::array<qsizetype, 18> maKnownPropertyIds{};
    qsizetype mlLastPropertyId = -1;
    // Reading: the names of the leaf controls, the property ids of the expressions' bindings.
    RememberedTexts moLeafNames;
    RememberedTexts moBindingPropertyIds;
    // Reading: the data-field ids of the expressions found among the fields, by their text
    // in the document: the scanned elements that name one field share that text, so a
    // template's tens of fields are each converted and looked up once.
    QHash<const char*, QString> moKnownDataFieldIds;
    static constexpr std::size_t ReadPropertySets = 64; // a power of two
    std::array<ReadPropertySet, ReadPropertySets> maReadProperties;
    // Reading: the expression a property of the control being read named last, and its id
    // as read.
    QString msFoundExpressionId;
    std::shared_ptr<clsExpression> moFoundExpression;
    std::shared_ptr<clsKeyValueList> moPendingReplacementContainers;
    std::shared_ptr<clsStringList> moPendingReplacementExpressions;

    friend class TemplateParserInside; // tests reach the members that nothing calls
};
