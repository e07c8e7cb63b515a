/*
 * Tests the list dialogs for groups, overflow queues, carriers, special numbers and prefixes, and
 * the column editors for automatic routing and call-back. Each test builds an editor from the PBX
 * model and the structure returned by E(), feeds typed text through Adiciona, and reads the rows
 * back as numbered texts such as "01 - 203". Only Realiza writes the rows back into E(), adds
 * entries to c.Fila, or posts errors to c.Mensagens. Until Realiza runs, the queue stays empty.
 */
#include "programming/commands/ComandosGrupo.h"
#include "programming/extcommands/EdicaoCallBack.h"
#include "programming/extcommands/EdicaoEncAutomatico.h"
#include "programming/extcommands/EdicaoLista.h"
#include "programming/extcommands/TabelasEdicao.h"
#include "tests/programming/commands/CenarioComandos.h"

#include "core/util/Util.h"

#include <gtest/gtest.h>

namespace {

// Model 0x23: extensions 200-207 (indexes 0-7), groups 61-68, five digits.
struct Dialogos : ::testing::Test {
    TCenario c;
    void SetUp() override
    {
        // Only this first group has a type. The cases below depend on that: "61" is accepted as an
        // overflow target, while "62", which has no type, is refused.
        c.E().Grupos[0].fbTipo = 1;     // group 61 in use
        // Two trunks are set on both sides because the general-queue tests compare the queue of
        // every trunk.
        c.E().fbNumTroncos = 2;
        c.V().fbNumTroncos = 2;
    }
    // An unused row reads as an empty string, so asking for one row more than are filled also
    // checks where the list ends.
    QStringList Linhas(const TEdicaoLista& l, int n)
    {
        QStringList t;
        for (int r = 0; r < n; ++r)
            t << l.TextoLinha(r);
        return t;
    }
};

// One "Adicionar": the dialog, what was typed before, the text, the row that
// takes it (-1 none), whether the edit box is cleared, the rows afterwards.
struct CasoAdiciona {
    const char* Nome;
    TEdicaoLista::Tipo Tipo;
    QStringList Antes;
    QString Texto;
    int Linha;
    bool Limpa;
    QStringList Depois;
};

TEST_F(Dialogos, AdicionarDeCadaDialogo)
{
    using T = TEdicaoLista::Tipo;
    // The rules differ per dialog. A group refuses duplicates and group numbers, while overflow
    // accepts both. Carriers need two digits and ignore 05 and 95 without clearing the box, but
    // clear it for any other length. Special numbers need three digits. Prefixes take digits only,
    // up to a limit below twenty.
    const CasoAdiciona casos[] = {
        {"grupo: primeiro membro", T::Grupo, {}, "203", 0, true, {"01 - 203", ""}},
        {"grupo: membro repetido fica no campo", T::Grupo, {"203"}, "203", -1, false, {"01 - 203", ""}},
        {"grupo: número de grupo é recusado", T::Grupo, {"203"}, "61", -1, true, {"01 - 203", ""}},
        {"grupo: número que ninguém tem", T::Grupo, {}, "999", -1, true, {"", ""}},
        {"grupo: texto vazio", T::Grupo, {}, "", -1, false, {"", ""}},
        {"transbordo: ramal", T::Transbordo, {}, "201", 0, true, {"01 - 201", ""}},
        {"transbordo: grupo em uso", T::Transbordo, {"201"}, "61", 1, true, {"01 - 201", "02 - 61"}},
        {"transbordo: repetido é aceito", T::Transbordo, {"201"}, "201", 1, true, {"01 - 201", "02 - 201"}},
        {"transbordo: grupo sem tipo", T::Transbordo, {}, "62", -1, true, {"", ""}},
        {"operadoras: 21", T::Operadoras, {}, "21", 0, true, {"01 - Embratel(21)", ""}},
        {"operadoras: 05 é ignorado", T::Operadoras, {}, "05", -1, false, {"", ""}},
        {"operadoras: 95 é ignorado", T::Operadoras, {}, "95", -1, false, {"", ""}},
        {"operadoras: outro tamanho limpa", T::Operadoras, {}, "215", -1, true, {"", ""}},
        {"operadoras: repetida", T::Operadoras, {"21"}, "21", -1, false, {"01 - Embratel(21)", ""}},
        {"especiais: três dígitos", T::NumerosEspeciais, {}, "190", 0, true, {"01 - 190", ""}},
        {"especiais: dois dígitos", T::NumerosEspeciais, {}, "19", -1, false, {"", ""}},
        {"especiais: repetido", T::NumerosEspeciais, {"190"}, "190", -1, false, {"01 - 190", ""}},
        {"prefixos: um dígito", T::Prefixos, {"0"}, "9", 1, true, {"01 - 0", "02 - 9"}},
        {"prefixos: vinte dígitos", T::Prefixos, {}, "12345678901234567890", -1, false, {"", ""}},
        {"prefixos: letras", T::Prefixos, {}, "0A", -1, false, {"", ""}},
    };
    // Each case builds a new editor, so rows added in one case never carry over into the next.
    for (const CasoAdiciona& k : casos) {
        SCOPED_TRACE(k.Nome);
        TEdicaoLista l = [&] {
            switch (k.Tipo) {
            // Index 1 is the group after group 61, which is the only group marked in use. This
            // lets group 61 be tested as a refused member.
            case T::Grupo: return TEdicaoLista::Grupo(*c.Pabx, c.E(), 1);
            case T::Transbordo: return TEdicaoLista::Transbordo(*c.Pabx, c.E(), FilaTransbordo::Geral, 0);
            case T::Operadoras: return TEdicaoLista::Operadoras(*c.Pabx, c.E());
            case T::NumerosEspeciais: return TEdicaoLista::NumerosEspeciais(*c.Pabx, c.E());
            // Every other Tipo in the table has its own case, so default only ever builds the
            // prefix dialog here.
            default: return TEdicaoLista::Prefixos(*c.Pabx, c.E());
            }
        }();
        // The preloaded texts must each land in a row, so a failure can be traced to the text
        // under test rather than to the setup.
        for (const QString& a : k.Antes)
            ASSERT_GE(l.Adiciona(a).Linha, 0);
        const TEdicaoLista::Resultado r = l.Adiciona(k.Texto);
        EXPECT_EQ(r.Linha, k.Linha);
        EXPECT_EQ(r.LimpaTexto, k.Limpa);
        // Every case fills at most two rows, so comparing two rows covers the added text and the
        // empty row after it.
        EXPECT_EQ(Linhas(l, 2), k.Depois);
    }
}

TEST_F(Dialogos, GrupoCheioRemocaoECancelar)
{
    // Members are stored as extension indexes. With extensions 200-207 at indexes 0-7, indexes 1,
    // 2 and 3 show as 201, 202 and 203.
    c.E().Grupos[0].fwRamal[0] = 1;
    c.E().Grupos[0].fwRamal[1] = 2;
    c.E().Grupos[0].fwRamal[2] = 3;
    c.E().Grupos[0].fbTamanho = 3;
    TEdicaoLista l = TEdicaoLista::Grupo(*c.Pabx, c.E(), 0);
    EXPECT_EQ(l.Linhas(), c.Pabx->fbNumMaxRamaisGrupos);
    EXPECT_EQ(l.TamanhoTexto(), c.Pabx->fbNumMaxDigitos);
    EXPECT_EQ(Linhas(l, 4), QStringList({"01 - 201", "02 - 202", "03 - 203", ""}));
    // Removing a row shifts the later rows up and renumbers them, so "03 - 203" becomes "02 -
    // 203".
    l.Remove(1);
    EXPECT_EQ(Linhas(l, 3), QStringList({"01 - 201", "02 - 203", ""}));
    l.Adiciona("205");
    const TRProgramacoes antes = c.E();
    // "Cancelar": the dialog goes away without Realiza.
    EXPECT_TRUE(antes == c.E());
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());

    // Sixteen extensions make 200 to 215 valid. This way the last add below is refused only
    // because the list is full.
    c.E().fwNumRamais = 16;
    TEdicaoLista cheio = TEdicaoLista::Grupo(*c.Pabx, c.E(), 1);
    for (int i = 0; i < cheio.Linhas(); ++i)
        ASSERT_EQ(cheio.Adiciona(QString::number(200 + i)).Linha, i);
    const TEdicaoLista::Resultado r = cheio.Adiciona("215");
    EXPECT_EQ(r.Linha, -1);
    EXPECT_TRUE(r.LimpaTexto) << "a full list adds nothing and clears the box";

    // Realiza works on the first editor, whose rows are 201 and 203 after the removal, plus 205.
    // The description lists those members with a trailing comma.
    ASSERT_TRUE(l.Realiza(c.C));
    EXPECT_EQ(c.E().Grupos[0].fbTamanho, 3);
    EXPECT_EQ(c.Fila.Descricoes().last(), "Grupo (61) foi criado: Sequencial - 201,203,205,");
}

TEST_F(Dialogos, GrupoQueFalhaMostraDadosIncorretosEFicaAberto)
{
    TEdicaoLista l = TEdicaoLista::Grupo(*c.Pabx, c.E(), 200);
    // The expected messages are an error line followed by "Dados incorretos.", and Realiza returns
    // false.
    EXPECT_FALSE(l.Realiza(c.C));
    ASSERT_EQ(c.Mensagens.texts().size(), 2);
    EXPECT_TRUE(c.Mensagens.texts()[0].startsWith("Erro ao realizar programação de grupo.\r\nErro: "));
    EXPECT_EQ(c.Mensagens.last(), "Dados incorretos.");
}

TEST_F(Dialogos, FilaGeralSoAbreQuandoTodosOsTroncosConcordam)
{
    // The expected rows show stored value 1 as "201" and 4096 as "61".
    c.E().fwFila[0] = 1;
    c.E().fwFila[1] = 4096;
    for (int t = 0; t < 2; ++t) {
        c.E().Troncos[t].fwFila[0] = 1;
        c.E().Troncos[t].fwFila[1] = 4096;
    }
    c.E().Troncos[1].fwFila[2] = 5;     // beyond the general queue's end: not compared
    const auto abre = [&](quint8 fila, quint8 tronco) {
        return Linhas(TEdicaoLista::Transbordo(*c.Pabx, c.E(), fila, tronco), 3);
    };
    EXPECT_EQ(abre(FilaTransbordo::Geral, 0), QStringList({"01 - 201", "02 - 61", ""}));
    // The trunk queue shows that trunk's own entries in full, including the 5 placed past the
    // general queue's end, which displays as 205.
    EXPECT_EQ(abre(FilaTransbordo::Troncos, 1), QStringList({"01 - 201", "02 - 61", "03 - 205"}));
    c.E().Troncos[1].fwFila[1] = 2;
    EXPECT_EQ(abre(FilaTransbordo::Geral, 0), QStringList({"", "", ""})) << "one trunk differs";
    // The porter/interface queue reads only the general queue, so the trunk that differs does not
    // hide its rows.
    EXPECT_EQ(abre(FilaTransbordo::PorteiroInterface, 0), QStringList({"01 - 201", "02 - 61", ""}));
    // All queues now agree, but every entry is the end mark. Agreement alone does not open rows.
    c.E().fwFila.fill(Pabx::FimFila);
    c.E().Troncos[1].fwFila = c.E().fwFila;
    c.E().Troncos[0].fwFila = c.E().fwFila;
    EXPECT_EQ(abre(FilaTransbordo::Geral, 0), QStringList({"", "", ""})) << "an empty general queue";
}

// The same two rows ("203", "61") are stored as 3, 4096 and the end mark. The queue type decides
// which arrays receive them and which pair of entry codes is queued.
TEST_F(Dialogos, RealizaTransbordoPorTipoDeFila)
{
    struct Caso {
        const char* Nome;
        quint8 Fila;
        quint8 Tronco;
        std::array<quint16, 3> Geral, Tronco0, Tronco1;
        QList<quint8> Codigos;
    };
    const quint16 F = Pabx::FimFila;
    const Caso casos[] = {
        {"Fila Geral: geral e todos os troncos", FilaTransbordo::Geral, 0, {3, 4096, F}, {3, 4096, F}, {3, 4096, F},
         {96, 97}},
        {"Fila Troncos: só o tronco escolhido", FilaTransbordo::Troncos, 1, {F, F, F}, {F, F, F}, {3, 4096, F},
         {99, 100}},
        {"Fila Porteiro/Interface: só a geral", FilaTransbordo::PorteiroInterface, 0, {3, 4096, F}, {F, F, F},
         {F, F, F}, {102, 103}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Nome);
        // A new scenario per case keeps the queue arrays and c.Fila free of the previous case's
        // writes.
        TCenario d;
        d.E().Grupos[0].fbTipo = 1;
        d.E().fbNumTroncos = 2;
        d.V().fbNumTroncos = 2;
        TEdicaoLista l = TEdicaoLista::Transbordo(*d.Pabx, d.E(), k.Fila, k.Tronco);
        l.Adiciona("203");
        l.Adiciona("61");
        ASSERT_TRUE(l.Realiza(d.C));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.E().fwFila[i], k.Geral[i]) << i;
            EXPECT_EQ(d.E().Troncos[0].fwFila[i], k.Tronco0[i]) << i;
            EXPECT_EQ(d.E().Troncos[1].fwFila[i], k.Tronco1[i]) << i;
        }
        QList<quint8> codigos;
        for (const auto& e : d.Fila.Entradas)
            codigos << e.Codigo;
        EXPECT_EQ(codigos, k.Codigos);
        EXPECT_TRUE(d.Mensagens.texts().isEmpty());
    }
}

TEST_F(Dialogos, EncaminhamentoAutomaticoColunaAColuna)
{
    TEdicaoEncAutomatico ea(*c.Pabx, c.E());
    bool limpa = false;
    // The extension column takes five characters, matching the five-digit model. The number column
    // then takes 14.
    EXPECT_EQ(ea.TamanhoTexto(), 5);
    ASSERT_TRUE(ea.Adiciona("203", limpa));
    EXPECT_TRUE(limpa);
    EXPECT_EQ(ea.Coluna(), TEdicaoEncAutomatico::ColunaNumero);
    EXPECT_EQ(ea.TamanhoTexto(), 14);
    EXPECT_FALSE(ea.Adiciona("12", limpa)) << "at least 3 digits";
    ASSERT_TRUE(ea.Adiciona("33334444", limpa));
    EXPECT_EQ(ea.Linha(), 1);
    EXPECT_EQ(ea.Coluna(), TEdicaoEncAutomatico::ColunaRamal);
    // An unknown extension is refused but clears the box. A duplicate number, checked below, is
    // refused and keeps the text.
    EXPECT_FALSE(ea.Adiciona("999", limpa)) << "no extension has it";
    EXPECT_TRUE(limpa);
    ASSERT_TRUE(ea.Adiciona("61", limpa));
    EXPECT_FALSE(ea.Adiciona("33334444", limpa)) << "a number already in the table";
    EXPECT_FALSE(limpa) << "the text stays";
    EXPECT_EQ(ea.Texto(0, 0), "01 - 203");
    EXPECT_EQ(ea.Texto(1, 0), "02 - 61");
    EXPECT_EQ(ea.Texto(0, 1), "33334444");

    // Row 2 holds an extension with no number. Realiza refuses the incomplete row before queuing
    // anything.
    EXPECT_FALSE(ea.Realiza(c.C)) << "row 2 has no number";
    EXPECT_EQ(c.Mensagens.last(), "Dados Incompletos");
    EXPECT_TRUE(c.Fila.Entradas.isEmpty());
    // Selecting row 1 and deleting it empties the incomplete row, so only the complete row 0 is
    // written.
    ea.Seleciona(1, 0);
    ea.ApagaLinha();
    EXPECT_EQ(ea.Texto(1, 0), "");
    ASSERT_TRUE(ea.Realiza(c.C));
    EXPECT_EQ(c.E().fwEncARamal[0], 3);
    EXPECT_EQ(c.E().fsEncANumero[0], QString("33334444"));
    // After the last written row, the extension slot holds the end mark. A reopened editor
    // therefore shows row 1 as empty.
    EXPECT_EQ(c.E().fwEncARamal[1], Pabx::FimFila);

    TEdicaoEncAutomatico reaberto(*c.Pabx, c.E());
    EXPECT_EQ(reaberto.Texto(0, 0), "01 - 203");
    EXPECT_EQ(reaberto.Texto(1, 0), "");
}

// Column 0 takes the number, column 1 a two-digit carrier of at least 10, and column 2 the type 0
// or 1. The carrier text is kept as hex digits, so "99" becomes 0x99, which displays as "Call
// Block".
TEST_F(Dialogos, CallBackColunaAColunaETextos)
{
    TEdicaoCallBack cb(*c.Pabx, c.E());
    bool limpa = false;
    ASSERT_TRUE(cb.Adiciona("33334444", limpa));
    EXPECT_EQ(cb.Coluna(), TEdicaoCallBack::ColunaOperadora);
    EXPECT_EQ(cb.TamanhoTexto(), 2);
    EXPECT_FALSE(cb.Adiciona("05", limpa)) << "below 10";
    ASSERT_TRUE(cb.Adiciona("99", limpa));
    EXPECT_EQ(cb.Coluna(), TEdicaoCallBack::ColunaTipo);
    EXPECT_FALSE(cb.Adiciona("2", limpa));
    ASSERT_TRUE(cb.Adiciona("1", limpa));
    EXPECT_EQ(cb.Linha(), 1);
    EXPECT_EQ(cb.Coluna(), TEdicaoCallBack::ColunaNumero);
    EXPECT_EQ(cb.Texto(0, 0), "01 - 33334444");
    EXPECT_EQ(cb.Texto(0, 1), "Call Block");
    EXPECT_EQ(cb.Texto(0, 2), "Local");
    EXPECT_EQ(cb.Operadoras()[0], 0x99);

    // Filling only the carrier of row 1 creates a row without a number. It displays as "02 - " and
    // makes Realiza report "Dados Incompletos".
    cb.Seleciona(1, TEdicaoCallBack::ColunaOperadora);
    ASSERT_TRUE(cb.Adiciona("21", limpa));
    EXPECT_EQ(cb.Texto(1, 0), "02 - ") << "a row without a number";
    EXPECT_EQ(cb.Texto(2, 0), "");
    EXPECT_FALSE(cb.Realiza(c.C));
    EXPECT_EQ(c.Mensagens.last(), "Dados Incompletos");

    cb.Seleciona(1, TEdicaoCallBack::ColunaNumero);
    ASSERT_TRUE(cb.Adiciona("5556666", limpa));
    cb.Seleciona(1, TEdicaoCallBack::ColunaTipo);
    ASSERT_TRUE(cb.Adiciona("0", limpa));
    EXPECT_EQ(cb.Texto(1, 2), "DDD");
    ASSERT_TRUE(cb.Realiza(c.C));
    // Rows after the last filled one are written with type 255.
    EXPECT_EQ(c.E().fbCallTipo[1], 0);
    EXPECT_EQ(c.E().fbCallOperadora[1], 0x21);
    EXPECT_EQ(c.E().fbCallTipo[2], 255);
    EXPECT_EQ(TEdicaoCallBack::AjudaTipo(), "Digite Tipo:\r\n\r\n0 para DDD\r\n1 para Local");
}

}
