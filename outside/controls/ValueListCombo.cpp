#include "ValueListCombo.h"

#include "RaisedError.h"

namespace {

void checkIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw RaisedError(381, QStringLiteral("ValueListCombo"), QStringLiteral("Invalid property array index"));
}

} // namespace

ValueListCombo::ValueListCombo(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int) { emit entryChosen(); });
}

void ValueListCombo::setFontName(const QString& value)
{
    QFont f = font();
    f.setFamily(value);
    setFont(f);
}

void ValueListCombo::setFontSize(float points)
{
    if (!(points > 0.0f))
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void ValueListCombo::clearEntries()
{
    clear();
    m_newIndex = -1;
}

void ValueListCombo::addEntry(const QString& text)
{
    addItem(text, 0);
    m_newIndex = count() - 1;
}

qint32 ValueListCombo::getItemData(int index) const
{
    checkIndex(index, count());
    return itemData(index).toInt();
}

void ValueListCombo::setItemData(int index, qint32 value)
{
    checkIndex(index, count());
    QComboBox::setItemData(index, value);
}

QString ValueListCombo::chooseByValue(qint32 value)
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toInt() == value) {
            setCurrentIndex(i);
            return itemText(i);
        }
    }
    setCurrentIndex(-1);
    return {};
}
