// Lines of the register's text and compact files, and dial strings, from
// arbitrary bytes: nothing may crash, and a compact locality line that is
// accepted must read back the same after it is written again.
#include "billing/ListaLocalidades.h"
#include "billing/ListaPrefixos.h"
#include "billing/Tarifador.h"
#include "billing/classify/CategoriaNumero.h"
#include "calls/Chamada.h"
#include "platform/VekError.h"

#include <QStringDecoder>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    QStringDecoder decodifica("windows-1252");
    const QString texto = decodifica(QByteArrayView(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    static TTarifador motor(1);
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        TPrefixo p;
        TListaPrefixos::LeLinhaTexto(linha, p);
        TListaPrefixos::LeLinhaCompacta(linha, p);
        TLocalidade l;
        TListaLocalidades::LeLinhaTexto(linha, l);
        if (TListaLocalidades::LeLinhaCompacta(linha, l)) {
            TLocalidade volta;
            if (!TListaLocalidades::LeLinhaCompacta(TListaLocalidades::LinhaCompacta(l), volta) || !(volta == l))
                abort();
        }
        quint8 operadora = 0, ddd = 0;
        if (CategoriaNumero(linha, operadora, ddd) > CategoriaNenhuma)
            abort();
        try {
            motor.LocalidadeDoNumero(linha);
        } catch (const VekError&) {
        }
    }
    return 0;
}
