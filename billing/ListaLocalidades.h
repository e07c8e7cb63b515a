#pragma once
#include "billing/Localidade.h"
#include "billing/TabelaDireta.h"
#include <memory>
#include <vector>

// The register's localities, ascending and unique by code once loaded.
class TListaLocalidades {
public:
    explicit TListaLocalidades(quint8 modo = 1) : Modo(modo) {}

    quint8 Modo;   // 0: register text file, 1: compact file

    // Mode 0 reads "cnlloc.txt" (nothing when missing), names title-cased and
    // states upper-cased; mode 1 reads "cnlloc.dat" (a missing file raises).
    // Then the order check.
    void CarregaLocalidades(const QString& pasta);
    // Writes "cnlloc.dat" into the folder when flag is 1.
    void SalvaLocalidades(quint8 flag, const QString& pasta) const;
    void VerificaOrdem();
    std::shared_ptr<const TLocalidade> LocalizaLocalidade(int codigo) const;

    void Limpa()
    {
        itens_ = std::make_shared<std::vector<TLocalidade>>();
        direta_.Limpa();
    }
    void Adiciona(TLocalidade l);
    size_t Quantidade() const { return itens_->size(); }
    const TLocalidade& Item(size_t i) const { return (*itens_)[i]; }

    // One line of each file; false when it does not parse.
    static bool LeLinhaTexto(const QString& linha, TLocalidade& l);
    static bool LeLinhaCompacta(const QString& linha, TLocalidade& l);
    static QString LinhaCompacta(const TLocalidade& l);

private:
    // The list, writable: copied first when a locality handed out still
    // shares it, so what a call holds never moves or changes.
    std::vector<TLocalidade>& Itens();

    // One block for every locality, owned jointly by the list and each
    // locality handed out: a look-up touches one shared count, not one per
    // locality, and the entries lie side by side for the bisection.
    std::shared_ptr<std::vector<TLocalidade>> itens_ = std::make_shared<std::vector<TLocalidade>>();
    TTabelaDireta direta_;   // code to position in itens_, once the order is checked
};
