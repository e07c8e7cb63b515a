/*
 * Builds and parses link frames in a fixed 1024-byte store. A sender constructs a TBuffer, appends
 * fields with the Adiciona methods, then calls Finaliza once to write the header, opcode, extended
 * address fields, length and checksum. The receive side copies raw bytes in and calls Decodifica
 * to recover the same fields, then reads them with the bounds-checked Le methods. Text goes
 * through per-thread windows-1252 converters. Each buffer takes a process-wide serial number from
 * an atomic counter.
 */
#include "Buffer.h"

#include "ConfigRede.h"
#include "platform/VekError.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <atomic>
#include <cstring>

namespace {
// Single-byte code page of the PBX and the stations; the converters are
// costly to open and keep no state between calls.
QStringEncoder& codificador()
{
    // thread_local gives each thread its own converter, so frames built on different threads never
    // share one.
    thread_local QStringEncoder c("windows-1252");
    return c;
}
QStringDecoder& decodificador()
{
    thread_local QStringDecoder d("windows-1252");
    return d;
}
// Starts at 1; relaxed ordering is enough because only the uniqueness of each value matters, not
// its order relative to other memory.
std::atomic<quint64> proximoNumero{1};
} // namespace

quint16 ChecksumQuadro(const quint8* Dados, int Quantidade)
{
    quint32 soma = 0;
    for (int i = 0; i < Quantidade; ++i)
        soma += quint32(Dados[i]) + 255u;
    return quint16(0xFFFFu - (soma & 0xFFFFu));
}

// Tamanho starts at InicioDados, which reserves the header, length and opcode bytes ahead of the
// data; Finaliza fills those bytes in.
TBuffer::TBuffer(bool estendido, quint8 opcode)
    : Numero(proximoNumero.fetch_add(1, std::memory_order_relaxed)),
      Estendido(estendido),
      Cabecalho(estendido ? CabecalhoEstendido : CabecalhoCurto),
      InicioDados(estendido ? 4 : 3),
      Tamanho(estendido ? 4 : 3),
      Opcode(opcode),
      Origem(ConfigRede().IPComputador)
{
}

bool TBuffer::AdicionaByte(quint8 Valor)
{
    return AdicionaBloco(&Valor, 1);
}

bool TBuffer::AdicionaWord(quint16 Valor)
{
    const quint8 b[2] = {quint8(Valor >> 8), quint8(Valor & 0xFF)};
    return AdicionaBloco(b, 2);
}

bool TBuffer::AdicionaBloco(const void* dados, quint16 Quantidade)
{
    // The >= keeps the total below TamanhoMaximo. Example: at Tamanho 1020, a 4-byte block reaches
    // 1024 and is refused.
    if (int(Tamanho) + int(Quantidade) >= TamanhoMaximo)
        return false;
    if (Quantidade > 0)
        std::memcpy(Bytes.data() + Tamanho, dados, Quantidade);
    Tamanho = quint16(Tamanho + Quantidade);
    return true;
}

bool TBuffer::AdicionaTexto(const QString& Texto, int Largura)
{
    QByteArray texto = codificador().encode(Texto);
    if (Largura < 0) {
        // Largura -1 writes the encoded text plus a terminating NUL, with the count capped at
        // 0xFFFF to fit the quint16 parameter.
        texto.append('\0');
        return AdicionaBloco(texto.constData(), quint16(qMin<qsizetype>(texto.size(), 0xFFFF)));
    }
    if (Largura == 0)
        return true;
    QByteArray campo(Largura, '\0');
    // At most Largura - 1 bytes are copied, so the field always ends in a NUL. Example: Largura 16
    // with a 20-byte text keeps 15 bytes.
    const qsizetype n = qMin<qsizetype>(texto.size(), Largura - 1);
    std::memcpy(campo.data(), texto.constData(), size_t(n));
    return AdicionaBloco(campo.constData(), quint16(Largura));
}

void TBuffer::Finaliza()
{
    // The final length adds the 32 address bytes an extended frame still has to receive and the 2
    // checksum bytes; the short form's single length byte limits it to 255.
    const int fim = Tamanho + (Estendido ? 32 : 0) + 2;
    if ((!Estendido && fim > 255) || fim > TamanhoMaximo)
        throw VekError(QStringLiteral("Quadro de %1 bytes não cabe no formato do opcode %2.")
                           .arg(fim)
                           .arg(Opcode, 2, 16, QLatin1Char('0')));
    Bytes[0] = Cabecalho;
    Bytes[InicioDados - 1] = Opcode;
    if (Estendido) {
        // Addresses follow the data, 16 bytes each: the source first, then the target, which is
        // left all zeros for the broadcast address.
        AdicionaTexto(Origem, 16);
        AdicionaTexto(Destino == ConfigRede().IPBroadCast ? QString() : Destino, 16);
    }
    // From here on, Tamanho is the whole length N, including the two checksum bytes written last.
    Tamanho = quint16(Tamanho + 2);
    if (Estendido) {
        Bytes[1] = quint8(Tamanho >> 8);
        Bytes[2] = quint8(Tamanho & 0xFF);
    } else {
        Bytes[1] = quint8(Tamanho);
    }
    // The checksum covers (N - 2) mod 256 bytes. Example: an extended frame with N 300 sums its
    // first 42 bytes.
    GravaChecksum(CalculaChecksum((Tamanho - 2) % 256));
}

quint8 TBuffer::LeByte(int Posicao) const
{
    return Posicao >= 0 && Posicao < TamanhoMaximo ? Bytes[size_t(Posicao)] : 0;
}

quint16 TBuffer::LeWord(int Posicao) const
{
    return quint16(LeByte(Posicao) * 256 + LeByte(Posicao + 1));
}

qint32 TBuffer::LeDWord(int Posicao) const
{
    // Example: bytes 00 01 00 02 at Posicao give a low word of 1 and a high word of 2, so the
    // result is 0x00020001.
    return qint32(quint32(LeWord(Posicao)) | (quint32(LeWord(Posicao + 2)) << 16));
}

bool TBuffer::LeBloco(int Posicao, void* Destino, quint16 Quantidade) const
{
    // This uses the same >= bound as AdicionaBloco, so a block ending on the store's last byte is
    // refused.
    if (Posicao < 0 || Posicao + int(Quantidade) >= TamanhoMaximo)
        return false;
    if (Quantidade > 0)
        std::memcpy(Destino, Bytes.data() + Posicao, Quantidade);
    return true;
}

QString TBuffer::LeTexto(int Posicao) const
{
    if (Posicao < 0)
        return {};
    const int fim = qMin<int>(Tamanho, TamanhoMaximo);
    int i = Posicao;
    while (i < fim && Bytes[size_t(i)] != 0)
        ++i;
    if (i <= Posicao)
        return {};
    return decodificador().decode(QByteArrayView(reinterpret_cast<const char*>(Bytes.data()) + Posicao, i - Posicao));
}

bool TBuffer::TemDados(int Posicao, int Quantidade) const
{
    // Tamanho - 2 keeps the checksum of a received frame out of range. Example: a short frame with
    // N 7 has data only at bytes 3 and 4, so TemDados(3, 2) holds and TemDados(3, 3) does not.
    return Posicao >= 0 && Quantidade >= 0 && Posicao + Quantidade <= int(Tamanho) - 2;
}

void TBuffer::Exige(int Posicao, int Quantidade) const
{
    if (!TemDados(Posicao, Quantidade))
        throw QuadroInvalido(QStringLiteral("Quadro %1 curto demais: %2 bytes, lidos até o byte %3.")
                                 .arg(Opcode, 2, 16, QLatin1Char('0'))
                                 .arg(Tamanho)
                                 .arg(Posicao + Quantidade - 1));
}

void TBuffer::Decodifica()
{
    Cabecalho = Bytes[0];
    Estendido = Cabecalho == CabecalhoEstendido;
    InicioDados = Estendido ? 4 : 3;
    // The length comes from the frame itself and is clamped to the store, so later reads bounded
    // by Tamanho stay inside it.
    Tamanho = Estendido ? quint16(Bytes[1] * 256 + Bytes[2]) : Bytes[1];
    if (Tamanho > TamanhoMaximo)
        Tamanho = TamanhoMaximo;
    Opcode = Bytes[InicioDados - 1];
    // The addresses sit just before the checksum: the target at N - 18 and the source at N - 34. A
    // frame under 38 bytes has no room for them.
    if (Estendido && Tamanho >= TamanhoMinimoEstendido) {
        Destino = LeTexto(Tamanho - 18);
        Origem = LeTexto(Tamanho - 34);
    }
}

quint16 TBuffer::CalculaChecksum(int Quantidade) const
{
    return ChecksumQuadro(Bytes.data(), qBound(0, Quantidade, TamanhoMaximo));
}

quint16 TBuffer::LeChecksum() const
{
    return Tamanho >= 2 ? LeWord(Tamanho - 2) : 0;
}

void TBuffer::GravaChecksum(quint16 Valor)
{
    if (Tamanho < 2 || Tamanho > TamanhoMaximo)
        return;
    Bytes[Tamanho - 2] = quint8(Valor >> 8);
    Bytes[Tamanho - 1] = quint8(Valor & 0xFF);
}

bool TBuffer::ConverteParaCurto(quint8 Modo)
{
    if (!Estendido)
        return true;
    const int n = Bytes[1] * 256 + Bytes[2];
    // The short length is n - 33, because one length byte and the 32 address bytes go. Example: n
    // 40 (two data bytes) becomes a short frame of 7.
    if (n < TamanhoMinimoEstendido || n > TamanhoMaximo || n - 33 > 255)
        return false;
    std::memmove(Bytes.data() + 1, Bytes.data() + 2, size_t(n - 2));
    Bytes[size_t(n - 1)] = 0;
    Bytes[0] = CabecalhoCurto;
    // Only the low byte of n survives the move, and subtracting 33 as a quint8 gives n - 33 once
    // the check above has passed. Example: n 288 has a low byte of 32, and 32 - 33 wraps to 255.
    Bytes[1] = quint8(Bytes[1] - 33);
    Bytes[2] = Opcode;
    // Tamanho is set as it would be before Finaliza, without the checksum bytes, so Modo 0
    // finalises the frame as a new short frame.
    Tamanho = quint16(Bytes[1] - 2);
    Estendido = false;
    Cabecalho = CabecalhoCurto;
    InicioDados = 3;
    if (Modo == 0)
        Finaliza();
    else
        Tamanho = quint16(Tamanho + 2);
    return true;
}

QByteArray TBuffer::Quadro() const
{
    return QByteArray(reinterpret_cast<const char*>(Bytes.data()), qMin<int>(Tamanho, TamanhoMaximo));
}
