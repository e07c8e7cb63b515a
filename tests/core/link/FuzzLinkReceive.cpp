// libFuzzer target: bytes from the PBX or another station into the receive
// assembly of the three links and on through the router and its handlers.
//
// Byte 0 chooses the way in (bits 0-1: serial stream, PBX datagram, station
// datagram, all three) and what the head of the PBX queue waits for (bits
// 2-3: the connect answer 0x81, an acknowledgement 0x83 of an installation
// check, an acknowledgement of something else, nothing).
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class Silencio : public MessageService {
public:
    MsgButton ask(const QString&, MsgKind, MsgButtons, const QString&) override { return MsgButton::No; }
};

// Handlers that read the way the owners' handlers do: within what arrived.
void LeDentro(TBuffer& b)
{
    b.Exige(3, 1);
    volatile quint32 soma = 0;
    for (int i = 3; b.TemDados(i, 1); ++i)
        soma = soma + b.LeByte(i);
    if (b.TemDados(3, 4))
        soma = soma + quint32(b.LeDWord(3));
    (void)b.LeTexto(3);
}

struct Ambiente {
    Ambiente()
    {
        static int argc = 1;
        static char nome[] = "fuzz_link_receive";
        static char* argv[] = {nome, nullptr};
        app = new QCoreApplication(argc, argv);
        qputenv("XDG_DATA_HOME", pasta.path().toLocal8Bit());
        setMessageService(&silencio);
        vek = new VekScope(pasta.filePath(QStringLiteral("Vek.ini")));
        Vek->TipoBackup = 0;
        ConfigRede().IPComputador = QStringLiteral("10.0.0.5");
        form = new TfrmComunicacao;
        // Every opcode besides the link's own answers has an owner here, so
        // that a frame the program's parts come to take is already covered.
        TRotasQuadros& r = form->Rotas;
        const QString dono = QStringLiteral("fuzz");
        for (int op = 0; op < 256; ++op)
            if (!r.Registrado(quint8(op)) && op != 0x93)
                r.Registra(quint8(op), dono, LeDentro);
        r.Registra(0x93, dono, [f = form](TBuffer& b) {
            LeDentro(b);
            RespondeIdentificacao(b, *f);
        });
        form->Ganchos.PegaEncaminhamento = [](const QString& n) { return quint16(n.size()); };
        form->Ganchos.ModeloEdicao = [] { return quint8(0x23); };
    }

    QTemporaryDir pasta;
    Silencio silencio;
    QCoreApplication* app = nullptr;
    VekScope* vek = nullptr;
    TfrmComunicacao* form = nullptr;
};

Ambiente& ambiente()
{
    static Ambiente* a = new Ambiente;   // lives to the end of the run
    return *a;
}

void PoeCabeca(TComunicacao& link, quint8 opcode, quint8 resposta)
{
    link.Fila.clear();
    if (resposta == TBuffer::SemResposta)
        return;
    auto b = std::make_unique<TBuffer>(false, opcode);
    b->AdicionaByte(0);
    b->Resposta = resposta;
    b->Finaliza();
    b->Estado = 3;
    link.Fila.push_back(std::move(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    Ambiente& a = ambiente();
    if (tamanho == 0)
        return 0;
    const quint8 modo = dados[0];
    const QByteArrayView resto(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
    TfrmComunicacao& f = *a.form;

    const quint8 cabecas[4][2] = {{0xA8, 0x81}, {0x9F, 0x83}, {0xA2, 0x83}, {0x90, TBuffer::SemResposta}};
    const auto& cabeca = cabecas[(modo >> 2) & 3];
    PoeCabeca(f.ComunicacaoSerial, cabeca[0], cabeca[1]);

    switch (modo & 3) {
    case 0:
        f.ComunicacaoSerial.RecebeBytes(resto, TBuffer::CabecalhoCurto);
        break;
    case 1:
        f.ComunicacaoPabxIP.RecebeDados(resto, QStringLiteral("10.0.0.2"), true);
        break;
    case 2:
        f.ComunicacaoRede.RecebeDados(resto, QStringLiteral("10.0.0.7"), true);
        break;
    default:
        f.ComunicacaoSerial.RecebeBytes(resto, TBuffer::CabecalhoCurto);
        f.ComunicacaoPabxIP.RecebeDados(resto, QStringLiteral("10.0.0.2"), true);
        f.ComunicacaoRede.RecebeDados(resto, QStringLiteral("10.0.0.7"), true);
        break;
    }
    // What the frames left behind: nothing may outlive the run but the state.
    QCoreApplication::processEvents();
    f.DescartaRespostasPendentes();
    PoeCabeca(f.ComunicacaoSerial, 0, TBuffer::SemResposta);
    f.LogComunicacao.clear();
    return 0;
}
