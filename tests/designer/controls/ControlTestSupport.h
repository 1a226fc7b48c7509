#pragma once

#include "IListenerNonContainer.h"
#include "IProperty.h"
#include "NumberedLanguage.h"
#include "clsEventNonContainer.h"
#include "clsObjectList.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Every test gets a language object whose text of id n is "t<n>", so captions show their ids.
class ControlTest : public NumberedLanguageTest {};

inline std::shared_ptr<IProperty> entryAt(const std::shared_ptr<clsObjectList>& list, qint32 index)
{
    return std::dynamic_pointer_cast<IProperty>(list->item(index));
}

inline QStringList idsOf(const std::shared_ptr<clsObjectList>& list)
{
    QStringList ids;
    for (qint32 i = 0; i < list->getCount(); ++i)
        ids << entryAt(list, i)->getId();
    return ids;
}

inline QStringList split(const char* words)
{
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A measurer whose characters are as wide as it is told, and which counts its requests.
class FixedCellMeasurer : public IListenerNonContainer {
public:
    explicit FixedCellMeasurer(float cell) : m_cell(cell) {}
    void requestingTextDimensions(const std::shared_ptr<clsEventNonContainer>& voEvent) override
    {
        ++requests;
        lastFontSize = voEvent->getFontSize();
        voEvent->setX(m_cell * static_cast<float>(voEvent->getText().size()));
    }
    int requests = 0;
    qint32 lastFontSize = -1;

private:
    float m_cell;
};
