#pragma once

#include <QString>

#include <memory>

class clsDataFields;
class clsDesignJob;
class clsTemplatePage;

// One print preview of the template being edited: the design job saves the page to a
// temporary template in preview mode, the print engine prints that file with four sample
// rows of the data fields into the design-time printer, whose end shows the preview
// window, and the temporary file is removed again.
class clsPrintPreview {
public:
    clsPrintPreview();
    ~clsPrintPreview();
    clsPrintPreview(const clsPrintPreview&) = delete;
    clsPrintPreview& operator=(const clsPrintPreview&) = delete;

    void init(std::shared_ptr<clsDesignJob> voDesignJob, std::shared_ptr<clsTemplatePage> voTemplate);
    // Nothing for a page without controls. Never raises: the job shows its own failures,
    // the rest is dropped; the page leaves preview mode and the file goes in every case.
    void printPreview();

    // Where the temporary templates go: a folder of this process's own, made on first use.
    static QString temporaryFolder();

private:
    void runPrintJob();
    void setBusy(bool vbBusy);
    void cleanUp();

    std::shared_ptr<clsDesignJob> moDesignJob;
    std::shared_ptr<clsDataFields> moDataFields;
    std::shared_ptr<clsTemplatePage> moTemplatePage;
    QString msTemporaryFilePath;
    bool mbBusy = false;
};
