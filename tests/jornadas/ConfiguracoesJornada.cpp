// The settings file of the assembled program: as a person writes it by hand,
// and as the windows change it.
#include "Jornada.h"

#include "core/app/ComandosArquivo.h"
#include "core/state/Vek.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

namespace {

using Configuracoes = Jornada;

// Drops values of the instance key from the settings file, as a file written
// by hand leaves them out.
void retira(const QString& Arquivo, const QStringList& Nomes)
{
    QFile f(Arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    const qsizetype antes = linhas.size();
    linhas.removeIf([&](const QString& l) {
        return std::any_of(Nomes.begin(), Nomes.end(),
                           [&](const QString& n) { return l.section(QLatin1Char('='), 0, 0).endsWith(QLatin1Char('\\') + n); });
    });
    ASSERT_EQ(linhas.size(), antes - Nomes.size());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(linhas.join(QLatin1Char('\n')).toUtf8());
}

// A settings file without the serial values starts with no box (the
// journey fails on any box it did not announce), connects on their defaults,
// and the next start, after the values were written, is as quiet.
TEST_F(Configuracoes, ArquivoSemOsValoresDaSerialIniciaSemAviso)
{
    ASSERT_NO_FATAL_FAILURE(
        retira(ArquivoIni(), {QStringLiteral("BaudRate"), QStringLiteral("DataBits"), QStringLiteral("StopBits"),
                              QStringLiteral("Parity")}));
    ASSERT_NO_FATAL_FAILURE(Inicia());
    Encerra();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
        EXPECT_FALSE(c.texto.contains(QStringLiteral("configurações"))) << c.texto.toStdString();
}


// The default ".pax" file chosen in "Salvar como" is in the settings file at
// once: a program killed afterwards (no exit steps) still opens it next time.
TEST_F(Configuracoes, ArquivoPadraoEscolhidoSobreviveAUmKill)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    const QString arquivo = QFileInfo(ArquivoIni()).absolutePath() + QStringLiteral("/central-padrao.pax");
    Caixas.Espera(TComandosArquivo::PerguntaArquivoPadrao, MsgButton::Yes);
    NaJanela<QFileDialog>([&] { Menu(QStringLiteral("menuSalvarComo")); },
                          [&](QFileDialog& d) {
                              EscolheArquivo(d, arquivo);
                          });
    ESPERA_QUE(Caixas.Vistas(TComandosArquivo::PerguntaArquivoPadrao) == 1, 10000);
    ASSERT_TRUE(QFile::exists(arquivo));
    // Read as the next start would, before any exit step ran.
    TVek lida(ArquivoIni(), {QCoreApplication::applicationFilePath()});
    lida.CarregaConfiguracoes();
    EXPECT_EQ(lida.ArquivoPabx, arquivo);
    EXPECT_EQ(lida.UltimoArquivo, arquivo);
}

} // namespace
