/*
 * Holds the contact editor's record and its checks. TFichaContato keeps the CONTATOS columns as a
 * name-to-value map, plus CodigoOriginal, the code the row was stored under; a negative value
 * makes GravaFichaContato insert. LeFichaContato fills the record and hides private contacts the
 * reader may not see. VerificaSalvarContato runs the code, required-field, duplicate and type
 * checks, which can change CODIGO, CodigoOriginal or USUARIO_DONO. GravaFichaContato then writes
 * under CodigoOriginal and refreshes the contact list. Smaller helpers cover visibility, phone
 * splitting, web and mail addresses, and the forwarding extension.
 */
#include "records/contacts/FichaContato.h"

#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/state/Vek.h"
#include "core/users/Permissoes.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"

#include <QRegularExpression>

QString TFichaContato::Texto(const char* coluna) const
{
    // A missing column gives empty text, and values are trimmed, so a code of " 12 " still parses.
    return Colunas.value(QString::fromLatin1(coluna)).toString().trimmed();
}

qint32 TFichaContato::Codigo() const
{
    bool ok = false;
    // A code that is not a number gives -1. GravaFichaContato refuses -1, and
    // VerificaCodigoRepetido skips it.
    const qint32 c = Texto("CODIGO").toInt(&ok);
    return ok ? c : -1;
}

bool TFichaContato::Particular() const
{
    return Colunas.value(QStringLiteral("TIPO_CONTATO")).toBool();
}

qint32 TFichaContato::Dono() const
{
    const QVariant v = Colunas.value(QStringLiteral("USUARIO_DONO"));
    // A NULL or missing owner column counts as no owner, -1.
    return v.isNull() || !v.isValid() ? -1 : v.toInt();
}

const QStringList& ColunasFichaContato()
{
    // This list limits the columns: LeFichaContato drops any others, and GravaFichaContato writes
    // only these, in this order.
    static const QStringList colunas = QStringLiteral(
        "CODIGO NOME DDD_PRINCIPAL TEL_PRINCIPAL OPE_PRINCIPAL EMPRESA CARGO ENDERECO CIDADE ESTADO CEP PAIS"
        " OPE_FAX DDD_FAX TEL_FAX OPE_COMERCIAL DDD_COMERCIAL TEL_COMERCIAL OPE_CELULAR DDD_CELULAR TEL_CELULAR"
        " OPE_RESIDENCIAL DDD_RESIDENCIAL TEL_RESIDENCIAL EMAIL PAG_WEB OBS TIPO_CONTATO DESC_CONTATO USUARIO_DONO"
        " ENC_TIPO ENC_PARA TIPO_PESSOA CNPJ TEM_FOTO BMP PLACA RAMAL_ACESSO").split(QLatin1Char(' '));
    return colunas;
}

TLeitorAgenda LeitorAgendaAtual()
{
    TLeitorAgenda l;
    // With no user logged on, the reader stays not logged, with code -1 and no private right, so
    // only shared contacts are visible.
    if (!UsuarioAtual)
        return l;
    l.Logado = true;
    l.Codigo = UsuarioAtual->Codigo;
    l.Particulares = VerificaPermissao(DireitoContatosParticulares, AcaoAbrir, UsuarioAtual);
    return l;
}

bool ContatoVisivel(bool particular, qint32 dono, const TLeitorAgenda& leitor)
{
    // A shared contact is visible to everyone. A private one is visible only to a logged-on reader
    // who is its owner and also holds the private-contacts right; owner 5 read by user 5 without
    // the right stays hidden.
    return !particular || (leitor.Logado && leitor.Particulares && dono == leitor.Codigo);
}

TNumeroDividido DivideNumeroExterno(const QString& numero)
{
    // "1133334444" splits into area code "11" and phone "33334444". Two characters or fewer go
    // whole into the phone, with an empty area code.
    if (numero.size() > 2)
        return {numero.left(2), numero.mid(2)};
    return {QString(), numero};
}

TFichaContato NovaFichaContato(const TListaContatos& lista, const QString& numeroExterno)
{
    TFichaContato f;
    f.Colunas.insert(QStringLiteral("TIPO_CONTATO"), false);
    // The code is proposed from the contact list. The save checks it again against the table
    // inside its transaction.
    f.Colunas.insert(QStringLiteral("CODIGO"), lista.NovoCodigo());
    f.Colunas.insert(QStringLiteral("ENC_PARA"), 65535);
    f.Colunas.insert(QStringLiteral("ENC_TIPO"), 0);
    f.Colunas.insert(QStringLiteral("TIPO_PESSOA"), 0);
    f.Colunas.insert(QStringLiteral("TEM_FOTO"), false);
    if (!numeroExterno.isEmpty()) {
        const TNumeroDividido d = DivideNumeroExterno(numeroExterno);
        f.Colunas.insert(QStringLiteral("DDD_PRINCIPAL"), d.DDD);
        f.Colunas.insert(QStringLiteral("TEL_PRINCIPAL"), d.Telefone);
    }
    return f;
}

namespace {

bool Pergunta(const QString& texto, MsgButton padrao = MsgButton::Yes)
{
    // Only Yes answers true; any other answer counts as no.
    return Mensagens().askDefault(texto, MsgKind::Warning, MsgButton::Yes | MsgButton::No, padrao) == MsgButton::Yes;
}

void VerificaDados(TFichaContato& f, const TListaContatos& lista, const TLeitorAgenda& leitor)
{
    // The code check runs first because it can replace CODIGO or set CodigoOriginal, and the
    // duplicate tests below compare against both.
    VerificaCodigoRepetido(f, lista, leitor);
    // A missing area code only informs the user; the save continues.
    if (f.Texto("DDD_PRINCIPAL").isEmpty())
        Mensagens().inform(QStringLiteral(
            "Para a identificação de um contato através de bina é necessário o preenchimento do campo DDD!"));
    if (f.Texto("NOME").isEmpty())
        throw VekError(QStringLiteral("É obrigatório informar um nome para o contato."));
    if (f.Texto("TEL_PRINCIPAL").isEmpty())
        throw VekError(QStringLiteral("É obrigatório informar um Telefone principal para o contato."));
    if (f.Texto("CODIGO").isEmpty())
        throw VekError(QStringLiteral("É obrigatório informar um código para o contato."));
    // The contact being edited is no duplicate of itself, under its new code either.
    const qint32 codigo = f.Codigo();
    // A match counts as another contact only when its code is neither the new code nor the
    // original one, so renumbering the edited contact does not flag the contact itself.
    auto outro = [&](const TContato* c) { return c && c->CODIGO != codigo && c->CODIGO != f.CodigoOriginal; };
    const TContato* porNome = lista.LocalizaNome(f.Texto("NOME"));
    if (outro(porNome)) {
        if (!Pergunta(QStringLiteral("Já existe um contato cadastrado com este nome.\r\n"
                                     "Se essa alteração for uma atualização clique em sim.")))
            throw VekError(QStringLiteral("Operação cancelada, verifique o nome do cadastro."));
        // Once a duplicate name is accepted, the phone-number check is skipped.
        return;
    }
    const TContato* porFone = lista.LocalizaTelefone(f.Texto("TEL_PRINCIPAL"), true, -1);
    if (outro(porFone)
        && !Pergunta(QStringLiteral("Já existe um contato cadastrado com este telefone principal.\r\n"
                                    "Se essa alteração for uma atualização clique em sim.")))
        throw VekError(QStringLiteral("Operação cancelada, verifique o telefone principal do cadastro."));
}

void VerificaTipo(TFichaContato& f, const TLeitorAgenda& leitor)
{
    // A shared contact needs only the right to create common records, and USUARIO_DONO is left as
    // it was.
    if (!f.Particular()) {
        if (!VerificaPermissao(DireitoRegistrosComuns, AcaoCriar))
            throw VekError(QStringLiteral("Esse usuário não pode criar um contato coletivo.\r\n"
                                          "Defina essa contato como particular para salva-lo."));
        return;
    }
    if (!leitor.Logado || !VerificaPermissao(DireitoContatosParticulares, AcaoCriar))
        throw VekError(QStringLiteral("Esse usuário não pode criar um contato particular.\r\n"
                                      "Defina essa contato como coletivo para salva-lo."));
    // A private contact takes the saving reader as its owner, replacing any earlier owner.
    f.Colunas.insert(QStringLiteral("USUARIO_DONO"), leitor.Codigo);
}

} // namespace

void VerificaCodigoRepetido(TFichaContato& f, const TListaContatos& lista, const TLeitorAgenda& leitor)
{
    const qint32 codigo = f.Codigo();
    // Nothing to check when the code did not parse or still equals the stored one.
    if (codigo < 0 || codigo == f.CodigoOriginal)
        return;
    const TContato* dono = lista.LocalizaContato(codigo);
    if (!dono)
        return;
    const TContato* porNome = lista.LocalizaNome(f.Texto("NOME"));
    const TContato* porFone = lista.LocalizaTelefone(f.Texto("DDD_PRINCIPAL") + f.Texto("TEL_PRINCIPAL"), true, -1);
    // If the code's current holder is the contact this record matches by name or by area code plus
    // phone, it is taken as the same contact and no question is asked.
    if (dono == porNome || dono == porFone)
        return;
    // The question is asked only when the reader can see the holder, and its default is No. Yes
    // turns the save into an update of that row. No, or a holder the reader cannot see, replaces
    // the typed code with a fresh one.
    if (ContatoVisivel(dono->TIPO_CONTATO, dono->USUARIO_DONO, leitor)
        && Pergunta(QStringLiteral("Já existe um contato cadastrado com este código.\r\n"
                                   "Se essa alteração for uma atualização clique em sim."),
                    MsgButton::No)) {
        // An update of the contact holding the code: the save writes over it.
        f.CodigoOriginal = codigo;
        return;
    }
    f.Colunas.insert(QStringLiteral("CODIGO"), lista.NovoCodigo());
    Mensagens().inform(QStringLiteral("O código foi incrementado automaticamente."));
}

void VerificaSalvarContato(TFichaContato& f, const TListaContatos& lista, const TLeitorAgenda& leitor)
{
    // Each stage rewraps its error with its own prefix, so the caller sees one VekError whichever
    // stage failed.
    try {
        VerificaDados(f, lista, leitor);
    } catch (const VekError& e) {
        throw VekError(QStringLiteral("Erro ao salvar o contato.\r\n") + e.message());
    }
    try {
        VerificaTipo(f, leitor);
    } catch (const VekError& e) {
        throw VekError(QStringLiteral("Erro ao verificar se contato pode ser coletivo.\r\nErro: ") + e.message());
    }
}

std::optional<TFichaContato> LeFichaContato(qint32 codigo, const TLeitorAgenda& leitor)
{
    TXQuery q(QStringLiteral("SELECT * FROM CONTATOS WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    TFichaContato f;
    for (int i = 0; i < q.fieldCount(); ++i) {
        // Column names are upper-cased before matching the list of record columns.
        const QString nome = q.fieldName(i).toUpper();
        if (ColunasFichaContato().contains(nome))
            f.Colunas.insert(nome, q.field(i).value());
    }
    f.CodigoOriginal = codigo;
    // A contact this reader may not see is answered as nullopt, just like a code with no row.
    if (!ContatoVisivel(f.Particular(), f.Dono(), leitor))
        return std::nullopt;
    return f;
}

void GravaFichaContato(TFichaContato& f)
{
    const qint32 codigo = f.Codigo();
    if (codigo < 0)
        throw VekError(QStringLiteral("É obrigatório informar um código para o contato."));
    QStringList nomes;
    // Only columns present in the map are written. On an update, the absent columns keep their
    // stored values.
    for (const QString& c : ColunasFichaContato())
        if (f.Colunas.contains(c))
            nomes << c;
    Transaction t;
    if (f.CodigoOriginal < 0) {
        TXQuery existe(QStringLiteral("SELECT CODIGO FROM CONTATOS WHERE CODIGO = :codigo"));
        existe.bind(QStringLiteral("codigo"), codigo);
        existe.open();
        // The check runs inside the transaction, and a taken code throws instead of writing.
        if (!existe.eof())
            throw VekError(QStringLiteral("O código %1 já pertence a outro contato.").arg(codigo));
        QStringList marcas;
        for (const QString& c : std::as_const(nomes))
            marcas << QLatin1Char(':') + c;
        // A map holding only CODIGO and NOME gives "INSERT INTO CONTATOS (CODIGO,NOME) VALUES
        // (:CODIGO,:NOME)".
        TXQuery q(QStringLiteral("INSERT INTO CONTATOS (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')));
        for (const QString& c : std::as_const(nomes))
            q.bind(c, f.Colunas.value(c));
        q.exec();
    } else {
        QStringList sets;
        for (const QString& c : std::as_const(nomes))
            sets << c + QStringLiteral(" = :") + c;
        // The WHERE clause uses the original code, so the same statement can also change CODIGO
        // itself.
        TXQuery q(QStringLiteral("UPDATE CONTATOS SET %1 WHERE CODIGO = :original").arg(sets.join(u',')));
        for (const QString& c : std::as_const(nomes))
            q.bind(c, f.Colunas.value(c));
        q.bind(QStringLiteral("original"), f.CodigoOriginal);
        q.exec();
        if (q.rowsAffected() == 0)
            throw VekError(QStringLiteral("O contato %1 não existe mais.").arg(f.CodigoOriginal));
        // When the code changed, the contact's attendances are moved to the new code in the same
        // transaction.
        if (codigo != f.CodigoOriginal) {
            TXQuery a(QStringLiteral("UPDATE ATENDIMENTOS SET COD_CONTATO = :novo WHERE COD_CONTATO = :antigo"));
            a.bind(QStringLiteral("novo"), codigo).bind(QStringLiteral("antigo"), f.CodigoOriginal);
            a.exec();
        }
    }
    t.commit();
    // After the commit, the old code is refreshed too when the contact was renumbered, then the
    // new one.
    if (f.CodigoOriginal >= 0 && f.CodigoOriginal != codigo)
        ListaContatos().AtualizaContato(f.CodigoOriginal);
    // From here on, a second save of the same record updates instead of inserting.
    f.CodigoOriginal = codigo;
    ListaContatos().AtualizaContato(codigo);
}

void ApagaFichaContato(qint32 codigo)
{
    Transaction t;
    // The attendances and the photo row are deleted before the contact, and all three deletes
    // commit together.
    TXQuery a(QStringLiteral("DELETE FROM ATENDIMENTOS WHERE COD_CONTATO = :codigo"));
    a.bind(QStringLiteral("codigo"), codigo);
    a.exec();
    TXQuery f(QStringLiteral("DELETE FROM FOTOSAGE WHERE CODIGO = :codigo"));
    f.bind(QStringLiteral("codigo"), codigo);
    f.exec();
    TXQuery c(QStringLiteral("DELETE FROM CONTATOS WHERE CODIGO = :codigo"));
    c.bind(QStringLiteral("codigo"), codigo);
    c.exec();
    t.commit();
    ListaContatos().AtualizaContato(codigo);
}

QList<qint32> CodigosContatosVisiveis(const TLeitorAgenda& leitor)
{
    // Uses a default-built filter, so the codes are whatever MontaFiltroAgenda selects for this
    // reader, in its NOME,EMPRESA order.
    TRConfAgenda vazio;
    QString onde;
    QVariantMap valores;
    MontaFiltroAgenda(vazio, leitor, onde, valores);
    TXQuery q(QStringLiteral("SELECT CODIGO,NOME,EMPRESA FROM CONTATOS WHERE") + onde);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    QList<qint32> codigos;
    for (q.open(); !q.eof(); q.next())
        codigos << q.field(0).asInteger();
    return codigos;
}

const QStringList& EstadosContato()
{
    static const QStringList estados = QStringLiteral(
        "AC AL AM AP BA CE DF ES GO MA MS MT MG PA PB PE PI PR RJ RN RO RR RS SC SP SE TO").split(QLatin1Char(' '));
    return estados;
}

QUrl EnderecoPaginaContato(const QString& pagina)
{
    const QString t = pagina.trimmed();
    if (t.isEmpty())
        return {};
    QUrl url(t.contains(QStringLiteral("://")) ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != u"http" && esquema != u"https") || url.host().isEmpty())
        return {};
    return url;
}

QUrl EnderecoEmailContato(const QString& email)
{
    const QString t = email.trimmed();
    static const QRegularExpression endereco(QStringLiteral("^[^@\\s?&#/:]+@[^@\\s?&#/:]+$"));
    if (!endereco.match(t).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(t);
    return url;
}

quint16 RamalEncaminhamentoUsuario()
{
    // The logged-on user's extension comes first. Otherwise Vek->Ramal is used when it lies
    // between 0 and 65535; if not, RamalNenhum.
    if (UsuarioAtual)
        return UsuarioAtual->Ramal;
    return Vek && Vek->Ramal >= 0 && Vek->Ramal <= 0xFFFF ? quint16(Vek->Ramal) : quint16(RamalNenhum);
}

quint16 RamalEncaminhamento(int tipo, quint16 digitado)
{
    // Type 1 is the user's extension, type 2 is the typed one, and any other type means none.
    switch (tipo) {
    case 1:
        return RamalEncaminhamentoUsuario();
    case 2:
        return digitado;
    default:
        return RamalNenhum;
    }
}
