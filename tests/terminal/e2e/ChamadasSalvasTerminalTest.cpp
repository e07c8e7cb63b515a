// What the terminal shows and says as calls are stored: the count of its
// display follows the call log, whether or not its window shows, and a
// recording that cannot be kept is named as such (the call itself is stored).
#include "TerminalPbxsim.h"
#include "terminal/live/DisplayTerminal.h"
#include "terminal/ui/FrmTerminal.h"
#include "terminal/ui/RegistroJanelas.h"
#include "terminal/voz/GravacaoChamada.h"
#include "terminal/voz/GravacoesPendentes.h"

#include <QFile>
#include <QPlainTextEdit>

namespace {

class ChamadasSalvasTerminal : public TerminalPbxsim {
protected:
    void TearDown() override
    {
        LiberaTelaTerminal();
        GravacoesPendentes().Descarta();
        TerminalPbxsim::TearDown();
    }
    TChamada interna(quint16 ramal)
    {
        TChamada c;
        c.Tipo = TipoInterna;
        c.Ramal = ramal;
        c.RamalA = quint16(ramal + 1);
        c.Tronco = 255;
        c.Data = agora.date();
        c.Hora = agora.time();
        c.Duracao = 30;
        c.Finalizada = true;
        agora = agora.addSecs(60);
        return c;
    }
    static int armazenadas()
    {
        TXQuery q(QStringLiteral("SELECT COUNT(*) FROM CHAMADAS"));
        q.open();
        return q.field(0).asInteger();
    }
};

TEST_P(ChamadasSalvasTerminal, ContagemDoDisplayAcompanhaAsChamadasSalvas)
{
    RegistraJanelasTerminal();
    for (quint16 r : {4, 6}) {
        TChamada c = interna(r);
        ASSERT_TRUE(SalvaChamada(c));
    }
    // No window shows the count: counted all the same, and the terminal
    // opened afterwards shows it at once.
    EXPECT_EQ(ContadorChamadas, 2);

    MostraTelaTerminal();
    TfrmTerminal* j = JanelaTerminal();
    ASSERT_NE(j, nullptr);
    j->tmStatus2.stop();
    AtualizaRelogioTerminal();
    j->tmStatus2Timer();
    EXPECT_TRUE(j->mmDisplay2->toPlainText().contains(QStringLiteral("Chamadas: 2")))
        << j->mmDisplay2->toPlainText().toStdString();
    for (quint16 r : {8, 10, 12}) {
        TChamada c = interna(r);
        ASSERT_TRUE(SalvaChamada(c));
        EXPECT_EQ(ContadorChamadas, armazenadas());
    }
    AtualizaRelogioTerminal();
    j->tmStatus2Timer();
    EXPECT_TRUE(j->mmDisplay2->toPlainText().contains(QStringLiteral("Chamadas: 5")))
        << j->mmDisplay2->toPlainText().toStdString();
    EXPECT_TRUE(mensagens->texts().isEmpty()) << mensagens->texts().join(u'\n').toStdString();
}

TEST_P(ChamadasSalvasTerminal, GravacaoQueNaoSeSalvaEhDitaGravacao)
{
    RegistraGravacaoChamadas();
    GravacoesPendentes().DefineDiario(config.filePath(QStringLiteral("GravacoesPendentes.txt")));
    // The VOZ folder cannot be made: a file holds its name.
    {
        QFile voz(banco->pasta() + QStringLiteral("/VOZ"));
        ASSERT_TRUE(voz.open(QIODevice::WriteOnly));
    }
    const QString gravacao = config.filePath(QStringLiteral("R004CHM.DAT"));
    {
        QFile f(gravacao);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, '\x40'));
    }
    TChamada c = interna(4);
    c.ArquivoGravacao = gravacao;
    EXPECT_TRUE(SalvaChamada(c));
    EXPECT_EQ(armazenadas(), 1);
    ASSERT_EQ(mensagens->texts().size(), 1);
    EXPECT_TRUE(mensagens->last().startsWith(QStringLiteral("Erro ao salvar gravação da chamada.\r\nErro: ")))
        << mensagens->last().toStdString();
    EXPECT_FALSE(mensagens->last().contains(QStringLiteral("Erro ao salvar a chamada.")));
}

VEK_NOS_DOIS_MOTORES(ChamadasSalvasTerminal);

} // namespace
