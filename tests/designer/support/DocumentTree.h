#pragma once

#include <pugixml.hpp>

#include <string>

// A document's tree as text, the same for pugixml's nodes and a TemplateDocument's: every
// element with its attributes in order, every text with its kind, nested as they are.
template <class Node>
void appendTree(const Node& voNode, std::string& vOut)
{
    for (Node node = voNode.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            vOut += '<';
            vOut += node.name();
            for (auto a = node.first_attribute(); a; a = a.next_attribute())
                vOut.append(" ").append(a.name()).append("=[").append(a.value()).append("]");
            vOut += '>';
            appendTree(node, vOut);
            vOut.append("</").append(node.name()).append(">");
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            vOut.append(node.type() == pugi::node_cdata ? "{cdata:" : "{text:").append(node.value()).append("}");
        }
    }
}

template <class Node>
std::string treeText(const Node& voNode)
{
    std::string text;
    appendTree(voNode, text);
    return text;
}
