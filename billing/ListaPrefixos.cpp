/*
 * Loads, saves and looks up the register's prefixes. Lines from either file go into the vector;
 * VerificaOrdem then builds a direct table that maps a prefix straight to its locality code.
 * LocalidadeDoPrefixo uses that table when it holds anything and otherwise bisects the vector, so
 * the vector has to stay ascending by prefix. Adiciona and Limpa drop the table until
 * VerificaOrdem runs again.
 */
#include "billing/ListaPrefixos.h"
#include "billing/ArquivoTexto.h"
#include "billing/VerificaOrdem.h"
#include <algorithm>

using ArquivoTexto::Colunas;
using ArquivoTexto::ParaInteiro;

bool TListaPrefixos::LeLinhaTexto(const QString& linha, TPrefixo& p)
{
    int localidade, prefixo;
    // The locality code comes from the same columns as in the localities' text file, and the
    // prefix from further along the line.
    if (!ParaInteiro(Colunas(linha, 7, 11).trimmed(), localidade)
        || !ParaInteiro(Colunas(linha, 117, 122).trimmed(), prefixo))
        return false;
    p = {prefixo, localidade};
    return true;
}

bool TListaPrefixos::LeLinhaCompacta(const QString& linha, TPrefixo& p)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    int prefixo, localidade;
    if (!ParaInteiro(QStringView(linha).left(igual).trimmed(), prefixo)
        || !ParaInteiro(QStringView(linha).mid(igual + 1, 5).trimmed(), localidade))
        return false;
    p = {prefixo, localidade};
    return true;
}

void TListaPrefixos::CarregaPrefixos(const QString& pasta)
{
    // Only the table is dropped here; prefixes already in the list stay.
    direta_.Limpa();
    TPrefixo p;
    if (Modo == 0) {
        const bool lido = ArquivoTexto::PercorreLinhas(pasta + QStringLiteral("/cnlpref.txt"), [&](const QString& l) {
            if (LeLinhaTexto(l, p))
                itens_.push_back(p);
            return true;
        });
        // An unread text file skips the sort and the order check.
        if (!lido)
            return;
        // Sorted insertion after equal keys: a stable sort gives the same order.
        std::stable_sort(itens_.begin(), itens_.end(),
                         [](const TPrefixo& a, const TPrefixo& b) { return a.Prefixo < b.Prefixo; });
    } else {
        // The compact file is taken in the order it holds, with no sort.
        ArquivoTexto::LeLinhas(pasta + QStringLiteral("/cnlpref.dat"), [&](const QString& l) {
            if (LeLinhaCompacta(l, p))
                itens_.push_back(p);
            return true;
        });
    }
    VerificaOrdem();
}

void TListaPrefixos::SalvaPrefixos(quint8 flag, const QString& pasta) const
{
    if (flag != 1)
        return;
    QStringList linhas;
    linhas.reserve(qsizetype(itens_.size()));
    for (const TPrefixo& p : itens_)
        linhas << QString::number(p.Prefixo) + QLatin1Char('=') + QString::number(p.Localidade);
    ArquivoTexto::GravaLinhas(pasta + QStringLiteral("/cnlpref.dat"), linhas);
}

void TListaPrefixos::VerificaOrdem()
{
    direta_.Limpa();
    ::VerificaOrdem(itens_, [](const TPrefixo& p) { return p.Prefixo; });
    // The table stores the locality code itself, not a position, so a lookup needs no second step.
    direta_.Monta(itens_, [](const TPrefixo& p) { return p.Prefixo; },
                  [](const TPrefixo& p, size_t) { return p.Localidade; });
}

int TListaPrefixos::LocalidadeDoPrefixo(int prefixo) const
{
    if (!direta_.Vazia())
        return direta_.Valor(prefixo);
    // Prefixes outside the first and last prefixes give -1 without a bisection.
    if (itens_.empty() || prefixo < itens_.front().Prefixo || prefixo > itens_.back().Prefixo)
        return -1;
    auto it = std::lower_bound(itens_.begin(), itens_.end(), prefixo,
                               [](const TPrefixo& p, int v) { return p.Prefixo < v; });
    return (it != itens_.end() && it->Prefixo == prefixo) ? it->Localidade : -1;
}
