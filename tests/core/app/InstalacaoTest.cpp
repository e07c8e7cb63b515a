/*
 * Tests how the station is bound to a PBX extension. RecebeInstalacao reads a 0x94 frame into the
 * global Vek's Codigo and Ramal, and TEsperaInstalacao drives the wait around it: Inicia unbinds
 * and raises AguardandoInstalacao, Tick reports whether to keep waiting or to ask for
 * confirmation, and Encerra decides which binding survives. The install windows wrap this state
 * machine, and the last test checks which user categories may open them. Every test writes through
 * the fixture's Vek and reads prompts from the scripted msgs.
 */
#include "AmbienteApp.h"

#include "core/app/Instalacao.h"
#include "core/app/ui/FrmConfCom.h"
#include "core/app/ui/FrmInstalaVek.h"
#include "core/link/Buffer.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/VekError.h"

#include "tests/core/ui/QuandoModal.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Frame as the PBX sends it: code 0x94, one byte for the station code, then a word for the
// extension.
TBuffer quadro94(quint8 codigo, quint16 ramal)
{
    TBuffer b(false, 0x94);
    b.AdicionaByte(codigo);
    b.AdicionaWord(ramal);
    b.Finaliza();
    return b;
}

class Instalacao : public AmbienteApp {};

// Traced: with no wait running, code 7 is ignored and 5/10 stay. While waiting, 7/300 is taken.
// Code 255 is taken even with the wait over.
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
    // The frame stops after the code byte, with no extension word, so reading it throws
    // QuadroInvalido.
    TBuffer curto(false, 0x94);
    curto.AdicionaByte(7);
    curto.Finaliza();
    EXPECT_THROW(RecebeInstalacao(curto), QuadroInvalido);
}

// Inicia unbinds at once: code 255 with the waiting flag raised, the old 5/10 kept aside for
// Encerra.
TEST_F(Instalacao, EsperaConfirmaRecusaECancelaRestaurando)
{
    TVek& v = **vek;
    v.Codigo = 5;
    v.Ramal = 10;
    TEsperaInstalacao e;
    e.Inicia();
    EXPECT_EQ(v.Codigo, 255u);
    EXPECT_TRUE(v.AguardandoInstalacao);
    // Before any reply the wait ticks every 500 ms and its label alternates.
    EXPECT_EQ(e.Tick(), TEsperaInstalacao::Passo::Aguarda);
    EXPECT_EQ(e.Intervalo(), 500);
    const QString r1 = e.Rotulo();
    e.Tick();
    EXPECT_NE(e.Rotulo(), r1);  // blinks
    // Once a code came, ticks speed up to 200 ms and the label turns red. Tick still waits while
    // the flag is up.
    RecebeInstalacao(quadro94(9, 44));
    EXPECT_EQ(e.Tick(), TEsperaInstalacao::Passo::Aguarda);
    EXPECT_EQ(e.Intervalo(), 200);
    EXPECT_TRUE(e.Vermelho());
    // The dump decoder clears the flag once the programming came.
    v.AguardandoInstalacao = false;
    EXPECT_EQ(e.Tick(), TEsperaInstalacao::Passo::Confirma);
    EXPECT_EQ(e.Pergunta(QStringLiteral("244")), QStringLiteral("Confirma Instalação do VEK no Ramal 244?"));
    // Refusing goes back to waiting, unbound at 255, rather than restoring the old binding.
    e.Recusa();
    EXPECT_EQ(v.Codigo, 255u);
    EXPECT_TRUE(v.AguardandoInstalacao);
    // Cancelled: the binding held before comes back.
    e.Encerra();
    EXPECT_EQ(v.Codigo, 5u);
    EXPECT_EQ(v.Ramal, 10);
    EXPECT_FALSE(v.AguardandoInstalacao);
}

// Closing the wait ("Cancelar") keeps a code the PBX sent before it,
// confirmed or not, an unbinding (255) included; the binding held before the
// wait comes back only when no code came (or the one that came was refused).
TEST_F(Instalacao, CancelarGuardaOCodigoQueOPabxMandou)
{
    // Each case starts bound to 5/10, runs its steps between Inicia and Encerra, and gives the
    // code and extension expected afterwards. The flag must be down in every case.
    TVek& v = **vek;
    const struct {
        const char* caso;
        std::function<void(TEsperaInstalacao&)> durante;
        quint32 codigo;
        int ramal;
    } casos[] = {
        {"nenhuma resposta", [](TEsperaInstalacao&) {}, 5, 10},
        {"código antes da programação", [](TEsperaInstalacao&) { RecebeInstalacao(quadro94(9, 44)); }, 9, 44},
        {"código e programação, sem resposta à pergunta",
         [&](TEsperaInstalacao& e) {
             RecebeInstalacao(quadro94(9, 44));
             v.AguardandoInstalacao = false;
             EXPECT_EQ(e.Tick(), TEsperaInstalacao::Passo::Confirma);
         },
         9, 44},
        {"desinstalação", [](TEsperaInstalacao&) { RecebeInstalacao(quadro94(255, 0xFFFF)); }, 255, 0xFFFF},
        {"código recusado",
         [&](TEsperaInstalacao& e) {
             RecebeInstalacao(quadro94(9, 44));
             e.Recusa();
         },
         5, 10},
        {"recusado e outro código",
         [&](TEsperaInstalacao& e) {
             RecebeInstalacao(quadro94(9, 44));
             e.Recusa();
             // After a refusal the wait accepts a new code, and that later code is the one Encerra
             // keeps.
             RecebeInstalacao(quadro94(7, 33));
         },
         7, 33},
    };
    // A fresh TEsperaInstalacao per case, so nothing from an earlier case carries over.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        v.Codigo = 5;
        v.Ramal = 10;
        TEsperaInstalacao e;
        e.Inicia();
        c.durante(e);
        e.Encerra();
        EXPECT_EQ(v.Codigo, c.codigo);
        EXPECT_EQ(v.Ramal, c.ramal);
        EXPECT_FALSE(v.AguardandoInstalacao);
    }

    // The window's "Cancelar" after the code came.
    v.Codigo = 5;
    v.Ramal = 10;
    TfrmInstalando janela;
    janela.show();
    // Showing the window starts the wait, so the flag is up before any frame arrives.
    ASSERT_TRUE(v.AguardandoInstalacao);
    RecebeInstalacao(quadro94(3, 12));
    janela.btnCancelar->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(v.Codigo, 3u);
    EXPECT_EQ(v.Ramal, 12);
    // Cancelling after a code came asks no question.
    EXPECT_TRUE(msgs->shown().empty());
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
    // Confirmed: Encerra keeps 9/44 and does not bring back 5/10.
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
    // The Yes is queued before the window asks, so the prompt is answered without a user.
    msgs->answer(MsgButton::Yes);
    // The window closes from the event loop, not inside a call made here, so the test polls for up
    // to 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !janela.isVisible(); }, 10000));
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(msgs->last(), QStringLiteral("Confirma Instalação do VEK no Ramal 12?"));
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
    // The extension label shows RamalFlexivel of Ramal, here 200 + 3 = 203, and the user label
    // shows NomeUsuarioRamal.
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

// The binding window opens for every user, "&Instalar" usable; the
// communication settings open only with the settings right, and one who may
// only look sees them but changes nothing.
TEST_F(Instalacao, InstalacaoParaTodosComunicacaoPeloDireitoDeConfiguracoes)
{
    struct Caso {
        const char* nome;
        quint8 categoria;
        bool abre;
        bool altera;
    };
    // Category 1 opens and changes the communication settings, 2 opens them read-only, and 3 and 4
    // are refused with VekError.
    const Caso casos[] = {
        {"administrador", 1, true, true},
        {"supervisor", 2, true, false},
        {"operador", 3, false, false},
        {"consulta", 4, false, false},
    };
    UsuariosScope usuarios;
    const auto adiciona = [](int codigo, const char* login, quint8 categoria) {
        auto u = std::make_unique<TUsuario>();
        u->Codigo = codigo;
        u->Login = QLatin1String(login);
        u->Tipo = 1;
        u->Categoria = categoria;
        DefinePermissoes(u.get());
        return ListaUsuarios->AdicionaUsuario(std::move(u));
    };
    // An administrator exists apart from the case users. Those get codes 10 + category, 11 to 14,
    // so no code repeats.
    adiciona(1, "admin", 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case logs on as its own user before both windows are opened.
        UsuarioAtual = adiciona(10 + c.categoria, c.nome, c.categoria);
        const auto instalacao = [&] {
            bool instalarHabilitado = false;
            // QuandoModal runs this callback on the modal window once it shows. feito records that
            // it ran, and fechadoAForca that the window had to be closed for it.
            QuandoModal modal([&](QWidget* w) {
                auto* janela = qobject_cast<TfrmInstalaVek*>(w);
                ASSERT_NE(janela, nullptr);
                instalarHabilitado = janela->btnInstala->isEnabled();
                janela->btnSair->click();
            });
            EXPECT_NO_THROW(MostraInstalacao());
            EXPECT_TRUE(modal.feito());
            EXPECT_FALSE(modal.fechadoAForca());
            EXPECT_TRUE(instalarHabilitado);
        };
        const auto comunicacao = [&] {
            std::vector<bool> paginas;
            QuandoModal modal([&](QWidget* w) {
                auto* janela = qobject_cast<TfrmConfCom*>(w);
                ASSERT_NE(janela, nullptr);
                for (int i = 0; i < janela->pgcConfiguracoes->count(); ++i)
                    paginas.push_back(janela->pgcConfiguracoes->widget(i)->isEnabled());
                janela->reject();
            });
            // A refused user gets a throw before any window opens, so the callback must not have
            // run.
            if (!c.abre) {
                EXPECT_THROW(MostraConfiguracoesComunicacao(), VekError);
                EXPECT_FALSE(modal.feito());
                return;
            }
            EXPECT_NO_THROW(MostraConfiguracoesComunicacao());
            ASSERT_TRUE(modal.feito());
            ASSERT_GE(paginas.size(), 4u);
            // Serial, network and modem follow the right to change; IoT stays usable.
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(paginas[i], c.altera) << i;
            EXPECT_TRUE(paginas[3]);
        };
        instalacao();
        comunicacao();
    }
}

} // namespace
