#pragma once
#include <QSerialPort>
#include <QString>

// What the port set-up dialog edits. The values live in the window's port
// for as long as the program runs; nothing is stored.
struct PortSettings {
    QString portName;   // device path, e.g. "/dev/ttyS0"
    qint32 baudRate = 4800;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;

    static PortSettings from(const QSerialPort& port);

    // Sets every value on the port; an open port takes them at once.
    // Answers false, with the port's message, when the device refuses one.
    bool applyTo(QSerialPort& port, QString* errorMessage) const;

    // QSerialPort names devices under /dev by their short name.
    static QString deviceLocation(const QString& portName);

    friend bool operator==(const PortSettings&, const PortSettings&) = default;
};
