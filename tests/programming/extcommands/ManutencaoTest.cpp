/*
 * Tests the debugger's variable list, the ISD recording sequence, the fixed-size editing tables,
 * the scheduled-actions grid, the RealizaTabelas writers and the upgrade of the DEPURAR table.
 * Carrega expands each described variable into one entry per index. Passo then reads one entry per
 * call through a supplied reader, and RecebeVariavelDepuracao fills the current entry from an 0xAB
 * reply. TTabelaEdicao keeps the typed values by position, and the RealizaTabelas functions copy
 * them into the programming structure and c.Fila.
 */
#include "programming/extcommands/Depurador.h"
#include "programming/extcommands/GravacaoISD.h"
#include "programming/extcommands/TabelasEdicao.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

namespace {

// A 0xAB answer: byte 6 the count, the data from byte 8.
TBuffer Resposta(const QByteArray& dados)
{
    TBuffer b(false, 0xAB);
    b.AdicionaByte(0);
    b.AdicionaByte(0);
    b.AdicionaByte(0);
    // The count is a single byte, so this helper builds replies of at most 255 data bytes.
    b.AdicionaByte(quint8(dados.size()));
    b.AdicionaByte(0);
    b.AdicionaBloco(dados.constData(), quint16(dados.size()));
    b.Finaliza();
    return b;
}

TEST(Depurador, VariaveisIndexadasEMembros)
{
    TListaVariaveis l;
    TListaVariaveis::Linha a;
    a.Nome = "Ramais";
    a.Endereco = 0x1000;
    a.Tamanho = 16;
    a.LerBytes = 4;
    a.Offset = 2;
    // Indexes 1 and 3 give two entries named "[01]" and "[03]", each followed by the size 16.
    a.Indice = "1,3";
    a.Estrutura = "estado(2),linha(2),extra";
    TListaVariaveis::Linha b;
    b.Nome = "Relogio";
    b.Endereco = 0x20;
    b.Tamanho = 4;
    b.LerBytes = 2;
    l.Carrega({a, b});
    // Three entries result: Ramais at indexes 1 and 3, and Relogio, which has no index list and so
    // appears once, showing only its size.
    ASSERT_EQ(l.Variaveis().size(), 3);
    EXPECT_EQ(l.Variaveis()[0].Texto, "Ramais[01][16] = ");
    EXPECT_EQ(l.Variaveis()[2].Texto, "Relogio[04] = ");

    QList<std::tuple<int, int, int>> lidas;
    const auto le = [&](quint16 e, quint8 n, quint8 o) {
        lidas << std::make_tuple(int(e), int(n), int(o));
        return true;
    };
    // Each read passes address Endereco + index × Tamanho, with LerBytes and Offset. For example,
    // 0x1000 + 1×16 = 0x1010 and 0x1000 + 3×16 = 0x1030.
    l.Passo(true, le);
    l.Passo(true, le);
    l.Passo(false, le);     // over the network link nothing is read
    // The step without a read still moved to Relogio. This step therefore wraps around and reads
    // index 1 again.
    l.Passo(true, le);
    EXPECT_EQ(lidas, (QList<std::tuple<int, int, int>>{{0x1010, 4, 2}, {0x1030, 4, 2}, {0x1010, 4, 2}}));

    // Current entry is the first one again.
    l.RecebeVariavelDepuracao(Resposta(QByteArray("\x12\x34\x56\x78", 4)));
    const auto& v = l.Variaveis()[0];
    EXPECT_EQ(v.Hexa, "12345678");
    EXPECT_EQ(v.Texto, "Ramais[01][16] = 12 34 56 78 ");
    // Members take bytes in order by the size in parentheses: estado gets 12 34 and linha gets 56
    // 78. "extra" has no size and shows "-".
    EXPECT_EQ(v.Membros[0].Texto, "estado(2) = 1234");
    EXPECT_EQ(v.Membros[1].Texto, "linha(2) = 5678");
    EXPECT_EQ(v.Membros[2].Texto, "extra = -");
}

TEST(Depurador, RespostaSemEntradaOuCurtaNaoQuebra)
{
    TListaVariaveis l;
    // A reply that arrives before any variable is loaded must be ignored without a crash.
    l.RecebeVariavelDepuracao(Resposta("\x01"));
    TListaVariaveis::Linha a;
    a.Nome = "V";
    a.Estrutura = "a(2)";
    l.Carrega({a});
    // With false the reader is never called, so an empty function is enough here.
    l.Passo(false, {});
    // The count says 9 bytes but only 1 arrived.
    TBuffer b = Resposta(QByteArray("\x01", 1));
    b.Bytes[6] = 9;
    l.RecebeVariavelDepuracao(b);
    EXPECT_EQ(l.Variaveis()[0].Hexa, "01");
    // Only the one byte that arrived is shown, and the two-byte member has no data, so it shows
    // "-".
    EXPECT_EQ(l.Variaveis()[0].Membros[0].Texto, "a(2) = -");
}

TEST(GravacaoISD, GravacaoCompletaECancelamento)
{
    QList<int> comandos;
    QStringList tocados;
    bool tocando = false;
    qint64 posicao = 0;
    quint8 link = 2;
    TGravacaoISD::Servicos s;
    s.Toca = [&](const QString& a) { tocados << a; tocando = true; posicao = 0; };
    s.Tocando = [&] { return tocando; };
    s.Posicao = [&] { return posicao; };
    // Each Passo adds 500 to the position against a length of 1000, so each prompt ends after
    // about two steps.
    s.Duracao = [&] { return qint64(1000); };
    s.Interrompe = [&] { tocando = false; };
    s.EstadoLink = [&] { return link; };
    s.Envia = [&](std::unique_ptr<TBuffer> b) {
        EXPECT_EQ(b->Quadro().size(), 6);
        comandos << quint8(b->Quadro()[3]);
        return true;
    };
    TGravacaoISD g(s, "/sons");
    g.Inicia();
    int passos = 0;
    // The cap ends the loop even if Passo never returns false.
    while (passos++ < 10000) {
        posicao += 500;
        if (!g.Passo())
            break;
    }
    EXPECT_FALSE(g.Ativa());
    ASSERT_EQ(tocados.size(), 54);
    EXPECT_EQ(tocados.first(), "/sons/UMA.WAV");
    EXPECT_EQ(tocados.last(), "/sons/Aguarde.wav");
    QList<int> esperado;
    for (int i = 0; i < 54; ++i)
        esperado << i << 255;
    EXPECT_EQ(comandos, esperado);

    comandos.clear();
    TGravacaoISD h(s, "/sons");
    h.Inicia();
    for (int i = 0; i < 10 * 3; ++i) {
        posicao += 500;
        h.Passo();
    }
    const int slot = h.Slot();
    comandos.clear();
    // Cancelling mid-sequence sends only the closing 255. After that the recording stops and the
    // slot in use stays as it was.
    h.Cancela();
    EXPECT_EQ(comandos, QList<int>({255}));
    EXPECT_FALSE(h.Passo());
    EXPECT_EQ(h.Slot(), slot);

    // Without a link the prompts still play but nothing is sent.
    link = 0;
    comandos.clear();
    TGravacaoISD semLink(s, "/sons");
    semLink.Inicia();
    EXPECT_TRUE(comandos.isEmpty());
}

TEST(TabelasEdicao, RemocaoPorPosicaoNaoConfundeValoresReais)
{
    // 255 is a real extension index and "0" a real prefix.
    TTabelaEdicao<int> membros(12, -1);
    membros.Adiciona(255);
    membros.Adiciona(3);
    membros.Adiciona(7);
    membros.Remove(1);
    EXPECT_EQ(membros.Usadas(), 2);
    EXPECT_EQ(membros[0], 255);
    EXPECT_EQ(membros[1], 7);

    TTabelaEdicao<QString> prefixos(250, QString());
    prefixos.Adiciona("0");
    prefixos.Adiciona("0800");
    prefixos.Remove(1);
    EXPECT_EQ(prefixos.Usadas(), 1);
    EXPECT_EQ(prefixos[0], "0");
    EXPECT_TRUE(prefixos.Contem("0"));

    TTabelaEdicao<int> cheia(2, -1);
    EXPECT_EQ(cheia.Adiciona(1), 0);
    EXPECT_EQ(cheia.Adiciona(2), 1);
    // Capacity 2: the third value is refused with -1.
    EXPECT_EQ(cheia.Adiciona(3), -1);
    cheia.Define(0, -1);
    // Define writes the empty marker into row 0, and Compacta moves the remaining value up into
    // it.
    cheia.Compacta();
    EXPECT_EQ(cheia[0], 2);

    // A row counts as incomplete when some of its cells are filled and others are not. Rows that
    // are all empty or all filled pass.
    EXPECT_TRUE(LinhaIncompleta({true, false}));
    EXPECT_FALSE(LinhaIncompleta({true, true, true}));
    EXPECT_FALSE(LinhaIncompleta({false, false, false}));
}

TEST(TabelasEdicao, Acionamentos)
{
    TRProgramacoes p;
    for (auto& a : p.Acionamentos)
        a.fbTipo = 255;
    p.Acionamentos[4] = {1, 6, 30, 0, 0};
    TEdicaoAcionamentos t;
    t.Inicia(p);
    EXPECT_EQ(t[0].fbHora, 255);
    EXPECT_EQ(t[4].fbMinuto, 30);
    // Adiciona returns the error text, or an empty string when the row is stored. Hour 24 is out
    // of range, and Tempo accepts 59 but not 60.
    EXPECT_EQ(t.Adiciona(0, "24", "00", TEdicaoAcionamentos::Ligado, ""), "Dados incorretos: Horário");
    EXPECT_EQ(t.Adiciona(0, "23", "59", TEdicaoAcionamentos::Tempo, "60"), "Dados incorretos: Tempo");
    EXPECT_EQ(t.Adiciona(0, "23", "59", TEdicaoAcionamentos::Tempo, ""), "Dados incompletos: Tempo");
    EXPECT_EQ(t.Adiciona(0, "  ", "59", TEdicaoAcionamentos::Ligado, ""), "Dados incompletos: Horário");
    // No option chosen: refused rather than stored as a free entry.
    EXPECT_EQ(t.Adiciona(0, "10", "00", -1, ""), "Dados incompletos: Opção");
    EXPECT_EQ(t[0].fbTipo, 255);
    EXPECT_EQ(t.Adiciona(0, "23", "59", TEdicaoAcionamentos::Tempo, "59"), "");
    // Ligado ignores the time typed, so fbTempo stays 0.
    EXPECT_EQ(t.Adiciona(1, "07", "00", TEdicaoAcionamentos::Ligado, "30"), "");
    EXPECT_EQ(t[1].fbTempo, 0);
    t.ApagaLinha(4);
    t.Copia(p);
    // A Tempo row is stored with type 2, hour, minute, time, and a last field of 0. A deleted row
    // goes back to type 255.
    EXPECT_EQ(p.Acionamentos[0], (TRAcionamento{2, 23, 59, 59, 0}));
    EXPECT_EQ(p.Acionamentos[4].fbTipo, 255);
    // Row 19 is the last of the twenty rows, so the next row wraps to 0.
    EXPECT_EQ(TEdicaoAcionamentos::ProximaLinha(19), 0);
}

}

#include "tests/programming/commands/CenarioComandos.h"

namespace {

TEST(RealizaTabelas, GrupoComIndice255ERemocaoPorPosicao)
{
    TCenario c;
    // Three hundred extensions make index 255 a valid member.
    c.E().fwNumRamais = 300;
    c.E().Grupos[0].fbTipo = 1;
    TTabelaEdicao<int> membros(c.Pabx->fbNumMaxRamaisGrupos, -1);
    membros.Adiciona(255);
    membros.Adiciona(4);
    membros.Adiciona(9);
    membros.Remove(1);
    // Position 1 (index 4) was removed, so 255 and 9 are written. Unused member slots get 0xFFFF.
    // The description adds 200, so 255 shows as 455 and 9 as 209.
    ASSERT_TRUE(RealizaTabelas::RealizaProgGrupo(c.C, 0, membros));
    EXPECT_EQ(c.E().Grupos[0].fbTamanho, 2);
    EXPECT_EQ(c.E().Grupos[0].fwRamal[0], 255);
    EXPECT_EQ(c.E().Grupos[0].fwRamal[1], 9);
    EXPECT_EQ(c.E().Grupos[0].fwRamal[2], 0xFFFF);
    ASSERT_EQ(c.Fila.Entradas.size(), 2);
    EXPECT_EQ(c.Fila.Entradas[0].Codigo, 80);
    EXPECT_EQ(c.Fila.Entradas[1].Codigo, 81);
    EXPECT_TRUE(c.Fila.Descricoes()[1].endsWith(" - 455,209,")) << c.Fila.Descricoes()[1].toStdString();

    // Emptied by the dialog: cleared in the PBX; left empty again: nothing.
    c.Fila.Entradas.clear();
    const TTabelaEdicao<int> vazia(c.Pabx->fbNumMaxRamaisGrupos, -1);
    ASSERT_TRUE(RealizaTabelas::RealizaProgGrupo(c.C, 0, vazia));
    EXPECT_EQ(c.E().Grupos[0].fbTamanho, 0);
    EXPECT_EQ(c.Fila.Hex(), QStringList{"5061CFFF"});
    // The group is already empty, so nothing new is queued. The queue still holds only the earlier
    // entry.
    ASSERT_TRUE(RealizaTabelas::RealizaProgGrupo(c.C, 0, vazia));
    EXPECT_EQ(c.Fila.Hex(), QStringList{"5061CFFF"});
}

TEST(RealizaTabelas, PrefixoZeroFicaEOutrasTabelas)
{
    TCenario c;
    TTabelaEdicao<QString> prefixos(250, QString());
    prefixos.Adiciona("0");
    prefixos.Adiciona("0300");
    ASSERT_TRUE(RealizaTabelas::RealizaProgPrefixos(c.C, prefixos));
    EXPECT_EQ(c.E().fsPrefixos[0], QString("0"));
    EXPECT_EQ(c.E().fsPrefixos[1], QString("0300"));
    EXPECT_TRUE(c.E().fsPrefixos[2].isEmpty());
    EXPECT_FALSE(c.Fila.Entradas.isEmpty());

    // Here the empty marker is 0xF000, and it is what Realiza leaves in unused extension slots.
    TTabelaEdicao<int> ramais(250, 0xF000);
    TTabelaEdicao<QString> numeros(250, QString());
    ramais.Adiciona(3);
    numeros.Adiciona("3333");
    numeros.Adiciona("4444");
    const int antes = int(c.Fila.Entradas.size());
    // One extension against two numbers is an incomplete pair, so nothing is queued and the
    // message is shown.
    EXPECT_FALSE(RealizaTabelas::RealizaProgEncAutomatico(c.C, ramais, numeros));
    EXPECT_EQ(c.Mensagens.last(), "Dados Incompletos");
    EXPECT_EQ(c.Fila.Entradas.size(), antes);
    ramais.Adiciona(4096);
    EXPECT_TRUE(RealizaTabelas::RealizaProgEncAutomatico(c.C, ramais, numeros));
    EXPECT_EQ(c.E().fwEncARamal[1], 4096);
    EXPECT_EQ(c.E().fwEncARamal[2], 0xF000);

    TTabelaEdicao<QString> cbNumeros(250, QString()), tipos(250, QString());
    TTabelaEdicao<int> operadoras(250, 255);
    cbNumeros.Adiciona("5555");
    operadoras.Adiciona(0x21);
    // Each number needs a type as well, so an empty type table is refused.
    EXPECT_FALSE(RealizaTabelas::RealizaProgCallBack(c.C, cbNumeros, operadoras, tipos));
    tipos.Adiciona("1");
    EXPECT_TRUE(RealizaTabelas::RealizaProgCallBack(c.C, cbNumeros, operadoras, tipos));
    EXPECT_EQ(c.E().fbCallTipo[0], 1);
    EXPECT_EQ(c.E().fbCallTipo[1], 255);
    EXPECT_EQ(c.E().fbCallOperadora[0], 0x21);

    // Carrier texts are stored as hex digits ("21" becomes 0x21). An empty area code stores 0 and
    // reads back as "00".
    RealizaTabelas::RealizaRotasInteligentes(c.C, true, "21", "15", "", "41", "99", "");
    EXPECT_EQ(c.E().foAtiva, 1);
    EXPECT_EQ(c.E().fbOpPadrao, 0x21);
    EXPECT_EQ(c.E().fbOpDDI, 0x99);
    EXPECT_EQ(c.E().fbCdDDD, 0) << "an empty area code switches it off";
    EXPECT_EQ(RealizaTabelas::TextosRotasInteligentes(c.E()), QStringList({"21", "15", "00", "41", "99", "00"}));
}

TEST(TabelasEdicao, GradeDosAcionamentos)
{
    TRProgramacoes p;
    for (auto& a : p.Acionamentos)
        a.fbTipo = 255;
    p.Acionamentos[0] = {2, 23, 5, 45, 0};
    p.Acionamentos[1] = {1, 7, 0, 0, 0};
    p.Acionamentos[2] = {0, 18, 30, 0, 0};
    TEdicaoAcionamentos t;
    t.Inicia(p);
    struct Caso {
        int linha;
        QStringList celulas;
        int opcao;
    };
    // Cells are the two-digit row number, "HH:MM", the option name, and the time, which appears
    // only for Tempo. Types 2, 1 and 0 map to Tempo, Ligado and Desligado.
    const Caso casos[] = {
        {0, {"01", "23:05", "Tempo", "45"}, TEdicaoAcionamentos::Tempo},
        {1, {"02", "07:00", "Ligado", ""}, TEdicaoAcionamentos::Ligado},
        {2, {"03", "18:30", "Desligado", ""}, TEdicaoAcionamentos::Desligado},
        {19, {"20", "", "", ""}, TEdicaoAcionamentos::Desligado},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(t.Celulas(k.linha), k.celulas) << k.linha;
        EXPECT_EQ(t.OpcaoDaLinha(k.linha), k.opcao) << k.linha;
    }
    t.ApagaLinha(0);
    EXPECT_EQ(t.Celulas(0), QStringList({"01", "", "", ""}));
}

}

#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"

#include <QTemporaryDir>

namespace {

TEST(Depurador, TabelaAntigaGanhaAsColunasNovas)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Each test gets its own database in a temporary folder, so the table starts missing.
    AbreBanco(pasta.path(), ConfigBanco{});
    {
        TListaVariaveis::AtualizaTabela();      // no table: it is made whole
        EXPECT_TRUE(ColunaExiste("DEPURAR", "ESTRUTURA"));
        TXQuery("DROP TABLE DEPURAR").exec();
        // The old table lacks LER_BYTES, INDICE and ESTRUTURA. AtualizaTabela adds them, and a
        // second call must not fail on columns that already exist.
        TXQuery("CREATE TABLE DEPURAR (CODIGO INTEGER, NOME CHAR(30), ENDERECO INTEGER, TAMANHO INTEGER, "
                "\"OFFSET\" INTEGER)").exec();
        TListaVariaveis::AtualizaTabela();
        TListaVariaveis::AtualizaTabela();
        EXPECT_TRUE(ColunaExiste("DEPURAR", "ESTRUTURA"));
        TXQuery ins("INSERT INTO DEPURAR (CODIGO, NOME, ENDERECO, TAMANHO, \"OFFSET\", LER_BYTES, INDICE, ESTRUTURA) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariantList valores{1, "Tronco", 256, 8, 1, 2, "0,2", "a,b"};
        for (int i = 0; i < valores.size(); ++i)
            ins.bind(i, valores[i]);
        ins.exec();
        TListaVariaveis l;
        l.Carrega(TListaVariaveis::LeTabela());
        ASSERT_EQ(l.Variaveis().size(), 2);
        // Index list "0,2" gives two entries. The second reads at 256 + 2×8 = 272.
        EXPECT_EQ(l.Variaveis()[1].EnderecoLeitura(), 256 + 2 * 8);
        EXPECT_EQ(l.Variaveis()[1].Offset, 1);
        EXPECT_EQ(l.Variaveis()[1].Texto, "Tronco[02][08] = ");
    }
    FechaBanco();
}

}
