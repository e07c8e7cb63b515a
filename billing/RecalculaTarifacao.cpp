/*
 * Re-prices the stored calls that match a condition. The rows are counted for progress and read in
 * CODIGO order into TChamada. The caller's classifier is run on each call, and its rating before
 * and after is compared. Only changed ratings go to GravaAlteradas, which writes them in
 * transactions of at most `lote` rows. On SQLite the rows come in one pass; on other engines they
 * come in keyset pages, with each page's changes written after its read is closed.
 */
#include "billing/RecalculaTarifacao.h"
#include "billing/RastroTarifacao.h"
#include "calls/Chamada.h"
#include "core/db/BancoDados.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/VekError.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Key and rating fields that classification can change; only these are compared and written.
struct Avaliacao {
    qint32 codigo;
    qint32 tarifa;
    double custo;
    quint8 categoria;
    quint8 subSistema;
    QString destino;
};

Avaliacao Avalia(const TChamada& c)
{
    // The destination is cut to TamanhoDestino characters, so text that differs only past that
    // length counts as unchanged.
    return {c.Codigo, c.Tarifa, c.Custo, c.Categoria, c.SubSistema, c.Destino.left(TamanhoDestino)};
}

bool Mudou(const Avaliacao& a, const Avaliacao& b)
{
    // The cost uses a tolerance, so a 0.1 read back as 0.1000000000001 is not rewritten.
    return a.tarifa != b.tarifa || std::abs(a.custo - b.custo) > 1e-9 || a.categoria != b.categoria
           || a.subSistema != b.subSistema || a.destino != b.destino;
}

template <class Consulta>
void Vincula(Consulta& q, const QString& condicao, const QVariantMap& valores)
{
    // With no condition the query has no caller placeholders; otherwise every map entry is bound,
    // so the keys must match the condition's placeholders.
    if (condicao.isEmpty())
        return;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
}

// The columns rating reads and writes, in the order leChamada takes them.
const QString ColunasRecalculo = QStringLiteral(
    "CODIGO,TIPO,CATEGORIA,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,"
    "TARIFA,CUSTO,SUB_SISTEMA");

// CHAR(n) columns come back padded on PostgreSQL.
QString semEspacosFinais(QString s)
{
    // Only trailing blanks are removed; leading ones stay.
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

void leChamada(const TConsultaTipada& q, TChamada& c)
{
    // The indices follow ColunasRecalculo; reordering that list needs these changed too.
    c.Codigo = q.asInteger(0);
    c.Tipo = quint8(q.asInteger(1));
    c.Categoria = q.isNull(2) ? quint8(CategoriaNenhuma) : quint8(q.asInteger(2));
    c.Tronco = quint8(q.asInteger(3));
    c.Ramal = quint16(q.asInteger(4));
    c.RamalA = quint16(q.asInteger(5));
    c.Usuario = quint16(q.asInteger(6));
    c.Operadora = quint8(q.asInteger(7));
    c.DDD = quint8(q.asInteger(8));
    c.Numero = semEspacosFinais(q.asString(9));
    c.Destino = semEspacosFinais(q.asString(10));
    c.Senha = quint32(q.asLargeInt(11));
    c.Data = q.asDate(12);
    c.Hora = q.asTime(13);
    c.Duracao = q.asLargeInt(14);
    // A null tariff becomes -1, and a null category CategoriaNenhuma.
    c.Tarifa = q.isNull(15) ? -1 : q.asInteger(15);
    c.Custo = q.asFloat(16);
    c.SubSistema = quint8(q.asInteger(17));
    // A stored call has ended: its duration must not run on.
    c.Finalizada = true;
}

// The changed ratings, written in transactions of up to `lote` rows: on
// SQLite one prepared statement per row; on PostgreSQL, where each statement
// is a round trip to the server, blocks of rows in one statement.
class GravaAlteradas {
public:
    explicit GravaAlteradas(int lote)
        : lote_(lote)
        , emBlocos_(MotorDaConexao() != MotorBanco::SQLite)
        , grava_(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo, CATEGORIA = :categoria,"
                                " SUB_SISTEMA = :subsistema, DESTINO = :destino WHERE CODIGO = :codigo"))
    {
    }

    void grava(const Avaliacao& a)
    {
        // The first row opens the transaction that conclui commits.
        if (!transacao_)
            transacao_.emplace();
        // Rows still pending in a block count too, so cheio measures rows given, not rows sent.
        ++naTransacao_;
        if (emBlocos_) {
            pendentes_.push_back(a);
            if (pendentes_.size() == size_t(LinhasPorBloco))
                descarrega();
            return;
        }
        grava_.bind(Tarifa, a.tarifa).bind(Custo, a.custo).bind(Categoria, int(a.categoria));
        grava_.bind(SubSistema, int(a.subSistema)).bind(Destino, a.destino).bind(Codigo, a.codigo);
        grava_.exec();
    }
    bool cheio() const { return naTransacao_ >= lote_; }
    // Answers the rows the transaction held.
    qint64 conclui()
    {
        if (!transacao_)
            return 0;
        // The last, partial block is sent before the commit, so it is inside the transaction.
        descarrega();
        transacao_->commit();
        transacao_.reset();
        const qint64 n = naTransacao_;
        naTransacao_ = 0;
        return n;
    }

private:
    static constexpr int LinhasPorBloco = 250;

    // UPDATE ... FROM a VALUES list of `linhas` rows, typed so that the
    // server takes the bound text as the columns' types.
    static QString SqlDoBloco(int linhas)
    {
        QString valores;
        // With 2 rows: "(CAST(:c0 …)),(CAST(:c1 …))". Only rows after the first get a leading
        // comma, and the names must match nomes_.
        for (int i = 0; i < linhas; ++i)
            valores += QStringLiteral("%1(CAST(:c%2 AS INTEGER),CAST(:t%2 AS INTEGER),CAST(:v%2 AS DOUBLE PRECISION),"
                                      "CAST(:g%2 AS SMALLINT),CAST(:s%2 AS SMALLINT),CAST(:d%2 AS VARCHAR(36)))")
                           .arg(i ? QStringLiteral(",") : QString())
                           .arg(i);
        return QStringLiteral("UPDATE CHAMADAS SET TARIFA = v.tarifa, CUSTO = v.custo, CATEGORIA = v.categoria,"
                              " SUB_SISTEMA = v.subsistema, DESTINO = v.destino FROM (VALUES ")
               + valores
               + QStringLiteral(") AS v(codigo, tarifa, custo, categoria, subsistema, destino)"
                                " WHERE CHAMADAS.CODIGO = v.codigo");
    }

    void descarrega()
    {
        if (pendentes_.empty())
            return;
        const int linhas = int(pendentes_.size());
        // Full blocks reuse one prepared statement; the last, shorter one has its own.
        std::unique_ptr<TConsultaTipada> resto;
        // grava sends a block at exactly LinhasPorBloco rows, so a full block reuses bloco_, and
        // any shorter one is built for its size.
        if (linhas < LinhasPorBloco)
            resto = std::make_unique<TConsultaTipada>(SqlDoBloco(linhas));
        else if (!bloco_)
            bloco_ = std::make_unique<TConsultaTipada>(SqlDoBloco(LinhasPorBloco));
        TConsultaTipada& q = resto ? *resto : *bloco_;
        // Built once: six names per row in the order c, t, v, g, s, d, so row i's names start at
        // i*6 (row 3 starts with "c3", entry 18).
        if (nomes_.isEmpty())
            for (int i = 0; i < LinhasPorBloco; ++i)
                for (const char* campo : {"c", "t", "v", "g", "s", "d"})
                    nomes_ << QLatin1String(campo) + QString::number(i);
        for (int i = 0; i < linhas; ++i) {
            const Avaliacao& a = pendentes_[size_t(i)];
            const QString* n = nomes_.constData() + i * 6;
            q.bind(n[0], a.codigo).bind(n[1], a.tarifa).bind(n[2], a.custo).bind(n[3], int(a.categoria));
            q.bind(n[4], int(a.subSistema)).bind(n[5], a.destino);
        }
        q.exec();
        pendentes_.clear();
    }

    inline static const QString Tarifa = QStringLiteral("tarifa"), Custo = QStringLiteral("custo"),
                                Categoria = QStringLiteral("categoria"), SubSistema = QStringLiteral("subsistema"),
                                Destino = QStringLiteral("destino"), Codigo = QStringLiteral("codigo");
    int lote_;
    bool emBlocos_;
    TConsultaTipada grava_;
    std::unique_ptr<TConsultaTipada> bloco_;
    std::vector<Avaliacao> pendentes_;
    QStringList nomes_;
    std::optional<Transaction> transacao_;
    qint64 naTransacao_ = 0;
};

} // namespace

TResultadoRecalculo RecalculaTarifacao(const QString& condicao, const QVariantMap& valores,
                                       const std::function<void(TChamada&)>& classifica,
                                       const JanelaProgresso& progresso, int lote)
{
    struct Fecha {
        const JanelaProgresso& p;
        // Closes the progress window on every way out, exceptions included.
        ~Fecha() { p.fecha(); }
    } fecha{progresso};
    // With a lote of 0 or less, every page would have LIMIT 0 and no row would be read.
    lote = qMax(1, lote);
    // The parentheses keep an OR in the condition from escaping the AND added for paging.
    const QString onde = condicao.isEmpty() ? QStringLiteral("(1=1)") : QStringLiteral("(") + condicao + QStringLiteral(")");

    TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE ") + onde);
    Vincula(conta, condicao, valores);
    conta.open();
    const qint64 total = conta.field(0).asLargeInt();
    conta.close();

    // SQLite reads every row in one pass while the changed ones are written
    // beside it. On PostgreSQL a statement run on the connection drops the
    // rest of a result still being read, so the rows come in pages of `lote`,
    // each written before the next is read.
    const bool emPaginas = MotorDaConexao() != MotorBanco::SQLite;
    TConsultaTipada leitura(QStringLiteral("SELECT ") + ColunasRecalculo + QStringLiteral(" FROM CHAMADAS WHERE ") + onde
                    + (emPaginas ? QStringLiteral(" AND CODIGO > :rc_ultimo ORDER BY CODIGO LIMIT %1").arg(lote)
                                 : QStringLiteral(" ORDER BY CODIGO")));
    Vincula(leitura, condicao, valores);
    GravaAlteradas gravacao(lote);
    TResultadoRecalculo r;
    // Keyset paging: the first page takes every code above the smallest qint32, and each later
    // page starts after the last code read.
    qint32 ultimo = std::numeric_limits<qint32>::min();
    qint64 mostradas = 0;
    const auto mostra = [&] {
        // Commits the open transaction before showing progress. 50 of 200 rows read shows 25; the
        // cap holds when rows were added since the count.
        r.Alteradas += gravacao.conclui();
        if (total > 0)
            progresso.mostra(QStringLiteral("Aguarde. Calculando ..."), int(qMin<qint64>(100, r.Lidas * 100 / total)));
        mostradas = r.Lidas;
    };
    // Each row sets the call's times: the clock is read once, not per row.
    const QDateTime agora = Clock::now();
    for (;;) {
        if (emPaginas)
            leitura.bind(QStringLiteral("rc_ultimo"), ultimo);
        leitura.open();
        if (leitura.eof())
            break;
        std::vector<Avaliacao> alteradas;
        for (; !leitura.eof(); leitura.next()) {
            TChamada c(agora);
            leChamada(leitura, c);
            // Set before classification, so a failing row still moves the next page past it.
            ultimo = c.Codigo;
            ++r.Lidas;
            const Avaliacao antes = Avalia(c);
            try {
                classifica(c);
            } catch (const std::exception& e) {
                // A failing call is counted and logged, and its stored row is left as it was.
                ++r.Falhas;
                qCWarning(lcTarifacao, "Chamada %d não tarifada: %s", c.Codigo, e.what());
                continue;
            }
            const Avaliacao depois = Avalia(c);
            if (!Mudou(antes, depois))
                continue;
            if (emPaginas) {
                // Paged reads only collect changes here; they are written once the page's result
                // is closed.
                alteradas.push_back(depois);
                continue;
            }
            gravacao.grava(depois);
            // In one pass, the work is committed every `lote` writes, or every `lote` rows read,
            // so progress keeps moving.
            if (gravacao.cheio() || r.Lidas - mostradas >= lote)
                mostra();
        }
        leitura.close();
        for (const Avaliacao& a : alteradas)
            gravacao.grava(a);
        // After each page its changes are committed and progress is shown.
        mostra();
        if (!emPaginas)
            break;
    }
    // Commits whatever the last step left in a transaction.
    r.Alteradas += gravacao.conclui();
    if (r.Falhas)
        qCWarning(lcTarifacao, "%lld chamadas não puderam ser tarifadas", r.Falhas);
    return r;
}

void GravaCustoManual(qint32 codigo, qint32 tarifa, double custo)
{
    // NaN, infinity and negative costs are refused before the database is touched; category,
    // destination and sub-system stay as stored.
    if (!std::isfinite(custo) || custo < 0)
        throw VekError(QStringLiteral("Custo inválido."));
    TXQuery q(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("tarifa"), tarifa).bind(QStringLiteral("custo"), custo).bind(QStringLiteral("codigo"), codigo);
    q.exec();
}
