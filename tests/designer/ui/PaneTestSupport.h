#pragma once

#include "IGeneralControl.h"
#include "NumberedLanguage.h"
#include "clsContainer.h"
#include "clsLabelControl.h"
#include "clsTree.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Every pane test gets a language object whose text of id n is "t<n>", so captions and
// questions show their ids.
class PaneTest : public NumberedLanguageTest {};

// A section or a label with an id and a name.
inline std::shared_ptr<IGeneralControl> makeControl(const QString& id, bool section, const QString& name)
{
    std::shared_ptr<IGeneralControl> control;
    if (section)
        control = std::make_shared<clsContainer>();
    else
        control = std::make_shared<clsLabelControl>();
    control->setId(id);
    control->getName()->setValue(name, true);
    return control;
}

// Builds a control tree from "id:parent" entries, each the last child of its parent; the
// first is the root. Ids starting with "S" or "R" are sections, the others labels; a
// control is named after its id in lower case.
inline std::shared_ptr<clsTree> makeControlTree(const QStringList& entries)
{
    auto tree = std::make_shared<clsTree>();
    for (const QString& e : entries) {
        const QStringList parts = e.split(QLatin1Char(':'));
        const QString& id = parts[0];
        const bool section = id.startsWith(QLatin1Char('S')) || id.startsWith(QLatin1Char('R'));
        auto control = makeControl(id, section, id.toLower());
        if (!tree->addNode(std::dynamic_pointer_cast<IObject>(control), id, parts.value(1), 4))
            throw std::logic_error("fixture node not added");
    }
    return tree;
}
