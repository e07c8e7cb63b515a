// A web session and a login being checked belong to the user who logged on,
// not to a code: deleting the user in the users window, or at another station
// sharing the database, ends them, and the next new user, given the same
// code, never inherits them. A user the table, locked elsewhere, cannot give
// now is nobody. On both database engines.
#include "BancoTeste.h"
#include "Espera.h"
#include "TravaEmOutraSessao.h"
#include "core/db/Esquema.h"
#include "core/state/Vek.h"
#include "core/users/CadastroUsuarios.h"
#include "core/db/XQuery.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Logon.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/Messages.h"
#include "web/DespachoWeb.h"
#include "web/TelasWeb.h"
#include "web/VerificadorSenhasWeb.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace {

const QString Outra = QStringLiteral("OUTRA");

class SessaoUsuarioApagado : public BancoParam {
protected:
    void SetUp() override
    {
        BancoParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mensagens.emplace();
        usuarios.emplace();
        vek.emplace(pastaIni.filePath(QStringLiteral("Vek.ini")));
        AtualizaTabelasBanco();
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        CarregaUsuarios();
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
        for (const TTelaWeb& t : TelasServidorWeb())
            despacho.Registra(t.Nome, t.Direitos, [](TRequisicaoWeb& r) { r.Resposta = "SERVIDA\r\n" + r.Resposta; });
        cadastro.Abre();
        ASSERT_EQ(cria(QStringLiteral("Ana"), QStringLiteral("ana"), CategoriaAdministrador), 0);
        ASSERT_EQ(cria(QStringLiteral("Beto"), QStringLiteral("beto"), 3), 1);
        ASSERT_EQ(cria(QStringLiteral("Cris"), QStringLiteral("cris"), 4), 2);
    }
    void TearDown() override
    {
        cadastro.Fecha();
        vek.reset();
        usuarios.reset();
        mensagens.reset();
        if (QSqlDatabase::contains(Outra))
            FechaBanco(Outra);
        BancoParam::TearDown();
    }

    // A user as the users window creates one; answers its code.
    int cria(const QString& nome, const QString& login, quint8 categoria)
    {
        EXPECT_TRUE(cadastro.Novo());
        TUsuario& u = cadastro.Edicao();
        u.Nome = nome;
        u.Login = login;
        u.Categoria = categoria;
        u.Tipo = 1;
        cadastro.DefineSenha(QStringLiteral("senha1"));
        cadastro.Salva();
        return cadastro.Registro().Codigo;
    }
    // Deleted in the users window, its question answered Yes.
    void apaga(int codigo)
    {
        ASSERT_TRUE(cadastro.VaiPara(codigo));
        mensagens->answer(MsgButton::Yes);
        ASSERT_TRUE(cadastro.Apaga());
    }
    // Another station on the same database, or another program, writing
    // USUARIOS over its own connection. An empty stamp writes none.
    void outraApaga(int codigo)
    {
        abreOutra();
        TXQuery q(QStringLiteral("DELETE FROM USUARIOS WHERE CODIGO = :codigo"), Outra);
        q.bind("codigo", codigo);
        q.exec();
        ASSERT_EQ(q.rowsAffected(), 1);
    }
    void outraCria(int codigo, const QString& login, quint8 categoria, const QString& selo)
    {
        abreOutra();
        TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, SELO)"
                                 " VALUES (:codigo, :nome, :categoria, 1, :login, :senha, :selo)"),
                  Outra);
        q.bind("codigo", codigo).bind("nome", login.toUpper()).bind("categoria", int(categoria)).bind("login", login);
        q.bind("senha", CriptografaSenha(QStringLiteral("senha1")));
        q.bind("selo", selo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(selo));
        q.exec();
    }
    void abreOutra()
    {
        if (!QSqlDatabase::contains(Outra))
            banco->abre(Outra);
    }
    QString seloNoBanco(int codigo)
    {
        TXQuery q(QStringLiteral("SELECT SELO FROM USUARIOS WHERE CODIGO = :codigo"));
        q.bind("codigo", codigo);
        q.open();
        return q.eof() ? QString() : q.field(0).asString().trimmed();
    }
    // How long the program's connection waits for another session's lock.
    QString limiteDeEspera() const
    {
        TXQuery q(motor() == MotorBanco::PostgreSQL ? QStringLiteral("SELECT current_setting('lock_timeout')")
                                                    : QStringLiteral("PRAGMA busy_timeout"));
        q.open();
        return q.field(0).asString();
    }
    TSaidaWeb posta(const QByteArray& corpo, const QByteArray& token = {})
    {
        return despacho.Processa({corpo, token, QStringLiteral("10.0.0.1")});
    }
    // Logs on; answers the session's token and its form token.
    std::pair<QByteArray, QByteArray> entra(const QString& login)
    {
        const QByteArray token = posta("TELA=LOGIN&ACAO=LOGIN&eSenha=senha1&eLogin=" + login.toUtf8()).NovoToken;
        EXPECT_FALSE(token.isEmpty()) << login.toStdString();
        const TSessaoWeb* s = token.isEmpty() ? nullptr : sessoes.Localiza(token);
        return {token, s ? s->Csrf : QByteArray()};
    }

    QTemporaryDir pastaIni;
    std::optional<ScriptedMessages> mensagens;
    std::optional<UsuariosScope> usuarios;
    std::optional<VekScope> vek;
    TCadastroUsuarios cadastro;
    qint64 agora = 1000000;
    TSessoesWeb sessoes{[this] { return agora; }};
    TFreioLogin freio{[this] { return agora; }};
    TModelosWeb modelos;
    TDespachoWeb despacho{sessoes, freio, modelos};
};

// Cris (Consulta, code 2) is logged on to the web; the administrator deletes
// her and creates Davi (Administrador), who gets code 2 again. Cris's cookie,
// still within its idle time, answers as nobody: no page with Davi's rights,
// no top frame with his code.
TEST_P(SessaoUsuarioApagado, OCookieDeUmUsuarioApagadoNaoPassaAoProximo)
{
    const auto [token, csrf] = entra(QStringLiteral("cris"));
    const QByteArray programacao = "TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrf;
    ASSERT_TRUE(posta(programacao, token).Pagina.contains(MsgAcaoNegada)) << "Consulta: no programming";
    ASSERT_TRUE(posta("TELA=TOP&ACAO=SALVAR", token).Pagina.contains("COD_CONTATO.value = 2\r\n"));

    apaga(2);
    ASSERT_EQ(cria(QStringLiteral("Davi"), QStringLiteral("davi"), CategoriaAdministrador), 2) << "the code is reused";

    const TSaidaWeb tela = posta(programacao, token);
    EXPECT_FALSE(tela.Pagina.contains("SERVIDA")) << tela.Pagina.toStdString();
    EXPECT_TRUE(tela.Pagina.contains(TDespachoWeb::MsgSessaoEncerrada)) << tela.Pagina.toStdString();
    EXPECT_EQ(posta("TELA=TOP&ACAO=SALVAR", token).Pagina, "window.open(\"index.htm\",\"_top\");\r\n\r\n//#SCRIPT\r\n");
    EXPECT_EQ(sessoes.Quantas(), 0) << "the session ended";

    // Davi's own login is his, with his rights.
    const auto [deDavi, csrfDavi] = entra(QStringLiteral("davi"));
    EXPECT_TRUE(posta("TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrfDavi, deDavi).Pagina.startsWith("SERVIDA"));
}

// A password answered by the worker after its user was deleted and a user of
// the same login and password took the code: the answer is refused, and the
// login that follows is the new user's.
TEST_P(SessaoUsuarioApagado, SenhaConferidaDeUmUsuarioApagadoNaoAbreSessao)
{
    TVerificadorSenhasWeb verificador;
    QObject contexto;
    std::optional<TSaidaWeb> saida;
    despacho.Processa({"TELA=LOGIN&ACAO=LOGIN&eLogin=cris&eSenha=senha1", {}, QStringLiteral("10.0.0.2")}, verificador,
                      &contexto, [&saida](TSaidaWeb s) { saida = std::move(s); });
    // The answer comes back on this thread: not before the events are served.
    apaga(2);
    ASSERT_EQ(cria(QStringLiteral("Cris"), QStringLiteral("cris"), CategoriaAdministrador), 2);
    ESPERA_QUE(saida.has_value(), 20000);
    EXPECT_TRUE(saida->NovoToken.isEmpty());
    EXPECT_TRUE(saida->Pagina.contains("Usuário/Senha incorreta.")) << saida->Pagina.toStdString();
    EXPECT_EQ(sessoes.Quantas(), 0);

    const auto [token, csrf] = entra(QStringLiteral("cris"));
    EXPECT_TRUE(posta("TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrf, token).Pagina.startsWith("SERVIDA"));
}

// Another station deletes Cris (Consulta, code 2) and creates Davi
// (Administrador) under her code. Here, with the user list as it was loaded,
// her cookie ends at its next request, her login is refused, and Davi's is
// taken with his own rights.
TEST_P(SessaoUsuarioApagado, UmUsuarioApagadoEmOutraEstacaoSaiNaProximaRequisicao)
{
    const auto [token, csrf] = entra(QStringLiteral("cris"));
    const QByteArray programacao = "TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrf;
    ASSERT_TRUE(posta(programacao, token).Pagina.contains(MsgAcaoNegada));

    outraApaga(2);
    outraCria(2, QStringLiteral("davi"), CategoriaAdministrador, NovoSeloUsuario());

    const TSaidaWeb tela = posta(programacao, token);
    EXPECT_FALSE(tela.Pagina.contains("SERVIDA")) << tela.Pagina.toStdString();
    EXPECT_TRUE(tela.Pagina.contains(TDespachoWeb::MsgSessaoEncerrada)) << tela.Pagina.toStdString();
    EXPECT_EQ(sessoes.Quantas(), 0);
    EXPECT_TRUE(posta("TELA=LOGIN&ACAO=LOGIN&eSenha=senha1&eLogin=cris").NovoToken.isEmpty());

    const auto [deDavi, csrfDavi] = entra(QStringLiteral("davi"));
    EXPECT_TRUE(posta("TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrfDavi, deDavi).Pagina.startsWith("SERVIDA"));
}

// The desktop logon the same way: the deleted user no longer logs on, the one
// created in her place does, and the code passes to nobody else.
TEST_P(SessaoUsuarioApagado, OLogonSegueOBancoEscritoPorOutraEstacao)
{
    ASSERT_TRUE(EfetuaLogonDigitado(QStringLiteral("cris"), QStringLiteral("senha1")));
    outraApaga(2);
    outraCria(2, QStringLiteral("davi"), CategoriaAdministrador, NovoSeloUsuario());

    EXPECT_FALSE(EfetuaLogonDigitado(QStringLiteral("cris"), QStringLiteral("senha1")));
    EXPECT_EQ(UsuarioAtual, nullptr) << "Cris is gone here too";
    ASSERT_TRUE(EfetuaLogonDigitado(QStringLiteral("davi"), QStringLiteral("senha1")));
    EXPECT_EQ(UsuarioAtual->Nome, QStringLiteral("DAVI"));
    EXPECT_EQ(UsuarioAtual->Categoria, CategoriaAdministrador);
}

// Another program writes rows with no stamp: Eva, who logs on to the web,
// then, in her place under her code, Fabio (Administrador). Once the list is
// loaded again her cookie is nobody's, and each row has a stamp of its own.
TEST_P(SessaoUsuarioApagado, UmaLinhaSemSeloNaoHerdaASessaoDeOutra)
{
    outraCria(3, QStringLiteral("eva"), 4, QString());
    const auto [token, csrf] = entra(QStringLiteral("eva"));
    const QString seloEva = seloNoBanco(3);
    EXPECT_FALSE(seloEva.isEmpty()) << "stamped when the list was read again";

    outraApaga(3);
    outraCria(3, QStringLiteral("fabio"), CategoriaAdministrador, QString());
    CarregaUsuarios();

    const TSaidaWeb tela = posta("TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrf, token);
    EXPECT_FALSE(tela.Pagina.contains("SERVIDA")) << tela.Pagina.toStdString();
    EXPECT_TRUE(tela.Pagina.contains(TDespachoWeb::MsgSessaoEncerrada)) << tela.Pagina.toStdString();
    const QString seloFabio = seloNoBanco(3);
    EXPECT_FALSE(seloFabio.isEmpty());
    EXPECT_NE(seloFabio, seloEva);
    ASSERT_NE(ListaUsuarios->LocalizaCodigo(3), nullptr);
    EXPECT_EQ(ListaUsuarios->LocalizaCodigo(3)->Selo, seloFabio);
}

// Another session holds USUARIOS locked (another station's upgrade, a
// maintenance by hand) and keeps it until the requests below are answered.
// On PostgreSQL a request of a logged-on user, a web login and a desktop
// logon are refused meanwhile, the user not being readable, rather than wait
// for the lock or let anybody in on the list as it was; on SQLite readers
// never wait for a writer, and they are served. Once the lock ends they are
// served, and the connection's statements wait for locks as before.
TEST_P(SessaoUsuarioApagado, TabelaTravadaEmOutraSessaoNaoSeguraARequisicao)
{
    const auto [token, csrf] = entra(QStringLiteral("ana"));
    const QByteArray programacao = "TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrf;
    ASSERT_TRUE(posta(programacao, token).Pagina.startsWith("SERVIDA"));
    const QString esperaAntes = limiteDeEspera();
    // Refused on PostgreSQL, served on SQLite.
    const bool recusa = motor() == MotorBanco::PostgreSQL;
    {
        TravaEmOutraSessao outra(banco->pasta(), banco->config(),
                                 motor() == MotorBanco::PostgreSQL ? QStringList{QStringLiteral("BEGIN"),
                                                      QStringLiteral("LOCK TABLE USUARIOS IN ACCESS EXCLUSIVE MODE")}
                                        : QStringList{QStringLiteral("BEGIN EXCLUSIVE"),
                                                      QStringLiteral("UPDATE USUARIOS SET NOME = NOME")});
        ASSERT_TRUE(outra.Travada()) << outra.Erro().toStdString();
        const TUsuario* atual = UsuarioAtual;
        const TSaidaWeb tela = posta(programacao, token);
        const QByteArray login = posta("TELA=LOGIN&ACAO=LOGIN&eSenha=senha1&eLogin=beto").NovoToken;
        bool logon = false;
        QString erroLogon;
        try {
            logon = EfetuaLogonDigitado(QStringLiteral("cris"), QStringLiteral("senha1"));
        } catch (const VekError& e) {
            erroLogon = e.message();
        }
        EXPECT_FALSE(outra.Liberada()) << "answered only once the lock ended";
        EXPECT_EQ(tela.Pagina.startsWith("SERVIDA"), !recusa) << tela.Pagina.toStdString();
        EXPECT_EQ(login.isEmpty(), recusa);
        EXPECT_EQ(logon, !recusa) << erroLogon.toStdString();
        EXPECT_EQ(erroLogon.isEmpty(), !recusa) << erroLogon.toStdString();
        if (recusa)
            EXPECT_EQ(UsuarioAtual, atual) << "nobody logged on";
    }
    EXPECT_TRUE(posta(programacao, token).Pagina.startsWith("SERVIDA"));
    EXPECT_FALSE(entra(QStringLiteral("beto")).first.isEmpty());
    EXPECT_TRUE(EfetuaLogonDigitado(QStringLiteral("cris"), QStringLiteral("senha1")));
    EXPECT_EQ(limiteDeEspera(), esperaAntes);
}

// The database closed (its server gone away and the connection not open
// again yet, a restore that could not open it again): the users cannot be
// read, and nobody is taken on the list as it was loaded, the user another
// station deleted meanwhile included. The session's requests, web logins
// (which the brake does not count) and the desktop logon are refused with
// the reason. Once it is open again all are served as the table stands: the
// deleted user is gone.
TEST_P(SessaoUsuarioApagado, ComOBancoFechadoNinguemEntraPelaListaCarregada)
{
    const auto [deAna, csrfAna] = entra(QStringLiteral("ana"));
    const auto [deCris, csrfCris] = entra(QStringLiteral("cris"));
    const QByteArray programacaoAna = "TELA=PROGRAMACOES&ACAO=ATUALIZAR&CSRF=" + csrfAna;
    const QByteArray eventosCris = "TELA=EVENTOS&ACAO=ATUALIZAR&CSRF=" + csrfCris;
    ASSERT_TRUE(posta(programacaoAna, deAna).Pagina.startsWith("SERVIDA"));
    ASSERT_TRUE(posta(eventosCris, deCris).Pagina.startsWith("SERVIDA"));
    outraApaga(2);
    FechaBanco(Outra);
    FechaBanco();

    const auto recusada = [](const TSaidaWeb& s, const QString& camada) {
        return !s.Pagina.contains("SERVIDA") && s.NovoToken.isEmpty() && s.Pagina.contains(camada)
            && s.Pagina.contains(MsgUsuariosIlegiveis);
    };
    // More logins than the brake lets fail.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        for (const auto& [token, corpo] : {std::pair{deAna, programacaoAna}, std::pair{deCris, eventosCris}}) {
            const TSaidaWeb s = posta(corpo, token);
            EXPECT_TRUE(recusada(s, QStringLiteral("Erro ao validar usuario."))) << s.Pagina.toStdString();
            const TSaidaWeb topo = posta("TELA=TOP&ACAO=SALVAR", token);
            EXPECT_TRUE(recusada(topo, QStringLiteral("Erro ao validar usuario."))) << topo.Pagina.toStdString();
        }
        for (const char* login : {"ana", "cris"}) {
            const TSaidaWeb s = posta(QByteArray("TELA=LOGIN&ACAO=LOGIN&eSenha=senha1&eLogin=") + login);
            EXPECT_TRUE(recusada(s, QStringLiteral("Erro ao efetuar login."))) << s.Pagina.toStdString();
        }
        UsuarioAtual = nullptr;
        for (const QString& login : {QStringLiteral("ana"), QStringLiteral("cris")}) {
            QString erro;
            try {
                EXPECT_FALSE(EfetuaLogonDigitado(login, QStringLiteral("senha1")));
            } catch (const VekError& e) {
                erro = e.message();
            }
            EXPECT_TRUE(erro.startsWith(MsgUsuariosIlegiveis)) << erro.toStdString();
            EXPECT_EQ(UsuarioAtual, nullptr);
        }
    }
    EXPECT_EQ(sessoes.Quantas(), 2) << "a session outlives the outage";

    banco->abre(BASEVEK);
    EXPECT_TRUE(posta(programacaoAna, deAna).Pagina.startsWith("SERVIDA"));
    const TSaidaWeb cris = posta(eventosCris, deCris);
    EXPECT_TRUE(cris.Pagina.contains(TDespachoWeb::MsgSessaoEncerrada)) << cris.Pagina.toStdString();
    EXPECT_TRUE(posta("TELA=LOGIN&ACAO=LOGIN&eSenha=senha1&eLogin=cris").Pagina.contains("Usuário/Senha incorreta."));
    EXPECT_FALSE(entra(QStringLiteral("ana")).first.isEmpty());
    EXPECT_FALSE(EfetuaLogonDigitado(QStringLiteral("cris"), QStringLiteral("senha1")));
    ASSERT_TRUE(EfetuaLogonDigitado(QStringLiteral("ana"), QStringLiteral("senha1")));
    EXPECT_EQ(UsuarioAtual->Login, QStringLiteral("ana"));
}

// The program started with the database closed: its users could not be
// read, and a web login says so rather than take the login for unknown.
TEST_P(SessaoUsuarioApagado, ComOBancoFechadoNoInicioOLoginDizPorque)
{
    FechaBanco();
    usuarios.emplace();
    try {
        IniciaUsuarios();
    } catch (const VekError&) {
        // The start goes on without its users.
    }
    const TSaidaWeb s = posta("TELA=LOGIN&ACAO=LOGIN&eSenha=senha1&eLogin=ana");
    EXPECT_TRUE(s.NovoToken.isEmpty());
    EXPECT_TRUE(s.Pagina.contains(MsgUsuariosIlegiveis)) << s.Pagina.toStdString();
    banco->abre(BASEVEK);
}

VEK_NOS_DOIS_MOTORES(SessaoUsuarioApagado);

} // namespace
