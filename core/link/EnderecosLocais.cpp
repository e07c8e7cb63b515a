/*
 * Reads this computer's host name and IPv4 addresses through Qt. IPLocal and EIPLocal list the
 * interfaces again on each call, so their answers follow interfaces going up or down.
 */
#include "EnderecosLocais.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

QString NomeComputador()
{
    return QHostInfo::localHostName().left(16);
}

QString IPParaTexto(const quint8 Endereco[4])
{
    return QString::asprintf("%d.%d.%d.%d", Endereco[0], Endereco[1], Endereco[2], Endereco[3]);
}

QStringList ListaIPsLocais()
{
    QStringList lista;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : interface.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                lista.append(e.ip().toString());
        }
    }
    return lista;
}

QString IPLocal()
{
    const QStringList lista = ListaIPsLocais();
    return lista.isEmpty() ? QString() : lista.last();
}

bool EIPLocal(const QString& Texto)
{
    // Only surrounding spaces are ignored; otherwise the text must match exactly.
    return ListaIPsLocais().contains(Texto.trimmed());
}
