/*
 * Keeps the RECADOS messages in a process-wide list of owned TRecado objects, and reads, saves and
 * deletes their rows. CarregaRecados fills the list from the table. SalvaRecado and ApagaRecado
 * change a row and then call AtualizaRecado, which drops the cached entry and reads it again, so
 * the list follows each write. Who may see a message is decided twice with one rule: as SQL text
 * by FiltroRecados and in memory by RecadoVisivel, so the two must change together. The message
 * text is read only by LeRecado and is never kept in the list.
 */
#include "records/contacts/Recados.h"

#include "core/db/Esquema.h"
#include "core/db/NovoCodigo.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"

#include <QDateTime>
#include <QList>
#include <algorithm>

void TRecado::LeRegistro(const TXQuery& q)
{
    // Null columns read as 0 (inteiro) or false (logico). Only the user columns keep null apart
    // from a real value, as nullopt, because 0 is a valid user code.
    auto inteiro = [&](const char* c) { return q.field(QString::fromLatin1(c)).isNull() ? 0 : q.field(QString::fromLatin1(c)).asInteger(); };
    auto usuario = [&](const char* c) -> std::optional<qint32> {
        if (q.field(QString::fromLatin1(c)).isNull())
            return std::nullopt;
        return q.field(QString::fromLatin1(c)).asInteger();
    };
    auto logico = [&](const char* c) { return !q.field(QString::fromLatin1(c)).isNull() && q.field(QString::fromLatin1(c)).asBoolean(); };
    CODIGO = inteiro("CODIGO");
    // The integer is narrowed to 8 bits, so a stored 256 would read back as 0.
    TIPO = quint8(inteiro("TIPO"));
    ASSUNTO = q.field(QStringLiteral("ASSUNTO")).asString();
    DE = usuario("DE");
    PARA = usuario("PARA");
    TODOS = logico("TODOS");
    DATA = q.field(QStringLiteral("DATA")).asDate();
    HORA = q.field(QStringLiteral("HORA")).asTime();
    LIDO = logico("LIDO");
    LEMBRETE = logico("LEMBRETE");
}

TRecado* TListaRecados::PegaRecado(int posicao) const
{
    // Out-of-range positions, negative ones included, answer nullptr instead of failing.
    return posicao >= 0 && posicao < Count() ? recados_[size_t(posicao)].get() : nullptr;
}

TRecado* TListaRecados::AdicionaRecado(std::unique_ptr<TRecado> recado)
{
    for (const auto& r : recados_)
        if (r.get() == recado.get())
            return r.get();
    recados_.push_back(std::move(recado));
    return recados_.back().get();
}

void TListaRecados::RemoveRecado(TRecado* recado)
{
    // Matches by address, so only the very object got from PegaRecado or LocalizaRecado is erased
    // and destroyed. Any pointer to it kept elsewhere dangles afterwards. A null or foreign
    // pointer leaves the list unchanged.
    std::erase_if(recados_, [&](const auto& r) { return r.get() == recado; });
}

TRecado* TListaRecados::LocalizaRecado(qint32 codigo) const
{
    // Linear scan in list order; if a code appeared twice, the first entry would win.
    for (const auto& r : recados_)
        if (r->CODIGO == codigo)
            return r.get();
    return nullptr;
}

void AtualizaTabelaRecados()
{
    // TEXTO exists only in the table; TRecado has no field for it.
    TAtualizaEsquema e(QStringLiteral("RECADOS"));
    e.criaTabela(QStringLiteral("RECADOS"),
                 QStringLiteral("CODIGO INTEGER PRIMARY KEY, TIPO SMALLINT, ASSUNTO VARCHAR(64), DE INTEGER,"
                                " PARA INTEGER, TODOS BOOLEAN, DATA DATE, HORA TIME, LIDO BOOLEAN, LEMBRETE BOOLEAN,"
                                " TEXTO TEXT"));
    e.conclui();
}

TListaRecados& ListaRecados()
{
    // Function-local static: built on the first call and shared by every caller afterwards.
    static TListaRecados lista;
    return lista;
}

bool CarregaRecados()
{
    return guard(QStringLiteral("Erro ao carrega tabela de Recados.\r\nErro: "), [] {
        TListaRecados nova;
        // ORDER BY CODIGO makes a fresh load come out in code order. Later rereads append at the
        // end, so the list does not keep that order.
        TXQuery q(QStringLiteral("SELECT * FROM RECADOS ORDER BY CODIGO"));
        q.open();
        // Rows are gathered in a local vector, and the global list is cleared only after the whole
        // result has been read. A query that throws therefore leaves the previous list in place.
        std::vector<std::unique_ptr<TRecado>> lidos;
        for (; !q.eof(); q.next()) {
            auto r = std::make_unique<TRecado>();
            r->LeRegistro(q);
            lidos.push_back(std::move(r));
        }
        TListaRecados& lista = ListaRecados();
        lista.Limpa();
        for (auto& r : lidos)
            lista.AdicionaRecado(std::move(r));
    });
}

bool AtualizaRecado(TListaRecados& lista, qint32 codigo, bool removido)
{
    return guard(QStringLiteral("Erro ao atualizar Recado.\r\nErro: "), [&] {
        // Removing first means a deleted row, or one that no longer exists, simply drops out. A
        // row read again is appended at the end, not put back in its old position.
        if (TRecado* r = lista.LocalizaRecado(codigo))
            lista.RemoveRecado(r);
        if (removido)
            return;
        TXQuery q(QStringLiteral("SELECT * FROM RECADOS WHERE CODIGO = :codigo"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.open();
        if (q.eof())
            return;
        auto r = std::make_unique<TRecado>();
        r->LeRegistro(q);
        lista.AdicionaRecado(std::move(r));
    });
}

TLeitorRecados LeitorRecadosAtual()
{
    TLeitorRecados l;
    if (UsuarioAtual && UsuarioAtual->Codigo != CodigoUsuarioPadrao)
        l.Usuario = UsuarioAtual->Codigo;
    return l;
}

QString FiltroRecados(const TLeitorRecados& leitor, QVariantMap& valores)
{
    // With no reader, only messages to all and unsigned ones pass, the same as RecadoVisivel with
    // an empty Usuario.
    if (!leitor.Usuario)
        return QStringLiteral("(TODOS = TRUE) OR (DE IS NULL)");
    // The same user code is bound under two names, one for each placeholder. The caller must pass
    // Valores to the query that uses the returned text.
    valores.insert(QStringLiteral(":leitor_de"), *leitor.Usuario);
    valores.insert(QStringLiteral(":leitor_para"), *leitor.Usuario);
    return QStringLiteral("(TODOS = TRUE) OR (DE = :leitor_de) OR (PARA = :leitor_para) OR (DE IS NULL)");
}

bool RecadoVisivel(const TRecado& r, const TLeitorRecados& leitor)
{
    if (r.TODOS || !r.DE)
        return true;
    // A signed message that is not to all is visible only to its author or addressee. With no
    // reader the optional is empty, and the message is hidden.
    return leitor.Usuario && (r.DE == *leitor.Usuario || r.PARA == *leitor.Usuario);
}

std::optional<qint32> NavegaRecado(const TListaRecados& lista, const TLeitorRecados& leitor, qint32 atual, int passo)
{
    QList<qint32> codigos;
    for (int i = 0; i < lista.Count(); ++i)
        if (const TRecado* r = lista.PegaRecado(i); RecadoVisivel(*r, leitor))
            codigos << r->CODIGO;
    if (codigos.isEmpty())
        return std::nullopt;
    // List order follows load and reload order rather than codes, so the visible codes are sorted
    // here.
    std::sort(codigos.begin(), codigos.end());
    const qsizetype i = codigos.indexOf(atual);
    // Example with visible codes [3, 7, 9]: atual 7 with passo 1 gives 9; atual 9 with passo 1 is
    // clamped and stays 9; atual 5 (not visible) with passo -1 gives 3; passo 2 gives 9 from
    // anywhere; passo 0 keeps a visible atual.
    if (passo <= -2 || (i < 0 && passo < 2))
        return codigos.first();
    if (passo >= 2)
        return codigos.last();
    return codigos[qBound(qsizetype(0), i + passo, codigos.size() - 1)];
}

bool UsuarioPodeAlterarRecado(const TRecado& r, const TLeitorRecados& leitor)
{
    // Being the addressee never grants the right to change a message; only authorship or an
    // unsigned message does.
    if (!leitor.Usuario)
        return !r.DE;
    return !r.DE || r.DE == *leitor.Usuario;
}

TDadosRecado RecadoPadrao(const TLeitorRecados& leitor, const QDateTime& agora)
{
    TDadosRecado d;
    d.Recado.DATA = agora.date();
    // Milliseconds are dropped, keeping only hours, minutes and seconds.
    d.Recado.HORA = QTime(agora.time().hour(), agora.time().minute(), agora.time().second());
    if (leitor.Usuario)
        d.Recado.DE = *leitor.Usuario;
    else
        d.Recado.TODOS = true;
    return d;
}

QStringList CamposFaltandoRecado(const TDadosRecado& d, const TLeitorRecados& leitor)
{
    QStringList faltam;
    const TRecado& r = d.Recado;
    if (r.ASSUNTO.trimmed().isEmpty())
        faltam << QStringLiteral("Assunto");
    // Date and time only count for a reminder.
    if (r.TIPO != 0) {
        if (!r.DATA.isValid())
            faltam << QStringLiteral("Data");
        if (!r.HORA.isValid())
            faltam << QStringLiteral("Hora");
    }
    if (leitor.Usuario) {
        if (!r.DE)
            faltam << QStringLiteral("De");
        if (!r.PARA && !r.TODOS)
            faltam << QStringLiteral("Para");
    }
    return faltam;
}

namespace {
QVariant Opcional(const std::optional<qint32>& v)
{
    // An empty optional becomes a null QVariant of type Int, so the column receives SQL NULL
    // rather than 0.
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}
}

qint32 SalvaRecado(TDadosRecado& d)
{
    TRecado& r = d.Recado;
    Transaction t;
    // CODIGO 0 marks an unsaved message. Its new code is taken inside the transaction, before the
    // INSERT.
    const bool novo = r.CODIGO == 0;
    if (novo)
        r.CODIGO = NovoCodigo(QStringLiteral("RECADOS"));
    TXQuery q(novo ? QStringLiteral("INSERT INTO RECADOS (CODIGO, TIPO, ASSUNTO, DE, PARA, TODOS, DATA, HORA, LIDO,"
                                    " LEMBRETE, TEXTO) VALUES (:codigo, :tipo, :assunto, :de, :para, :todos, :data,"
                                    " :hora, :lido, :lembrete, :texto)")
                   : QStringLiteral("UPDATE RECADOS SET TIPO = :tipo, ASSUNTO = :assunto, DE = :de, PARA = :para,"
                                    " TODOS = :todos, DATA = :data, HORA = :hora, LIDO = :lido, LEMBRETE = :lembrete,"
                                    " TEXTO = :texto WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), r.CODIGO)
        .bind(QStringLiteral("tipo"), int(r.TIPO))
        .bind(QStringLiteral("assunto"), r.ASSUNTO.left(64))
        .bind(QStringLiteral("de"), Opcional(r.DE))
        .bind(QStringLiteral("para"), r.TODOS ? Opcional(std::nullopt) : Opcional(r.PARA))
        .bind(QStringLiteral("todos"), r.TODOS)
        .bind(QStringLiteral("data"), r.DATA)
        .bind(QStringLiteral("hora"), r.HORA)
        .bind(QStringLiteral("lido"), r.LIDO)
        .bind(QStringLiteral("lembrete"), r.LEMBRETE)
        .bind(QStringLiteral("texto"), d.TEXTO);
    q.exec();
    // An UPDATE that touched no row means no row has that code any more. Throwing here skips the
    // commit.
    if (!novo && q.rowsAffected() == 0)
        throw VekError(QStringLiteral("O recado %1 não existe mais.").arg(r.CODIGO));
    t.commit();
    if (r.TODOS)
        r.PARA.reset();
    // The list is refreshed only after the commit, so it reflects the stored row.
    AtualizaRecado(ListaRecados(), r.CODIGO, false);
    return r.CODIGO;
}

std::optional<TDadosRecado> LeRecado(qint32 codigo)
{
    TXQuery q(QStringLiteral("SELECT * FROM RECADOS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    TDadosRecado d;
    d.Recado.LeRegistro(q);
    // TEXTO is read here alone, since LeRegistro skips it.
    d.TEXTO = q.field(QStringLiteral("TEXTO")).asString();
    return d;
}

void ApagaRecado(qint32 codigo)
{
    // No guard here: database errors reach the caller. The list entry is dropped only after the
    // DELETE has run.
    TXQuery q(QStringLiteral("DELETE FROM RECADOS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.exec();
    AtualizaRecado(ListaRecados(), codigo, true);
}

bool ApagaRecadosUsuario(qint32 usuario)
{
    return guard(QStringLiteral("Erro ao apagar o recados do usuario.\r\nErro: "), [&] {
        // Deletes only rows the user wrote. The global list is not changed here, so it keeps those
        // messages until it is reloaded.
        TXQuery q(QStringLiteral("DELETE FROM RECADOS WHERE DE = :usuario"));
        q.bind(QStringLiteral("usuario"), usuario);
        q.exec();
    });
}

bool AlteraUsuarioRecados(qint32 antigo, qint32 novo)
{
    return guard(QStringLiteral("Erro ao alterar o autor dos recados do usuario.\r\nErro: "), [&] {
        // Only the table is changed. Entries already in the global list keep the old author until
        // the list is reloaded.
        TXQuery q(QStringLiteral("UPDATE RECADOS SET DE = :novo WHERE DE = :antigo"));
        q.bind(QStringLiteral("novo"), novo).bind(QStringLiteral("antigo"), antigo);
        q.exec();
    });
}
