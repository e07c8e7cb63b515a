// The program on a PostgreSQL server that another station shares: that
// station's upgrade holds USUARIOS locked for a long while. Meanwhile a
// browser's request of a logged-on user comes in, and a call is answered and
// hung up at the PBX, which goes on with its calls whatever the program does.
// The request is refused without waiting for the lock (nobody is let in on a
// guess), is served once the lock is over, and the call is one row with the
// PBX's start and length.
#include "BancoTeste.h"
#include "DadosTarifacao.h"
#include "Jornada.h"
#include "PbxsimNaPty.h"
#include "PortaTcpLivre.h"
#include "SimuladorPabx.h"
#include "TravaEmOutraSessao.h"

#include "calls/ListaChamadas.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/FormComunicacao.h"
#include "core/users/Senha.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/Clock.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "calls/Chamadas.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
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
        Jornada::TearDown();
        banco_.reset();
    }

    std::unique_ptr<BancoDeTeste> banco_;
    std::unique_ptr<PabxNumaThread> pabx_;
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

QDateTime agoraAoSegundo()
{
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

TEST_F(UsuariosTravados, RequisicaoRecusadaSemEsperarETelefonemaNumaLinha)
{
    banco_ = std::make_unique<BancoDeTeste>(MotorBanco::PostgreSQL);
    if (banco_->motivo.startsWith(u"skip:"))
        GTEST_SKIP() << banco_->motivo.mid(5).toStdString();
    ASSERT_TRUE(banco_->ativo()) << banco_->motivo.toStdString();
    // The server's database as the program finds it: billing's tariffs, and
    // Ana, who uses the web only.
    AtualizaTabelasBanco();
    AtualizaTabelaChamadas();
    CriaCenarioTarifacao();
    AtualizaTabelaUsuarios(QStringLiteral("9.9.9"));
    {
        TXQuery q(QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOME, CATEGORIA, TIPO, LOGIN, SENHACRY, RAMAL, TURNO) "
                                 "VALUES (0, 'Ana', 1, 2, 'ana', :s, 65535, 0)"));
        q.bind(QStringLiteral("s"), CriptografaSenha(QStringLiteral("segredo")));
        q.exec();
    }
    FechaBanco();
    const ConfigBanco pg = banco_->config();
    Ajusta(QStringLiteral("BancoDados\\Motor"), QStringLiteral("PostgreSQL"));
    Ajusta(QStringLiteral("BancoDados\\Servidor"), pg.Servidor);
    Ajusta(QStringLiteral("BancoDados\\Porta"), QStringLiteral("dword:%1").arg(pg.Porta));
    Ajusta(QStringLiteral("BancoDados\\Banco"), pg.Banco);
    Ajusta(QStringLiteral("BancoDados\\Usuario"), pg.Usuario);
    Ajusta(QStringLiteral("BancoDados\\Esquema"), pg.Esquema);
    const quint16 porta = PortaTcpLivre();
    ASSERT_NE(porta, 0);
    Ajusta(QStringLiteral("WebServer\\Ativo"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("WebServer\\Porta"), QStringLiteral("dword:%1").arg(porta));
    Ajusta(QStringLiteral("Chamadas\\Tarifar"), QStringLiteral("dword:1"));
    Ajusta(QStringLiteral("SincronizarHora"), QStringLiteral("dword:0"));
    pabx_ = std::make_unique<PabxNumaThread>();
    Ajusta(QStringLiteral("Port"), pabx_->Caminho());
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const std::optional<quint64> entreguesAntes = pabx_->Entregues();
    ASSERT_TRUE(entreguesAntes);
    const quint64 recebidosAntes = LeituraBilhetes().Recebidos() - *entreguesAntes;

    const QByteArray sessao = sessaoDe(posta(porta, "TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=segredo"));
    ASSERT_FALSE(sessao.isEmpty());
    const QByteArray topo = "TELA=TOP&ACAO=SALVAR";
    const QByteArray servida = "COD_CONTATO.value = 0";
    ASSERT_TRUE(posta(porta, topo, sessao).contains(servida));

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
        const QByteArray recusada = posta(porta, topo, sessao);
        EXPECT_FALSE(outra.Liberada()) << "answered only once the lock ended";
        EXPECT_FALSE(recusada.contains(servida)) << recusada.constData();
        outra.Libera();
        ESPERA_QUE(outra.Terminada(), 60000);
    }
    EXPECT_TRUE(posta(porta, topo, sessao).contains(servida));

    // The call's ticket, read as the poll reads it.
    ESPERA_QUE(ListaChamadas && ListaChamadas->Count() == 0, 10000);
    const auto lidos = [&] {
        if (Programa().Comunicacao()->EstadoLink() == 2)
            LeituraBilhetes().Sonda();
        const std::optional<quint64> entregues = pabx_->Entregues();
        return entregues && *entregues > *entreguesAntes && LeituraBilhetes().Recebidos() - recebidosAntes == *entregues
            && ChamadasPendentes().Quantidade() == 0;
    };
    ESPERA_QUE(lidos(), 30000);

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

} // namespace
