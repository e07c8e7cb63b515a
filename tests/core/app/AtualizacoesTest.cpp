/*
 * Tests the update checker TAtualizacoes: its address helpers, how it reads a page's
 * [ATUALIZACAO_VEK] and [LINK_ATUALIZACOES] sections, the ATUALIZACOES table on both database
 * engines, the history links of the changes window, and full checks against a local HTTPS server.
 * The shared helper configura writes the main and alternate page addresses into the installed
 * TVek's parameters, and a TAtualizacoes built afterwards starts from them. The HTTPS fixture
 * makes a self-signed certificate with the openssl command, serves a map of paths to page texts
 * and records every requested path. A check runs asynchronously and ends with
 * VerificacaoConcluida. Scripted message boxes give the user's answers and collect every text
 * shown.
 */
#include "AmbienteApp.h"
#include "BancoTeste.h"

#include "core/app/Atualizacoes.h"
#include "core/app/ui/FrmAlteracoes.h"
#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

namespace {

// An https page one folder below the host root; EnderecoHistorico puts historicovek.htm in that
// same folder.
const QString EnderecoTeste = QStringLiteral("https://h.example/NORLIT/atualizacoes.htm");

// An empty alternativo stores an empty text. An empty pagina leaves no page to check, so Verifica
// does nothing and the window offers no history.
void configura(const QString& pagina, const QString& alternativo = {})
{
    Vek->SalvaParametroTexto(QStringLiteral("EnderecoAtualizacoes"), pagina);
    Vek->SalvaParametroTexto(QStringLiteral("EnderecoAlternativoAtualizacoes"), alternativo);
}

TEST(AtualizacoesEnderecos, HostEHistorico)
{
    // The host text keeps an explicit port, so "h.example:8443" is what is compared, not
    // "h.example".
    EXPECT_EQ(TAtualizacoes::NomeHost(QStringLiteral("http://h.example/a/b")), QStringLiteral("h.example"));
    EXPECT_EQ(TAtualizacoes::NomeHost(QStringLiteral("https://h.example:8443/a")), QStringLiteral("h.example:8443"));
    EXPECT_EQ(TAtualizacoes::EnderecoHistorico(EnderecoTeste), QStringLiteral("https://h.example/NORLIT/historicovek.htm"));
    EXPECT_EQ(TAtualizacoes::EnderecoHistorico(QStringLiteral("https://h.example/x.htm")), QStringLiteral("historicovek.htm"));
    // ValidaEndereco returns an empty text for an accepted address and a message otherwise; plain
    // http and file URLs both get a message.
    EXPECT_TRUE(TAtualizacoes::ValidaEndereco(EnderecoTeste).isEmpty());
    EXPECT_FALSE(TAtualizacoes::ValidaEndereco(QStringLiteral("http://h.example/a")).isEmpty());
    EXPECT_FALSE(TAtualizacoes::ValidaEndereco(QStringLiteral("file:///etc/passwd")).isEmpty());
}

// One row of the page table: the page's lines and which of the three outcomes TemAtualizacao must
// give for them.
struct CasoPagina {
    const char* nome;
    QStringList linhas;
    enum { Nenhuma, Nova, Erro } resultado;
};

// Joins AmbienteApp's settings and messages with a CasoPagina parameter.
class PaginaAtualizacao : public AmbienteApp, public ::testing::WithParamInterface<CasoPagina> {};

TEST_P(PaginaAtualizacao, Tabela)
{
    configura(EnderecoTeste);
    TAtualizacoes a;
    // Pagina is set directly, so TemAtualizacao reads these lines without any download.
    a.Pagina = GetParam().linhas;
    switch (GetParam().resultado) {
    case CasoPagina::Nenhuma:
        EXPECT_FALSE(a.TemAtualizacao());
        break;
    case CasoPagina::Nova:
        EXPECT_TRUE(a.TemAtualizacao());
        EXPECT_EQ(a.Link, QStringLiteral("https://h.example/vek-4.4.zip"));
        EXPECT_EQ(a.DataDisponivel, QDate(2020, 3, 1));
        EXPECT_EQ(a.Descricao, QStringLiteral("Nova versão"));
        break;
    case CasoPagina::Erro:
        EXPECT_THROW(a.TemAtualizacao(), VekError);
        EXPECT_NE(a.Link, QStringLiteral("https://h.example/vek-4.4.zip"));
        break;
    }
}

// semSecao: a page with no [ATUALIZACAO_VEK] section means no update, not an error. mesmaData: the
// date 22/05/2019 counts as no newer version. nova: an unrelated first line and a trailing \r on
// the header are tolerated, and "01/03/2020" is read day first as QDate(2020, 3, 1). secaoNoFim: a
// section that ends right after its data line is an error. The remaining cases refuse an ISO date,
// and any link that is not https on the page's host. The lambda names each instance after its nome
// field.
INSTANTIATE_TEST_SUITE_P(
    Casos, PaginaAtualizacao,
    ::testing::Values(
        CasoPagina{"semSecao", {"<html>", "nada"}, CasoPagina::Nenhuma},
        CasoPagina{"mesmaData", {"[ATUALIZACAO_VEK]", "link=https://h.example/v.zip", "data=22/05/2019", "d=x"},
                   CasoPagina::Nenhuma},
        CasoPagina{"nova", {"x", "[ATUALIZACAO_VEK]\r", "link=https://h.example/vek-4.4.zip", "data=01/03/2020",
                            "descricao=Nova versão"},
                   CasoPagina::Nova},
        CasoPagina{"secaoNoFim", {"[ATUALIZACAO_VEK]", "link=https://h.example/v.zip", "data=01/03/2020"},
                   CasoPagina::Erro},
        CasoPagina{"dataRuim", {"[ATUALIZACAO_VEK]", "link=https://h.example/v.zip", "data=2020-03-01", "d=x"},
                   CasoPagina::Erro},
        CasoPagina{"linkHttp", {"[ATUALIZACAO_VEK]", "link=http://h.example/v.zip", "data=01/03/2020", "d=x"},
                   CasoPagina::Erro},
        CasoPagina{"outroHost", {"[ATUALIZACAO_VEK]", "link=https://evil.example/v.zip", "data=01/03/2020", "d=x"},
                   CasoPagina::Erro},
        CasoPagina{"arquivoLocal", {"[ATUALIZACAO_VEK]", "link=file:///usr/bin/xterm", "data=01/03/2020", "d=x"},
                   CasoPagina::Erro}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(AmbienteApp, PaginaNaoMudaOsEnderecosParaOutroHost)
{
    configura(EnderecoTeste);
    TAtualizacoes a;
    // p= carries the page address and a= the alternate. Both are on a host other than the
    // configured h.example, so LeEnderecos keeps EnderecoTeste.
    a.Pagina = {"[LINK_ATUALIZACOES]", "p=https://evil.example/a.htm", "a=https://evil.example/b.htm"};
    a.LeEnderecos();
    EXPECT_EQ(a.EnderecoPagina, EnderecoTeste);
    // The same keys on the configured host with https are taken.
    a.Pagina = {"[LINK_ATUALIZACOES]", "p=https://h.example/novo/atualizacoes.htm", "a=https://h.example/b.htm"};
    a.LeEnderecos();
    EXPECT_EQ(a.EnderecoPagina, QStringLiteral("https://h.example/novo/atualizacoes.htm"));
    // Nothing of it reaches the settings.
    QString guardado;
    Vek->LeParametroTexto(QStringLiteral("EnderecoAtualizacoes"), guardado);
    EXPECT_EQ(guardado, EnderecoTeste);
}

// No address is configured here. The signal count is 1 right after Verifica returns, with no wait,
// so the check ends inside the call and no message box is shown.
TEST_F(AmbienteApp, SemEnderecoNaoHaVerificacao)
{
    TAtualizacoes a;
    QSignalSpy fim(&a, &TAtualizacoes::VerificacaoConcluida);
    a.Verifica();
    EXPECT_EQ(fim.count(), 1);
    EXPECT_TRUE(msgs->texts().isEmpty());
}

// The table on both engines.
class TabelaAtualizacoes : public BancoParam {
protected:
    // BancoParam opens one engine's database. When that engine is unavailable, banco is null or
    // inactive and vek stays null, and each test returns at once when it sees this.
    void SetUp() override
    {
        BancoParam::SetUp();
        if (!banco || !banco->ativo())
            return;
        ASSERT_TRUE(dir.isValid());
        // The fixture builds its own TVek on a settings file because it derives from BancoParam,
        // not AmbienteApp.
        vek = std::make_unique<VekScope>(dir.filePath(QStringLiteral("Vek.ini")));
        configura(EnderecoTeste);
    }
    void TearDown() override
    {
        vek.reset();
        BancoParam::TearDown();
    }
    QTemporaryDir dir;
    std::unique_ptr<VekScope> vek;
    // The messages live as long as the fixture, so each test can end by asserting that nothing was
    // shown.
    ScriptedMessages msgs;
};

TEST_P(TabelaAtualizacoes, CriadaComTresLinhasEGravadaDeVolta)
{
    if (!vek)
        return;
    {
        TAtualizacoes a;
        // A table created fresh starts at DataVersaoInicial.
        EXPECT_EQ(a.DataVersao, TAtualizacoes::DataVersaoInicial);
        // Building the TAtualizacoes above created the table. The three expected rows are
        // END_ALTERNATIVO (empty), END_ATUALIZACOES and VEK, the last two holding the configured
        // page address. Values are trimmed before they are compared.
        TXQuery q(QStringLiteral("SELECT TIPO, LINK FROM ATUALIZACOES ORDER BY TIPO"));
        q.open();
        QStringList linhas;
        while (!q.eof()) {
            linhas << q.field(QStringLiteral("TIPO")).asString().trimmed() + QLatin1Char('=')
                          + q.field(QStringLiteral("LINK")).asString().trimmed();
            q.next();
        }
        EXPECT_EQ(linhas, QStringList({"END_ALTERNATIVO=", "END_ATUALIZACOES=" + EnderecoTeste, "VEK=" + EnderecoTeste}));
        a.DataVersao = QDate(2021, 7, 9);
        // The apostrophe in the link checks that GravaBanco stores a quote intact.
        a.Link = QStringLiteral("https://h.example/o'vek.zip");
        a.GravaBanco();
    }
    // The first instance is destroyed by now. A second one stands for the next start and reads the
    // date and link back from the table.
    TAtualizacoes b;
    EXPECT_EQ(b.DataVersao, QDate(2021, 7, 9));
    EXPECT_EQ(b.Link, QStringLiteral("https://h.example/o'vek.zip"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// The table's page addresses move the check, but only to https addresses on
// the hosts of the settings.
TEST_P(TabelaAtualizacoes, EnderecosDaTabelaSoNosHostsConfigurados)
{
    if (!vek)
        return;
    const QString novo = QStringLiteral("https://h.example/novo/atualizacoes.htm");
    const QString alternativo = QStringLiteral("https://h.example/alt/atualizacoes.htm");
    // Each case gives the two table values and what a new instance must read. A same-host https
    // page and alternate are taken as written. A page on another host falls back to EnderecoTeste
    // while its https alternate still holds. http addresses are dropped, so the page falls back
    // and the alternate is empty. A file URL behaves the same way.
    const struct {
        const char* nome;
        QString pagina, alternativo;
        QString lidaPagina, lidoAlternativo;
    } casos[] = {
        {"mesmoHost", novo, alternativo, novo, alternativo},
        {"outroHost", QStringLiteral("https://evil.example/atualizacoes.htm"), alternativo, EnderecoTeste, alternativo},
        {"http", QStringLiteral("http://h.example/atualizacoes.htm"), QStringLiteral("http://h.example/a.htm"),
         EnderecoTeste, QString()},
        {"arquivo", QStringLiteral("file:///etc/passwd"), QString(), EnderecoTeste, QString()},
    };
    // Building this instance creates the table and its rows, so the UPDATEs below have rows to
    // change; it is not used afterwards.
    TAtualizacoes criada;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const auto& [tipo, link] : {std::pair{QStringLiteral("END_ATUALIZACOES"), c.pagina},
                                         std::pair{QStringLiteral("END_ALTERNATIVO"), c.alternativo}}) {
            TXQuery q(QStringLiteral("UPDATE ATUALIZACOES SET LINK = :link WHERE TIPO = :tipo"));
            q.bind(QStringLiteral("link"), link);
            q.bind(QStringLiteral("tipo"), tipo);
            q.exec();
        }
        // Each new instance reads the table's addresses when it is built.
        TAtualizacoes a;
        EXPECT_EQ(a.EnderecoPagina, c.lidaPagina);
        EXPECT_EQ(a.EnderecoAlternativo, c.lidoAlternativo);
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// The addresses the page announces are the ones written back, and the next
// start reads them.
TEST_P(TabelaAtualizacoes, GravaOsEnderecosQueAPaginaAnuncia)
{
    if (!vek)
        return;
    {
        TAtualizacoes a;
        a.Pagina = {"[LINK_ATUALIZACOES]", "p=https://h.example/novo/atualizacoes.htm", "a=https://h.example/b.htm"};
        a.LeEnderecos();
        // GravaBanco writes the announced addresses to the table. The TVek parameter, checked
        // below, keeps the configured address.
        a.GravaBanco();
    }
    // A new instance stands for the next start and finds the announced addresses in the table.
    TAtualizacoes b;
    EXPECT_EQ(b.EnderecoPagina, QStringLiteral("https://h.example/novo/atualizacoes.htm"));
    EXPECT_EQ(b.EnderecoAlternativo, QStringLiteral("https://h.example/b.htm"));
    QString guardado;
    Vek->LeParametroTexto(QStringLiteral("EnderecoAtualizacoes"), guardado);
    EXPECT_EQ(guardado, EnderecoTeste);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// "clique aqui." and "Lista Completa" open the history beside the page the
// check uses, and close the window; with no https page known they offer nothing.
TEST_P(TabelaAtualizacoes, HistoricoCompletoAoLadoDaPaginaDaVerificacao)
{
    if (!vek)
        return;
    // Built first so the table exists before its END_ATUALIZACOES row is changed.
    TAtualizacoes criada;
    TXQuery q(QStringLiteral("UPDATE ATUALIZACOES SET LINK = :link WHERE TIPO = 'END_ATUALIZACOES'"));
    q.bind(QStringLiteral("link"), QStringLiteral("https://h.example/novo/atualizacoes.htm"));
    q.exec();
    TAtualizacoes a;
    QStringList abertos;
    // Opening a URL is recorded instead of handing it to the desktop.
    a.AbreUrl = [&](const QUrl& u) {
        abertos << u.toString();
        return true;
    };
    // The two ways the window opens the history: the label's link activated with "#", and the
    // "Lista Completa" button.
    const std::function<void(TfrmAlteracoes&)> cliques[] = {
        [](TfrmAlteracoes& j) { emit j.lbLink->linkActivated(QStringLiteral("#")); },
        [](TfrmAlteracoes& j) { j.btnListaCompleta->click(); },
    };
    for (const auto& clica : cliques) {
        abertos.clear();
        // A new window for each click, since each click is expected to close it.
        TfrmAlteracoes j(nullptr, &a);
        j.show();
        ASSERT_TRUE(j.lbLink->isEnabled());
        ASSERT_TRUE(j.btnListaCompleta->isEnabled());
        clica(j);
        // The history sits beside the table's page: /novo/atualizacoes.htm gives
        // /novo/historicovek.htm.
        EXPECT_EQ(abertos, QStringList{QStringLiteral("https://h.example/novo/historicovek.htm")});
        EXPECT_FALSE(j.isVisible());
    }
    // The table still holds the /novo/ address, yet with an empty configured page the new
    // checker's window offers no history.
    configura(QString());
    TAtualizacoes semPagina;
    TfrmAlteracoes j(nullptr, &semPagina);
    EXPECT_FALSE(j.lbLink->isEnabled());
    EXPECT_FALSE(j.btnListaCompleta->isEnabled());
    // With no checker at all, there is no history address.
    EXPECT_TRUE(TfrmAlteracoes::getEnderecoHTML(nullptr).isEmpty());
}

// Runs each TabelaAtualizacoes test once per database engine.
VEK_NOS_DOIS_MOTORES(TabelaAtualizacoes);

// A local HTTPS server with a certificate made for the test.
class ServidorHttps : public QObject {
public:
    // Makes an RSA key and a self-signed certificate for localhost, valid two days, in pasta. It
    // fails if openssl does not finish within 60 s or exits non-zero, or if either file cannot be
    // read. It then loads both into the server's TLS setup and listens on localhost.
    bool Inicia(const QString& pasta)
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), pasta + QStringLiteral("/chave.pem"),
                       QStringLiteral("-out"), pasta + QStringLiteral("/cert.pem"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        QFile c(pasta + QStringLiteral("/cert.pem"));
        QFile k(pasta + QStringLiteral("/chave.pem"));
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            return false;
        Certificado = QSslCertificate(c.readAll(), QSsl::Pem);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(Certificado);
        config.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem));
        // The server asks clients for no certificate of their own.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        servidor.setSslConfiguration(config);
        connect(&servidor, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                // Bytes pile up in pedido_ until the blank line that ends the headers. The path is
                // the request line's second word: "GET /NORLIT/atualizacoes.htm HTTP/1.1" gives
                // /NORLIT/atualizacoes.htm.
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    pedido_ += s->readAll();
                    if (!pedido_.contains("\r\n\r\n"))
                        return;
                    const QByteArray caminho = pedido_.split(' ').value(1);
                    pedido_.clear();
                    Pedidos << QString::fromLatin1(caminho);
                    const auto it = Paginas.find(QString::fromLatin1(caminho));
                    // A path with no page gets 404 and the body "nao ha". A known path gets 200
                    // and its text as UTF-8.
                    const QByteArray corpo = it == Paginas.end() ? QByteArray("nao ha") : it->second.toUtf8();
                    const QByteArray estado = it == Paginas.end() ? "404 Not Found" : "200 OK";
                    // Every answer closes its connection; the socket is freed once it disconnects.
                    s->write("HTTP/1.1 " + estado + "\r\nContent-Type: text/plain\r\nContent-Length: "
                             + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // No port is given, so the server takes a free one, and Endereco reads it back with
        // serverPort.
        return servidor.listen(QHostAddress::LocalHost);
    }
    QString Endereco(const QString& caminho) const
    {
        return QStringLiteral("https://localhost:%1%2").arg(servidor.serverPort()).arg(caminho);
    }
    QSslServer servidor;
    QSslCertificate Certificado;
    std::map<QString, QString> Paginas;
    // Every requested path, in arrival order; tests compare the whole list.
    QStringList Pedidos;

private:
    QByteArray pedido_;
};

class AtualizacaoHttps : public AmbienteApp {
protected:
    void SetUp() override
    {
        AmbienteApp::SetUp();
        // With no TLS support, the test is skipped instead of failing.
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "sem TLS";
        ASSERT_TRUE(servidor.Inicia(dir.path()));
        // A page with CRLF line ends that offers /vek-4.4.zip on this same server, dated
        // 01/03/2020.
        pagina = QStringLiteral("[ATUALIZACAO_VEK]\r\nlink=%1\r\ndata=01/03/2020\r\ndescricao=Versão 4.4\r\n")
                     .arg(servidor.Endereco(QStringLiteral("/vek-4.4.zip")));
    }
    // A checker that trusts the test's certificate (unless told not to).
    std::unique_ptr<TAtualizacoes> verificador(bool confia = true)
    {
        // Without the test certificate among its CAs, the checker's TLS handshake with the server
        // fails; CertificadoNaoConfiavelEhFalha relies on this. Opened URLs go to abertos.
        auto a = std::make_unique<TAtualizacoes>();
        if (confia)
            a->Ssl.addCaCertificates({servidor.Certificado});
        a->TempoLimite = 10000;
        a->AbreUrl = [this](const QUrl& u) {
            abertos << u.toString();
            return true;
        };
        return a;
    }
    // True if VerificacaoConcluida comes within 30 s.
    bool verifica(TAtualizacoes& a)
    {
        QSignalSpy fim(&a, &TAtualizacoes::VerificacaoConcluida);
        a.Verifica();
        return fim.wait(30000);
    }
    ServidorHttps servidor;
    QString pagina;
    QStringList abertos;
};

TEST_F(AtualizacaoHttps, NovaVersaoPerguntaEAbreOLink)
{
    servidor.Paginas[QStringLiteral("/NORLIT/atualizacoes.htm")] = pagina;
    configura(servidor.Endereco(QStringLiteral("/NORLIT/atualizacoes.htm")));
    auto a = verificador();
    // Yes answers "Deseja baixar?", so the link is opened.
    msgs->answer(MsgButton::Yes);
    ASSERT_TRUE(verifica(*a));
    EXPECT_EQ(msgs->texts(), QStringList({"Existem atualizações disponíveis.\r\rVersão 4.4\r\rDeseja baixar?"}));
    EXPECT_EQ(abertos, QStringList({servidor.Endereco(QStringLiteral("/vek-4.4.zip"))}));
    EXPECT_EQ(a->DataVersao, QDate(2020, 3, 1));
    // The fetched page is kept in the cache folder, which SetUp pointed into this test's temporary
    // folder.
    EXPECT_TRUE(QFile::exists(TAtualizacoes::PastaCache() + QStringLiteral("atualizacoes.htm")));
}

// A page that moves itself (on its own host) is looked for at its new
// address at the next start.
TEST_F(AtualizacaoHttps, PaginaMudadaEhProcuradaNoNovoEnderecoNoProximoInicio)
{
    // A database is needed so the announced addresses can be written to the ATUALIZACOES table.
    AbreBancoTeste();
    servidor.Paginas[QStringLiteral("/NORLIT/atualizacoes.htm")] =
        pagina + QStringLiteral("[LINK_ATUALIZACOES]\r\np=%1\r\na=%2\r\n")
                     .arg(servidor.Endereco(QStringLiteral("/novo/atualizacoes.htm")),
                          servidor.Endereco(QStringLiteral("/alt/atualizacoes.htm")));
    servidor.Paginas[QStringLiteral("/novo/atualizacoes.htm")] = pagina;
    configura(servidor.Endereco(QStringLiteral("/NORLIT/atualizacoes.htm")));
    msgs->answer(MsgButton::Yes);
    // The first check takes the 01/03/2020 version and records the announced addresses.
    ASSERT_TRUE(verifica(*verificador()));
    auto seguinte = verificador();
    // The next start finds the same page at /novo/. It is no newer than the version just taken,
    // and Avisar makes it say so.
    seguinte->Avisar = true;
    ASSERT_TRUE(verifica(*seguinte));
    // /NORLIT/ is asked only once: the second start goes straight to the new address.
    EXPECT_EQ(servidor.Pedidos, QStringList({"/NORLIT/atualizacoes.htm", "/novo/atualizacoes.htm"}));
    EXPECT_EQ(msgs->texts(), QStringList({"Existem atualizações disponíveis.\r\rVersão 4.4\r\rDeseja baixar?",
                                          "Nenhuma atualização disponível."}));
}

TEST_F(AtualizacaoHttps, CertificadoNaoConfiavelEhFalha)
{
    servidor.Paginas[QStringLiteral("/NORLIT/atualizacoes.htm")] = pagina;
    configura(servidor.Endereco(QStringLiteral("/NORLIT/atualizacoes.htm")));
    (*vek)->VerificarAtualizacoes = true;
    ASSERT_TRUE((*vek)->SalvaConfiguracoes());
    auto a = verificador(false);
    // A page from before must not be read in place of the one that failed to download; the test
    // expects it cleared.
    a->Pagina = {"[ATUALIZACAO_VEK]", "link=x", "data=01/03/2020", "d"};  // an old page is not read again
    // No to the failure notice turns VerificarAtualizacoes off.
    msgs->answer(MsgButton::No);
    ASSERT_TRUE(verifica(*a));
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("Não foi possivel verificar as atualizações.")));
    EXPECT_FALSE((*vek)->VerificarAtualizacoes);
    EXPECT_TRUE(a->Pagina.isEmpty());
    EXPECT_TRUE(abertos.isEmpty());
    // The answer is in the settings file at once, not only at the exit.
    TVek lida(ArquivoIni(), {QStringLiteral("vek")});
    lida.CarregaConfiguracoes();
    EXPECT_FALSE(lida.VerificarAtualizacoes);
}

TEST_F(AtualizacaoHttps, EnderecoAlternativoQuandoOPrincipalFalha)
{
    // Only the alternate page exists, so the main address gets 404 and the alternate is asked
    // next.
    servidor.Paginas[QStringLiteral("/alt/atualizacoes.htm")] = pagina;
    configura(servidor.Endereco(QStringLiteral("/NORLIT/atualizacoes.htm")),
              servidor.Endereco(QStringLiteral("/alt/atualizacoes.htm")));
    auto a = verificador();
    // No declines the download, so nothing is opened.
    msgs->answer(MsgButton::No);
    ASSERT_TRUE(verifica(*a));
    EXPECT_EQ(servidor.Pedidos, QStringList({"/NORLIT/atualizacoes.htm", "/alt/atualizacoes.htm"}));
    EXPECT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("Existem atualizações disponíveis.")));
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(AtualizacaoHttps, LinkDeOutroHostNaoEhOferecido)
{
    // A link on another host makes the check fail with an error notice, not the download question.
    servidor.Paginas[QStringLiteral("/NORLIT/atualizacoes.htm")] =
        QStringLiteral("[ATUALIZACAO_VEK]\nlink=https://evil.example/x.zip\ndata=01/03/2020\nd=x\n");
    configura(servidor.Endereco(QStringLiteral("/NORLIT/atualizacoes.htm")));
    auto a = verificador();
    ASSERT_TRUE(verifica(*a));
    ASSERT_EQ(msgs->texts().size(), 1);
    EXPECT_TRUE(msgs->last().startsWith(QStringLiteral("Não foi possivel verificar as atualizações.\r\nErro: ")));
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(AtualizacaoHttps, MesmaVersaoAvisaQuandoPedido)
{
    // 22/05/2019 is no newer version. Avisar makes the check say so; it would otherwise stay
    // silent.
    servidor.Paginas[QStringLiteral("/NORLIT/atualizacoes.htm")] =
        QStringLiteral("[ATUALIZACAO_VEK]\nlink=%1\ndata=22/05/2019\nd=x\n").arg(servidor.Endereco(QStringLiteral("/v.zip")));
    configura(servidor.Endereco(QStringLiteral("/NORLIT/atualizacoes.htm")));
    auto a = verificador();
    a->Avisar = true;
    ASSERT_TRUE(verifica(*a));
    EXPECT_EQ(msgs->texts(), QStringList({"Nenhuma atualização disponível."}));
}

} // namespace
