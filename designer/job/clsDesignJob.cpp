#include "clsDesignJob.h"

#include "ErrorHandling.h"
#include "ExpressionServices.h"
#include "IDesignerMainWindow.h"
#include "IGeneralControl.h"
#include "LogCategories.h"
#include "Notifier.h"
#include "QtBaseTranslation.h"
#include "TrimSpaces.h"
#include "UtilityGlobal.h"
#include "clsDataField.h"
#include "clsDataFields.h"
#include "clsErrorHolder.h"
#include "clsExpressionsEvaluator.h"
#include "clsIPage.h"
#include "clsMultiLanguageSupport.h"
#include "clsTemplatePage.h"
#include "clsTemplateParser.h"
#include "clsTree.h"
#include "clsTreeNode.h"
#include "clsUtilities.h"
#include "frmListener.h"
#include "frmLog.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString hostSource = QStringLiteral("ZPLEX");

// The designer's own number of an error: 5001 for error 5001, wrapped for any other.
quint32 ownNumber(qint32 number) { return static_cast<quint32>(number) - 0x80040000u; }

QString text(qint16 id) { return clsMultiLanguageSupport::text(id); }

RaisedError toHost(qint32 number, const QString& description) { return RaisedError(number, hostSource, description); }

QString keptText(const clsErrorHolder& held) { return held.getSource() + crlf + held.getDescription(); }

} // namespace

clsDesignJob::clsDesignJob() : moIPage(std::make_shared<clsIPage>())
{
    clsMultiLanguageSupport::installProcessWide(std::make_shared<clsMultiLanguageSupport>());
}

clsDesignJob::~clsDesignJob()
{
    moTemplatePage.reset();
    moIPage.reset();
    moMainWindow.reset();
    if (getState() != StateEnded)
        shutdown();
}

bool clsDesignJob::init(bool vbNewTemplate, const QString& vsTemplateFilePath)
{
    const QString source = QStringLiteral("Designer.clsDesignJob.init()");
    try {
        if (getState() != 0)
            throw RaisedError(ErrInvalidState, source);
        if (trimSpaces(vsTemplateFilePath).isEmpty())
            throw RaisedError(interfaceError(6001), source);
        if (vbNewTemplate) {
            moTemplatePage = std::make_shared<clsTemplatePage>();
            moTemplatePage->setUnit(clsUtilities::UnitCharacters);
            // Read pages come with them; a new page needs them for its first expression edit.
            moTemplatePage->setExpressionServices(std::make_shared<ExpressionServices>());
        } else {
            loadTemplateFile(vsTemplateFilePath);
        }
        setIsNewTemplate(vbNewTemplate);
        setTemplateFilePath(vsTemplateFilePath);
        setState(1);
        if (m_defineMandatoryDataFields) {
            mbInitRunning = true;
            const auto running = qScopeGuard([this] { mbInitRunning = false; });
            m_defineMandatoryDataFields();
        }
        return false;
    } catch (...) {
        clsErrorHolder held;
        held.save(RaisedError::current());
        // An init or a design under way keeps its page: a call that arrives while it waits (on
        // the host's handler, on a box) is only refused.
        if (!mbInitRunning && !mbDesignRunning && getState() != StateEnded) {
            setState(0);
            moTemplatePage.reset();
        }
        switch (ownNumber(held.getNumber())) {
        case 5001:
        case 6001:
            showErrorBox(held.getNumber(), held.getSource(), held.getDescription());
            throw toHost(held.getNumber(), keptText(held));
        case 5502:
        case 5503:
        case 5514:
            showErrorBox(held.getNumber(), QStringLiteral("clsDesignJob.init"), vsTemplateFilePath);
            throw toHost(held.getNumber(), keptText(held));
        default:
            showErrorBox(held.getNumber(), held.getSource(), held.getDescription());
            throw toHost(ErrInitializationFailed, source + crlf + held.getDescription());
        }
    }
}

void clsDesignJob::loadTemplateFile(const QString& vsTemplateFilePath)
{
    // The measurer outlives the reader, whose page may still point at it after a failure.
    frmListener measurer;
    clsTemplateParser parser;
    parser.setExpressionsEvaluator(std::make_shared<clsExpressionsEvaluator>());
    moTemplatePage = parser.parse(vsTemplateFilePath, false, &measurer, mlOptions);
    QString infractor;
    if (validatePage(infractor, false) != clsIPage::Valid)
        throw RaisedError(ErrInvalidTemplate,
                          QStringLiteral("Designer.clsDesignJob.init().validateControlsPositioning()"));
}

qint32 clsDesignJob::validatePage(QString& vsInfractor, bool vbWithWarnings) const
{
    if (!moTemplatePage)
        throw RaisedError::vb(VbError::ObjectVariableNotSet);
    const std::shared_ptr<clsTree> tree = moTemplatePage->getControls();
    const std::shared_ptr<clsTreeNode> rootNode = tree->getRootNode();
    const auto root = rootNode ? std::dynamic_pointer_cast<IGeneralControl>(rootNode->getData()) : nullptr;
    if (!root)
        throw RaisedError::vb(VbError::ObjectVariableNotSet);
    // Reading a template warns of nothing; a save shows the layout warnings.
    return getIPage()->validateControlsPositioning(root, tree, true, false, false, vsInfractor,
                                                vbWithWarnings ? moTemplatePage.get() : nullptr);
}

bool clsDesignJob::defineDataField(const QString& vsId, const Variant& vvntValue, qint32 vType, qint16 viSize)
{
    const QString source = QStringLiteral("Designer.clsDesignJob.defineDataField()");
    try {
        if (getState() != 1)
            throw RaisedError(ErrInvalidState, source);
        const std::shared_ptr<clsDataFields> fields = moTemplatePage->getDataFields();
        const std::shared_ptr<clsDataField> field = fields->item(vsId);
        if (!field) {
            if (!clsUtilities::isDataFieldNameValid(vsId))
                throw RaisedError(interfaceError(6003), QStringLiteral("Designer.clsPrintJob.defineDataField"), vsId);
            if (!fields->add(vsId, vType, vvntValue, viSize))
                throw RaisedError(interfaceError(6003), source, vsId);
        } else {
            const QString redefined = QStringLiteral("Designer.clsDesignJob.defineDataField");
            // Both run: the size is taken even when the type is refused.
            const bool typed = field->setType(vType);
            const bool sized = field->setSize(viSize);
            if (!(typed && sized))
                throw RaisedError(interfaceError(6000), redefined, vsId);
            if (!field->setValue(vvntValue))
                throw RaisedError(interfaceError(6000), redefined, vsId);
        }
        return true;
    } catch (...) {
        clsErrorHolder held;
        held.save(RaisedError::current());
        raiseToHost(held, ErrDefineDataFieldFailed, source, BoxNumber::Host);
    }
}

bool clsDesignJob::defineMandatoryDataField(const QString& vsId)
{
    const QString source = QStringLiteral("Designer.clsDesignJob.defineMandatoryDataField()");
    try {
        if (getState() != 1)
            throw RaisedError(ErrInvalidState, source);
        if (trimSpaces(vsId).isEmpty() || !moTemplatePage->getMandatoryDataFields()->add(vsId, vsId, false, true))
            throw RaisedError(interfaceError(6003), source);
        return true;
    } catch (...) {
        clsErrorHolder held;
        held.save(RaisedError::current());
        raiseToHost(held, ErrDefineMandatoryDataFieldFailed, source, BoxNumber::Host);
    }
}

bool clsDesignJob::design()
{
    const QString source = QStringLiteral("Designer.clsDesignJob.design()");
    bool windowMade = false;
    try {
        // Its boxes and the window's loading run events: a host's call may come in meanwhile.
        if (getState() != 1 || mbDesignRunning)
            throw RaisedError(ErrInvalidState, source);
        mbDesignRunning = true;
        const auto running = qScopeGuard([this] { mbDesignRunning = false; });
        if (!getIsNewTemplate())
            removeUndefinedDataFields();
        setMainWindow(IDesignerMainWindow::create());
        windowMade = true;
        moMainWindow->load();
        moMainWindow->setOwnerObject(shared_from_this());
        moMainWindow->loadTemplate(getTemplateFilePath(), getIsNewTemplate());
        moMainWindow->show();
        setState(2);
        return true;
    } catch (...) {
        clsErrorHolder held;
        held.save(RaisedError::current());
        if (windowMade)
            abandonMainWindow();
        raiseToHost(held, ErrNotAbleToOpenDocumentDesigner, source, BoxNumber::Held);
    }
}

void clsDesignJob::setMainWindow(std::shared_ptr<IDesignerMainWindow> voValue)
{
    moMainWindow = std::move(voValue);
}

void clsDesignJob::abandonMainWindow()
{
    try {
        moMainWindow->setOwnerObject(nullptr);
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsDesignJob.abandonMainWindow");
    }
    try {
        moMainWindow->unload();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsDesignJob.abandonMainWindow");
    }
}

void clsDesignJob::removeUndefinedDataFields()
{
    const std::shared_ptr<clsDataFields> fields = moTemplatePage->getDataFields();
    for (qint32 position = fields->getCount(); position >= 1; --position) {
        const std::shared_ptr<clsDataField> field = fields->item(position);
        if (!field || field->getValueState() == 0)
            continue;
        fields->remove(position);
        Notifier::current().messageBox(field->getSuppliedName() + text(53), Notifier::Buttons::Ok, Notifier::Icon::None,
                                       text(28) + QLatin1Char(' ') + text(72));
    }
}

bool clsDesignJob::endDesignJob(const QString& vsTemplateFilePath)
{
    try {
        QString infractor;
        if (validatePage(infractor, true) != clsIPage::Valid)
            throw RaisedError(interfaceError(5511), infractor);
        const QString path = vsTemplateFilePath.isEmpty() ? getTemplateFilePath() : vsTemplateFilePath;
        // Nothing written is nothing to copy and no success to tell.
        if (!saveTemplate(path))
            return false;
        // A preview's temporary template is unsaved work that skipped the mandatory-field check:
        // the host's local copy only ever receives what the user saved.
        if (moTemplatePage->getPreviewMode())
            return true;
        if (!msLocalFilePath.isEmpty())
            copyTemplateFile(path, msLocalFilePath);
        Notifier::current().messageBox(text(66), Notifier::Buttons::Ok, Notifier::Icon::Information, text(28));
        return true;
    } catch (...) {
        clsErrorHolder held;
        held.save(RaisedError::current());
        const quint32 own = ownNumber(held.getNumber());
        switch (own) {
        case 5504:
        case 5506:
        case 5508:
        case 5510:
        case 5511:
        case 5512:
        case 5513: showErrorBox(held.getNumber(), held.getSource(), held.getDescription()); break;
        default:
            if (own >= 5501 && own <= 5598)
                showErrorBox(ErrInvalidTemplate, QStringLiteral("clsDesignJob.endDesignJob"), keptText(held));
            else
                showErrorBox(interfaceError(moTemplatePage && moTemplatePage->getPreviewMode() ? 6104 : 6103),
                             held.getSource(), held.getDescription());
        }
        return false;
    }
}

bool clsDesignJob::saveTemplate(const QString& vsTemplateFilePath) const
{
    clsTemplateParser writer;
    return writer.saveTemplate(vsTemplateFilePath, moTemplatePage, mlOptions);
}

void clsDesignJob::copyTemplateFile(const QString& vsSource, const QString& vsDestination) const
{
    // Paths are compared as files: on this system letter case tells two files apart.
    const QFileInfo source(vsSource);
    const QFileInfo destination(vsDestination);
    if (source.absoluteFilePath() == destination.absoluteFilePath()
        || (destination.exists() && source.canonicalFilePath() == destination.canonicalFilePath()))
        return;
    // The host reads its copy: a copy that failed is a save that failed, not a success to tell.
    try {
        UtilityGlobal::instance().getFileSystem().CopyFile(vsSource, vsDestination, true);
    } catch (...) {
        const RaisedError caught = RaisedError::current();
        throw RaisedError(clsTemplateParser::NotSaved, QStringLiteral("clsDesignJob.copyTemplateFile"),
                          vsDestination + crlf + caught.description);
    }
}

void clsDesignJob::setApplicationDisplayLanguageId(const QString& vsLanguageId,
                                                   const std::shared_ptr<clsKeyValueList>& voStrings)
{
    try {
        if (getState() == StateEnded)
            throw RaisedError::vb(VbError::ObjectVariableNotSet, QStringLiteral("Lumbard10"));
        clsMultiLanguageSupport::processWide()->setLanguageStringsForLanguageId(vsLanguageId, voStrings);
        // Message boxes and file dialogs then name their standard buttons in the host's language.
        QtBaseTranslation::install(QLocale(vsLanguageId));
    } catch (...) {
        clsErrorHolder held;
        held.save(RaisedError::current());
        showErrorBox(held.getNumber(), held.getSource(), held.getDescription());
        throw toHost(ErrLanguage, QStringLiteral("Designer.clsDesignJob.setLanguageId()"));
    }
}

void clsDesignJob::shutdown()
{
    setState(StateEnded);
    try {
        clsUtilities::release();
        clsMultiLanguageSupport::releaseProcessWide();
        if (frmLog::isLoaded())
            frmLog::unload();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsDesignJob.shutdown");
    }
    try {
        Notifier::current().beep();
    } catch (...) {
        ErrorHandling::cleared(lcDesigner(), "clsDesignJob.shutdown");
    }
}

void clsDesignJob::raiseToHost(const clsErrorHolder& held, qint32 vlHostNumber, const QString& vsSource,
                               BoxNumber veBox)
{
    const bool wrongState = held.getNumber() == ErrInvalidState;
    showErrorBox(wrongState || veBox == BoxNumber::Held ? held.getNumber() : vlHostNumber, held.getSource(),
                 held.getDescription());
    if (wrongState)
        throw toHost(held.getNumber(), keptText(held));
    throw toHost(vlHostNumber, vsSource);
}

void clsDesignJob::showErrorBox(qint32 vlNumber, const QString& vsSource, const QString& vsDescription)
{
    Notifier::current().messageBox(errorBoxText(vlNumber, vsSource, vsDescription), Notifier::Buttons::Ok,
                                   Notifier::Icon::Critical, text(28));
}

QString clsDesignJob::errorBoxText(qint32 vlNumber, const QString& vsSource, const QString& vsDescription)
{
    const QString colon = QStringLiteral(":");
    const QString quoteEnd = QStringLiteral("'!");
    const quint32 own = ownNumber(vlNumber);
    switch (own) {
    case 5502: return text(62) + crlf + crlf + text(76) + colon + vsDescription + crlf;
    case 5504: return text(65);
    case 5506: return text(67) + vsSource + text(57) + vsDescription + quoteEnd;
    case 5508: return text(81) + vsSource + text(53) + crlf + vsDescription;
    case 5510: return text(67) + vsSource + text(55) + vsDescription + quoteEnd;
    case 5511: return text(67) + vsSource + text(54);
    case 5512: return text(67) + vsSource + text(56) + vsDescription + quoteEnd;
    case 5513: return text(74);
    case 5514: return text(123);
    case 6002:
        return text(79) + crlf + crlf + text(75) + colon + vsSource + crlf + text(76) + colon + vsDescription + crlf;
    case 6103: return text(58) + text(68);
    case 6104: return text(59) + text(68);
    case 6701:
        return text(80) + crlf + crlf + text(75) + colon + vsSource + crlf + text(76) + colon + vsDescription + crlf;
    default:
        return text(78) + crlf + crlf + text(77) + colon + QString::number(own) + crlf + text(75) + colon + vsSource
               + crlf + text(76) + colon + vsDescription + crlf;
    }
}
