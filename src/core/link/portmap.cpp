#include "link/portmap.h"

namespace corvane {

QString PortMap::pathFor(int portNumber) const
{
    if (portNumber < 1 || portNumber > kPortCount)
        return {};
    return paths[static_cast<std::size_t>(portNumber - 1)];
}

bool PortMap::isSim(int portNumber) const
{
    return pathFor(portNumber).compare(QLatin1String(kSimPortName), Qt::CaseInsensitive) == 0;
}

void PortMap::assign(int portNumber, const QString& path)
{
    if (portNumber >= 1 && portNumber <= kPortCount)
        paths[static_cast<std::size_t>(portNumber - 1)] = path;
}

namespace {

// "N=PATH" with N in 1-4 and a non-empty path; an empty path after "=" clears the port.
bool applyEntry(PortMap& map, const QString& entry, QString& error)
{
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    bool ok = false;
    const int number = eq > 0 ? entry.left(eq).trimmed().toInt(&ok) : 0;
    if (!ok || number < 1 || number > kPortCount) {
        if (!error.isEmpty())
            error += QLatin1Char('\n');
        error += QStringLiteral("Port assignment \"%1\" is not N=PATH with N from 1 to 4.").arg(entry);
        return false;
    }
    map.assign(number, entry.mid(eq + 1).trimmed());
    return true;
}

} // namespace

PortMapResult parsePortMap(const QString& env, const QStringList& portOptions, const QStringList& systemPorts)
{
    PortMapResult result;
    for (int i = 0; i < kPortCount && i < systemPorts.size(); ++i)
        result.map.assign(i + 1, systemPorts[i]);
    // With fewer than four serial ports the first free number offers the
    // simulated unit, so the program can be used with no unit attached.
    if (systemPorts.size() < kPortCount)
        result.map.assign(static_cast<int>(systemPorts.size()) + 1, QString::fromLatin1(kSimPortName));
    for (const QString& entry : env.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!entry.trimmed().isEmpty())
            applyEntry(result.map, entry.trimmed(), result.error);
    }
    for (const QString& entry : portOptions)
        applyEntry(result.map, entry.trimmed(), result.error);
    return result;
}

} // namespace corvane
