// The web server on while slow clients from many addresses hold more
// connections than it takes, each coming straight back when closed: the
// calls made meanwhile are stored with their starts and durations, and a
// browser is still served its page. A guesser who sprays a user's name from
// many addresses after a restart of the program does not keep her out of
// her own desk.
#include "Jornada.h"
#include "PortaTcpLivre.h"
#include "SimuladorPabx.h"

#include "calls/ListaChamadas.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "core/users/ui/FrmLogon.h"
#include "platform/Clock.h"
#include "tests/web/InundacaoLenta.h"
#include "web/RegistroServicos.h"
#include "web/ServidorWeb.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using WebSobAtaque = Jornada;

TEST_F(WebSobAtaque, ChamadasExatasENavegadorAtendidoAcimaDoLimite)
{
    const quint16 porta = PortaTcpLivre();
    ASSERT_NE(porta, 0);
    Ajusta(QStringLiteral("WebServer\\Ativo"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("WebServer\\Porta"), QStringLiteral("dword:%1").arg(porta));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    TServidorWeb& web = ServidorWebPrincipal();
    ASSERT_TRUE(web.Ativo());
    ASSERT_EQ(web.Porta(), porta);
    // A cap this journey can pass with a few hundred connections (the server
    // outlives the program: the next journey gets the usual cap).
    web.Http().DefineMaximoConexoes(300);
    const auto capUsual = qScopeGuard([&web] { web.Http().DefineMaximoConexoes(LimiteConexoesHttp()); });
    InundacaoLenta lentas(porta, 400, 40);
    ESPERA_QUE(web.Http().Conexoes() >= 300 && lentas.Fechadas() > 50, 60000);

    struct Feita {
        QString numero;
        QDateTime antes;
        QDateTime depois;   // the program had seen the call answered
        QDateTime fim;      // the program had seen it end
    };
    std::vector<Feita> feitas;
    for (int i = 0; i < 3; ++i) {
        const QString numero = QStringLiteral("112222333%1").arg(i);
        const QDateTime antes = Clock::now();
        Simulador(QStringLiteral("toca 3 1 ") + numero);
        Simulador(QStringLiteral("atende 3 1"));
        ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 1 && ListaChamadas->PegaChamada(0)->Tipo == TipoRecebida,
                   10000);
        const QDateTime depois = Clock::now();
        AvancaRelogio(5);
        Simulador(QStringLiteral("desliga 3 1"));
        ESPERA_QUE(ListaChamadas->Count() == 0, 10000);
        feitas.push_back({numero, antes, depois, Clock::now()});
    }

    // A browser's page, meanwhile.
    QTcpSocket navegador;
    navegador.connectToHost(QHostAddress::LocalHost, porta);
    navegador.write("GET /index.htm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QByteArray pagina;
    ESPERA_QUE((pagina += navegador.readAll(), navegador.state() == QAbstractSocket::UnconnectedState), 20000);
    pagina += navegador.readAll();
    EXPECT_TRUE(pagina.startsWith("HTTP/1.1 200 ") && pagina.contains("<html")) << pagina.left(200).constData();
    EXPECT_GT(lentas.Fechadas(), 50);

    ESPERA_QUE(ChamadasGravadas().size() == feitas.size(), 20000);
    const auto r = ChamadasGravadas();
    for (size_t i = 0; i < feitas.size(); ++i) {
        EXPECT_EQ(r[i].numero, feitas[i].numero);
        // Stored to the second: within the second the program saw the call in.
        EXPECT_LE(r[i].inicio.secsTo(feitas[i].antes), 1) << r[i].inicio.toString().toStdString();
        EXPECT_LE(feitas[i].antes.secsTo(r[i].inicio), feitas[i].antes.secsTo(feitas[i].depois) + 1)
            << r[i].inicio.toString().toStdString();
        // Five seconds on the clock, and what a loaded machine took to see the end.
        EXPECT_GE(r[i].duracao, 5);
        EXPECT_LE(r[i].duracao, feitas[i].antes.secsTo(feitas[i].fim) + 1);
    }
}

// A login posted from the local address De, answered whole.
QByteArray entraNaWeb(quint16 Porta, const QString& De, const QByteArray& Senha)
{
    const QByteArray corpo = "TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=" + Senha;
    QTcpSocket s;
    EXPECT_TRUE(s.bind(QHostAddress(De))) << De.toStdString();
    s.connectToHost(QHostAddress::LocalHost, Porta);
    s.write("POST /vek HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
            + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
    QByteArray r;
    EXPECT_TRUE(EsperaQue([&] { return (r += s.readAll(), s.state() == QAbstractSocket::UnconnectedState); }, 30000));
    return r + s.readAll();
}

bool entrou(const QByteArray& Resposta)
{
    return Resposta.startsWith("HTTP/1.1 200 ") && Resposta.contains("Set-Cookie: VEKSESSAO=")
           && Resposta.contains("home.htm");
}

TEST_F(WebSobAtaque, AUsuariaEntraDaSuaMesaDepoisDeReiniciarEDeChutes)
{
    const quint16 porta = PortaTcpLivre();
    ASSERT_NE(porta, 0);
    Ajusta(QStringLiteral("WebServer\\Ativo"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("WebServer\\Porta"), QStringLiteral("dword:%1").arg(porta));
    ASSERT_NO_FATAL_FAILURE(PreparaBanco([] {
        AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
        TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL, TURNO) "
                                 "VALUES (0, 'Ana', 1, 3, 'ana', :s, 65535, 0)"));
        q.bind(QStringLiteral("s"), CriptografaSenha(QStringLiteral("segredo")));
        q.exec();
    }));
    // Nobody logs on at the desktop: the web is what this journey is about.
    const auto iniciaSemLogon = [&] {
        NaJanela<TfrmLogon>([&] { ASSERT_NO_FATAL_FAILURE(Inicia()); }, [](TfrmLogon& l) { l.bbtnCancelar->click(); });
        ASSERT_TRUE(ServidorWebPrincipal().Ativo());
    };
    const QString mesa = QStringLiteral("127.0.0.1");
    ASSERT_NO_FATAL_FAILURE(iniciaSemLogon());
    ASSERT_TRUE(entrou(entraNaWeb(porta, mesa, "segredo")));

    // The program ends: its web server with it.
    Encerra();
    delete &ServidorWebPrincipal();
    const QString arquivo = PastaDadosPrograma() + QStringLiteral("FreioLogin.dat");
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    ASSERT_NO_FATAL_FAILURE(iniciaSemLogon());
    int esperam = 0;
    for (int i = 1; i <= 12; ++i) {
        const QByteArray r = entraNaWeb(porta, QStringLiteral("127.0.1.%1").arg(i), "chute");
        EXPECT_FALSE(entrou(r)) << i;
        esperam += r.contains("Muitas tentativas sem sucesso") ? 1 : 0;
    }
    EXPECT_EQ(esperam, 2) << "past the name's ceiling every other address waits";
    const QByteArray daMesa = entraNaWeb(porta, mesa, "segredo");
    EXPECT_TRUE(entrou(daMesa)) << daMesa.left(600).constData();
}

} // namespace
