#pragma once

#include <QComboBox>

// A drop-down list whose entries pair a text with a Long value. entryChosen tells of a
// choice the user made, never of one made in code.
class ValueListCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ValueListCombo(QWidget* parent = nullptr);

    void setFontName(const QString& value);
    // Points; not above 0 is ignored.
    void setFontSize(float points);

    void clearEntries();
    void addEntry(const QString& text);
    // Index of the entry just added; -1 before the first.
    int getNewIndex() const { return m_newIndex; }
    // An index outside the list raises 381 (invalid property array index).
    qint32 getItemData(int index) const;
    void setItemData(int index, qint32 value);
    // -1 while no entry is chosen.
    int getListIndex() const { return currentIndex(); }
    QString getList(int index) const { return itemText(index); }

    // Chooses the first entry with this value and answers its text; with no such entry
    // nothing is chosen and the text is empty.
    QString chooseByValue(qint32 value);
    void setSelectedValue(qint32 value) { chooseByValue(value); }

signals:
    void entryChosen();

private:
    int m_newIndex = -1;
};
