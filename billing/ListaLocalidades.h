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
        itens_.clear();
        direta_.Limpa();
    }
    void Adiciona(TLocalidade l)
    {
        const int codigo = l.Codigo;
        l.Destino = l.Nome + QStringLiteral(" - ") + l.Estado;
        if (codigo >= 0 && codigo < 100000 && codigo % 1000 == 0)
            l.DestinoRegiao = QStringLiteral("Região %1 - ").arg(codigo / 1000, 2, 10, QLatin1Char('0')) + l.Estado;
        itens_.push_back({codigo, std::make_shared<const TLocalidade>(std::move(l))});
        direta_.Limpa();
    }
    size_t Quantidade() const { return itens_.size(); }
    const TLocalidade& Item(size_t i) const { return *itens_[i].localidade; }

    // One line of each file; false when it does not parse.
    static bool LeLinhaTexto(const QString& linha, TLocalidade& l);
    static bool LeLinhaCompacta(const QString& linha, TLocalidade& l);
    static QString LinhaCompacta(const TLocalidade& l);

private:
    // The code beside the pointer keeps the bisection in one block of memory.
    struct Entrada {
        int codigo;
        std::shared_ptr<const TLocalidade> localidade;
    };
    std::vector<Entrada> itens_;
    TTabelaDireta direta_;   // code to position in itens_, once the order is checked
};
