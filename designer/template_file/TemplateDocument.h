#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

class TemplateDocument;

// An attribute of a TemplateDocument's element. Answers as pugixml's handle does (a null one
// has the name and value ""), so the reader's walks serve both.
class TemplateAttribute {
public:
    TemplateAttribute() = default;

    explicit operator bool() const { return mDocument != nullptr; }
    const char* name() const;
    const char* value() const;
    TemplateAttribute next_attribute() const
    {
        return mRemaining > 1 ? TemplateAttribute(mDocument, mPosition + 2, mRemaining - 1) : TemplateAttribute();
    }

private:
    friend class TemplateNode;
    TemplateAttribute(const TemplateDocument* voDocument, std::uint32_t vPosition, std::uint32_t vRemaining)
        : mDocument(voDocument), mPosition(vPosition), mRemaining(vRemaining)
    {
    }

    const TemplateDocument* mDocument = nullptr;
    std::uint32_t mPosition = 0; // of the name in the document's attribute lists
    std::uint32_t mRemaining = 0; // this one and those after it
};

// A node of a TemplateDocument: the document, an element or a text (pcdata or CDATA). Answers
// as pugixml's handle does for what the reader asks.
class TemplateNode {
public:
    TemplateNode() = default;

    explicit operator bool() const { return mDocument != nullptr; }
    pugi::xml_node_type type() const;
    // An element's name, "" for the others.
    const char* name() const;
    // A text's characters, "" for the others.
    const char* value() const;
    TemplateNode first_child() const;
    TemplateNode next_sibling() const;
    TemplateAttribute first_attribute() const;
    // The first attribute of the name.
    TemplateAttribute attribute(const char* vsName) const;
    // Which attribute list the node holds: elements whose start tags read alike may share
    // one, and elements that share one have the same attributes.
    std::uint32_t attributeList() const;

    friend bool operator==(const TemplateNode& a, const TemplateNode& b)
    {
        return a.mDocument == b.mDocument && a.mIndex == b.mIndex;
    }

private:
    friend class TemplateDocument;
    TemplateNode(const TemplateDocument* voDocument, std::uint32_t vIndex, std::uint32_t vLimit)
        : mDocument(voDocument), mIndex(vIndex), mLimit(vLimit)
    {
    }

    const TemplateDocument* mDocument = nullptr;
    std::uint32_t mIndex = 0;
    std::uint32_t mLimit = 0; // where the parent's subtree ends: no sibling lies there or beyond
};

// A read-only XML document, held compactly: the nodes in document order (12 bytes each),
// an element's attributes as one list shared by every element whose start tag reads the
// same, and the texts once. A template file's document takes about a fifth of its size,
// where a DOM of pointers takes three times it.
// Filled by TemplateFileScanner from the file itself, or from pugixml's document of a file
// that the scanner does not take.
class TemplateDocument {
public:
    TemplateDocument();

    TemplateNode root() const { return {this, 0, std::uint32_t(mNodes.size())}; }
    // The first element below the document.
    TemplateNode documentElement() const;
    void clear();
    // Room for what a file of the size mostly holds, taken at once: grown step by step, the
    // parts would touch about twice the memory they end up in.
    void reserveFor(std::size_t vFileBytes);
    // The bytes its parts take, filled or not.
    std::size_t room() const;

    // Filling, in document order. Texts are kept as given, with a terminator; a text's
    // position answers for it from then on.
    std::uint32_t addText(const char* vsText, std::size_t vLength);
    const char* textAt(std::uint32_t vText) const { return mTexts.data() + vText; }
    // An attribute list: begin, add each attribute, end answers the list.
    void beginAttributes();
    void addAttribute(std::uint32_t vName, std::uint32_t vValue);
    std::uint32_t endAttributes();
    static constexpr std::uint32_t NoAttributes = 0;
    void openElement(std::uint32_t vName, std::uint32_t vAttributes);
    void closeElement();
    // An element without children, opened and closed in one step.
    void addEmptyElement(std::uint32_t vName, std::uint32_t vAttributes);
    void addCharacters(pugi::xml_node_type vType, std::uint32_t vText);
    // Done filling; false while an element is open. Room not filled is left untouched.
    bool finish();
    // Whether the texts outgrew what a position holds; such a document is not used.
    bool tooLarge() const { return mTooLarge; }
    // Whether every text is UTF-8 (a surrogate's code is none): the text of a file that
    // declares no other encoding must be.
    bool holdsUtf8() const;

    // pugixml's document in this form.
    void assign(const pugi::xml_document& voDocument);

private:
    friend class TemplateNode;
    friend class TemplateAttribute;
    struct Node {
        std::uint32_t text; // the name or characters, the node's type in the top bits
        std::uint32_t end; // the index past its subtree
        std::uint32_t attributes; // its attribute list
    };
    static constexpr int TypeShift = 29;
    static constexpr std::uint32_t TextMask = (std::uint32_t(1) << TypeShift) - 1;

    std::vector<Node> mNodes;
    // Each list is its count followed by the name and value of each attribute.
    std::vector<std::uint32_t> mAttributes;
    std::vector<char> mTexts;
    std::vector<std::uint32_t> mOpen; // the elements open while filling
    std::size_t mListStart = 0;
    bool mTooLarge = false;
};

inline std::uint32_t TemplateDocument::addText(const char* vsText, std::size_t vLength)
{
    const std::size_t position = mTexts.size();
    if (position + vLength + 1 > TextMask) {
        mTooLarge = true;
        return 0;
    }
    // Copied in, not grown zeroed and then overwritten.
    mTexts.insert(mTexts.end(), vsText, vsText + vLength);
    mTexts.push_back('\0');
    return std::uint32_t(position);
}

inline void TemplateDocument::addAttribute(std::uint32_t vName, std::uint32_t vValue)
{
    mAttributes.push_back(vName);
    mAttributes.push_back(vValue);
    ++mAttributes[mListStart];
}

inline void TemplateDocument::addEmptyElement(std::uint32_t vName, std::uint32_t vAttributes)
{
    const auto index = std::uint32_t(mNodes.size());
    mNodes.push_back(Node{vName | (std::uint32_t(pugi::node_element) << TypeShift), index + 1, vAttributes});
}

inline const char* TemplateAttribute::name() const
{
    return mDocument ? mDocument->mTexts.data() + mDocument->mAttributes[mPosition] : "";
}

inline const char* TemplateAttribute::value() const
{
    return mDocument ? mDocument->mTexts.data() + mDocument->mAttributes[mPosition + 1] : "";
}

inline pugi::xml_node_type TemplateNode::type() const
{
    if (!mDocument)
        return pugi::node_null;
    if (mIndex == 0)
        return pugi::node_document;
    return pugi::xml_node_type(mDocument->mNodes[mIndex].text >> TemplateDocument::TypeShift);
}

inline const char* TemplateNode::name() const
{
    return type() == pugi::node_element
               ? mDocument->mTexts.data() + (mDocument->mNodes[mIndex].text & TemplateDocument::TextMask)
               : "";
}

inline const char* TemplateNode::value() const
{
    const pugi::xml_node_type kind = type();
    return kind == pugi::node_pcdata || kind == pugi::node_cdata
               ? mDocument->mTexts.data() + (mDocument->mNodes[mIndex].text & TemplateDocument::TextMask)
               : "";
}

inline TemplateNode TemplateNode::first_child() const
{
    if (!mDocument)
        return {};
    const std::uint32_t end = mDocument->mNodes[mIndex].end;
    return mIndex + 1 < end ? TemplateNode(mDocument, mIndex + 1, end) : TemplateNode();
}

inline TemplateNode TemplateNode::next_sibling() const
{
    if (!mDocument || mIndex == 0)
        return {};
    const std::uint32_t next = mDocument->mNodes[mIndex].end;
    return next < mLimit ? TemplateNode(mDocument, next, mLimit) : TemplateNode();
}

inline TemplateAttribute TemplateNode::first_attribute() const
{
    if (!mDocument)
        return {};
    const std::uint32_t list = mDocument->mNodes[mIndex].attributes;
    const std::uint32_t count = mDocument->mAttributes[list];
    return count ? TemplateAttribute(mDocument, list + 1, count) : TemplateAttribute();
}

inline std::uint32_t TemplateNode::attributeList() const
{
    return mDocument ? mDocument->mNodes[mIndex].attributes : TemplateDocument::NoAttributes;
}

inline TemplateAttribute TemplateNode::attribute(const char* vsName) const
{
    for (TemplateAttribute a = first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(a.name(), vsName) == 0)
            return a;
    return {};
}
