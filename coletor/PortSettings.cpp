/*
 * Converts between a QSerialPort's settings and the plain value the set-up dialog edits, writing
 * device names as full paths.
 */
#include "PortSettings.h"

QString PortSettings::deviceLocation(const QString& portName)
{
    // Empty and absolute names pass through unchanged; "ttyS0" becomes "/dev/ttyS0".
    if (portName.isEmpty() || portName.startsWith(u'/'))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

PortSettings PortSettings::from(const QSerialPort& port)
{
    PortSettings s;
    s.portName = deviceLocation(port.portName());
    s.baudRate = port.baudRate();
    s.dataBits = port.dataBits();
    s.parity = port.parity();
    s.stopBits = port.stopBits();
    s.flowControl = port.flowControl();
    return s;
}

bool PortSettings::applyTo(QSerialPort& port, QString* errorMessage) const
{
    port.setPortName(portName);
    // The && chain stops at the first setting the port refuses, so later ones are not applied and
    // errorString describes that one.
    const bool ok = port.setBaudRate(baudRate)
        && port.setDataBits(dataBits)
        && port.setParity(parity)
        && port.setStopBits(stopBits)
        && port.setFlowControl(flowControl);
    if (!ok && errorMessage)
        *errorMessage = port.errorString();
    return ok;
}
