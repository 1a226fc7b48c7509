#pragma once

#include "IGeneralControl.h"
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

// Texts one edit away from a property name: each letter with its case flipped, one letter
// more or less, a neighbour letter in the middle. None of them names a property.
inline QStringList nearMisses(const QString& name)
{
    QStringList misses;
    for (qsizetype i = 0; i < name.size(); ++i) {
        QString flipped = name;
        flipped[i] = name[i].isUpper() ? name[i].toLower() : name[i].toUpper();
        misses << flipped;
    }
    QString neighbour = name;
    neighbour[name.size() / 2] = QChar(name[name.size() / 2].unicode() + 1);
    misses << name + QLatin1Char('s') << name.chopped(1) << name.mid(1) << neighbour;
    return misses;
}

// No near miss of the ids is found or loaded; each id itself loads unless it is refused.
inline void expectOnlyExactNames(IGeneralControl& control, const QStringList& ids, const QString& refused = {})
{
    for (const QString& id : ids)
        for (const QString& miss : nearMisses(id)) {
            EXPECT_FALSE(control.getProperty(miss)) << miss.toStdString();
            EXPECT_FALSE(control.setProperty(miss, miss, Variant(QStringLiteral("1")), {})) << miss.toStdString();
        }
    for (const QString& id : ids)
        EXPECT_EQ(control.setProperty(id, id, Variant(QStringLiteral("1")), {}), id != refused) << id.toStdString();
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
