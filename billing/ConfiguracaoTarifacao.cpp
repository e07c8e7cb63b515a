/*
 * Loads and saves the TARIFACAO settings and the FERIADOS holidays, and runs the checks made
 * before calculating or enabling billing. LeConfTarifacao reads the first row into defaults.
 * GravaConfTarifacao updates or inserts depending on whether a row exists. AtualizaLocal asks the
 * running Tarifador for the locality of DDD plus NUMERO. RecusaAtivacao depends on the CIDADE that
 * AtualizaLocal fills in. The Recusa functions and RegistroAusente return an empty string when the
 * action is allowed, or else the message to show.
 */
#include "billing/ConfiguracaoTarifacao.h"
#include "billing/Tarifador.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include <QDir>
#include <QFileInfo>

TConfiguracaoTarifacao LeConfTarifacao()
{
    TConfiguracaoTarifacao c;
    TXQuery q(QStringLiteral("SELECT * FROM TARIFACAO"));
    q.open();
    // An empty table leaves every field at the TConfiguracaoTarifacao defaults.
    if (q.eof())
        return c;
    auto campo = [&q](const char* nome) { return q.field(QLatin1String(nome)); };
    c.ATIVADA = campo("ATIVADA").asBoolean();
    // A NULL carrier reads as -1, and a NULL IMPOSTOS below reads as 40.
    c.OPERADORA = campo("OPERADORA").isNull() ? -1 : campo("OPERADORA").asInteger();
    c.DDD = campo("DDD").asString().trimmed();
    c.NUMERO = campo("NUMERO").asString().trimmed();
    c.CIDADE = campo("CIDADE").asString().trimmed();
    c.ESTADO = campo("ESTADO").asString().trimmed();
    c.OPEAUTO = campo("OPEAUTO").asBoolean();
    c.CUSTO_CHAMADA = campo("CUSTO_CHAMADA").asFloat();
    c.LUCRO_CHAMADA = campo("LUCRO_CHAMADA").asInteger();
    c.RETARDO = campo("RETARDO").asTime();
    c.IMPOSTOS = campo("IMPOSTOS").isNull() ? 40 : campo("IMPOSTOS").asFloat();
    c.TARIFA_EXATA = campo("TARIFA_EXATA").asBoolean();
    c.SUB_SISTEMA = campo("SUB_SISTEMA").asBoolean();
    c.EXTERNA_SUB = campo("EXTERNA_SUB").asString().trimmed();
    c.OPERADORA_SUB = campo("OPERADORA_SUB").asString().trimmed();
    return c;
}

void GravaConfTarifacao(const TConfiguracaoTarifacao& c)
{
    Transaction t;
    TXQuery conta(QStringLiteral("SELECT COUNT(*) FROM TARIFACAO"));
    conta.open();
    // The count runs inside the transaction, so the choice between update and insert and the write
    // itself form one transaction.
    const bool existe = conta.field(0).asInteger() > 0;
    conta.close();
    const QString colunas = QStringLiteral(
        "ATIVADA,OPERADORA,DDD,NUMERO,CIDADE,ESTADO,OPEAUTO,CUSTO_CHAMADA,LUCRO_CHAMADA,RETARDO,IMPOSTOS,TARIFA_EXATA,"
        "SUB_SISTEMA,EXTERNA_SUB,OPERADORA_SUB");
    QStringList valores, pares;
    for (const QString& col : colunas.split(QLatin1Char(','))) {
        valores << QLatin1Char(':') + col.toLower();
        pares << col + QStringLiteral(" = :") + col.toLower();
    }
    // The UPDATE has no WHERE clause, so every row receives the same values.
    TXQuery q(existe ? QStringLiteral("UPDATE TARIFACAO SET ") + pares.join(QLatin1Char(','))
                     : QStringLiteral("INSERT INTO TARIFACAO (%1) VALUES (%2)").arg(colunas, valores.join(QLatin1Char(','))));
    q.bind(QStringLiteral("ativada"), c.ATIVADA);
    // A carrier of -1 is written as NULL, the reverse of how LeConfTarifacao reads it.
    q.bind(QStringLiteral("operadora"), c.OPERADORA >= 0 ? QVariant(c.OPERADORA) : QVariant(QMetaType(QMetaType::Int)));
    q.bind(QStringLiteral("ddd"), c.DDD.left(2)).bind(QStringLiteral("numero"), c.NUMERO.left(9));
    q.bind(QStringLiteral("cidade"), c.CIDADE.left(40)).bind(QStringLiteral("estado"), c.ESTADO.left(2));
    q.bind(QStringLiteral("opeauto"), c.OPEAUTO).bind(QStringLiteral("custo_chamada"), c.CUSTO_CHAMADA);
    q.bind(QStringLiteral("lucro_chamada"), c.LUCRO_CHAMADA);
    q.bind(QStringLiteral("retardo"), c.RETARDO.isValid() ? QVariant(c.RETARDO) : QVariant(QMetaType(QMetaType::QTime)));
    q.bind(QStringLiteral("impostos"), c.IMPOSTOS).bind(QStringLiteral("tarifa_exata"), c.TARIFA_EXATA);
    q.bind(QStringLiteral("sub_sistema"), c.SUB_SISTEMA).bind(QStringLiteral("externa_sub"), c.EXTERNA_SUB.left(100));
    q.bind(QStringLiteral("operadora_sub"), c.OPERADORA_SUB.left(10));
    q.exec();
    t.commit();
}

void GravaFeriado(const QDate& Original, const TFeriado& f)
{
    // An invalid date is refused before any query runs.
    if (!f.first.isValid())
        throw VekError(QStringLiteral("Data inválida."));
    // An invalid Original means a new holiday. Otherwise the row at the old date is rewritten,
    // which allows the date itself to change.
    TXQuery q(Original.isValid()
                  ? QStringLiteral("UPDATE FERIADOS SET DATA = :data, DESCRICAO = :descricao WHERE DATA = :original")
                  : QStringLiteral("INSERT INTO FERIADOS (DATA, DESCRICAO) VALUES (:data, :descricao)"));
    q.bind(QStringLiteral("data"), f.first).bind(QStringLiteral("descricao"), f.second.left(60));
    // Only the UPDATE has an :original placeholder, so it is bound only in that case.
    if (Original.isValid())
        q.bind(QStringLiteral("original"), Original);
    q.exec();
}

void ApagaFeriado(const QDate& Data)
{
    TXQuery q(QStringLiteral("DELETE FROM FERIADOS WHERE DATA = :data"));
    q.bind(QStringLiteral("data"), Data);
    q.exec();
}

void AtualizaLocal(TConfiguracaoTarifacao& c)
{
    std::shared_ptr<const TLocalidade> l;
    try {
        // A register copied into the folder since it was read counts at once.
        if (Tarifador && !c.DDD.isEmpty() && !c.NUMERO.isEmpty()) {
            Tarifador->RecarregaRegistroSeMudou();
            l = Tarifador->LocalidadeDoNumero(c.DDD + c.NUMERO);
        }
    } catch (const VekError&) {
        // Not digits, or a register that cannot be read: no locality.
    }
    // With no locality (no Tarifador, an empty field, or a VekError caught), both city and state
    // are cleared.
    c.CIDADE = l ? l->Nome : QString();
    c.ESTADO = l ? l->Estado : QString();
}

void VerificaCusto(TConfiguracaoTarifacao& c)
{
    // The tariff is exact only when both the per-call cost and the profit are zero.
    c.TARIFA_EXATA = c.LUCRO_CHAMADA == 0 && c.CUSTO_CHAMADA == 0;
}

QString RegistroAusente(const QString& pasta)
{
    QStringList faltam;
    for (const char* nome : {"cnlpref.dat", "cnlloc.dat"})
        if (pasta.isEmpty() || !QFileInfo::exists(pasta + QLatin1Char('/') + QLatin1String(nome)))
            faltam << QLatin1String(nome);
    if (faltam.isEmpty())
        return {};
    return QStringLiteral("O cadastro de localidades não está instalado: falta %1 na pasta de dados \"%2\".\r\n"
                          "Copie para essa pasta os arquivos cnlpref.dat e cnlloc.dat, ou os arquivos cnlpref.txt e "
                          "cnlloc.txt da Anatel e use \"Importar Base Anatel\" na aba Tarifação.")
        .arg(faltam.join(QStringLiteral(" e ")), QDir::toNativeSeparators(pasta));
}

QString RecusaCalculo(const QString& pasta)
{
    const QString ausente = RegistroAusente(pasta);
    if (!ausente.isEmpty())
        return ausente;
    // A missing register is reported before a deactivated Tarifador is.
    if (!Tarifador || !Tarifador->Ativo)
        return QStringLiteral("A tarifação está desativada: ative-a em \"Configurar\" antes de calcular as chamadas.");
    return {};
}

QString RecusaAtivacao(TConfiguracaoTarifacao& c, const QString& pasta)
{
    // Turning billing off is never refused.
    if (!c.ATIVADA)
        return {};
    QString recusa;
    if (c.DDD.isEmpty() || c.NUMERO.isEmpty() || c.OPERADORA < 0)
        recusa = QStringLiteral("Para ativar a tarifação é necessário antes configurar o número e operadora local");
    else
        recusa = RegistroAusente(pasta);
    // If every other check passes but CIDADE is empty, the DDD and number were not found.
    if (recusa.isEmpty() && c.CIDADE.isEmpty())
        recusa = QStringLiteral("O DDD/número informado não foi localizado.");
    // On a refusal, ATIVADA is reset so that the settings are kept switched off.
    if (!recusa.isEmpty())
        c.ATIVADA = false;
    return recusa;
}

std::vector<TFeriado> LeFeriados()
{
    std::vector<TFeriado> l;
    TXQuery q(QStringLiteral("SELECT DATA, DESCRICAO FROM FERIADOS ORDER BY DATA"));
    // ORDER BY DATA returns the holidays sorted by date, each with its description trimmed.
    for (q.open(); !q.eof(); q.next())
        l.emplace_back(q.field(QStringLiteral("DATA")).asDate(), q.field(QStringLiteral("DESCRICAO")).asString().trimmed());
    return l;
}

