#include "ChamadasTeste.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "contactlist/Contatos.h"
#include "contactlist/ListaContatos.h"
#include "platform/VekError.h"
#include "NumeracaoWeb.h"
#include "RespostaWebTeste.h"
#include "programming/NumeracaoPabx.h"
#include "calls/Chamadas.h"
#include "web/ServidorWeb.h"
#include "web/TelaChamadasWeb.h"
#include "web/FatiasWeb.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "Espera.h"

#include <QTcpSocket>

namespace {

// 25 calls today, one a minute from 11:00, alternating extensions 10 and 11,
// with a few older ones; the screen answered by the dispatch as the server does.
class ChamadasWeb : public ChamadasParam {
protected:
    void SetUp() override
    {
        ChamadasParam::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        PreparaNumeracaoWeb();
        usuarios = std::make_unique<UsuariosScope>();
        UsuarioAtual = nullptr;
        const QDateTime onze(agora.date(), QTime(11, 0));
        for (int i = 0; i < 25; ++i)
            codigosHoje << grava(chamada(TipoEfetuada, QStringLiteral("3333%1").arg(1000 + i), onze.addSecs(60 * i), 60,
                                         i % 2 ? 11 : 10));
        grava(chamada(TipoRecebida, QStringLiteral("2122212345"), agora.addDays(-3), 30, 10));
        modelos.Define(QStringLiteral("//#SCRIPT"), TModelosWeb::ErroPadrao);
    }
    void TearDown() override
    {
        usuarios.reset();
        ChamadasParam::TearDown();
    }
    TRequisicaoWeb requisicao(const QByteArray& corpo, quint16 forcado = RamalNenhum)
    {
        TRequisicaoWeb r;
        r.Itens = TItensWeb::Le(corpo);
        r.RamalForcado = forcado;
        r.Modelos = &modelos;
        return r;
    }
    QStringList linhas(const QByteArray& corpo, quint16 forcado = RamalNenhum)
    {
        TRequisicaoWeb r = requisicao(corpo, forcado);
        ProcessaChamadasWeb(r, agora.date());
        return LinhasGeradas(r.Resposta);
    }
    static QString valor(const QStringList& l, const QString& campo) { return ValorGerado(l, campo); }
    static constexpr const char* Todos = "TELA=CHAMADAS&ckbEfetuadas=1&ckbRecebidas=1&ckbInternas=1&ckbConsultas=1"
                                         "&ckbNaoAtendidas=1&ckbVoiceMail=1&NUM_LINHAS=10";

    QList<qint32> codigosHoje;
    TModelosWeb modelos;
    std::unique_ptr<UsuariosScope> usuarios;
};

TEST_P(ChamadasWeb, PaginaDaListagemEOTotal)
{
    const QStringList l = linhas(QByteArray(Todos) + "&ACAO=ATUALIZAR&PAGINA=2");
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l[0], "top.fraMain.fraDados.limpa_grid();");
    EXPECT_EQ(l[1], "lkForm = top.fraMain.fraDados.document.frmChamadas;");
    // Newest first: rows 20 to 24 of today's 25 are the five oldest.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(valor(l, QStringLiteral("eCodigo%1").arg(i)), QString::number(codigosHoje[4 - i])) << i;
    EXPECT_EQ(valor(l, "eCodigo5"), "<sem>");
    EXPECT_EQ(valor(l, "eTipo0"), NomesTiposChamada[TipoEfetuada]);
    EXPECT_EQ(valor(l, "eRamal0"), "210");
    EXPECT_EQ(valor(l, "eNumero0"), "33331004");
    EXPECT_EQ(valor(l, "eData0"), agora.date().toString("dd/MM/yyyy"));
    EXPECT_EQ(valor(l, "eHora0"), "11:04:00");
    EXPECT_EQ(valor(l, "eDuracao0"), "00:01:00");
    EXPECT_EQ(valor(l, "PAGINA"), "2");
    EXPECT_EQ(valor(l, "TOTAL"), "25");
    EXPECT_EQ(valor(l, "eTotal"), "Total: 25 chamadas - Exibindo de 21 a 25");
    // Ascending order turns the page round.
    const QStringList c = linhas(QByteArray(Todos) + "&ACAO=ATUALIZAR&rbtnOrdenacao=crescente");
    EXPECT_EQ(valor(c, "eCodigo0"), QString::number(codigosHoje[0]));
}

TEST_P(ChamadasWeb, FiltroVazioOuSemResultadoSoLimpaAGrade)
{
    // A period with nothing in it, and a page past the last row: the grid
    // cleared and the form named, no row and no total after them.
    for (const QByteArray& vazia : {QByteArray("&rbtnPeriodo=3&eDe=01/01/2020&eAte=02/01/2020"), QByteArray("&PAGINA=3")})
        EXPECT_EQ(linhas(QByteArray(Todos) + "&ACAO=ATUALIZAR" + vazia).join(u'\n').toStdString(),
                  "top.fraMain.fraDados.limpa_grid();\nlkForm = top.fraMain.fraDados.document.frmChamadas;")
            << vazia.constData();
    // This month holds the older call as well.
    EXPECT_EQ(valor(linhas(QByteArray(Todos) + "&ACAO=ATUALIZAR&rbtnPeriodo=2"), "TOTAL"), "26");
    // The extension filter.
    const QByteArray ramal = "&eRamal=" + RamalFlexivel(11).toUtf8() + "&ckbRamal=1";
    EXPECT_EQ(valor(linhas(QByteArray(Todos) + "&ACAO=ATUALIZAR" + ramal), "TOTAL"), "12");
}

TEST_P(ChamadasWeb, RamalForcadoValeQualquerQueSejaOPostado)
{
    const QStringList l = linhas(QByteArray(Todos) + "&ACAO=ATUALIZAR&eRamal=&ckbRamal=", 11);
    EXPECT_EQ(valor(l, "TOTAL"), "12");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(valor(l, QStringLiteral("eRamal%1").arg(i)), RamalFlexivel(11));
}

TEST_P(ChamadasWeb, ErrosDosCamposPostados)
{
    struct Caso {
        QByteArray corpo;
        QString mensagem;
    } casos[] = {
        {"TELA=CHAMADAS&ACAO=ATUALIZAR", "Erro nas chamadas.\r\n\r\nErro: Erro na atualização das chamadas.\r\nErro: '' não"},
        {"TELA=CHAMADAS&ACAO=ATUALIZAR&NUM_LINHAS=x", "Erro na atualização das chamadas.\r\nErro: 'x' não"},
        {"TELA=CHAMADAS&ACAO=ATUALIZAR&NUM_LINHAS=100000", "Linhas por página fora do limite"},
        {"TELA=CHAMADAS&ACAO=ATUALIZAR&NUM_LINHAS=10&PAGINA=-1", "Página inválida."},
        {"TELA=CHAMADAS&ACAO=ATUALIZAR&NUM_LINHAS=10&rbtnPeriodo=2x", "Erro na montagem sql das chamadas.\r\nErro: '2x'"},
        {"TELA=CHAMADAS&ACAO=APAGAR&NUM_LINHAS=2&ckbApagar0=1&eCodigo0=1%20OR%201%3D1", "'1 OR 1=1' não"},
        {"TELA=CHAMADAS&ACAO=APAGAR&NUM_LINHAS=x", "'x' não"},
    };
    for (const Caso& c : casos) {
        TRequisicaoWeb r = requisicao(c.corpo);
        try {
            ProcessaChamadasWeb(r, agora.date());
            ADD_FAILURE() << "sem erro: " << c.corpo.constData();
        } catch (const VekError& e) {
            EXPECT_TRUE(e.message().contains(c.mensagem)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(conta("CHAMADAS"), 26);
}

TEST_P(ChamadasWeb, ApagaSoAsMarcadasDentroDaPagina)
{
    const QByteArray base = QByteArray(Todos).replace("NUM_LINHAS=10", "NUM_LINHAS=2") + "&ACAO=APAGAR";
    QStringList l = linhas(base + "&eCodigo0=" + QByteArray::number(codigosHoje[0]));
    EXPECT_EQ(l.last(), "alert(\"Nenhuma chamada selecionada!\");");
    EXPECT_EQ(conta("CHAMADAS"), 26);
    // Index 2 lies beyond the page's two rows: not read.
    l = linhas(base + "&ckbApagar0=1&eCodigo0=" + QByteArray::number(codigosHoje[0]) + "&ckbApagar2=1&eCodigo2="
               + QByteArray::number(codigosHoje[1]));
    EXPECT_EQ(l.last(), "alert(\"Operação Concluída!\");");
    EXPECT_EQ(conta("CHAMADAS"), 25);
    EXPECT_EQ(valor(l, "TOTAL"), "24");

    // A ticked call that could not be deleted: the desktop shows the error,
    // the page the "none selected" alert.
    TXQuery("DROP TABLE VOZ").exec();
    mensagens->clear();
    l = linhas(base + "&ckbApagar0=1&eCodigo0=" + QByteArray::number(codigosHoje[2]));
    EXPECT_EQ(l.last(), "alert(\"Nenhuma chamada selecionada!\");");
    EXPECT_EQ(conta("CHAMADAS"), 25);
    ASSERT_EQ(mensagens->texts().size(), 1);
    EXPECT_TRUE(mensagens->texts()[0].startsWith("Erro ao Apagar a Chamada.\r\nErro: ")) << mensagens->texts()[0].toStdString();
}

// The server's kept pages answer what a fresh read answers, whatever changed
// the log in between: a call stored (the next page moves on by one), a row
// changed on the same connection or by another one, a change made in a
// transaction then rolled back, and a change made while the connection was
// closed and opened again. The changes but the first keep the count.
TEST_P(ChamadasWeb, PaginasGuardadasMudamComOBanco)
{
    const QByteArray pagina0 = QByteArray(Todos) + "&ACAO=ATUALIZAR&PAGINA=0";
    const QByteArray pagina1 = QByteArray(Todos) + "&ACAO=ATUALIZAR&PAGINA=1";
    TFatiasWeb fatias;
    TContagensWeb contagens;
    const auto guardada = [&](const QByteArray& corpo) {
        TRequisicaoWeb r = requisicao(corpo);
        r.Contagens = &contagens;
        r.Fatias = &fatias;
        ProcessaChamadasWeb(r, agora.date());
        return LinhasGeradas(r.Resposta);
    };
    // The newest call's number (the first row), on a connection.
    const auto mudaNumero = [&](const QString& numero, const QString& conexao) {
        TXQuery q(QStringLiteral("UPDATE CHAMADAS SET NUMERO = :n WHERE CODIGO = (SELECT MAX(CODIGO) FROM CHAMADAS)"),
                  conexao);
        q.bind(QStringLiteral("n"), numero);
        q.exec();
    };
    const QString outra = QStringLiteral("outra");
    const struct {
        const char* nome;
        std::function<void()> muda;
        bool mostra;   // the first page differs afterwards
    } casos[] = {
        {"uma chamada nova",
         [&] { grava(chamada(TipoEfetuada, QStringLiteral("44440001"), QDateTime(agora.date(), QTime(11, 30)))); },
         true},
        {"uma linha mudada nesta conexão", [&] { mudaNumero(QStringLiteral("55550001"), BASEVEK); }, true},
        {"uma linha mudada por outra conexão",
         [&] {
             banco->abre(outra);
             mudaNumero(QStringLiteral("55550002"), outra);
             FechaBanco(outra);
         },
         true},
        {"uma mudança numa transação desfeita",
         [&] {
             Transaction t;
             mudaNumero(QStringLiteral("55550003"), BASEVEK);
             // Listed while the transaction is open: the change is there.
             const QStringList aberta = linhas(pagina0);
             EXPECT_EQ(valor(aberta, "eNumero0"), "55550003");
             EXPECT_EQ(guardada(pagina0), aberta);
             t.rollback();
         },
         false},
        {"uma mudança com a conexão fechada",
         [&] {
             // Listed on a fresh opening, before anything was written on it.
             FechaBanco();
             banco->abre(BASEVEK);
             guardada(pagina0);
             FechaBanco();
             banco->abre(outra);
             mudaNumero(QStringLiteral("55550004"), outra);
             FechaBanco(outra);
             banco->abre(BASEVEK);
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList antes = guardada(pagina0);
        ASSERT_EQ(antes, linhas(pagina0));
        ASSERT_EQ(guardada(pagina1), linhas(pagina1));
        c.muda();
        const QStringList depois = linhas(pagina0);
        EXPECT_EQ(guardada(pagina0), depois);
        EXPECT_EQ(guardada(pagina1), linhas(pagina1));
        EXPECT_EQ(depois != antes, c.mostra);
    }
}

// A kept count made again beside the server (a row deleted since it was
// made) shows on the kept page once it lands, though no row changed since;
// a call stored while it is made is counted on top of it.
TEST_P(ChamadasWeb, PaginaGuardadaMostraAContagemRefeita)
{
    qint64 ms = 0;
    TContagensWeb contagens([&] { return ms; });
    TFatiasWeb fatias;
    const auto total = [&] {
        TRequisicaoWeb r = requisicao(QByteArray(Todos) + "&ACAO=ATUALIZAR");
        r.Contagens = &contagens;
        r.Fatias = &fatias;
        ProcessaChamadasWeb(r, agora.date());
        return valor(LinhasGeradas(r.Resposta), "TOTAL");
    };
    EXPECT_EQ(total(), "25");
    ApagaChamada(codigosHoje[0]);
    // The kept count stands until it is made again.
    EXPECT_EQ(total(), "25");
    ms += TContagensWeb::Validade;
    ESPERA_QUE(total() == "24", 10000);
    ApagaChamada(codigosHoje[1]);
    ms += TContagensWeb::Validade;
    EXPECT_EQ(total(), "24");
    grava(chamada(TipoEfetuada, QStringLiteral("44440005"), QDateTime(agora.date(), QTime(11, 40))));
    EXPECT_EQ(total(), "25");
    ESPERA_QUE(total() == "24", 10000);
}

// The server over a socket: login, the call list, an old cookie refused.
TEST_P(ChamadasWeb, PeloServidorHttp)
{
    auto u = std::make_unique<TUsuario>();
    u->Codigo = 5;
    u->Login = QStringLiteral("ana");
    u->SenhaCry = CriptografaSenha(QStringLiteral("pw"));
    u->Categoria = CategoriaAdministrador;
    u->Tipo = 1;
    ListaUsuarios->AdicionaUsuario(std::move(u));
    ServidorWebTeste teste;
    TServidorWeb& servidor = teste.servidor;
    ASSERT_TRUE(servidor.Ativo());
    const auto envia = [&](const QByteArray& corpo, const QByteArray& cookie) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, servidor.Porta());
        s.waitForConnected(5000);
        s.write("POST /vek HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                + (cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n") + "Content-Length: "
                + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        QByteArray r;
        EsperaQue([&] {
            r += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        }, 15000);
        return r + s.readAll();
    };
    const QByteArray login = envia("TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=pw", {});
    const qsizetype i = login.indexOf("Set-Cookie: VEKSESSAO=");
    ASSERT_GE(i, 0) << login.constData();
    const QByteArray cookie = login.mid(i + 12, 10 + 32);
    EXPECT_TRUE(login.contains("; Path=/; HttpOnly; SameSite=Strict\r\n"));
    const QByteArray topo = envia("TELA=TOP&ACAO=SALVAR", cookie);
    const qsizetype c = topo.indexOf("CSRF.value = \"");
    ASSERT_GE(c, 0) << topo.constData();
    const QByteArray csrf = topo.mid(c + 14, 32);
    const QByteArray lista = envia(QByteArray(Todos) + "&ACAO=ATUALIZAR&CSRF=" + csrf, cookie);
    EXPECT_TRUE(lista.contains("Total: 25 chamadas - Exibindo de 1 a 10")) << lista.constData();
    const QByteArray sair = envia("TELA=SAIR&CSRF=" + csrf, cookie);
    EXPECT_TRUE(sair.contains("Set-Cookie: VEKSESSAO=; Path=/; Max-Age=0"));
    EXPECT_TRUE(envia(QByteArray(Todos) + "&ACAO=ATUALIZAR&CSRF=" + csrf, cookie).contains("Sessão encerrada"));
}

// The bytes the server answers for two listings, whole: rows of every kind
// (a contact's number, an extension as number, text to escape, no trunk, no
// destination, a duration past a day), the template around them and the
// user check's page behind.
TEST_P(ChamadasWeb, PaginaServidaInteira)
{
    auto c = std::make_unique<TContato>();
    c->CODIGO = 7;
    c->NOME = QStringLiteral("Padaria \"Estrela\" <Centro>");
    c->Telefones[TelefonePrincipal].Numero = QStringLiteral("22212345");
    ListaContatos().AdicionaContato(std::move(c));
    const QDateTime ontem(agora.date().addDays(-1), QTime(8, 5, 9));
    TChamada contato = chamada(TipoEfetuada, QStringLiteral("22212345"), ontem, 3725, 11);
    contato.Tronco = 3;
    contato.Destino = QStringLiteral("Recife - PE");
    grava(contato);
    TChamada interna = chamada(TipoInterna, QStringLiteral("211"), ontem.addSecs(60), 90000, 10);
    interna.Tronco = 255;
    grava(interna);
    TChamada estranha = chamada(TipoRecebida, QStringLiteral("12\"3<4>\\5"), ontem.addSecs(120), 0, 11);
    estranha.Tronco = 15;
    grava(estranha);
    grava(chamada(TipoNaoAtendida, QStringLiteral("210"), ontem.addSecs(180), 5, 11));

    auto u = std::make_unique<TUsuario>();
    u->Codigo = 5;
    u->Login = QStringLiteral("ana");
    u->Categoria = CategoriaAdministrador;
    ListaUsuarios->AdicionaUsuario(std::move(u));
    ServidorWebTeste teste;
    TServidorWeb& servidor = teste.servidor;
    const QByteArray cookie = servidor.Sessoes().Cria(*ListaUsuarios->LocalizaCodigo(5));
    const QByteArray csrf = servidor.Sessoes().Localiza(cookie)->Csrf;
    const auto pagina = [&](const QByteArray& corpo) {
        const TRespostaHttp resposta = PostaTela(servidor, cookie, csrf, corpo);
        EXPECT_EQ(resposta.Status, 200);
        QString texto = QString::fromUtf8(resposta.Corpo);
        // Every line ends in CR LF.
        EXPECT_EQ(texto.count(QLatin1String("\r\n")), texto.count(u'\n'));
        return texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    const QByteArray semana = "TELA=CHAMADAS&ACAO=ATUALIZAR&ckbEfetuadas=1&ckbRecebidas=1&ckbInternas=1&ckbConsultas=1"
                              "&ckbNaoAtendidas=1&ckbVoiceMail=1&rbtnPeriodo=3&eDe=30/03/2024&eAte=30/03/2024";
    // The built-in template: the screen's lines and a blank line before its
    // marker, then the user check's page with no lines.
    const QString inicio = QStringLiteral("<HTML>\n<HEAD>\n<SCRIPT language=\"JavaScript\">\n<!--\n");
    const QString fim = QStringLiteral("\n//#SCRIPT\n-->\n</SCRIPT>\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n");
    const auto esperada = [&](const QString& linhas) { return inicio + linhas + fim + inicio + fim; };
    EXPECT_EQ(pagina(semana + "&NUM_LINHAS=25&ckbNomes=1"), esperada(QStringLiteral(R"LINHAS(top.fraMain.fraDados.limpa_grid();
lkForm = top.fraMain.fraDados.document.frmChamadas;
lkForm.eCodigo0.value = "30";
lkForm.eTipo0.value = "Não Atendida";
lkForm.eLinha0.value = "01";
lkForm.eRamal0.value = "211";
lkForm.eNumero0.value = "210";
lkForm.eDestino0.value = "";
lkForm.eData0.value = "30/03/2024";
lkForm.eHora0.value = "08:08:09";
lkForm.eDuracao0.value = "00:00:05";
lkForm.eCodigo1.value = "29";
lkForm.eTipo1.value = "Recebida";
lkForm.eLinha1.value = "16";
lkForm.eRamal1.value = "211";
lkForm.eNumero1.value = "12\"3\u003c4\u003e\\5";
lkForm.eDestino1.value = "";
lkForm.eData1.value = "30/03/2024";
lkForm.eHora1.value = "08:07:09";
lkForm.eDuracao1.value = "00:00:00";
lkForm.eCodigo2.value = "28";
lkForm.eTipo2.value = "Interna";
lkForm.eLinha2.value = "";
lkForm.eRamal2.value = "210";
lkForm.eNumero2.value = "211";
lkForm.eDestino2.value = "";
lkForm.eData2.value = "30/03/2024";
lkForm.eHora2.value = "08:06:09";
lkForm.eDuracao2.value = "01:00:00";
lkForm.eCodigo3.value = "27";
lkForm.eTipo3.value = "Efetuada";
lkForm.eLinha3.value = "04";
lkForm.eRamal3.value = "211";
lkForm.eNumero3.value = "Padaria \"Estrela\" \u003cCentro\u003e";
lkForm.eDestino3.value = "Recife - PE";
lkForm.eData3.value = "30/03/2024";
lkForm.eHora3.value = "08:05:09";
lkForm.eDuracao3.value = "01:02:05";
lkForm.PAGINA.value = "0";
lkForm.TOTAL.value = "4";
lkForm.eTotal.value = "Total: 4 chamadas - Exibindo de 1 a 4";
)LINHAS")));
    EXPECT_EQ(pagina(semana + "&NUM_LINHAS=3&PAGINA=1&rbtnOrdenacao=Crescente"),
              esperada(QStringLiteral(R"LINHAS(top.fraMain.fraDados.limpa_grid();
lkForm = top.fraMain.fraDados.document.frmChamadas;
lkForm.eCodigo0.value = "30";
lkForm.eTipo0.value = "Não Atendida";
lkForm.eLinha0.value = "01";
lkForm.eRamal0.value = "211";
lkForm.eNumero0.value = "210";
lkForm.eDestino0.value = "";
lkForm.eData0.value = "30/03/2024";
lkForm.eHora0.value = "08:08:09";
lkForm.eDuracao0.value = "00:00:05";
lkForm.PAGINA.value = "1";
lkForm.TOTAL.value = "4";
lkForm.eTotal.value = "Total: 4 chamadas - Exibindo de 4 a 4";
)LINHAS")));
    LiberaContatos();
}

VEK_NOS_DOIS_MOTORES(ChamadasWeb);

} // namespace
