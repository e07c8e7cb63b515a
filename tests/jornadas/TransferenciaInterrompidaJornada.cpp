// Receiving and sending the programming over a link that loses frames or a
// PBX that stops answering for a while: the window never says a transfer is
// done when it is not, and never waits for ever; a sending left unfinished is
// told at the next start, which offers what the PBX did not take.
#include "EnvioOferecido.h"
#include "SimuladorPabx.h"

#include "core/app/programa/Programa.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/FormComunicacao.h"
#include "programming/ListaProgs.h"
#include "programming/ProgramacoesEdicao.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"
#include "programming/ui/FrmEnviaProgs.h"
#include "programming/ui/FrmListaProgs.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>

namespace {

// Each journey is a suite of its own: ctest runs it in a process of its own.
class TransferenciaInterrompida : public JornadaEnvioOferecido {
protected:
    void SetUp() override
    {
        Jornada::SetUp();
        ASSERT_TRUE(ProgramacaoPabx().DefineTroncos(4));
    }

    // Rotulos gets every receive label the window shows from now on.
    static QMetaObject::Connection anota(TfrmEnviaProgs* J, QStringList& Rotulos)
    {
        return QObject::connect(&J->Envio, &TEnvioProgramacoes::Atualizado, J, [J, &Rotulos] {
            if (Rotulos.isEmpty() || Rotulos.last() != J->Envio.Estado.RotuloRecebimento)
                Rotulos << J->Envio.Estado.RotuloRecebimento;
        });
    }
    // PABX › Receber Programações until the window offers "OK", noting the
    // labels it showed meanwhile.
    void recebe(QStringList& Rotulos)
    {
        Menu(QStringLiteral("menuLerProgramacoes"));
        TfrmEnviaProgs* j = EsperaJanela<TfrmEnviaProgs>();
        ASSERT_NE(j, nullptr);
        const QMetaObject::Connection c = anota(j, Rotulos);
        const bool terminou = EsperaQue([&] { return j->btnOk->isEnabled(); }, 60000);
        QObject::disconnect(c);
        ASSERT_TRUE(terminou) << Rotulos.join(QLatin1Char('|')).toStdString();
        rotuloFinal = j->lbRecebimento->text();
        totalFinal = j->lbTotalRecebido->text();
        j->btnOk->click();
    }

    // Every special number in the PBX different from the working copy's.
    void numerosNovos()
    {
        TRProgramacoes& p = ProgramacaoPabx().Pabx.Programacoes;
        for (int i = 0; i < Pabx::Tabela; ++i) {
            p.fsNumerosEspeciais[i] = QStringLiteral("0800%1").arg(100 + i);
            ASSERT_NE(ProgramacoesEdicao.fsNumerosEspeciais[i], p.fsNumerosEspeciais[i]);
        }
    }
    // Special numbers the working copy holds as the PBX does.
    static QSet<int> iguaisAoPabx(const TRProgramacoes& Pabx)
    {
        QSet<int> iguais;
        for (int i = 0; i < Pabx::Tabela; ++i)
            if (ProgramacoesEdicao.fsNumerosEspeciais[i] == Pabx.fsNumerosEspeciais[i])
                iguais << i;
        return iguais;
    }

    // Programming packets (0x92, 0x9C) that reach the PBX; at the packet
    // numbered SilenciaNo (from 1) the PBX falls silent and leaves it
    // unanswered.
    void contaPacotes(int SilenciaNo)
    {
        QObject::connect(&Pabx(), &TSimuladorPabx::QuadroRecebido, &Pabx(), [this, SilenciaNo](const QByteArray& q) {
            const int op = q.size() > 3 ? quint8(q[quint8(q[0]) == TBuffer::CabecalhoEstendido ? 3 : 2]) : 0;
            if (op != 0x92 && op != 0x9C)
                return;
            if (!Pabx().Silencioso)
                ++pacotes;
            if (pacotes == SilenciaNo && !Pabx().Silencioso) {
                Pabx().Silencioso = true;
                silencioso = q;
            }
            if (Pabx().Silencioso && q == silencioso)
                ++tentativasSilenciadas;
        });
    }

    // PABX › Reprogramar PABX › Todas as Programações, and "&Enviar" in the
    // list; Envio runs in the send window, Lista back in the list afterwards.
    void enviaTudo(const std::function<void(TfrmEnviaProgs&)>& Envio,
                   const std::function<void(TfrmListaProgs&)>& Lista = {})
    {
        Caixas.Espera(QStringLiteral("Essa função gera uma lista com todas as programações"));
        NaJanela<TfrmListaProgs>([&] { Menu(QStringLiteral("menuReprogTudo")); }, [&](TfrmListaProgs& l) {
            totalLista = ListaProgramacoes.Count();
            ASSERT_GT(totalLista, 100);
            NaJanela<TfrmEnviaProgs>([&] { l.btnEnviar->click(); }, Envio, 120000);
            if (Lista)
                Lista(l);
            l.btnOk->click();
        }, 180000);
    }

    QString rotuloFinal;
    QString totalFinal;
    int pacotes = 0;
    QByteArray silencioso;
    int tentativasSilenciadas = 0;
    int totalLista = 0;
};

// Frames of the dump lost to checksum errors: asked once more; lost again,
// the receive is reported incomplete naming the block, and a later receive
// whose repetition arrives whole fills the working copy with the PBX's values.
using RecebimentoComPerdas = TransferenciaInterrompida;

TEST_F(RecebimentoComPerdas, NuncaSeDizCompletoEARepeticaoPreencheOQueFaltou)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(numerosNovos());
    const TRProgramacoes& pbx = ProgramacaoPabx().Pabx.Programacoes;

    // 20 special-number entries lost in every dump the PBX gives.
    int perdas = 1000;
    QObject::connect(&Pabx(), &TSimuladorPabx::QuadroRecebido, &Pabx(), [&](const QByteArray& q) {
        if (q.size() > 2 && quint8(q[2]) == 0x90 && perdas-- > 0)
            Simulador(QStringLiteral("corromper 20 9172"));
    });
    Caixas.Espera(QStringLiteral("O recebimento das programações ficou incompleto"));
    QStringList rotulos;
    ASSERT_NO_FATAL_FAILURE(recebe(rotulos));
    EXPECT_EQ(Pabx().CorromperProximos, 0);
    EXPECT_EQ(rotuloFinal, QStringLiteral("Programações Incompletas !"));
    EXPECT_FALSE(rotulos.contains(QStringLiteral("Programações Recebidas !"))) << rotulos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Recebendo Programações novamente ...")));
    EXPECT_TRUE(totalFinal.contains(QStringLiteral("20 perdido"))) << totalFinal.toStdString();
    ASSERT_EQ(Caixas.Vistas(QStringLiteral("ficou incompleto")), 1);
    QString caixa;
    for (const CaixasJornada::Caixa& c : Caixas.Mostradas())
        if (c.texto.contains(QStringLiteral("ficou incompleto")))
            caixa = c.texto;
    EXPECT_TRUE(caixa.contains(QStringLiteral("números especiais (bloco 0x72): 20"))) << caixa.toStdString();
    // The blocks that came whole, out of those sent: 20 short.
    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("Total Recebido: (\\d+) de (\\d+), 20 perdido")).match(totalFinal);
    ASSERT_TRUE(total.hasMatch()) << totalFinal.toStdString();
    EXPECT_EQ(total.captured(1).toInt() + 20, total.captured(2).toInt());
    // The entries that came are the PBX's; the 20 lost are the ones the box spoke of.
    EXPECT_EQ(iguaisAoPabx(pbx).size(), Pabx::Tabela - 20);

    // Lost in the first dump only: its repetition fills them.
    perdas = 1;
    rotulos.clear();
    ASSERT_NO_FATAL_FAILURE(recebe(rotulos));
    EXPECT_EQ(perdas, -1);
    EXPECT_EQ(rotuloFinal, QStringLiteral("Programações Recebidas !")) << rotulos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Recebendo Programações novamente ...")));
    EXPECT_EQ(totalFinal, QStringLiteral("Total Recebido: 114 de 114"));
    EXPECT_EQ(iguaisAoPabx(pbx).size(), Pabx::Tabela);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("ficou incompleto")), 1);
}

// The end block of the dump lost: once nothing more comes for a while the
// dump is asked for again, rather than waiting for ever one step short.
using RecebimentoSemOFim = TransferenciaInterrompida;

TEST_F(RecebimentoSemOFim, PedeDeNovoEmVezDeEsperarParaSempre)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(numerosNovos());
    int perdas = 1;
    QObject::connect(&Pabx(), &TSimuladorPabx::QuadroRecebido, &Pabx(), [&](const QByteArray& q) {
        if (q.size() > 2 && quint8(q[2]) == 0x90 && perdas-- > 0)
            Simulador(QStringLiteral("corromper 1 91FE"));
    });
    Menu(QStringLiteral("menuLerProgramacoes"));
    TfrmEnviaProgs* j = EsperaJanela<TfrmEnviaProgs>();
    ASSERT_NE(j, nullptr);
    QStringList rotulos;
    anota(j, rotulos);
    // Everything came but the last frame, damaged.
    const TComunicacao& link = Programa().Comunicacao()->ComunicacaoSerial;
    ESPERA_QUE(link.QuadrosDanificados() == 1, 30000);
    EXPECT_EQ(j->lbRecebimento->text(), QStringLiteral("Recebendo Programações ..."));
    AvancaRelogio(30);
    ESPERA_QUE(j->btnOk->isEnabled(), 15000);
    EXPECT_EQ(perdas, -1);
    EXPECT_EQ(j->lbRecebimento->text(), QStringLiteral("Programações Recebidas !")) << rotulos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Recebendo Programações novamente ...")));
    EXPECT_EQ(iguaisAoPabx(ProgramacaoPabx().Pabx.Programacoes).size(), Pabx::Tabela);
    j->btnOk->click();
}

// The PBX stops answering in the middle of a whole reprogramming and does not
// come back: the packet is tried again a few times, then the sending fails
// and says so; what was not acknowledged stays in the list. The program ends
// before anyone sends the rest (a kill leaves the same mark): the next start
// says the last sending did not finish and how far it got, "Sim" puts what
// the PBX did not acknowledge in the list of changes, "Enviar" sends it, and
// the start after that asks nothing.
using EnvioComPabxMudo = TransferenciaInterrompida;

TEST_F(EnvioComPabxMudo, FalhaComMensagemEDeixaORestoNaLista)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    contaPacotes(100);
    Caixas.Espera(QStringLiteral("O PABX não respondeu ao envio das programações"));
    enviaTudo(
        [&](TfrmEnviaProgs& e) {
            ESPERA_IGUAL(e.lbEnvio->text(), QStringLiteral("Falha no Envio !"), 60000);
            EXPECT_TRUE(e.btnOk->isEnabled());
            EXPECT_EQ(e.lbTotalEnviado->text(),
                      QStringLiteral("Total Enviado: 099 de %1").arg(totalLista, 3, 10, QLatin1Char('0')));
            e.btnOk->click();
        },
        [&](TfrmListaProgs& l) {
            // The unanswered packet onwards, and the end marker.
            EXPECT_EQ(ListaProgramacoes.Count(), totalLista - 99 + 1);
            EXPECT_EQ(l.stgListaProgs->rowCount(), totalLista - 99 + 1);
        });
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("O PABX não respondeu")), 1);
    EXPECT_GE(tentativasSilenciadas, 2);
    EXPECT_FALSE(ProgramacaoPabx().FimProgramacoes);
    Encerra();
    Pabx().Silencioso = false;

    const int faltam = totalLista - 99;
    Caixas.Espera(QStringLiteral("A central será reiniciada para ajuste das configurações!"));
    ASSERT_NO_FATAL_FAILURE(EnviaOferecidasNoInicio(99, totalLista, faltam));
    EXPECT_TRUE(ProgramacaoPabx().FimProgramacoes);

    // Sent: the next start has nothing to say.
    Encerra();
    ASSERT_NO_FATAL_FAILURE(Inicia());
    QCoreApplication::processEvents();
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("não terminou")), 1);
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
}

// Silent only for a while, within the tries: the sending goes on to its end,
// every acknowledgement taken for the packet it answers.
using EnvioComPabxMudoPorUmTempo = TransferenciaInterrompida;

TEST_F(EnvioComPabxMudoPorUmTempo, TerminaInteiro)
{
    ASSERT_NO_FATAL_FAILURE(Inicia());
    ASSERT_NO_FATAL_FAILURE(RecebeProgramacoes());
    contaPacotes(100);
    Caixas.Espera(QStringLiteral("A central será reiniciada para ajuste das configurações!"));
    // Whenever the window takes a packet as acknowledged (it leaves the list),
    // the PBX has taken it, in the list's order.
    QList<QByteArray> enviados;
    const auto quadro = [](const TProgramacao& p) {
        const auto b = QuadroProgramacao(p.Dados(), p.ComandoRamal ? 0x9C : 0x92);
        return b->Quadro().mid(2, b->Tamanho - 4);   // as the simulator keeps it
    };
    QString foraDeOrdem;
    const auto confere = [&] {
        const qsizetype confirmados = enviados.size() - ListaProgramacoes.Count();
        const QList<QByteArray>& tomados = Pabx().Programacoes;
        qsizetype j = 0;
        for (qsizetype i = 0; i < confirmados; ++i) {
            while (j < tomados.size() && tomados[j] != enviados[i])
                ++j;
            if (j++ >= tomados.size()) {
                if (foraDeOrdem.isEmpty())
                    foraDeOrdem = QStringLiteral("pacote %1 de %2 confirmado sem chegar ao PABX").arg(i + 1).arg(confirmados);
                return;
            }
        }
    };
    bool fimAoTerminar = false;
    enviaTudo([&](TfrmEnviaProgs& e) {
        for (int i = 0; i < ListaProgramacoes.Count(); ++i)
            enviados << quadro(*ListaProgramacoes.PegaProgramacao(i));
        QObject::connect(&e.Envio, &TEnvioProgramacoes::Atualizado, &e, [&] {
            if (e.Envio.Modo == TEnvioProgramacoes::ModoEnvio)
                confere();
            if (e.Envio.Estado.RotuloEnvio == QStringLiteral("Programações Enviadas !") && !fimAoTerminar)
                fimAoTerminar = ProgramacaoPabx().FimProgramacoes;
        });
        // Back after some 7 s, the packet sent again meanwhile (the link
        // repeats a frame every 0.9 s).
        ESPERA_QUE(tentativasSilenciadas >= 8, 30000);
        Pabx().Silencioso = false;
        ESPERA_IGUAL(e.lbEnvio->text(), QStringLiteral("Programações Enviadas !"), 60000);
        EXPECT_EQ(e.lbTotalEnviado->text(),
                  QStringLiteral("Total Enviado: %1 de %1").arg(totalLista, 3, 10, QLatin1Char('0')));
        ESPERA_QUE(e.btnOk->isEnabled(), 60000);
        e.btnOk->click();
    });
    EXPECT_EQ(int(enviados.size()), totalLista + 1);
    EXPECT_TRUE(foraDeOrdem.isEmpty()) << foraDeOrdem.toStdString();
    // The end marker reached the PBX before the window said so.
    EXPECT_TRUE(fimAoTerminar);
    EXPECT_EQ(Caixas.Vistas(QStringLiteral("O PABX não respondeu")), 0);
}

} // namespace
