/*
 * Writes plain PCM WAV data to a seekable QIODevice. inicia writes a 44-byte header claiming no
 * data, escreve appends raw bytes and counts them in dados_, and conclui drops a trailing partial
 * sample, pads an odd chunk and rewrites the header with the real size. Calls must come in that
 * order.
 */
#include "platform/som/EscritorWave.h"
#include <QFileDevice>
#include <QtEndian>

namespace {

void poe32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void poe16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

constexpr qint64 TamanhoCabecalhoWave = 44;

QByteArray cabecalhoWave(const FormatoWave& f, quint32 dados)
{
    QByteArray b;
    b.reserve(TamanhoCabecalhoWave);
    b.append("RIFF", 4);
    // The RIFF size counts the 36 header bytes after it, the data and the pad byte: 1001 data
    // bytes give 1038.
    poe32(b, 36 + dados + (dados & 1));
    b.append("WAVEfmt ", 8);
    poe32(b, 16);
    poe16(b, 1);   // PCM
    poe16(b, quint16(f.Canais));
    poe32(b, quint32(f.Taxa));
    poe32(b, quint32(f.BytesPorSegundo()));
    poe16(b, quint16(f.BytesPorAmostra()));
    poe16(b, quint16(f.Bits));
    b.append("data", 4);
    poe32(b, dados);
    return b;
}

} // namespace

EscritorWave::EscritorWave(QIODevice& destino, const FormatoWave& formato)
    : destino_(destino), formato_(formato)
{
}

bool EscritorWave::inicia()
{
    dados_ = 0;
    return destino_.seek(0) && destino_.write(cabecalhoWave(formato_, 0)) == TamanhoCabecalhoWave;
}

bool EscritorWave::escreve(const char* dados, qint64 tamanho)
{
    if (tamanho <= 0)
        return true;
    // A RIFF size is 32 bits: what would overflow it is dropped.
    const qint64 livre = qint64(0xFFFFFFFFu) - 38 - dados_;
    tamanho = qMin(tamanho, livre);
    const qint64 escritos = destino_.write(dados, tamanho);
    if (escritos > 0)
        dados_ += escritos;
    return escritos == tamanho;
}

bool EscritorWave::conclui()
{
    // Only whole samples count; a padding byte keeps an odd chunk aligned.
    const qint64 sobra = dados_ % formato_.BytesPorAmostra();
    dados_ -= sobra;
    qint64 fim = TamanhoCabecalhoWave + dados_;
    bool ok = destino_.seek(fim);
    if (dados_ & 1) {
        ok = ok && destino_.write("\0", 1) == 1;
        ++fim;
    }
    // The header is rewritten even when seeking or padding failed; every failure still makes the
    // result false.
    ok = destino_.seek(0) && destino_.write(cabecalhoWave(formato_, quint32(dados_))) == TamanhoCabecalhoWave && ok;
    // Bytes past the end (a partial sample) go.
    if (auto* arquivo = qobject_cast<QFileDevice*>(&destino_))
        ok = arquivo->resize(fim) && ok;
    destino_.seek(fim);
    return ok;
}
