#pragma once

#include "clsKeyValueList.h"
#include "clsStringList.h"

#include <QString>

#include <memory>

// The host's texts in its display language: text id n is the n-th text the host gave.
// One instance is the designer's process-wide language object, installed by the design
// job; every caption and message is read from it.
class clsMultiLanguageSupport {
public:
    clsMultiLanguageSupport();

    QString getLanguageId() const { return m_languageId; }
    // Takes the values of the pairs in order (keys are not read). A missing list or a
    // failing one raises with the source "clsMultiLanguageSupport"; the id is the new
    // one then and the texts hold what was taken before the failure.
    void setLanguageStringsForLanguageId(const QString& vsLanguageId, const std::shared_ptr<clsKeyValueList>& voStrings);
    QString getLanguageName() const { return {}; }
    // "" for an id without a text; never raises.
    QString getString(qint16 viId) const;

    // The process-wide object; an empty one while none is installed (before the design
    // job, after its end), so that reading a text never fails.
    static std::shared_ptr<clsMultiLanguageSupport> processWide();
    static void installProcessWide(std::shared_ptr<clsMultiLanguageSupport> language);
    static void releaseProcessWide();
    // The text of an id from the process-wide object.
    static QString text(qint16 viId) { return processWide()->getString(viId); }
    // Moves on whenever a text that text() answers may have changed: a new or released
    // process-wide object, or new texts in any object. Holding it, a reader may keep what
    // text() answered.
    static quint64 textsGeneration();

private:
    QString m_languageId;
    std::shared_ptr<clsStringList> m_texts;
};
