#include "ObjectsBrowserForm.h"

ObjectsBrowserForm::ObjectsBrowserForm()
{
    addListenerObjectsBrowserTree(this);
}

void ObjectsBrowserForm::setEventHandlers(SelectionChanged voSelectionChanged, ReplacementRequested voReplacementRequested)
{
    m_selectionChanged = std::move(voSelectionChanged);
    m_replacementRequested = std::move(voReplacementRequested);
}

void ObjectsBrowserForm::selectionChanged(const QString& vsObjectId, const std::shared_ptr<clsObjectList>& voProperties)
{
    if (m_selectionChanged)
        m_selectionChanged(vsObjectId, voProperties);
}

void ObjectsBrowserForm::requestToCreateContainerReplacement(const QString& vsObjectId)
{
    if (m_replacementRequested)
        m_replacementRequested(vsObjectId);
}
