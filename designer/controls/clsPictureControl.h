#pragma once

#include "LeafControl.h"

// The leaf control that prints an image: its value is the path of the image file. It never
// measures or cuts its text.
class clsPictureControl : public LeafControl {
public:
    clsPictureControl();

    QString getControlFullTypeAsString() override { return QStringLiteral("Picture"); }
    qint32 getType() override { return TypePicture; }

    // The whole reference.
    QString getValueAsFormattedString() override;
    // Always fits once the height has a value; the lines are the height rounded up.
    bool valueWillBeFullyDisplayed(qint16& viNumberOfLinesRequired) override;
    QString getVisualObjectCaption(bool = true) override { return {}; }
    QString getVisualObjectToolTip(bool = true) override { return {}; }

protected:
    std::span<const ListStep> listSteps() const override;
    std::shared_ptr<LeafControl> makeEmpty() const override;
};
