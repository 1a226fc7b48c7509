#include "DeferredIconEngine.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QList<int> sizes{16, 24, 48, 128};

// One file per size, each a picture of its own (a corner mark and a colour by size), so
// that a wrong choice of file shows.
class DeferredIconEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        for (int size : sizes) {
            QImage image(size, size, QImage::Format_ARGB32);
            image.fill(QColor(size, 255 - size, 80, 200));
            QPainter painter(&image);
            painter.fillRect(0, 0, size / 4, size / 2, Qt::black);
            painter.end();
            ASSERT_TRUE(image.save(file(size)));
        }
    }

    QString file(int size) const { return m_folder.filePath(QStringLiteral("icon%1.png").arg(size)); }

    QIcon readWhole() const
    {
        QIcon icon;
        for (int size : sizes)
            icon.addFile(file(size), QSize(size, size));
        return icon;
    }

    QIcon deferred()
    {
        QList<DeferredIconEngine::Picture> pictures;
        for (int size : sizes)
            pictures.append({size, [this, size] {
                                 made.append(size);
                                 QIcon icon;
                                 icon.addFile(file(size), QSize(size, size));
                                 return icon;
                             }});
        return QIcon(new DeferredIconEngine(pictures));
    }

    QList<int> made;

private:
    QTemporaryDir m_folder;
};

QImage painted(const QIcon& icon, const QSize& size, QIcon::Mode mode)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

} // namespace

TEST_F(DeferredIconEngineTest, DrawsWhatTheIconOfAllPicturesDraws)
{
    const QIcon whole = readWhole();
    const QIcon onDemand = deferred();
    EXPECT_EQ(onDemand.availableSizes(), whole.availableSizes());
    EXPECT_FALSE(onDemand.isNull());
    // Exact sizes, between two, below the smallest, above the largest, not square.
    for (const QSize size : {QSize(16, 16), QSize(48, 48), QSize(40, 40), QSize(17, 17), QSize(8, 8), QSize(300, 300),
                             QSize(64, 20)}) {
        const QString shown = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            EXPECT_EQ(onDemand.actualSize(size, mode), whole.actualSize(size, mode)) << shown.toStdString();
            EXPECT_EQ(onDemand.pixmap(size, mode).toImage(), whole.pixmap(size, mode).toImage())
                << shown.toStdString() << " mode " << mode;
            EXPECT_EQ(painted(onDemand, size, mode), painted(whole, size, mode)) << shown.toStdString();
        }
    }
    EXPECT_EQ(onDemand.pixmap(QSize(24, 24), 2.0).toImage(), whole.pixmap(QSize(24, 24), 2.0).toImage());
}

TEST_F(DeferredIconEngineTest, MakesAPictureOnlyWhenItsSizeIsAskedForAndOnce)
{
    const QIcon icon = deferred();
    EXPECT_EQ(icon.availableSizes().size(), sizes.size());
    EXPECT_EQ(icon.actualSize(QSize(20, 20)), QSize(20, 20));
    EXPECT_TRUE(made.isEmpty());
    icon.pixmap(20);
    icon.pixmap(24);
    icon.pixmap(24, QIcon::Disabled);
    EXPECT_EQ(made, QList<int>{24});
    icon.pixmap(128);
    EXPECT_EQ(made, (QList<int>{24, 128}));
}

TEST(DeferredIconEngine, AnIconOfNoPicturesIsNull)
{
    const QIcon icon(new DeferredIconEngine({}));
    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(icon.pixmap(16).isNull());
}
