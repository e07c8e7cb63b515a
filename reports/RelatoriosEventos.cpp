/*
 * Builds the event reports: the SQL condition and order from a filter and the user's rights, the
 * event list, the chart of counts by kind, and the per-tag access statistics. leEvento reads a row
 * of EVENTOS into a TEventoRelatorio, and the text helpers (RamalRelEvento, AutorizadoRelEvento,
 * NumeroRelEvento, AptoRelTag) turn it into printed columns. The event list streams its query
 * through TFonteConsulta, with a shared counter for the closing total. The tag report uses its own
 * source, which reads all tags first and then runs one query per printed row. RelEventos and
 * GraficoEventos take the Condicao, Ordem and Valores that MontaSQLRelEventos returns.
 */
#include "reports/RelatoriosEventos.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "programming/NumeracaoPabx.h"
#include "records/events/Evento.h"
#include "records/events/FiltroEventos.h"
#include "records/events/NomesEventos.h"
#include "reports/FonteConsulta.h"
#include "reports/RelatoriosChamadas.h"
#include <QMap>

namespace {

// Gives the column's text trimmed, or an empty string when it is NULL.
QString campoEvento(const TXQuery& q, const char* nome)
{
    const TXField f = q.field(QLatin1String(nome));
    return f.isNull() ? QString() : f.asString().trimmed();
}

TEventoRelatorio leEvento(const TXQuery& q)
{
    TEventoRelatorio e;
    // The mask keeps the kind number and drops the high bit, as GraficoEventos does, so 136 reads
    // as kind 8.
    e.Tipo = q.field(QStringLiteral("TIPO")).asInteger() & 127;
    e.Ramal = campoEvento(q, "RAMAL");
    e.RamalA = campoEvento(q, "RAMALA");
    e.Numero = campoEvento(q, "NUMERO");
    e.RamalLog = campoEvento(q, "RAMAL_LOG");
    e.RamalALog = campoEvento(q, "RAMALA_LOG");
    // A NULL tag reads as 0, which tagTexto then prints as empty.
    e.Rfid = q.field(QStringLiteral("RFID")).isNull() ? 0 : q.field(QStringLiteral("RFID")).asInteger();
    return e;
}

QString tagTexto(qint32 rfid)
{
    return rfid == 0 ? QString() : QString::number(rfid);
}

QString dataEvento(const TXQuery& q)
{
    const QDate d = q.field(QStringLiteral("DATA")).asDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString horaEvento(const TXQuery& q)
{
    const QTime h = q.field(QStringLiteral("HORA")).asTime();
    return h.isValid() ? h.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// Without Vek this is false, so both access types count as not numeric.
bool acessoNumerico()
{
    return Vek && (Vek->TipoAcessoQuatro() || Vek->TipoAcessoDoisOuTres());
}

// EVENTOS columns shared by the event list and the tag report's latest-access query, so leEvento,
// dataEvento and horaEvento find the same fields in both.
const QString ColunasRelEventos =
    QStringLiteral("SELECT TIPO,RAMAL,RAMALA,NUMERO,DATA,HORA,RAMAL_LOG,RAMALA_LOG,RFID FROM EVENTOS");

// The layout the two list reports share: title, columns, RTF list exports and the reports' logo.
TRelatorio listaEventos(const char* titulo, QList<TColunaRelatorio> colunas)
{
    TRelatorio r;
    r.Layout.Titulo = QString::fromUtf8(titulo);
    r.Layout.Colunas = std::move(colunas);
    r.Layout.Exportacoes = TExportacoes::ListasRtf;
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    return r;
}

// The tags, read whole first (one short row each): a second statement on
// the connection while the first still streams would cut the first short.
// Each tag's latest access is read as its row is printed.
class TFonteTags : public TFonteRelatorio {
public:
    // quatro_ is fixed when the source is built. Tags come only from type-3 rows with a nonzero
    // RFID, most accesses first, and ties go by tag number.
    TFonteTags() : quatro_(Vek && Vek->TipoAcessoQuatro())
    {
        TXQuery q(QStringLiteral("SELECT COUNT(RFID) AS TOTAL,RFID FROM EVENTOS WHERE RFID <> 0 AND TIPO = 3"
                                 " GROUP BY RFID ORDER BY TOTAL DESC, RFID"));
        for (q.open(); !q.eof(); q.next())
            tags_ << std::pair{q.field(QStringLiteral("RFID")).asInteger(), q.field(QStringLiteral("TOTAL")).asLargeInt()};
    }
    bool Proximo(TParteRelatorio& Item) override
    {
        // i_ runs past the tags once to give the summary. With 3 tags, calls 0 to 2 give details,
        // call 3 gives the total and moves i_ to 4, and the next call ends the report.
        if (i_ > tags_.size())
            return false;
        if (i_ == tags_.size()) {
            ++i_;
            // The count is padded to two digits, so 3 tags print "Total: 03 Tags".
            Item = {TParteRelatorio::Resumo, {QStringLiteral("Total: %1 Tags").arg(tags_.size(), 2, 10, QLatin1Char('0'))}};
            return true;
        }
        const auto [rfid, total] = tags_[i_++];
        // The newest type-3 event of this tag supplies the extension, apartment, number, date and
        // time of the row.
        TXQuery u(ColunasRelEventos + QStringLiteral(" WHERE RFID = :rfid AND TIPO = 3 ORDER BY DATA DESC,HORA DESC"));
        u.bind(QStringLiteral("rfid"), rfid);
        u.open();
        QStringList textos{QString::number(rfid)};
        // With no such row, the tag number and total still print, with five blank cells between
        // them, so the row keeps all seven columns.
        if (u.eof()) {
            textos << QString() << QString() << QString() << QString() << QString();
        } else {
            const TEventoRelatorio e = leEvento(u);
            textos << RamalRelEvento(e) << AptoRelTag(e, quatro_) << NumeroRelEvento(e) << dataEvento(u) << horaEvento(u);
        }
        textos << QString::number(total);
        Item = {TParteRelatorio::Detalhe, textos};
        return true;
    }

private:
    bool quatro_;
    QList<std::pair<qint32, qint64>> tags_;
    qsizetype i_ = 0;
};

} // namespace

// A reader without access to every extension has the filter forced to their own extension, with
// the tag cleared. An extension of 0xFFFF means they have none, and NegaAcao is called.
TSqlRelEventos MontaSQLRelEventos(const TRConfEventos& Filtro, const TContextoRelEventos& Contexto)
{
    TRConfEventos f = Filtro;
    if (!Contexto.TodosRamais) {
        if (Contexto.RamalUsuario == 0xFFFF)
            NegaAcao();
        f.ExibirSomenteRamal = true;
        f.ExibirRamal = Contexto.RamalUsuario;
        f.ExibirTag = 0;
    }
    TSqlRelEventos r;
    MontaFiltroEventos(f, Contexto.Hoje, r.Condicao, r.Valores);
    // The order follows only OrdemCrescente; the date decides first, then the time.
    r.Ordem = f.OrdemCrescente ? QStringLiteral(" ORDER BY DATA ASC,HORA ASC") : QStringLiteral(" ORDER BY DATA DESC,HORA DESC");
    return r;
}

// Clears the extension and tag filter, then reads the text. Empty text means no restriction. A
// name RamalFisico maps must pass RamalValido. Any other text must be a positive integer and
// becomes a tag. On false the filter stays cleared, as for "-5".
bool AplicaRamalTagRelatorio(TRConfEventos& Filtro, const QString& Texto,
                             const std::function<quint16(const QString&)>& RamalFisico,
                             const std::function<bool(quint16)>& RamalValido)
{
    Filtro.ExibirSomenteRamal = false;
    Filtro.ExibirRamal = 0xFFFF;
    Filtro.ExibirTag = 0;
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return true;
    const quint16 i = RamalFisico(t);
    if (i != 0xFFFF) {
        if (!RamalValido(i))
            return false;
        Filtro.ExibirRamal = i;
        Filtro.ExibirSomenteRamal = true;
        return true;
    }
    bool ok = false;
    const qint32 tag = t.toInt(&ok);
    if (!ok || tag <= 0)
        return false;
    Filtro.ExibirTag = tag;
    Filtro.ExibirSomenteRamal = true;
    return true;
}

// A logical extension goes through RamalFisico, otherwise the stored number is used. Type 8 prints
// as a lock, so n = 2 gives "Fechadura02". When no name is found, the logical text is printed.
QString RamalRelEvento(const TEventoRelatorio& e)
{
    if (e.Ramal.isEmpty())
        return {};
    const quint16 n = !e.RamalLog.isEmpty() ? RamalFisico(e.RamalLog) : quint16(e.Ramal.toInt());
    if (e.Tipo == 8)
        return QStringLiteral("Fechadura0") + QString::number(n);
    const QString t = NomeRamalEvento(n, QString(), QString());
    return t.isEmpty() ? e.RamalLog : t;
}

// Under numeric access the logical authorizer number is used as it stands. Otherwise it replaces
// the stored number only when RamalFisico maps it. Type 8 names the interface, and only other
// types fall back to the logical text.
QString AutorizadoRelEvento(const TEventoRelatorio& e, bool AcessoNumerico)
{
    if (e.RamalA.isEmpty())
        return {};
    quint16 a = quint16(e.RamalA.toInt());
    if (!e.RamalALog.isEmpty()) {
        if (AcessoNumerico) {
            a = quint16(e.RamalALog.toInt());
        } else {
            const quint16 f = RamalFisico(e.RamalALog);
            if (f != 0xFFFF)
                a = f;
        }
    }
    const QString t = NomeRamalEvento(a, e.Tipo == 8 ? QStringLiteral("Interface") : QString(), tagTexto(e.Rfid));
    return t.isEmpty() && e.Tipo != 8 ? e.RamalALog : t;
}

QString NumeroRelEvento(const TEventoRelatorio& e)
{
    // Kinds 5 to 8 print a state text for the number; the others name the number as a dialled one.
    if (e.Tipo >= 5 && e.Tipo <= 8)
        return TextoEstadoEvento(e.Tipo, e.Numero);
    return NomeRamalEvento(0xFFFF, e.Numero, QString());
}

QString AptoRelTag(const TEventoRelatorio& e, bool AcessoQuatro)
{
    // There is no empty check here, so an empty RamalA converts to 0. With access four the logical
    // number is used as it stands; otherwise it always goes through RamalFisico.
    quint16 a = quint16(e.RamalA.toInt());
    if (!e.RamalALog.isEmpty())
        a = AcessoQuatro ? quint16(e.RamalALog.toInt()) : RamalFisico(e.RamalALog);
    return NomeRamalEvento(a, e.Tipo == 8 ? QStringLiteral("Interface") : QString(), tagTexto(e.Rfid));
}

TRelatorio RelEventos(const TSqlRelEventos& Consulta)
{
    TRelatorio r = listaEventos("Relatório de Eventos",
                                {{QStringLiteral("Tipo"), 14, Qt::AlignLeft},
                                 {QStringLiteral("No Ramal"), 20, Qt::AlignLeft},
                                 {QStringLiteral("Autorizado por"), 20, Qt::AlignLeft},
                                 {QStringLiteral("Número/Código"), 20, Qt::AlignLeft},
                                 {QStringLiteral("Data"), 10, Qt::AlignLeft},
                                 {QStringLiteral("Hora"), 8, Qt::AlignLeft}});
    // The SQL and its values are copied into the opener, so the report can still open after
    // Consulta is gone.
    const QString sql = ColunasRelEventos + Consulta.Condicao + Consulta.Ordem;
    const QVariantMap valores = Consulta.Valores;
    r.AbreFonte = [sql, valores]() -> std::unique_ptr<TFonteRelatorio> {
        // The counter is created on each open, so a reopened report counts from zero. The row and
        // summary callbacks share it.
        auto linhas = std::make_shared<qint64>(0);
        // Numeric access is read when the report opens, not when it is built.
        const bool numerico = acessoNumerico();
        return std::make_unique<TFonteConsulta>(
            sql, valores,
            [linhas, numerico](const TXQuery& q, QList<TParteRelatorio>& itens) {
                ++*linhas;
                const TEventoRelatorio e = leEvento(q);
                itens << TParteRelatorio{TParteRelatorio::Detalhe,
                                        {NomeTipoEvento(e.Tipo), RamalRelEvento(e), AutorizadoRelEvento(e, numerico),
                                         NumeroRelEvento(e), dataEvento(q), horaEvento(q)}};
            },
            [linhas](QList<TParteRelatorio>& itens) {
                itens << TParteRelatorio{TParteRelatorio::Resumo,
                                        {QStringLiteral("Total: %1 Eventos").arg(*linhas, 2, 10, QLatin1Char('0'))}};
            });
    };
    return r;
}

TGrafico GraficoEventos(const TSqlRelEventos& Consulta)
{
    // Kinds by their number (the high bit only marks how the event came).
    QMap<int, qint64> porTipo;
    // The condition gets the same bound values as the list. GROUP BY on the raw TIPO gives a
    // separate row for each high-bit variant, and the mask folds them into one count.
    TXQuery q(QStringLiteral("SELECT COUNT(TIPO),TIPO FROM EVENTOS ") + Consulta.Condicao + QStringLiteral(" GROUP BY TIPO"));
    for (auto it = Consulta.Valores.cbegin(); it != Consulta.Valores.cend(); ++it)
        q.bind(it.key(), it.value());
    for (q.open(); !q.eof(); q.next())
        porTipo[q.field(1).asInteger() & 127] += q.field(0).asLargeInt();
    TGrafico g;
    // The map keeps points in ascending kind order, and a kind without a name is labelled by its
    // number.
    for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it) {
        const QString nome = NomeTipoEvento(it.key());
        g.Pontos << TPontoGrafico{nome.isEmpty() ? QString::number(it.key()) : nome, double(it.value()), {}};
    }
    return g;
}

TRelatorio RelGraficoEventos(const TGrafico& Grafico)
{
    return RelatorioGrafico(QStringLiteral("Gráfico Comparativo de Eventos"), Grafico, TExportacoes::Nenhuma);
}

TRelatorio RelEstatisticaTags()
{
    TRelatorio r = listaEventos("Relatório de Acessos por TAG",
                                {{QStringLiteral("TAG"), 10, Qt::AlignRight},
                                 {QStringLiteral("No Ramal"), 16, Qt::AlignLeft},
                                 {QStringLiteral("Apto/Tag/Usuário"), 20, Qt::AlignLeft},
                                 {QStringLiteral("Número/Código"), 16, Qt::AlignLeft},
                                 {QStringLiteral("Último Acesso"), 11, Qt::AlignLeft},
                                 {QStringLiteral("Hora"), 8, Qt::AlignLeft},
                                 {QStringLiteral("Total"), 7, Qt::AlignRight}});
    // Each open builds a new source, so the tags and their counts are read again.
    r.AbreFonte = []() -> std::unique_ptr<TFonteRelatorio> { return std::make_unique<TFonteTags>(); };
    return r;
}
