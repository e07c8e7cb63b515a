/*
 * Queues the special-programming packets. Code 153 carries a two-digit item with a 0/1 switch, and
 * code 152 carries a two-digit item with its value; each packet comes with a readable text. The
 * single-item and whole-table entries share the two packet helpers. With the web flag, the whole
 * table is copied from the working copy into the live record after queuing.
 */
#include "programming/commands/ProgramacoesEspeciais.h"

using namespace Comandos;

namespace {
const QString Falha99 = QStringLiteral("Erro ao efetuar programações especiais.\r\nErro: ");
const QString Falha98 = QStringLiteral("Erro ao efetuar programações especiais 98.\r\nErro: ");

void Armazena99(TContextoComandos& C, int Item, quint8 Web)
{
    const bool ligado = C.Edicao.foProgsEspeciais.at(Item) != 0;
    // The packet is the two item digits followed by 1 or 0. For example, item 7 switched on gives
    // "071".
    C.Armazena(153, D2(Item) + (ligado ? QStringLiteral("1") : QStringLiteral("0")),
               DescricaoEspecial99(Item) + QStringLiteral(": ") + Ativado(ligado), Web);
}

void Armazena98(TContextoComandos& C, int Item, quint8 Web)
{
    const quint16 valor = C.Edicao.fwProgsEspeciais98.at(Item);
    // A value of 0 is described as "Desativado" but is still sent as digits. For example, item 3
    // holding 45 gives "0345".
    C.Armazena(152, D2(Item) + QString::number(valor),
               DescricaoEspecial98(Item) + QStringLiteral(": ") +
                   (valor == 0 ? QStringLiteral("Desativado") : QString::number(valor)),
               Web);
}
}

void EfeProgEspecial99(TContextoComandos& C, quint8 Item, quint8 Web)
{
    Efetua(Falha99, [&] {
        Armazena99(C, Item, Web);
        if (Web)
            C.Vivo().foProgsEspeciais = C.Edicao.foProgsEspeciais;
    });
}

void EfeProgEspecial98(TContextoComandos& C, quint8 Item, quint8 Web)
{
    Efetua(Falha98, [&] {
        Armazena98(C, Item, Web);
        if (Web)
            C.Vivo().fwProgsEspeciais98 = C.Edicao.fwProgsEspeciais98;
    });
}

void EfeProgEspeciais99(TContextoComandos& C, quint8 Todos, quint8 Web)
{
    Efetua(Falha99, [&] {
        for (int i = 0; i < Pabx::ProgsEspeciais; ++i)
            if (Todos != 0 || C.Vivo().foProgsEspeciais[i] != C.Edicao.foProgsEspeciais[i])
                Armazena99(C, i, Web);
        if (Web)
            C.Vivo().foProgsEspeciais = C.Edicao.foProgsEspeciais;
    });
}

void EfeProgEspeciais98(TContextoComandos& C, quint8 Todos, quint8 Web)
{
    Efetua(Falha98, [&] {
        for (int i = 0; i < Pabx::ProgsEspeciais98; ++i)
            if (Todos != 0 || C.Vivo().fwProgsEspeciais98[i] != C.Edicao.fwProgsEspeciais98[i])
                Armazena98(C, i, Web);
        if (Web) {
            // The 98 entry with the web flag also copies the 100 switches, not only the 30 values.
            C.Vivo().fwProgsEspeciais98 = C.Edicao.fwProgsEspeciais98;
            C.Vivo().foProgsEspeciais = C.Edicao.foProgsEspeciais;
        }
    });
}
