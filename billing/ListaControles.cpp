/*
 * Keeps the global list of call-control rules in memory, loaded from CONTROLES and kept sorted by
 * Prioridade, highest first. CarregaControles builds a fresh list and swaps it in whole, while
 * AtualizaControle refreshes a single rule by removing it and re-reading its row. The list owns
 * its rules through unique_ptr, so a pointer handed out by PegaControle, LocalizaControle or
 * AdicionaControle dangles once its rule is removed or the list is replaced. The schema routine
 * creates the tables before the first load.
 */
#include "billing/ListaControles.h"
#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <algorithm>

// Starts as an empty list, so it can be used before IniciaControles runs.
std::unique_ptr<TListaControles> ListaControles = std::make_unique<TListaControles>();

TControle* TListaControles::PegaControle(int indice) const
{
    // An index out of range, negative ones included, gives nullptr.
    return indice >= 0 && indice < Count() ? controles_[size_t(indice)].get() : nullptr;
}

TControle* TListaControles::LocalizaControle(qint32 codigo) const
{
    // Linear scan; the first rule with the code is returned.
    for (const auto& c : controles_)
        if (c->CODIGO == codigo)
            return c.get();
    return nullptr;
}

TControle* TListaControles::AdicionaControle(std::unique_ptr<TControle> controle, bool ordenar)
{
    // The pointer taken here stays valid after sorting, since sorting moves only the unique_ptrs.
    TControle* c = controle.get();
    controles_.push_back(std::move(controle));
    if (ordenar)
        OrdenaControles();
    return c;
}

void TListaControles::RemoveControle(const TControle* controle)
{
    const auto it = std::find_if(controles_.begin(), controles_.end(),
                                 [controle](const auto& c) { return c.get() == controle; });
    // Erasing destroys the rule; a null or unlisted pointer removes nothing.
    if (it != controles_.end())
        controles_.erase(it);
}

void TListaControles::OrdenaControles()
{
    // stable_sort keeps rules of equal priority in their current order, which after
    // CarregaControles is the order of CODIGO.
    std::stable_sort(controles_.begin(), controles_.end(),
                     [](const auto& a, const auto& b) { return a->Prioridade > b->Prioridade; });
}

void TListaControles::AtualizaControle(qint32 codigo)
{
    try {
        // Removed first, so a row that no longer exists just drops the rule; if the query then
        // fails, the rule stays removed.
        RemoveControle(LocalizaControle(codigo));
        TXQuery q(QStringLiteral("SELECT * FROM CONTROLES WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (!q.eof()) {
            auto c = std::make_unique<TControle>();
            c->LeRegistro(q);
            AdicionaControle(std::move(c), true);
        }
    } catch (const VekError& e) {
        throw VekError(QStringLiteral("Erro ao atualizar Controle.\r\nErro: ") + e.message());
    }
}

qint32 TListaControles::NovoCodigo() const
{
    // Starts from the table's next code and steps past every code already in memory: if the table
    // gives 10 and the list holds 10 and 11, the result is 12.
    qint32 codigo = ::NovoCodigo(QStringLiteral("CONTROLES"));
    while (LocalizaControle(codigo))
        ++codigo;
    return codigo;
}

void AtualizaTabelasControles()
{
    TAtualizaEsquema e(QStringLiteral("CONTROLES"));
    e.criaTabela(QStringLiteral("CONTROLES"),
                 QStringLiteral("CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR(60), RAMAL INTEGER, TRONCO SMALLINT, "
                                "SENHA INTEGER, DEPARTAMENTO INTEGER, TODOS BOOLEAN, CATEGORIA INTEGER, "
                                "OPERADORA SMALLINT, DDD SMALLINT, NUMERO VARCHAR(25), TODAS BOOLEAN, DATA_INI DATE, "
                                "DATA_FIM DATE, DIARIO BOOLEAN, SEMANAL BOOLEAN, MENSAL BOOLEAN, SEG_SEXTA BOOLEAN, "
                                "SABADO BOOLEAN, DOMINGO BOOLEAN, HORA_INI TIME, HORA_FIM TIME, DUR_LIGACAO TIME, "
                                "DUR_MENSAL TIME, CUSTO_LIGACAO DOUBLE PRECISION, CUSTO_MENSAL DOUBLE PRECISION, "
                                "QUANTIDADE INTEGER, RECEBIDAS BOOLEAN, INTERNAS BOOLEAN, LIBERAR BOOLEAN, "
                                "BLOQUEAR BOOLEAN, DESATIVADO BOOLEAN"));
    e.criaTabela(QStringLiteral("DEPARTAMENTOS"), QStringLiteral("CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(40)"));
    e.criaTabela(QStringLiteral("RAMAIS_DEPTO"),
                 QStringLiteral("CODIGO INTEGER PRIMARY KEY, RAMAL INTEGER, COD_DEP INTEGER"));
    e.criaIndice(QStringLiteral("RAMAIS_DEPTO_COD_DEP"), QStringLiteral("RAMAIS_DEPTO"), QStringLiteral("COD_DEP"));
    e.criaIndice(QStringLiteral("RAMAIS_DEPTO_RAMAL"), QStringLiteral("RAMAIS_DEPTO"), QStringLiteral("RAMAL"));
    e.conclui();
}

void IniciaControles()
{
    if (BancoAberto())
        AtualizaTabelasControles();
    // Loads even with the database closed; CarregaControles handles that case.
    CarregaControles();
}

void CarregaControles()
{
    // The old list is replaced in every case; after a failed read the new one holds the rules read
    // so far, sorted.
    auto nova = std::make_unique<TListaControles>();
    QString erro;
    if (VerificaBancoAberto()) {
        try {
            TXQuery q(QStringLiteral("SELECT * FROM CONTROLES ORDER BY CODIGO"));
            q.open();
            // Rules are added unsorted and sorted once, after the loop.
            for (; !q.eof(); q.next()) {
                auto c = std::make_unique<TControle>();
                c->LeRegistro(q);
                nova->AdicionaControle(std::move(c), false);
            }
        } catch (const VekError& e) {
            erro = e.message();
        }
    }
    nova->OrdenaControles();
    ListaControles = std::move(nova);
    if (!erro.isEmpty())
        throw VekError(QStringLiteral("Erro ao carrega tabela de Controles.\r\nErro: ") + erro);
}
