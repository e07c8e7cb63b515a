// Benchmarks of the tariff engine: importing a register of national size,
// locality look-ups, and rating calls (in memory, and stored calls read from
// and written back to the database as the billing recalculation does), and
// the memory the Tarifação list holds for its rows.
#include "BenchMain.h"
#include "MemoriaBench.h"
#include "RegistroSintetico.h"
#include "billing/ControlaChamada.h"
#include "billing/CortesChamadas.h"
#include "core/link/ComandosLink.h"
#include "core/link/PedidosPabx.h"
#include "billing/ListaControles.h"
#include "billing/RecalculaTarifacao.h"
#include "billing/SqlTarifacao.h"
#include "billing/Tarifacao.h"
#include "billing/ui/ModeloTarifacao.h"
#include "core/db/BancoDados.h"
#include "core/db/ConsultaTipada.h"
#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "calls/Chamada.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include "billing/classify/ClassificaChamada.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int PrefixosRegistro = 60000;
constexpr int Operadoras = 5;
constexpr int TarifasPorOperadora = 60;

struct Especificacao {
    QString numero;
    QDate data;
    QTime hora;
    qint64 duracao;
    quint16 ramal;
    quint8 tronco;
};

// One data folder with the generated register, its compact files and an
// SQLite database holding a few hundred tariffs, shared by the benchmarks.
class Ambiente {
public:
    static Ambiente& Instancia()
    {
        static Ambiente a;
        return a;
    }

    QString pasta() const { return dir_.path(); }
    const RegistroSintetico& registro() const { return registro_; }
    // The first n calls of one sequence: call i is the same whatever the
    // order the cases run in, or which of them a filter leaves.
    const std::vector<Especificacao>& chamadas(size_t n)
    {
        while (chamadas_.size() < n)
            chamadas_.push_back(Sorteia(rngChamadas_));
        return chamadas_;
    }

    // Exactly the rows CODIGO 1..n in CHAMADAS (calls 1..n of the sequence):
    // a pass over every stored call then covers n calls whatever ran before.
    void GarantaChamadasGravadas(int n)
    {
        TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS"));
        conta.open();
        int existentes = conta.field(0).asInteger();
        conta.close();
        if (existentes > n) {
            TXQuery(QStringLiteral("DELETE FROM CHAMADAS WHERE CODIGO > :n")).bind("n", n).exec();
            return;
        }
        if (existentes == n)
            return;
        const auto& specs = chamadas(size_t(n));
        Transaction t;
        TXQuery q(QStringLiteral(
            "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,NUMERO,"
            "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA,RAMAL_LOG,RAMALA_LOG) VALUES "
            "(:c,1,6,'Efetuada',:tr,:r,65535,65535,0,0,:n,'',255,:d,:h,:du,-1,0,FALSE,2,'','')"));
        for (int i = existentes; i < n; ++i) {
            const Especificacao& e = specs[size_t(i)];
            q.bind("c", i + 1).bind("tr", int(e.tronco)).bind("r", int(e.ramal)).bind("n", e.numero);
            q.bind("d", e.data).bind("h", e.hora).bind("du", e.duracao);
            q.exec();
        }
        t.commit();
    }

private:
    Ambiente()
    {
        registro_ = GeraRegistro(dir_.path(), PrefixosRegistro);
        ImportaCnl(dir_.path());
        AbreBanco(dir_.path(), ConfigBanco{});
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        CriaTarifas();
        IniciaTarifacao(dir_.path());
    }

    // A registered number of area 11, so that there is an own locality and a matrix.
    QString NumeroProprio() const
    {
        for (const QString& n : registro_.numerosNacionais)
            if (n.startsWith(QLatin1String("11")))
                return n.mid(2);
        return {};
    }

    void CriaTarifas()
    {
        AtualizaTabelasTarifacao();
        Transaction t;
        TXQuery(QStringLiteral(
                    "INSERT INTO TARIFACAO (DDD,NUMERO,OPERADORA,RETARDO,LUCRO_CHAMADA,IMPOSTOS,CUSTO_CHAMADA,ATIVADA,"
                    "SUB_SISTEMA,EXTERNA_SUB,OPERADORA_SUB,OPEAUTO) VALUES ('11',:n,1,'00:00:03',10,17.5,0.05,TRUE,"
                    "FALSE,'','',FALSE)"))
            .bind("n", NumeroProprio())
            .exec();
        const int codigosOpe[Operadoras] = {15, 21, 14, 41, 12};
        const char* estados[Operadoras] = {"", "SP", "", "PR", ""};
        TXQuery ope(QStringLiteral("INSERT INTO OPERADORAS (CODIGO,NOME,COD_OPE,ESTADO) VALUES (:c,:n,:o,:e)"));
        TXQuery tar(QStringLiteral(
            "INSERT INTO TARIFASOPE (CODIGO,OPERADORA,TIPO,CATEGORIA,DEGRAU,SISTEMA,PREFIXO,DDD,DDI,TRONCO,RAMAL,"
            "HORA_INI,HORA_FIM,SEG_SEXTA,SABADO,DOMINGO,VALOR,DESATIVADA) VALUES (:c,:o,1,:cat,:deg,:sis,:p,:ddd,0,"
            ":tr,:r,:hi,:hf,:seg,:sab,:dom,:v,FALSE)"));
        std::mt19937 rng(99);
        // Category and the steps it takes.
        const std::vector<std::pair<int, std::vector<int>>> degraus = {
            {0, {2}}, {1, {1, 4, 5, 6, 7}}, {2, {11}}, {3, {8, 9, 10}}, {4, {0}}};
        int codigo = 1;
        for (int o = 0; o < Operadoras; ++o) {
            ope.bind("c", o + 1).bind("n", QStringLiteral("Operadora %1").arg(o + 1)).bind("o", codigosOpe[o]);
            ope.bind("e", QString::fromLatin1(estados[o]));
            ope.exec();
            for (int i = 0; i < TarifasPorOperadora; ++i, ++codigo) {
                const auto& [categoria, passos] = degraus[size_t(i) % degraus.size()];
                const bool geral = i < int(degraus.size()) * 3;   // a catch-all per step first
                tar.bind("c", codigo).bind("o", o + 1).bind("cat", categoria);
                tar.bind("deg", passos[rng() % passos.size()]).bind("sis", int(1 + rng() % 6));
                tar.bind("p", !geral && rng() % 4 == 0 ? QString::number(2 + rng() % 8) : QString());
                tar.bind("ddd", !geral && rng() % 5 == 0 ? AreasDDD()[rng() % AreasDDD().size()] : 0);
                tar.bind("tr", !geral && rng() % 6 == 0 ? QVariant(int(rng() % 16)) : QVariant(QMetaType::fromType<int>()));
                tar.bind("r", !geral && rng() % 8 == 0 ? QVariant(int(rng() % 100)) : QVariant(QMetaType::fromType<int>()));
                const bool horario = !geral && rng() % 3 == 0;
                tar.bind("hi", horario ? QVariant(QTime(int(rng() % 24), 0)) : QVariant(QMetaType::fromType<QTime>()));
                tar.bind("hf", horario ? QVariant(QTime(int(rng() % 24), 59)) : QVariant(QMetaType::fromType<QTime>()));
                const bool dias = !geral && rng() % 3 == 0;
                tar.bind("seg", !dias || rng() % 2 == 0).bind("sab", !dias || rng() % 2 == 0);
                tar.bind("dom", !dias || rng() % 2 == 0).bind("v", 0.05 + double(rng() % 100) / 100);
                tar.exec();
            }
        }
        t.commit();
    }

    Especificacao Sorteia(std::mt19937& rng)
    {
        static const char* operadoras[] = {"15", "21", "14", "41", "12", "31"};
        Especificacao e;
        const QString& nacional = registro_.numerosNacionais[qsizetype(rng() % registro_.numerosNacionais.size())];
        switch (rng() % 10) {
        case 0:
        case 1:
        case 2:
        case 3:   // local
            e.numero = nacional.mid(2);
            break;
        case 4:
        case 5:
        case 6:   // long distance
            e.numero = QLatin1Char('0') + QLatin1String(operadoras[rng() % 6]) + nacional;
            break;
        case 7:   // mobile
            e.numero = QLatin1Char('0') + QLatin1String(operadoras[rng() % 6]) + nacional.left(2) + QLatin1Char('9')
                       + nacional.mid(2);
            break;
        case 8:   // international
            e.numero = QStringLiteral("00") + QLatin1String(operadoras[rng() % 6]) + QStringLiteral("351") +
                       nacional.mid(2);
            break;
        default:   // collect and odd ones
            e.numero = rng() % 2 ? QStringLiteral("90") + nacional : QStringLiteral("0800") + nacional.mid(4);
        }
        e.data = QDate(2024, 1, 1).addDays(int(rng() % 366));
        e.hora = QTime(0, 0).addSecs(int(rng() % 86400));
        e.duracao = rng() % 1200;
        e.ramal = quint16(rng() % 100);
        e.tronco = quint8(rng() % 16);
        return e;
    }

    QTemporaryDir dir_;
    RegistroSintetico registro_;
    std::mt19937 rngChamadas_{7};
    std::vector<Especificacao> chamadas_;
};

void ClassificaETarifa(TChamada& c)
{
    DefineNumeroChamada(c, c.Numero);
    c.Finalizada = true;
    AtualizaDadosChamada(c);
    TarifaLigacao(c, *ListaTarifas);
}

// The outgoing call an `Especificacao` describes, rated in memory.
TChamada ChamadaTarifada(const Especificacao& e, const QDateTime& agora)
{
    TChamada c(agora);
    c.Tipo = TipoEfetuada;
    c.Numero = e.numero;
    c.Data = e.data;
    c.Hora = e.hora;
    c.Duracao = e.duracao;
    c.Ramal = e.ramal;
    c.Tronco = e.tronco;
    ClassificaETarifa(c);
    return c;
}

void BM_ImportaRegistro(benchmark::State& state)
{
    Ambiente& a = Ambiente::Instancia();
    for (auto _ : state)
        ImportaCnl(a.pasta());
    state.counters["prefixos"] = double(Tarifador->ListaPrefixos.Quantidade());
    state.counters["localidades"] = double(Tarifador->ListaLocalidades.Quantidade());
    state.SetItemsProcessed(state.iterations() * qint64(a.registro().prefixos + a.registro().localidades));
    IniciaTarifacao(a.pasta());
}
BENCHMARK(BM_ImportaRegistro)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CarregaRegistroCompacto(benchmark::State& state)
{
    Ambiente& a = Ambiente::Instancia();
    for (auto _ : state)
        CarregaTarifador(a.pasta());
    state.SetItemsProcessed(state.iterations() * qint64(a.registro().prefixos + a.registro().localidades));
    IniciaTarifacao(a.pasta());
}
BENCHMARK(BM_CarregaRegistroCompacto)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MatrizNacional(benchmark::State& state)
{
    // The scan of "mtx.dat" for the own origin, then the cache written.
    Ambiente& a = Ambiente::Instancia();
    const QString cache = TListaDegrais::ArquivoOrigem(a.pasta(), Tarifador->ListaDegrais.Origem,
                                                       Tarifador->ListaDegrais.LetraOrigem);
    for (auto _ : state) {
        QFile::remove(cache);
        Tarifador->ListaDegrais.CarregaDegraus(a.pasta());
    }
    state.counters["linhas_mtx"] = a.registro().linhasMatriz;
}
BENCHMARK(BM_MatrizNacional)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LocalidadeDoNumero(benchmark::State& state)
{
    Ambiente& a = Ambiente::Instancia();
    const QStringList& numeros = a.registro().numerosNacionais;
    qsizetype i = 0;
    int achados = 0;
    for (auto _ : state) {
        achados += Tarifador->LocalidadeDoNumero(numeros[i]) != nullptr;
        if (++i == numeros.size())
            i = 0;
    }
    benchmark::DoNotOptimize(achados);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalidadeDoNumero);

// Classification and rating of calls held in memory, as the live calls and
// the store of each ended call do.
void BM_TarifaChamadasEmMemoria(benchmark::State& state)
{
    Ambiente& a = Ambiente::Instancia();
    const auto& specs = a.chamadas(size_t(state.range(0)));
    double total = 0;
    qint64 tarifadas = 0;
    quint32 assinatura = 0;   // of every result: the same figure before and after a change to the engine
    for (auto _ : state) {
        // The clock read once for the batch, as the batches of stored calls do.
        const QDateTime agora = Clock::now();
        for (qint64 i = 0; i < state.range(0); ++i) {
            const TChamada c = ChamadaTarifada(specs[size_t(i)], agora);
            total += c.Custo;
            tarifadas += c.Tarifa != -1;
            assinatura += quint32(qHashMulti(0, c.Categoria, c.Destino, c.Degrau, c.Tarifa, qRound64(c.Custo * 1e6),
                                             c.Localidade ? c.Localidade->Codigo : -1));
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["assinatura"] = double(assinatura);
    state.counters["com_tarifa_%"] = 100.0 * double(tarifadas) / double(state.iterations() * state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TarifaChamadasEmMemoria)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The billing recalculation of stored calls: each CHAMADAS row read, set up,
// classified, rated and written back, in one transaction (SQLite).
void BM_TarifaChamadasGravadas(benchmark::State& state)
{
    Ambiente& a = Ambiente::Instancia();
    const int n = int(state.range(0));
    a.GarantaChamadasGravadas(n);
    for (auto _ : state) {
        Transaction t;
        TXQuery q(QStringLiteral("SELECT * FROM CHAMADAS WHERE CODIGO <= :n ORDER BY CODIGO"));
        q.bind("n", n);
        q.open();
        for (; !q.eof(); q.next()) {
            TChamada c;
            c.CarregaDaConsulta(q);
            ClassificaETarifa(c);
            c.SalvaTarifacao();
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TarifaChamadasGravadas)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The rating in memory of the first n stored calls' figures, timed once: the
// baseline the recalculation of the same rows is read against.
double SegundosTarifandoEmMemoria(Ambiente& a, int n)
{
    const auto& specs = a.chamadas(size_t(n));
    const QDateTime agora = Clock::now();
    QElapsedTimer relogio;
    relogio.start();
    double total = 0;
    for (int i = 0; i < n; ++i) {
        total += ChamadaTarifada(specs[size_t(i)], agora).Custo;
    }
    benchmark::DoNotOptimize(total);
    return double(relogio.nsecsElapsed()) / 1e9;
}

// The columns the recalculation writes, of every stored call, by CODIGO.
struct LinhaGravada {
    qint32 codigo, tarifa, categoria, subSistema;
    double custo;
    QString destino;
    bool operator==(const LinhaGravada&) const = default;
};

std::vector<LinhaGravada> LinhasGravadas()
{
    std::vector<LinhaGravada> linhas;
    TConsultaTipada q(
        QStringLiteral("SELECT CODIGO,TARIFA,CUSTO,CATEGORIA,SUB_SISTEMA,DESTINO FROM CHAMADAS ORDER BY CODIGO"));
    for (q.open(); !q.eof(); q.next())
        linhas.push_back({q.asInteger(0), q.asInteger(1), q.asInteger(3), q.asInteger(4), q.asFloat(2), q.asString(5)});
    return linhas;
}

// Writes the rows with one prepared UPDATE of the recalculation's columns, in
// transactions of the recalculation's size (50,000); answers the seconds.
double SegundosGravando(const std::vector<LinhaGravada>& linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    TConsultaTipada grava(QStringLiteral("UPDATE CHAMADAS SET TARIFA = :tarifa, CUSTO = :custo, CATEGORIA = :categoria,"
                                         " SUB_SISTEMA = :subsistema, DESTINO = :destino WHERE CODIGO = :codigo"));
    const QString tarifa = QStringLiteral("tarifa"), custo = QStringLiteral("custo"),
                  categoria = QStringLiteral("categoria"), subsistema = QStringLiteral("subsistema"),
                  destino = QStringLiteral("destino"), codigo = QStringLiteral("codigo");
    for (size_t i = 0; i < linhas.size();) {
        Transaction t;
        for (const size_t fim = qMin(linhas.size(), i + 50000); i < fim; ++i) {
            const LinhaGravada& l = linhas[i];
            grava.bind(tarifa, l.tarifa).bind(custo, l.custo).bind(categoria, l.categoria);
            grava.bind(subsistema, l.subSistema).bind(destino, l.destino).bind(codigo, l.codigo);
            grava.exec();
        }
        t.commit();
    }
    return double(relogio.nsecsElapsed()) / 1e9;
}

// The writing pass's baseline: exactly the rows the recalculation changed
// (every column it writes compared with the rows before it), put back as they
// were untimed, then written with their new values by one bare prepared
// UPDATE of the same columns on the same connection.
double SegundosGravandoComUpdate(const std::vector<LinhaGravada>& antes, qint64& escritas)
{
    const std::vector<LinhaGravada> depois = LinhasGravadas();
    std::vector<LinhaGravada> velhas, novas;
    for (size_t i = 0; i < depois.size() && i < antes.size(); ++i)
        if (!(depois[i] == antes[i])) {
            velhas.push_back(antes[i]);
            novas.push_back(depois[i]);
        }
    escritas = qint64(novas.size());
    SegundosGravando(velhas);
    return SegundosGravando(novas);
}

// "&Calcular" of the billing window over every stored call. Escrevendo: the
// rows were stored unrated, so nearly every one is written; SemMudanca: the
// same pass again over rows already rated, which writes nothing. Each
// iteration is one pass; "x_memoria" is its time over the rating of the same
// calls in memory, measured in the same run, and (Escrevendo) "x_update" its
// time over the bare UPDATE of the rows it changed.
void RecalculaTarifacaoGravadas(benchmark::State& state, bool escrevendo)
{
    Ambiente& a = Ambiente::Instancia();
    const int n = int(state.range(0));
    a.GarantaChamadasGravadas(n);
    const double memoria = SegundosTarifandoEmMemoria(a, n);
    const auto classifica = [](TChamada& c) { ClassificaETarifa(c); };
    qint64 alteradas = 0;
    double segundos = 0, update = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TXQuery(QStringLiteral("UPDATE CHAMADAS SET TARIFA = -1, CUSTO = 0")).exec();
        if (!escrevendo)
            RecalculaTarifacao({}, {}, classifica);
        const std::vector<LinhaGravada> antes = escrevendo ? LinhasGravadas() : std::vector<LinhaGravada>();
        QElapsedTimer relogio;
        relogio.start();
        state.ResumeTiming();
        const TResultadoRecalculo r = RecalculaTarifacao({}, {}, classifica);
        segundos += double(relogio.nsecsElapsed()) / 1e9;
        alteradas += r.Alteradas;
        if (escrevendo) {
            state.PauseTiming();
            qint64 escritas = 0;
            update += SegundosGravandoComUpdate(antes, escritas);
            state.counters["linhas_update"] = double(escritas);
            state.ResumeTiming();
        }
    }
    state.counters["alteradas"] = double(alteradas) / double(state.iterations());
    state.counters["s_memoria"] = memoria;
    state.counters["x_memoria"] = segundos / double(state.iterations()) / memoria;
    if (escrevendo) {
        state.counters["s_update"] = update / double(state.iterations());
        state.counters["x_update"] = segundos / update;
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RecalculaTarifacao(benchmark::State& state)
{
    RecalculaTarifacaoGravadas(state, true);
}
BENCHMARK(BM_RecalculaTarifacao)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecalculaTarifacaoSemMudanca(benchmark::State& state)
{
    RecalculaTarifacaoGravadas(state, false);
}
BENCHMARK(BM_RecalculaTarifacaoSemMudanca)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The Tarifação list of N stored calls (its query, in its order, all
// categories and the whole year): the memory its rows hold once listed and
// the peak while they are read, as the window's list does.
void BM_ListaTarifacao(benchmark::State& state)
{
    Ambiente& a = Ambiente::Instancia();
    const int n = int(state.range(0));
    a.GarantaChamadasGravadas(n);
    TRConfTarifacao f;
    f.TarifacaoLocal = f.TarifacaoDDD = f.TarifacaoDDI = f.TarifacaoCelular = f.TarifacaoCobrar = true;
    f.TarifacaoOutras = f.TarifacaoNenhuma = true;
    f.Periodo = true;
    f.TarifacaoDe = QStringLiteral("01/01/2024");
    f.TarifacaoAte = QStringLiteral("31/12/2024");
    const TSqlTarifacao s = MontaSqlTarifacao(f, {});
    ZeraPicoMemoria();
    const double antes = MemoriaMB("VmRSS:");
    double retido = 0;
    int linhas = 0;
    for (auto _ : state) {
        TModeloTarifacao modelo;
        TXQuery q(s.Select + QStringLiteral(" LIMIT :lista_n"));
        s.Vincula(q);
        q.bind(QStringLiteral("lista_n"), n);
        q.open();
        modelo.Carrega(q, {}, {});
        q.close();
        linhas = modelo.rowCount();
        retido = MemoriaMB("VmRSS:") - antes;
    }
    // The list's own figures: what the process held before is left out.
    state.counters["linhas"] = linhas;
    state.counters["pico_lista_MB"] = MemoriaMB("VmHWM:") - antes;
    state.counters["retido_MB"] = retido;
    state.counters["bytes_por_linha"] = linhas ? retido * 1024 * 1024 / linhas : 0;
}
BENCHMARK(BM_ListaTarifacao)->Arg(45447)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One pass of call control over 1,000 calls in progress and 500 rules: per-call
// limits, blocks and releases of extensions and trunks, category rules, and a
// few period limits that ask the database.
void BM_ControlaChamadas(benchmark::State& state)
{
    Ambiente& a = Ambiente::Instancia();
    AtualizaTabelasControles();
    InstalaServicosClassificacao();
    std::mt19937 rng(11);
    auto regras = std::make_unique<TListaControles>();
    for (int i = 0; i < 500; ++i) {
        auto r = std::make_unique<TControle>();
        r->CODIGO = i + 1;
        r->SEG_SEXTA = r->SABADO = r->DOMINGO = true;
        switch (rng() % 10) {
        case 0: r->LIBERAR = true; r->RAMAL = quint16(rng() % 1000); break;
        case 1: r->BLOQUEAR = true; r->TRONCO = quint8(rng() % 16); r->INTERNAS = true; break;
        case 2: r->TODAS = true; r->RAMAL = quint16(rng() % 1000); r->DIARIO = true; r->QUANTIDADE = 50; break;
        case 3: r->CATEGORIA = int(rng() % 4); r->RAMAL = quint16(rng() % 1000); r->CUSTO_LIGACAO = 5; break;
        default: r->TODAS = true; r->RAMAL = quint16(rng() % 1000); r->DUR_LIGACAO = QTime(0, 10 + int(rng() % 50));
        }
        r->CalculaPrioridade();
        regras->AdicionaControle(std::move(r), false);
    }
    regras->OrdenaControles();
    ListaControles = std::move(regras);
    TListaChamadas vivas;
    const auto& specs = a.chamadas(1000);
    const QDateTime agora = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        auto c = std::make_unique<TChamada>();
        c->Tipo = TipoEfetuada;
        c->Ramal = quint16(i);
        c->Tronco = specs[size_t(i)].tronco;
        DefineNumeroChamada(*c, specs[size_t(i)].numero);
        const QDateTime inicio = agora.addSecs(-qint64(specs[size_t(i)].duracao));
        c->Data = inicio.date();
        c->Hora = inicio.time();
        vivas.AdicionaChamada(std::move(c));
    }
    TListaChamadas* anterior = ListaChamadas;
    ListaChamadas = &vivas;
    quint64 quadros = 0;
    CortesChamadas().Envia = [&quadros](quint16) { return std::optional<quint64>(++quadros); };
    PedidosPabx().NaFila = [](quint64) { return false; };   // every pass tests every call again
    for (auto _ : state)
        ControlaChamadas();
    ListaChamadas = anterior;
    CortesChamadas() = TCortesChamadas();
    PedidosPabx().Limpa();
    PedidosPabx().NaFila = [](quint64 n) { return NaFilaPabx(n); };
    state.counters["cortes_por_passada"] = double(quadros) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ControlaChamadas)->Unit(benchmark::kMillisecond);

} // namespace

// Nothing may wait for an answer; what was said is printed at the end.
const RegistroPreparoBench preparo([] {
    auto mensagens = std::make_shared<ScriptedMessages>();
    return std::function<void()>([mensagens] {
        if (!mensagens->texts().isEmpty())
            fprintf(stderr, "messages: %s\n", qPrintable(mensagens->texts().join(" | ")));
    });
});
