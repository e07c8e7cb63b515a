#pragma once
#include "pbx/Pabx.h"

#include <QByteArray>
#include <QString>

// Old binary programming files: the whole PBX record written as one block by
// earlier editions, in two sizes. Integers are little-endian, texts a length
// byte and their characters, date-times the 8-byte day count.
namespace ArquivoBinario {
constexpr qint64 TamanhoS = 164072;   // 496 extensions
constexpr qint64 TamanhoL = 293128;   // 992 extension slots, 744 read
}

// Reads an old binary programming file into Pabx, which is first reset to the
// file's model so that nothing of the programming opened before is left.
// Raises VekError "O Arquivo não é um arquivo de Pabx válido." for a file of
// any other size, or the reason it could not be read; Pabx is then unchanged.
void LeArquivoPabxBinario(const QString& Arquivo, TRPabx& Pabx);
void LeArquivoPabxBinario(const QByteArray& Conteudo, TRPabx& Pabx);
