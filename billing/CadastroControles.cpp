/*
 * Maps a rule editor's inputs onto TControle and stores the rule in CONTROLES. The period choice
 * is held as three flags, with "De" meaning that none is set. Typed scope texts become
 * sentinel-coded fields: 65535 for no extension or password and 255 for no trunk. CelulaControle
 * formats the grid cells. GravaControle builds its INSERT or UPDATE from the single
 * ColunasControle list and binds every field through vinculaControle.
 */
#include "billing/CadastroControles.h"
#include "billing/FiltroTarifacao.h"
#include "billing/ListaControles.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"

PeriodoControle PeriodoDoControle(const TControle& c)
{
    // The flags are tested daily, then weekly, then monthly, so if more than one is set the first
    // of these wins.
    if (c.DIARIO)
        return PeriodoDiario;
    if (c.SEMANAL)
        return PeriodoSemanal;
    if (c.MENSAL)
        return PeriodoMensal;
    return PeriodoDe;
}

void DefinePeriodoControle(TControle& c, PeriodoControle periodo)
{
    c.DIARIO = periodo == PeriodoDiario;
    c.SEMANAL = periodo == PeriodoSemanal;
    c.MENSAL = periodo == PeriodoMensal;
    // Only "De" keeps the explicit date range. Any other choice clears both dates so that stale
    // dates are not stored.
    if (periodo != PeriodoDe) {
        c.DATA_INI = QDate();
        c.DATA_FIM = QDate();
    }
}

void AplicaEscopoDigitado(TControle& c, const TEscopoDigitado& e, const TNumeracaoControle& n)
{
    const QString ramal = e.Ramal.trimmed();
    if (ramal.isEmpty()) {
        c.RAMAL = 65535;
    } else {
        // With no RamalFisico callback the index counts as unknown (0xFFFF). A known index must
        // still pass RamalValido, or 65535 is stored instead.
        const quint16 indice = n.RamalFisico ? n.RamalFisico(ramal) : quint16(0xFFFF);
        c.RAMAL = indice != 0xFFFF && n.RamalValido && n.RamalValido(indice) ? indice : quint16(65535);
    }
    bool ok = false;
    const QString linha = e.Linha.trimmed();
    if (linha.isEmpty()) {
        c.TRONCO = 255;
    } else {
        // When the text is not a number, ok is false and TRONCO keeps its old value. For example,
        // "3" stores trunk 2, while "0" or "300" stores 255.
        const int l = linha.toInt(&ok);
        // Lines are numbered from 1; 0 or past 255 is no line.
        if (ok)
            c.TRONCO = l >= 1 && l <= 255 ? quint8(l - 1) : quint8(255);
    }
    const QString senha = e.Senha.trimmed();
    if (senha.isEmpty()) {
        c.SENHA = 65535;
    } else {
        // toInt resets ok on each call, so reusing it is fine. A negative code or one of 65535 or
        // more stores 65535: "70000" gives 65535.
        const int s = senha.toInt(&ok);
        if (ok)
            c.SENHA = s >= 0 && s < 65535 ? quint16(s) : quint16(65535);
    }
}

namespace CelulaControle {

QString RamalUsuario(const TControle& c, const std::function<QString(quint16)>& nomeRamal)
{
    if (c.TODOS)
        return QStringLiteral("Todos");
    // An index of 744 or more, or a missing nomeRamal, gives an empty cell.
    return c.RAMAL < 744 && nomeRamal ? nomeRamal(c.RAMAL) : QString();
}

QString Linha(const TControle& c)
{
    if (c.TODOS)
        return QStringLiteral("Todas");
    return CelulaTarifacao::Linha(c.TRONCO);
}

QString Ligacao(const TControle& c, const std::function<QString(int)>& nomeCategoria)
{
    if (c.TODAS)
        return QStringLiteral("Todas");
    return c.CATEGORIA >= 0 && nomeCategoria ? nomeCategoria(c.CATEGORIA) : QString();
}

QString Custo(const TControle& c)
{
    // The per-call cost takes precedence over the monthly cost. When both are zero the cell is
    // empty.
    const double v = c.CUSTO_LIGACAO != 0 ? c.CUSTO_LIGACAO : c.CUSTO_MENSAL;
    return v != 0 ? CelulaTarifacao::Moeda(v) : QString();
}

QString Duracao(const TControle& c)
{
    // Same precedence for durations: the per-call limit when HoraDefinida accepts it, otherwise
    // the monthly limit.
    const QTime t = TControle::HoraDefinida(c.DUR_LIGACAO) ? c.DUR_LIGACAO : c.DUR_MENSAL;
    return TControle::HoraDefinida(t) ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace CelulaControle

namespace {

QVariant dataOuNulo(const QDate& d)
{
    // An invalid date is bound as a typed null QVariant, so the column receives NULL.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant horaOuNulo(const QTime& t)
{
    return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QTime));
}

void vinculaControle(TXQuery& q, const TControle& c)
{
    // Texts are cut to the column widths (60 for the description, 25 for the number). A negative
    // department or category is bound as NULL.
    q.bind(QStringLiteral("codigo"), c.CODIGO).bind(QStringLiteral("descricao"), c.DESCRICAO.left(60));
    q.bind(QStringLiteral("ramal"), int(c.RAMAL)).bind(QStringLiteral("tronco"), int(c.TRONCO));
    q.bind(QStringLiteral("senha"), int(c.SENHA));
    q.bind(QStringLiteral("departamento"),
           c.DEPARTAMENTO >= 0 ? QVariant(c.DEPARTAMENTO) : QVariant(QMetaType(QMetaType::Int)));
    q.bind(QStringLiteral("todos"), c.TODOS);
    q.bind(QStringLiteral("categoria"), c.CATEGORIA >= 0 ? QVariant(c.CATEGORIA) : QVariant(QMetaType(QMetaType::Int)));
    q.bind(QStringLiteral("operadora"), int(c.OPERADORA)).bind(QStringLiteral("ddd"), int(c.DDD));
    q.bind(QStringLiteral("numero"), c.NUMERO.left(25)).bind(QStringLiteral("todas"), c.TODAS);
    q.bind(QStringLiteral("data_ini"), dataOuNulo(c.DATA_INI)).bind(QStringLiteral("data_fim"), dataOuNulo(c.DATA_FIM));
    q.bind(QStringLiteral("diario"), c.DIARIO).bind(QStringLiteral("semanal"), c.SEMANAL);
    q.bind(QStringLiteral("mensal"), c.MENSAL).bind(QStringLiteral("seg_sexta"), c.SEG_SEXTA);
    q.bind(QStringLiteral("sabado"), c.SABADO).bind(QStringLiteral("domingo"), c.DOMINGO);
    q.bind(QStringLiteral("hora_ini"), horaOuNulo(c.HORA_INI)).bind(QStringLiteral("hora_fim"), horaOuNulo(c.HORA_FIM));
    q.bind(QStringLiteral("dur_ligacao"), horaOuNulo(c.DUR_LIGACAO));
    q.bind(QStringLiteral("dur_mensal"), horaOuNulo(c.DUR_MENSAL));
    q.bind(QStringLiteral("custo_ligacao"), c.CUSTO_LIGACAO).bind(QStringLiteral("custo_mensal"), c.CUSTO_MENSAL);
    q.bind(QStringLiteral("quantidade"), c.QUANTIDADE).bind(QStringLiteral("recebidas"), c.RECEBIDAS);
    q.bind(QStringLiteral("internas"), c.INTERNAS).bind(QStringLiteral("liberar"), c.LIBERAR);
    q.bind(QStringLiteral("bloquear"), c.BLOQUEAR).bind(QStringLiteral("desativado"), c.DESATIVADO);
}

// Every column except CODIGO. GravaControle turns each name into a lowercase placeholder, and each
// of those placeholders must be bound in vinculaControle.
const char* const ColunasControle[] = {
    "DESCRICAO", "RAMAL", "TRONCO", "SENHA", "DEPARTAMENTO", "TODOS", "CATEGORIA", "OPERADORA", "DDD", "NUMERO",
    "TODAS", "DATA_INI", "DATA_FIM", "DIARIO", "SEMANAL", "MENSAL", "SEG_SEXTA", "SABADO", "DOMINGO", "HORA_INI",
    "HORA_FIM", "DUR_LIGACAO", "DUR_MENSAL", "CUSTO_LIGACAO", "CUSTO_MENSAL", "QUANTIDADE", "RECEBIDAS", "INTERNAS",
    "LIBERAR", "BLOQUEAR", "DESATIVADO",
};

} // namespace

void GravaControle(TControle& c)
{
    QStringList nomes, valores, pares;
    for (const char* col : ColunasControle) {
        const QString nome = QLatin1String(col);
        nomes << nome;
        valores << QLatin1Char(':') + nome.toLower();
        pares << nome + QStringLiteral(" = :") + nome.toLower();
    }
    Transaction t;
    // The function works on a copy, so c receives its new code only after the commit has
    // succeeded.
    TControle gravado = c;
    // A negative CODIGO marks a new rule. Its code is taken inside transaction t, from the running
    // list or, when there is none, from a temporary TListaControles.
    const bool novo = c.CODIGO < 0;
    if (novo)
        gravado.CODIGO = ListaControles ? ListaControles->NovoCodigo() : TListaControles().NovoCodigo();
    TXQuery q(novo ? QStringLiteral("INSERT INTO CONTROLES (CODIGO, %1) VALUES (:codigo, %2)")
                         .arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))
                   : QStringLiteral("UPDATE CONTROLES SET %1 WHERE CODIGO = :codigo").arg(pares.join(QStringLiteral(", "))));
    vinculaControle(q, gravado);
    q.exec();
    t.commit();
    c.CODIGO = gravado.CODIGO;
    c.CalculaPrioridade();
}

void ApagaControle(qint32 codigo)
{
    // Runs without a transaction. A code that does not exist deletes nothing.
    TXQuery q(QStringLiteral("DELETE FROM CONTROLES WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.exec();
}
