#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// This computer's name and addresses, for the IP links and their settings.

// The host name, at most 16 characters.
QString NomeComputador();
// An IPv4 address as "a.b.c.d", first byte of the address (in memory order) first.
QString IPParaTexto(const quint8 Endereco[4]);
// The IPv4 addresses of this computer's interfaces that are up, loopback
// excluded, in the order the system gives them.
QStringList ListaIPsLocais();
// The last of those; empty when there is none.
QString IPLocal();
// Texto is one of this computer's addresses.
bool EIPLocal(const QString& Texto);
