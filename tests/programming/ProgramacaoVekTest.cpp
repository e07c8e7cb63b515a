// The programming on the central state: pending lists, numbering of the PBX
// in use, the dump handler, the file in use and the re-derivation.
#include "core/users/Permissoes.h"
#include "core/link/Buffer.h"
#include "core/state/Vek.h"
#include "core/users/Usuario.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "programming/ArquivoPabxLocal.h"
#include "programming/GanchosProgramacao.h"
#include "programming/ListaProgs.h"
#include "programming/NumeracaoPabx.h"
#include "programming/ProgramacoesEdicao.h"
#include "pbx/Pacote.h"
#include "programming/RecebimentoProgramacoes.h"
#include "programming/ReiniciaProgramacao.h"
#include "pbx/ArquivoPabx.h"
#include "pbx/ArquivoPabxBinario.h"
#include "pbx/ModeloPabx.h"
#include "tools/pbxsim/modelo/ProgramacaoSimulada.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Covers the programming kept on the central state: pending lists and their entries, storing a
// change, numbering lookups, the dump and clock handlers, re-derivation and opening and saving
// programming files. Each test gets a fresh temporary folder holding its own Vek.ini, a live PBX
// record started as model 0x23 with the working copy taken from it, and empty desktop and web
// lists. Both lists and the hooks are process-wide, so SetUp and TearDown clear them to keep one
// test's entries and callbacks out of the next.
class ProgramacaoVek : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must exist before its path is used for Vek.ini and for every file a test
        // writes.
        ASSERT_TRUE(pasta.isValid());
        vek.emplace(pasta.filePath(QStringLiteral("Vek.ini")));
        // The live record is initialised before the working copy is copied from it, so both start
        // identical.
        IniciaProgramacao(PabxVivo(), 0x23);
        ProgramacoesEdicao = PabxVivo().Programacoes;
        ListaProgramacoes.LimpaLista();
        ListaProgramacoesWeb.LimpaLista();
    }
    void TearDown() override
    {
        // Hooks set by a test capture its locals by reference; clearing them keeps later code from
        // calling into a finished test's stack.
        GanchosProgramacao = TGanchosProgramacao{};
        ListaProgramacoes.LimpaLista();
        ListaProgramacoesWeb.LimpaLista();
        // The scope goes last, after the lists that hold its entries have been emptied.
        vek.reset();
    }

    // An old binary programming file (the smaller layout) in the folder, zero
    // but for the bytes given.
    QString arquivoAntigo(const QString& Nome, std::initializer_list<std::pair<int, char>> Bytes)
    {
        // TamanhoS bytes of zeros; each given pair overwrites one byte at its offset.
        QByteArray dados(ArquivoBinario::TamanhoS, '\0');
        for (const auto& [posicao, valor] : Bytes)
            dados[posicao] = valor;
        const QString caminho = pasta.filePath(Nome);
        QFile f(caminho);
        // EXPECT rather than ASSERT because the helper returns a value; the QFile closes when it
        // leaves scope, before the path is used.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(dados), dados.size());
        return caminho;
    }

    QTemporaryDir pasta;
    // Optional so the scope is built in SetUp, once the folder path is known, and dropped first in
    // TearDown.
    std::optional<VekScope> vek;
    // Records every message shown, so tests read shown(), last() and texts() instead of showing a
    // dialog.
    ScriptedMessages mensagens;
};

TEST_F(ProgramacaoVek, EntradaGuardaOPacoteInteiro)
{
    TProgramacao p;
    p.DefinePacote(QByteArray::fromHex("A200FF21CFFF"));   // extension 255
    EXPECT_EQ(p.Tamanho, 6);
    EXPECT_EQ(p.Dados(), QByteArray::fromHex("A200FF21CFFF"));
    // Bytes past Tamanho read as zero.
    EXPECT_EQ(p.Pacote[6], 0);
    EXPECT_EQ(p.Pacote[7], 0);
    // A packet not ending in the 0xFF end mark is refused with VekError, as is one of 62 bytes.
    EXPECT_THROW(p.DefinePacote(QByteArray::fromHex("0912")), VekError);   // no end mark
    EXPECT_THROW(p.DefinePacote(QByteArray(61, '\x11') + QByteArray::fromHex("FF")), VekError);
    // The longest packet, the Situator token's: code, sub-item, 58
    // characters and the end mark.
    const QByteArray token = QByteArray(60, '\x11') + QByteArray::fromHex("FF");
    // 60 bytes plus the end mark gives 61, the longest length the entry takes.
    p.DefinePacote(token);
    EXPECT_EQ(p.Tamanho, 61);
    EXPECT_EQ(p.Dados(), token);
}

TEST_F(ProgramacaoVek, ListaDonaDasEntradas)
{
    TListaProgs lista;
    TProgramacao* a = lista.AdicionaProgramacao(std::make_unique<TProgramacao>());
    auto b = std::make_unique<TProgramacao>();
    TProgramacao* pb = b.get();
    lista.AdicionaProgramacao(std::move(b));
    EXPECT_EQ(lista.Count(), 2);
    // The same object again: the list is unchanged.
    lista.AdicionaProgramacao(std::unique_ptr<TProgramacao>(pb));
    EXPECT_EQ(lista.Count(), 2);
    // Deleting one entry leaves the other at index 0.
    lista.ExcluiProgramacao(a);
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.PegaProgramacao(0), pb);
    // A null entry is ignored, and an index past the end gives null.
    lista.ExcluiProgramacao(nullptr);
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.PegaProgramacao(1), nullptr);
    lista.LimpaLista();
    EXPECT_TRUE(lista.isEmpty());
}

TEST_F(ProgramacaoVek, UmaMarcaDeFimSoNoFimDaLista)
{
    TListaProgs lista;
    auto entrada = [&lista](quint8 codigo) {
        auto p = std::make_unique<TProgramacao>();
        p->Codigo = codigo;
        lista.AdicionaProgramacao(std::move(p));
    };
    // What a sending that did not finish left, and a change made since.
    entrada(9);
    entrada(Pacote::FimProgramacoes);
    entrada(112);
    entrada(Pacote::FimProgramacoes);
    QList<quint8> codigos;
    for (int i = 0; i < lista.Count(); ++i)
        codigos << lista.PegaProgramacao(i)->Codigo;
    // Four entries give three: the end mark in the middle is dropped and one is kept at the end.
    EXPECT_EQ(codigos, (QList<quint8>{9, 112, Pacote::FimProgramacoes}));
}

TEST_F(ProgramacaoVek, ArmazenaProgramacaoGuardaCodigoEDestino)
{
    int armazenadas = 0;
    // The hook runs once for each stored change, whichever list it goes to.
    GanchosProgramacao.ProgramacaoArmazenada = [&] { ++armazenadas; };
    // With the installed flag set, MontaProgramacao builds the long form carrying the extension
    // index, here 5 as 0005 in A2000521CFFF.
    PabxVivo().EstadoTerminal.Instalado = 1;
    EXPECT_TRUE(ArmazenaProgramacao(162, MontaProgramacao(QStringLiteral("1"), 162, 5), QStringLiteral("cadeado"),
                                    -1, false));
    EXPECT_TRUE(ArmazenaProgramacao(2, MontaProgramacao(QStringLiteral("1"), 2, 0xFFFF), QStringLiteral("placas"),
                                    -1, false));
    // The last argument true sends this change to the web list instead of the desktop list.
    EXPECT_TRUE(ArmazenaProgramacao(9, MontaProgramacao(QStringLiteral("600"), 9, 0xFFFF), QStringLiteral("loop"),
                                    -1, true));
    EXPECT_EQ(armazenadas, 3);
    ASSERT_EQ(ListaProgramacoes.Count(), 2);
    ASSERT_EQ(ListaProgramacoesWeb.Count(), 1);
    const TProgramacao* cadeado = ListaProgramacoes.PegaProgramacao(0);
    EXPECT_EQ(cadeado->Codigo, 162);
    EXPECT_TRUE(cadeado->ComandoRamal);
    // Code 162 is an extension command, and the code it shows is 2.
    EXPECT_EQ(cadeado->CodigoExibido(), 2);
    EXPECT_FALSE(cadeado->ReiniciaPabx());
    EXPECT_EQ(cadeado->Dados(), QByteArray::fromHex("A2000521CFFF"));
    EXPECT_EQ(cadeado->Descricao, QStringLiteral("cadeado"));
    // An extension command is never taken for the PBX-wide code of its low digit.
    EXPECT_EQ(TListaProgs::ProcuraCodigo(2, 0), ListaProgramacoes.PegaProgramacao(1));
    EXPECT_TRUE(TListaProgs::ProcuraCodigo(2, 0)->ReiniciaPabx());
    EXPECT_EQ(TListaProgs::ProcuraCodigo(162, 0), cadeado);
    // Searches reach only the desktop list, so the web list's code 9 is not found.
    EXPECT_EQ(TListaProgs::ProcuraCodigo(9, 0), nullptr);   // only on the web list
    EXPECT_EQ(TListaProgs::ProcuraCodigo(2, 1), nullptr);
    // Without the installed flag the plain form.
    PabxVivo().EstadoTerminal.Instalado = 0;
    // With the flag at 0 the index is left out: A2 1C FF.
    EXPECT_EQ(MontaProgramacao(QStringLiteral("1"), 162, 5), QByteArray::fromHex("A21CFF"));
}

TEST_F(ProgramacaoVek, ArmazenaProgramacaoRecusaSemMensagemEnquantoOEditorPreenche)
{
    // While the editor reports it is filling its fields, a change is refused and no message is
    // shown.
    GanchosProgramacao.Preenchendo = [] { return true; };
    EXPECT_FALSE(ArmazenaProgramacao(9, QByteArray::fromHex("09600CFF"), QString(), -1, false));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_TRUE(mensagens.shown().empty());
}

TEST_F(ProgramacaoVek, ArmazenaProgramacaoSemDireitoOuPacoteGrandeNaoEnfileira)
{
    TUsuario semDireito;
    semDireito.Permissoes = {};
    // A user with no permissions cannot store a web change; MsgSemAdministrador is the only
    // message.
    EXPECT_FALSE(ArmazenaProgramacao(9, QByteArray::fromHex("09600CFF"), QString(), -1, true, &semDireito));
    EXPECT_TRUE(ListaProgramacoesWeb.isEmpty());
    // The refusal alone, not as a failure to store.
    EXPECT_EQ(mensagens.last(), MsgSemAdministrador);

    // 71 bytes is over the 61-byte limit, so the change is refused and one more message is shown,
    // two in all.
    EXPECT_FALSE(ArmazenaProgramacao(9, QByteArray(70, '\x11') + QByteArray::fromHex("FF"), QString(), -1, false));
    EXPECT_TRUE(ListaProgramacoes.isEmpty());
    EXPECT_EQ(mensagens.shown().size(), 2u);
}

TEST_F(ProgramacaoVek, NumeracaoDoPabxEmUso)
{
    // Extension 3 is given the flexible number 5003; RamalFlexivel returns it, RamalFixo maps it
    // back to 203 and RamalFisico to 3.
    ProgramacoesEdicao.fsNumeracao[3] = QStringLiteral("5003");
    ProgramacoesEdicao.Grupos[0].fbTipo = 1;
    EXPECT_EQ(RamalFlexivel(3), QStringLiteral("5003"));
    // With group 0's type set to 1, index 4096 reads 61, and GrupoValido takes 61 but not 62.
    EXPECT_EQ(RamalFlexivel(4096), QStringLiteral("61"));
    EXPECT_EQ(RamalFixo(3), QStringLiteral("203"));
    EXPECT_EQ(RamalFixo(0, QStringLiteral("5003")), QStringLiteral("203"));
    EXPECT_EQ(RamalFisico(QStringLiteral("5003")), 3);
    // For this record the last valid extension is 311.
    EXPECT_TRUE(RamalValido(311));
    EXPECT_FALSE(RamalValido(312));
    EXPECT_TRUE(GrupoValido(QStringLiteral("61")));
    EXPECT_FALSE(GrupoValido(QStringLiteral("62")));
}

TEST_F(ProgramacaoVek, ManipuladorDoDumpEscreveAsDuasCopiasEOProgresso)
{
    // The simulated PBX is model 0x21 while the live record starts as 0x23, so the dump must
    // replace the model.
    TProgramacaoSimulada pbx(0x21, QStringLiteral("V4.08"));
    pbx.Pabx.Programacoes.fwNumRamais = 16;
    pbx.Pabx.Programacoes.Ramais[15].fwSenha = 4321;
    pbx.Pabx.Programacoes.fsPrefixos[0] = QStringLiteral("0900");
    Vek->AguardandoInstalacao = true;
    Vek->Codigo = 3;
    int redesenhos = 0;
    GanchosProgramacao.NumeracaoEscravosRecebida = [&] { ++redesenhos; };
    // Each dump block is wrapped in a finished 0x91 buffer and fed to the handler as the link
    // would deliver it.
    for (const QByteArray& bloco : pbx.BlocosDump()) {
        TBuffer b(false, 0x91);
        b.AdicionaBloco(bloco.constData(), quint16(bloco.size()));
        b.Finaliza();
        RecebeProgramacoes(b);
    }
    EXPECT_TRUE(Vek->ProgramacaoRecebida);
    EXPECT_FALSE(Vek->AguardandoInstalacao);
    // Steps are the extension count plus 8 plus 98: 16 + 8 + 98 = 122.
    EXPECT_EQ(Vek->PassoAtualRecebimento, 16 + 8 + 98);
    EXPECT_EQ(Vek->PassosRecebimento, 16 + 8 + 98);
    // The slave-numbering hook fires once for the whole dump, not once per block.
    EXPECT_EQ(redesenhos, 1);
    EXPECT_EQ(PabxVivo().fsVersaoSoftware.texto(), QStringLiteral("V4.08"));
    // 72 is the extension capacity derived from the dumped model, not the starting 0x23.
    EXPECT_EQ(PabxVivo().fwNumMaxRamais, 72);
    // The received values land in both the live record and the working copy.
    EXPECT_EQ(PabxVivo().Programacoes.Ramais[15].fwSenha, 4321);
    EXPECT_EQ(ProgramacoesEdicao.Ramais[15].fwSenha, 4321);
    EXPECT_EQ(ProgramacoesEdicao.fsPrefixos[0].texto(), QStringLiteral("0900"));

    // The clock answer arrives in a 0x82 buffer.
    TBuffer relogio(false, 0x82);
    const QByteArray dados = TProgramacaoSimulada::RespostaRelogio(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    relogio.AdicionaBloco(dados.constData(), quint16(dados.size()));
    relogio.Finaliza();
    RecebeRelogio(relogio);
    // fdDataPabx counts days from 1899-12-30, so 2025-01-02 comes back from that base.
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(ProgramacoesEdicao.fdDataPabx)), QDate(2025, 1, 2));
}

TEST_F(ProgramacaoVek, ReiniciaProgramacaoRederivaOEstado)
{
    int atualizacoes = 0;
    GanchosProgramacao.AtualizaTerminal = [&] { ++atualizacoes; };
    TRPabx& pabx = PabxVivo();
    pabx.Programacoes.fbTipo = 0x26;
    pabx.Programacoes.fwNumRamais = 40;
    pabx.EstadoTerminal.Ramais[10].CodigoPessoal = 4;
    pabx.Programacoes.Ramais[5].fsDescricao = QStringLiteral("Portaria");
    // With true, capacities, the working copy, step count and terminal state are derived again
    // from the record.
    ReiniciaProgramacao(true);
    // Model 0x26 yields 48 extensions and 8 digits.
    EXPECT_EQ(pabx.fwNumMaxRamais, 48);
    EXPECT_EQ(pabx.fbNumMaxDigitos, 8);
    EXPECT_TRUE(ProgramacoesEdicao == pabx.Programacoes);
    // 40 extensions give 40 + 8 + 98 = 146 steps.
    EXPECT_EQ(Vek->PassosRecebimento, 40 + 8 + 98);
    EXPECT_EQ(atualizacoes, 1);
    // Per-extension terminal state is reset, the personal code to 255.
    EXPECT_EQ(pabx.EstadoTerminal.Ramais[10].CodigoPessoal, 255);
    EXPECT_TRUE(Vek->Alterado);
    EXPECT_TRUE(Vek->ArquivoNovo);
    // With false the record is not marked as changed or as a new file.
    ReiniciaProgramacao(false);
    EXPECT_FALSE(Vek->Alterado);
    EXPECT_FALSE(Vek->ArquivoNovo);
}

TEST_F(ProgramacaoVek, ArquivoLocalSalvaEAbre)
{
    TArquivoPabxLocal arquivo;
    PabxVivo().fsDescricao = QStringLiteral("Condomínio");
    Vek->UltimoArquivo = pasta.filePath(QStringLiteral("meu.pax"));
    Vek->BaseDados = pasta.filePath(QStringLiteral("dados"));
    QDir().mkpath(Vek->BaseDados);
    EXPECT_TRUE(arquivo.SalvaLocal());
    EXPECT_TRUE(arquivo.SalvaRede());
    // The network save writes Pabx.dat into the BaseDados folder.
    EXPECT_TRUE(QFile::exists(QDir(Vek->BaseDados).filePath(QStringLiteral("Pabx.dat"))));

    // The record is switched to 0x21 and marked changed before opening, so the restored 0x23 and
    // the cleared flag show the file was read.
    IniciaProgramacao(PabxVivo(), 0x21);
    Vek->Alterado = true;
    EXPECT_TRUE(arquivo.AbreLocal());
    EXPECT_EQ(PabxVivo().fsDescricao.texto(), QStringLiteral("Condomínio"));
    EXPECT_EQ(PabxVivo().Programacoes.fbTipo, 0x23);
    // 65530 is not stored in the file but derived again from the model.
    EXPECT_EQ(PabxVivo().fiNumeracaoMax, 65530);   // capacities derived again
    EXPECT_EQ(ProgramacoesEdicao.fbTipo, 0x23);
    EXPECT_FALSE(Vek->Alterado);
    EXPECT_TRUE(mensagens.shown().empty());

    // A shared folder that is not there.
    Vek->BaseDados = pasta.filePath(QStringLiteral("nenhuma/pasta"));
    // A missing shared folder fails with the network save error.
    EXPECT_FALSE(arquivo.SalvaRede());
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro ao salvar o arquivo do pabx rede.")));
}

TEST_F(ProgramacaoVek, AbreLocalSemArquivoOuComArquivoAntigo)
{
    TArquivoPabxLocal arquivo;
    Vek->UltimoArquivo.clear();
    // An empty path opens nothing.
    EXPECT_FALSE(arquivo.AbreLocal());

    Vek->UltimoArquivo = pasta.filePath(QStringLiteral("sumiu.pax"));
    EXPECT_FALSE(arquivo.AbreLocal());
    EXPECT_EQ(mensagens.last(), QStringLiteral("Arquivo pabx \"%1\" não encontrado.").arg(pasta.filePath(QStringLiteral("sumiu.pax"))));
    // A path that does not exist gives the not-found message and is forgotten.
    EXPECT_TRUE(Vek->UltimoArquivo.isEmpty());

    // Not a ".pax" text: the old binary form.
    const QString velho = arquivoAntigo(QStringLiteral("velho.pab"), {{1564, 0x22}, {1568, 12}});
    Vek->UltimoArquivo = velho;
    EXPECT_TRUE(arquivo.AbreLocal());
    EXPECT_EQ(PabxVivo().Programacoes.fbTipo, 0x22);
    EXPECT_EQ(ProgramacoesEdicao.fwNumRamais, 12);
    EXPECT_EQ(Vek->UltimoArquivo, velho);

    // Neither form: the file is forgotten, the record kept.
    const QString lixo = pasta.filePath(QStringLiteral("lixo.pax"));
    QFile g(lixo);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("nada disso");
    g.close();
    Vek->UltimoArquivo = lixo;
    // A file in neither form still returns true, but its path is cleared and the record from the
    // last open stays.
    EXPECT_TRUE(arquivo.AbreLocal());
    EXPECT_TRUE(Vek->UltimoArquivo.isEmpty());
    EXPECT_EQ(PabxVivo().Programacoes.fbTipo, 0x22);
    EXPECT_TRUE(mensagens.last().startsWith(QStringLiteral("Erro ao ler Arquivo: %1. O Arquivo não é um arquivo de Pabx válido.").arg(lixo)));
}


// A ".pax" of a model the model table does not know, as the program saves
// it after receiving such a PBX's programming, opens again with the model and
// the values it was saved with (the table's row for any other model); an old
// binary file of such a model opens too.
TEST_F(ProgramacaoVek, AbreLocalDeModeloQueATabelaNaoConhece)
{
    TArquivoPabxLocal local;
    IniciaProgramacao(PabxVivo(), 0x27);
    PabxVivo().Programacoes.Ramais[3].fsNomeUsuario = QStringLiteral("Portaria");
    const TRPabx salvo = PabxVivo();
    const QString pax = pasta.filePath(QStringLiteral("modelo27.pax"));
    Vek->UltimoArquivo = pax;
    // Model 0x27 is saved with the capacities IniciaProgramacao gave it.
    ASSERT_TRUE(local.SalvaLocal());

    IniciaProgramacao(PabxVivo(), 0x23);
    EXPECT_TRUE(local.AbreLocal());
    EXPECT_EQ(mensagens.texts(), QStringList{});
    EXPECT_EQ(Vek->UltimoArquivo, pax);
    const TRPabx& aberto = PabxVivo();
    EXPECT_EQ(aberto.Programacoes.fbTipo, 0x27);
    EXPECT_EQ(ProgramacoesEdicao.fbTipo, 0x27);
    EXPECT_EQ(aberto.Programacoes.Ramais[3].fsNomeUsuario.texto(), QStringLiteral("Portaria"));
    const auto capacidades = [](const TRPabx& p) {
        return QList<qint64>{p.fbNumMaxTroncos, p.fwNumMaxRamais, p.fbNumMaxGrupos, p.fbNumMaxRamaisGrupos,
                             p.fbNumMaxTransbordos, p.fwNumeracaoIni, p.fbNumMaxRetencoes, p.fbNumMaxDigitos,
                             p.fiNumeracaoMax, p.fbNumMaxNumEsp, p.foCom8Digitos};
    };
    // Opening keeps the saved capacities, 744 extensions among them, instead of the table's row
    // for 0x23.
    EXPECT_EQ(capacidades(aberto), capacidades(salvo));
    EXPECT_EQ(aberto.fwNumMaxRamais, 744);

    // An old binary file with model 0x99 opens too, with no message.
    const QString velho = arquivoAntigo(QStringLiteral("estranho.pab"), {{1564, char(0x99)}, {1568, 12}});
    mensagens.clear();
    Vek->UltimoArquivo = velho;
    EXPECT_TRUE(local.AbreLocal());
    EXPECT_EQ(mensagens.texts(), QStringList{});
    EXPECT_EQ(Vek->UltimoArquivo, velho);
    EXPECT_EQ(PabxVivo().Programacoes.fbTipo, 0x99);
    EXPECT_EQ(ProgramacoesEdicao.fbTipo, 0x99);
}

// Opening a file leaves the PBX's clock as the program last read it: the
// file's record is not the PBX's clock now (the offset of the PBX's tickets
// is judged by it), neither a ".pax" nor an old binary file.
TEST_F(ProgramacaoVek, AbrirArquivoNaoMudaORelogioDoPabx)
{
    TArquivoPabxLocal local;
    const QString pax = pasta.filePath(QStringLiteral("salvo.pax"));
    Vek->UltimoArquivo = pax;
    PabxVivo().Programacoes.fdDataPabx = 45000;
    PabxVivo().Programacoes.fdDiferencaRelogio = 44999.5;
    // The values saved in the file, 45000 and 44999.5, differ from those set later, so keeping the
    // later ones shows the file's clock was not taken.
    ASSERT_TRUE(local.SalvaLocal());
    const QString velho = arquivoAntigo(QStringLiteral("velho.pab"), {{1564, 0x22}});

    for (const QString& arquivo : {pax, velho}) {
        SCOPED_TRACE(arquivo.toStdString());
        // Read again since the file was saved, an hour's offset.
        PabxVivo().Programacoes.fdDataPabx = 45678;
        PabxVivo().Programacoes.fdDiferencaRelogio = 45678 - 1.0 / 24;
        PabxVivo().Programacoes.fdMomentoRelogio = 45678.5;
        Vek->UltimoArquivo = arquivo;
        EXPECT_TRUE(local.AbreLocal());
        EXPECT_EQ(Vek->UltimoArquivo, arquivo);
        // Both copies keep the clock values read after the save, for either file form.
        for (const TRProgramacoes* p : {&PabxVivo().Programacoes, &ProgramacoesEdicao}) {
            EXPECT_EQ(p->fdDataPabx, 45678);
            EXPECT_EQ(p->fdDiferencaRelogio, 45678 - 1.0 / 24);
            EXPECT_EQ(p->fdMomentoRelogio, 45678.5);
        }
    }
    // The old binary file was opened last, so its model 0x22 is what remains.
    EXPECT_EQ(PabxVivo().Programacoes.fbTipo, 0x22);
    EXPECT_TRUE(mensagens.shown().empty());
}
}
