#include "link/deviceport.h"

namespace corvane {

int baudFromSettings(const QString& settings)
{
    bool ok = false;
    const int baud = settings.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok && baud > 0 ? baud : 0;
}

QString portSettingsText(const QString& deviceBaud)
{
    return deviceBaud + QStringLiteral(",N,8,1");
}

void DevicePort::announceReceivedData()
{
    if (bytesAvailable() > kInputBufferSize) {
        emit portEvent(PortEvent::ReceiveOverflow, QString());
        return;
    }
    // The receiver reads the bytes it is told about; stop when it does not, so
    // an idle receiver cannot make this loop forever.
    while (isOpen() && bytesAvailable() >= kReceiveThreshold) {
        const qint64 before = bytesAvailable();
        emit dataReceived();
        if (bytesAvailable() >= before)
            break;
    }
}

} // namespace corvane
