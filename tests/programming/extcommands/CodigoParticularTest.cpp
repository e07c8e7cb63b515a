/*
 * Tests programming of private codes, user passwords kept in `Usuarios`. `EfeProgCodigoParticular`
 * with 0 queues one clear packet and then one packet per used entry; with 1 it copies the working
 * users into the `V()` copy. `TEdicaoCodigoParticular` loads a table from the working copy, and
 * `Realiza` writes it back and queues packets. The extension helpers set `fbCodUsuario`.
 * Rejections leave their text in `c.Mensagens`.
 */
#include "programming/extcommands/CodigoParticular.h"
#include "tests/programming/commands/CenarioComandos.h"

#include <gtest/gtest.h>

namespace {

TEST(CodigoParticular, ApagaTudoEDepoisUmPacotePorCodigoEmUso)
{
    TCenario c;
    // A password of 0xFFFF marks an unused entry, so only the three entries set below are sent.
    for (auto& u : c.E().Usuarios)
        u.fwSenha = 0xFFFF;
    c.E().Usuarios[5] = {1234, 5, "Ana"};
    c.E().Usuarios[9] = {7, 9, "Bruno"};
    c.E().Usuarios[99] = {9999, 99, "Caio"};
    EfeProgCodigoParticular(c.C, 0);
    // User 9 with password 7 gives "73109" + "0007" + "CFF": the index is two digits and the
    // password is padded to four.
    EXPECT_EQ(c.Fila.Hex(), QStringList({"732CFF", "731051234CFF", "731090007CFF", "731999999CFF"}).replaceInStrings(" ", ""));
    EXPECT_EQ(c.Fila.Descricoes(), QStringList({"Código particular foi Apagado",
                                                "Código particular foi alterado para: Ana - 05",
                                                "Código particular foi alterado para: Bruno - 09",
                                                "Código particular foi alterado para: Caio - 99"}));
    // Descriptions name the user but never show the password.
    for (const QString& d : c.Fila.Descricoes())
        EXPECT_FALSE(d.contains("1234") || d.contains("9999"));
    // Step 0 only queues; the other copy still differs until step 1 runs.
    EXPECT_NE(c.V().Usuarios, c.E().Usuarios);

    EfeProgCodigoParticular(c.C, 1);
    EXPECT_EQ(c.V().Usuarios, c.E().Usuarios);
}

TEST(CodigoParticular, TabelaDeEdicaoSegueAsRegrasDoDialogo)
{
    TCenario c;
    for (auto& u : c.E().Usuarios)
        u.fwSenha = 0xFFFF;
    c.E().Usuarios[2] = {4321, 2, "Um nome bem mais longo que catorze"};
    c.E().Usuarios[5] = {1111, 5, "Outro nome mais longo que catorze"};
    TEdicaoCodigoParticular t;
    t.Inicia(c.E());
    // The table cuts names to 14 characters and shows an unused password as -1.
    EXPECT_EQ(t[2].Nome, "Um nome bem ma");
    EXPECT_EQ(t[2].Senha, 4321);
    EXPECT_EQ(t[3].Senha, -1);

    // Fewer than four digits is rejected. "0042" is accepted as 42, and an unnamed row then gets
    // the default name "Nome07".
    EXPECT_FALSE(t.AlteraSenha(7, "123"));
    EXPECT_EQ(c.Mensagens.last(), "São necessários 4 digitos!");
    EXPECT_TRUE(t.AlteraSenha(7, "0042"));
    EXPECT_EQ(t[7].Nome, "Nome07");
    EXPECT_EQ(t[7].Senha, 42);

    // A name already in another row is rejected.
    EXPECT_FALSE(t.AlteraNome(8, "Nome07"));
    EXPECT_EQ(c.Mensagens.last(), "Esse nome já existe!");
    EXPECT_TRUE(t.AlteraNome(8, "Zelador"));

    t.ApagaLinha(2);
    ASSERT_TRUE(t.Realiza(c.C));
    // The deleted row is back to unused.
    EXPECT_EQ(c.E().Usuarios[2].fwSenha, 0xFFFF);
    EXPECT_EQ(c.E().Usuarios[7].fwSenha, 42);
    // Row 8 received only a name, so it stays unused.
    EXPECT_EQ(c.E().Usuarios[8].fwSenha, 0xFFFF);   // a name without a password is no code
    EXPECT_EQ(c.Fila.Entradas.size(), 3);
    // A long name the dialog left alone is written back whole.
    EXPECT_EQ(c.E().Usuarios[5].fsNome.texto(), "Outro nome mais longo que catorze");
}

TEST(CodigoParticular, CodigoDeUsuarioDoRamal)
{
    TCenario c;
    // "05" is read as 5.
    EXPECT_TRUE(AlteraCodigoUsuarioRamal(c.C, 3, "05"));
    EXPECT_EQ(c.E().Ramais[3].fbCodUsuario, 5);
    ASSERT_EQ(c.Fila.Entradas.size(), 1);
    EXPECT_EQ(c.Fila.Hex().first(), "40203105CFFF");

    // Another extension may not take it; the same one again does nothing.
    EXPECT_FALSE(AlteraCodigoUsuarioRamal(c.C, 4, "5"));
    EXPECT_EQ(c.Mensagens.last(), "Esse código já está relacionaco com um ramal!");
    EXPECT_EQ(c.E().Ramais[4].fbCodUsuario, 255);
    // Setting the value the extension already has queues nothing, so the count stays at 1.
    EXPECT_TRUE(AlteraCodigoUsuarioRamal(c.C, 3, "5"));
    EXPECT_EQ(c.Fila.Entradas.size(), 1);

    // An empty string clears the code back to 255.
    EXPECT_TRUE(AlteraCodigoUsuarioRamal(c.C, 3, ""));
    EXPECT_EQ(c.E().Ramais[3].fbCodUsuario, 255);
    EXPECT_EQ(c.Fila.Hex().last(), "402030CFFF");

    // Multi-user mode is stored as the code 254.
    AlteraMultiUsuarioRamal(c.C, 3, true);
    EXPECT_EQ(c.E().Ramais[3].fbCodUsuario, 254);
    EXPECT_EQ(c.Fila.Hex().last(), "402032CFFF");
}

}
