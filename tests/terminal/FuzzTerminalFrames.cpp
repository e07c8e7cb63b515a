// libFuzzer target: sequences of PBX terminal frames into the mirror, the call
// tracking and the stored-ticket reading, with the calls stored in a database.
//
// The input is a run of frames, each: one byte choosing the opcode (the own
// terminal, another terminal, 0x93, 0x95, 0x96, 0x98, 0x99, 0x9E, 0xA3, 0xA5,
// 0xA6, 0xB0, 0x81), one byte of length, then that many data bytes (fewer at
// the end). Each run starts with a programming of 8 trunks; 0x81 is the PBX
// naming its model (byte 3) on a station that has no programming yet.
#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/link/Buffer.h"
#include "core/link/RespostaConexao.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"
#include "pbx/ModeloPabx.h"
#include "calls/Chamadas.h"
#include "calls/ListaChamadas.h"
#include "billing/classify/ClassificaChamada.h"
#include "terminal/live/ChamadasPendentes.h"
#include "terminal/live/LeituraBilhetes.h"
#include "terminal/live/Ligacoes.h"
#include "terminal/live/Qor.h"
#include "terminal/live/RecebeTerminal.h"
#include "terminal/live/TerminalAoVivo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class Silencio : public MessageService {
public:
    MsgButton ask(const QString&, MsgKind, MsgButtons, const QString&) override { return MsgButton::No; }
};

struct AmbienteTerminal {
    AmbienteTerminal()
    {
        static int argc = 1;
        static char nome[] = "fuzz_terminal_frames";
        static char* argv[] = {nome, nullptr};
        app = new QCoreApplication(argc, argv);
        qputenv("XDG_DATA_HOME", pasta.path().toLocal8Bit());
        setMessageService(&silencio);
        vek = new VekScope(pasta.filePath(QStringLiteral("Vek.ini")));
        Vek->BaseDados = pasta.path();
        Vek->Codigo = 0x21;
        IniciaProgramacao(Vek->Pabx, 0x22);
        AbreBanco(pasta.path(), ConfigBanco{});
        AtualizaTabelasBanco();
        CriaListaChamadas();
        InstalaServicosClassificacao();
        InstalaTerminalAoVivo();
    }

    QTemporaryDir pasta;
    Silencio silencio;
    QCoreApplication* app = nullptr;
    VekScope* vek = nullptr;
};

AmbienteTerminal& ambienteTerminal()
{
    static AmbienteTerminal* a = new AmbienteTerminal;   // lives to the end of the run
    return *a;
}

const quint8 OpcodesTerminal[] = {0x21, 0x22, 0x93, 0x95, 0x96, 0x98, 0x99, 0x9E, 0xA3, 0xA5, 0xA6, 0xB0, 0x81};

void programacaoRecebida()
{
    Vek->Pabx.Programacoes.fbTipo = 0x22;
    ConfiguraModelo(0x22, Vek->Pabx);
    Vek->Pabx.Programacoes.fbNumTroncos = 8;
    Vek->Pabx.Programacoes.fwNumRamais = 744;
}

void modeloSemProgramacao(const TBuffer& b)
{
    b.Exige(3, 1);
    TRespostaConexao r;
    r.Modelo = b.LeByte(3);
    Vek->Pabx.Programacoes.fbNumTroncos = 0;
    AplicaConexao(r);
}

void entrega(const TBuffer& b)
{
    switch (b.Opcode) {
    case 0x93: RecebeBinaTroncos(b); break;
    case 0x95: RecebeEstadoTroncos(b); break;
    case 0x96: RecebeEstadoRamais(b); break;
    case 0x98: RecebeChamadaEspera(b); break;
    case 0x99: RecebeVoxTerminal(b); break;
    case 0x9E: RecebeTeste(b); break;
    case 0xA3: RecebeProgressoChamada(b); break;
    case 0xA5: LeituraBilhetes().RecebeBilhete(b); break;
    case 0xA6: RecebeCamera(b); break;
    case 0xB0: RecebeEnlaces(b); break;
    case 0x81: modeloSemProgramacao(b); break;
    default: RecebeEstadoTerminal(b); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    ambienteTerminal();
    programacaoRecebida();
    RecriaListaChamadas();
    IniciaTerminal();
    IniciaLigacoes();
    Vek->LeituraBilhetesConcluida = 0;
    AtualizaTerminal();
    size_t i = 0;
    while (i + 2 <= tamanho) {
        const quint8 opcode = OpcodesTerminal[dados[i] % sizeof(OpcodesTerminal)];
        const size_t n = std::min<size_t>(dados[i + 1], tamanho - i - 2);
        TBuffer b(false, opcode);
        b.AdicionaBloco(dados + i + 2, quint16(std::min<size_t>(n, TBuffer::TamanhoMaximo - 8)));
        b.Finaliza();
        try {
            entrega(b);
        } catch (const QuadroInvalido&) {
            // Too short for its handler: the link traces and drops it.
        }
        i += 2 + n;
    }
    ChamadasPendentes().TentaNovamente();
    return 0;
}
