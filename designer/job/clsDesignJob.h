#pragma once

#include "RaisedError.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IDesignerMainWindow;
class clsErrorHolder;
class clsIPage;
class clsKeyValueList;
class clsTemplatePage;

// One design run of one designer process: makes a new template page or reads one from a
// template file, takes the host's data fields and mandatory data fields, opens the main
// window on the page and saves the page for the editor and the preview.
// States: 0 created (init), 1 initialised (defineDataField, defineMandatoryDataField,
// design), 2 designing (the window uses getDummyPage, endDesignJob, setOptions), 3 ended
// by shutdown (nothing more: the process-wide objects the job needs are gone).
// Every error handed to the host has been shown to the user first, in a critical box
// titled language text 28, and carries the source "ZPLEX".
// Making a job installs a new, empty process-wide language object; the job's end (its
// last reference released: the host class before design, the main window after it)
// releases it with the utilities object and the trace log, and beeps.
class clsDesignJob : public std::enable_shared_from_this<clsDesignJob> {
public:
    static constexpr qint32 ErrInvalidState = interfaceError(5001);
    static constexpr qint32 ErrInvalidTemplate = interfaceError(5502);
    static constexpr qint32 ErrNotAbleToOpenDocumentDesigner = interfaceError(6002);
    static constexpr qint32 ErrDefineDataFieldFailed = interfaceError(6005);
    static constexpr qint32 ErrDefineMandatoryDataFieldFailed = interfaceError(6006);
    static constexpr qint32 ErrInitializationFailed = interfaceError(6007);
    static constexpr qint32 ErrLanguage = interfaceError(6701);

    // The event defineMandatoryDataFields: raised inside init once the job is initialised;
    // the handler runs before init returns and may call defineMandatoryDataField.
    using EventHandler = std::function<void()>;

    clsDesignJob();
    ~clsDesignJob();
    clsDesignJob(const clsDesignJob&) = delete;
    clsDesignJob& operator=(const clsDesignJob&) = delete;

    // When not empty, every save is also copied there.
    void setLocalFilePath(const QString& vsValue) { msLocalFilePath = vsValue; }
    // Handed unchanged to the template reader and writer.
    qint32 getOptions() const { return mlOptions; }
    void setOptions(qint32 vlValue) { mlOptions = vlValue; }

    // Always false: success is the absence of an error. A failure (a second init included)
    // leaves state 0 without a page, but an init from the host's handler of the event is
    // only refused: the init under way keeps its page.
    bool init(bool vbNewTemplate, const QString& vsTemplateFilePath);
    // A field of the page (letter case ignored) takes the type, size and value; an unknown
    // id is added when it is a valid data-field name. A new field whose value does not fit
    // its type is kept without a value; design drops such fields of a template file.
    bool defineDataField(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize);
    // The id need not name a data field; a repeated id is accepted, a blank one refused
    // (no template could ever show it, so every save would fail).
    bool defineMandatoryDataField(const QString& vsId);
    // Drops the fields of a template file that the host gave no value (a box for each),
    // then opens the main window on the page. A failure stays in state 1. While it runs, a
    // second design or an init fails with 5001 and leaves the job alone.
    bool design();
    // Validates and saves the page to the path ("" is the path given to init), copies the
    // file to LocalFilePath when that is another path, and, outside preview mode, tells
    // the user. Never raises: a failure (a failed copy included) is shown and answered
    // with false.
    bool endDesignJob(const QString& vsTemplateFilePath);
    std::shared_ptr<clsTemplatePage> getDummyPage() const { return moTemplatePage; }
    // The host's template path; the preview names it in its caption.
    QString getTemplateFilePath() const { return msTemplateFilePath; }

    // After shutdown there is no language object to take the texts: 6701.
    void setApplicationDisplayLanguageId(const QString& vsLanguageId,
                                         const std::shared_ptr<clsKeyValueList>& voStrings);
    // The host's texts for the print engine; empty until the host gave some.
    QStringList getApplicationDisplayLanguageIdForPrintingEngine() const { return marrPrintingEngineStrings; }
    void setApplicationDisplayLanguageIdForPrintingEngine(const QStringList& varrStrings)
    {
        marrPrintingEngineStrings = varrStrings;
    }

    // Releases the process-wide objects, ends the job (state 3) and beeps; never raises.
    // The job's end beeps no second time after it.
    void shutdown();

    // One handler; an empty one drops the event.
    void setDefineMandatoryDataFieldsHandler(EventHandler handler) { m_defineMandatoryDataFields = std::move(handler); }

    // The text of the box for an error: the error-message table, language texts by id.
    static QString errorBoxText(qint32 vlNumber, const QString& vsSource, const QString& vsDescription);

private:
    static constexpr qint32 StateEnded = 3;

    qint32 getState() const { return mlState; }
    void setState(qint32 vlValue) { mlState = vlValue; }
    bool getIsNewTemplate() const { return mbIsNewTemplate; }
    void setIsNewTemplate(bool vbValue) { mbIsNewTemplate = vbValue; }
    void setTemplateFilePath(const QString& vsValue) { msTemplateFilePath = vsValue; }
    std::shared_ptr<clsIPage> getIPage() const { return moIPage; }
    void setMainWindow(std::shared_ptr<IDesignerMainWindow> voValue);

    void loadTemplateFile(const QString& vsTemplateFilePath);
    // 1 when the page's controls lie inside their sections and apart; the offender's name goes out.
    qint32 validatePage(QString& vsInfractor, bool vbWithWarnings) const;
    bool saveTemplate(const QString& vsTemplateFilePath) const;
    // Replaces the file at vsDestination unless it is vsSource; raises 5504 when that fails.
    void copyTemplateFile(const QString& vsSource, const QString& vsDestination) const;
    void removeUndefinedDataFields();
    // Takes the window's owner link back and unloads it, errors ignored.
    void abandonMainWindow();
    static void showErrorBox(qint32 vlNumber, const QString& vsSource, const QString& vsDescription);
    enum class BoxNumber { Held, Host };
    // How a member the host calls ends its catch block: the user sees the held error, under the
    // host's number when asked, and the host gets vlHostNumber from vsSource; a call in the wrong
    // state reaches the host as it is.
    [[noreturn]] static void raiseToHost(const clsErrorHolder& held, qint32 vlHostNumber, const QString& vsSource,
                                         BoxNumber veBox);

    qint32 mlState = 0;
    std::shared_ptr<clsTemplatePage> moTemplatePage;
    QString msTemplateFilePath;
    bool mbIsNewTemplate = false;
    qint32 mlOptions = 0;
    QString msLocalFilePath;
    QStringList marrPrintingEngineStrings;
    std::shared_ptr<clsIPage> moIPage;
    std::shared_ptr<IDesignerMainWindow> moMainWindow;
    EventHandler m_defineMandatoryDataFields;
    bool mbInitRunning = false;
    bool mbDesignRunning = false;
};
