#include "DesignerForms.h"

#include "DataFieldsForm.h"
#include "ObjectsBrowserForm.h"
#include "PageSetupForm.h"
#include "PropertiesForm.h"
#include "frmTemplateEditor.h"

DesignerForms DesignerForms::standard()
{
    return DesignerForms{
        [] { return new DataFieldsForm; },
        [] { return new ObjectsBrowserForm; },
        [] { return new PropertiesForm; },
        [] { return new frmTemplateEditor([] { return std::make_unique<PageSetupForm>(); }); },
    };
}
