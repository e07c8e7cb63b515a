/*
 * Turns the stored serial settings, which are positions in the dialog's lists, into QSerialPort
 * values. Each list is built once in a function-local static and returned by reference, so the
 * dialog's positions and the ones decoded here come from the same list. Configura applies all of
 * them to a port in one pass.
 */
#include "ParametrosSerial.h"

#include "core/state/ParSerial.h"

#include <QRegularExpression>

namespace ParametrosSerial {

const QStringList& Velocidades()
{
    static const QStringList lista{
        QStringLiteral("Personalizada"), QStringLiteral("110"), QStringLiteral("300"), QStringLiteral("600"),
        QStringLiteral("1200"),   QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
        QStringLiteral("14400"),  QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("56000"),
        QStringLiteral("57600"),  QStringLiteral("115200"), QStringLiteral("128000"), QStringLiteral("256000")};
    return lista;
}

const QStringList& BitsDados()
{
    static const QStringList lista{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    return lista;
}

const QStringList& BitsParada()
{
    static const QStringList lista{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
    return lista;
}

const QStringList& Paridades()
{
    static const QStringList lista{QStringLiteral("Nenhuma"), QStringLiteral("Ímpar"), QStringLiteral("Par"),
                                   QStringLiteral("Marca"), QStringLiteral("Espaço")};
    return lista;
}

// Position 0 is the custom entry, which has no number, so it falls back to 4800 like any position
// outside the list; position 7 holds "9600" and so gives 9600.
qint32 Velocidade(int Indice)
{
    if (Indice <= 0 || Indice >= Velocidades().size())
        return 4800;
    return Velocidades()[Indice].toInt();
}

QSerialPort::DataBits DataBits(int Indice)
{
    // Positions 0 to 2 give 5 to 7 bits; 3 and any other value, negative ones included, give 8.
    switch (Indice) {
    case 0: return QSerialPort::Data5;
    case 1: return QSerialPort::Data6;
    case 2: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

QSerialPort::StopBits StopBits(int Indice)
{
    switch (Indice) {
    case 1: return QSerialPort::OneAndHalfStop;
    case 2: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

QSerialPort::Parity Parity(int Indice)
{
    switch (Indice) {
    case 1: return QSerialPort::OddParity;
    case 2: return QSerialPort::EvenParity;
    case 3: return QSerialPort::MarkParity;
    case 4: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QString NomePorta(const QString& Port)
{
    // The match is case-insensitive and the name is trimmed: " com3" gives /dev/ttyS2, since COM
    // numbers start at 1 and ttyS numbers at 0. "COM0" fails the at-least-1 check and is returned
    // trimmed as it stands.
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(Port.trimmed());
    if (m.hasMatch() && m.captured(1).toInt() >= 1)
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return Port.trimmed();
}

void Configura(QSerialPort& Porta, const TRParSerial& p)
{
    Porta.setPortName(NomePorta(p.Port));
    Porta.setBaudRate(Velocidade(p.BaudRate));
    Porta.setDataBits(DataBits(p.DataBits));
    Porta.setStopBits(StopBits(p.StopBits));
    Porta.setParity(Parity(p.Parity));
    Porta.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace ParametrosSerial
