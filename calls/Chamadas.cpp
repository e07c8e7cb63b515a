/*
 * Keeps the call log in CHAMADAS, with recordings in VOZ and a file per call, and category names
 * in CATLIGACOES. SalvaChamada calls ArmazenaChamada, which stops the recording, then
 * InsereChamada classifies and rates the call through the ServicosChamada hooks, applies the
 * saving rules and inserts the row; the purge, the storing of the recording and the refresh of the
 * views follow. In a batch, ConcluiLoteChamadas runs the purge and the refresh once at the end.
 * Settings and the database folder come from the global Vek. Recording files are removed only
 * after the transaction that deleted their rows commits.
 */
#include "calls/Chamadas.h"
#include "core/db/ConverteSQL.h"
#include "core/db/BancoDados.h"
#include "core/db/ConsultasPreparadas.h"
#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "calls/FiltroChamadas.h"
#include "calls/ListaChamadas.h"
#include "calls/ServicosChamada.h"
#include <QDir>
#include <QFile>
#include <cstdlib>

namespace {

// Used only when CHAMADAS is created; an existing table of an older layout instead gets its
// missing columns in AtualizaTabelaChamadas.
const QString ColunasChamadas = QStringLiteral(
    "CODIGO INTEGER PRIMARY KEY, TIPO SMALLINT, CATEGORIA SMALLINT, DESCRICAO VARCHAR(20),"
    " TRONCO SMALLINT, RAMAL INTEGER, RAMALA INTEGER, USUARIO INTEGER, OPERADORA SMALLINT,"
    " DDD SMALLINT, NUMERO TEXT, DESTINO VARCHAR(36), SENHA BIGINT, DATA DATE, HORA TIME,"
    " DURACAO INTEGER, TARIFA INTEGER, CUSTO DOUBLE PRECISION, TEM_VOZ BOOLEAN,"
    " SUB_SISTEMA SMALLINT, RAMAL_LOG VARCHAR(8), RAMALA_LOG VARCHAR(8)");

// VOZ rows share CODIGO with their CHAMADAS row and are deleted together with it.
const QString ColunasVoz = QStringLiteral(
    "CODIGO INTEGER PRIMARY KEY, TEM_VOZ BOOLEAN, PROTECAO BOOLEAN, VOZ BLOB");

const QString ColunasCategorias = QStringLiteral("CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR(20)");

// Version 1: the tables as created here (DURACAO in seconds).
constexpr int VersaoChamadas = 1;

// Outgoing calls without a category. Written the same in the queries and in
// the index over them: the engines use a partial index only for a condition
// that matches its own.
const QString CondicaoSemCategoria = QStringLiteral("(CATEGORIA IS NULL) AND (TIPO = 1)");

// Answers the first column of the first row as an integer, or 0 when there is no row; meant for
// COUNT(*) queries.
int contaLinhas(const QString& sql)
{
    TXQuery q(sql);
    q.open();
    return q.eof() ? 0 : q.field(0).asInteger();
}

// Gives the rows of outgoing calls without a category the category of their number.
void recategorizaChamadas()
{
    // Without the hook nothing is done, and the rows stay without a category until a start where
    // the hook is set.
    const auto& categoriaNumero = ServicosChamada().CategoriaNumero;
    if (!categoriaNumero)
        return;
    // Read whole before the first update: on PostgreSQL a statement run on the
    // connection drops the rest of a result still being read, and the calls
    // after the first one were left without a category.
    QList<std::pair<qint32, QString>> pendentes;
    {
        TXQuery q(QStringLiteral("SELECT CODIGO,NUMERO FROM CHAMADAS WHERE ") + CondicaoSemCategoria);
        for (q.open(); !q.eof(); q.next())
            pendentes.append({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    }
    TXQuery u(QStringLiteral("UPDATE CHAMADAS SET CATEGORIA = :categoria,"
                             " OPERADORA = COALESCE(:operadora, OPERADORA), DDD = COALESCE(:ddd, DDD)"
                             " WHERE CODIGO = :codigo"));
    // A zero operator or area code from the classifier means none: it is bound as a typed NULL, so
    // COALESCE keeps the column's current value. Example: operadora 0 and ddd 11 leave OPERADORA
    // unchanged and set DDD to 11.
    for (const auto& [codigo, numero] : pendentes) {
        quint8 operadora = 0;
        quint8 ddd = 0;
        const quint8 categoria = categoriaNumero(numero, operadora, ddd);
        u.bind(QStringLiteral("categoria"), int(categoria))
            .bind(QStringLiteral("operadora"), operadora ? QVariant(int(operadora)) : QVariant(QMetaType(QMetaType::Int)))
            .bind(QStringLiteral("ddd"), ddd ? QVariant(int(ddd)) : QVariant(QMetaType(QMetaType::Int)))
            .bind(QStringLiteral("codigo"), codigo);
        u.exec();
    }
}

// Codes of the calls a condition selects that have a recording.
QList<qint32> codigosComVoz(const QString& condicao, const QVariantMap& valores)
{
    // The condition is appended as SQL text, and its parameters are bound by name from valores.
    TXQuery q(QStringLiteral("SELECT CODIGO FROM CHAMADAS WHERE TEM_VOZ = TRUE AND ") + condicao);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QList<qint32> codigos;
    for (; !q.eof(); q.next())
        codigos << q.field(0).asInteger();
    return codigos;
}

// Deletes the calls a condition selects with their VOZ rows (inside the
// caller's transaction); answers the calls deleted.
int apagaChamadasOnde(const QString& condicao, const QVariantMap& valores, QList<qint32>& arquivos)
{
    // The codes with recordings are read before the deletes, because afterwards the rows are gone.
    // VOZ is deleted first since its subquery reads CHAMADAS; the other order would find no codes
    // and leave VOZ rows behind.
    arquivos += codigosComVoz(condicao, valores);
    TXQuery voz(QStringLiteral("DELETE FROM VOZ WHERE CODIGO IN (SELECT CODIGO FROM CHAMADAS WHERE ")
                + condicao + QStringLiteral(")"));
    TXQuery chamadas(QStringLiteral("DELETE FROM CHAMADAS WHERE ") + condicao);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        voz.bind(it.key(), it.value());
        chamadas.bind(it.key(), it.value());
    }
    voz.exec();
    chamadas.exec();
    // Only the CHAMADAS rows count toward the result.
    return chamadas.rowsAffected();
}

// Removes recording files once their rows are gone; throws naming those that stay.
void apagaArquivosVoz(const QList<qint32>& codigos)
{
    // A file that does not exist is not a failure; every code is tried, and all the failures are
    // reported together in one throw.
    QStringList falhas;
    for (qint32 codigo : codigos) {
        const QString arquivo = ArquivoVozChamada(codigo);
        if (QFile::exists(arquivo) && !QFile::remove(arquivo))
            falhas << arquivo;
    }
    if (!falhas.isEmpty())
        throw VekError(QStringLiteral("Não foi possível apagar o arquivo de voz \"%1\".")
                           .arg(falhas.join(QStringLiteral("\", \""))));
}

QTime semMilissegundos(const QTime& hora)
{
    // Keeps whole seconds only, so the stored HORA has no milliseconds; an invalid time is passed
    // through unchanged.
    return hora.isValid() ? QTime(hora.hour(), hora.minute(), hora.second()) : hora;
}

TRConfChamadas& confChamadas()
{
    // Without loaded settings, any caller that needs the saving rules or the filter throws here.
    if (!Vek)
        throw VekError(QStringLiteral("Configurações do VEK não carregadas."));
    return Vek->ConfChamadas;
}

// More rows than this to delete show the wait window.
constexpr int ApagadasSemEspera = 100;

// The wait window around a purge, closed whatever happens inside.
class EsperaPurga {
public:
    void mostra()
    {
        // Only the first call opens the window, so both purge steps can ask for it.
        if (aberta_)
            return;
        aberta_ = true;
        if (ServicosChamada().MostraEspera)
            ServicosChamada().MostraEspera(QStringLiteral("Apagando chamadas adicionais..."));
    }
    ~EsperaPurga()
    {
        // Closes only a window this object opened, including when an exception leaves the purge.
        if (aberta_ && ServicosChamada().FechaEspera)
            ServicosChamada().FechaEspera();
    }

private:
    bool aberta_ = false;
};

// Whether a query of the rows to delete (ordered, with a :pula offset bound
// here) gives more than ApagadasSemEspera of them.
bool muitasParaApagar(const QString& sql, const QVariantMap& valores)
{
    // Skipping ApagadasSemEspera rows and still finding one means at least 101 rows. Example:
    // exactly 100 rows leave the offset past the end, eof is true and no window is shown.
    TXQuery q(sql + QStringLiteral(" LIMIT 1 OFFSET :pula"));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.bind(QStringLiteral("pula"), ApagadasSemEspera);
    q.open();
    return !q.eof();
}

// Purges by the settings in one transaction; throws on failure.
int apagaExcedentes(const TRConfChamadas& conf)
{
    // A limit of zero or less is off; with both off nothing is read.
    if (!BancoAberto() || (conf.SalvarNoMaximo <= 0 && conf.ApagarApos <= 0))
        return 0;
    // Outgoing calls stay for billing when ManterLigacoes is on.
    const QString manter = conf.ManterLigacoes ? QStringLiteral(" AND TIPO <> 1") : QString();
    QList<qint32> arquivos;
    int total = 0;
    // espera is declared before t, so the transaction is committed or rolled back before the
    // window closes.
    EsperaPurga espera;
    Transaction t;
    if (conf.SalvarNoMaximo > 0) {
        // The code of the N-th newest row considered: older ones go.
        TXQuery q(QStringLiteral("SELECT CODIGO FROM CHAMADAS WHERE (1=1)") + manter
                  + QStringLiteral(" ORDER BY CODIGO DESC LIMIT 1 OFFSET :n"));
        // An offset of N-1 gives the N-th newest code. Example: SalvarNoMaximo 1000 gives offset
        // 999, and every considered row with a lower code goes, leaving 1000. With eof there are
        // fewer than N rows and nothing is deleted.
        q.bind(QStringLiteral("n"), conf.SalvarNoMaximo - 1);
        q.open();
        if (!q.eof()) {
            const QVariantMap valores{{QStringLiteral(":corte"), q.field(0).asInteger()}};
            // Closed before the next statements run on the connection.
            q.close();
            if (muitasParaApagar(QStringLiteral("SELECT CODIGO FROM CHAMADAS WHERE CODIGO < :corte") + manter
                                     + QStringLiteral(" ORDER BY CODIGO DESC"),
                                 valores))
                espera.mostra();
            total += apagaChamadasOnde(QStringLiteral("CODIGO < :corte") + manter, valores, arquivos);
        }
    }
    if (conf.ApagarApos > 0) {
        // Example: ApagarApos 30 deletes the rows dated strictly before today minus 30 days, so
        // the boundary day itself stays.
        const QVariantMap valores{{QStringLiteral(":limite"), Clock::today().addDays(-conf.ApagarApos)}};
        if (muitasParaApagar(QStringLiteral("SELECT CODIGO FROM CHAMADAS WHERE DATA < :limite") + manter, valores))
            espera.mostra();
        total += apagaChamadasOnde(QStringLiteral("DATA < :limite") + manter, valores, arquivos);
    }
    // The files go only after the commit, so a rollback keeps rows and files together; a file that
    // cannot be removed throws after the rows are already gone.
    t.commit();
    apagaArquivosVoz(arquivos);
    return total;
}

} // namespace

QString ArquivoVozChamada(qint32 codigo)
{
    const QString base = Vek ? Vek->BaseDados : QString();
    // Example: code 42 gives VOZ/TCCHAM000042.DAT under BaseDados. Without Vek the path is
    // relative to the current directory.
    return QDir(base).filePath(QStringLiteral("VOZ/TCCHAM%1.DAT").arg(codigo, 6, 10, QLatin1Char('0')));
}

void AtualizaTabelaChamadas()
{
    TAtualizaEsquema e(QStringLiteral("CHAMADAS"));
    // criaTabela answers true when it created the table; a new CHAMADAS needs none of the column
    // updates below.
    const bool nova = e.criaTabela(QStringLiteral("CHAMADAS"), ColunasChamadas);
    e.criaTabela(QStringLiteral("VOZ"), ColunasVoz);
    // The categories are seeded only into a new table, with each name's index in NomesCategorias
    // as its code.
    if (e.criaTabela(QStringLiteral("CATLIGACOES"), ColunasCategorias)) {
        TXQuery q(QStringLiteral("INSERT INTO CATLIGACOES (CODIGO, DESCRICAO) VALUES (:codigo, :descricao)"));
        for (int i = 0; i < NomesCategorias.size(); ++i) {
            q.bind(QStringLiteral("codigo"), i).bind(QStringLiteral("descricao"), NomesCategorias[i]);
            q.exec();
        }
    }

    // Tables of an older layout get their missing columns.
    const QString chamadas = QStringLiteral("CHAMADAS");
    bool recategorizar = false;
    if (!nova) {
        // recategorizar records whether any classification column was just added; it only decides
        // whether the completion message is shown.
        for (const char* coluna : {"CATEGORIA", "OPERADORA", "DDD"})
            recategorizar |= e.adicionaColuna(chamadas, QString::fromLatin1(coluna), QStringLiteral("SMALLINT"));
        e.adicionaColuna(chamadas, QStringLiteral("TARIFA"), QStringLiteral("INTEGER"));
        // Rows that get SENHA here are set to 65535; when RAMAL_LOG is also added below, that
        // 65535 then becomes 255, so the order of these steps matters.
        if (e.adicionaColuna(chamadas, QStringLiteral("SENHA"), QStringLiteral("BIGINT")))
            TXQuery(QStringLiteral("UPDATE CHAMADAS SET SENHA = 65535 WHERE (SENHA IS NULL)")).exec();
        if (e.adicionaColuna(chamadas, QStringLiteral("TEM_VOZ"), QStringLiteral("BOOLEAN")))
            TXQuery(QStringLiteral("UPDATE CHAMADAS SET TEM_VOZ = FALSE")).exec();
        e.adicionaColuna(chamadas, QStringLiteral("DESTINO"), QStringLiteral("VARCHAR(36)"));
        e.adicionaColuna(chamadas, QStringLiteral("SUB_SISTEMA"), QStringLiteral("SMALLINT"));
        const bool semLog = e.adicionaColuna(chamadas, QStringLiteral("RAMAL_LOG"), QStringLiteral("VARCHAR(8)"));
        e.adicionaColuna(chamadas, QStringLiteral("RAMALA_LOG"), QStringLiteral("VARCHAR(8)"));
        // A RAMAL_LOG column added just now marks a table of the older layout, whose codes for
        // none are swapped.
        if (semLog) {
            // The older layout kept 65535 for no personal code and 255 for no
            // second extension; from now on it is 255 and 65535.
            TXQuery(QStringLiteral("UPDATE CHAMADAS SET RAMAL_LOG = '', RAMALA_LOG = ''")).exec();
            TXQuery(QStringLiteral("UPDATE CHAMADAS SET SENHA = 255 WHERE SENHA = 65535")).exec();
            TXQuery(QStringLiteral("UPDATE CHAMADAS SET RAMALA = 65535 WHERE RAMALA = 255")).exec();
        }
    }
    // Code 6 is added even to a category table seeded before it existed.
    if (contaLinhas(QStringLiteral("SELECT COUNT(*) FROM CATLIGACOES WHERE CODIGO = 6")) == 0)
        TXQuery(QStringLiteral("INSERT INTO CATLIGACOES (CODIGO, DESCRICAO) VALUES (6, 'Nenhuma')")).exec();

    e.criaIndice(QStringLiteral("CHAMADAS_DATA"), chamadas, QStringLiteral("DATA, HORA"));
    e.criaIndice(QStringLiteral("CHAMADAS_RAMAL"), chamadas, QStringLiteral("RAMAL, DATA"));
    // The extension filter asks RAMAL or RAMALA: both sides need an index.
    e.criaIndice(QStringLiteral("CHAMADAS_RAMALA"), chamadas, QStringLiteral("RAMALA, DATA"));

    // Outgoing calls left without a category (columns just added, or a start
    // without the classification) get one as soon as it is there. They are
    // few or none, so an index of them alone answers the start's question
    // without reading the whole log.
    e.criaIndice(QStringLiteral("CHAMADAS_SEM_CATEGORIA"), chamadas, QStringLiteral("CODIGO"), CondicaoSemCategoria);
    // Without the classification hook the count is not run at all.
    const bool pendentes = ServicosChamada().CategoriaNumero
        && contaLinhas(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS WHERE ") + CondicaoSemCategoria) > 0;
    if (pendentes)
        recategorizaChamadas();
    // The version is only raised, never lowered.
    if (e.versao() < VersaoChamadas)
        e.defineVersao(VersaoChamadas);
    e.conclui();
    // The message is shown only when classification columns were just added and there were rows to
    // classify.
    if (pendentes && recategorizar)
        Mensagens().inform(QStringLiteral("Atualização Concluída!"));
}

bool DecideSalvarChamada(const TChamada& c, const TRConfChamadas& conf)
{
    // Internal, unanswered and consultation calls follow their own setting alone, and voice mail
    // is always saved; the remaining types go through every check below.
    switch (c.Tipo) {
    case TipoInterna:
        return conf.SalvarInternas;
    case TipoNaoAtendida:
        return conf.SalvarNaoAtendidas;
    case TipoConsulta:
        return conf.SalvarConsultas;
    case TipoVoiceMail:
        return true;
    default:
        break;
    }
    if (c.Tipo == TipoEfetuada && !conf.SalvarSaintes)
        return false;
    if (c.Tipo == TipoRecebida && !conf.SalvarEntrantes)
        return false;
    // A call still in phase 2 on its trunk is not logged.
    if (c.Fase == 2)
        return false;
    if (c.Numero.isEmpty() && !conf.SalvarSemNumero && c.Tipo == TipoEfetuada)
        return false;
    // Example: SalvarDuracaoMin 10 drops a 9-second call; a minimum of 0 turns the check off.
    if (conf.SalvarDuracaoMin != 0 && c.Duracao < conf.SalvarDuracaoMin)
        return false;
    if (c.Cortada && c.Numero.isEmpty())
        return false;
    return true;
}

bool InsereChamada(qint32& codigo, TChamada& c, bool forcar)
{
    if (!BancoAberto())
        throw VekError(MsgBancoFechado);

    // The call is stored even when it cannot be classified or rated.
    QString falhaTarifacao;
    // A failing hook does not stop the insert: the call keeps no tariff and cost 0, and the text
    // is shown after the commit.
    try {
        const TServicosChamada& s = ServicosChamada();
        if (s.AtualizaDadosChamada)
            s.AtualizaDadosChamada(c);
        if (s.TarifaLigacao)
            s.TarifaLigacao(c);
    } catch (...) {
        falhaTarifacao = exceptionMessage(std::current_exception());
        c.Tarifa = -1;
        c.Custo = 0;
    }

    // The saving rules see the call as the hooks left it. With forcar set the settings are not
    // read, so Vek need not be loaded.
    if (!forcar && !DecideSalvarChamada(c, confChamadas()))
        return false;

    Transaction t;
    const qint32 novo = NovoCodigo(QStringLiteral("CHAMADAS"));
    // Prepared once: a reading after a connection stores thousands in a row.
    TXQuery& q = ConsultaPreparada(QStringLiteral(
        "INSERT INTO CHAMADAS (CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,USUARIO,OPERADORA,DDD,"
        "NUMERO,DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,TEM_VOZ,SUB_SISTEMA,RAMAL_LOG,RAMALA_LOG)"
        " VALUES (:codigo,:tipo,:categoria,:descricao,:tronco,:ramal,:ramala,:usuario,:operadora,:ddd,"
        ":numero,:destino,:senha,:data,:hora,:duracao,:tarifa,:custo,FALSE,:subsistema,:ramallog,:ramalalog)"));
    // Text fields are cut to their column widths (36 and 8) before binding, and NUMERO gets the
    // dialled number when Numero was rewritten.
    q.bind(QStringLiteral("codigo"), novo)
        .bind(QStringLiteral("tipo"), int(c.Tipo))
        .bind(QStringLiteral("categoria"), int(c.Categoria))
        .bind(QStringLiteral("descricao"), NomeTipoChamada(c))
        .bind(QStringLiteral("tronco"), int(c.Tronco))
        .bind(QStringLiteral("ramal"), int(c.Ramal))
        .bind(QStringLiteral("ramala"), int(c.RamalA))
        .bind(QStringLiteral("usuario"), int(c.Usuario))
        .bind(QStringLiteral("operadora"), int(c.Operadora))
        .bind(QStringLiteral("ddd"), int(c.DDD))
        .bind(QStringLiteral("numero"), c.NumeroArmazenado())
        .bind(QStringLiteral("destino"), c.Destino.left(TamanhoDestino))
        .bind(QStringLiteral("senha"), qint64(c.Senha))
        .bind(QStringLiteral("data"), c.Data)
        .bind(QStringLiteral("hora"), semMilissegundos(c.Hora))
        .bind(QStringLiteral("duracao"), c.Duracao)
        .bind(QStringLiteral("tarifa"), c.Tarifa)
        .bind(QStringLiteral("custo"), c.Custo)
        .bind(QStringLiteral("subsistema"), int(c.SubSistema))
        .bind(QStringLiteral("ramallog"), c.RamalLog.left(TamanhoRamalLog))
        .bind(QStringLiteral("ramalalog"), c.RamalALog.left(TamanhoRamalLog));
    q.exec();
    t.commit();
    // The code reaches the caller and the call only after the commit; a throw leaves both
    // unchanged.
    codigo = novo;
    c.Codigo = novo;

    if (!falhaTarifacao.isEmpty())
        Mensagens().error(QStringLiteral("A chamada foi salva sem tarifa.\r\nErro: ") + falhaTarifacao);
    return true;
}

TResultadoArmazenamento ArmazenaChamada(TChamada& c, QStringList& falhas, bool emLote)
{
    const TServicosChamada& s = ServicosChamada();
    // Runs an action, appends the prefix plus the exception's text to falhas on failure, and
    // answers whether it succeeded.
    const auto tenta = [&falhas](const QString& texto, const auto& acao) {
        try {
            acao();
            return true;
        } catch (...) {
            falhas.append(texto + exceptionMessage(std::current_exception()));
            return false;
        }
    };
    // The recording is stopped first, even when the database is closed; a failure here does not
    // stop the insert.
    if (s.ParaGravacaoChamada)
        tenta(QStringLiteral("Erro ao salvar a chamada.\r\nErro: "), [&] { s.ParaGravacaoChamada(c); });

    qint32 codigo = -1;
    TResultadoArmazenamento resultado = TResultadoArmazenamento::Falhou;
    // A closed database answers Falhou before any other step, so the recording is not stored here.
    if (!BancoAberto()) {
        falhas.append(QStringLiteral("Erro ao acessar o banco de dados.\r\nO banco de dados não está aberto!"));
        return resultado;
    }
    bool salva = false;
    // A throw from the insert answers Falhou, skipping the purge and the recording.
    if (!tenta(QStringLiteral("Erro ao salvar a chamada.\r\nErro: "), [&] { salva = InsereChamada(codigo, c, false); }))
        return resultado;
    resultado = salva ? TResultadoArmazenamento::Armazenada : TResultadoArmazenamento::Descartada;
    if (!emLote)
        tenta(QStringLiteral("Erro ao apagar chamadas.\r\nErro: "), [&] {
            if (Vek)
                apagaExcedentes(Vek->ConfChamadas);
        });

    // A call that the rules skipped still hands over its recording, with code -1.
    if (s.SalvaVozChamada)
        tenta(QStringLiteral("Erro ao salvar gravação da chamada.\r\nErro: "), [&] { s.SalvaVozChamada(codigo, c); });
    if (!emLote && s.AtualizaVisoesChamadas)
        tenta(QStringLiteral("Erro ao atualizar as chamadas.\r\nErro: "), [&] { s.AtualizaVisoesChamadas(); });
    return resultado;
}

void ConcluiLoteChamadas(QStringList& falhas)
{
    // The same tail as a single call: each step's failure is appended and the next step still
    // runs.
    try {
        if (Vek)
            apagaExcedentes(Vek->ConfChamadas);
    } catch (...) {
        falhas.append(QStringLiteral("Erro ao apagar chamadas.\r\nErro: ") + exceptionMessage(std::current_exception()));
    }
    if (ServicosChamada().AtualizaVisoesChamadas) {
        try {
            ServicosChamada().AtualizaVisoesChamadas();
        } catch (...) {
            falhas.append(QStringLiteral("Erro ao atualizar as chamadas.\r\nErro: ")
                          + exceptionMessage(std::current_exception()));
        }
    }
}

bool SalvaChamada(TChamada& c)
{
    // The closed database is shown here once; the failures below are shown only while the database
    // is open, so it is not repeated.
    if (!BancoAberto()) {
        // The closed database is shown once, as before.
        VerificaBancoAberto();
    }
    QStringList falhas;
    const TResultadoArmazenamento r = ArmazenaChamada(c, falhas);
    for (const QString& f : falhas)
        if (BancoAberto())
            Mensagens().error(f);
    // Not stored: the recording is still handed over, with no code.
    if (r == TResultadoArmazenamento::Falhou && ServicosChamada().SalvaVozChamada)
        guard(QStringLiteral("Erro ao salvar gravação da chamada.\r\nErro: "),
              [&] { ServicosChamada().SalvaVozChamada(-1, c); });
    return r == TResultadoArmazenamento::Armazenada;
}

int ApagaChamadasExcedentes()
{
    // Without settings nothing is purged and the result is 0, not -1.
    if (!Vek)
        return 0;
    return ApagaChamadasExcedentes(Vek->ConfChamadas);
}

int ApagaChamadasExcedentes(const TRConfChamadas& conf)
{
    int apagadas = 0;
    // guard answers false after a failure, which becomes -1.
    const bool ok = guard(QStringLiteral("Erro ao apagar chamadas.\r\nErro: "), [&] { apagadas = apagaExcedentes(conf); });
    return ok ? apagadas : -1;
}

bool ApagaChamada(qint32 codigo)
{
    return guard(QStringLiteral("Erro ao Apagar a Chamada.\r\nErro: "), [&] {
        // VOZ first, then CHAMADAS, in one transaction; the file goes after the commit, so a file
        // that cannot be removed answers false although the rows are gone.
        Transaction t;
        TXQuery voz(QStringLiteral("DELETE FROM VOZ WHERE CODIGO = :codigo"));
        voz.bind(QStringLiteral("codigo"), codigo);
        voz.exec();
        TXQuery chamada(QStringLiteral("DELETE FROM CHAMADAS WHERE CODIGO = :codigo"));
        chamada.bind(QStringLiteral("codigo"), codigo);
        chamada.exec();
        t.commit();
        apagaArquivosVoz({codigo});
    });
}

bool ContaChamadas()
{
    // A closed database answers false before the count; after a failed count ContadorChamadas
    // keeps its old value.
    if (!VerificaBancoAberto())
        return false;
    return guard(QStringLiteral("Erro na contagem das chamadas.\r\nErro: "), [&] {
        QString filtro;
        QVariantMap valores;
        // The filter text and its named values come from the calls-window settings and are bound
        // here.
        MontaFiltroChamadas(confChamadas(), filtro, valores);
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS") + filtro);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        ContadorChamadas = q.eof() ? 0 : q.field(0).asInteger();
    });
}

qint32 PegaDepartamentoRamal(quint16 ramal)
{
    if (!BancoAberto() || !TabelaExiste(QStringLiteral("RAMAIS_DEPTO")))
        return -1;
    // When an extension has several rows, ORDER BY CODIGO picks the one with the lowest code.
    TXQuery q(QStringLiteral("SELECT COD_DEP FROM RAMAIS_DEPTO WHERE RAMAL = :ramal ORDER BY CODIGO"));
    q.bind(QStringLiteral("ramal"), int(ramal));
    q.open();
    // A NULL COD_DEP also answers -1.
    return q.eof() || q.field(0).isNull() ? -1 : q.field(0).asInteger();
}
