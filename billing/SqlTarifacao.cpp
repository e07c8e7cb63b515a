/*
 * Turns a billing filter into a WHERE over CHAMADAS with named placeholders and their values, plus
 * ORDER BY and the full SELECT. FiltroComDatas first replaces the current day, week and month
 * flags with the dates they mean, intersected with any typed period. MontaSqlTarifacao then adds
 * one condition per typed field through Condicao, which parses the text and reports a failure
 * instead of throwing. Vincula and CalculaCustoTotal bind the collected values by name.
 */
#include "billing/SqlTarifacao.h"
#include "core/db/ConverteSQL.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include <QDate>
#include <QTime>

void TSqlTarifacao::Vincula(TXQuery& consulta) const
{
    // Each entry binds the placeholder of the same name, since keys are stored without the leading
    // ':'.
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
        consulta.bind(it.key(), it.value());
}

namespace {
// A pattern that takes the text literally, then anything.
QString PadraoInicio(const QString& texto)
{
    return EscapaLike(texto) + QLatin1Char('%');
}

QDate LeData(const QString& texto)
{
    const QString t = texto.trimmed();
    // Full dates are tried first, then a one-digit day and month. A text that fits neither gives
    // an invalid date, not an error, and callers leave it out.
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return {};
}

QTime LeHora(const QString& texto)
{
    const QString t = texto.trimmed();
    // Seconds are optional and the hour may have one digit. Unlike LeData, a text that fits no
    // format throws, and Condicao reports it.
    for (const char* formato : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime h = QTime::fromString(t, QLatin1String(formato));
        if (h.isValid())
            return h;
    }
    throw VekError(QStringLiteral("'%1' não é uma hora válida.").arg(texto));
}

int LeInteiro(const QString& texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok)
        throw VekError(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
    return valor;
}

QString LeDigitos(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        throw VekError(QStringLiteral("'%1' não é um número válido.").arg(texto));
    // QChar::isDigit also accepts digits of other scripts; the second test keeps only 0 to 9.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > '9')
            throw VekError(QStringLiteral("'%1' não é um número válido.").arg(texto));
    return t;
}

// Adds one condition of a typed text; a text that does not convert is reported
// and left out.
template <class F>
void Condicao(const QString& texto, const QString& campo, const std::function<void(const QString&)>& recusa,
              F&& monta)
{
    // A blank text adds nothing and reports nothing.
    if (texto.trimmed().isEmpty())
        return;
    QString msg;
    try {
        // Each builder parses before it appends, so a text that fails leaves cond and Valores
        // untouched.
        monta();
        return;
    } catch (const std::exception& e) {
        msg = QStringLiteral("Erro na seleção do campo ") + campo + QStringLiteral(".\r\nErro: ") + QString::fromUtf8(e.what());
    }
    // Without a recusa callback the message goes to an error box. Either way, building goes on
    // with the next field.
    if (recusa)
        recusa(msg);
    else
        Mensagens().error(msg);
}
}

TRConfTarifacao FiltroComDatas(const TRConfTarifacao& f, const QDate& hoje)
{
    if (!f.DiaAtual && !f.SemanaAtual && !f.MesAtual)
        return f;
    // Every period chosen holds at once: the dates they share.
    QDate de, ate;
    // Keeps the latest start and the earliest end seen; an invalid date leaves its side as it was.
    const auto restringe = [&de, &ate](const QDate& inicio, const QDate& fim) {
        if (inicio.isValid() && (!de.isValid() || inicio > de))
            de = inicio;
        if (fim.isValid() && (!ate.isValid() || fim < ate))
            ate = fim;
    };
    if (f.DiaAtual)
        restringe(hoje, hoje);
    if (f.SemanaAtual) {
        // dayOfWeek counts Monday as 1. On a Wednesday (3) this adds -2 days to reach the Monday,
        // and the week ends six days later, on Sunday.
        const QDate segunda = hoje.addDays(1 - hoje.dayOfWeek());
        restringe(segunda, segunda.addDays(6));
    }
    if (f.MesAtual) {
        const QDate primeiro(hoje.year(), hoje.month(), 1);
        // The first day of the next month minus one day is this month's last day, whatever the
        // month's length.
        restringe(primeiro, primeiro.addMonths(1).addDays(-1));
    }
    // A typed period narrows the fixed dates further. For example, Mês atual on 15/03 with a
    // period of 10/03 to 20/04 leaves 10/03 to 31/03.
    if (f.Periodo)
        restringe(LeData(f.TarifacaoDe), LeData(f.TarifacaoAte));
    TRConfTarifacao r = f;
    // The result carries only dates, so calling FiltroComDatas on it returns it unchanged.
    r.DiaAtual = r.SemanaAtual = r.MesAtual = false;
    r.Periodo = true;
    r.TarifacaoDe = de.toString(QStringLiteral("dd/MM/yyyy"));
    r.TarifacaoAte = ate.toString(QStringLiteral("dd/MM/yyyy"));
    return r;
}

TSqlTarifacao MontaSqlTarifacao(const TRConfTarifacao& f, const ConversorRamal& ramalFisico,
                                const std::function<void(const QString&)>& recusa)
{
    TSqlTarifacao r;
    try {
        // Categories, in the order the billing window lists them.
        const bool marcadas[7] = {f.TarifacaoLocal, f.TarifacaoDDD,      f.TarifacaoDDI,     f.TarifacaoCelular,
                                  f.TarifacaoCobrar, f.TarifacaoOutras, f.TarifacaoNenhuma};
        QString categorias;
        for (int c : {0, 1, 2, 4, 3, 5, 6}) {
            if (!marcadas[c])
                continue;
            if (!categorias.isEmpty())
                categorias += QStringLiteral(" OR");
            categorias += QStringLiteral(" ( TIPO = 1 AND CATEGORIA = %1)").arg(c);
        }
        if (!categorias.isEmpty())
            categorias = QStringLiteral(" (") + categorias + QStringLiteral(") ");

        // cond is never empty, so the AND below is added whenever a category was chosen.
        QString cond = QStringLiteral(" TIPO = 1");
        // "Dia atual", "Semana atual" and "Mês atual" as the dates they mean today.
        const TRConfTarifacao datas = FiltroComDatas(f, Clock::today());
        if (datas.Periodo) {
            // A date that is not valid is left out without a word.
            const QDate de = LeData(datas.TarifacaoDe);
            if (de.isValid()) {
                cond += QStringLiteral(" AND  DATA >= :tf_de");
                r.Valores[QStringLiteral("tf_de")] = de;
            }
            const QDate ate = LeData(datas.TarifacaoAte);
            if (ate.isValid()) {
                cond += QStringLiteral(" AND  DATA <= :tf_ate");
                r.Valores[QStringLiteral("tf_ate")] = ate;
            }
        }
        Condicao(f.TarifacaoRamal, QStringLiteral("RAMAL"), recusa, [&] {
            if (!ramalFisico)
                return;
            // The converter may throw on a text that is not a number, which Condicao reports. A
            // result of -1, an unknown extension, leaves the extension out without a word.
            const int ramal = ramalFisico(f.TarifacaoRamal.trimmed());
            if (ramal == -1)
                return;
            // Two names carry the same value so that each placeholder is bound once.
            cond += QStringLiteral(" AND (RAMAL = :tf_ramal OR RAMALA = :tf_ramala)");
            r.Valores[QStringLiteral("tf_ramal")] = ramal;
            r.Valores[QStringLiteral("tf_ramala")] = ramal;
        });
        Condicao(f.TarifacaoNumero, QStringLiteral("NUMERO"), recusa, [&] {
            cond += QStringLiteral(" AND  NUMERO LIKE :tf_numero ESCAPE '!'");
            r.Valores[QStringLiteral("tf_numero")] = PadraoInicio(f.TarifacaoNumero.trimmed());
        });
        Condicao(f.TarifacaoOperadora, QStringLiteral("OPERADORA"), recusa, [&] {
            const QString codigo = LeDigitos(f.TarifacaoOperadora);
            cond += QStringLiteral(" AND NUMERO LIKE :tf_operadora ESCAPE '!'");
            // The carrier code is matched as dialled after a leading 0: 21 gives the pattern for
            // numbers starting 021.
            r.Valores[QStringLiteral("tf_operadora")] = PadraoInicio(QLatin1Char('0') + codigo);
        });
        Condicao(f.TarifacaoeDDD, QStringLiteral("DDD"), recusa, [&] {
            const int ddd = LeInteiro(f.TarifacaoeDDD);
            // Calls of TIPO 1 match the DDD column, and calls of TIPO 2 match a number starting
            // with the code. The code goes through toInt first, so 011 becomes the pattern for 11.
            cond += QStringLiteral(" AND ((DDD = :tf_ddd AND TIPO = 1) OR (NUMERO LIKE :tf_ddd_numero ESCAPE '!' AND TIPO = 2))");
            r.Valores[QStringLiteral("tf_ddd")] = ddd;
            r.Valores[QStringLiteral("tf_ddd_numero")] = PadraoInicio(QString::number(ddd));
        });
        Condicao(f.TarifacaoSenha, QStringLiteral("Senha"), recusa, [&] {
            const int senha = LeInteiro(f.TarifacaoSenha);
            cond += QStringLiteral(" AND SENHA = :tf_senha");
            r.Valores[QStringLiteral("tf_senha")] = senha;
        });
        Condicao(f.TarifacaoInicial, QStringLiteral("HORA(inicial)"), recusa, [&] {
            const QTime hora = LeHora(f.TarifacaoInicial);
            cond += QStringLiteral(" AND HORA >= :tf_hora_de");
            r.Valores[QStringLiteral("tf_hora_de")] = hora;
        });
        Condicao(f.TarifacaoFinal, QStringLiteral("HORA(final)Nome"), recusa, [&] {
            const QTime hora = LeHora(f.TarifacaoFinal);
            cond += QStringLiteral(" AND HORA <= :tf_hora_ate");
            r.Valores[QStringLiteral("tf_hora_ate")] = hora;
        });
        Condicao(f.TarifacaoLinha, QStringLiteral("LINHA"), recusa, [&] {
            const int linha = LeInteiro(f.TarifacaoLinha);
            cond += QStringLiteral(" AND TRONCO = :tf_linha");
            r.Valores[QStringLiteral("tf_linha")] = linha - 1;
        });

        if (!categorias.isEmpty() && !cond.isEmpty())
            cond = QStringLiteral(" AND ") + cond;
        r.Where = categorias + cond;
        if (r.Where.isEmpty())
            r.Where = QStringLiteral(" ( 1 = 1 )");
        r.OrderBy = f.OrdemCrescente ? QStringLiteral(" ORDER BY DATA ASC,HORA ASC")
                                     : QStringLiteral(" ORDER BY DATA DESC,HORA DESC");
        r.Select = QStringLiteral("SELECT CODIGO,TIPO,CATEGORIA,DESCRICAO,TRONCO,RAMAL,RAMALA,NUMERO,OPERADORA,DDD,"
                                  "DESTINO,SENHA,DATA,HORA,DURACAO,TARIFA,CUSTO,SUB_SISTEMA,USUARIO FROM CHAMADAS WHERE ")
                   + r.Where + r.OrderBy;
    } catch (const std::exception& e) {
        // Any other exception raised while building becomes a VekError with this prefix.
        throw VekError(QStringLiteral("Erro ao montar SQL tarifação\r\nErro: ") + QString::fromUtf8(e.what()));
    }
    return r;
}

double CalculaCustoTotal(const QString& where, const QVariantMap& valores)
{
    // A closed database gives 0 without querying.
    if (!BancoAberto())
        return 0;
    try {
        TXQuery q(QStringLiteral("SELECT SUM(CUSTO) FROM CHAMADAS WHERE ") + where);
        // Values are bound by name from the map passed in, in the same way as Vincula.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        return q.eof() ? 0 : q.field(0).asFloat();
    } catch (const std::exception& e) {
        throw VekError(QStringLiteral("Erro ao calcular valor total das chamadas p/ relatorio\r\nErro: ")
                       + QString::fromUtf8(e.what()));
    }
}
