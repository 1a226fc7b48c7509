#include "TreeFixture.h"

QString shape(const clsTree& tree, const QString& key)
{
    const std::shared_ptr<clsTreeNode> node = tree.item(key);
    if (!node)
        return QStringLiteral("!");
    QString text = node->getKey();
    if (idOf(node->getData()) != node->getKey())
        text += QStringLiteral("!data");
    if (node->getChildrenCount() == 0) {
        if (!node->getFirstChildKey().isEmpty() || !node->getLastChildKey().isEmpty())
            text += QStringLiteral("!keys");
        return text;
    }
    QStringList children;
    QString previous;
    QString childKey = node->getFirstChildKey();
    for (qint32 i = 0; i < node->getChildrenCount(); ++i) {
        const std::shared_ptr<clsTreeNode> child = tree.item(childKey);
        if (!child || child->getParentKey() != node->getKey() || child->getPreviousSiblingKey() != previous) {
            children << QStringLiteral("!");
            break;
        }
        children << shape(tree, childKey);
        previous = childKey;
        childKey = child->getNextSiblingKey();
    }
    if (!childKey.isEmpty() || previous != node->getLastChildKey())
        children << QStringLiteral("!end");
    return text + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}
