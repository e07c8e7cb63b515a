/*
 * Builds the table of short sounds once, on the first call. Each index gets the name at that
 * position and the path "Sons/<name>.wav" under the program folder.
 */
#include "terminal/voz/TabelaSons.h"
#include "core/util/Util.h"

const std::array<TSom, TotalSons>& TabelaSons()
{
    static const std::array<TSom, TotalSons> tabela = [] {
        // The order here fixes the indices, so SomRing, 8, is "Ring".
        const char* nomes[TotalSons] = {"Aviso", "Digitar", "Dim", "Enviado", "Lembrete",
                                        "Mf", "Ooh", "Palmas", "Ring", "Sirene"};
        std::array<TSom, TotalSons> t;
        for (int i = 0; i < TotalSons; ++i) {
            t[i].Indice = quint8(i);
            t[i].Nome = QString::fromLatin1(nomes[i]);
            t[i].Arquivo = PastaPrograma() + QStringLiteral("Sons/") + t[i].Nome + QStringLiteral(".wav");
        }
        return t;
    }();
    return tabela;
}
