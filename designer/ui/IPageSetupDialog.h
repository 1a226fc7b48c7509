#pragma once

#include <QtGlobal>

class IListenerPage;

// The page-setup dialog as the editor's page-setup command drives it.
class IPageSetupDialog {
public:
    virtual ~IPageSetupDialog() = default;

    // In the page's unit.
    virtual void setPageSize(float vsngHeight, float vsngWidth) = 0;
    // The page's unit code (4 characters, 5 inches, 7 centimetres).
    virtual void setUnit(qint32 vlUnit) = 0;
    virtual void setDocumentType(qint32 vlDocumentType) = 0;
    // One listener, not owned; told when the user accepts.
    virtual void addListenerPage(IListenerPage* voListener) = 0;
    // Modal: returns when the user has closed the dialog.
    virtual void showModal() = 0;
};
