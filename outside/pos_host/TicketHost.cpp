#include "TicketHost.h"

#include "AutomationClient.h"
#include "ClassRecord.h"
#include "DataFieldsFile.h"
#include "PrivateFolder.h"
#include "ProcessWatch.h"
#include "RaisedError.h"
#include "ServerHandOver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString progId = QStringLiteral("Lumbard10.clsDesignJobExternal");
// The sample ticket and its fields, in the language of the texts: names, captions and
// sample values in it.
QString sampleTemplate(const QString& languageId)
{
    return QStringLiteral("sample-ticket-%1.tpl").arg(languageId);
}
QString sampleFields(const QString& languageId)
{
    return QStringLiteral("sample-ticket-fields-%1.json").arg(languageId);
}

// What tells a written file from the one that was there: a save replaces the file.
struct FileStamp {
    bool exists = false;
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    qint64 size = 0;

    static FileStamp of(const QString& path)
    {
        struct stat info {};
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        return {true, info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, qint64(info.st_size)};
    }
    bool operator==(const FileStamp&) const = default;
};

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    return first.absoluteFilePath() == second.absoluteFilePath()
           || (first.exists() && first.canonicalFilePath() == second.canonicalFilePath());
}

QString numberText(qint32 number)
{
    const qint32 base = qint32(0x80040000u);
    const qint64 offset = qint64(number) - base;
    if (offset > 0 && offset < 0x10000)
        return QStringLiteral("%1 (0x80040000 + %2)").arg(number).arg(offset);
    return QString::number(number);
}

} // namespace

TicketHost::TicketHost(TicketHostPaths paths, QTextStream& out, QTextStream& err)
    : m_paths(std::move(paths)), m_out(out), m_err(err)
{
}

QString TicketHost::exitCodesHelp()
{
    return QStringLiteral("Exit codes:\n"
                          "  0   the designer was closed (the template saved or not)\n"
                          "  2   the command line is wrong\n"
                          "  3   the template (or the sample) is not there\n"
                          "  4   the data-fields file cannot be read or is not in its form\n"
                          "  5   the designer cannot be registered or started\n"
                          "  6   the language texts cannot be read, or the designer refused them\n"
                          "  7   the designer refused the template (init)\n"
                          "  8   the designer refused a mandatory data field\n"
                          "  9   the designer refused a data field\n"
                          "  10  the designer could not open its window (design)\n"
                          "  11  the designer ended abnormally (it crashed or failed) instead of being closed\n"
                          "  127 the host's own program is not installed\n");
}

int TicketHost::failed(int exitCode, const QString& what, const RaisedError& error)
{
    m_err << "ticket-host: " << what << "\n"
          << "  number: " << numberText(error.number) << "\n"
          << "  source: " << error.source << "\n"
          << "  description: " << error.description << "\n";
    m_err.flush();
    return exitCode;
}

int TicketHost::run(const TicketHostOptions& options, std::optional<StartedServer> designer)
{
    Request request;
    if (const std::optional<int> refused = prepare(options, request))
        return *refused;
    if (!designer && !ensureRegistered())
        return DesignerUnavailable;
    return design(request, std::move(designer));
}

std::optional<StartedServer> TicketHost::startDesignerAhead()
{
    // The designer runs detached from its starter; as its reaper this process learns how it ends.
    ProcessWatch::becomeReaper();
    if (std::optional<ServerHandOver> handed = ServerHandOver::take()) {
        // The starter read the record on its own: its designer is taken only if it is the one
        // the record names as the client library reads it.
        const std::optional<ClassRecord> record = ClassRecord::find(progId);
        if (record && record->instancing == Instancing::SingleUse
            && QFile::encodeName(record->executable) == QByteArray::fromStdString(handed->executable))
            return StartedServer(progId, handed->readFd, handed->writeFd);
        // That designer reads the end of its input and goes.
        ::close(handed->readFd);
        ::close(handed->writeFd);
    }
    return AutomationClient::startAhead(progId);
}

std::optional<int> TicketHost::prepare(const TicketHostOptions& options, Request& request)
{
    request.isNew = options.isNew;
    const QString language = options.languageId.isEmpty() ? HostTexts::languageFor(QLocale()) : options.languageId;
    QString fieldsPath = options.fieldsPath;
    if (options.sample) {
        request.templatePath = sampleCopy(sampleTemplate(language));
        fieldsPath = m_paths.dataFile(sampleFields(language));
        if (request.templatePath.isEmpty() || fieldsPath.isEmpty()) {
            m_err << "ticket-host: the sample is not installed (looked in " << m_paths.dataFolders.join(QStringLiteral(", "))
                  << ")\n";
            return TemplateMissing;
        }
    } else {
        request.templatePath = QFileInfo(options.templatePath).absoluteFilePath();
        if (!request.isNew && !QFileInfo(request.templatePath).isFile()) {
            m_err << "ticket-host: no template at " << request.templatePath << " (give --new to start one)\n";
            return TemplateMissing;
        }
    }
    if (!options.localCopyPath.isEmpty())
        request.localCopyPath = QFileInfo(options.localCopyPath).absoluteFilePath();

    if (!fieldsPath.isEmpty()) {
        QString error;
        std::optional<QList<HostDataField>> fields = DataFieldsFile::read(fieldsPath, error);
        if (!fields) {
            m_err << "ticket-host: bad data-fields file " << error << "\n";
            return FieldsFileBad;
        }
        request.fields = *fields;
    }

    const QString textsPath = m_paths.dataFile(HostTexts::fileName(language));
    QString error = QStringLiteral("no %1 in %2").arg(HostTexts::fileName(language), m_paths.dataFolders.join(QStringLiteral(", ")));
    std::optional<HostTexts> texts = textsPath.isEmpty() ? std::nullopt : HostTexts::read(textsPath, error);
    if (!texts) {
        m_err << "ticket-host: cannot read the language texts: " << error << "\n";
        return TextsRefused;
    }
    request.texts = *texts;
    return std::nullopt;
}

QString TicketHost::sampleCopy(const QString& name)
{
    const QString shipped = m_paths.dataFile(name);
    const QString copy = QDir(TicketHostPaths::userSampleFolder()).filePath(name);
    if (QFileInfo::exists(copy))
        return copy;
    if (shipped.isEmpty() || !PrivateFolder::makePath(TicketHostPaths::userSampleFolder()) || !QFile::copy(shipped, copy))
        return {};
    // An installed sample is read-only; the user's copy is the user's to save over.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    m_out << "Copied the sample to " << copy << "\n";
    return copy;
}

bool TicketHost::ensureRegistered()
{
    const std::optional<ClassRecord> record = ClassRecord::find(progId);
    if (record && QFileInfo(record->executable).isExecutable())
        return true;
    const QString designer = m_paths.designer();
    if (designer.isEmpty()) {
        m_err << "ticket-host: the designer is not registered and no lumbard10 was found (looked for "
              << m_paths.designerCandidates.join(QStringLiteral(", ")) << ")\n";
        return false;
    }
    QProcess registering;
    registering.setProcessChannelMode(QProcess::ForwardedChannels);
    registering.start(designer, {QStringLiteral("--register")});
    if (!registering.waitForFinished(30000) || registering.exitStatus() != QProcess::NormalExit
        || registering.exitCode() != 0 || !ClassRecord::find(progId)) {
        m_err << "ticket-host: " << designer << " --register failed\n";
        return false;
    }
    m_out << "Registered the designer " << designer << "\n";
    m_out.flush();
    return true;
}

int TicketHost::design(const Request& request, std::optional<StartedServer> startedAhead)
{
    // The designer runs detached from its starter; as its reaper this process learns how it ends.
    ProcessWatch::becomeReaper();
    std::shared_ptr<RemoteObject> job;
    try {
        job = AutomationClient::create(progId, {}, std::move(startedAhead));
    } catch (const RaisedError& e) {
        return failed(DesignerUnavailable, QStringLiteral("cannot create %1").arg(progId), e);
    }

    try {
        job->call(QStringLiteral("setApplicationDisplayLanguageId"), {Variant(request.texts.languageId), request.texts.asPairs()});
        VariantList engineTexts;
        for (const QString& text : request.texts.printEngineTexts)
            engineTexts.append(Variant(text));
        VariantList byRef{Variant(engineTexts)};
        job->callByRef(QStringLiteral("setApplicationDisplayLanguageIdForPrintingEngine"), byRef);
        if (!request.localCopyPath.isEmpty())
            job->put(QStringLiteral("LocalFilePath"), Variant(request.localCopyPath));
    } catch (const RaisedError& e) {
        return failed(TextsRefused, QStringLiteral("the designer refused the language texts"), e);
    }

    // The designer asks for the mandatory fields while init runs.
    std::optional<RaisedError> mandatoryRefused;
    QString refusedField;
    job->setEventHandler([&](const QString& name, const VariantList&) {
        if (name != QLatin1String("defineMandatoryDataFields"))
            return;
        for (const HostDataField& field : request.fields) {
            if (!field.mandatory || mandatoryRefused)
                continue;
            try {
                job->call(QStringLiteral("defineMandatoryDataField"), {Variant(field.id)});
            } catch (const RaisedError& e) {
                mandatoryRefused = e;
                refusedField = field.id;
            }
        }
    });
    try {
        job->call(QStringLiteral("init"), {Variant(request.isNew), Variant(request.templatePath)});
    } catch (const RaisedError& e) {
        return failed(InitRefused, QStringLiteral("the designer refused the template %1").arg(request.templatePath), e);
    }
    if (mandatoryRefused)
        return failed(MandatoryFieldRefused, QStringLiteral("the designer refused the mandatory data field \"%1\"").arg(refusedField),
                      *mandatoryRefused);

    for (const HostDataField& field : request.fields) {
        try {
            job->call(QStringLiteral("defineDataField"),
                      {Variant(field.id), field.value, Variant(field.type), Variant(field.size)});
        } catch (const RaisedError& e) {
            return failed(DataFieldRefused, QStringLiteral("the designer refused the data field \"%1\"").arg(field.id), e);
        }
    }

    const FileStamp before = FileStamp::of(request.templatePath);
    const FileStamp copyBefore = FileStamp::of(request.localCopyPath);
    try {
        job->call(QStringLiteral("design"));
    } catch (const RaisedError& e) {
        return failed(DesignRefused, QStringLiteral("the designer could not open its window"), e);
    }
    // From here the designer's window holds the job; the process ends once it is closed.
    ProcessWatch designer(job->serverProcessId());
    job->release();
    m_out << "The designer is open on " << request.templatePath << "; waiting until it is closed.\n";
    m_out.flush();
    const ProcessWatch::End end = designer.waitForEnd();

    const FileStamp after = FileStamp::of(request.templatePath);
    if (after.exists && !(after == before)) {
        m_out << "The template was saved to " << request.templatePath << "\n";
        // The designer copies only to another file than the template; letter case tells files apart.
        if (!request.localCopyPath.isEmpty() && !sameFile(request.localCopyPath, request.templatePath)
            && !(FileStamp::of(request.localCopyPath) == copyBefore))
            m_out << "and copied to " << request.localCopyPath << "\n";
    } else {
        m_out << "Nothing was saved.\n";
    }
    m_out.flush();
    if (!end.normal()) {
        m_err << "ticket-host: the designer ended abnormally ("
              << (end.signal ? QStringLiteral("signal %1, %2").arg(end.signal).arg(QString::fromLocal8Bit(::strsignal(end.signal)))
                             : QStringLiteral("exit code %1").arg(end.exitCode))
              << ") instead of being closed\n";
        m_err.flush();
        return DesignerEnded;
    }
    return Done;
}
