#include "billing/RecalculaTarifacao.h"
#include "billing/RastroTarifacao.h"
#include "core/db/BancoDados.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/VekError.h"
#include "terminal/Chamada.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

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
    return {c.Codigo, c.Tarifa, c.Custo, c.Categoria, c.SubSistema, c.Destino.left(TamanhoDestino)};
}

bool Mudou(const Avaliacao& a, const Avaliacao& b)
{
    return a.tarifa != b.tarifa || std::abs(a.custo - b.custo) > 1e-9 || a.categoria != b.categoria
           || a.subSistema != b.subSistema || a.destino != b.destino;
}

void Vincula(TXQuery& q, const QString& condicao, const QVariantMap& valores)
{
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
QString semEspacosFinais(const TXField& f)
{
    QString s = f.asString();
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

void leChamada(const TXQuery& q, TChamada& c)
{
    c.Codigo = q.field(0).asInteger();
    c.Tipo = quint8(q.field(1).asInteger());
    const TXField categoria = q.field(2);
    c.Categoria = categoria.isNull() ? quint8(CategoriaNenhuma) : quint8(categoria.asInteger());
    c.Tronco = quint8(q.field(3).asInteger());
    c.Ramal = quint16(q.field(4).asInteger());
    c.RamalA = quint16(q.field(5).asInteger());
    c.Usuario = quint16(q.field(6).asInteger());
    c.Operadora = quint8(q.field(7).asInteger());
    c.DDD = quint8(q.field(8).asInteger());
    c.Numero = semEspacosFinais(q.field(9));
    c.Destino = semEspacosFinais(q.field(10));
    c.Senha = quint32(q.field(11).asLargeInt());
    c.Data = q.field(12).asDate();
    c.Hora = q.field(13).asTime();
    c.Duracao = q.field(14).asLargeInt();
    const TXField tarifa = q.field(15);
    c.Tarifa = tarifa.isNull() ? -1 : tarifa.asInteger();
    c.Custo = q.field(16).asFloat();
    c.SubSistema = quint8(q.field(17).asInteger());
    // A stored call has ended: its duration must not run on.
    c.Finalizada = true;
}

// The changed ratings, written with one prepared statement in transactions
// of up to `lote` rows.
class GravaAlteradas {
public:
    explicit GravaAlteradas(int lote)
        : lote_(lote)
        , grava_(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo, CATEGORIA = :categoria,"
                                " SUB_SISTEMA = :subsistema, DESTINO = :destino WHERE CODIGO = :codigo"))
    {
    }

    void grava(const Avaliacao& a)
    {
        if (!transacao_)
            transacao_.emplace();
        grava_.bind(QStringLiteral("tarifa"), a.tarifa).bind(QStringLiteral("custo"), a.custo);
        grava_.bind(QStringLiteral("categoria"), int(a.categoria));
        grava_.bind(QStringLiteral("subsistema"), int(a.subSistema));
        grava_.bind(QStringLiteral("destino"), a.destino).bind(QStringLiteral("codigo"), a.codigo);
        grava_.exec();
        ++naTransacao_;
    }
    bool cheio() const { return naTransacao_ >= lote_; }
    // Answers the rows the transaction held.
    qint64 conclui()
    {
        if (!transacao_)
            return 0;
        transacao_->commit();
        transacao_.reset();
        const qint64 n = naTransacao_;
        naTransacao_ = 0;
        return n;
    }

private:
    int lote_;
    TXQuery grava_;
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
        ~Fecha() { p.fecha(); }
    } fecha{progresso};
    lote = qMax(1, lote);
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
    TXQuery leitura(QStringLiteral("SELECT ") + ColunasRecalculo + QStringLiteral(" FROM CHAMADAS WHERE ") + onde
                    + (emPaginas ? QStringLiteral(" AND CODIGO > :rc_ultimo ORDER BY CODIGO LIMIT %1").arg(lote)
                                 : QStringLiteral(" ORDER BY CODIGO")));
    Vincula(leitura, condicao, valores);
    GravaAlteradas gravacao(lote);
    TResultadoRecalculo r;
    qint32 ultimo = std::numeric_limits<qint32>::min();
    qint64 mostradas = 0;
    const auto mostra = [&] {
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
            ultimo = c.Codigo;
            ++r.Lidas;
            const Avaliacao antes = Avalia(c);
            try {
                classifica(c);
            } catch (const std::exception& e) {
                ++r.Falhas;
                qCWarning(lcTarifacao, "Chamada %d não tarifada: %s", c.Codigo, e.what());
                continue;
            }
            const Avaliacao depois = Avalia(c);
            if (!Mudou(antes, depois))
                continue;
            if (emPaginas) {
                alteradas.push_back(depois);
                continue;
            }
            gravacao.grava(depois);
            if (gravacao.cheio() || r.Lidas - mostradas >= lote)
                mostra();
        }
        leitura.close();
        for (const Avaliacao& a : alteradas)
            gravacao.grava(a);
        mostra();
        if (!emPaginas)
            break;
    }
    r.Alteradas += gravacao.conclui();
    if (r.Falhas)
        qCWarning(lcTarifacao, "%lld chamadas não puderam ser tarifadas", r.Falhas);
    return r;
}

void GravaCustoManual(qint32 codigo, qint32 tarifa, double custo)
{
    if (!std::isfinite(custo) || custo < 0)
        throw VekError(QStringLiteral("Custo inválido."));
    TXQuery q(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("tarifa"), tarifa).bind(QStringLiteral("custo"), custo).bind(QStringLiteral("codigo"), codigo);
    q.exec();
}
