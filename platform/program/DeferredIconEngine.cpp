#include "DeferredIconEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

DeferredIconEngine::DeferredIconEngine(QList<Picture> pictures) : m_pictures(std::move(pictures)) {}

const DeferredIconEngine::Picture* DeferredIconEngine::bestFor(const QSize& size) const
{
    // Qt's own choice between the pictures of an icon: by area, the smallest that is not
    // smaller than asked, else the largest.
    const qint64 asked = qint64(size.width()) * size.height();
    const Picture* best = nullptr;
    for (const Picture& picture : m_pictures) {
        if (!best) {
            best = &picture;
            continue;
        }
        const qint64 a = qint64(best->size) * best->size;
        const qint64 b = qint64(picture.size) * picture.size;
        const qint64 chosen = std::min(a, b) >= asked ? std::min(a, b) : std::max(a, b);
        if (chosen != a)
            best = &picture;
    }
    return best;
}

const QIcon& DeferredIconEngine::made(const Picture& picture)
{
    auto icon = m_made.find(picture.size);
    if (icon == m_made.end())
        icon = m_made.insert(picture.size, picture.make());
    return *icon;
}

void DeferredIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const QPaintDevice* device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
}

QSize DeferredIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const Picture* picture = bestFor(size);
    if (!picture)
        return {};
    QSize actual(picture->size, picture->size);
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QPixmap DeferredIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal)
{
    const Picture* picture = bestFor(size);
    if (!picture)
        return {};
    // The pictures are of one scale: size is in device pixels whatever the scale.
    return made(*picture).pixmap(size, 1.0, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off)
        return sizes;
    for (const Picture& picture : m_pictures)
        sizes.append(QSize(picture.size, picture.size));
    return sizes;
}

bool DeferredIconEngine::isNull()
{
    return m_pictures.isEmpty();
}

QString DeferredIconEngine::key() const
{
    return QStringLiteral("DeferredIconEngine");
}

QIconEngine* DeferredIconEngine::clone() const
{
    return new DeferredIconEngine(*this);
}
