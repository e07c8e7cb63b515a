// Station messages from the network, whatever their bytes: the handler reads
// only what arrived and refuses what it cannot take.
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "platform/VekError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static const bool iniciado = [] {
        ConfigRede().IPComputador = QStringLiteral("10.0.0.1");
        Kiv().ApelidoCliente = QStringLiteral("Eu");
        Kiv().EstacoesConfiaveis = {QStringLiteral("10.0.0.9")};
        LigacaoEstacoes().Envia = [](std::unique_ptr<TBuffer>) { return true; };
        LigacaoEstacoes().PausaAnuncio = [] { return 0; };
        LigacaoEstacoes().RegistraLog = [](const QString&) {};
        return true;
    }();
    (void)iniciado;
    // A fresh model now and then, so that it does not grow without end.
    static int mensagens = 0;
    if (!ModeloKiv() || ++mensagens % 256 == 0)
        CriaModeloKiv();
    TBuffer b(true, 0xA0);
    const size_t n = std::min<size_t>(tamanho, TBuffer::TamanhoMaximo);
    std::memcpy(b.Bytes.data(), dados, n);
    b.Decodifica();
    if (!b.Estendido || b.Opcode != 0xA0)
        return 0;
    // The sender is the address the frame names, so that records can match it.
    const QString origem = b.Origem;
    LigacaoEstacoes().OrigemRecebimento = [origem] { return origem; };
    try {
        TrataMensagemRede(b);
    } catch (const VekError&) {
    }
    return 0;
}
