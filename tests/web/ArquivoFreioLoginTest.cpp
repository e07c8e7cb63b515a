// What the web login's brake keeps across a restart: its file, and the
// server that reads it at its start and writes it after a change.
#include "Espera.h"
#include "RastroLog.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Senha.h"
#include "web/ArquivoFreioLogin.h"
#include "web/ServidorWeb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 Seg = TFreioLogin::EsperaInicial;
const QString MesaDaAna = QStringLiteral("10.1.0.1");

// A brake of one process: its own monotonic clock, and the wall clock.
struct Processo {
    qint64 agora;
    qint64& parede;
    TFreioLogin freio{[this] { return agora; }, [this] { return parede; }};
};

// A guesser at "ana" from a new address each time; answers the wait it was told.
qint64 chuta(TFreioLogin& f, int& n)
{
    ++n;
    return f.Tentativa(QStringLiteral("10.2.%1.%2").arg(n / 250).arg(n % 250), QStringLiteral("ana"));
}

// The user logged on from her desk, then guesses held her name at its
// ceiling; the program stops for a minute and starts on what it kept, its
// monotonic clock starting anew. The wait runs on with the minute counted,
// the name stays at its ceiling, her desk stays hers.
TEST(ArquivoFreioLogin, ONomeNoTetoEAMesaDaUsuariaSobrevivemAoReinicio)
{
    qint64 parede = 1'700'000'000'000;
    Processo antes{5'000'000, parede};
    ASSERT_EQ(antes.freio.Tentativa(MesaDaAna, QStringLiteral("ana")), 0);
    antes.freio.Acertou(MesaDaAna, QStringLiteral("ana"));
    int n = 0;
    for (int i = 0; i < TFreioLogin::TetoLogin; ++i)
        ASSERT_EQ(chuta(antes.freio, n), 0);
    ASSERT_EQ(antes.freio.Tentativa(QStringLiteral("10.3.0.1"), QStringLiteral("beto")), 0);
    ASSERT_EQ(chuta(antes.freio, n), 128 * Seg);

    TEstadoFreioLogin lido;
    QString motivo;
    ASSERT_TRUE(TArquivoFreioLogin::Le(TArquivoFreioLogin::Texto(antes.freio.Estado()), lido, motivo))
        << motivo.toStdString();
    parede += 60 * Seg;
    Processo depois{1'000, parede};
    depois.freio.Restaura(lido);

    EXPECT_EQ(chuta(depois.freio, n), 68 * Seg) << "the wait ran on while stopped";
    EXPECT_EQ(depois.freio.Espera(MesaDaAna, QStringLiteral("ANA")), 0) << "her desk";
    depois.agora += 68 * Seg;
    EXPECT_EQ(chuta(depois.freio, n), 0);
    EXPECT_EQ(chuta(depois.freio, n), 256 * Seg) << "the count went on";
    // A name below its ceiling keeps its count too.
    for (int i = 0; i < TFreioLogin::FalhasLivres - 1; ++i)
        ASSERT_EQ(depois.freio.Tentativa(QStringLiteral("10.3.0.1"), QStringLiteral("beto")), 0);
    EXPECT_EQ(depois.freio.Espera(QStringLiteral("10.3.0.1"), QStringLiteral("beto")), Seg);
}

// Kept times fade as they would have in memory: failures after their quiet
// periods, the desk after 30 days; a time after now (a clock set back
// since) counts as now.
TEST(ArquivoFreioLogin, OTempoParadoConta)
{
    struct Caso {
        qint64 parado;      // between the save and the start
        int falhas;         // of "ana" after the start
        bool mesa;          // her desk is still hers
    };
    constexpr qint64 E = TFreioLogin::Esquecimento;
    constexpr qint64 Dia = 24 * 3600 * Seg;
    const Caso casos[] = {{0, 5, true}, {2 * E, 3, true}, {5 * E, 0, true}, {29 * Dia, 0, true}, {31 * Dia, 0, false},
                          {-10 * Dia, 5, true}};
    for (const Caso& c : casos) {
        qint64 parede = 1'700'000'000'000;
        Processo antes{5'000'000, parede};
        antes.freio.Tentativa(MesaDaAna, QStringLiteral("ana"));
        antes.freio.Acertou(MesaDaAna, QStringLiteral("ana"));
        int n = 0;
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(chuta(antes.freio, n), 0);
        const TEstadoFreioLogin estado = antes.freio.Estado();
        parede += c.parado;
        Processo depois{1'000, parede};
        depois.freio.Restaura(estado);
        const TEstadoFreioLogin agora = depois.freio.Estado();
        EXPECT_EQ(agora.Nomes.isEmpty() ? 0 : agora.Nomes.front().Falhas, c.falhas) << c.parado;
        EXPECT_EQ(agora.Proprios.size(), c.mesa ? 1 : 0) << c.parado;
        for (const auto& nome : agora.Nomes)
            EXPECT_LE(nome.Desde, parede) << c.parado;
    }
}

// A damaged text is refused whole, with its reason; the state stays empty.
TEST(ArquivoFreioLogin, TextoDanificadoERecusadoInteiro)
{
    const QByteArray bom = "VEK-FREIO 1\nn 4 1700000000000 0 ANA\np 1700000000000 10.1.0.1 ANA\n";
    TEstadoFreioLogin e;
    QString motivo;
    ASSERT_TRUE(TArquivoFreioLogin::Le(bom, e, motivo));
    ASSERT_EQ(e.Nomes.size(), 1);
    ASSERT_EQ(e.Proprios.size(), 1);
    const QByteArray ruins[] = {
        "",
        "VEK-FREIO 2\n",
        "VEK-FREIO 1\nn 4 1700000000000 0 ANA",            // cut while written
        "VEK-FREIO 1\nn 0 1700000000000 0 ANA\n",          // no failure
        "VEK-FREIO 1\nn x 1700000000000 0 ANA\n",
        "VEK-FREIO 1\nn 4 -5 0 ANA\n",
        "VEK-FREIO 1\nn 4 1700000000000 0\n",
        "VEK-FREIO 1\nn 4 1700000000000 0 ANA extra\n",
        "VEK-FREIO 1\nn 4 1700000000000 0 %FF%FE\n",       // no UTF-8
        "VEK-FREIO 1\np 1700000000000 nenhum ANA\n",
        "VEK-FREIO 1\nq 1\n",
        "VEK-FREIO 1\n\n",
        QByteArray("VEK-FREIO 1\n") + QByteArray(TArquivoFreioLogin::TamanhoMaximo, 'x') + '\n',
    };
    for (const QByteArray& texto : ruins) {
        motivo.clear();
        EXPECT_FALSE(TArquivoFreioLogin::Le(texto, e, motivo)) << texto.left(60).constData();
        EXPECT_FALSE(motivo.isEmpty());
        EXPECT_TRUE(e.Nomes.isEmpty() && e.Proprios.isEmpty());
    }
    // More lines than the brake ever holds.
    QByteArray cheio = "VEK-FREIO 1\n";
    for (int i = 0; i <= TFreioLogin::Maximo; ++i)
        cheio += "n 1 1700000000000 0 N" + QByteArray::number(i) + '\n';
    EXPECT_FALSE(TArquivoFreioLogin::Le(cheio, e, motivo));
}

// A missing or damaged file starts the brake empty and says so in the log.
TEST(ArquivoFreioLogin, ArquivoAusenteOuDanificadoComecaVazioEDizNoLog)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("FreioLogin.dat"));
    TEstadoFreioLogin e;
    QStringList log = RastroDe([&] { e = TArquivoFreioLogin::Carrega(arquivo); });
    EXPECT_TRUE(e.Nomes.isEmpty() && e.Proprios.isEmpty());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(arquivo) && log[0].contains(QStringLiteral("não existe"))) << log[0].toStdString();

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("VEK-FREIO 1\nn 4 1700000000000 0 ANA\nlixo\n");
    f.close();
    log = RastroDe([&] { e = TArquivoFreioLogin::Carrega(arquivo); });
    EXPECT_TRUE(e.Nomes.isEmpty() && e.Proprios.isEmpty());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(arquivo) && log[0].contains(QStringLiteral("danificado (linha 3 ilegível)")))
        << log[0].toStdString();
}

// The program's web server: a user logs on from her desk, the program ends
// and starts again, a guesser sprays her name from other addresses, and she
// still logs on from her desk at once. The file is written a moment after a
// change (a program that dies keeps it), whole, readable by its owner only.
class ReinicioServidorWeb : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto u = std::make_unique<TUsuario>();
        u->Codigo = 3;
        u->Login = QStringLiteral("ana");
        u->SenhaCry = CriptografaSenha(QStringLiteral("segredo"));
        u->Categoria = 4;
        u->Tipo = 1;
        u->Selo = NovoSeloUsuario();
        ListaUsuarios->AdicionaUsuario(std::move(u));
        conf.Porta = 0;
        conf.Pasta = pasta.path();
        conf.ArquivoFreio = pasta.filePath(QStringLiteral("FreioLogin.dat"));
    }
    static TRespostaHttp entra(TServidorWeb& s, const QString& endereco, const QByteArray& senha)
    {
        TRequisicaoHttp r;
        r.Metodo = "POST";
        r.Caminho = "/vek";
        r.Cabecalhos = {{"content-type", "application/x-www-form-urlencoded"}};
        r.Corpo = "TELA=LOGIN&ACAO=LOGIN&eLogin=ana&eSenha=" + senha;
        return s.Atende(r, QHostAddress(endereco));
    }
    // A session began: its cookie was set.
    static bool entrou(const TRespostaHttp& r)
    {
        return std::any_of(r.Cabecalhos.cbegin(), r.Cabecalhos.cend(), [](const auto& c) {
            return c.first == "Set-Cookie" && c.second.startsWith("VEKSESSAO=") && !c.second.startsWith("VEKSESSAO=;");
        });
    }

    QTemporaryDir pasta;
    VekScope vek{pasta.filePath(QStringLiteral("Vek.ini"))};
    UsuariosScope usuarios;
    TConfiguracaoWeb conf;
};

TEST_F(ReinicioServidorWeb, AUsuariaEntraDaSuaMesaDepoisDeReiniciarEDeChutes)
{
    {
        TServidorWeb web;
        web.Inicia(conf);
        ASSERT_TRUE(entrou(entra(web, MesaDaAna, "segredo")));
        ESPERA_QUE(QFile::exists(conf.ArquivoFreio), TServidorWeb::AtrasoGravacaoFreio + 20000);
        TEstadoFreioLogin e;
        ESPERA_QUE((e = TArquivoFreioLogin::Carrega(conf.ArquivoFreio), e.Proprios.size() == 1), 20000);
        EXPECT_EQ(e.Proprios.front().Endereco, MesaDaAna);
        using P = QFileDevice;
        const P::Permissions todas = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup
                                     | P::ExeGroup | P::ReadOther | P::WriteOther | P::ExeOther;
        EXPECT_EQ(QFile::permissions(conf.ArquivoFreio) & todas, P::ReadOwner | P::WriteOwner);
    }
    TServidorWeb web;
    web.Inicia(conf);
    // Guesses with no password: counted as any other, and no check to wait for.
    int guardadas = 0;
    for (int i = 1; i <= TFreioLogin::TetoLogin + 2; ++i) {
        const TRespostaHttp r = entra(web, QStringLiteral("10.2.0.%1").arg(i), "");
        guardadas += r.Corpo.contains("Muitas tentativas sem sucesso") ? 1 : 0;
    }
    EXPECT_EQ(guardadas, 2) << "past the name's ceiling every other address waits";
    const TRespostaHttp daMesa = entra(web, MesaDaAna, "segredo");
    EXPECT_TRUE(entrou(daMesa)) << daMesa.Corpo.constData();
}

} // namespace
