#include "TemplateDocument.h"

#include <QByteArrayView>

TemplateDocument::TemplateDocument()
{
    clear();
}

void TemplateDocument::clear()
{
    // The empty text and the empty list come first: position 0 answers for both.
    mNodes.assign(1, Node{0, 1, NoAttributes});
    mAttributes.assign(1, 0);
    mTexts.assign(1, '\0');
    mOpen.assign(1, 0);
    mListStart = 0;
    mTooLarge = false;
}

void TemplateDocument::reserveFor(std::size_t vFileBytes)
{
    // A template file holds an element in some 50 bytes, a distinct start tag's attributes
    // and texts in well under a tenth of the file.
    mNodes.reserve(vFileBytes / 24 + 16);
    mAttributes.reserve(vFileBytes / 24 + 16);
    mTexts.reserve(vFileBytes / 6 + 64);
}

std::size_t TemplateDocument::room() const
{
    return mNodes.capacity() * sizeof(Node) + (mAttributes.capacity() + mOpen.capacity()) * sizeof(std::uint32_t) +
           mTexts.capacity();
}

bool TemplateDocument::holdsUtf8() const
{
    return QByteArrayView(mTexts.data(), qsizetype(mTexts.size())).isValidUtf8();
}

TemplateNode TemplateDocument::documentElement() const
{
    TemplateNode node = root().first_child();
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

void TemplateDocument::beginAttributes()
{
    mListStart = mAttributes.size();
    mAttributes.push_back(0);
}

std::uint32_t TemplateDocument::endAttributes()
{
    if (mAttributes[mListStart] == 0) {
        mAttributes.pop_back();
        return NoAttributes;
    }
    return std::uint32_t(mListStart);
}

void TemplateDocument::openElement(std::uint32_t vName, std::uint32_t vAttributes)
{
    mOpen.push_back(std::uint32_t(mNodes.size()));
    mNodes.push_back(Node{vName | (std::uint32_t(pugi::node_element) << TypeShift), 0, vAttributes});
}

void TemplateDocument::closeElement()
{
    mNodes[mOpen.back()].end = std::uint32_t(mNodes.size());
    mOpen.pop_back();
}

void TemplateDocument::addCharacters(pugi::xml_node_type vType, std::uint32_t vText)
{
    const auto index = std::uint32_t(mNodes.size());
    mNodes.push_back(Node{vText | (std::uint32_t(vType) << TypeShift), index + 1, NoAttributes});
}

bool TemplateDocument::finish()
{
    if (mOpen.size() != 1)
        return false;
    mNodes.front().end = std::uint32_t(mNodes.size());
    return true;
}

void TemplateDocument::assign(const pugi::xml_document& voDocument)
{
    clear();
    // Walked without recursion: a file may nest elements deeply. Only what the reader asks
    // is kept: elements with their attributes, and texts.
    pugi::xml_node node = voDocument.first_child();
    while (node) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            beginAttributes();
            for (const pugi::xml_attribute& a : node.attributes())
                addAttribute(addText(a.name(), std::strlen(a.name())), addText(a.value(), std::strlen(a.value())));
            const std::uint32_t list = endAttributes();
            openElement(addText(node.name(), std::strlen(node.name())), list);
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            addCharacters(type, addText(node.value(), std::strlen(node.value())));
        }
        if (type == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        if (type == pugi::node_element)
            closeElement();
        while (!node.next_sibling() && node.parent() != voDocument) {
            node = node.parent();
            closeElement();
        }
        node = node.next_sibling();
    }
    finish();
}
