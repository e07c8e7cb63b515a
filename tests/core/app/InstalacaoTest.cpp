#include "AmbienteApp.h"

#include "core/app/Instalacao.h"
#include "core/app/ui/FrmInstalaVek.h"
#include "core/link/Buffer.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

TBuffer quadro94(quint8 codigo, quint16 ramal)
{
    TBuffer b(false, 0x94);
    b.AdicionaByte(codigo);
    b.AdicionaWord(ramal);
    b.Finaliza();
    return b;
}

class Instalacao : public AmbienteApp {};

TEST_F(Instalacao, RespostaSoEhAceitaAguardandoOuComCodigo255)
{
    TVek& v = **vek;
    v.Codigo = 5;
    v.Ramal = 10;
    RecebeInstalacao(quadro94(7, 300));
    EXPECT_EQ(v.Codigo, 5u);
    EXPECT_EQ(v.Ramal, 10);
    v.AguardandoInstalacao = true;
    RecebeInstalacao(quadro94(7, 300));
    EXPECT_EQ(v.Codigo, 7u);
    EXPECT_EQ(v.Ramal, 300);
    v.AguardandoInstalacao = false;
    RecebeInstalacao(quadro94(255, 0xFFFF));
    EXPECT_EQ(v.Codigo, 255u);
    TBuffer curto(false, 0x94);
    curto.AdicionaByte(7);
    curto.Finaliza();
    EXPECT_THROW(RecebeInstalacao(curto), QuadroInvalido);
}

TEST_F(Instalacao, EsperaConfirmaRecusaECancelaRestaurando)
{
    TVek& v = **vek;
    v.Codigo = 5;
    v.Ramal = 10;
    TEsperaInstalacao e;
    e.Inicia();
    EXPECT_EQ(v.Codigo, 255u);
    EXPECT_TRUE(v.AguardandoInstalacao);
    EXPECT_EQ(e.Tick(), TEsperaInstalacao::Passo::Aguarda);
    EXPECT_EQ(e.Intervalo(), 500);
    const QString r1 = e.Rotulo();
    e.Tick();
    EXPECT_NE(e.Rotulo(), r1);  // blinks
    RecebeInstalacao(quadro94(9, 44));
    EXPECT_EQ(e.Tick(), TEsperaInstalacao::Passo::Aguarda);
    EXPECT_EQ(e.Intervalo(), 200);
    EXPECT_TRUE(e.Vermelho());
    // The dump decoder clears the flag once the programming came.
    v.AguardandoInstalacao = false;
    EXPECT_EQ(e.Tick(), TEsperaInstalacao::Passo::Confirma);
    EXPECT_EQ(e.Pergunta(QStringLiteral("244")), QStringLiteral("Confirma Instalação do VEk no Ramal 244?"));
    e.Recusa();
    EXPECT_EQ(v.Codigo, 255u);
    EXPECT_TRUE(v.AguardandoInstalacao);
    // Cancelled: the binding held before comes back.
    e.Encerra();
    EXPECT_EQ(v.Codigo, 5u);
    EXPECT_EQ(v.Ramal, 10);
    EXPECT_FALSE(v.AguardandoInstalacao);
}

TEST_F(Instalacao, ConfirmadaFicaComANovaInstalacao)
{
    TVek& v = **vek;
    v.Codigo = 5;
    v.Ramal = 10;
    TEsperaInstalacao e;
    e.Inicia();
    RecebeInstalacao(quadro94(9, 44));
    v.AguardandoInstalacao = false;
    ASSERT_EQ(e.Tick(), TEsperaInstalacao::Passo::Confirma);
    e.Confirma();
    e.Encerra();
    EXPECT_EQ(v.Codigo, 9u);
    EXPECT_EQ(v.Ramal, 44);
}

TEST_F(Instalacao, JanelaDeEsperaPerguntaEFechaComSim)
{
    TVek& v = **vek;
    v.Codigo = 255;
    TfrmInstalando janela;
    janela.show();
    ASSERT_TRUE(v.AguardandoInstalacao);
    RecebeInstalacao(quadro94(3, 12));
    v.AguardandoInstalacao = false;
    msgs->answer(MsgButton::Yes);
    QTRY_VERIFY_WITH_TIMEOUT(!janela.isVisible(), 10000);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(msgs->last(), QStringLiteral("Confirma Instalação do VEk no Ramal 12?"));
    EXPECT_EQ(v.Codigo, 3u);
    EXPECT_FALSE(v.AguardandoInstalacao);
}

TEST_F(Instalacao, JanelaDaInstalacaoMostraOEstado)
{
    TVek& v = **vek;
    v.Codigo = 255;
    TfrmInstalaVek janela;
    janela.Atualiza();
    EXPECT_EQ(janela.lbStatus->text(), QStringLiteral("Vek Não Instalado"));
    EXPECT_EQ(janela.btnInstala->text(), QStringLiteral("&Instalar"));
    EXPECT_FALSE(janela.gbInstalacao->isEnabled());
    Servicos().Programacao.RamalFlexivel = [](quint16 i) { return QString::number(200 + i); };
    Servicos().Programacao.NomeUsuarioRamal = [](quint16) { return QStringLiteral("Recepção"); };
    v.Codigo = 4;
    v.Ramal = 3;
    janela.Atualiza();
    EXPECT_EQ(janela.lbStatus->text(), QStringLiteral("Vek Instalado"));
    EXPECT_EQ(janela.btnInstala->text(), QStringLiteral("&Reinstalar"));
    EXPECT_EQ(janela.lbCodigo->text(), QStringLiteral("4"));
    EXPECT_EQ(janela.lbRamal->text(), QStringLiteral("203"));
    EXPECT_EQ(janela.lbUsuario->text(), QStringLiteral("Recepção"));
}

} // namespace
