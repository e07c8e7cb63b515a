/*
 * Defines the column lists of the time-clock tables PONTOS and PONTOCONF and brings older
 * databases up to them. AtualizaTabelasPonto drives one TAtualizaEsquema: it creates the tables
 * and index, runs each upgrade step only when PONTOCONF was already there and lacks that step's
 * column, and ends with conclui. colunasPontoConf and camposPontoConf walk OrdemDias the same way,
 * and numeraTurnos relies on that to bind its values by position. IniciaPonto sets the start-up
 * order: holidays, upgrade, then the shift array read from the upgraded table.
 */
#include "records/timeclock/TabelasPonto.h"
#include "billing/Feriados.h"
#include "core/users/AvisoAtualizacao.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "platform/Messages.h"
#include "records/timeclock/Ponto.h"
#include "records/timeclock/TurnosPonto.h"

namespace {

const QString ColunasPontos = QStringLiteral(
    "CODIGO INTEGER PRIMARY KEY, COD_USUARIO INTEGER, TURNO SMALLINT, DATA DATE, DIA_SEMANA INTEGER,"
    " ENTRADA1 TIME, SAIDA1 TIME, ENTRADA2 TIME, SAIDA2 TIME, EXTRA1 TIME, EXTRA2 TIME,"
    " TOTAL_DIA TIME, CREDITO TIME, DEBITO TIME, ATRASADO BOOLEAN, ADIANTADO BOOLEAN");

// PONTOCONF's columns in the order of the shift editor: Monday first.
const int OrdemDias[] = {1, 2, 3, 4, 5, 6, 0};

// For each day in OrdemDias this adds the day flag, HORA1 to HORA4 and TOTAL; with TURNO and the
// three closing columns that makes 1 + 7 × 6 + 3 = 46 columns.
QString colunasPontoConf()
{
    QString c = QStringLiteral("TURNO INTEGER PRIMARY KEY");
    for (const int d : OrdemDias) {
        const QString dia = PalavraDiaPontoConf(d);
        c += QStringLiteral(", %1 BOOLEAN").arg(dia);
        for (int h = 1; h <= 4; ++h)
            c += QStringLiteral(", HORA%1_%2 TIME").arg(h).arg(dia);
        c += QStringLiteral(", TOTAL_%1 TIME").arg(dia);
    }
    return c + QStringLiteral(", TOLERA_ACIMA TIME, TOLERA_ABAIXO TIME, FERIADOS BOOLEAN");
}

// The column names of PONTOCONF but TURNO, in table order.
QStringList camposPontoConf()
{
    QStringList campos;
    for (const int d : OrdemDias) {
        const QString dia = PalavraDiaPontoConf(d);
        campos << dia;
        for (int h = 1; h <= 4; ++h)
            campos << QStringLiteral("HORA%1_%2").arg(h).arg(dia);
        campos << QStringLiteral("TOTAL_") + dia;
    }
    return campos << QStringLiteral("TOLERA_ACIMA") << QStringLiteral("TOLERA_ABAIXO") << QStringLiteral("FERIADOS");
}

// The weekday flags of an old layout: a day works when the first row's total
// of that day is not 00:00:00.
void acrescentaDias(TAtualizaEsquema& e)
{
    for (int d = 0; d < 7; ++d)
        e.adicionaColuna(QStringLiteral("PONTOCONF"), PalavraDiaPontoConf(d), QStringLiteral("BOOLEAN"));
    e.adicionaColuna(QStringLiteral("PONTOCONF"), QStringLiteral("FERIADOS"), QStringLiteral("BOOLEAN"));
    // Every flag stays false unless a row is read; an empty table also leaves the later UPDATE
    // with nothing to change.
    std::array<bool, 7> trabalha{};
    {
        TXQuery q(QStringLiteral("SELECT * FROM PONTOCONF"));
        q.open();
        if (!q.eof()) {
            const TPontoConf c = LePontoConf(q);
            for (int d = 0; d < 7; ++d)
                trabalha[size_t(d)] = c.TOTAL[size_t(d)] != 0;
        }
    }
    // The UPDATE has no WHERE, so every row gets FERIADOS TRUE and the same flags taken from the
    // first row.
    QString sql = QStringLiteral("UPDATE PONTOCONF SET FERIADOS = TRUE");
    for (int d = 0; d < 7; ++d)
        sql += QStringLiteral(", %1 = :d%2").arg(PalavraDiaPontoConf(d)).arg(d);
    TXQuery u(sql);
    for (int d = 0; d < 7; ++d)
        u.bind(QStringLiteral("d%1").arg(d), trabalha[size_t(d)]);
    u.exec();
}

// The single-row layout without shift numbers becomes shift 1.
void numeraTurnos(TAtualizaEsquema& e)
{
    // The values are read before the drop, in the order camposPontoConf names the columns, because
    // they are bound by position below; only the first row is carried over.
    QVariantList valores;
    bool tinhaLinha = false;
    {
        TXQuery q(QStringLiteral("SELECT * FROM PONTOCONF"));
        q.open();
        if (!q.eof()) {
            tinhaLinha = true;
            const TPontoConf c = LePontoConf(q);
            for (const int d : OrdemDias) {
                valores << c.Trabalha[size_t(d)];
                for (int h = 0; h < 4; ++h)
                    valores << ValorSegundos(c.HORA[size_t(h)][size_t(d)]);
                valores << ValorSegundos(c.TOTAL[size_t(d)]);
            }
            valores << ValorSegundos(c.TOLERA_ACIMA) << ValorSegundos(c.TOLERA_ABAIXO) << c.FERIADOS;
        }
    }
    // Inside the upgrade's transaction: a failure after the drop brings the old table back.
    TXQuery(QStringLiteral("DROP TABLE PONTOCONF")).exec();
    e.criaTabela(QStringLiteral("PONTOCONF"), colunasPontoConf());
    // An old table with no rows ends as an empty new one.
    if (!tinhaLinha)
        return;
    const QStringList campos = camposPontoConf();
    QStringList marcas;
    // There is one placeholder per name from camposPontoConf, 45 in all, matching the 45 entries
    // pushed into valores.
    for (int i = 0; i < campos.size(); ++i)
        marcas << QStringLiteral("?");
    TXQuery i(QStringLiteral("INSERT INTO PONTOCONF (TURNO, %1) VALUES (1, %2)").arg(campos.join(u','), marcas.join(u',')));
    for (int k = 0; k < valores.size(); ++k)
        i.bind(k, valores[k]);
    i.exec();
}

} // namespace

void AtualizaTabelasPonto(const JanelaProgresso& Progresso)
{
    TAvisoAtualizacao aviso(Progresso);
    {
        TAtualizaEsquema e(QStringLiteral("PONTOS"));
        e.criaTabela(QStringLiteral("PONTOS"), ColunasPontos);
        e.criaIndice(QStringLiteral("PONTOS_USUARIO_DATA"), QStringLiteral("PONTOS"), QStringLiteral("COD_USUARIO, DATA"));
        // This result gates the upgrades: the steps below only touch a PONTOCONF that criaTabela
        // did not make on this run.
        const bool novaConf = e.criaTabela(QStringLiteral("PONTOCONF"), colunasPontoConf());
        // acrescentaDias runs first, so the old table already has the day flags and FERIADOS when
        // numeraTurnos copies them into the new layout.
        if (!novaConf && !ColunaExiste(QStringLiteral("PONTOCONF"), QStringLiteral("SEGUNDA"))) {
            aviso.Mostra(1);
            acrescentaDias(e);
        }
        // Rows written before the shift column existed all get shift 1, the number numeraTurnos
        // gives the old configuration.
        if (e.adicionaColuna(QStringLiteral("PONTOS"), QStringLiteral("TURNO"), QStringLiteral("SMALLINT"))) {
            aviso.Mostra(50);
            TXQuery(QStringLiteral("UPDATE PONTOS SET TURNO = 1")).exec();
        }
        if (!novaConf && !ColunaExiste(QStringLiteral("PONTOCONF"), QStringLiteral("TURNO"))) {
            aviso.Mostra(100);
            numeraTurnos(e);
        }
        e.conclui();
    }
    // The closing message appears only when some upgrade step showed the notice; a database
    // already up to date shows nothing.
    if (aviso.Mostrado()) {
        aviso.Fecha();
        Mensagens().inform(QStringLiteral("Atualização Concluída!"));
    }
}

void IniciaPonto(const JanelaProgresso& Progresso)
{
    // The holiday list is loaded only when its table exists. The shift array is read after the
    // upgrade, so it sees the new PONTOCONF layout.
    if (TabelaExiste(QStringLiteral("FERIADOS")))
        CarregaFeriados();
    AtualizaTabelasPonto(Progresso);
    CarregaPontoConf();
}
