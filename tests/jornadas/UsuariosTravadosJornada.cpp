// The program on a PostgreSQL server that another station shares, whose
// users the program cannot read for a while. That station's upgrade holds
// USUARIOS locked for a long while; meanwhile a browser's request of a
// logged-on user comes in, and a call is answered and hung up at the PBX,
// which goes on with its calls whatever the program does. The request is
// refused without waiting for the lock (nobody is let in on a guess), is
// served once the lock is over, and the call is one row with the PBX's start
// and length. Or the server goes away just after that station deleted a user:
// nobody is let in until it answers again, and then without a restart. Or
// the server is away when the program starts: nobody has a right until the
// program opens its database by itself, and then the logon is asked.
#include "BancoTeste.h"
#include "DadosTarifacao.h"
#include "EncaminhadorTcp.h"
#include "Jornada.h"
#include "PbxsimNaPty.h"
#include "PortaTcpLivre.h"
#include "SimuladorPabx.h"
#include "TravaEmOutraSessao.h"

#include "calls/ListaChamadas.h"
#include "core/app/Fechamento.h"
#include "core/app/ui/FrmVEK.h"
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/FormComunicacao.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Logon.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "core/users/ui/FrmLogon.h"
#include "programming/ui/FrmProgramacoes.h"
#include "web/EscapaWeb.h"
#include "platform/Clock.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "calls/Chamadas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The PBX on a thread of its own, so that its calls go on while the
// program's thread is held.
class PabxNumaThread {
public:
    PabxNumaThread() : contexto_(std::make_unique<QObject>())
    {
        contexto_->moveToThread(&thread_);
        thread_.start();
        executa([this] { pbx_ = std::make_unique<PbxsimNaPty>(); });
    }
    ~PabxNumaThread()
    {
        executa([this] { pbx_.reset(); });
        thread_.quit();
        thread_.wait();
    }
    QString Caminho()
    {
        QString c;
        executa([&] { c = pbx_->Pty().Caminho(); });
        return c;
    }
    void Comando(const QString& Linha)
    {
        executa([&] { pbx_->Executa(Linha); });
    }
    // Tickets handed out so far; none while the PBX still keeps one.
    std::optional<quint64> Entregues()
    {
        std::optional<quint64> n;
        executa([&] {
            if (pbx_->Sim().BilhetesGuardados.empty())
                n = pbx_->Sim().BilhetesEntregues;
        });
        return n;
    }

private:
    template <class F>
    void executa(F f)
    {
        QMetaObject::invokeMethod(contexto_.get(), std::move(f), Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    std::unique_ptr<QObject> contexto_;
    std::unique_ptr<PbxsimNaPty> pbx_;
};

class UsuariosTravados : public Jornada {
protected:
    void TearDown() override
    {
        Encerra();
        pabx_.reset();
        ponte_.reset();
        Jornada::TearDown();
        banco_.reset();
    }

    // The test server's database, as the program will find it: the tables,
    // and Usuarios (code, name, login, password).
    void preparaServidor(const std::vector<std::tuple<int, QString, QString, QString>>& Usuarios)
    {
        banco_ = std::make_unique<BancoDeTeste>(MotorBanco::PostgreSQL);
        if (banco_->motivo.startsWith(u"skip:"))
            GTEST_SKIP() << banco_->motivo.mid(5).toStdString();
        ASSERT_TRUE(banco_->ativo()) << banco_->motivo.toStdString();
        AtualizaTabelasBanco();
        AtualizaTabelaChamadas();
        CriaCenarioTarifacao();
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        for (const auto& [codigo, nome, login, senha] : Usuarios) {
            TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL, TURNO) "
                                     "VALUES (:c, :n, 1, :t, :l, :s, 65535, 0)"));
            // The first logs on to the web only; the others at the desktop too.
            q.bind(QStringLiteral("c"), codigo).bind(QStringLiteral("n"), nome).bind(QStringLiteral("t"), codigo == 0 ? 2 : 1);
            q.bind(QStringLiteral("l"), login).bind(QStringLiteral("s"), CriptografaSenha(senha));
            q.exec();
        }
        FechaBanco();
    }
    // The program's settings for the server at Porta, and its web server.
    // Answers the web server's port.
    quint16 ajustaServidor(quint16 Porta)
    {
        const ConfigBanco pg = banco_->config();
        Ajusta(QStringLiteral("BancoDados\\Motor"), QStringLiteral("PostgreSQL"));
        Ajusta(QStringLiteral("BancoDados\\Servidor"), pg.Servidor);
        Ajusta(QStringLiteral("BancoDados\\Porta"), QStringLiteral("dword:%1").arg(Porta));
        Ajusta(QStringLiteral("BancoDados\\Banco"), pg.Banco);
        Ajusta(QStringLiteral("BancoDados\\Usuario"), pg.Usuario);
        Ajusta(QStringLiteral("BancoDados\\Esquema"), pg.Esquema);
        const quint16 web = PortaTcpLivre();
        EXPECT_NE(web, 0);
        Ajusta(QStringLiteral("WebServer\\Ativo"), QStringLiteral("dword:1"));
        Ajusta(QStringLiteral("WebServer\\Porta"), QStringLiteral("dword:%1").arg(web));
        return web;
    }

    // The same with the server reached through a link the test owns (ponte_),
    // which can cut or silence it. 0 when the link could not listen.
    quint16 ajustaServidorPelaPonte()
    {
        const ConfigBanco pg = banco_->config();
        ponte_ = std::make_unique<EncaminhadorTcp>(pg.Servidor, quint16(pg.Porta));
        EXPECT_NE(ponte_->Porta(), 0);
        return ponte_->Porta() != 0 ? ajustaServidor(ponte_->Porta()) : 0;
    }

    // The program started with billing on and no clock setting, linked to a
    // simulated PBX of the test's own. EntreguesAntes: the tickets the PBX had
    // handed out by then; RecebidosAntes: those the program had read that
    // this PBX did not hand out (so that its own are counted).
    void iniciaComPabx(quint64& EntreguesAntes, quint64& RecebidosAntes)
    {
        Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
        Ajusta(QStringLiteral("SincronizarHora"), QStringLiteral("dword:0"));
        pabx_ = std::make_unique<PabxNumaThread>();
        Ajusta(QStringLiteral("Port"), pabx_->Caminho());
        ASSERT_NO_FATAL_FAILURE(Inicia());
        const std::optional<quint64> entregues = pabx_->Entregues();
        ASSERT_TRUE(entregues);
        EntreguesAntes = *entregues;
        RecebidosAntes = LeituraBilhetes().Recebidos() - EntreguesAntes;
    }

    // One poll of the reading (while linked), then whether the PBX handed out
    // a ticket since iniciaComPabx, the program read every one and none waits.
    bool bilhetesLidos(quint64 EntreguesAntes, quint64 RecebidosAntes)
    {
        if (Programa().Comunicacao()->EstadoLink() == 2)
            LeituraBilhetes().Sonda();
        const std::optional<quint64> entregues = pabx_->Entregues();
        return entregues && *entregues > EntreguesAntes && LeituraBilhetes().Recebidos() - RecebidosAntes == *entregues
            && ChamadasPendentes().Quantidade() == 0;
    }

    std::unique_ptr<BancoDeTeste> banco_;
    std::unique_ptr<PabxNumaThread> pabx_;
    std::unique_ptr<EncaminhadorTcp> ponte_;
};

// A form posted to the program's web server, with the session's cookie when
// given; the whole answer.
QByteArray posta(quint16 Porta, const QByteArray& Corpo, const QByteArray& Sessao = {})
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, Porta);
    s.write("POST /vek HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
            + (Sessao.isEmpty() ? QByteArray() : "Cookie: VEKSESSAO=" + Sessao + "\r\n")
            + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(Corpo.size())
            + "\r\n\r\n" + Corpo);
    QByteArray r;
    EXPECT_TRUE(EsperaQue([&] { return (r += s.readAll(), s.state() == QAbstractSocket::UnconnectedState); }, 120000));
    return r + s.readAll();
}

QByteArray sessaoDe(const QByteArray& Resposta)
{
    static const QRegularExpression cookie(QStringLiteral("Set-Cookie: VEKSESSAO=([^;\\r\\n]+)"));
    return cookie.match(QString::fromLatin1(Resposta)).captured(1).toLatin1();
}

// The top frame of the web, and what it holds when it is served.
const QByteArray PaginaTopo = "TELA=TOP&ACAO=SALVAR";
const QByteArray TopoServido = "COD_CONTATO.value = 0";

// Ana logs on to the web and her top frame is served: her session (empty
// when either failed).
QByteArray anaNaWeb(quint16 Porta)
{
    const QByteArray sessao = sessaoDe(posta(Porta, "TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=segredo"));
    EXPECT_FALSE(sessao.isEmpty());
    if (sessao.isEmpty() || !posta(Porta, PaginaTopo, sessao).contains(TopoServido)) {
        ADD_FAILURE() << "Ana's top frame was not served";
        return {};
    }
    return sessao;
}

// The logon window's OK with the users' one password, as typed.
void entraComo(TfrmLogon& Logon, const QString& Login)
{
    Logon.cmbNome->setCurrentText(Login);
    Logon.eSenha->clear();
    QTest::keyClicks(Logon.eSenha, QStringLiteral("segredo"));
    QTest::mouseClick(Logon.bbtnOK, Qt::LeftButton);
}

QDateTime agoraAoSegundo()
{
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

TEST_F(UsuariosTravados, RequisicaoRecusadaSemEsperarETelefonemaNumaLinha)
{
    // The server's database as the program finds it: billing's tariffs, and
    // Ana, who uses the web only.
    ASSERT_NO_FATAL_FAILURE(preparaServidor({{0, QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("segredo")}}));
    if (IsSkipped())
        return;
    const ConfigBanco pg = banco_->config();
    const quint16 porta = ajustaServidor(quint16(pg.Porta));
    ASSERT_NE(porta, 0);
    quint64 entreguesAntes = 0, recebidosAntes = 0;
    ASSERT_NO_FATAL_FAILURE(iniciaComPabx(entreguesAntes, recebidosAntes));

    const QByteArray sessao = anaNaWeb(porta);
    ASSERT_FALSE(sessao.isEmpty());

    QDateTime inicio;
    QDateTime fim;
    {
        // The call is made while the program waits for the lock (or, when it
        // is no longer waiting, once the request was answered).
        TravaEmOutraSessao outra(PastaDados(), pg,
                                 {QStringLiteral("BEGIN"), QStringLiteral("LOCK TABLE USUARIOS IN ACCESS EXCLUSIVE MODE")},
                                 [&] {
                                     inicio = agoraAoSegundo();
                                     pabx_->Comando(QStringLiteral("toca 3 1 1122223333"));
                                     pabx_->Comando(QStringLiteral("atende 3 1"));
                                     std::this_thread::sleep_for(std::chrono::seconds(3));
                                     pabx_->Comando(QStringLiteral("desliga 3 1"));
                                     fim = agoraAoSegundo();
                                 });
        ASSERT_TRUE(outra.Travada()) << outra.Erro().toStdString();
        const QByteArray recusada = posta(porta, PaginaTopo, sessao);
        EXPECT_FALSE(outra.Liberada()) << "answered only once the lock ended";
        EXPECT_FALSE(recusada.contains(TopoServido)) << recusada.constData();
        outra.Libera();
        ESPERA_QUE(outra.Terminada(), 60000);
    }
    EXPECT_TRUE(posta(porta, PaginaTopo, sessao).contains(TopoServido));

    // The call's ticket, read as the poll reads it.
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 0, 10000);
    ESPERA_QUE(bilhetesLidos(entreguesAntes, recebidosAntes), 30000);

    const std::vector<ChamadaGravada> r = ChamadasGravadas();
    QStringList linhas;
    for (const ChamadaGravada& g : r)
        linhas << QStringLiteral("ramal %1 tipo %2 %3 %4 s").arg(g.ramal).arg(g.tipo).arg(g.inicio.toString()).arg(g.duracao);
    ASSERT_EQ(r.size(), 1u) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(r[0].ramal, 3);
    EXPECT_EQ(r[0].tipo, TipoRecebida);
    EXPECT_LE(std::abs(r[0].inicio.secsTo(inicio)), 1) << linhas.join(u'\n').toStdString();
    EXPECT_LE(std::abs(r[0].duracao - inicio.secsTo(fim)), 1) << linhas.join(u'\n').toStdString();
}

// The program reaches its server through a link the test owns. Another
// station deletes Beto, who is logged on to the web, and the server goes away
// (the link cut). As long as it is away the users cannot be read: Ana's and
// Beto's pages, their web logins and the desktop logon are refused with the
// reason, nobody being taken on the users as they were loaded. Once the
// server answers again the program opens its connection by itself: Ana is
// served and logs on, at the desktop too (in the logon window that refused
// her), and Beto is gone.
TEST_F(UsuariosTravados, ServidorForaDoArNinguemEntraAteVoltar)
{
    ASSERT_NO_FATAL_FAILURE(preparaServidor({{0, QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("segredo")},
                                             {1, QStringLiteral("Beto"), QStringLiteral("beto"), QStringLiteral("segredo")},
                                             {2, QStringLiteral("Caio"), QStringLiteral("caio"), QStringLiteral("segredo")}}));
    if (IsSkipped())
        return;
    const quint16 porta = ajustaServidorPelaPonte();
    ASSERT_NE(porta, 0);
    // Caio, who logs on at the desktop, is at work.
    NaJanela<TfrmLogon>([&] { ASSERT_NO_FATAL_FAILURE(Inicia()); },
                        [&](TfrmLogon& l) { entraComo(l, QStringLiteral("caio")); });
    ASSERT_NE(UsuarioAtual, nullptr);
    ASSERT_EQ(UsuarioAtual->Login, QStringLiteral("caio"));

    const QByteArray login = "TELA=LOGIN&ACAO=LOGIN&eSenha=segredo&eLogin=";
    const QByteArray deAna = sessaoDe(posta(porta, login + "ana"));
    const QByteArray deBeto = sessaoDe(posta(porta, login + "beto"));
    ASSERT_FALSE(deAna.isEmpty());
    ASSERT_FALSE(deBeto.isEmpty());
    ASSERT_TRUE(posta(porta, PaginaTopo, deAna).contains("COD_CONTATO.value = 0"));
    ASSERT_TRUE(posta(porta, PaginaTopo, deBeto).contains("COD_CONTATO.value = 1"));

    banco_->abre(QStringLiteral("outra"));
    {
        TXQuery q(QStringLiteral("DELETE FROM USUARIOS WHERE CODIGO = 1"), QStringLiteral("outra"));
        q.exec();
        ASSERT_EQ(q.rowsAffected(), 1);
    }
    FechaBanco(QStringLiteral("outra"));
    ponte_->Corta();

    const QByteArray motivo = MsgUsuariosIlegiveis.toUtf8();
    // Refused every time, at the first request after the cut as later on,
    // the logins more often than the brake on guessing lets fail.
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        for (const QByteArray& sessao : {deAna, deBeto}) {
            const QByteArray r = posta(porta, PaginaTopo, sessao);
            EXPECT_FALSE(r.contains("COD_CONTATO")) << r.constData();
            EXPECT_TRUE(r.contains("Erro ao validar usuario.") && r.contains(motivo)) << r.constData();
        }
        for (const char* quem : {"ana", "beto"}) {
            const QByteArray r = posta(porta, login + quem);
            EXPECT_TRUE(sessaoDe(r).isEmpty()) << r.constData();
            EXPECT_TRUE(r.contains("Erro ao efetuar login.") && r.contains(motivo)) << r.constData();
        }
    }

    // Once the program has tried to open its connection again, the reason
    // carries the engine's words on that attempt.
    const QByteArray doMotor = EscapaHtml(MsgBancoFechado).replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).toUtf8()
                               + "<br>Erro: ";
    ESPERA_QUE(posta(porta, PaginaTopo, deAna).contains(doMotor), 120000);

    // At the desktop: refused with the reason, counting no wrong try, until
    // the server answers.
    Caixas.Espera(MsgUsuariosIlegiveis);
    Caixas.Espera(MsgUsuarioSenhaInvalida);
    NaJanela<TfrmLogon>([&] { Menu(QStringLiteral("menuLoginLogout")); },
                        [&](TfrmLogon& l) {
                            for (const QString& quem : {QStringLiteral("beto"), QStringLiteral("caio")}) {
                                entraComo(l, quem);
                                ASSERT_TRUE(l.isVisible());
                                EXPECT_EQ(UsuarioAtual, nullptr);
                            }
                            EXPECT_EQ(Caixas.Vistas(MsgUsuariosIlegiveis), 2);
                            EXPECT_EQ(l.Tentativas(), 0);

                            ASSERT_TRUE(ponte_->Religa());
                            // Ana's page as a person reloads it, until it comes.
                            ESPERA_QUE(posta(porta, PaginaTopo, deAna).contains("COD_CONTATO.value = 0"), 180000);
                            entraComo(l, QStringLiteral("beto"));
                            EXPECT_EQ(Caixas.Vistas(MsgUsuarioSenhaInvalida), 1) << "Beto is gone";
                            entraComo(l, QStringLiteral("caio"));
                            EXPECT_FALSE(l.isVisible());
                        });
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Login, QStringLiteral("caio"));
    EXPECT_EQ(Caixas.Vistas(MsgUsuariosIlegiveis), 2);

    const QByteArray beto = posta(porta, PaginaTopo, deBeto);
    EXPECT_FALSE(beto.contains("COD_CONTATO")) << beto.constData();
    EXPECT_TRUE(posta(porta, login + "beto").contains("Usuário/Senha incorreta."));
    const QByteArray ana = posta(porta, login + "ana");
    EXPECT_FALSE(sessaoDe(ana).isEmpty()) << ana.constData();
}

// The server is away when the program starts (the link cut). Nobody can be
// told from the users the program could not read: no logon is asked and
// nobody has a right (the programming refuses, and so does closing, each
// saying why), and the web refuses its logins. A call made meanwhile waits.
// Once the server answers the program opens its database by itself: the
// logon is asked, the web serves again and the call is stored, once.
TEST_F(UsuariosTravados, IniciadoSemServidorNinguemTemDireitoAteOBancoAbrir)
{
    ASSERT_NO_FATAL_FAILURE(preparaServidor({{0, QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("segredo")},
                                             {1, QStringLiteral("Caio"), QStringLiteral("caio"), QStringLiteral("segredo")}}));
    if (IsSkipped())
        return;
    const quint16 porta = ajustaServidorPelaPonte();
    ASSERT_NE(porta, 0);
    ponte_->Corta();

    // The start says the database could not be opened, and each module finds it closed.
    Caixas.Espera(QStringLiteral("Erro ao iniciar o banco de dados."));
    Caixas.Espera(MsgBancoFechado);
    const QString motivo = MsgUsuariosIlegiveis + QStringLiteral("\r\nErro: ") + MsgBancoFechado;
    Caixas.Espera(motivo);
    Caixas.Espera(TFechamento::PerguntaSair, MsgButton::Yes);
    ASSERT_NO_FATAL_FAILURE(Inicia());
    EXPECT_FALSE(BancoAberto());
    EXPECT_EQ(UsuarioAtual, nullptr);
    EXPECT_EQ(EsperaJanela<TfrmLogon>(0), nullptr) << "no logon asked on users not read";

    {
        // Refused, the window never shows; shown, it is closed at once.
        bool abriu = false;
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* j = EsperaJanela<TfrmProgramacoes>(0)) {
                abriu = true;
                j->reject();
            }
        });
        vigia.start();
        Menu(QStringLiteral("menuProgramacoes"));
        EXPECT_FALSE(abriu);
    }
    EXPECT_EQ(Caixas.Vistas(motivo), 1) << "PABX › Programações refused, saying why";
    Menu(QStringLiteral("menuSair"));
    EXPECT_EQ(Caixas.Vistas(TFechamento::PerguntaSair), 1);
    EXPECT_EQ(Caixas.Vistas(motivo), 2) << "closing refused, saying why";
    EXPECT_TRUE(Principal().isVisible());
    const QByteArray login = "TELA=LOGIN&ACAO=LOGIN&eSenha=segredo&eLogin=";
    const QByteArray recusado = posta(porta, login + "ana");
    EXPECT_TRUE(sessaoDe(recusado).isEmpty()) << recusado.constData();
    EXPECT_TRUE(recusado.contains(MsgUsuariosIlegiveis.toUtf8())) << recusado.constData();

    // A call answered and hung up while the database is away.
    Simulador(QStringLiteral("toca 3 1 1122223333"));
    Simulador(QStringLiteral("atende 3 1"));
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1, 10000);
    AvancaRelogio(42);
    Simulador(QStringLiteral("desliga 3 1"));
    ESPERA_QUE(ChamadasPendentes().Quantidade() == 1, 10000);

    // The server back: the program opens the database by itself and asks the logon.
    NaJanela<TfrmLogon>([&] { ASSERT_TRUE(ponte_->Religa()); },
                        [&](TfrmLogon& l) {
                            EXPECT_TRUE(BancoAberto());
                            entraComo(l, QStringLiteral("caio"));
                        },
                        180000);
    ASSERT_NE(UsuarioAtual, nullptr);
    EXPECT_EQ(UsuarioAtual->Login, QStringLiteral("caio"));

    const QByteArray sessao = sessaoDe(posta(porta, login + "ana"));
    ASSERT_FALSE(sessao.isEmpty());
    EXPECT_TRUE(posta(porta, "TELA=TOP&ACAO=SALVAR", sessao).contains("COD_CONTATO.value = 0"));

    ESPERA_QUE(ChamadasPendentes().Quantidade() == 0, 60000);
    const std::vector<ChamadaGravada> r = ChamadasGravadas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].ramal, 3);
    EXPECT_EQ(r[0].tipo, TipoRecebida);
    EXPECT_EQ(r[0].numero, QStringLiteral("1122223333"));
    EXPECT_NEAR(r[0].duracao, 42, 2);

    // Caio, an administrator, programs the PBX.
    NaJanela<TfrmProgramacoes>([&] { Menu(QStringLiteral("menuProgramacoes")); }, [](TfrmProgramacoes& j) { j.close(); });
    EXPECT_EQ(Caixas.Vistas(motivo), 2);
}

// The program reaches its server through a link the test owns, which stops
// answering: connections stay open and nothing comes back (a hung server, a
// link dropped without a reset; the link ends the silence by itself after
// two minutes, so that a program that waits for it fails here rather than
// hangs). The program goes on: Ana's page is refused with the reason, also
// while the program tries to open its connection again; a call answered and
// hung up at the PBX meanwhile waits, and once the server answers it is one
// row with its real start and length, which its ticket meets.
TEST_F(UsuariosTravados, ServidorMudoNaoParaOProgramaNemMudaAChamada)
{
    ASSERT_NO_FATAL_FAILURE(preparaServidor({{0, QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("segredo")}}));
    if (IsSkipped())
        return;
    const quint16 porta = ajustaServidorPelaPonte();
    ASSERT_NE(porta, 0);
    quint64 entreguesAntes = 0, recebidosAntes = 0;
    ASSERT_NO_FATAL_FAILURE(iniciaComPabx(entreguesAntes, recebidosAntes));

    const QByteArray sessao = anaNaWeb(porta);
    ASSERT_FALSE(sessao.isEmpty());
    const QByteArray recusa = "Erro ao validar usuario.";
    const QByteArray motivo = MsgUsuariosIlegiveis.toUtf8();

    ponte_->Silencia(120000);
    // The call at the PBX, which goes on with its calls whatever the program
    // does, while this loop turns.
    QDateTime inicio;
    QDateTime fim;
    std::atomic<bool> atendida{false};
    std::atomic<bool> desligada{false};
    std::thread chamada([&] {
        inicio = agoraAoSegundo();
        pabx_->Comando(QStringLiteral("toca 3 1 1122223333"));
        pabx_->Comando(QStringLiteral("atende 3 1"));
        atendida = true;
        std::this_thread::sleep_for(std::chrono::seconds(6));
        pabx_->Comando(QStringLiteral("desliga 3 1"));
        fim = agoraAoSegundo();
        desligada = true;
    });
    const auto junta = qScopeGuard([&] { chamada.join(); });
    ESPERA_QUE(atendida && ListaChamadas && ListaChamadas->Count() == 1, 30000);

    // The page, while the call goes on.
    const QByteArray r = posta(porta, PaginaTopo, sessao);
    EXPECT_TRUE(r.contains(recusa) && r.contains(motivo)) << r.constData();
    EXPECT_FALSE(ponte_->PrazoEsgotado()) << "the page waited for the server";

    ESPERA_QUE(desligada && ListaChamadas->Count() == 0, 60000);
    EXPECT_GE(ChamadasPendentes().Quantidade(), 1) << "the call waits for the server";
    // An attempt to open the connection again waits on the silent server,
    // and the page is refused meanwhile.
    const int aceitas = ponte_->Aceitas();
    ESPERA_QUE(ponte_->Aceitas() > aceitas, 60000);
    const QByteArray r2 = posta(porta, PaginaTopo, sessao);
    EXPECT_TRUE(r2.contains(recusa) && r2.contains(motivo)) << r2.constData();
    EXPECT_FALSE(ponte_->PrazoEsgotado()) << "the attempt to reconnect held the program";

    ponte_->Fala();
    // Ana's page as a person reloads it, until it comes.
    ESPERA_QUE(posta(porta, PaginaTopo, sessao).contains(TopoServido), 180000);
    ESPERA_QUE(ChamadasPendentes().Quantidade() == 0, 60000);
    const auto linhas = [&](const std::vector<ChamadaGravada>& r) {
        QStringList l;
        for (const ChamadaGravada& g : r)
            l << QStringLiteral("ramal %1 tipo %2 %3 %4 s").arg(g.ramal).arg(g.tipo).arg(g.inicio.toString()).arg(g.duracao);
        return l.join(u'\n').toStdString();
    };
    const auto confere = [&] {
        const std::vector<ChamadaGravada> r = ChamadasGravadas();
        ASSERT_EQ(r.size(), 1u) << linhas(r);
        EXPECT_EQ(r[0].ramal, 3);
        EXPECT_EQ(r[0].tipo, TipoRecebida);
        EXPECT_LE(std::abs(r[0].inicio.secsTo(inicio)), 1) << linhas(r);
        EXPECT_LE(std::abs(r[0].duracao - inicio.secsTo(fim)), 1) << linhas(r);
    };
    {
        SCOPED_TRACE("followed live");
        confere();
    }

    // The call's ticket, read as the poll reads it, meets its row.
    ESPERA_QUE(bilhetesLidos(entreguesAntes, recebidosAntes), 30000);
    {
        SCOPED_TRACE("with its ticket");
        confere();
        TXQuery q(QStringLiteral("SELECT * FROM CHAMADAS"));
        q.open();
        ASSERT_FALSE(q.eof());
        TChamada gravada;
        gravada.CarregaDaConsulta(q);
        EXPECT_TRUE(ChamadasPendentes().EsperaBilhetes().Atendida(gravada));
    }
}

} // namespace
