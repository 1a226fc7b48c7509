#include "CommandIcons.h"

#include "DeferredIconEngine.h"
#include "DesignerCommands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

using namespace DesignerCommand;

namespace {

constexpr int side = 32;

void drawPage(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 3, 18, 26));
}

void drawGlyph(QPainter& p, qint32 id)
{
    switch (id) {
    case Save:
        p.setBrush(QColor(40, 80, 160));
        p.drawRect(QRectF(5, 5, 22, 22));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 5, 12, 8));
        p.drawRect(QRectF(9, 18, 14, 9));
        break;
    case Preview:
        drawPage(p);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(17, 15), 5, 5);
        p.drawLine(QPointF(21, 19), QPointF(26, 24));
        break;
    case PointerTool: {
        const QPolygonF arrow{QPointF(9, 4), QPointF(9, 26), QPointF(14, 21), QPointF(18, 29),
                              QPointF(21, 28), QPointF(17, 20), QPointF(24, 20)};
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        break;
    }
    case LabelTool:
    case AggregationTool: {
        // The letters are drawn, not typed: a bold font for two letters would be loaded for
        // nothing else in the first window.
        QPainterPath letter;
        if (id == LabelTool) {
            letter.moveTo(8, 27);
            letter.lineTo(16, 5);
            letter.lineTo(24, 27);
            letter.moveTo(11, 19);
            letter.lineTo(21, 19);
        } else {
            letter.moveTo(24, 9);
            letter.lineTo(24, 6);
            letter.lineTo(8, 6);
            letter.lineTo(16, 16);
            letter.lineTo(8, 26);
            letter.lineTo(24, 26);
            letter.lineTo(24, 23);
        }
        p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(letter);
        break;
    }
    case PictureTool: {
        p.setBrush(QColor(200, 230, 255));
        p.drawRect(QRectF(4, 6, 24, 20));
        const QPolygonF hill{QPointF(5, 25), QPointF(13, 14), QPointF(19, 21), QPointF(22, 18), QPointF(27, 25)};
        p.setBrush(QColor(60, 140, 60));
        p.drawPolygon(hill);
        break;
    }
    case StaticSectionTool:
    case LoopSectionTool:
    case LoopRowTool:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 6, 24, 20));
        if (id == LoopSectionTool) {
            for (int y = 11; y <= 21; y += 5)
                p.drawLine(QPointF(8, y), QPointF(24, y));
        } else if (id == LoopRowTool) {
            p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
            p.drawLine(QPointF(8, 16), QPointF(24, 16));
        }
        break;
    case PageSetup:
        drawPage(p);
        p.drawLine(QPointF(11, 10), QPointF(21, 10));
        p.drawLine(QPointF(11, 15), QPointF(21, 15));
        p.drawLine(QPointF(11, 20), QPointF(17, 20));
        break;
    case Copy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 4, 15, 19));
        p.drawRect(QRectF(13, 9, 15, 19));
        break;
    case Paste:
        p.setBrush(QColor(190, 150, 90));
        p.drawRect(QRectF(6, 5, 20, 24));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 10, 12, 15));
        p.drawRect(QRectF(12, 3, 8, 4));
        break;
    case Delete:
        p.setPen(QPen(QColor(200, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    default:
        break;
    }
}

bool hasIcon(qint32 id)
{
    return (id >= Save && id <= PageSetup) || (id >= Copy && id <= Delete);
}

}

QIcon CommandIcons::icon(qint32 commandId)
{
    if (!hasIcon(commandId))
        return {};
    // Drawn when first shown: most are in menus that the first window does not open.
    return QIcon(new DeferredIconEngine({{side, [commandId] {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        drawGlyph(painter, commandId);
        painter.end();
        return QIcon(picture);
    }}}));
}
