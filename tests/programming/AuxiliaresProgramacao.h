#pragma once
#include "pbx/Pabx.h"

struct TProgressoRecebimento;

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <random>

namespace Teste {

// A short frame around a payload (block or packet code first); the checksum
// bytes are left zero, the decoders never read them.
QByteArray QuadroCurto(quint8 opcode, const QByteArray& payload);
// Decodes a dump's blocks, each in a short frame, into pabx and edicao as the
// desktop receives them; the errors and trace lines the decoder gave.
QStringList RecebeDump(const QList<QByteArray>& Blocos, TRPabx& pabx, TRProgramacoes& edicao,
                       TProgressoRecebimento& progresso);
// The frame positions 3.. given as hex (block code first).
QByteArray Quadro(quint8 opcode, const char* payloadHex);

// Changes, with values the PBX's dump can carry, every field the dump
// carries: what a real PBX could hold.
void AlteraCamposDoDump(TRPabx& pabx, std::mt19937& aleatorio);
// Changes every field the ".pax" file holds.
void AlteraCamposDoArquivo(TRPabx& pabx, std::mt19937& aleatorio);
// The lines of the two records' ".pax" texts that differ, and the fields
// outside the file that differ: a readable account of an inequality.
QString Diferencas(const TRPabx& a, const TRPabx& b);
// Copies into destino the fields the ".pax" file does not hold.
void CopiaCamposForaDoArquivo(const TRPabx& origem, TRPabx& destino);

}
