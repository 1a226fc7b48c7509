#pragma once

#include "IListenerTree.h"
#include "NullGeneralControl.h"
#include "RaisedError.h"
#include "clsEventTree.h"
#include "clsTree.h"
#include "clsTreeNode.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// A control as the tree sees it: an id and a copy that may fail.
class FakeControl : public NullGeneralControl, public std::enable_shared_from_this<FakeControl> {
public:
    explicit FakeControl(QString id) : m_id(std::move(id)) {}

    bool failCopy = false;
    std::shared_ptr<FakeControl> copiedFrom;

    std::shared_ptr<IObject> generateCopy(qint32) override
    {
        if (failCopy) // as a control whose height has no value
            throw RaisedError(interfaceError(5003), QStringLiteral("Designer.clsPropertySingle.getValue()"));
        auto copy = std::make_shared<FakeControl>(m_id);
        copy->copiedFrom = shared_from_this();
        return copy;
    }
    QString getId() override { return m_id; }
    bool setId(const QString& vsValue) override
    {
        m_id = vsValue;
        return true;
    }

private:
    QString m_id;
};

inline std::shared_ptr<FakeControl> control(const QString& id)
{
    return std::make_shared<FakeControl>(id);
}

inline QString idOf(const std::shared_ptr<IObject>& data)
{
    const auto c = std::dynamic_pointer_cast<FakeControl>(data);
    return c ? c->getId() : QStringLiteral("-");
}

// Builds a tree from "key:parent" entries, each added as the parent's last child; the first
// entry is the root.
inline std::shared_ptr<clsTree> makeTree(const QStringList& entries)
{
    auto tree = std::make_shared<clsTree>();
    for (const QString& e : entries) {
        const QStringList parts = e.split(QLatin1Char(':'));
        const bool added = tree->addNode(control(parts[0]), parts[0], parts.value(1), 4);
        if (!added)
            throw std::logic_error("fixture node not added");
    }
    return tree;
}

// R(A(A1,A2),B): the tree most cases walk.
inline std::shared_ptr<clsTree> exampleTree()
{
    return makeTree({"R", "A:R", "A1:A", "A2:A", "B:R"});
}

// An iterator of the tree, as the interface the caller wants; a test fails without one.
template <class I>
std::shared_ptr<I> iterator(const std::shared_ptr<clsTree>& tree, qint32 type)
{
    auto it = std::dynamic_pointer_cast<I>(tree->newTreeIterator(type));
    if (!it)
        throw std::logic_error("no iterator");
    return it;
}

// The ids that n calls answer, "-" for no object.
inline std::string answers(int n, const std::function<std::shared_ptr<IObject>()>& call)
{
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids << idOf(call());
    return ids.join(QLatin1Char(' ')).toStdString();
}

// The tree as its links describe it, e.g. "R(A(A1,A2),B)"; every link is checked on the way
// and a broken one shows as "!".
QString shape(const clsTree& tree, const QString& key);
inline std::string shape(const clsTree& tree)
{
    return shape(tree, tree.getRootNodeKey()).toStdString();
}

// Records every deletion it hears of; may be told to fail.
class RecordingListener : public IListenerTree {
public:
    RecordingListener(QStringList& journal, QString name) : m_journal(journal), m_name(std::move(name)) {}
    QString failOn; // the key whose event makes it raise

    void nodeDeleted(const std::shared_ptr<clsEventTree>& voEvent) override
    {
        m_journal << m_name + QLatin1Char(':') + voEvent->getSourceId();
        if (idOf(voEvent->getSource()) != voEvent->getSourceId())
            m_journal << QStringLiteral("wrong source");
        if (voEvent->getSourceId() == failOn)
            throw RaisedError(interfaceError(1), QStringLiteral("Listener"));
    }

private:
    QStringList& m_journal;
    QString m_name;
};
