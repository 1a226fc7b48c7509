#pragma once

#include <QToolButton>

// A tool button whose caption, when it is too wide for the button, is drawn on two lines
// broken at a space: a long translation is read whole instead of cut in its middle.
class CaptionButton : public QToolButton {
    Q_OBJECT
public:
    explicit CaptionButton(QWidget* parent = nullptr);

    // The caption as drawn: text() itself, or text() broken at the space that shares it
    // best over two lines when it does not fit on one.
    QString shownText() const;
    // The width a line of the caption has inside the button's frame.
    int captionWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
