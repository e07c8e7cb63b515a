/*
 * Builds the time-sheet reports over PONTOS, for one user or for every user. relatorioPontos fills
 * the layout and a source factory; each time the source opens, a fresh TGrupoPonto is shared by
 * the open and close helpers and by the row and end callbacks of TFonteConsulta. Rows arrive
 * ordered by user and date. A group opens at the first row and, for every user, whenever
 * COD_USUARIO changes; each group is closed by fechamentoPonto's totals and signature block.
 */
#include "reports/RelatoriosPonto.h"
#include "core/users/ListaUsuarios.h"
#include "records/timeclock/FiltroPontos.h"
#include "reports/FonteConsulta.h"
#include "reports/RelatoriosChamadas.h"
#include <memory>
#include <vector>

namespace {

QString dataPonto(const QDate& d)
{
    // An invalid date prints empty, so a group without any valid date shows "Periodo:  à ".
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString nomeUsuarioPonto(qint32 codigo)
{
    // With no user list, or no user of that code, the name is the code itself: code 42 prints
    // "42".
    const TUsuario* u = ListaUsuarios ? ListaUsuarios->LocalizaCodigo(codigo) : nullptr;
    return u ? u->Nome : QString::number(codigo);
}

// The one-user sheet abbreviates the two flags' captions. Thirteen columns
// of times fit the portrait page in a smaller type.
QList<TColunaRelatorio> colunasPonto(bool abreviadas)
{
    // Two date columns, six time columns, then the two flags and three durations: thirteen in all,
    // in the order linhaPonto fills them.
    QList<TColunaRelatorio> c{{QStringLiteral("Data"), 11}, {QStringLiteral("Semana"), 10}};
    for (const char* s : {"Entrada1", "Saída1", "Entrada2", "Saída2", "Extra1", "Extra2"})
        c << TColunaRelatorio{QString::fromUtf8(s), 11};
    c << TColunaRelatorio{abreviadas ? QStringLiteral("Adiant.") : QStringLiteral("Adiantado"), 12}
      << TColunaRelatorio{abreviadas ? QStringLiteral("Atrasad.") : QStringLiteral("Atrasado"), 11}
      << TColunaRelatorio{QStringLiteral("Credito"), 10} << TColunaRelatorio{QStringLiteral("Debito"), 10}
      << TColunaRelatorio{QStringLiteral("Total"), 10};
    return c;
}

QStringList linhaPonto(const TPonto& p)
{
    QStringList t{dataPonto(p.DATA), NomeDiaSemana(p.Dia())};
    // Each time in Slots takes one column between Semana and the flags, so the row lines up with
    // colunasPonto only while Slots holds six times.
    for (const QTime& h : p.Slots)
        t << TextoHoraPonto(h);
    t << TextoFlagPonto(p.ADIANTADO) << TextoFlagPonto(p.ATRASADO) << TextoSegundosPonto(p.CREDITO)
      << TextoSegundosPonto(p.DEBITO) << TextoSegundosPonto(p.TOTAL_DIA);
    return t;
}

// The days of one user as they are read, for the closing block.
struct TGrupoPonto {
    bool aberto = false;
    qint32 usuario = 0;
    std::vector<TPonto> dias;
    QDate menor, maior;

    void adiciona(const TPonto& p)
    {
        // Every row counts in dias, but only valid dates move the period bounds: rows dated 05/03
        // and 02/03 give menor 02/03 and maior 05/03.
        dias.push_back(p);
        if (p.DATA.isValid()) {
            if (!menor.isValid() || p.DATA < menor)
                menor = p.DATA;
            if (!maior.isValid() || p.DATA > maior)
                maior = p.DATA;
        }
    }
};

// The one-user sheet nets the days' own credit and debit; the report of every
// user compares each user's days with the schedule.
QStringList fechamentoPonto(const TGrupoPonto& g, const QDate& hoje, bool umUsuario)
{
    const TTotaisPonto t = umUsuario ? TotaisFolhaPonto(g.dias) : TotaisPonto(g.dias);
    return {QStringLiteral("Total dias: %1 dias").arg(g.dias.size()),
            QStringLiteral("Periodo: %1 à %2").arg(dataPonto(g.menor), dataPonto(g.maior)),
            QStringLiteral("Total creditos: %1 horas").arg(FormataHorasPonto(t.Credito)),
            QStringLiteral("Total debitos: %1 horas").arg(FormataHorasPonto(t.Debito)),
            QStringLiteral("Total serviço: %1 horas").arg(FormataHorasPonto(t.Total)),
            QStringLiteral("Data: ") + dataPonto(hoje),
            QString(),
            QStringLiteral("Confirmo as informações acima."),
            QString(),
            QString(),
            QStringLiteral("___________________________________"),
            QStringLiteral("Assinatura")};
}

// Both sheets: the one-user sheet is one group opened by its first row (or by
// the filter's user when it has no day) and closed by the summary; the report
// of every user opens a group at each user and closes it with a group footer.
TRelatorio relatorioPontos(TRConfPontos filtro, const QDate& hoje, bool umUsuario)
{
    TRelatorio r;
    r.Layout.Titulo = QStringLiteral("Relatório de Pontos");
    r.Layout.Colunas = colunasPonto(umUsuario);
    r.Layout.TamanhoFonte = 7;
    r.Layout.Exportacoes = umUsuario ? TExportacoes::ListasRtf : TExportacoes::Listas;
    r.Layout.ArquivoLogo = ArquivoLogoRelatorios();
    // The filter is a copy, so clearing the user widens only this report's query; -1 also keeps
    // the end callback from opening an empty group.
    if (!umUsuario)
        filtro.Usuario = -1;
    const TFiltroPontos w = MontaFiltroPontos(filtro, hoje);
    // Ordering by COD_USUARIO first keeps each user's days together, which the row callback's
    // change-of-user test relies on; CODIGO orders rows of the same date.
    const QString sql = QStringLiteral("SELECT * FROM PONTOS WHERE") + w.Texto
                        + (umUsuario ? QStringLiteral(" ORDER BY DATA, CODIGO")
                                     : QStringLiteral(" ORDER BY COD_USUARIO, DATA, CODIGO"));
    const QVariantMap valores = w.Valores;
    const qint32 usuarioFiltro = filtro.Usuario;
    // Each opening of the source reruns the same captured query, and the group made inside it
    // starts empty each time.
    r.AbreFonte = [sql, valores, hoje, umUsuario, usuarioFiltro]() -> std::unique_ptr<TFonteRelatorio> {
        auto g = std::make_shared<TGrupoPonto>();
        const auto abre = [g, umUsuario](qint32 usuario, QList<TParteRelatorio>& itens) {
            *g = TGrupoPonto();
            g->aberto = true;
            g->usuario = usuario;
            const QString codigo = QString::number(usuario), nome = nomeUsuarioPonto(usuario);
            itens << TParteRelatorio{TParteRelatorio::CabecalhoGrupo,
                                    {umUsuario ? QStringLiteral("Código: %1    Nome: %2").arg(codigo, nome)
                                               : QStringLiteral("Nome: %1    Código: %2").arg(nome, codigo)}};
        };
        const auto fecha = [g, hoje, umUsuario](QList<TParteRelatorio>& itens) {
            // Closing twice, or with nothing opened, adds nothing, so a report of every user with
            // no rows ends without a footer.
            if (!g->aberto)
                return;
            itens << TParteRelatorio{umUsuario ? TParteRelatorio::Resumo : TParteRelatorio::RodapeGrupo,
                                    fechamentoPonto(*g, hoje, umUsuario)};
            g->aberto = false;
        };
        return std::make_unique<TFonteConsulta>(
            sql, valores,
            [g, abre, fecha, umUsuario](const TXQuery& q, QList<TParteRelatorio>& itens) {
                const TPonto p = LePonto(q);
                // In the one-user sheet only the first row opens the group; in the other, a row of
                // user 7 after user 5 writes 5's footer before 7's header.
                if (!g->aberto || (!umUsuario && p.COD_USUARIO != g->usuario)) {
                    fecha(itens);
                    abre(p.COD_USUARIO, itens);
                }
                g->adiciona(p);
                itens << TParteRelatorio{TParteRelatorio::Detalhe, linhaPonto(p)};
            },
            [g, abre, fecha, umUsuario, usuarioFiltro](QList<TParteRelatorio>& itens) {
                // A sheet without days still says whose it is and is signed.
                if (umUsuario && !g->aberto && usuarioFiltro != -1)
                    abre(usuarioFiltro, itens);
                // Closes the last group, whose footer no change of user has written.
                fecha(itens);
            });
    };
    return r;
}

} // namespace

TRelatorio RelPontosUsuario(const TRConfPontos& Filtro, const QDate& Hoje)
{
    return relatorioPontos(Filtro, Hoje, true);
}

TRelatorio RelPontosUsuarios(const TRConfPontos& Filtro, const QDate& Hoje)
{
    return relatorioPontos(Filtro, Hoje, false);
}
