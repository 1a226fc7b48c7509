#pragma once

#include "IEvent.h"

#include <QString>

#include <memory>

class IGeneralControl;

// A template page's request to its listener. Type 1 (makeValueRelativeToPage): X and Y
// come in relative to the control's container and go out as page coordinates, with
// request was satisfied set. Type 2 (requestingTextDimensions): X and Y come in as
// fallbacks and go out as the text's size; the character size is that of "X".
class clsEventTemplate : public IEvent {
public:
    static constexpr qint32 MakeValueRelativeToPage = 1;
    static constexpr qint32 RequestingTextDimensions = 2;

    // Request was satisfied starts false again.
    void init(qint32 vlEventType, const std::shared_ptr<IObject>& voTemplatePage);

    float getCharacterWidth() const { return m_characterWidth; }
    void setCharacterWidth(float vsngValue) { m_characterWidth = vsngValue; }
    float getCharacterHeight() const { return m_characterHeight; }
    void setCharacterHeight(float vsngValue) { m_characterHeight = vsngValue; }
    std::shared_ptr<IGeneralControl> getControl() const { return m_control; }
    void setControl(const std::shared_ptr<IGeneralControl>& voControl) { m_control = voControl; }
    qint32 getFontSize() const { return m_fontSize; }
    void setFontSize(qint32 veValue) { m_fontSize = veValue; }
    bool getRequestWasSatisfied() const { return m_requestWasSatisfied; }
    void setRequestWasSatisfied(bool vbValue) { m_requestWasSatisfied = vbValue; }
    bool getRoundValues() const { return m_roundValues; }
    // Any number but 0 is true.
    void setRoundValues(double vValue) { m_roundValues = vValue != 0.0; }
    bool getRoundValuesForCharacter() const { return m_roundValuesForCharacter; }
    void setRoundValuesForCharacter(double vValue) { m_roundValuesForCharacter = vValue != 0.0; }
    QString getText() const { return m_text; }
    void setText(const QString& vsValue) { m_text = vsValue; }
    float getX() const { return m_x; }
    void setX(float vsngValue) { m_x = vsngValue; }
    float getY() const { return m_y; }
    void setY(float vsngValue) { m_y = vsngValue; }

    // The template page that asks.
    std::shared_ptr<IObject> getSource() override { return m_source; }
    qint32 getEventType() override { return m_eventType; }
    void setEventType(qint32) override {}

private:
    qint32 m_eventType = 0;
    std::shared_ptr<IObject> m_source;
    std::shared_ptr<IGeneralControl> m_control;
    QString m_text;
    qint32 m_fontSize = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_characterWidth = 0.0f;
    float m_characterHeight = 0.0f;
    bool m_roundValues = true;
    bool m_roundValuesForCharacter = false;
    bool m_requestWasSatisfied = false;
};
