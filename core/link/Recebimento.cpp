/*
 * Assembles link frames one byte at a time in a fixed store. RecebeByte first clears a finished
 * frame or a full store, and Armazena skips bytes until the start byte arrives. AnalisaRecebimento
 * reads the length at the third byte and checks the checksum once the declared length is held.
 * finalizado_ keeps a finished frame readable until the next byte arrives.
 */
#include "Recebimento.h"

#include "Buffer.h"

#include <cstring>

void TRecebimento::LimpaRecebimento()
{
    // Only the bytes in use need clearing; the rest is never read.
    std::memset(Recebimento.data(), 0, qMax<size_t>(TamanhoRecebido, finalizado_));
    TamanhoEsperado = 0;
    TamanhoRecebido = 0;
    finalizado_ = 0;
}

bool TRecebimento::TamanhoPossivel(quint8 Cabecalho, int Tamanho)
{
    if (Cabecalho == TBuffer::CabecalhoEstendido)
        return Tamanho >= TBuffer::TamanhoMinimoEstendido && Tamanho <= TamanhoMaximo;
    return Tamanho >= TBuffer::TamanhoMinimoCurto;
}

TRecebimento::Resultado TRecebimento::RecebeByte(quint8 Valor, quint8 Inicio)
{
    // A frame finished by the previous byte was kept only for the caller to read; this byte begins
    // a new assembly.
    if (finalizado_ != 0)
        LimpaRecebimento();
    if (TamanhoRecebido >= TamanhoMaximo) {
        LimpaRecebimento();
        ++contadores_.Transbordos;
        return Resultado::Descartado;
    }
    return Armazena(Valor, Inicio);
}

TRecebimento::Resultado TRecebimento::Armazena(quint8 Valor, quint8 Inicio)
{
    if (TamanhoRecebido == 0 && Valor != Inicio) {
        ++contadores_.BytesIgnorados;
        return Resultado::Ignorado;
    }
    Recebimento[TamanhoRecebido++] = Valor;
    return AnalisaRecebimento(Inicio);
}

TRecebimento::Resultado TRecebimento::AnalisaRecebimento(quint8 Inicio)
{
    if (TamanhoRecebido < 3)
        return Resultado::Parcial;
    if (TamanhoRecebido == 3) {
        const quint8 cabecalho = Recebimento[0];
        // Short frames give their length in the second byte; the others give it in the second and
        // third bytes, high byte first, so 0x01 0x00 means 256 bytes.
        TamanhoEsperado = cabecalho == TBuffer::CabecalhoCurto
                              ? Recebimento[1]
                              : quint16(Recebimento[1] * 256 + Recebimento[2]);
        if (!TamanhoPossivel(cabecalho, TamanhoEsperado)) {
            // Drop the start byte and look again at the two bytes behind it.
            ++contadores_.ErrosTamanho;
            const quint8 resto[2] = {Recebimento[1], Recebimento[2]};
            LimpaRecebimento();
            // At most two bytes are put back, fewer than the three needed to read a length, so no
            // second length check is needed here.
            for (quint8 b : resto) {
                if (TamanhoRecebido == 0 && b != Inicio)
                    ++contadores_.BytesIgnorados;
                else
                    Recebimento[TamanhoRecebido++] = b;
            }
            return Resultado::Descartado;
        }
    }
    if (TamanhoRecebido < TamanhoEsperado)
        return Resultado::Parcial;

    finalizado_ = TamanhoRecebido;
    const int n = (TamanhoRecebido - 2) % 256;
    const quint16 recebido = quint16(Recebimento[TamanhoRecebido - 2] * 256 + Recebimento[TamanhoRecebido - 1]);
    if (ChecksumQuadro(Recebimento.data(), n) != recebido) {
        ++contadores_.ErrosChecksum;
        return Resultado::ErroChecksum;
    }
    ++contadores_.Quadros;
    return Resultado::Quadro;
}
