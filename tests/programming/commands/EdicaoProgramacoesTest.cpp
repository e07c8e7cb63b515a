/*
 * Checks TEdicaoProgramacoes, the editor that keeps a working copy (Programacoes) of the live
 * record while desktop packets queue in the shared list. Mostra loads the working copy from the
 * live record and empties the desktop entries. Ok, or PodeFechar answered Yes, saves it back,
 * while Cancelar or PodeFechar answered No restores it. Saving must not overwrite clock fields the
 * live record gained meanwhile. Smaller tests cover sub-route parsing, the send precondition, the
 * timer step and model grouping.
 */
#include "CenarioComandos.h"
#include "programming/commands/EdicaoProgramacoes.h"

namespace {

// The editor is built over the scenario's PBX, editing state and list, so tests see its effects
// through V() and Fila.
struct CenarioEdicao : TCenario {
    TEdicaoProgramacoes Ed{*Pabx, *Edicao, Fila};
    // Queues one desktop entry (web false) so the editor has unsent changes to ask about.
    void Pendente() { Fila.ArmazenaProgramacao(9, QByteArray::fromHex("09600CFF"), QStringLiteral("x"), false); }
};

TEST(EdicaoProgramacoes, MostrarCarregaEEsvaziaALista)
{
    CenarioEdicao c;
    c.V().fwSenha = 4321;
    c.V().foProgramandoFaixa = 1;
    c.Pendente();
    c.Fila.ArmazenaProgramacao(9, QByteArray::fromHex("09600CFF"), QStringLiteral("web"), true);
    // Mostra copies the live record into the working copy and drops only desktop entries.
    c.Ed.Mostra();
    EXPECT_EQ(c.Ed.Programacoes.fwSenha, 4321);
    EXPECT_EQ(c.Ed.Programacoes.foProgramandoFaixa, 0);   // showing clears the range flags
    EXPECT_EQ(c.Fila.QuantidadeDesktop(), 0);
    EXPECT_EQ(c.Fila.Entradas.size(), 1);                 // the web list is not the editor's
    c.Ed.Programacoes.fwSenha = 1111;
    // Ok writes the working copy, with the change made after Mostra, back into the live record.
    c.Ed.Ok();
    EXPECT_EQ(c.V().fwSenha, 1111);
}

// The clock set at the PBX while the editor is open ("Sincronizar" writes the
// live record) is not put back by the working copy's older one, whichever way
// the changes are kept.
TEST(EdicaoProgramacoes, GuardarMantemORelogioAcertadoComOEditorAberto)
{
    for (const bool fechando : {false, true}) {
        SCOPED_TRACE(fechando);
        CenarioEdicao c;
        // Clock values are day numbers, so the values set after Mostra are the ones the save must
        // keep.
        c.V().fdDataPabx = 46000;
        c.V().fdDiferencaRelogio = 46000 - 1.0 / 24;   // the PBX an hour ahead
        c.Ed.Mostra();
        c.Ed.Programacoes.fwSenha = 1111;
        c.V().fdDataPabx = 46001;
        c.V().fdDiferencaRelogio = 46001;
        c.V().fdMomentoRelogio = 46001.5;
        if (fechando) {
            c.Pendente();
            c.Mensagens.answer(MsgButton::Yes);
            bool alterado = false;
            // PodeFechar with a Yes answer is the closing path that saves, compared here with Ok.
            ASSERT_TRUE(c.Ed.PodeFechar(false, alterado));
        } else {
            c.Ed.Ok();
        }
        EXPECT_EQ(c.V().fwSenha, 1111);
        EXPECT_EQ(c.V().fdDataPabx, 46001);
        EXPECT_EQ(c.V().fdDiferencaRelogio, 46001);
        EXPECT_EQ(c.V().fdMomentoRelogio, 46001.5);
    }
}

TEST(EdicaoProgramacoes, Cancelar)
{
    CenarioEdicao c;
    c.Ed.Mostra();
    // With nothing queued, Cancelar refuses and says no programming was made.
    EXPECT_FALSE(c.Ed.Cancelar());
    EXPECT_EQ(c.Mensagens.last(), QStringLiteral("Não foi realizada nenhuma Programação!"));

    c.Ed.Programacoes.fwSenha = 1111;
    c.Pendente();
    c.Mensagens.answer(MsgButton::No);
    // Answering No keeps both the working copy and the queued entry.
    EXPECT_FALSE(c.Ed.Cancelar());
    EXPECT_EQ(c.Ed.Programacoes.fwSenha, 1111);
    EXPECT_EQ(c.Fila.QuantidadeDesktop(), 1);

    c.Mensagens.answer(MsgButton::Yes);
    EXPECT_TRUE(c.Ed.Cancelar());
    EXPECT_EQ(c.Mensagens.last(), QStringLiteral("Deseja desfazer todas programações realizadas?"));
    EXPECT_EQ(c.Mensagens.shown().back().defaultButton, MsgButton::No);   // Enter undoes nothing
    // Yes restores the working copy from the live record's starting password and empties the
    // desktop list.
    EXPECT_EQ(c.Ed.Programacoes.fwSenha, 9587);
    EXPECT_EQ(c.Fila.QuantidadeDesktop(), 0);
}

TEST(EdicaoProgramacoes, Fechar)
{
    const QString pergunta = QStringLiteral("Existem programações não enviadas/salvas!\r\nDeseja salvá-las?");
    {
        CenarioEdicao c;
        bool alterado = false;
        // Nothing queued and no pending flag: closing is allowed without any question.
        EXPECT_TRUE(c.Ed.PodeFechar(false, alterado));
        EXPECT_TRUE(c.Mensagens.texts().isEmpty());
        // Pending RFID updates ask even with an empty list.
        c.Mensagens.answer(MsgButton::Cancel);
        EXPECT_FALSE(c.Ed.PodeFechar(true, alterado));
        EXPECT_EQ(c.Mensagens.last(), pergunta);
    }
    {
        CenarioEdicao c;
        c.Ed.Mostra();
        c.Ed.Programacoes.fwSenha = 2222;
        c.Pendente();
        bool alterado = false;
        c.Mensagens.answer(MsgButton::Yes);
        // Yes saves the working copy into the live record and reports it through alterado.
        EXPECT_TRUE(c.Ed.PodeFechar(false, alterado));
        EXPECT_TRUE(alterado);
        EXPECT_EQ(c.V().fwSenha, 2222);
        // Fecha, called after closing is allowed, empties the desktop list.
        c.Ed.Fecha();
        EXPECT_EQ(c.Fila.QuantidadeDesktop(), 0);
    }
    {
        CenarioEdicao c;
        c.Ed.Mostra();
        c.Ed.Programacoes.fwSenha = 2222;
        c.Pendente();
        bool alterado = false;
        // This unsaved numbering change must also be discarded by the No answer.
        c.Ed.Programacoes.fsNumeracao[0] = QStringLiteral("101");
        c.Mensagens.answer(MsgButton::No);
        // No allows closing, leaves alterado false and keeps the live record's starting password.
        EXPECT_TRUE(c.Ed.PodeFechar(false, alterado));
        EXPECT_FALSE(alterado);
        EXPECT_EQ(c.V().fwSenha, 9587);
        // Discarded: the working copy, which the numbers shown everywhere
        // are read from, is the live record again.
        EXPECT_TRUE(c.Ed.Programacoes == c.V());
    }
    {
        // Closing with nothing to ask drops a change that queued nothing.
        CenarioEdicao c;
        c.Ed.Mostra();
        c.Ed.Programacoes.Ramais[0].fsNomeUsuario = QStringLiteral("Portaria");
        bool alterado = false;
        EXPECT_TRUE(c.Ed.PodeFechar(false, alterado));
        EXPECT_TRUE(c.Ed.Programacoes == c.V());
    }
}

TEST(EdicaoProgramacoes, SubRotas)
{
    struct {
        const char* texto;
        int troncos;
        bool resultado;
        const char* depois;
        std::array<quint8, 4> flags;
    } casos[] = {
        {"", 4, true, "01,", {1, 0, 0, 0}},
        {"01,03,", 4, true, "01,03,", {1, 0, 1, 0}},
        {"02,04,09,", 4, true, "02,04,09,", {0, 1, 0, 1}},
        {"01,xx,", 4, false, "01,xx,", {9, 9, 9, 9}},
        {"01,", 0, false, "", {9, 9, 9, 9}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        TCenario c;
        c.E().fbNumTroncos = k.troncos;
        c.E().Ramais[5].fbTroncos.fill(9);
        QString texto = QString::fromLatin1(k.texto);
        // The text is a comma-ended list of two-digit trunk numbers, turned into flags in
        // Ramais[5].fbTroncos. Flags are left at 9 when parsing fails.
        EXPECT_EQ(SalvaSubRotas(c.E(), 16, texto, 5), k.resultado);
        // An empty text becomes "01," with trunk 1 on, while a valid list is kept as typed.
        EXPECT_EQ(texto, QString::fromLatin1(k.depois));
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(c.E().Ramais[5].fbTroncos[t], k.flags[t]) << t;
        // Only the text with "xx" shows a message; zero trunks fails silently and clears the text.
        EXPECT_EQ(c.Mensagens.texts().size(), k.texto == QStringLiteral("01,xx,") ? 1 : 0);
    }
}

TEST(EdicaoProgramacoes, EnviarTimerEPortasDoModelo)
{
    CenarioEdicao c;
    // State 0 refuses with the connect-first message; state 2 is accepted without a new message.
    EXPECT_FALSE(c.Ed.PodeEnviar(0));
    EXPECT_EQ(c.Mensagens.last(), "É necessário conectar-se ao Pabx antes de enviar as programações!");
    EXPECT_TRUE(c.Ed.PodeEnviar(2));
    EXPECT_EQ(c.Mensagens.texts().size(), 1);

    bool recebida = true;
    // The first step, with the received flag set and nothing queued, asks for a refresh and clears
    // the flag.
    TEdicaoProgramacoes::TPassoTimer p = c.Ed.PassoTimer(recebida);
    EXPECT_TRUE(p.Atualiza);
    EXPECT_FALSE(recebida) << "the flag is consumed";
    EXPECT_FALSE(p.Pendentes);
    c.Pendente();
    // After an entry is queued the step reports pending work; the flag is already false, so no
    // refresh is asked.
    p = c.Ed.PassoTimer(recebida);
    EXPECT_FALSE(p.Atualiza);
    EXPECT_TRUE(p.Pendentes);

    // The SD card check draws the line between V2.99 and V3.00.
    EXPECT_FALSE(TEdicaoProgramacoes::FirmwareComSDCard("V2.99"));
    EXPECT_TRUE(TEdicaoProgramacoes::FirmwareComSDCard("V3.00"));

    using F = TEdicaoProgramacoes::FamiliaModelo;
    // Each row gives a model byte, its expected family and whether it goes without video and
    // accessories. Within one family the answer differs, as 0x20 and 0x23 show.
    const std::tuple<quint8, F, bool> modelos[] = {
        {0x10, F::Antigos, true},    {0x17, F::Antigos, false},  {0x20, F::Serie20, true},
        {0x23, F::Serie20, false},   {0x25, F::Serie20, true},   {0x24, F::SemTroncos, false},
        {0x26, F::SemTroncos, false}, {0x30, F::Outros, false},
    };
    for (const auto& [modelo, familia, semVideo] : modelos) {
        EXPECT_EQ(TEdicaoProgramacoes::Familia(modelo), familia) << int(modelo);
        EXPECT_EQ(TEdicaoProgramacoes::SemVideoEAcessorios(modelo), semVideo) << int(modelo);
    }
}
}
