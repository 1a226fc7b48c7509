#include "clsEventTree.h"

void clsEventTree::init(const QString& vsSourceId, const std::shared_ptr<IObject>& voSource)
{
    msSourceId = vsSourceId;
    moSource = voSource;
}
