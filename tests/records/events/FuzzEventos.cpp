// libFuzzer target: the decoders of outside input of the event log. The first
// byte chooses the reader: a live event frame 0x9A, a stored ticket 0xA5, the
// time-clock CSV feed, or the lock feed's JSON; the rest is its input.
#include "core/link/Buffer.h"
#include "records/events/Evento.h"
#include "records/events/MonitorIoT.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
TBuffer quadroFuzz(quint8 opcode, const uint8_t* dados, size_t n)
{
    TBuffer b(false, opcode);
    for (size_t i = 0; i < n && i < 250; ++i)
        b.AdicionaByte(dados[i]);
    b.Finaliza();
    return b;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t escolha = data[0] % 4;
    const uint8_t* resto = data + 1;
    const size_t n = size - 1;
    switch (escolha) {
    case 0: {
        const TBuffer b = quadroFuzz(0x9A, resto, n);
        if (auto e = DecodificaEventoTerminal(b, n % 2 == 0, [](quint16 r) { return QString::number(r); }))
            (void)TextoContatoAcesso(*e);
        break;
    }
    case 1:
        (void)DecodificaBilheteEvento(quadroFuzz(0xA5, resto, n), n % 2 == 0);
        break;
    case 2: {
        const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(resto), qsizetype(n));
        QString falha;
        for (const QStringList& campos : LeCsv(texto))
            (void)LePontoIoT(campos, falha);
        break;
    }
    default: {
        QString falha;
        (void)LeEntradaFechadura(QByteArray(reinterpret_cast<const char*>(resto), qsizetype(n)), falha);
        break;
    }
    }
    return 0;
}
