/*
 * Reads and writes carriers (OPERADORAS) and tariffs (TARIFASOPE) for the editor. After each
 * change it refreshes the in-memory ListaOperadoras and ListaTarifas when they exist. New rows
 * take their code from NovoCodigo inside the same transaction as the insert. Deleting a carrier
 * first collects its tariffs' codes so the tariff list can refresh them after the commit.
 * EnderecoHomePage narrows the stored home page down to http or https addresses.
 */
#include "billing/CadastroTarifas.h"
#include "billing/ListaOperadoras.h"
#include "billing/ListaTarifas.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <vector>

TDadosOperadora LeOperadora(qint32 codigo)
{
    TDadosOperadora o;
    TXQuery q(QStringLiteral("SELECT * FROM OPERADORAS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    // With no row, the default struct is returned, with CODIGO -1.
    if (q.eof())
        return o;
    o.CODIGO = codigo;
    o.NOME = q.field(QStringLiteral("NOME")).asString().trimmed();
    o.COD_OPE = quint8(q.field(QStringLiteral("COD_OPE")).asInteger());
    o.ESTADO = q.field(QStringLiteral("ESTADO")).asString().trimmed();
    o.HOME_PAGE = q.field(QStringLiteral("HOME_PAGE")).asString().trimmed();
    o.OBS = q.field(QStringLiteral("OBS")).asString();
    return o;
}

void GravaOperadora(TDadosOperadora& o)
{
    Transaction t;
    const bool nova = o.CODIGO < 0;
    // The code is reserved inside the same transaction as the insert, so both commit or neither
    // does.
    const qint32 codigo = nova ? NovoCodigo(QStringLiteral("OPERADORAS")) : o.CODIGO;
    TXQuery q(nova ? QStringLiteral("INSERT INTO OPERADORAS (CODIGO, NOME, COD_OPE, ESTADO, HOME_PAGE, OBS) "
                                    "VALUES (:codigo, :nome, :cod_ope, :estado, :home_page, :obs)")
                   : QStringLiteral("UPDATE OPERADORAS SET NOME = :nome, COD_OPE = :cod_ope, ESTADO = :estado, "
                                    "HOME_PAGE = :home_page, OBS = :obs WHERE CODIGO = :codigo"));
    // Texts are cut to the column widths (name 40, state 2, home page 64). OBS is written whole.
    q.bind(QStringLiteral("codigo"), codigo).bind(QStringLiteral("nome"), o.NOME.left(40));
    q.bind(QStringLiteral("cod_ope"), int(o.COD_OPE)).bind(QStringLiteral("estado"), o.ESTADO.left(2));
    q.bind(QStringLiteral("home_page"), o.HOME_PAGE.left(64)).bind(QStringLiteral("obs"), o.OBS);
    q.exec();
    t.commit();
    o.CODIGO = codigo;
    // The list is refreshed after the commit, so it sees the saved row.
    if (ListaOperadoras)
        ListaOperadoras->AtualizaOperadora(codigo);
}

void ApagaOperadora(qint32 codigo)
{
    // The tariff codes are collected before the delete because afterwards the query can no longer
    // find them. The lists are refreshed only after the inner scope has committed.
    std::vector<qint32> tarifas;
    {
        Transaction t;
        TXQuery l(QStringLiteral("SELECT CODIGO FROM TARIFASOPE WHERE OPERADORA = :codigo"));
        l.bind(QStringLiteral("codigo"), codigo);
        for (l.open(); !l.eof(); l.next())
            tarifas.push_back(l.field(0).asInteger());
        // The SELECT is closed before the deletes run on the same table.
        l.close();
        TXQuery a(QStringLiteral("DELETE FROM TARIFASOPE WHERE OPERADORA = :codigo"));
        a.bind(QStringLiteral("codigo"), codigo);
        a.exec();
        TXQuery o(QStringLiteral("DELETE FROM OPERADORAS WHERE CODIGO = :codigo"));
        o.bind(QStringLiteral("codigo"), codigo);
        o.exec();
        t.commit();
    }
    if (ListaOperadoras)
        ListaOperadoras->AtualizaOperadora(codigo);
    if (ListaTarifas) {
        // Each deleted tariff is refreshed by its code, then the list is sorted once.
        for (qint32 c : tarifas)
            ListaTarifas->AtualizaTarifa(c);
        ListaTarifas->OrdenaTarifas();
    }
}

namespace {
QVariant nuloSeInvalido(const QVariant& v, bool valido, QMetaType::Type tipo)
{
    return valido ? v : QVariant(QMetaType(tipo));
}
} // namespace

void GravaTarifa(TTarifa& t)
{
    // These are forced before binding, so both the row and the caller's t hold TIPO 1, every
    // extension (65535) and every trunk (255).
    t.TIPO = 1;
    t.RAMAL = 65535;
    t.TRONCO = 255;
    Transaction tr;
    const bool nova = t.CODIGO < 0;
    const qint32 codigo = nova ? NovoCodigo(QStringLiteral("TARIFASOPE")) : t.CODIGO;
    // One list drives both the INSERT placeholders and the UPDATE pairs. For example, "DDD" gives
    // ":ddd" and "DDD = :ddd", and each placeholder must be bound below.
    const QString colunas = QStringLiteral("OPERADORA,DESCRICAO,TIPO,CATEGORIA,DEGRAU,SISTEMA,PREFIXO,DDD,DDI,TRONCO,"
                                           "RAMAL,DATA_INI,DATA_FIM,HORA_INI,HORA_FIM,SEG_SEXTA,SABADO,DOMINGO,RETARDO,"
                                           "CUSTO_CHAM,VALOR,DESATIVADA");
    QStringList valores, pares;
    for (const QString& c : colunas.split(QLatin1Char(','))) {
        valores << QLatin1Char(':') + c.toLower();
        pares << c + QStringLiteral(" = :") + c.toLower();
    }
    TXQuery q(nova ? QStringLiteral("INSERT INTO TARIFASOPE (CODIGO,%1) VALUES (:codigo,%2)")
                         .arg(colunas, valores.join(QLatin1Char(',')))
                   : QStringLiteral("UPDATE TARIFASOPE SET %1 WHERE CODIGO = :codigo").arg(pares.join(QLatin1Char(','))));
    q.bind(QStringLiteral("codigo"), codigo).bind(QStringLiteral("operadora"), t.OPERADORA);
    q.bind(QStringLiteral("descricao"), t.DESCRICAO.left(60)).bind(QStringLiteral("tipo"), int(t.TIPO));
    q.bind(QStringLiteral("categoria"), int(t.CATEGORIA)).bind(QStringLiteral("degrau"), int(t.DEGRAU));
    q.bind(QStringLiteral("sistema"), int(t.SISTEMA)).bind(QStringLiteral("prefixo"), t.PREFIXO.left(5));
    q.bind(QStringLiteral("ddd"), t.DDD).bind(QStringLiteral("ddi"), t.DDI);
    q.bind(QStringLiteral("tronco"), int(t.TRONCO)).bind(QStringLiteral("ramal"), int(t.RAMAL));
    // Invalid dates and times are written as typed NULLs.
    q.bind(QStringLiteral("data_ini"), nuloSeInvalido(t.DATA_INI, t.DATA_INI.isValid(), QMetaType::QDate));
    q.bind(QStringLiteral("data_fim"), nuloSeInvalido(t.DATA_FIM, t.DATA_FIM.isValid(), QMetaType::QDate));
    q.bind(QStringLiteral("hora_ini"), nuloSeInvalido(t.HORA_INI, t.HORA_INI.isValid(), QMetaType::QTime));
    q.bind(QStringLiteral("hora_fim"), nuloSeInvalido(t.HORA_FIM, t.HORA_FIM.isValid(), QMetaType::QTime));
    q.bind(QStringLiteral("seg_sexta"), t.SEG_SEXTA).bind(QStringLiteral("sabado"), t.SABADO);
    q.bind(QStringLiteral("domingo"), t.DOMINGO);
    q.bind(QStringLiteral("retardo"), nuloSeInvalido(t.RETARDO, t.RETARDO.isValid(), QMetaType::QTime));
    q.bind(QStringLiteral("custo_cham"), t.CUSTO_CHAM).bind(QStringLiteral("valor"), t.VALOR);
    q.bind(QStringLiteral("desativada"), t.DESATIVADA);
    q.exec();
    tr.commit();
    t.CODIGO = codigo;
    if (ListaTarifas) {
        ListaTarifas->AtualizaTarifa(codigo);
        ListaTarifas->OrdenaTarifas();
    }
}

void ApagaTarifa(qint32 codigo)
{
    // Runs without a transaction. The list is still refreshed with the code after the row is gone,
    // then re-sorted.
    TXQuery q(QStringLiteral("DELETE FROM TARIFASOPE WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.exec();
    if (ListaTarifas) {
        ListaTarifas->AtualizaTarifa(codigo);
        ListaTarifas->OrdenaTarifas();
    }
}

QUrl EnderecoHomePage(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    QUrl u(t.contains(QStringLiteral("://")) ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    // An address with no host, or with a scheme such as file or ftp, gives an empty QUrl.
    if (!u.isValid() || u.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return {};
    return u;
}
