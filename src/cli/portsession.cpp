#include "portsession.h"

#include "clicommand.h"

namespace corvane::cli {

std::optional<PortChoice> readPortOption(const QString& option)
{
    const int separator = option.indexOf(QLatin1Char('='));
    bool numeric = false;
    const int number = option.left(separator).toInt(&numeric);
    // The map names what is wrong with an assignment it cannot read; "2=" it
    // reads as clearing port 2, which leaves nothing to open.
    const PortMapResult ports = portMapFromEnvironment({option});
    if (separator < 1 || !numeric || !ports.error.isEmpty() || ports.map.pathFor(number).isEmpty()) {
        printError({}, ports.error.isEmpty() ? QStringLiteral("--port takes N=PATH with N from 1 to 4.") : ports.error);
        return std::nullopt;
    }
    return PortChoice{number, ports.map};
}

PortSession::PortSession(const PortChoice& choice, Prompt& prompt)
    : m_choice(choice), m_port(choice.map), m_link(m_state, m_waiter, prompt)
{
    m_link.attachPort(m_port);
    m_state.commPortNumber = choice.number;
    QObject::connect(&m_pacing, &QTimer::timeout, &m_link, [this] { m_link.PacingTick(); });
    m_pacing.start(10);
}

bool PortSession::open(DeviceBaud baud)
{
    return m_link.openAt(baud);
}

} // namespace corvane::cli
