// Fuzz target: frames from the PBX into the programming dump decoder.
#include "platform/Messages.h"
#include "pbx/DecodificadorDump.h"
#include "pbx/ModeloPabx.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
// A MessageService that answers every ask with Ok straight away, so a message raised while
// decoding never waits for a user.
class Silencio : public MessageService {
public:
    MsgButton ask(const QString&, MsgKind, MsgButtons, const QString&) override { return MsgButton::Ok; }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static Silencio silencio;
    // The record is built once per process. The silent message service is installed first, then
    // the record is initialised for model 0x16. Later runs reuse it, so state left by one input
    // carries into the next.
    static auto pabx = [] {
        setMessageService(&silencio);
        auto p = std::make_unique<TRPabx>();
        IniciaProgramacao(*p, 0x16);
        return p;
    }();
    // The edit copy is taken once from the record as initialised, and every run shares it just as
    // it shares the record.
    static auto edicao = std::make_unique<TRProgramacoes>(pabx->Programacoes);
    TProgressoRecebimento progresso;
    // Both hooks drop what they receive, so a malformed input only exercises the decoder and
    // produces no output.
    TDecodificadorDump::Ganchos ganchos;
    ganchos.rastro = [](const QString&) {};
    ganchos.erro = [](int, const QString&) {};
    TDecodificadorDump decodificador(*pabx, *edicao, progresso, ganchos);

    const QByteArray bruto(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    // The input as a whole frame, and as the payload of a dump block.
    decodificador.RecebeProgramacoes(bruto);
    decodificador.RecebeRelogio(bruto);
    // Builds the block as 0xFA, a length byte, 0x91, the payload and two zero bytes. The length
    // byte is the payload size plus 5, and only its low byte is kept. For example, 10 input bytes
    // give 0xFA 0x0F 0x91.
    QByteArray quadro;
    quadro.append(static_cast<char>(0xFA));
    quadro.append(static_cast<char>(bruto.size() + 5));
    quadro.append(static_cast<char>(0x91));
    quadro.append(bruto);
    quadro.append(2, '\0');
    decodificador.RecebeProgramacoes(quadro);
    return 0;
}
