/*
 * Finds a wave file's format and sample data by walking its RIFF chunks from offset 12 until the
 * data chunk, reading the format chunk on the way.
 */
#include "platform/som/LeitorWave.h"
#include <QtEndian>

namespace {

std::optional<CabecalhoWave> recusaWave(QString* erro, const QString& motivo)
{
    if (erro)
        *erro = motivo;
    return std::nullopt;
}

} // namespace

std::optional<CabecalhoWave> LeCabecalhoWave(QIODevice& origem, QString* erro)
{
    const QString naoWave = QStringLiteral("O arquivo não é um som wave.");
    if (!origem.seek(0))
        return recusaWave(erro, naoWave);
    const QByteArray riff = origem.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return recusaWave(erro, naoWave);

    std::optional<FormatoWave> formato;
    const qint64 tamanhoArquivo = origem.size();
    qint64 pos = 12;
    // Each chunk is an 8-byte id and little-endian size, then its body padded to an even length.
    while (pos + 8 <= tamanhoArquivo) {
        if (!origem.seek(pos))
            break;
        const QByteArray cab = origem.read(8);
        if (cab.size() != 8)
            break;
        const quint32 tamanho = qFromLittleEndian<quint32>(cab.constData() + 4);
        const QByteArray id = cab.left(4);
        if (id == "fmt ") {
            if (tamanho < 16)
                return recusaWave(erro, naoWave);
            // Only the first 16 bytes are read; any extension is skipped by the advance below. The
            // byte rate and block align, bytes 8-13, are not read.
            const QByteArray fmt = origem.read(16);
            if (fmt.size() != 16)
                return recusaWave(erro, naoWave);
            const quint16 codigo = qFromLittleEndian<quint16>(fmt.constData());
            const quint16 canais = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 taxa = qFromLittleEndian<quint32>(fmt.constData() + 4);
            const quint16 bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            if (codigo != 1 || (bits != 8 && bits != 16) || canais < 1 || canais > 8 || taxa < 1000 || taxa > 384000)
                return recusaWave(erro, QStringLiteral("Formato de som não suportado (somente PCM de 8 ou 16 bits)."));
            formato = FormatoWave{int(taxa), int(bits), int(canais)};
        } else if (id == "data") {
            // A data chunk before any format chunk is refused. Chunks after the data chunk are
            // never looked at.
            if (!formato)
                return recusaWave(erro, naoWave);
            CabecalhoWave c;
            c.Formato = *formato;
            c.InicioDados = pos + 8;
            c.TamanhoDeclarado = tamanho;
            c.TamanhoDados = qMin<qint64>(tamanho, tamanhoArquivo - c.InicioDados);
            // Cut to whole samples: 1001 bytes of 16-bit mono leave 1000.
            c.TamanhoDados -= c.TamanhoDados % c.Formato.BytesPorAmostra();
            return c;
        }
        // Odd sizes take a pad byte: a 25-byte chunk at 36 moves pos to 70.
        pos += 8 + qint64(tamanho) + (tamanho & 1);
    }
    return recusaWave(erro, naoWave);
}
