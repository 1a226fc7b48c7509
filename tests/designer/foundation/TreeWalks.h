#pragma once

#include "ITreeForwardIterator.h"
#include "ITreeStuckIterator.h"
#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Walks as the designer's callers run them, written as text so a case states its expected order.

// The ids handed out until the walk ends; each id is shown to the steering function.
inline std::string forwardWalk(ITreeForwardIterator& it, const std::function<void(const QString&)>& steer = {})
{
    QStringList ids;
    for (int guard = 0; guard < 50; ++guard) {
        const std::shared_ptr<IObject> data = it.getNextNode();
        if (it.getTreeHasBeenParsed()) {
            EXPECT_EQ(data, nullptr);
            break;
        }
        ids << idOf(data);
        if (steer)
            steer(ids.last());
    }
    return ids.join(' ').toStdString();
}

// Pattern of the writer: every list with its parent, until the walk ends.
inline std::string lists(ITreeStuckIterator& it, const std::function<bool(ITreeStuckIterator&)>& skip = {})
{
    QStringList out;
    std::shared_ptr<IObject> data = it.getNextChild();
    for (int guard = 0; guard < 50 && !it.getTreeHasBeenParsed(); ++guard) {
        if (data) {
            const QString parent = idOf(it.getCurrentNode());
            if (skip && skip(it)) {
                it.setCurrentNodeNextSiblingAsCurrentNode();
            } else {
                QStringList list{idOf(data)};
                while (const auto next = it.getNextChild())
                    list << idOf(next);
                out << parent + ":" + list.join(',');
            }
        }
        data = it.getNextChild();
    }
    return out.join(" | ").toStdString();
}
