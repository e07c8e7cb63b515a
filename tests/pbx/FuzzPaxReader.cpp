// Fuzz target: ".pax" programming files into the reader.
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "pbx/ArquivoPabx.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
class Silencio : public MessageService {
public:
    MsgButton ask(const QString&, MsgKind, MsgButtons, const QString&) override { return MsgButton::Ok; }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static Silencio silencio;
    static const bool instalado = [] {
        setMessageService(&silencio);
        return true;
    }();
    (void)instalado;
    static auto pabx = std::make_unique<TRPabx>();
    TArquivoPabx arquivo;
    try {
        arquivo.LeTextoArquivo(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)), *pabx);
    } catch (const VekError&) {
        // A refused file (an unknown model) is a clear error, not a fault.
    }
    return 0;
}
