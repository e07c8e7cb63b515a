#pragma once
#include "programming/commands/ComandosRamais.h"

#include <QList>
#include <QString>

// Rebuilding the PBX's programming from the working copy: every setting,
// only those that differ from the factory defaults of the working copy's
// model, or chosen groups of settings. Each fills the desktop list with the
// ordinary builders (web flag 0); a failure shows "Erro ao realizar
// reprogramação da central." and ends the plan, the packets queued so far
// staying on the list. The right to program is the caller's to check.
void ReprogramaAlteracoes(TContextoComandos& C, const TComandosRamais& Ramais);
void ReprogramaTudo(TContextoComandos& C, const TComandosRamais& Ramais);

// The groups of the selection window ("Seleciona Programações").
class TSelecaoReprog {
public:
    enum class TipoItem { Fixo, Tronco, Grupo, Ramal, RamalEspecial, Porteiro };
    struct Item {
        QString Legenda;
        TipoItem Tipo = TipoItem::Fixo;
        int Indice = 0;          // fixed item 0-33, or the trunk, group, extension, door phone
        bool Marcado = false;
    };

    // The 34 fixed items, then one per trunk, group, extension, extension
    // (special settings) and door phone; ticked where the working copy
    // differs from the defaults of its model.
    void MontaProgPabxSelecionadas(const TContextoComandos& C);
    // Queues the ticked items, in order.
    void RefazProgPabxSelecionadas(TContextoComandos& C, const TComandosRamais& Ramais) const;

    QList<Item> Itens;
};

// Captions of the 34 fixed items.
QString LegendaReprog(int Item);
