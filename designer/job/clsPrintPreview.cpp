#include "clsPrintPreview.h"

#include "ErrorHandling.h"
#include "FileSystem.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "RaisedError.h"
#include "RegionalSettings.h"
#include "clsDataField.h"
#include "clsDataFields.h"
#include "clsDesignJob.h"
#include "clsMultiLanguageSupport.h"
#include "clsPrintJob.h"
#include "clsPrinterPreviewDesignTime.h"
#include "clsTemplatePage.h"
#include "clsTree.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

namespace {
constexpr int sampleRows = 4;
}

clsPrintPreview::clsPrintPreview() = default;

clsPrintPreview::~clsPrintPreview()
{
    moDataFields.reset();
    moDesignJob.reset();
}

void clsPrintPreview::init(std::shared_ptr<clsDesignJob> voDesignJob, std::shared_ptr<clsTemplatePage> voTemplate)
{
    moDesignJob = std::move(voDesignJob);
    moTemplatePage = std::move(voTemplate);
    moDataFields = moTemplatePage ? moTemplatePage->getDataFields() : nullptr;
}

QString clsPrintPreview::temporaryFolder()
{
    // Not the program's folder: it is seldom writable here, and a fixed name in a shared
    // folder could be planted in advance. The folder is the user's alone (mode 0700).
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/lumbard10-preview-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

void clsPrintPreview::setBusy(bool vbBusy)
{
    if (mbBusy == vbBusy)
        return;
    mbBusy = vbBusy;
    Notifier::current().setBusy(vbBusy);
}

void clsPrintPreview::printPreview()
{
    try {
        if (!moTemplatePage || moTemplatePage->getControls()->getCount() <= 0)
            return;
        setBusy(true);
        const QString folder = temporaryFolder();
        if (folder.isEmpty())
            throw RaisedError::vb(VbError::PermissionDenied, QStringLiteral("clsPrintPreview.printPreview()"));
        QString time = QTime::currentTime().toString(RegionalSettings::current().longTimePattern);
        msTemporaryFilePath = folder + QStringLiteral("/Temp") + time.replace(QLatin1Char(':'), QLatin1Char('_'))
                              + QStringLiteral(".tpl");
        moTemplatePage->setPreviewMode(true);
        if (!moDesignJob || !moDesignJob->endDesignJob(msTemporaryFilePath))
            throw RaisedError(interfaceError(5502), QStringLiteral("clsPrintPreview.printPreview()"));
        runPrintJob();
        cleanUp();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPrintPreview.printPreview");
        try {
            cleanUp();
        } catch (...) {
            ErrorHandling::cleared(lcDesigner(), "clsPrintPreview.printPreview");
        }
    }
}

void clsPrintPreview::cleanUp()
{
    setBusy(false);
    if (moTemplatePage)
        moTemplatePage->setPreviewMode(false);
    const FileSystem files;
    if (!msTemporaryFilePath.isEmpty() && files.FileExists(msTemporaryFilePath))
        files.DeleteFile(msTemporaryFilePath);
}

void clsPrintPreview::runPrintJob()
{
    std::shared_ptr<clsPrintJob> job;
    std::shared_ptr<clsPrinterPreviewDesignTime> printer;
    try {
        job = clsPrintJob::create();
        job->setDisplayLanguage(clsMultiLanguageSupport::processWide()->getLanguageId(),
                                moDesignJob->getApplicationDisplayLanguageIdForPrintingEngine());
        job->loadTemplate(msTemporaryFilePath);
        job->beginData();
        for (int row = 0; row < sampleRows; ++row) {
            for (qint32 i = moDataFields->getCount(); i >= 1; --i) {
                auto field = moDataFields->item(i);
                if (!field)
                    throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("clsPrintPreview.runPrintJob()"));
                job->setDataFieldValue(field->getId(), field->getValue(), field->getType(), field->getSize());
            }
            job->endDataRow();
        }
        setBusy(true);
        printer = std::make_shared<clsPrinterPreviewDesignTime>();
        printer->init(moTemplatePage->getUnit(), moTemplatePage->getWidth(), moTemplatePage->getHeight());
        printer->setDocumentName(QFileInfo(moDesignJob->getTemplateFilePath()).fileName());
        job->printDocument(0, QString(), QString(), 3, printer);
        // The printer's end shows the preview window.
        printer.reset();
        job.reset();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsPrintPreview.runPrintJob");
        printer.reset();
        job.reset();
    }
}
