#pragma once
#include <QString>
#include <QtGlobal>

// Extension numbers of the PBX in use: the capacities of the live record,
// the extension count and numbers of the working copy (see TNumeracao).

QString RamalFlexivel(quint16 Indice);
QString RamalFixo(quint16 Indice, const QString& Numero = {});
// 0xFFFF when the text names no extension or group.
quint16 RamalFisico(const QString& Texto);
// Modo is not used (callers pass 1).
bool RamalValido(quint16 Indice, quint8 Modo = 1);
bool GrupoValido(const QString& Texto);
