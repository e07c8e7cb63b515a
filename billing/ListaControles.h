#pragma once
#include "billing/Controle.h"
#include <memory>
#include <vector>

// The call-control rules, most specific first; rules of equal specificity
// keep the order in which they were loaded or added. Owns its rules.
class TListaControles {
public:
    int Count() const { return int(controles_.size()); }
    TControle* PegaControle(int indice) const;
    TControle* LocalizaControle(qint32 codigo) const;
    // Takes the rule over; sorts when `ordenar`.
    TControle* AdicionaControle(std::unique_ptr<TControle> controle, bool ordenar);
    // Removes and frees the rule (nothing when it is not listed).
    void RemoveControle(const TControle* controle);
    // Highest specificity first, stable.
    void OrdenaControles();
    // Re-reads one rule from CONTROLES (a row gone removes it) and sorts.
    // Throws "Erro ao atualizar Controle.\r\nErro: " + message.
    void AtualizaControle(qint32 codigo);
    // The code for a new rule, above every code of the table and of this
    // list. Runs inside the insert's transaction (VekError outside one), so
    // two stations never take one code.
    qint32 NovoCodigo() const;

private:
    std::vector<std::unique_ptr<TControle>> controles_;
};

// The global rule list (never null after IniciaControles).
extern std::unique_ptr<TListaControles> ListaControles;

// Creates CONTROLES, DEPARTAMENTOS and RAMAIS_DEPTO when missing. Throws VekError.
void AtualizaTabelasControles();
// Tables, then the rules.
void IniciaControles();
// Builds a new list from CONTROLES and installs it sorted. With the database
// closed shows the closed message and installs an empty list. Throws
// "Erro ao carrega tabela de Controles.\r\nErro: " + message (the rules read
// before the failure are installed).
void CarregaControles();
