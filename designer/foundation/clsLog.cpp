#include "clsLog.h"

#include "RaisedError.h"
#include "UtilityGlobal.h"

#include <QColor>
#include <QFont>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {
const QString indentStep = QStringLiteral("   ");

QColor fromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

qint32 textLength(const QTextEdit& box)
{
    // The document always holds one closing paragraph mark beyond its text.
    return box.document()->characterCount() - 1;
}

void placeCaret(QTextEdit& box, qint32 position)
{
    QTextCursor caret = box.textCursor();
    caret.setPosition(qBound(0, position, textLength(box)));
    box.setTextCursor(caret);
}
}

void clsLog::init(QTextEdit* box)
{
    setLog(box);
    if (!box)
        return;
    box->setFont(QFont(QStringLiteral("Courier New"), 10));
    box->setEnabled(true);
    box->setVisible(true);
    box->setReadOnly(true);
    clearLog();
    placeCaret(*box, m_writePosition);
}

void clsLog::setLog(QTextEdit* box)
{
    m_box = box;
    if (box)
        m_writePosition = textLength(*box);
}

QString clsLog::timeText() const
{
    const QTime now = m_clock ? m_clock() : QTime::currentTime();
    return now.toString(QStringLiteral("HH:mm:ss"));
}

void clsLog::write(const QString& line)
{
    if (!m_box)
        throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsLog"));
    if (textLength(*m_box) + line.size() > m_capacity)
        throw RaisedError::vb(VbError::OutOfMemory, QStringLiteral("clsLog"));
    QTextCharFormat format;
    format.setForeground(fromBgr(colours[m_colourIndex]));
    QTextCursor caret = m_box->textCursor();
    caret.setPosition(qBound(0, m_writePosition, textLength(*m_box)));
    caret.insertText(line, format);
    m_writePosition += static_cast<qint32>(line.size());
    placeCaret(*m_box, m_writePosition);
}

bool clsLog::addEntry(const QString& text)
{
    // A paragraph mark ends the line: the box counts it as one character, as we do.
    const QString line = m_indentation + text + QStringLiteral("::>") + timeText() + QLatin1Char('\n');
    try {
        write(line);
        return true;
    } catch (const RaisedError& e) {
        if (e.number != VbError::OutOfMemory)
            return false;
    }
    saveLog();
    clearLog();
    try {
        write(line);
        return true;
    } catch (const RaisedError&) {
        return false;
    }
}

void clsLog::clearLog()
{
    m_indentation.clear();
    m_writePosition = 0;
    if (m_box) {
        m_box->clear();
        placeCaret(*m_box, 0);
    }
}

bool clsLog::saveLog()
{
    if (!m_box)
        return false;
    QString folder = UtilityGlobal::instance().getLogFolder();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path =
        folder + QStringLiteral("Log") + timeText().replace(QLatin1Char(':'), QLatin1Char('_')) + QStringLiteral(".log");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = m_box->toPlainText().toUtf8();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void clsLog::startEntryBlock(const QString& text)
{
    advanceColour();
    addEntry(text + QLatin1Char(':'));
    m_indentation += indentStep;
}

void clsLog::endEntryBlock(const QString& text)
{
    if (m_indentation.size() < indentStep.size())
        return;
    m_indentation.chop(indentStep.size());
    if (!text.isEmpty())
        addEntry(text + QStringLiteral(":::END"));
    advanceColour();
}
