#pragma once
#include "programming/commands/ContextoComandos.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// The check lists that tick many extensions or trunks at once, apart from
// their windows: the voice-service permissions of the SD-card buttons, and
// the extensions that take the programming of the one in view.
namespace Seletores {

struct Item {
    quint16 Indice = 0;   // extension or trunk index
    QString Legenda;
    bool Marcado = false;
};

// Extension kinds: 0 answering machine and 1 voice mail (one flag), 2 may
// record broadcasts, 3 receives broadcasts, 4 voice mailbox.
constexpr int TiposRamal = 5;
// One item per extension of the working copy (on the compact models only
// the valid ones): its logical number, " - " and its user's name when it has
// one; ticked by the kind's flag.
QList<Item> ItensRamaisPermissao(const TContextoComandos& C, int Tipo);
// "&OK": each item's tick goes into the kind's flag of the working copy;
// where it differs from the live record the extension's permission command
// is queued (web flag 0), in list order.
void AplicaRamaisPermissao(TContextoComandos& C, int Tipo, const QList<Item>& Itens);

// Trunk kinds: 0 automatic answering, 1 answering machine.
constexpr int TiposTronco = 2;
// One item per trunk in use: "%2.2d" of its number, " - " and its line
// number when it has one. No trunk: no list (the picker does not open).
QList<Item> ItensTroncosPermissao(const TContextoComandos& C, int Tipo);
void AplicaTroncosPermissao(TContextoComandos& C, int Tipo, const QList<Item>& Itens);

// "Programar Ramais Iguais ao Ramal Atual": one unticked item per extension
// of the working copy, captioned with its logical number.
QList<Item> ItensFaixa(const TRProgramacoes& Edicao);
// How the range picker closed: "&OK" returns the ticked items, "&Todos"
// every listed one whatever its tick, cancel none.
enum class Saida { OK, Todos, Cancelar };
std::array<bool, Pabx::Ramais> SelecaoFaixa(const QList<Item>& Itens, Saida Como);

}
