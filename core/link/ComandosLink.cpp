/*
 * Builds the PBX command frames and handles the link's own answers. Most builders make a short
 * frame through Novo, append their fields, finish it and queue it on the PBX link through
 * EnviaPabx. The Quadro builders return the finished frame instead, so a caller can follow it by
 * its Numero. Answers 0x81 and 0x83 go into the link's router and act only while the queue head
 * waits for that opcode. TrataConexao then applies the model and firmware data and, for an
 * installed station, sends the installation check and the post-install frame.
 */
#include "ComandosLink.h"

#include "Buffer.h"
#include "Comunicacao.h"
#include "FormComunicacao.h"
#include "PedidosPabx.h"
#include "RespostaConexao.h"
#include "RotasQuadros.h"
#include "core/state/AvisoRelogioPabx.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "pbx/DataHora.h"
#include "pbx/ModeloPabx.h"
#include "pbx/Pacote.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcLink)

namespace {

// Resposta is the opcode that confirms this frame; SemResposta lets the link move on as soon as
// the frame is written.
std::unique_ptr<TBuffer> Novo(quint8 Opcode, std::initializer_list<quint8> Dados, quint8 Resposta = TBuffer::SemResposta)
{
    auto b = std::make_unique<TBuffer>(false, Opcode);
    for (quint8 d : Dados)
        b->AdicionaByte(d);
    b->Resposta = Resposta;
    return b;
}

bool Envia(std::unique_ptr<TBuffer> b)
{
    // Finaliza may throw VekError before anything is queued.
    b->Finaliza();
    return EnviaPabx(std::move(b));
}

// The packet through its end mark, then two zero bytes. A packet that ends
// with its end mark goes whole: an extension index may hold a 0xFF byte
// before it. An entry with room after the mark goes through its first mark.
std::unique_ptr<TBuffer> Programacao(const QByteArray& Dados, quint8 Opcode, quint8 Resposta)
{
    const bool exato = !Dados.isEmpty() && quint8(Dados.back()) == Pacote::FimPacote;
    // Example: a 10-byte packet ending in 0xFF copies 9 bytes and then appends the mark itself.
    // Any other packet copies TamanhoPacote's count mod 256.
    const int tamanho = exato ? int(Dados.size()) - 1 : TamanhoPacote(Dados) % 256;
    auto b = Novo(Opcode, {}, Resposta);
    // A packet cut short would reach the PBX as another setting.
    if (tamanho > 0xFFFF || !b->AdicionaBloco(Dados.constData(), quint16(tamanho))
        || !b->AdicionaByte(Pacote::FimPacote) || !b->AdicionaWord(0))
        throw VekError(QStringLiteral("Pacote de programação grande demais para o quadro."));
    b->Finaliza();
    return b;
}

bool CabecaEspera(quint8 Opcode)
{
    // This is true only when the link exists and its head, already written, waits for this opcode.
    const TComunicacao* link = ComunicacaoPabx();
    return link && link->AguardaResposta(Opcode);
}

} // namespace

bool EnviaPabx(std::unique_ptr<TBuffer> Buffer)
{
    TComunicacao* link = ComunicacaoPabx();
    return link && link->AdicionarBuffer(std::move(Buffer));
}

std::optional<quint64> EnviaPabxNumerado(std::unique_ptr<TBuffer> Buffer)
{
    // Numero is read before the move, since the buffer is handed to the queue.
    const quint64 numero = Buffer->Numero;
    if (!EnviaPabx(std::move(Buffer)))
        return std::nullopt;
    return numero;
}

bool NaFilaPabx(quint64 Numero)
{
    const TComunicacao* link = ComunicacaoPabx();
    return link && link->NaFila(Numero);
}

bool SolicitaConexao()
{
    return Envia(Novo(0xA8, {0x00, 0x01, 0x02}, 0x81));
}

bool SolicitaProgramacoes()
{
    return Envia(Novo(0x90, {0x00}));
}

bool EnviaPosInstalacao()
{
    return Envia(Novo(0x9D, {0x00}));
}

bool VerificaInstalacao()
{
    if (!Vek)
        return false;
    auto b = Novo(0x9F, {quint8(Vek->Codigo)}, 0x83);
    b->AdicionaWord(quint16(Vek->Ramal));
    b->Finaliza();
    const std::optional<quint64> numero = EnviaPabxNumerado(std::move(b));
    // The answer to this exact frame is routed by its Numero to AvisaNaoInstalado.
    if (numero)
        PedidosPabx().Acompanha(*numero, {[](const TBuffer& r) { AvisaNaoInstalado(r); }, {}});
    return numero.has_value();
}

bool CancelaProgramacao()
{
    return Envia(Novo(0x92, {0xFE, 0xCF}, 0x83));
}

bool EnviaDataHora()
{
    const QDateTime agora = Clock::now();
    const QDate d = agora.date();
    const QTime t = agora.time();
    auto b = Novo(0x82, {quint8(d.day()), quint8(d.month()), quint8(d.year() % 100),
                         quint8(d.dayOfWeek() % 7 + 1),   // 1 Sunday ... 7 Saturday
                         quint8(t.hour()), quint8(t.minute()), quint8(t.second())});
    b->Tentativas = 1;
    if (!Envia(std::move(b)))
        return false;
    // The PBX's clock is the program's from now on: its tickets are compared
    // with the live calls by it.
    if (Vek) {
        Vek->Pabx.Programacoes.fdDataPabx = DataHora::DeData(d);
        Vek->Pabx.Programacoes.fdDiferencaRelogio
            = DataHora::DeDataHora(agora) - DataHora::DeHora(QTime(t.hour(), t.minute(), t.second()));
        Vek->Pabx.Programacoes.fdMomentoRelogio = DataHora::DeDataHora(agora);
        AvisaRelogioPabx();
    }
    return true;
}

std::unique_ptr<TBuffer> QuadroProgramacao(const QByteArray& Dados, quint8 Opcode)
{
    return Programacao(Dados, Opcode, 0x83);
}

bool EnviaProgramacao(const QByteArray& Dados, quint8 Opcode)
{
    return EnviaPabx(QuadroProgramacao(Dados, Opcode));
}

bool ReiniciaPabx()
{
    // The restart is sent as a programming packet with SemResposta, so the link does not wait for
    // a 0x83.
    return EnviaPabx(Programacao(MontaProgramacao(QStringLiteral("1"), 0, 0xFFFF, false), 0x92, TBuffer::SemResposta));
}

bool AtendeVoiceMail(bool Atende)
{
    if (!Vek)
        return false;
    auto b = Novo(0xA1, {}, 0x83);
    b->AdicionaWord(quint16(Vek->Ramal));
    b->AdicionaByte(Atende ? 1 : 0);
    return Envia(std::move(b));
}

std::unique_ptr<TBuffer> QuadroDerrubaChamada(quint16 Ramal)
{
    auto b = Novo(0xA2, {}, 0x83);
    b->AdicionaWord(Ramal);
    b->AdicionaByte(0);
    b->Finaliza();
    return b;
}

bool DerrubaChamada(quint16 Ramal)
{
    return EnviaPabx(QuadroDerrubaChamada(Ramal));
}

bool LeVariavelPabx(quint16 Endereco, quint8 LerBytes, quint8 Offset)
{
    auto b = Novo(0xAB, {0x00});
    b->AdicionaWord(Endereco);
    b->AdicionaByte(LerBytes);
    b->AdicionaByte(Offset);
    return Envia(std::move(b));
}

bool SolicitaBilhetes()
{
    return Envia(Novo(0xAD, {0x00}));
}

std::unique_ptr<TBuffer> QuadroAgendaPabx(quint8 Posicao, const QString& Numero)
{
    // The compacted digits are cut or padded with NUL bytes to exactly 9 bytes, so the frame
    // always has the same length.
    QByteArray digitos = CompactaDigitos(Numero).left(9);
    digitos.append(9 - digitos.size(), '\0');
    auto b = Novo(0xAE, {Posicao, 0xFF, 0xFF}, 0x83);
    b->AdicionaBloco(digitos.constData(), 9);
    b->Finaliza();
    return b;
}

bool EnviaAgendaPabx(quint8 Posicao, const QString& Numero)
{
    return EnviaPabx(QuadroAgendaPabx(Posicao, Numero));
}

void RegistraQuadrosEnlace(TfrmComunicacao& Link)
{
    TRotasQuadros& Rotas = Link.Rotas;
    const QString dono = QStringLiteral("enlace");
    // The lambdas capture Link by reference; Rotas is a member of Link, so the entries go away
    // with it.
    Rotas.Registra(0x81, dono, [&Link](TBuffer& b) { TrataConexao(b, Link); });
    Rotas.Registra(0x83, dono, [&Link](TBuffer& b) { TrataConfirmacao(b, Link); });
}

void RespondeIdentificacao(const TBuffer& Buffer, TfrmComunicacao& Link)
{
    Buffer.Exige(3, 1);
    const quint8 tronco = Buffer.LeByte(3);
    // Trunks run from 0 to 15; any other value is dropped without an answer.
    if (tronco >= 16)
        return;
    const int inicio = 4;
    // The caller number runs from byte 4 up to the checksum; qMax keeps its length at zero for a
    // frame that carries no digits.
    const int fim = qMax(inicio, Buffer.Tamanho - 2);
    const QString numero = LimpaNumero(BcdParaTexto(Buffer.Bytes.data() + inicio, fim - inicio));
    if (numero.isEmpty())
        return;
    const TGanchosComunicacao& g = Link.Ganchos;
    // 0xFFFF is sent when no forwarding hook is set.
    const quint16 encaminhamento = g.PegaEncaminhamento ? g.PegaEncaminhamento(numero) : quint16(0xFFFF);
    auto b = Novo(0x9B, {tronco}, 0x83);
    b->AdicionaWord(encaminhamento);
    // For edit model 0x23 the answer gets 5 tries and the user is asked after them. Otherwise it
    // gets 3 tries, and the head is then given up without a question.
    const bool modelo23 = g.ModeloEdicao && g.ModeloEdicao() == 0x23;
    b->Tentativas = modelo23 ? 5 : 3;
    b->Perguntar = modelo23;
    b->Finaliza();
    // The PBX takes the answer only after a short pause.
    Link.EnviaDepois(std::move(b), 300);
}

QString TextoVersaoFirmware(quint8 Maior, quint8 Menor)
{
    const QString texto = QString::asprintf("V%d.%2.2d", Maior, Menor);
    // "V5.16" reads 516: the minor number is then two digits of their own.
    if (VersaoParaInteiro(texto) > 515)
        return QString::asprintf("V%d.%1.1d.%1.1d", Maior, Menor / 10, Menor % 10);
    return texto;
}

void TrataConexao(const TBuffer& Buffer, TfrmComunicacao& f)
{
    if (!CabecaEspera(0x81))
        return;
    // Bytes 3 to 11 must be present. Byte 6 is not read; the build and the programming version are
    // big-endian words at bytes 7 and 9.
    Buffer.Exige(3, 9);
    TRespostaConexao r;
    r.Modelo = Buffer.LeByte(3);
    r.VersaoMaior = Buffer.LeByte(4);
    r.VersaoMenor = Buffer.LeByte(5);
    r.Build = Buffer.LeWord(7);
    r.VersaoProgramacoes = Buffer.LeWord(9);
    r.Instalado = Buffer.LeByte(11);
    // Firmware 2 and later repeats the model at byte 12, which replaces the value read from byte
    // 3.
    if (r.VersaoMaior >= 2) {
        Buffer.Exige(12, 1);
        r.Modelo = Buffer.LeByte(12);
    }
    r.VersaoSoftware = TextoVersaoFirmware(r.VersaoMaior, r.VersaoMenor).left(12);
    AplicaConexao(r);

    if (f.Ganchos.AtualizaBotoesConexao)
        f.Ganchos.AtualizaBotoesConexao(false, true);
    if (r.Instalado == 1) {
        VerificaInstalacao();
        if (Vek->ParSerial.SincronizarHora)
            f.ContadorDataHora = 60;
        EnviaPosInstalacao();
    }
    f.tmConectado.start();
}

void TrataConfirmacao(const TBuffer& Buffer, TfrmComunicacao& Link)
{
    if (!CabecaEspera(0x83))
        return;
    // CabecaEspera has just shown that the link and its head exist.
    const TBuffer& cabeca = *ComunicacaoPabx()->PrimeiroBuffer();
    // A confirmation that no tracked request claims by Numero is passed to Link with the head's
    // opcode.
    if (!PedidosPabx().Responde(cabeca.Numero, Buffer))
        Link.ConfirmacaoAvulsa(cabeca.Opcode);
}

void AvisaNaoInstalado(const TBuffer& Resposta)
{
    Resposta.Exige(3, 1);
    // Only a zero at byte 3 leads to the warning.
    if (Resposta.LeByte(3) != 0)
        return;
    // Shown once the frame is dealt with: a box must not hold the receive path.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            Mensagens().warn(QStringLiteral(
                "O VEK não esta corretamente instalado no PABX !\r\nIsto pode fazer com que o VEK não funcione "
                "corretamente.\r\nPara reinstalar o VEK em um ramal do PABX vá até o menu Configuração e clique em "
                "Instalação."));
        },
        Qt::QueuedConnection);
}
