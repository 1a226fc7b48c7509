#pragma once

#include "IEvent.h"

#include <memory>

class IGeneralControl;

// A request to snap a control's rectangle to the grid (type 5): the listener writes the
// snapped left, top, height and width back.
class clsEventControlPosition : public IEvent {
public:
    static constexpr qint32 SnapToGrid = 5;

    void init(qint32 vlEventType) { m_eventType = vlEventType; }

    std::shared_ptr<IGeneralControl> getControl() const { return m_control; }
    void setControl(const std::shared_ptr<IGeneralControl>& voControl) { m_control = voControl; }
    qint32 getFontSize() const { return m_fontSize; }
    void setFontSize(qint32 veValue) { m_fontSize = veValue; }
    float getPosLeft() const { return m_posLeft; }
    void setPosLeft(float vsngValue) { m_posLeft = vsngValue; }
    float getPosTop() const { return m_posTop; }
    void setPosTop(float vsngValue) { m_posTop = vsngValue; }
    float getHeight() const { return m_height; }
    void setHeight(float vsngValue) { m_height = vsngValue; }
    float getWidth() const { return m_width; }
    void setWidth(float vsngValue) { m_width = vsngValue; }

    // The control, as IObject.
    std::shared_ptr<IObject> getSource() override;
    qint32 getEventType() override { return m_eventType; }
    void setEventType(qint32) override {}

private:
    qint32 m_eventType = 0;
    std::shared_ptr<IGeneralControl> m_control;
    qint32 m_fontSize = 0;
    float m_posLeft = 0.0f;
    float m_posTop = 0.0f;
    float m_height = 0.0f;
    float m_width = 0.0f;
};
