// The start-up's boxes come one at a time: "O que mudou?" waits for the
// logon and any box, and the link's notices wait for "O que mudou?"; a newer
// notice replaces one still waiting instead of stacking on it.
#include "Jornada.h"

#include "core/app/ui/FrmAlteracoes.h"
#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "core/app/programa/Programa.h"
#include "core/db/BancoDados.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <utility>
#include <vector>
#include <QPushButton>

namespace {

using Inicio = Jornada;

TEST_F(Inicio, AvisosDaConexaoNaoCobremOQueMudou)
{
    if (!QFile::exists(TfrmAlteracoes::ArquivoAlteracoes()))
        GTEST_SKIP() << "sem alteracoes.txt ao lado do programa";
    Ajusta(QStringLiteral("Alteracoes\\Mostrar"), QStringLiteral("dword:1"));
    Caixas.Espera(QStringLiteral("VEK desconectado do PABX"));
    ASSERT_NO_FATAL_FAILURE(Inicia({}, false));
    NaJanela<TfrmAlteracoes>([] {},
                             [&](TfrmAlteracoes& j) {
                                 // The start's own boxes (no printer) came before it.
                                 const size_t antes = Caixas.Mostradas().size();
                                 // The link comes up, goes away and comes back while it is open.
                                 ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 2, 15000);
                                 Principal().ConectaDesconecta();
                                 ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 0, 15000);
                                 Principal().ConectaDesconecta();
                                 ESPERA_QUE(Programa().Comunicacao()->EstadoLink() == 2, 15000);
                                 QTest::qWait(1500);   // only checks that no box comes over it
                                 EXPECT_EQ(Caixas.Mostradas().size(), antes) << Caixas.Mostradas().back().texto.toStdString();
                                 j.btnOK->click();
                             });
    // Then the latest state of the link, once.
    ESPERA_QUE(Caixas.Vistas(QStringLiteral("VEK Conectado ao PABX com Sucesso !")) == 1, 10000);
    for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
        EXPECT_TRUE(c.sobre.isEmpty()) << c.texto.toStdString() << " sobre " << c.sobre.toStdString();
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("VEK desconectado do PABX")), 0);
}


// A folder where the settings file goes: the start says so, as an unreadable
// file is told, the program runs on the defaults, and nothing is written over
// the folder (nor is it moved aside), the end's save included.
TEST_F(Inicio, ConfiguracoesNumaPastaDizemPorQueENadaGravamNela)
{
    ASSERT_TRUE(QFile::remove(ArquivoIni()));
    ASSERT_TRUE(QDir().mkpath(ArquivoIni()));
    {
        QFile dentro(QDir(ArquivoIni()).filePath(QStringLiteral("guardado.txt")));
        ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
        dentro.write("do usuário");
    }
    const QFile::Permissions permissoes = QFileInfo(ArquivoIni()).permissions();
    const QString leitura = QStringLiteral("Erro ao ler configurações do VEK.\r\nErro: O arquivo de configurações \"")
                            + ArquivoIni() + QStringLiteral("\" é uma pasta, não um arquivo");
    Caixas.Espera(leitura);
    Caixas.Espera(QStringLiteral("Erro ao salvar configurações do VEK.\r\nErro: O arquivo de configurações \"")
                  + ArquivoIni() + QStringLiteral("\" é uma pasta, não um arquivo: nada foi gravado nele."));
    // On the defaults: not connected, the version history shown.
    ASSERT_NO_FATAL_FAILURE(Inicia({}, false));
    if (QFile::exists(TfrmAlteracoes::ArquivoAlteracoes()))
        NaJanela<TfrmAlteracoes>([] {}, [](TfrmAlteracoes& j) { j.btnOK->click(); });
    EXPECT_EQ(Caixas.Vistas(leitura), 1);
    EXPECT_TRUE(Principal().isVisible());
    EXPECT_EQ(Programa().Comunicacao()->EstadoLink(), 0);
    ASSERT_NO_FATAL_FAILURE(Encerra());

    const QFileInfo depois(ArquivoIni());
    EXPECT_TRUE(depois.isDir());
    EXPECT_EQ(depois.permissions(), permissoes);
    EXPECT_EQ(QDir(ArquivoIni()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("guardado.txt")});
    EXPECT_EQ(QFileInfo(ArquivoIni()).dir().entryList({QStringLiteral("Vek.ini*")},
                                                      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Vek.ini")});
}

// A database start the user refuses, or that cannot go on, ends the program
// quietly: exit code 0, no main window, the database closed.
TEST_F(Inicio, InicioDoBancoRecusadoEncerraComCodigoZero)
{
    const struct {
        const char* caso;
        std::function<void()> prepara;
        std::vector<std::pair<QString, MsgButton>> caixas;
    } casos[] = {
        {"pasta que falta, Cancelar",
         [this] { Ajusta(QStringLiteral("BaseDados"), PastaDados() + QStringLiteral("_ausente")); },
         {{QStringLiteral("da Base da Dados não foi encontrada."), MsgButton::Cancel}}},
        {"arquivo que nao eh banco, duas sondagens",
         [this] {
             QFile f(QDir(PastaDados()).filePath(ArquivoBanco));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         {{QStringLiteral("Erro ao abrir o banco de dados da pasta"), MsgButton::No},
          {QStringLiteral("Erro ao abrir as tabelas do banco de dados."), MsgButton::Ok}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_NO_FATAL_FAILURE(c.prepara());
        for (const auto& [trecho, resposta] : c.caixas)
            Caixas.Espera(trecho, resposta);
        const TPrograma::Inicio inicio = Comeca();
        EXPECT_EQ(inicio, TPrograma::Inicio::Encerrar);
        EXPECT_EQ(TPrograma::CodigoSaida(inicio), 0);
        for (const auto& [trecho, resposta] : c.caixas)
            EXPECT_EQ(Caixas.Vistas(trecho), 1) << trecho.toStdString();
        ASSERT_NE(Programa().Janela(), nullptr);
        EXPECT_FALSE(Programa().Janela()->isVisible());
        Encerra();
        Ajusta(QStringLiteral("BaseDados"), PastaDados());
    }
}

} // namespace
