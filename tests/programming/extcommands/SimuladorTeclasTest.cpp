// End to end over a pseudo-terminal: what the station keys through its
// operator extension, reads from the PBX's memory and tells the voice chip
// reaches the simulated PBX as sent.
#include "FixtureLink.h"

#include "core/link/ComandosLink.h"
#include "programming/extcommands/ComandoTerminal.h"
#include "programming/extcommands/Depurador.h"
#include "programming/extcommands/DisplayPorteiro.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "programming/extcommands/GravacaoISD.h"
#include "programming/extcommands/TagsRFID.h"

#include <memory>
#include <vector>

namespace {

using Tags = std::array<TRProgsTagRFID, Pabx::Tags>;

TRProgsTagRFID Tag(qint32 tag, qint32 apto)
{
    TRProgsTagRFID t;
    t.Tag = tag;
    t.Apto = apto;
    t.Ativa = tag != 0 || apto != 0;
    return t;
}

class SimuladorTeclas : public FixtureLink {
protected:
    void SetUp() override
    {
        FixtureLink::SetUp();
        UsaPty();
        Conecta();
        ESPERA_IGUAL(Contagem(0xAD), 1, 15000);
        ESPERA_QUE(Form().ComunicacaoPabx().Fila.empty(), 10000);
        mensagens_.clear();   // the connection notice, shown with the first poll
        // Installed: from the simulator's connection answer. Off hook: as the
        // operator extension's state message would leave it.
        ASSERT_EQ(Vek->Pabx.EstadoTerminal.Instalado, 1);
        Vek->Pabx.EstadoTerminal.Ramais[Vek->Ramal].Estado = 3;
        operador_ = std::make_unique<TTerminalOperador>(Vek->Pabx, Vek->Codigo, Vek->Ramal,
                                                        [this] { return Form().EstadoLink(); });
        Sim().Recebidos.clear();
    }
    void TearDown() override
    {
        operador_.reset();
        FixtureLink::TearDown();
    }

    TEnvioPorteiro::Servicos Servicos()
    {
        TEnvioPorteiro::Servicos s;
        s.ComandoTerminal = [this](quint8 a, const QString& d) { return operador_->EnviaComandoTerminal(a, d); };
        s.EstadoPorteiro = [this] { return estadoPorteiro_; };
        return s;
    }

    // Every tick at once: the strings wait on the link's queue, not on the
    // pacing.
    static void EnviaTudo(TEnvioPorteiro& Envio)
    {
        for (int i = 0; i < 300 && Envio.Enviando(); ++i)
            Envio.Passo();
    }

    QList<TComandoTerminalPabx> Esperados(const QString& Numero, const QStringList& Textos) const
    {
        QList<TComandoTerminalPabx> l{{quint16(Vek->Ramal), AcaoTerminal::Chama, Numero}};
        for (const QString& t : Textos)
            l.append({quint16(Vek->Ramal), AcaoTerminal::Tecla, t});
        return l;
    }

    std::unique_ptr<TTerminalOperador> operador_;
    quint8 estadoPorteiro_ = TEnvioPorteiro::EstadoEmLigacaoInterna;
};

std::string Descreve(const QList<TComandoTerminalPabx>& l)
{
    QStringList s;
    for (const TComandoTerminalPabx& t : l)
        s << QStringLiteral("%1/%2/%3").arg(t.Ramal).arg(t.Acao).arg(t.Digitos);
    return s.join(QLatin1Char(' ')).toStdString();
}

// The tags and the display texts are keyed into a call to the door phone,
// one string per tick, and the PBX takes them in order.
TEST_F(SimuladorTeclas, DoorPhoneStringsReachThePbxInOrder)
{
    auto edicao = std::make_unique<Tags>();
    auto viva = std::make_unique<Tags>();
    (*edicao)[0] = Tag(1234, 101);   // new
    (*viva)[1] = Tag(1234, 0);       // removed
    (*edicao)[2] = Tag(77, 0);       // new, no apartment
    TagsRFID::AnalisaTagsModificadas(*edicao, *viva);
    TRDisplayLCD display;
    display.fsDisplayLinha1 = QStringLiteral("AB");
    display.fsDisplayNumeros[0] = QStringLiteral("101");
    display.fsDisplayNomes[0] = QStringLiteral("X");
    display.fsDisplayNumeros[1] = QStringLiteral("102");   // no name: left out

    struct Caso {
        TEnvioPorteiro::Tipo tipo;
        QStringList textos;
        QString numero;
        QStringList esperados;
    };
    const Caso casos[] = {
        {TEnvioPorteiro::Tipo::Tags, TagsRFID::EfeProgsRFID(1, *edicao, *viva, QStringLiteral("9587")),
         QStringLiteral("301"), {"#9587#", "5012340#", "53101*12343#", "53*775#", "*D"}},
        {TEnvioPorteiro::Tipo::Display, DisplayPorteiro::EfeProgDisplayPorteiro(display), QStringLiteral("2001"),
         {"A84#", "A81065066#", "A8301088*00101#", "A85#", "*D"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.numero.toStdString());
        ASSERT_EQ(k.textos, k.esperados);
        Sim().ComandosTerminal.clear();
        TEnvioPorteiro envio(k.tipo, Servicos());
        ASSERT_TRUE(envio.Inicia(k.textos, k.numero));
        EnviaTudo(envio);
        EXPECT_FALSE(envio.Enviando());
        const QList<TComandoTerminalPabx> esperados = Esperados(k.numero, k.esperados);
        ESPERA_QUE(Sim().ComandosTerminal.size() == esperados.size(), 15000);
        EXPECT_EQ(Sim().ComandosTerminal, esperados) << Descreve(Sim().ComandosTerminal);
    }
    // The tag 1234 of apartment 101 on the wire, packed after the action 70.
    EXPECT_TRUE(Sim().Recebidos.contains(TSimuladorPabx::MontaQuadro(0x97, Hex("010246" "53101B12343CFF"))));
    EXPECT_TRUE(Sim().Rejeitados.isEmpty()) << Sim().Rejeitados.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mensagens_.texts().isEmpty()) << mensagens_.texts().join(QLatin1Char('\n')).toStdString();
}

// A door phone that leaves the call stops the tags: the strings already
// keyed stay with the PBX, no further one goes.
TEST_F(SimuladorTeclas, TagsStopWhenTheDoorPhoneLeavesTheCall)
{
    const QStringList textos{"#9587#", "59*#", "53101*12343#", "5350*12344#", "*D"};
    TEnvioPorteiro envio(TEnvioPorteiro::Tipo::Tags, Servicos());
    ASSERT_TRUE(envio.Inicia(textos, QStringLiteral("301")));
    envio.Passo();
    envio.Passo();
    envio.Passo();
    estadoPorteiro_ = 0;
    envio.Passo();
    EXPECT_FALSE(envio.Enviando());
    const QList<TComandoTerminalPabx> esperados = Esperados(QStringLiteral("301"), textos.mid(0, 3));
    ESPERA_QUE(Sim().ComandosTerminal.size() == esperados.size(), 15000);
    EXPECT_EQ(Sim().ComandosTerminal, esperados) << Descreve(Sim().ComandosTerminal);
    EXPECT_EQ(mensagens_.last(), QStringLiteral("Houve um erro ao programar/apagar as Tags RFID\r\nVerifique se o "
                                                "porteiro e efetue a programação novamente."));
    // Nothing else leaves afterwards.
    QTest::qWait(300);
    EXPECT_EQ(Sim().ComandosTerminal.size(), esperados.size());
}

// The debugger reads each element at its own address and splits the PBX's
// bytes into the members.
TEST_F(SimuladorTeclas, DebuggerGetsThePbxMemoryBack)
{
    TListaVariaveis lista;
    TListaVariaveis::Linha linha;
    linha.Nome = QStringLiteral("tabela");
    linha.Endereco = 0x1200;
    linha.Tamanho = 8;
    linha.Offset = 2;
    linha.LerBytes = 4;
    linha.Indice = QStringLiteral("1,3");
    linha.Estrutura = QStringLiteral("alto(2),baixo(2),resto");
    lista.Carrega({linha});
    ASSERT_EQ(lista.Variaveis().size(), 2u);
    Form().Rotas.Registra(0xAB, QStringLiteral("teste"), [&](TBuffer& b) { lista.RecebeVariavelDepuracao(b); });
    Sim().GravaMemoria(0x1200 + 8 + 2, Hex("12345678"));
    auto le = [](quint16 endereco, quint8 bytes, quint8 offset) { return LeVariavelPabx(endereco, bytes, offset); };

    // Element 1: the bytes written.
    lista.Passo(Form().Serial.isOpen(), le);
    ESPERA_QUE(!lista.Variaveis()[0].Hexa.isEmpty(), 15000);
    const TListaVariaveis::TVariavel& um = lista.Variaveis()[0];
    EXPECT_EQ(um.Hexa, QStringLiteral("12345678"));
    EXPECT_EQ(um.Texto, QStringLiteral("tabela[01][08] = 12 34 56 78 "));
    ASSERT_EQ(um.Membros.size(), 3u);
    EXPECT_EQ(um.Membros[0].Texto, QStringLiteral("alto(2) = 1234"));
    EXPECT_EQ(um.Membros[1].Texto, QStringLiteral("baixo(2) = 5678"));
    EXPECT_EQ(um.Membros[2].Texto, QStringLiteral("resto = -"));

    // Element 3: the memory's own content, from address + offset.
    lista.Passo(Form().Serial.isOpen(), le);
    ESPERA_QUE(!lista.Variaveis()[1].Hexa.isEmpty(), 15000);
    QString esperado;
    for (int i = 0; i < 4; ++i)
        esperado += QString::asprintf("%02X", TSimuladorPabx::PadraoMemoria(quint16(0x1200 + 3 * 8 + 2 + i)));
    EXPECT_EQ(lista.Variaveis()[1].Hexa, esperado);
    EXPECT_TRUE(Sim().Recebidos.contains(TSimuladorPabx::MontaQuadro(0xAB, Hex("00121804" "02"))));
}

// A player that ends each prompt at once: the recording walks the 54 slots.
class GravacaoNoSimulador : public SimuladorTeclas {
protected:
    TGravacaoISD::Servicos Servicos()
    {
        TGravacaoISD::Servicos s;
        s.Toca = [this](const QString&) { tocando_ = true; };
        s.Tocando = [this] { return tocando_; };
        s.Posicao = [] { return qint64(980); };
        s.Duracao = [] { return qint64(1000); };
        s.Interrompe = [this] { tocando_ = false; };
        s.EstadoLink = [this] { return Form().EstadoLink(); };
        s.Envia = [](std::unique_ptr<TBuffer> b) { return EnviaPabx(std::move(b)); };
        return s;
    }
    static QList<quint8> Sequencia(int Ultima, bool Parou)
    {
        QList<quint8> l;
        for (int m = 0; m <= Ultima; ++m)
            l << quint8(m) << TGravacaoISD::Parar;
        if (!Parou)
            l.removeLast();
        return l;
    }
    bool tocando_ = false;
};

TEST_F(GravacaoNoSimulador, EverySlotIsRecordedAndStopped)
{
    TGravacaoISD gravacao(Servicos());
    gravacao.Inicia();
    ESPERA_IGUAL(Sim().GravandoISD, 0, 15000);
    for (int i = 0; i < 500 && gravacao.Passo(); ++i)
        ;
    EXPECT_FALSE(gravacao.Ativa());
    const QList<quint8> esperados = Sequencia(TGravacaoISD::Mensagens - 1, true);
    ESPERA_QUE(Sim().ComandosISD.size() == esperados.size(), 20000);
    EXPECT_EQ(Sim().ComandosISD, esperados);
    EXPECT_EQ(Sim().GravandoISD, -1);
}

TEST_F(GravacaoNoSimulador, StopDuringSlotTenEndsTheRecording)
{
    TGravacaoISD gravacao(Servicos());
    gravacao.Inicia();
    while (gravacao.Slot() < 10 || !tocando_)
        ASSERT_TRUE(gravacao.Passo());
    ESPERA_IGUAL(Sim().GravandoISD, 10, 15000);
    gravacao.Cancela();
    const QList<quint8> esperados = Sequencia(10, true);
    ESPERA_QUE(Sim().ComandosISD.size() == esperados.size(), 15000);
    EXPECT_EQ(Sim().ComandosISD, esperados);
    EXPECT_EQ(Sim().GravandoISD, -1);
}

// Frames the PBX cannot take are refused one by one, answered with nothing,
// and the next good request is served.
class CanalDireto : public TCanalSimulador {
public:
    explicit CanalDireto(TSimuladorPabx& s) : TCanalSimulador(s, TBuffer::CabecalhoCurto) {}
    void Escreve(const QByteArray& b) override { escritos << b; }
    QString Descricao() const override { return QStringLiteral("direto"); }
    void Entrega(const QByteArray& b) { Alimenta(b, true); }
    QList<QByteArray> escritos;
};

TEST(SimuladorPabx, MalformedRequestsAreRefusedAndAnsweredWithNothing)
{
    TSimuladorPabx sim;
    CanalDireto canal(sim);
    struct Caso {
        quint8 opcode;
        const char* dados;
    };
    const std::vector<Caso> ruins = {
        {0x97, ""},              // nothing
        {0x97, "010246"},        // no digits, no end mark
        {0x97, "01024612"},      // digits without their end mark
        {0xAB, "00120804"},      // no offset
        {0xAB, "0112080400"},    // another kind of read
        {0xAB, "001208F600"},    // 246 bytes: no frame holds them
        {0xB1, ""},              // no slot
        {0xB1, "36"},            // slot 54: past the chip
    };
    for (const Caso& k : ruins)
        canal.Entrega(TSimuladorPabx::MontaQuadro(k.opcode, QByteArray::fromHex(k.dados)));
    EXPECT_EQ(sim.Rejeitados.size(), qsizetype(ruins.size())) << sim.Rejeitados.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(canal.escritos.isEmpty());
    EXPECT_TRUE(sim.ComandosTerminal.isEmpty());
    EXPECT_TRUE(sim.ComandosISD.isEmpty());
    EXPECT_EQ(sim.GravandoISD, -1);

    // The largest read that fits, wrapping past the last address; an empty
    // digit string; the first and last slots.
    sim.GravaMemoria(0xFFFF, QByteArray::fromHex("AA55"));
    canal.Entrega(TSimuladorPabx::MontaQuadro(0xAB, QByteArray::fromHex("00FFF0F50F")));
    canal.Entrega(TSimuladorPabx::MontaQuadro(0x97, QByteArray::fromHex("000500FF")));
    canal.Entrega(TSimuladorPabx::MontaQuadro(0xB1, QByteArray::fromHex("35")));
    ASSERT_EQ(canal.escritos.size(), 1);
    const QByteArray& r = canal.escritos[0];
    ASSERT_EQ(quint8(r[1]), 255);
    EXPECT_EQ(quint8(r[2]), 0xAB);
    EXPECT_EQ(r.mid(3, 5), QByteArray::fromHex("00FFF0F50F"));
    EXPECT_EQ(quint8(r[8]), 0xAA);   // 0xFFF0 + 15
    EXPECT_EQ(quint8(r[9]), 0x55);   // wrapped to 0
    EXPECT_EQ(quint8(r[10]), TSimuladorPabx::PadraoMemoria(1));
    EXPECT_EQ(sim.ComandosTerminal, (QList<TComandoTerminalPabx>{{5, 0, QString()}}));
    EXPECT_EQ(sim.GravandoISD, 53);
    EXPECT_EQ(sim.Rejeitados.size(), qsizetype(ruins.size()));
}

} // namespace
