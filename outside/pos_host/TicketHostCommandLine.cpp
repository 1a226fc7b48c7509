#include "TicketHostCommandLine.h"

#include "HostTexts.h"
#include "TicketHost.h"

#include <QCoreApplication>

TicketHostCommandLine::TicketHostCommandLine()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and the exit codes.")),
      m_version(QStringLiteral("version"), QStringLiteral("Show the version.")),
      m_sample(QStringLiteral("sample"), QStringLiteral("Open the designer on the sample sales ticket (a copy of the user's own).")),
      m_new(QStringLiteral("new"), QStringLiteral("Start a new template, saved to TEMPLATE.tpl.")),
      m_fields(QStringLiteral("fields"), QStringLiteral("The data fields of the template (JSON)."), QStringLiteral("FIELDS.json")),
      m_localCopy(QStringLiteral("local-copy"), QStringLiteral("Copy every saved template there too."), QStringLiteral("PATH")),
      m_language(QStringLiteral("language"), QStringLiteral("The designer's language: pt or en (default: the locale's)."),
                 QStringLiteral("pt|en"))
{
    m_parser.setApplicationDescription(
        QStringLiteral("Opens the ticket designer on a template, as a point-of-sale host does: it hands the designer\n"
                       "its language texts and data fields, waits until the designer is closed and says where the\n"
                       "template was saved."));
    m_parser.addOptions({m_help, m_version, m_sample, m_new, m_fields, m_localCopy, m_language});
    m_parser.addPositionalArgument(QStringLiteral("TEMPLATE.tpl"), QStringLiteral("The template to design."),
                                   QStringLiteral("[TEMPLATE.tpl]"));
}

TicketHostCommandLine::Outcome TicketHostCommandLine::refuse(const QString& why)
{
    m_error = why;
    return Outcome::Usage;
}

TicketHostCommandLine::Outcome TicketHostCommandLine::parse(const QStringList& arguments)
{
    if (!m_parser.parse(arguments))
        return refuse(m_parser.errorText());
    if (m_parser.isSet(m_help))
        return Outcome::Help;
    if (m_parser.isSet(m_version))
        return Outcome::Version;

    const QStringList positional = m_parser.positionalArguments();
    m_options = {};
    m_options.sample = m_parser.isSet(m_sample);
    m_options.isNew = m_parser.isSet(m_new);
    m_options.fieldsPath = m_parser.value(m_fields);
    m_options.localCopyPath = m_parser.value(m_localCopy);
    m_options.languageId = m_parser.value(m_language);
    if (m_options.sample) {
        if (!positional.isEmpty() || m_options.isNew || m_parser.isSet(m_fields))
            return refuse(QStringLiteral("--sample takes no template, --new or --fields."));
    } else {
        if (positional.size() != 1)
            return refuse(positional.isEmpty() ? QStringLiteral("Name a template, or give --sample.")
                                               : QStringLiteral("One template at a time."));
        m_options.templatePath = positional.first();
    }
    if (m_parser.isSet(m_language) && !HostTexts::languages().contains(m_options.languageId))
        return refuse(QStringLiteral("Unknown language \"%1\": pt or en.").arg(m_options.languageId));
    if ((m_parser.isSet(m_fields) && m_options.fieldsPath.isEmpty())
        || (m_parser.isSet(m_localCopy) && m_options.localCopyPath.isEmpty()))
        return refuse(QStringLiteral("An option names an empty path."));
    return Outcome::Run;
}

QString TicketHostCommandLine::helpText() const
{
    QString text = m_parser.helpText();
    text.replace(QStringLiteral("[options] [TEMPLATE.tpl]"),
                 QStringLiteral("[--new] TEMPLATE.tpl [--fields FIELDS.json] [--local-copy PATH] [--language pt|en]\n"
                                "       %1 --sample [--local-copy PATH] [--language pt|en]")
                     .arg(QCoreApplication::arguments().value(0, QCoreApplication::applicationName())));
    return text + QLatin1Char('\n') + TicketHost::exitCodesHelp();
}
