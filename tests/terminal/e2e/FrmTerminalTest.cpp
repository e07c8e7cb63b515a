// The operator terminal window against the simulated PBX over a pseudo-terminal:
// its lists map positions to extensions by index, and its clicks reach the PBX.
#include "TerminalPbxsim.h"
#include "terminal/live/IndicadoresTerminal.h"
#include "terminal/ui/FrmTecladoVirtual.h"
#include "terminal/ui/FrmTerminal.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

class JanelaTerminal : public TerminalPbxsim {
protected:
    // The operator's own extension (3) in a state, as the PBX reports it.
    void proprio(quint8 estado, quint8 sub = 0, quint8 linha = 255)
    {
        pbx->Sim().EmpurraEstadoRamal(7, 3, estado, sub, linha, 255);
        ESPERA_IGUAL(int(Qor->Estado), int(estado), 3000);
    }
    void clica(QListWidget* l, int posicao)
    {
        ASSERT_GE(posicao, 0);
        l->scrollToItem(l->item(posicao));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(posicao)).center());
    }
    // The last command the PBX took from the operator's extension.
    QString ultimaTecla(qsizetype quantas)
    {
        EXPECT_TRUE(EsperaQue([&] { return pbx->Sim().ComandosTerminal.size() == quantas; }, 3000));
        return pbx->Sim().ComandosTerminal.isEmpty() ? QString() : pbx->Sim().ComandosTerminal.last().Digitos;
    }
    static qint64 icone(int imagem) { return IconeTerminal(TListaIcones::Ramais, imagem, 23).cacheKey(); }
};

TEST_P(JanelaTerminal, LegendasIguaisAcionamCadaUmSeuRamal)
{
    Vek->Pabx.Programacoes.Ramais[10].fsNomeUsuario = QStringLiteral("Recepção");
    Vek->Pabx.Programacoes.Ramais[11].fsNomeUsuario = QStringLiteral("Recepção");
    AtualizaTerminal();
    TfrmTerminal j;
    j.show();
    j.tmStatus2.stop();

    struct Caso {
        quint8 ordem;
        const char* legenda10;
    };
    const Caso casos[] = {{OrdemNumerica, "210 - Recepção"}, {OrdemAlfabetica, "Recepção - 210"},
                          {OrdemNumericaSemNomes, "210"}, {OrdemAlfabeticaSemNumeros, "Recepção"}};
    for (const Caso& c : casos) {
        Qor->OrdenarIcones = c.ordem;
        j.OrdenaIcones();
        const int p10 = j.PosicaoDoIndice(j.lwRamais, 10);
        ASSERT_GE(p10, 0);
        EXPECT_EQ(j.lwRamais->item(p10)->text(), QString::fromUtf8(c.legenda10));
        EXPECT_EQ(j.IndiceDoItem(j.lwRamais, p10), 10);
    }
    // Without numbers both read "Recepção", each still dials its own extension.
    const int p10 = j.PosicaoDoIndice(j.lwRamais, 10), p11 = j.PosicaoDoIndice(j.lwRamais, 11);
    ASSERT_NE(p10, p11);
    EXPECT_EQ(j.lwRamais->item(p11)->text(), j.lwRamais->item(p10)->text());
    proprio(3);
    clica(j.lwRamais, p11);
    EXPECT_EQ(ultimaTecla(1), QStringLiteral("211"));
    clica(j.lwRamais, p10);
    EXPECT_EQ(ultimaTecla(2), QStringLiteral("210"));
    EXPECT_EQ(pbx->Sim().ComandosTerminal.last().Ramal, 3);
    EXPECT_EQ(pbx->Sim().ComandosTerminal.last().Acao, 1);
}

TEST_P(JanelaTerminal, ChamadaTocaNoRamalCertoECliquesChegamAoPabx)
{
    TfrmTerminal j;
    j.show();
    j.tmStatus2.stop();
    ASSERT_EQ(j.lwTroncos->count(), 4);
    // Function 5 is "Mute" in the list; the toolbar shows the caption of its
    // state.
    EXPECT_EQ(j.lwFuncoes->item(j.PosicaoDoIndice(j.lwFuncoes, FuncaoMute))->text(), QStringLiteral("Mute"));
    EXPECT_EQ(j.btnFuncoes[FuncaoMute]->text(), QStringLiteral("&Mudo"));
    const int p10 = j.PosicaoDoIndice(j.lwRamais, 10), p12 = j.PosicaoDoIndice(j.lwRamais, 12);

    comando(QStringLiteral("toca 10 1 2122212345"));
    ESPERA_IGUAL(int(Qor->IconesRamais[10]), 2, 3000);
    // Ringing blinks 2, 0, 2, 0 and stays; its neighbour stays idle.
    j.Piscar = PassosPisca - 1;
    const int esperado[PassosPisca] = {2, 0, 2, 0, 0};
    for (int passo = 0; passo < PassosPisca; ++passo) {
        j.tmStatus2Timer();
        EXPECT_EQ(j.lwRamais->item(p10)->icon().cacheKey(), icone(esperado[passo])) << passo;
        EXPECT_EQ(j.lwRamais->item(p12)->icon().cacheKey(), icone(0)) << passo;
    }

    // The operator off hook: the display follows and capture takes the ringing call.
    proprio(3);
    j.tmStatus2Timer();
    EXPECT_FALSE(Qor->Display[0].trimmed().isEmpty());
    EXPECT_EQ(j.mmDisplay1->toPlainText(), Qor->Display[0] + u'\n' + Qor->Display[1]);
    ASSERT_TRUE(Qor->FuncoesHabilitadas[FuncaoCaptura]);
    clica(j.lwFuncoes, j.PosicaoDoIndice(j.lwFuncoes, FuncaoCaptura));
    EXPECT_EQ(ultimaTecla(1), QStringLiteral("*55"));

    // In a call: flash, or a click on the extension to hand it to; a disabled
    // function sends nothing.
    proprio(7, 0, 1);
    j.tmStatus2Timer();
    EXPECT_EQ(j.mmDisplay1->toPlainText(), Qor->Display[0] + u'\n' + Qor->Display[1]);
    ASSERT_TRUE(j.btnFuncoes[FuncaoFlash]->isEnabled());
    j.btnFuncoes[FuncaoFlash]->click();
    EXPECT_EQ(ultimaTecla(2), QStringLiteral("/"));
    clica(j.lwRamais, p12);
    EXPECT_EQ(ultimaTecla(3), QStringLiteral("/212"));
    ASSERT_FALSE(Qor->FuncoesHabilitadas[FuncaoRechamada]);
    clica(j.lwFuncoes, j.PosicaoDoIndice(j.lwFuncoes, FuncaoRechamada));
    QCoreApplication::processEvents();
    EXPECT_EQ(pbx->Sim().ComandosTerminal.size(), 3);
}

TEST_P(JanelaTerminal, TecladoVirtualMandaFlashEDigitosNumSoComando)
{
    TfrmTecladoVirtual t;
    t.show();
    t.tmDiscagem.stop();
    // On hook the digits show, nothing is kept or sent.
    t.Tecla(u'4');
    EXPECT_EQ(t.eDiscar->text(), QStringLiteral("4"));
    t.btnDiscar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pbx->Sim().ComandosTerminal.isEmpty());

    proprio(7, 0, 1);
    t.btnFlash->click();
    QTest::keyClicks(t.eDiscar, QStringLiteral("1a2"));   // the letter is refused
    EXPECT_EQ(t.eDiscar->text(), QStringLiteral("412"));
    t.btnDiscar->click();
    EXPECT_EQ(ultimaTecla(1), QStringLiteral("/12"));
    EXPECT_EQ(pbx->Sim().ComandosTerminal.last().Acao, 255);
}

VEK_NOS_DOIS_MOTORES(JanelaTerminal);

} // namespace
