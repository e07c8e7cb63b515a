#pragma once
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TRParSerial;

// The stored serial settings are positions in the lists the settings dialog
// shows; these give the lists and the port values they stand for.
namespace ParametrosSerial {
// "Personalizada" (custom), 110, 300, ... 256000; the position of 4800 is the default.
const QStringList& Velocidades();
const QStringList& BitsDados();     // 5 6 7 8
const QStringList& BitsParada();    // 1 1.5 2
const QStringList& Paridades();     // none odd even mark space, in Portuguese

// Bit rate of a position; "custom" and positions outside the list give 4800.
qint32 Velocidade(int Indice);
QSerialPort::DataBits DataBits(int Indice);
QSerialPort::StopBits StopBits(int Indice);
QSerialPort::Parity Parity(int Indice);
// "COM3" (a name kept from a Windows machine) becomes "/dev/ttyS2"; other
// names go as they are.
QString NomePorta(const QString& Port);

// Name, speed, framing and no flow control, from the settings.
void Configura(QSerialPort& Porta, const TRParSerial& Parametros);
}
