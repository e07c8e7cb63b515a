// The start-up's boxes come one at a time: "O que mudou?" waits for the
// logon and any box, and the link's notices wait for "O que mudou?"; a newer
// notice replaces one still waiting instead of stacking on it.
#include "Jornada.h"

#include "core/app/ui/FrmAlteracoes.h"
#include "core/app/ui/FrmVEK.h"
#include "core/link/FormComunicacao.h"
#include "core/app/programa/Programa.h"

#include <QCheckBox>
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

} // namespace
