/*
 * Builds the contact and attendance reports and the SQL that selects their rows.
 * MontaSQLRelContatos turns the option fields into a WHERE condition and binds every user value as
 * a named parameter through a Montagem. Typed fields are checked with ValidaCampo, and any refusal
 * is wrapped in a single error. The list reports reuse that Condicao and Ordem with their own
 * column lists. Most reports go through abreConsulta, which counts rows for each output and adds a
 * total line, while RelContAtendimento builds its own source after reading the contact's record.
 */
#include "reports/RelatoriosContatos.h"
#include "core/db/ConverteSQL.h"
#include "core/db/ValidaCampo.h"
#include "core/db/DataHoraCampo.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/FichaContato.h"
#include "reports/FonteConsulta.h"
#include "reports/GraficoRelatorio.h"
#include "reports/RelatoriosChamadas.h"
#include <memory>
#include <optional>

namespace {
namespace relcontatos {

// The SQL texts with their values bound under placeholders of their own.
class Montagem {
public:
    // Maps each placeholder to its value; the map is handed on as TSqlRelContatos::Valores.
    QVariantMap valores;

    QString valor(const QVariant& v)
    {
        // The name comes from the current size of the map, so each call adds a new entry: :rct0,
        // then :rct1, and so on. A repeated value still gets a placeholder of its own.
        const QString nome = QStringLiteral(":rct%1").arg(valores.size());
        valores.insert(nome, v);
        return nome;
    }
    // Before each new condition of a list that is not empty, " AND".
    static void junta(QString& lista, const QString& condicao)
    {
        // The first condition goes in bare and each later one follows " AND". Every condition
        // starts with a space, which keeps the words apart.
        if (!lista.isEmpty())
            lista += QStringLiteral(" AND");
        lista += condicao;
    }
};

// Only the letters a to z go to capitals, as the report's search always did.
QString maiusculasAZ(QString t)
{
    // Characters outside a to z, accented ones included, are left as they are, so "ção" becomes
    // "çãO".
    for (QChar& c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return t;
}

// Containment, as typed or in capitals.
QString contem(Montagem& m, const char* coluna, const QString& texto)
{
    const QString c = QLatin1String(coluna);
    // The typed text and its capitalised form each pass through EscapaLike and are then wrapped in
    // % for a substring match. The first binds the text as typed and the second in capitals, with
    // LikeEscape appended after each pattern.
    const QString a = m.valor(QLatin1Char('%') + EscapaLike(texto) + QLatin1Char('%'));
    const QString b = m.valor(QLatin1Char('%') + EscapaLike(maiusculasAZ(texto)) + QLatin1Char('%'));
    // The column is tested both as stored and through UPPER, so a stored "Ana" is found by a typed
    // "ana" through the second test.
    return QStringLiteral(" (%1 LIKE %2%4 OR UPPER(%1) LIKE %3%4)").arg(c, a, b, QLatin1String(LikeEscape));
}

// Equality, as typed or in capitals.
QString igual(Montagem& m, const char* coluna, const QString& texto)
{
    const QString c = QLatin1String(coluna);
    const QString a = m.valor(texto);
    const QString b = m.valor(maiusculasAZ(texto));
    // A typed "sp" binds "sp" and "SP", so a stored "Sp" matches through UPPER.
    return QStringLiteral(" (%1 = %2 OR UPPER(%1) = %3)").arg(c, a, b);
}

// A typed value through the shared field check; its refusal stops the report.
QString validado(const QString& nome, const QString& texto, int tipo)
{
    // The trimmed text is passed to ValidaCampo with a message holder, and whatever valor holds
    // afterwards is returned. A false result throws with that message.
    QString mensagem, valor = texto.trimmed();
    if (!ValidaCampo(nome, mensagem, valor, tipo, 0, false))
        throw VekError(mensagem);
    return valor;
}

QString condicoesContatos(const TOpcoesRelContatos& o, const TContextoRelContatos& ctx, Montagem& m)
{
    QString b;
    const QString filtro = o.Filtro.trimmed();
    // Only one column is filtered, chosen by CampoFiltro. An empty filter adds nothing, and a
    // CampoFiltro outside the listed cases is ignored.
    if (!filtro.isEmpty()) {
        switch (o.CampoFiltro) {
        case TOpcoesRelContatos::Nome:
            Montagem::junta(b, contem(m, "NOME", filtro));
            break;
        case TOpcoesRelContatos::Codigo:
            Montagem::junta(b, QStringLiteral(" CODIGO = ")
                                   + m.valor(validado(QStringLiteral("Código"), filtro, 0).toInt()));
            break;
        case TOpcoesRelContatos::Telefone: {
            // A phone is matched as a prefix in any of the five columns. Each column gets its own
            // placeholder holding the same pattern.
            const QString prefixo = EscapaLike(validado(QStringLiteral("Telefone"), filtro, 5)) + QLatin1Char('%');
            QStringList termos;
            for (const char* coluna : {"TEL_PRINCIPAL", "TEL_COMERCIAL", "TEL_RESIDENCIAL", "TEL_FAX", "TEL_CELULAR"})
                termos << QLatin1String(coluna) + QStringLiteral(" LIKE ") + m.valor(prefixo) + QLatin1String(LikeEscape);
            // The parentheses keep the OR from splitting the chain of AND conditions.
            Montagem::junta(b, QStringLiteral(" (") + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
            break;
        }
        case TOpcoesRelContatos::CpfCnpj:
            Montagem::junta(b, contem(m, "CNPJ", filtro));
            break;
        case TOpcoesRelContatos::Email:
            Montagem::junta(b, contem(m, "EMAIL", filtro));
            break;
        case TOpcoesRelContatos::HomePage:
            Montagem::junta(b, contem(m, "PAG_WEB", filtro));
            break;
        default:
            break;
        }
    }
    if (!o.Empresa.trimmed().isEmpty())
        Montagem::junta(b, contem(m, "EMPRESA", o.Empresa.trimmed()));
    if (!o.DDD.trimmed().isEmpty()) {
        const QString ddd = validado(QStringLiteral("DDD"), o.DDD, 5);
        QStringList termos;
        for (const char* coluna : {"DDD_PRINCIPAL", "DDD_CELULAR", "DDD_FAX", "DDD_RESIDENCIAL", "DDD_COMERCIAL"})
            termos << QLatin1String(coluna) + QStringLiteral(" = ") + m.valor(ddd);
        // Grouped, so the other conditions apply to every alternative.
        Montagem::junta(b, QStringLiteral(" ( ") + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    if (!o.Estado.trimmed().isEmpty())
        Montagem::junta(b, igual(m, "ESTADO", o.Estado.trimmed()));
    if (!o.Cidade.trimmed().isEmpty())
        Montagem::junta(b, contem(m, "CIDADE", o.Cidade.trimmed()));
    if (!o.Campo4.trimmed().isEmpty())
        Montagem::junta(b, igual(m, "DESC_CONTATO", o.Campo4.trimmed()));
    // The condition from CondicaoLeitorAgenda for this reader is always joined. Its values are
    // bound through this Montagem, so its placeholders continue the same numbering.
    Montagem::junta(b, CondicaoLeitorAgenda(ctx.Leitor, o.SomenteParticulares,
                                            [&m](const QVariant& v) { return m.valor(v); }));
    if (!o.Pessoa.isEmpty()) {
        // "Física" gives 0, "Jurídica" gives 1, and any other non-empty text gives -1.
        const int indice = o.Pessoa == QStringLiteral("Física") ? 0 : o.Pessoa == QStringLiteral("Jurídica") ? 1 : -1;
        Montagem::junta(b, QStringLiteral(" (TIPO_PESSOA = %1 )").arg(indice));
    }
    return b;
}

QString condicoesAtendimentos(const TOpcoesRelContatos& o, const TContextoRelContatos& ctx, Montagem& m)
{
    QString d;
    // These conditions apply to ATENDIMENTOS. They share the Montagem with the contact conditions,
    // so the placeholder names never repeat.
    if (!o.Campo6.trimmed().isEmpty())
        Montagem::junta(d, contem(m, "TITULO", o.Campo6.trimmed()));
    if (!o.CodigoAtendimento.trimmed().isEmpty())
        Montagem::junta(d, QStringLiteral(" CODIGO = ")
                               + m.valor(validado(QStringLiteral("Cod"), o.CodigoAtendimento, 0).toInt()));
    if (!o.Campo5.trimmed().isEmpty())
        Montagem::junta(d, igual(m, "ATENDEDOR", o.Campo5.trimmed()));
    if (!o.Campo1.trimmed().isEmpty())
        Montagem::junta(d, igual(m, "CAMPO1", o.Campo1.trimmed()));
    if (!o.Campo2.trimmed().isEmpty())
        Montagem::junta(d, igual(m, "CAMPO2", o.Campo2.trimmed()));
    if (!o.Campo3.trimmed().isEmpty())
        Montagem::junta(d, igual(m, "CAMPO3", o.Campo3.trimmed()));

    const QDate& hoje = ctx.Hoje;
    // Builds a closed range with both ends bound; separador only changes the spacing inside the
    // text.
    auto entre = [&m](const char* coluna, const QVariant& de, const QVariant& ate, const char* separador) {
        const QString a = m.valor(de);
        const QString b = m.valor(ate);
        return QStringLiteral(" (%1 >= %2 AND%3%1 <= %4)").arg(QLatin1String(coluna), a, QLatin1String(separador), b);
    };
    switch (o.Periodo) {
    case TOpcoesRelContatos::Dia:
        Montagem::junta(d, QStringLiteral(" (DATA = ") + m.valor(hoje) + QLatin1Char(')'));
        break;
    case TOpcoesRelContatos::Semana: {
        // dayOfWeek is 1 for Monday, so a Wednesday (3) steps back 2 days, and the range runs on
        // to Sunday.
        const QDate segunda = hoje.addDays(1 - hoje.dayOfWeek());
        Montagem::junta(d, entre("DATA", segunda, segunda.addDays(6), " "));
        break;
    }
    case TOpcoesRelContatos::Mes:
        // The range runs from day 1 to daysInMonth, which is 28 to 31 depending on the month.
        Montagem::junta(d, entre("DATA", QDate(hoje.year(), hoje.month(), 1),
                                 QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), " "));
        break;
    case TOpcoesRelContatos::De:
        // Only a pair of dates selects a period.
        if (!o.DataDe.trimmed().isEmpty() && !o.DataAte.trimmed().isEmpty()) {
            // Each end is validated as a date and then read with LeDataCampo. A refused end throws
            // and stops the whole SQL.
            const QDate de = LeDataCampo(validado(QStringLiteral("Data"), o.DataDe, 1));
            const QDate ate = LeDataCampo(validado(QStringLiteral("Data"), o.DataAte, 1));
            Montagem::junta(d, entre("DATA", de, ate, "  "));
        }
        break;
    }
    // A time range is added only when both ends are filled in, and it combines with any period
    // chosen above.
    if (!o.HoraDe.trimmed().isEmpty() && !o.HoraAte.trimmed().isEmpty()) {
        const QTime de = LeHoraCampo(validado(QStringLiteral("Hora"), o.HoraDe, 2));
        const QTime ate = LeHoraCampo(validado(QStringLiteral("Hora"), o.HoraAte, 2));
        Montagem::junta(d, entre("HORA", de, ate, "  "));
    }
    return d;
}

QString ou1(const QString& condicao)
{
    // An empty condition becomes one that is always true, so both the WHERE and the AND that
    // follows it stay valid.
    return condicao.isEmpty() ? QStringLiteral(" ( 1 = 1 )") : condicao;
}

QString campo(const TXQuery& q, const char* coluna)
{
    const TXField f = q.field(QLatin1String(coluna));
    return f.isNull() ? QString() : f.asString().trimmed();
}

QString dataCampo(const TXQuery& q)
{
    const TXField f = q.field(QStringLiteral("DATA"));
    const QDate d = f.isNull() ? QDate() : f.asDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString horaCampo(const TXQuery& q)
{
    const TXField f = q.field(QStringLiteral("HORA"));
    const QTime h = f.isNull() ? QTime() : f.asTime();
    return h.isValid() ? h.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString rotulado(const QString& rotulo, const QString& valor)
{
    return rotulo + QLatin1Char(' ') + valor;
}

// A phone of the general list: "(" area code ")" number.
QString foneGeral(const TXQuery& q, const char* sufixo)
{
    const QString ddd = campo(q, (QByteArray("DDD_") + sufixo).constData());
    const QString tel = campo(q, (QByteArray("TEL_") + sufixo).constData());
    // The result is empty only when both parts are empty. An area code "11" with no number prints
    // "(11)".
    return ddd.isEmpty() && tel.isEmpty() ? QString() : QLatin1Char('(') + ddd + QLatin1Char(')') + tel;
}

// A phone of the phone list: a two-character area code in brackets.
QString foneLista(const TXQuery& q, const char* sufixo)
{
    const QString ddd = campo(q, (QByteArray("DDD_") + sufixo).constData());
    const QString tel = campo(q, (QByteArray("TEL_") + sufixo).constData());
    // Only a two-character area code gets brackets. Any other code is printed bare, and the trim
    // removes the stray space left when either part is empty.
    return ((ddd.size() == 2 ? QLatin1Char('(') + ddd + QLatin1Char(')') : ddd) + QLatin1Char(' ') + tel).trimmed();
}

TRelatorio lista(const char* titulo, QList<TColunaRelatorio> colunas, TExportacoes exportacoes)
{
    TRelatorio r;
    r.Layout.Titulo = QString::fromUtf8(titulo);
    r.Layout.Colunas = std::move(colunas);
    r.Layout.Exportacoes = exportacoes;
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    return r;
}

// A report read from a query: each row gives its items; the count closes it
// with its total line (none when the text is empty).
void abreConsulta(TRelatorio& r, const QString& sql, const QVariantMap& valores, const char* total,
                  std::function<void(const TXQuery&, QList<TParteRelatorio>&)> linha)
{
    const QString modelo = QString::fromUtf8(total);
    // The counter is created for each call of AbreFonte, so every output counts from zero. Each
    // row is counted before linha formats it.
    r.AbreFonte = [sql, valores, modelo, linha]() -> std::unique_ptr<TFonteRelatorio> {
        auto n = std::make_shared<qint64>(0);
        return std::make_unique<TFonteConsulta>(
            sql, valores,
            [n, linha](const TXQuery& q, QList<TParteRelatorio>& itens) {
                ++*n;
                linha(q, itens);
            },
            [n, modelo](QList<TParteRelatorio>& itens) {
                // An empty template means no total line. Otherwise %1 takes the count padded to
                // two digits, as in "Total: 05 Contatos".
                if (!modelo.isEmpty())
                    itens << TParteRelatorio{TParteRelatorio::Resumo,
                                            {modelo.arg(*n, 2, 10, QLatin1Char('0'))}};
            });
    };
}

QString textoCodigo(const QString& valor, const QStringList& textos)
{
    bool ok = false;
    const int i = valor.toInt(&ok);
    // A code that is not a number, or falls outside the list, prints as stored.
    return ok && i >= 0 && i < textos.size() ? textos[i] : valor;
}

} // namespace relcontatos
} // namespace

void TOpcoesRelContatos::Limpa(bool Tudo)
{
    // Tudo also clears the contact filters. Without it, only the attendance fields, the second
    // order and the period are reset.
    if (Tudo) {
        Filtro.clear();
        Empresa.clear();
        DDD.clear();
        Cidade.clear();
        Estado.clear();
        Campo4.clear();
        Pessoa.clear();
        SomenteParticulares = false;
    }
    Campo6.clear();
    Campo1.clear();
    Campo2.clear();
    Campo3.clear();
    Campo5.clear();
    Ordem2 = -1;
    DataDe.clear();
    DataAte.clear();
    HoraDe.clear();
    HoraAte.clear();
    // The period returns to De, which adds no date condition until both dates are filled in.
    Periodo = De;
}

bool TipoRelAtendimentos(const QString& Tipo)
{
    return Tipo == QStringLiteral("Atendimentos") || Tipo == QStringLiteral("AtendimentosDesc")
           || Tipo == QStringLiteral("GrafAtendimentos");
}

TSqlRelContatos MontaSQLRelContatos(const TOpcoesRelContatos& o, const TContextoRelContatos& ctx, const QString& Tipo)
{
    using namespace relcontatos;
    try {
        Montagem m;
        TSqlRelContatos r;
        const QString b = condicoesContatos(o, ctx, m);
        // Any Tipo that TipoRelAtendimentos does not name gets the contact select.
        if (!TipoRelAtendimentos(Tipo)) {
            static const char* const ordens[] = {" ORDER BY NOME", " ORDER BY EMPRESA,NOME", " ORDER BY CIDADE,NOME",
                                                 " ORDER BY ESTADO,NOME"};
            r.Condicao = ou1(b);
            // An order index outside 0 to 3 gives no ORDER BY.
            r.Ordem = o.Ordem >= 0 && o.Ordem < 4 ? QString::fromLatin1(ordens[o.Ordem]) : QString();
            r.SQL = QStringLiteral("SELECT * FROM CONTATOS WHERE ") + r.Condicao + r.Ordem;
        } else {
            const QString d = condicoesAtendimentos(o, ctx, m);
            static const char* const ordens[] = {" ORDER BY TITULO,DATA,HORA", " ORDER BY ATENDEDOR,DATA,HORA",
                                                 " ORDER BY DATA,HORA,TITULO", " ORDER BY HORA,DATA,TITULO",
                                                 " ORDER BY CAMPO1,DATA,HORA", " ORDER BY CAMPO2,DATA,HORA",
                                                 " ORDER BY CAMPO3,DATA,HORA"};
            // The contact conditions reach ATENDIMENTOS through a subselect on COD_CONTATO. Each
            // side becomes the always-true condition when it is empty.
            r.Condicao = ou1(d) + QStringLiteral(" AND COD_CONTATO IN( SELECT CODIGO FROM CONTATOS WHERE ") + ou1(b)
                         + QStringLiteral(") ");
            // An index outside 0 to 6 leaves the attendances unsorted.
            r.Ordem = o.Ordem2 >= 0 && o.Ordem2 < 7 ? QString::fromLatin1(ordens[o.Ordem2]) : QString();
            // RelAtendimentos runs this SQL as it is, while ContaAtendimentos builds its own
            // select from Condicao alone.
            r.SQL = QStringLiteral("SELECT CODIGO,DESCRICAO,TITULO,ATENDEDOR,DATA,HORA,CAMPO1,CAMPO2,CAMPO3,COD_CONTATO"
                                   " FROM ATENDIMENTOS WHERE ")
                    + r.Condicao + r.Ordem;
        }
        r.Valores = m.valores;
        return r;
    } catch (const VekError& e) {
        // Any VekError raised while validating is thrown again, with a first line naming the
        // contacts report.
        throw VekError(QStringLiteral("Erro ao montar sql do relatório dos contatos.\r\n") + e.message());
    }
}

TRotulosCampos RotulosPadraoCampos()
{
    return {QStringLiteral("Campo1:"), QStringLiteral("Campo2:"), QStringLiteral("Campo3:"),
            QStringLiteral("Campo4:"), QStringLiteral("Campo5:"), QStringLiteral("Assunto:")};
}

TRotulosCampos RotulosPadraoAtendimentos()
{
    TRotulosCampos r = RotulosPadraoCampos();
    // The attendance labels differ from the contact defaults at indices 0, 1, 2 and 4, while 3 and
    // 5 keep the defaults.
    r[0] = QStringLiteral("Campo01:");
    r[1] = QStringLiteral("Campo02:");
    r[2] = QStringLiteral("Campo03:");
    r[4] = QStringLiteral("Campo5");
    return r;
}

TRotulosCampos CarregaRotulosCampos(const TRotulosCampos& Padrao)
{
    TRotulosCampos r = Padrao;
    // Only fields 1 to 6 replace a default, with field N stored trimmed at index N-1. When a field
    // appears twice, the later entry wins.
    for (const TCampoContato& c : CamposContato())
        if (c.Campo >= 1 && c.Campo <= 6)
            r[c.Campo - 1] = c.Titulo.trimmed();
    return r;
}

QString RetiraDoisPontos(const QString& Titulo)
{
    QString t = Titulo;
    const qsizetype i = t.indexOf(QLatin1Char(':'));
    // Only the first colon is removed, so "Campo1:" becomes "Campo1".
    if (i >= 0)
        t.remove(i, 1);
    return t;
}

TRelatorio RelAgenda(const TSqlRelContatos& c)
{
    using namespace relcontatos;
    // The report has no columns, and each contact prints as a Ficha of tab-separated lines.
    TRelatorio r = lista("Relatório de Contatos - Geral", {}, TExportacoes::ListasRtf);
    abreConsulta(r, QStringLiteral("SELECT * FROM CONTATOS WHERE ") + c.Condicao + c.Ordem, c.Valores,
                 "Total: %1 Contatos", [](const TXQuery& q, QList<TParteRelatorio>& itens) {
                     // Each phone is its label, a space and the text from foneGeral, which is
                     // empty when the contact lacks that phone.
                     const auto fone = [&q](const char* rotulo, const char* sufixo) {
                         return rotulado(QLatin1String(rotulo), foneGeral(q, sufixo));
                     };
                     itens << TParteRelatorio{
                         TParteRelatorio::Ficha,
                         {QStringLiteral("Cod. %1\tNome: %2\tEmpresa: %3")
                              .arg(campo(q, "CODIGO"), campo(q, "NOME"), campo(q, "EMPRESA")),
                          QStringLiteral("CNPJ/CPF: %1\tEmail: %2\tPag Web: %3")
                              .arg(campo(q, "CNPJ"), campo(q, "EMAIL"), campo(q, "PAG_WEB")),
                          QStringLiteral("Fones : ") + fone("Principal:", "PRINCIPAL") + QLatin1Char('\t')
                              + fone("Comercial:", "COMERCIAL") + QLatin1Char('\t') + fone("Fax:", "FAX"),
                          fone("Celular:", "CELULAR") + QLatin1Char('\t') + fone("Residencial:", "RESIDENCIAL")
                              + QLatin1Char('\t'),
                          QStringLiteral("Endereco: %1\tCidade: %2\tEstado: %3   CEP: %4")
                              .arg(campo(q, "ENDERECO"), campo(q, "CIDADE"), campo(q, "ESTADO"), campo(q, "CEP"))}};
                 });
    return r;
}

TRelatorio RelContatoFones(const TSqlRelContatos& c)
{
    using namespace relcontatos;
    TRelatorio r = lista("Relatório de Contatos - Telefones Principais",
                         {{QStringLiteral("Código"), 8},
                          {QStringLiteral("Nome"), 30},
                          {QStringLiteral("Fones : Principal"), 17},
                          {QStringLiteral("Celular"), 17},
                          {QStringLiteral("Comercial"), 17},
                          {QStringLiteral("Residencial"), 17}},
                         TExportacoes::ListasRtf);
    abreConsulta(r,
                 QStringLiteral("SELECT CODIGO,NOME,DDD_PRINCIPAL,TEL_PRINCIPAL,DDD_FAX,TEL_FAX,DDD_COMERCIAL,"
                                "TEL_COMERCIAL,DDD_RESIDENCIAL,TEL_RESIDENCIAL,DDD_CELULAR,TEL_CELULAR,USUARIO_DONO,"
                                "TIPO_CONTATO FROM CONTATOS WHERE ")
                     + c.Condicao + c.Ordem,
                 c.Valores, "Total: %1 Contatos", [](const TXQuery& q, QList<TParteRelatorio>& itens) {
                     // The columns are filled in the header's order: code, name, then the
                     // principal, mobile, business and home phones.
                     itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                             {campo(q, "CODIGO"), campo(q, "NOME"), foneLista(q, "PRINCIPAL"),
                                              foneLista(q, "CELULAR"), foneLista(q, "COMERCIAL"),
                                              foneLista(q, "RESIDENCIAL")}};
                 });
    return r;
}

TRelatorio RelAgendaEmail(const TSqlRelContatos& c)
{
    using namespace relcontatos;
    TRelatorio r = lista("Relatório de Contatos - Lista de E-mails",
                         {{QStringLiteral("Código"), 8}, {QStringLiteral("Nome"), 36}, {QStringLiteral("Email"), 40}},
                         TExportacoes::ListasRtf);
    abreConsulta(r,
                 QStringLiteral("SELECT CODIGO,NOME,EMPRESA,EMAIL,PAG_WEB,USUARIO_DONO,TIPO_CONTATO FROM CONTATOS WHERE ")
                     + c.Condicao + c.Ordem,
                 c.Valores, "Total: %1 Contatos", [](const TXQuery& q, QList<TParteRelatorio>& itens) {
                     itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                             {campo(q, "CODIGO"), campo(q, "NOME"), campo(q, "EMAIL")}};
                 });
    return r;
}

TRelatorio RelAtendimentos(const TSqlRelContatos& c, const TRotulosCampos& rot, bool descricao,
                           const std::function<QString(qint32)>& nomeContato)
{
    using namespace relcontatos;
    TRelatorio r = lista("Relatório de Atendimentos", {}, TExportacoes::ListasRtf);
    // Runs c.SQL as built by MontaSQLRelContatos, so the attendance columns and the order chosen
    // there apply here.
    abreConsulta(r, c.SQL, c.Valores, "Total: %1 Atendimentos",
                 [rot, descricao, nomeContato](const TXQuery& q, QList<TParteRelatorio>& itens) {
                     const QString codigo = campo(q, "COD_CONTATO");
                     // When the callback is missing or gives an empty name, the contact's code is
                     // shown instead.
                     const QString nome = nomeContato ? nomeContato(codigo.toInt()) : QString();
                     QStringList linhas{
                         QStringLiteral("Cod: %1\tCliente: %2\tAssunto: %3")
                             .arg(campo(q, "CODIGO"), nome.isEmpty() ? codigo : nome, campo(q, "TITULO")),
                         QStringLiteral("Data: %1\tHora: %2\t").arg(dataCampo(q), horaCampo(q))
                             + rotulado(rot[4], campo(q, "ATENDEDOR")),
                         QStringList{rotulado(rot[0], campo(q, "CAMPO1")), rotulado(rot[1], campo(q, "CAMPO2")),
                                     rotulado(rot[2], campo(q, "CAMPO3"))}
                             .join(QLatin1Char('\t'))};
                     // Only the described variant adds the description line, after the three lines
                     // built above.
                     if (descricao)
                         linhas << QStringLiteral("Descrição: ") + campo(q, "DESCRICAO");
                     itens << TParteRelatorio{TParteRelatorio::Ficha, linhas};
                 });
    return r;
}

QString ColunaGraficoAtendimentos(int Indice)
{
    static const char* const colunas[] = {"CAMPO1", "CAMPO2", "CAMPO3"};
    return Indice >= 0 && Indice < 3 ? QString::fromLatin1(colunas[Indice]) : QStringLiteral("ATENDEDOR");
}

QList<std::pair<QString, int>> ContaAtendimentos(const QString& Coluna, const TSqlRelContatos& c)
{
    // One grouped count: a value is counted as it is, whatever it holds.
    const QString coluna = NomeSQL(Coluna);
    // The column name passes through NomeSQL and goes into the text, because a column cannot be
    // bound as a value. The condition's values are attached by Vincula before the query opens.
    TXQuery q(QStringLiteral("SELECT %1, COUNT(*) FROM ATENDIMENTOS WHERE ").arg(coluna) + c.Condicao
              + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(coluna));
    c.Vincula(q);
    QList<std::pair<QString, int>> pontos;
    for (q.open(); !q.eof(); q.next())
        pontos.append({q.field(0).isNull() ? QString() : q.field(0).asString(), q.field(1).asInteger()});
    return pontos;
}

TRelatorio RelGraficoAtendimentos(const QString& Coluna, const TSqlRelContatos& Consulta)
{
    TGrafico g;
    g.Tipo = TGrafico::Pizza;
    // Each group becomes one pie slice sized by its count.
    for (const auto& [valor, quantidade] : ContaAtendimentos(Coluna, Consulta))
        g.Pontos << TPontoGrafico{valor, double(quantidade), {}};
    return RelatorioGrafico(QStringLiteral("Gráfico Comparativo de Atendimentos"), g, TExportacoes::Figura);
}

TRelatorio RelContDados(const TLeitorAgenda& leitor, const TRotulosCampos& rot,
                        const std::function<QString(quint16)>& ramalFlexivel)
{
    using namespace relcontatos;
    TRelatorio r = lista("Relatório de Contato", {}, TExportacoes::Nenhuma);
    QString onde;
    QVariantMap valores;
    // The filter comes from MontaFiltroAgenda, given a default TRConfAgenda and the reader. Its
    // text follows WHERE with no space added, so it must start with one.
    MontaFiltroAgenda(TRConfAgenda(), leitor, onde, valores);
    // The empty template means this report has no total line.
    abreConsulta(r, QStringLiteral("SELECT * FROM CONTATOS WHERE") + onde, valores, "",
                 [rot, ramalFlexivel](const TXQuery& q, QList<TParteRelatorio>& itens) {
                     QString ramal;
                     const QString enc = campo(q, "ENC_PARA");
                     if (!enc.isEmpty()) {
                         try {
                             bool ok = false;
                             const uint indice = enc.toUInt(&ok);
                             // ENC_PARA must be a whole number no larger than 65535. Anything else
                             // aborts the report, with this message wrapped in one about the
                             // contact's extension.
                             if (!ok || indice > 0xFFFF)
                                 throw VekError(QStringLiteral("'%1' não é um ramal.").arg(enc));
                             ramal = ramalFlexivel ? ramalFlexivel(quint16(indice)) : QString();
                         } catch (const VekError& e) {
                             throw VekError(QStringLiteral("Erro ao mostrar o ramal do contato.\r\nErro: ") + e.message());
                         }
                     }
                     QStringList linhas{
                         campo(q, "NOME"),
                         QStringLiteral("Código : %1\tNome : %2\tEmpresa : %3")
                             .arg(campo(q, "CODIGO"), campo(q, "NOME"), campo(q, "EMPRESA")),
                         rotulado(rot[3], campo(q, "DESC_CONTATO")) + QStringLiteral("\tCargo : ") + campo(q, "CARGO"),
                         QStringLiteral("Endereço: ") + campo(q, "ENDERECO"),
                         QStringLiteral("Cidade : %1\tEstado : %2\tCEP : %3\tPaís : %4")
                             .arg(campo(q, "CIDADE"), campo(q, "ESTADO"), campo(q, "CEP"), campo(q, "PAIS")),
                         QStringLiteral("E-mail : %1\tHome page : %2").arg(campo(q, "EMAIL"), campo(q, "PAG_WEB")),
                         QStringLiteral("\tOperadora :\tDDD :\tTelefone :")};
                     const char* const rotulos[] = {"Principal :", "Comercial :", "Fax :", "Celular :", "Residencial :"};
                     const char* const ordem[] = {"PRINCIPAL", "COMERCIAL", "FAX", "CELULAR", "RESIDENCIAL"};
                     // One tab-separated line for each phone in this fixed order, giving operator,
                     // area code and number beneath the header line above.
                     for (int i = 0; i < 5; ++i) {
                         const QByteArray s(ordem[i]);
                         linhas << QStringList{QLatin1String(rotulos[i]), campo(q, ("OPE_" + s).constData()),
                                               campo(q, ("DDD_" + s).constData()), campo(q, ("TEL_" + s).constData())}
                                       .join(QLatin1Char('\t'));
                     }
                     linhas << QStringLiteral("Obs. :  ") + campo(q, "OBS")
                            << QStringLiteral("Tipo : %1\t%2").arg(
                                   textoCodigo(campo(q, "ENC_TIPO"),
                                               {QStringLiteral("Atendimento padrão"), QStringLiteral("Encaminha p/ Usuário"),
                                                QStringLiteral("Encaminha p/ Ramal")}),
                                   ramal)
                            << QStringLiteral("Pessoa: %1\tCNPJ/CPF: %2")
                                   .arg(textoCodigo(campo(q, "TIPO_PESSOA"),
                                                    {QStringLiteral("Física"), QStringLiteral("Jurídica")}),
                                        campo(q, "CNPJ"));
                     itens << TParteRelatorio{TParteRelatorio::Ficha, linhas};
                 });
    return r;
}

TRelatorio RelContAtendimento(qint32 contato, const TLeitorAgenda& leitor, const TRotulosCampos& rot)
{
    using namespace relcontatos;
    TRelatorio r = lista("Relatório de Atendimento", {}, TExportacoes::Nenhuma);
    const QString sql = QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE COD_CONTATO = :contato"
                                       " ORDER BY DATA DESC, HORA DESC, CODIGO DESC");
    r.AbreFonte = [contato, leitor, rot, sql]() -> std::unique_ptr<TFonteRelatorio> {
        // The record is read when the output opens, so each output shows the current data. When
        // LeFichaContato gives nothing, the report has no items.
        const std::optional<TFichaContato> ficha = LeFichaContato(contato, leitor);
        if (!ficha)
            return std::make_unique<TFonteLista>(QList<TParteRelatorio>{});
        // The header is built once and repeated at the top of every attendance's Ficha.
        const QString cabecalho = QStringLiteral("Código : %1\tNome : %2\t")
                                      .arg(QString::number(ficha->Codigo()), ficha->Texto("NOME"))
                                  + rotulado(rot[3], ficha->Texto("DESC_CONTATO"));
        return std::make_unique<TFonteConsulta>(
            sql, QVariantMap{{QStringLiteral(":contato"), contato}},
            [cabecalho, rot](const TXQuery& q, QList<TParteRelatorio>& itens) {
                itens << TParteRelatorio{
                    TParteRelatorio::Ficha,
                    {cabecalho,
                     QStringLiteral("Código : %1\tAssunto : %2\tData : %3\tHorário : %4")
                         .arg(campo(q, "CODIGO"), campo(q, "TITULO"), dataCampo(q), horaCampo(q)),
                     QStringList{rotulado(rot[4], campo(q, "ATENDEDOR")), rotulado(rot[0], campo(q, "CAMPO1")),
                                 rotulado(rot[1], campo(q, "CAMPO2")), rotulado(rot[2], campo(q, "CAMPO3"))}
                         .join(QLatin1Char('\t')),
                     QStringLiteral("Descrição : ") + campo(q, "DESCRICAO")}};
            },
            nullptr);
    };
    return r;
}
