#pragma once
#include "billing/TabelaDireta.h"
#include <QString>
#include <vector>

struct TPrefixo {
    int Prefixo = -1;    // first 5 or 6 digits of area code and subscriber number
    int Localidade = -1; // locality code
};

// The register's prefixes, ascending and unique once loaded.
class TListaPrefixos {
public:
    explicit TListaPrefixos(quint8 modo = 1) : Modo(modo) {}

    quint8 Modo;   // 0: register text file, 1: compact file

    // Mode 0 reads "cnlpref.txt" (nothing when missing); mode 1 reads
    // "cnlpref.dat" (a missing file raises). Then the order check.
    void CarregaPrefixos(const QString& pasta);
    // Writes "cnlpref.dat" into the folder when flag is 1.
    void SalvaPrefixos(quint8 flag, const QString& pasta) const;
    void VerificaOrdem();
    // Locality code of the prefix, -1 when it is not registered.
    int LocalidadeDoPrefixo(int prefixo) const;

    void Limpa()
    {
        itens_.clear();
        direta_.Limpa();
    }
    void Adiciona(const TPrefixo& p)
    {
        itens_.push_back(p);
        direta_.Limpa();
    }
    size_t Quantidade() const { return itens_.size(); }
    const TPrefixo& Item(size_t i) const { return itens_[i]; }

    // One line of each file; false when it does not parse.
    static bool LeLinhaTexto(const QString& linha, TPrefixo& p);
    static bool LeLinhaCompacta(const QString& linha, TPrefixo& p);

private:
    std::vector<TPrefixo> itens_;
    TTabelaDireta direta_;   // prefix to locality code, once the order is checked
};
