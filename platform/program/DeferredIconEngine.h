#pragma once

#include <QIconEngine>
#include <QList>
#include <QMap>

#include <functional>

// An icon whose pictures are made only when a picture of their size is first asked for
// (read from a file, drawn), so that a program's start pays for no picture it does not
// show. It draws what an icon holding all of them at once draws: the smallest picture at
// least as large as asked (else the largest), scaled down, the other modes made from it as
// Qt makes them.
class DeferredIconEngine : public QIconEngine {
public:
    struct Picture {
        int size = 0; // square
        // An icon of that one picture.
        std::function<QIcon()> make;
    };

    explicit DeferredIconEngine(QList<Picture> pictures);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    const Picture* bestFor(const QSize& size) const;
    const QIcon& made(const Picture& picture);

    QList<Picture> m_pictures;
    QMap<int, QIcon> m_made;
};
