// Melody files come from outside: the converter must refuse or convert any
// text, keep the melody within its 220 bytes and always close it with the
// end mark.
#include "programming/extcommands/MelodiaRTTTL.h"

#include "platform/Messages.h"
#include "platform/VekError.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho)
{
    static ScriptedMessages mensagens;
    mensagens.clear();
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(Dados), qsizetype(Tamanho));
    TMelodiaRTTTL m;
    QStringList valores;
    QString notas;
    try {
        m.Converte(texto, valores, notas);
    } catch (const VekError&) {
        return 0;
    }
    const QByteArray b = m.Bytes();
    if (b.size() > TMelodiaRTTTL::TamanhoMaximo || b.size() < 4 || b.right(4) != QByteArray("\x40\x64\xFF\xFF", 4))
        std::abort();
    return 0;
}
