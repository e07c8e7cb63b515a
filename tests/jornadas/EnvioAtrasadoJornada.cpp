// A PBX that answers later than the link waits for an answer: every packet of
// a sending goes more than once, and the answers to its copies are still
// coming when the next packet would go. The send window counts as sent only
// what the PBX answered: all of it while the PBX goes on answering; when it
// falls silent, the next start offers exactly what it did not take.
#include "EnvioOferecido.h"
#include "SimuladorPabx.h"

#include "core/link/Buffer.h"
#include "programming/ListaProgs.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "programming/ui/FrmListaProgs.h"
#include "programming/ui/FrmProgramacoes.h"
#include "programming/ui/PaginaGerais.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Each journey is a suite of its own: ctest runs it in a process of its own.
class EnvioAtrasado : public JornadaEnvioOferecido {
protected:
    void SetUp() override
    {
        Jornada::SetUp();
        ASSERT_TRUE(ProgramacaoPabx().DefineTroncos(4));
        // The link waits 0.4 s for an answer; the PBX answers after 1 s.
        Ajusta(QStringLiteral("TimeOut"), QStringLiteral("dword:400"));
    }
    static void sai(QLineEdit* Campo, const QString& Texto)
    {
        Campo->setFocus();
        Campo->setText(Texto);
        emit Campo->editingFinished();
    }
    // PABX › Programações: three times of the general page changed, then
    // "&Enviar"; Envio runs in the send window. The editor is left with
    // "Sair", keeping nothing that was not sent.
    void alteraEEnvia(const std::function<void(TfrmEnviaProgs&)>& Envio)
    {
        NaJanela<TfrmProgramacoes>([&] { Menu(QStringLiteral("menuProgramacoes")); }, [&](TfrmProgramacoes& j) {
            sai(j.pgGerais->eTempoLoop, QStringLiteral("1900"));
            sai(j.pgGerais->eTempoExterna, QStringLiteral("120"));
            sai(j.pgGerais->eTempoInterface, QStringLiteral("4700"));
            EXPECT_EQ(ListaProgramacoes.Count(), 3);
            NaJanela<TfrmEnviaProgs>([&] { j.bbtnEnviar->click(); }, Envio, 60000);
            Caixas.Espera(QStringLiteral("Existem programações não enviadas/salvas!"), MsgButton::No);
            j.bbtnSair->click();
        }, 90000);
    }
    void confereValores()
    {
        const TRProgramacoes& p = ProgramacaoPabx().Pabx.Programacoes;
        EXPECT_EQ(p.fwTempoLoop, 1900);
        EXPECT_EQ(p.fwTempoLigacaoRemota, 120);
        EXPECT_EQ(p.fwTempoInterface, 4700);
    }
};

// The PBX answers every copy, late: the sending goes to its end, the window
// says 3 of 3 and the PBX holds the three changes; the next start has nothing
// to say about it.
using EnvioAPabxLento = EnvioAtrasado;

TEST_F(EnvioAPabxLento, CadaAlteracaoChegaAntesDeContar)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    Simulador(QStringLiteral("atraso 1000"));
    int repetidos = 0;
    alteraEEnvia([&](TfrmEnviaProgs& e) {
        ESPERA_IGUAL(e.lbEnvio->text(), QStringLiteral("Programações Enviadas !"), 60000);
        EXPECT_EQ(e.lbTotalEnviado->text(), QStringLiteral("Total Enviado: 003 de 003"));
        EXPECT_TRUE(ProgramacaoPabx().FimProgramacoes);
        repetidos = int(Pabx().Programacoes.size()) - 4;
        // The receiving that follows at a PBX that answers in time again.
        Simulador(QStringLiteral("atraso 0"));
        ESPERA_IGUAL(e.lbRecebimento->text(), QStringLiteral("Programações Recebidas !"), 60000);
        e.btnOk->click();
    });
    EXPECT_GT(repetidos, 0) << "every packet was answered in time";
    confereValores();
    Encerra();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    QCoreApplication::processEvents();
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("não terminou")), 0);
}

// The PBX takes the first packet (answering each of its copies late) and then
// falls silent. The late answers to the first packet's copies confirm nothing
// else: the second packet is tried until the sending fails. The next start
// says the PBX confirmed 1 of 3 and offers the other 2, which then go.
using EnvioAPabxQueSeCala = EnvioAtrasado;

TEST_F(EnvioAPabxQueSeCala, OferecePorInteiroOQueOPabxNaoTomou)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    Simulador(QStringLiteral("atraso 1000"));
    // Silent from the first packet that is not the first one.
    QByteArray primeiro, segundo;
    int copiasDoSegundo = 0;
    const QMetaObject::Connection cala = QObject::connect(&Pabx(), &TSimuladorPabx::QuadroRecebido, &Pabx(), [&](const QByteArray& q) {
        const int op = q.size() > 3 ? quint8(q[quint8(q[0]) == TBuffer::CabecalhoEstendido ? 3 : 2]) : 0;
        if (op != 0x92 && op != 0x9C)
            return;
        if (primeiro.isEmpty())
            primeiro = q;
        else if (q != primeiro)
            Pabx().Silencioso = true;
        if (q != primeiro && (segundo.isEmpty() || q == segundo)) {
            segundo = q;
            ++copiasDoSegundo;
        }
    });
    // The link repeats the second packet, gives it up and the window sends it
    // again a few times, then says the PBX did not answer, and how many times
    // it was sent the packet.
    const QString falha = QStringLiteral("O PABX não respondeu ao envio das programações");
    Caixas.Espera(falha);
    alteraEEnvia([&](TfrmEnviaProgs& e) {
        ESPERA_QUE(e.btnOk->isEnabled(), 60000);
        EXPECT_EQ(e.lbEnvio->text(), QStringLiteral("Falha no Envio !"));
        EXPECT_EQ(e.lbTotalEnviado->text(), QStringLiteral("Total Enviado: 001 de 003"));
        QString texto;
        for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
            if (c.texto.contains(falha))
                texto = c.texto;
        const QString contagem = QStringLiteral("(pacote 2 de 3, %1 tentativas)");
        ESPERA_QUE(texto.contains(contagem.arg(copiasDoSegundo)), 10000) << texto.toStdString();
        e.btnOk->click();
    });
    QObject::disconnect(cala);
    EXPECT_TRUE(Pabx().Silencioso);
    EXPECT_GE(Pabx().Programacoes.size(), 2) << "the first packet went only once";
    EXPECT_EQ(ProgramacaoPabx().Pabx.Programacoes.fwTempoLoop, 1900);
    EXPECT_NE(ProgramacaoPabx().Pabx.Programacoes.fwTempoLigacaoRemota, 120);
    Encerra();
    Pabx().Silencioso = false;
    Simulador(QStringLiteral("atraso 0"));

    ASSERT_NO_FATAL_FAILURE(EnviaOferecidasNoInicio(1, 3, 2));
    confereValores();
}

} // namespace
