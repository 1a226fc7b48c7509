#pragma once

#include "IPageSetupDialog.h"
#include "frmPageSetup.h"

// The page-setup dialog as the editor's page-setup command shows it.
class PageSetupForm : public frmPageSetup, public IPageSetupDialog {
public:
    void setPageSize(float vsngHeight, float vsngWidth) override { frmPageSetup::setPageSize(vsngHeight, vsngWidth); }
    void setUnit(qint32 vlUnit) override { frmPageSetup::setUnit(vlUnit); }
    void setDocumentType(qint32 vlDocumentType) override { frmPageSetup::setDocumentType(vlDocumentType); }
    void addListenerPage(IListenerPage* voListener) override { frmPageSetup::addListenerPage(voListener); }
    void showModal() override { exec(); }
};
