#pragma once

#include "IEvent.h"

#include <QString>

#include <memory>

class IGeneralControl;
class INonContainer;

// A leaf control's request to measure a text at a font size. x comes in preset by the
// control and goes out as the printed width; y is the height, if the listener sets it.
class clsEventNonContainer : public IEvent {
public:
    static constexpr qint32 TextDimensions = 2;

    void init(qint32 veEventType, const std::shared_ptr<INonContainer>& voSource);

    qint32 getFontSize() const { return m_fontSize; }
    void setFontSize(qint32 veValue) { m_fontSize = veValue; }
    QString getText() const { return m_text; }
    void setText(const QString& vsValue) { m_text = vsValue; }
    float getX() const { return m_x; }
    void setX(float vsngValue) { m_x = vsngValue; }
    float getY() const { return m_y; }
    void setY(float vsngValue) { m_y = vsngValue; }

    // The control that asks.
    std::shared_ptr<IObject> getSource() override;
    qint32 getEventType() override { return m_eventType; }
    void setEventType(qint32) override {}

private:
    qint32 m_eventType = 0;
    std::shared_ptr<IGeneralControl> m_source;
    qint32 m_fontSize = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    QString m_text;
};
