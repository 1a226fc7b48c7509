// The template scanner against pugixml on any bytes: what the scanner takes, pugixml reads
// too, into the very tree; the scanner declines the rest, which the reader hands to pugixml.
#include "DocumentTree.h"
#include "FuzzSupport.h"
#include "TemplateDocument.h"
#include "TemplateFileScanner.h"

#include <QBuffer>

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::string trees[2];
    bool taken[2];
    // A small window as well, so that its end falls inside the units.
    const std::size_t windows[2] = {std::size_t(1) << 20, 7 + size % 13};
    for (int i = 0; i < 2; ++i) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        TemplateDocument document;
        taken[i] = TemplateFileScanner().read(device, document, windows[i]);
        if (taken[i])
            trees[i] = treeText(document.root());
    }
    if (taken[0] != taken[1] || trees[0] != trees[1])
        FuzzSupport::fail("the window's size changes what the scanner reads", QString::fromStdString(trees[0]));
    if (!taken[0])
        return 0;
    pugi::xml_document expected;
    if (!expected.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto))
        FuzzSupport::fail("the scanner takes what pugixml does not read", QString::fromUtf8(bytes));
    int elements = 0;
    for (const pugi::xml_node& node : expected.children())
        elements += node.type() == pugi::node_element ? 1 : 0;
    if (elements != 1)
        FuzzSupport::fail("the scanner takes a document without one element at the top", QString::fromUtf8(bytes));
    if (treeText<pugi::xml_node>(expected) != trees[0])
        FuzzSupport::fail("the scanner's tree is not pugixml's",
                          QString::fromStdString(trees[0] + "\n----\n" + treeText<pugi::xml_node>(expected)));
    return 0;
}
