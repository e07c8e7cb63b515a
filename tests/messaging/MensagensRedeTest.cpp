#include "AmbienteMensagens.h"
#include "Espera.h"
#include "QuadroTextoEstacao.h"

#include "core/app/PedidoEncerramento.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "messaging/Canal.h"
#include "messaging/Cliente.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/FiltroEstacoes.h"
#include "messaging/MensagensRede.h"
#include "messaging/ModeloKiv.h"
#include "messaging/ui/FrmConfiguracoes.h"
#include "platform/Clock.h"
#include "platform/VekError.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

quint8 byte(const QByteArray& r, int i)
{
    return quint8(r.at(i));
}

TEST(RegistrosEstacao, ClienteNosSeusDeslocamentos)
{
    TCliente c;
    c.Apelido = QStringLiteral("Recepção");
    c.Endereco = QStringLiteral("192.168.100.200");
    c.Status = 2;
    c.Fonte.Nome = QStringLiteral("Arial");
    c.Fonte.Cor = 0x00FF8040;
    c.Fonte.TamanhoFonte = 12;
    c.Fonte.Estilo = 1 | 4;
    const QByteArray r = c.MontaRegistro();
    ASSERT_EQ(r.size(), 136);
    EXPECT_EQ(byte(r, 0), 8);
    EXPECT_EQ(byte(r, 6), 0xE7);  // "ç" in Windows-1252
    EXPECT_EQ(byte(r, 33), 15);
    EXPECT_EQ(r.mid(34, 15), QByteArray("192.168.100.200"));
    EXPECT_EQ(byte(r, 49), 0);
    EXPECT_EQ(byte(r, 82), 2);
    EXPECT_EQ(byte(r, 84), 5);
    EXPECT_EQ(r.mid(85, 5), QByteArray("Arial"));
    EXPECT_EQ(r.mid(120, 4), QByteArray("\x40\x80\xFF\x00", 4));
    EXPECT_EQ(r.mid(124, 4), QByteArray("\x0C\x00\x00\x00", 4));
    EXPECT_EQ(byte(r, 128), 5);
    EXPECT_EQ(r.mid(129), QByteArray(7, '\0'));
    TCliente lido;
    EXPECT_EQ(lido.CarregaRegistro(r), 2);
    EXPECT_EQ(lido.Apelido, c.Apelido);
    EXPECT_EQ(lido.Endereco, c.Endereco);
    EXPECT_EQ(lido.Fonte, c.Fonte);
}

TEST(RegistrosEstacao, TextosLongosCortadosEComprimentoDeForaLimitado)
{
    TCliente c;
    c.Apelido = QString(40, QLatin1Char('a'));
    QByteArray r = c.MontaRegistro();
    EXPECT_EQ(byte(r, 0), 32);
    // A length byte claiming more than its field reads only the field.
    r[0] = char(200);
    r[33] = char(90);
    TCliente lido;
    lido.CarregaRegistro(r);
    EXPECT_EQ(lido.Apelido, QString(32, QLatin1Char('a')));
    EXPECT_EQ(lido.Endereco.size(), 15);
    EXPECT_THROW(lido.CarregaRegistro(r.left(100)), VekError);
}

TEST(RegistrosEstacao, CanalNosSeusDeslocamentos)
{
    TCanal c(QStringLiteral("Vendas"), TCanal::Particular);
    c.Topico = QStringLiteral("metas");
    c.Fixo = 0;
    c.Criador = QStringLiteral("10.0.0.1");
    c.Destino = QStringLiteral("10.0.0.2");
    const QByteArray r = c.MontaRegistro();
    ASSERT_EQ(r.size(), 132);
    EXPECT_EQ(byte(r, 0), 6);
    EXPECT_EQ(byte(r, 33), 2);
    EXPECT_EQ(byte(r, 34), 5);
    EXPECT_EQ(byte(r, 100), 8);
    EXPECT_EQ(r.mid(117, 8), QByteArray("10.0.0.2"));
    TCanal lido(QStringLiteral("x"), TCanal::Publico);
    lido.CarregaRegistro(r);
    EXPECT_EQ(lido.Nome, QStringLiteral("Vendas"));
    EXPECT_EQ(lido.Tipo, TCanal::Publico);  // the kind is not taken over
    EXPECT_EQ(lido.Topico, QStringLiteral("metas"));
    EXPECT_EQ(lido.Criador, QStringLiteral("10.0.0.1"));
}

// Station messages on a model of this station ("Eu", 10.0.0.1), with the
// frames sent recorded and the sender's address set per test.
class Estacoes : public AmbienteMensagens {
protected:
    void SetUp() override
    {
        AmbienteMensagens::SetUp();
        LigacaoEstacoes().EncerraPrograma = [this] { ++encerramentos; };
        Kiv().ApelidoCliente = QStringLiteral("Eu");
        CriaModeloKiv();
        m = ModeloKiv();
    }
    static TBuffer mensagem(quint8 tipo, const QByteArray& dados, quint16 valor = 0)
    {
        TBuffer b(true, 0xA0);
        b.AdicionaByte(tipo);
        b.AdicionaWord(valor);
        b.AdicionaBloco(dados.constData(), quint16(dados.size()));
        b.Finaliza();
        return b;
    }
    static QByteArray anuncio(const QString& apelido, const QString& endereco, quint8 status)
    {
        return RegistroEstacao(apelido, endereco, status);
    }
    void recebe(TBuffer b) { TrataMensagemRede(b); }
    // A fresh model that hears Ana at origem announce each status in turn.
    void anunciosDeAna(const std::vector<quint8>& Status)
    {
        CriaModeloKiv();
        m = ModeloKiv();
        for (quint8 status : Status)
            recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, status)));
    }
    QStringList textos(const QString& canal) const
    {
        QStringList t;
        if (const TCanal* c = m->Canais.ProcuraCanal(canal))
            for (const TMensagem& msg : c->Mensagens)
                t << msg.Texto;
        return t;
    }

    EstacoesGravadas rede;
    std::vector<std::unique_ptr<TBuffer>>& enviados = rede.Enviados;
    QString& origem = rede.Origem;
    QStringList& log = rede.Log;
    int encerramentos = 0;
    TModeloKiv* m = nullptr;
};

TEST_F(Estacoes, EstacaoNovaEntraESaiDaRede)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 0)));
    const TCliente* ana = m->Clientes.ProcuraEndereco(origem);
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->Status, 1);
    EXPECT_TRUE(m->Canais.PegaCanalPrincipal()->Membros.contains(origem));
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"Ana entrou na Rede!"}));
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 3)));
    EXPECT_EQ(m->Clientes.ProcuraEndereco(origem), nullptr);
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"Ana entrou na Rede!", "Ana saiu da Rede!"}));
}

TEST_F(Estacoes, RegistroComEnderecoDeOutraEstacaoEhIgnorado)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Bia"), QStringLiteral("10.0.0.9"), 1)));
    origem = QStringLiteral("10.0.0.9");
    recebe(mensagem(0, anuncio(QStringLiteral("Bia"), origem, 1)));
    ASSERT_EQ(m->Clientes.Count(), 2);
    // Another host cannot remove Bia, nor speak for her.
    origem = QStringLiteral("10.0.0.66");
    recebe(mensagem(0, anuncio(QStringLiteral("Bia"), QStringLiteral("10.0.0.9"), 3)));
    EXPECT_NE(m->Clientes.ProcuraEndereco(QStringLiteral("10.0.0.9")), nullptr);
    EXPECT_EQ(m->Clientes.Count(), 2);
    EXPECT_FALSE(log.isEmpty());
}

// A stop request is obeyed only from a trusted station and only when it is
// signed with the shared key, recent and not seen before: the source
// address of a datagram is easy to forge.
TEST_F(Estacoes, PedidoDeEncerramentoSoAssinadoPorEstacaoConfiavel)
{
    QDateTime agora(QDate(2026, 3, 2), QTime(10, 0));
    Clock::setSource([&] { return agora; });
    CriaModeloKiv();
    m = ModeloKiv();
    const QString chave = QStringLiteral("segredo das estações");
    Kiv().ChaveEncerramento = chave;
    Kiv().EstacoesConfiaveis = {QStringLiteral("10.0.0.2")};
    const qint64 t = agora.toMSecsSinceEpoch();
    const QByteArray valido = PedidoEncerramento::Monta(chave, QStringLiteral("10.0.0.2"), t + 1000);
    struct Caso {
        const char* nome;
        QString origem;
        QByteArray dados;
        QString chaveAqui;
        const char* motivo;  // in the trace; nullptr: obeyed
    };
    const Caso casos[] = {
        {"sem assinatura", "10.0.0.2", {}, chave, "sem assinatura"},
        {"outra chave", "10.0.0.2", PedidoEncerramento::Monta(QStringLiteral("outra"), "10.0.0.2", t + 1000), chave,
         "assinatura inválida"},
        {"assinado para outro endereço", "10.0.0.2", PedidoEncerramento::Monta(chave, "10.0.0.9", t + 1000), chave,
         "assinatura inválida"},
        {"estação não confiável", "10.0.0.3", PedidoEncerramento::Monta(chave, "10.0.0.3", t + 1000), chave,
         "não confiável"},
        {"antigo", "10.0.0.2", PedidoEncerramento::Monta(chave, "10.0.0.2", t - 120000), chave, "prazo"},
        {"sem chave aqui", "10.0.0.2", valido, QString(), "nenhuma chave"},
        {"válido", "10.0.0.2", valido, chave, nullptr},
        {"repetido", "10.0.0.2", valido, chave, "repetido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        log.clear();
        encerramentos = 0;
        agora = agora.addSecs(2);  // one trace line per second at most
        origem = c.origem;
        Kiv().ChaveEncerramento = c.chaveAqui;
        recebe(mensagem(4, c.dados));
        EXPECT_EQ(encerramentos, c.motivo ? 0 : 1);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.first().contains(c.origem));
        if (c.motivo)
            EXPECT_TRUE(log.first().contains(QString::fromUtf8(c.motivo))) << log.first().toStdString();
        EXPECT_FALSE(log.first().contains(chave));
    }
    Clock::setSource({});
}

// The request this station sends is the one the others obey; without a key
// nothing goes.
TEST_F(Estacoes, PedidoDeEncerramentoEnviadoEAceito)
{
    Kiv().ChaveEncerramento.clear();
    EXPECT_FALSE(EncerraEstacoes());
    EXPECT_TRUE(enviados.empty());
    Kiv().ChaveEncerramento = QStringLiteral("segredo");
    ASSERT_TRUE(EncerraEstacoes());
    ASSERT_EQ(enviados.size(), 1u);
    TBuffer b = *enviados.front();
    b.Decodifica();
    EXPECT_EQ(b.LeByte(4), TipoMensagemRede::Encerrar);
    // Heard on another station that trusts this one.
    origem = QStringLiteral("10.0.0.1");
    Kiv().EstacoesConfiaveis = {origem};
    ConfigRede().IPComputador = QStringLiteral("10.0.0.5");
    m->UltimoEncerramento = 0;
    recebe(b);
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(Estacoes, AvisoDeContatoAlteradoRecarregaOCodigo)
{
    QList<int> contatos;
    Servicos().Registros.AtualizaContato = [&](int c) { contatos << c; };
    recebe(mensagem(8, QByteArray("\x00\x00", 2), 0x002A));
    EXPECT_EQ(contatos, QList<int>({42}));
    // Without the contacts nothing happens.
    Servicos().Registros.AtualizaContato = {};
    recebe(mensagem(8, QByteArray("\x00\x00", 2), 0x002A));
    EXPECT_THROW(recebe(mensagem(9, {})), QuadroInvalido);
}

TEST_F(Estacoes, CanalSemMembrosEhApagadoMasPrincipalFica)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    TCanal publico(QStringLiteral("Vendas"), TCanal::Publico);
    recebe(mensagem(3, publico.MontaRegistro() + QByteArray("10.0.0.2,10.0.0.3") + '\0'));
    const TCanal* c = m->Canais.ProcuraCanal(QStringLiteral("Vendas"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Membros, QStringList({"10.0.0.2", "10.0.0.3"}));
    recebe(mensagem(3, publico.MontaRegistro() + '\0'));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas")), nullptr);
    TCanal principal(CanalPrincipal, TCanal::Principal);
    recebe(mensagem(3, principal.MontaRegistro() + '\0'));
    EXPECT_NE(m->Canais.PegaCanalPrincipal(), nullptr);
}

TEST_F(Estacoes, PrincipalNaoSaiNemMudaDeTipo)
{
    const QString eu = QStringLiteral("10.0.0.1");
    auto principalIntacto = [&] {
        const TCanal* p = m->Canais.PegaCanalPrincipal();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Nome, CanalPrincipal);
        EXPECT_EQ(p->Tipo, TCanal::Principal);
        EXPECT_EQ(p->Fixo, 1);
        EXPECT_EQ(m->Canais.ProcuraCanal(CanalPrincipal), p);
    };
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    // A record for "Principal" calling it public, unfixed, with no members.
    TCanal falso(CanalPrincipal, TCanal::Publico);
    recebe(mensagem(3, falso.MontaRegistro() + '\0'));
    principalIntacto();
    EXPECT_TRUE(m->Canais.PegaCanalPrincipal()->Membros.contains(eu));
    // Another channel claiming to be the main one.
    TCanal outro(QStringLiteral("Outro"), TCanal::Principal);
    outro.Fixo = 1;
    recebe(mensagem(3, outro.MontaRegistro() + QByteArray("10.0.0.2") + '\0'));
    principalIntacto();
    ASSERT_NE(m->Canais.ProcuraCanal(QStringLiteral("Outro")), nullptr);
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Outro"))->Tipo, TCanal::Publico);
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Outro"))->Fixo, 0);
    // The last member leaving.
    QByteArray acao(49, '\0');
    acao.replace(0, CanalPrincipal.size(), CanalPrincipal.toLatin1());
    acao.replace(33, eu.size(), eu.toLatin1());
    RecebeAcaoCanal(mensagem(7, acao), eu);
    acao.replace(33, 16, QByteArray(16, '\0'));
    acao.replace(33, origem.size(), origem.toLatin1());
    RecebeAcaoCanal(mensagem(7, acao), origem);
    principalIntacto();
    EXPECT_TRUE(m->Canais.PegaCanalPrincipal()->Membros.isEmpty());
}

TEST_F(Estacoes, QuadroCurtoEhRecusadoSemMudarNada)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    struct Caso {
        quint8 tipo;
        int tamanho;
    };
    for (const Caso c : {Caso{0, 135}, Caso{0, 10}, Caso{3, 131}, Caso{3, 0}, Caso{6, 48}, Caso{7, 20}}) {
        SCOPED_TRACE(testing::Message() << "tipo " << int(c.tipo) << ", " << c.tamanho << " bytes");
        QByteArray dados(c.tamanho, 'A');
        EXPECT_THROW(recebe(mensagem(c.tipo, dados)), QuadroInvalido);
        EXPECT_EQ(m->Clientes.Count(), 2);
        EXPECT_EQ(m->Canais.Count(), 1);
        EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Membros.size(), 2);
    }
}

TEST_F(Estacoes, FimDeConversaParticular)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    TCanal particular(QStringLiteral("Ana"), TCanal::Particular);
    particular.Criador = origem;
    particular.Destino = QStringLiteral("10.0.0.1");
    recebe(mensagem(3, particular.MontaRegistro() + QByteArray("10.0.0.1,10.0.0.2") + '\0'));
    ASSERT_EQ(m->CanalAtual, QStringLiteral("Ana"));
    EXPECT_EQ(textos(QStringLiteral("Ana")), QStringList({"Início da conversa particular com Ana"}));
    QByteArray acao(49, '\0');
    acao.replace(0, 3, "Ana");
    acao.replace(33, origem.size(), origem.toLatin1());
    // The action must name its own sender.
    origem = QStringLiteral("10.0.0.77");
    recebe(mensagem(7, acao));
    EXPECT_NE(m->Canais.ProcuraCanal(QStringLiteral("Ana")), nullptr);
    origem = QStringLiteral("10.0.0.2");
    recebe(mensagem(7, acao));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Ana")), nullptr);
    EXPECT_EQ(m->CanalAtual, CanalPrincipal);
    EXPECT_EQ(textos(CanalPrincipal).last(), QStringLiteral("Fim da conversa particular com Ana"));
}

TEST_F(Estacoes, TextoSemFimNaoLeOsEnderecosDoQuadro)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    QByteArray dados(49, '\0');
    dados.replace(16, 9, "Principal");
    dados += QByteArray("ola", 3);  // no zero: the text ends with the data
    recebe(mensagem(1, dados));
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"ola"}));
    EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Mensagens.front().Endereco, origem);
}

TEST_F(Estacoes, MensagemParticularVaiAoCriadorComOProprioApelido)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    auto canal = std::make_unique<TCanal>(QStringLiteral("Ana"), TCanal::Particular);
    canal->Criador = origem;
    canal->Destino = QStringLiteral("10.0.0.50");  // nobody known there
    m->Canais.Adiciona(std::move(canal));
    EnviaMensagemCanal(QString(), QStringLiteral("Ana"), QStringLiteral("oi"));
    ASSERT_EQ(enviados.size(), 1u);
    const TBuffer& b = *enviados.front();
    EXPECT_EQ(b.Destino, origem);
    EXPECT_EQ(b.LeByte(4), 1);
    EXPECT_EQ(b.LeTexto(23), QStringLiteral("Eu"));
    EXPECT_EQ(b.LeTexto(56), QStringLiteral("oi"));
}

TEST_F(Estacoes, CanalComMuitosMembrosCabeNoQuadro)
{
    auto canal = std::make_unique<TCanal>(QStringLiteral("Todos"), TCanal::Publico);
    for (int i = 0; i < 100; ++i)
        canal->Membros << QStringLiteral("192.168.100.%1").arg(i);
    EnviaInfoCanal(m->Canais.Adiciona(std::move(canal)));
    ASSERT_EQ(enviados.size(), 1u);
    const TBuffer& b = *enviados.front();
    EXPECT_LE(int(b.Tamanho), TBuffer::TamanhoMaximo);
    const QStringList membros = b.LeTexto(139).split(QLatin1Char(','));
    EXPECT_GT(membros.size(), 40);
    EXPECT_LT(membros.size(), 100);
    EXPECT_EQ(membros.last(), QStringLiteral("192.168.100.%1").arg(membros.size() - 1));
}

TEST_F(Estacoes, PedidoDeAnuncioResponde)
{
    recebe(mensagem(2, {}));
    ASSERT_EQ(enviados.size(), 1u);
    const TBuffer& b = *enviados.front();
    EXPECT_EQ(b.LeByte(4), 0);
    QByteArray registro(136, '\0');
    ASSERT_TRUE(b.LeBloco(7, registro.data(), 136));
    TCliente eu;
    eu.CarregaRegistro(registro);
    EXPECT_EQ(eu.Apelido, QStringLiteral("Eu"));
    EXPECT_EQ(eu.Endereco, QStringLiteral("10.0.0.1"));
}

// The data of a sent frame, from byte 7 to the address fields at its end.
QByteArray dadosEnviados(const TBuffer& b)
{
    const int fim = int(b.Tamanho) - 34;
    return QByteArray(reinterpret_cast<const char*>(b.Bytes.data()) + 7, qMax(0, fim - 7));
}

// A short-string field of Largura bytes written by hand: length, text, zeros.
QByteArray campoCurto(const QByteArray& texto, int largura)
{
    QByteArray c(largura, '\0');
    c[0] = char(texto.size());
    c.replace(1, texto.size(), texto);
    return c;
}

// A zero-ended text field of Largura bytes written by hand.
QByteArray campoZero(const QByteArray& texto, int largura)
{
    QByteArray c(largura, '\0');
    c.replace(0, texto.size(), texto);
    return c;
}

TEST_F(Estacoes, CadaTipoEnviadoComOsBytesDoQuadro)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    enviados.clear();
    auto publico = std::make_unique<TCanal>(QStringLiteral("Vendas"), TCanal::Publico);
    publico->Topico = QStringLiteral("metas");
    publico->Criador = QStringLiteral("10.0.0.1");
    publico->Destino = QStringLiteral("255.255.255.255");
    publico->Membros << QStringLiteral("10.0.0.1") << QStringLiteral("10.0.0.2");
    TCanal* vendas = m->Canais.Adiciona(std::move(publico));

    // The channel record by hand: name, kind, topic, flag, creator, target.
    const QByteArray registroVendas = campoCurto("Vendas", 33) + QByteArray(1, '\x01') + campoCurto("metas", 65)
                                      + QByteArray(1, '\0') + campoCurto("10.0.0.1", 16)
                                      + campoCurto("255.255.255.255", 16);
    ASSERT_EQ(registroVendas.size(), 132);
    // This station's record: "Eu", 10.0.0.1, status 1, the default font.
    QByteArray fonte(48, '\0');
    fonte.replace(0, 14, campoCurto("MS Sans Serif", 14));
    fonte[40] = 8;
    const QByteArray registroEu = campoCurto("Eu", 33) + campoCurto("10.0.0.1", 16) + QByteArray(33, '\0')
                                  + QByteArray("\x01\x00", 2) + fonte + QByteArray(4, '\0');
    ASSERT_EQ(registroEu.size(), 136);

    struct Caso {
        const char* nome;
        std::function<void()> envia;
        quint8 tipo;
        QByteArray dados;
        QString destino;
    };
    const Caso casos[] = {
        {"anúncio", [] { AnunciaEstacao(); }, 0, registroEu, {}},
        {"texto", [] { EnviaMensagemCanal(QString(), QStringLiteral("Vendas"), QStringLiteral("olá")); }, 1,
         QByteArray(16, '\0') + campoZero("Vendas", 33) + QByteArray("ol\xE1\0", 4), {}},
        {"pedido de anúncio", [] { SolicitaAnuncios(); }, 2, {}, {}},
        {"canal", [vendas] { EnviaInfoCanal(vendas); }, 3, registroVendas + QByteArray("10.0.0.1,10.0.0.2\0", 18), {}},
        {"entrou", [vendas] { EnviaAcaoCanal(6, vendas); }, 6, campoZero("Vendas", 33) + campoZero("10.0.0.1", 16), {}},
        {"saiu", [vendas] { EnviaAcaoCanal(7, vendas); }, 7, campoZero("Vendas", 33) + campoZero("10.0.0.1", 16), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        enviados.clear();
        c.envia();
        ASSERT_EQ(enviados.size(), 1u);
        const TBuffer& b = *enviados.front();
        EXPECT_EQ(b.Opcode, 0xA0);
        EXPECT_EQ(b.LeByte(4), c.tipo);
        EXPECT_EQ(b.LeWord(5), 0);
        EXPECT_EQ(dadosEnviados(b).toHex(' '), c.dados.toHex(' '));
        EXPECT_EQ(b.Destino, c.destino);
    }
}

TEST_F(Estacoes, AnunciosAtualizamUmaEstacaoPorEndereco)
{
    struct Caso {
        const char* nome;
        QString apelido;
        QString endereco;
        quint8 status;
        int estacoes;         // known after the record, this one included
        QString apelidoLido;  // of the station at the address
        quint8 statusLido;
        int avisos;           // notices in "Principal"
    };
    // One after the other, on one model.
    const Caso casos[] = {
        {"entra", "Ana", "10.0.0.2", 0, 2, "Ana", 1, 1},
        {"ausente: sem aviso", "Ana", "10.0.0.2", 2, 2, "Ana", 2, 1},
        {"mesmo endereço, outro apelido", "Aninha", "10.0.0.2", 1, 2, "Aninha", 1, 1},
        {"mesmo apelido, outro endereço", "Aninha", "10.0.0.3", 1, 3, "Aninha", 1, 1},
        {"sai", "Aninha", "10.0.0.2", 3, 2, "", 0, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        origem = c.endereco;
        recebe(mensagem(0, anuncio(c.apelido, c.endereco, c.status)));
        EXPECT_EQ(m->Clientes.Count(), c.estacoes);
        const TCliente* cliente = m->Clientes.ProcuraEndereco(c.endereco);
        if (c.apelidoLido.isEmpty()) {
            EXPECT_EQ(cliente, nullptr);
        } else {
            ASSERT_NE(cliente, nullptr);
            EXPECT_EQ(cliente->Apelido, c.apelidoLido);
            EXPECT_EQ(cliente->Status, c.statusLido);
            EXPECT_EQ(cliente->Local, 0);
        }
        EXPECT_EQ(textos(CanalPrincipal).size(), c.avisos);
    }
    EXPECT_EQ(m->Clientes.PegaClienteLocal()->Endereco, QStringLiteral("10.0.0.1"));
}

TEST_F(Estacoes, TextosSoNosCanaisAbertos)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    m->Canais.Adiciona(std::make_unique<TCanal>(QStringLiteral("Vendas"), TCanal::Publico));
    auto texto = [](const QByteArray& canal, const QByteArray& t) {
        return QByteArray(16, '\0') + campoZero(canal, 33) + t + '\0';
    };
    recebe(mensagem(1, texto("Vendas", "não aberto")));
    recebe(mensagem(1, texto("Nenhum", "canal que não existe")));
    recebe(mensagem(1, texto("Principal", "oi")));
    EXPECT_TRUE(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Mensagens.empty());
    ASSERT_EQ(textos(CanalPrincipal), QStringList({"oi"}));
    const TMensagem& msg = m->Canais.PegaCanalPrincipal()->Mensagens.front();
    EXPECT_FALSE(msg.Sistema);
    EXPECT_TRUE(msg.IP.isEmpty());
    // This station's own text is filed in the channel being shown (its own
    // broadcast coming back is left alone).
    m->CanaisAbertos << QStringLiteral("Vendas");
    m->CanalAtual = QStringLiteral("Vendas");
    origem = QStringLiteral("10.0.0.1");
    recebe(mensagem(1, texto("Principal", "eco")));
    EXPECT_TRUE(textos(QStringLiteral("Vendas")).isEmpty());
    RecebeMensagemCanal(origem, mensagem(1, texto("Principal", "meu")));
    EXPECT_EQ(textos(QStringLiteral("Vendas")), QStringList({"meu"}));
}

TEST_F(Estacoes, EntradaNoCanalSoDeEstacaoEConhecida)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    auto vendas = std::make_unique<TCanal>(QStringLiteral("Vendas"), TCanal::Publico);
    vendas->Membros << QStringLiteral("10.0.0.1");
    m->Canais.Adiciona(std::move(vendas));
    m->CanaisAbertos << QStringLiteral("Vendas");
    const QByteArray acao = campoZero("Vendas", 33) + campoZero("10.0.0.2", 16);
    recebe(mensagem(6, acao));
    recebe(mensagem(6, acao));  // once only
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Membros, QStringList({"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(textos(QStringLiteral("Vendas")), QStringList({"Ana entrou no canal!"}));
    // A station nobody knows, and a channel nobody knows: nothing.
    origem = QStringLiteral("10.0.0.3");
    recebe(mensagem(6, campoZero("Vendas", 33) + campoZero("10.0.0.3", 16)));
    origem = QStringLiteral("10.0.0.2");
    recebe(mensagem(6, campoZero("Outro", 33) + acao.mid(33)));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Membros.size(), 2);
    EXPECT_EQ(m->Canais.Count(), 2);
    recebe(mensagem(7, acao));
    EXPECT_EQ(textos(QStringLiteral("Vendas")).last(), QStringLiteral("Ana saiu do canal!"));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Membros, QStringList({"10.0.0.1"}));
}

TEST_F(Estacoes, PedidoDeCanaisRespondeComOsPublicos)
{
    m->Canais.Adiciona(std::make_unique<TCanal>(QStringLiteral("Vendas"), TCanal::Publico));
    m->Canais.Adiciona(std::make_unique<TCanal>(QStringLiteral("Ana"), TCanal::Particular));
    recebe(mensagem(5, {}));
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados.front()->LeByte(4), 3);
    EXPECT_EQ(enviados.front()->LeByte(7), 6);
}

// This station's own acts on channels.

TEST_F(Estacoes, CanalCriadoEntraEAnuncia)
{
    TCanal* c = CriaCanalKiv(QStringLiteral("Vendas"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Tipo, TCanal::Publico);
    EXPECT_EQ(c->Criador, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(c->Destino, QStringLiteral("255.255.255.255"));
    EXPECT_EQ(c->Membros, QStringList({"10.0.0.1"}));
    EXPECT_EQ(m->CanaisAbertos, QStringList({"Principal", "Vendas"}));
    EXPECT_EQ(m->CanalAtual, QStringLiteral("Vendas"));
    // Already a member: no "joined", only the channel, to every station.
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados.front()->LeByte(4), 3);
    EXPECT_TRUE(enviados.front()->Destino.isEmpty());
    EXPECT_EQ(CriaCanalKiv(QStringLiteral("Vendas")), nullptr);
    EXPECT_EQ(CriaCanalKiv(CanalPrincipal), nullptr);
    EXPECT_EQ(m->Canais.Count(), 2);
}

TEST_F(Estacoes, FecharCanal)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    // "Principal" stays.
    TCanal* principal = m->Canais.PegaCanalPrincipal();
    EXPECT_EQ(FechaCanalKiv(principal), FechamentoCanal::Principal);
    EXPECT_NE(principal, nullptr);
    EXPECT_TRUE(enviados.empty());

    // A public channel that Ana is still in stays listed, no longer joined.
    TCanal* vendas = CriaCanalKiv(QStringLiteral("Vendas"));
    vendas->Membros << origem;
    enviados.clear();
    EXPECT_EQ(FechaCanalKiv(vendas), FechamentoCanal::Fechado);
    ASSERT_NE(vendas, nullptr);
    EXPECT_EQ(vendas->Membros, QStringList({"10.0.0.2"}));
    EXPECT_EQ(m->CanaisAbertos, QStringList({"Principal"}));
    EXPECT_EQ(m->CanalAtual, CanalPrincipal);
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados.front()->LeByte(4), 7);
    // Joined again from the list; when Ana leaves too and this one closes it, it goes.
    EntraCanalKiv(vendas);
    vendas->RemoveMembro(origem);
    FechaCanalKiv(vendas);
    EXPECT_EQ(vendas, nullptr);
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas")), nullptr);

    // A private conversation goes at once; the other side is told, by this station's nickname.
    TCanal* conversa = AbreConversaParticularKiv(m->Clientes.ProcuraEndereco(origem));
    ASSERT_NE(conversa, nullptr);
    enviados.clear();
    FechaCanalKiv(conversa);
    EXPECT_EQ(conversa, nullptr);
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Ana")), nullptr);
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados.front()->LeByte(4), 7);
    EXPECT_EQ(enviados.front()->LeTexto(7), QStringLiteral("Eu"));
    EXPECT_EQ(enviados.front()->Destino, origem);
}

TEST_F(Estacoes, ConversaParticularDosDoisLados)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    EXPECT_EQ(AbreConversaParticularKiv(m->Clientes.PegaClienteLocal()), nullptr);
    TCanal* conversa = AbreConversaParticularKiv(m->Clientes.ProcuraEndereco(origem));
    ASSERT_NE(conversa, nullptr);
    EXPECT_EQ(conversa->Nome, QStringLiteral("Ana"));
    EXPECT_EQ(conversa->Tipo, TCanal::Particular);
    EXPECT_EQ(conversa->Membros, QStringList({"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(m->CanalAtual, QStringLiteral("Ana"));
    // The other side learns of it under this station's nickname, and only it.
    ASSERT_EQ(enviados.size(), 1u);
    const TBuffer& info = *enviados.front();
    EXPECT_EQ(info.LeByte(4), 3);
    EXPECT_EQ(info.Destino, origem);
    QByteArray registro(132, '\0');
    ASSERT_TRUE(info.LeBloco(7, registro.data(), 132));
    EXPECT_EQ(TCanal::NomeRegistro(registro), QStringLiteral("Eu"));
    EXPECT_EQ(TCanal::TipoRegistro(registro), TCanal::Particular);
    // Opening it again joins the same one.
    enviados.clear();
    EXPECT_EQ(AbreConversaParticularKiv(m->Clientes.ProcuraEndereco(origem)), conversa);
    EXPECT_TRUE(enviados.empty());

    // Seen from the side that received it: its texts and its end go back to
    // the creator (the target is this station itself).
    m->Canais.ApagaCanal(conversa);
    m->CanaisAbertos.removeAll(QStringLiteral("Ana"));
    TCanal recebida(QStringLiteral("Ana"), TCanal::Particular);
    recebida.Criador = origem;
    recebida.Destino = QStringLiteral("10.0.0.1");
    recebe(mensagem(3, recebida.MontaRegistro() + QByteArray("10.0.0.2,10.0.0.1") + '\0'));
    ASSERT_EQ(m->CanalAtual, QStringLiteral("Ana"));
    enviados.clear();
    EnviaMensagemCanal(QString(), QStringLiteral("Ana"), QStringLiteral("oi"));
    TCanal* lado = m->Canais.ProcuraCanal(QStringLiteral("Ana"));
    FechaCanalKiv(lado);
    ASSERT_EQ(enviados.size(), 2u);
    for (const auto& b : enviados) {
        EXPECT_EQ(b->Destino, origem);
        EXPECT_EQ(b->LeTexto(b->LeByte(4) == 1 ? 23 : 7), QStringLiteral("Eu"));
    }
}

TEST_F(Estacoes, ConversaSemOutraEstacaoNaoVaiParaTodos)
{
    auto conversa = std::make_unique<TCanal>(QStringLiteral("Ninguém"), TCanal::Particular);
    conversa->Criador = QStringLiteral("10.0.0.1");
    conversa->Destino = QStringLiteral("10.0.0.1");
    m->Canais.Adiciona(std::move(conversa));
    m->CanaisAbertos << QStringLiteral("Ninguém");
    m->CanalAtual = QStringLiteral("Ninguém");
    EnviaMensagemCanal(QString(), QStringLiteral("Ninguém"), QStringLiteral("segredo"));
    EXPECT_TRUE(enviados.empty());
    EXPECT_EQ(textos(QStringLiteral("Ninguém")), QStringList({"segredo"}));
}

TEST_F(Estacoes, EstadoProprioAnunciado)
{
    struct Caso {
        quint8 status;
        quint8 anunciado;
        quint8 depois;
    };
    for (const Caso c : {Caso{0, 0, 1}, Caso{2, 2, 2}, Caso{3, 3, 3}}) {
        SCOPED_TRACE(int(c.status));
        enviados.clear();
        MudaStatusKiv(c.status);
        ASSERT_EQ(enviados.size(), 1u);
        EXPECT_EQ(enviados.front()->LeByte(4), 0);
        EXPECT_EQ(enviados.front()->LeByte(7 + 82), c.anunciado);
        EXPECT_EQ(m->Clientes.PegaClienteLocal()->Status, c.depois);
    }
}

TEST_F(Estacoes, LinhaDaMensagem)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    TMensagem msg;
    msg.Hora = QTime(9, 5, 7);
    msg.Texto = QStringLiteral("olá");
    msg.Endereco = origem;
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07] <Ana> olá"));
    msg.Endereco = QStringLiteral("10.0.0.5");
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07]  <10.0.0.5> olá"));
    msg.Sistema = true;
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07] olá"));
}

// Two instances of the program on one computer share its address: the
// number each message carries makes them two stations, which find each
// other and talk privately by a broadcast the number picks out.
TEST_F(Estacoes, DuasInstanciasNoMesmoComputadorSaoDuasEstacoes)
{
    const QString aqui = QStringLiteral("10.0.0.1");
    origem = aqui;
    recebe(mensagem(0, anuncio(QStringLiteral("Bia"), aqui, 0), 2));
    const TCliente* bia = m->Clientes.ProcuraEndereco(QStringLiteral("10.0.0.1#2"));
    ASSERT_NE(bia, nullptr);
    EXPECT_EQ(bia->Apelido, QStringLiteral("Bia"));
    EXPECT_EQ(m->Clientes.PegaClienteLocal()->Apelido, QStringLiteral("Eu"));
    // This instance's own broadcast comes back and is left alone.
    recebe(mensagem(0, anuncio(QStringLiteral("Eu"), aqui, 3), 0));
    EXPECT_EQ(m->Clientes.Count(), 2);
    EXPECT_EQ(m->Clientes.PegaClienteLocal()->Status, 1);

    TBuffer texto(true, 0xA0);
    texto.AdicionaByte(1);
    texto.AdicionaWord(2);
    texto.AdicionaTexto(QString(), 16);
    texto.AdicionaTexto(CanalPrincipal, 33);
    texto.AdicionaTexto(QStringLiteral("oi, vizinha"), -1);
    texto.Finaliza();
    recebe(texto);
    ASSERT_FALSE(m->Canais.PegaCanalPrincipal()->Mensagens.empty());
    EXPECT_EQ(MontaMensagem(m->Canais.PegaCanalPrincipal()->Mensagens.back()).mid(11), QStringLiteral("<Bia> oi, vizinha"));

    enviados.clear();
    TCanal* conversa = AbreConversaParticularKiv(bia);
    ASSERT_NE(conversa, nullptr);
    EnviaMensagemCanal(QString(), conversa->Nome, QStringLiteral("só para você"));
    ASSERT_FALSE(enviados.empty());
    for (const auto& b : enviados) {
        EXPECT_EQ(b->Destino, QStringLiteral("#2"));
        EXPECT_EQ(b->LeWord(5), 0);
    }
    // Meant for another instance of this computer: not taken here.
    const size_t antes = m->Canais.PegaCanalPrincipal()->Mensagens.size();
    TBuffer outra = texto;
    outra.Tamanho = quint16(outra.Tamanho - 34);
    outra.Destino = QStringLiteral("#3");
    outra.Finaliza();
    outra.Decodifica();
    recebe(outra);
    EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Mensagens.size(), antes);

    // Seen from instance 2: its number goes in every message, its address in its record.
    Kiv().Instancia = 2;
    CriaModeloKiv();
    m = ModeloKiv();
    EXPECT_EQ(m->Clientes.PegaClienteLocal()->Endereco, QStringLiteral("10.0.0.1#2"));
    enviados.clear();
    AnunciaEstacao();
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados[0]->LeWord(5), 2);
    QByteArray registro(136, '\0');
    ASSERT_TRUE(enviados[0]->LeBloco(7, registro.data(), 136));
    EXPECT_EQ(TCliente::EnderecoRegistro(registro), aqui);
    // The ordinary instance is a station to it.
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), aqui, 0), 0));
    EXPECT_NE(m->Clientes.ProcuraEndereco(aqui), nullptr);
    Kiv().Instancia = 1;
}

// Every announcement with status 0 tells of the station entering, a station
// already listed too: back from "Away", or announcing again as its link
// starts. Its other statuses tell nothing.
TEST_F(Estacoes, CadaEntradaNaRedeAvisada)
{
    const QString entrou = QStringLiteral("Ana entrou na Rede!");
    const struct {
        const char* nome;
        std::vector<quint8> status;
        int avisos;
    } casos[] = {
        {"entra", {0}, 1},
        {"anuncia de novo", {0, 0}, 2},
        {"volta de Away", {0, 2, 0}, 2},
        {"segue conectada", {0, 1, 1}, 1},
        {"listada sem entrar e depois entra", {1, 2, 0}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        anunciosDeAna(c.status);
        EXPECT_EQ(textos(CanalPrincipal), QStringList(qsizetype(c.avisos), entrou));
        ASSERT_NE(m->Clientes.ProcuraEndereco(origem), nullptr);
        EXPECT_EQ(m->Clientes.ProcuraEndereco(origem)->Status, c.status.back() == 0 ? 1 : c.status.back());
    }
}

// A station left "Desconectado" keeps announcing status 3 every few seconds:
// the others tell of its departure once, and list it again only when it
// enters anew.
TEST_F(Estacoes, SaidaDaRedeAvisadaUmaVezPorSaida)
{
    const QString entrou = QStringLiteral("Ana entrou na Rede!");
    const QString saiu = QStringLiteral("Ana saiu da Rede!");
    const struct {
        const char* nome;
        std::vector<quint8> status;
        QStringList avisos;
        bool listada;
    } casos[] = {
        {"fica desconectada", {0, 3, 3, 3, 3}, {entrou, saiu}, false},
        {"ja listada sem entrar", {1, 2, 3, 3}, {saiu}, false},
        {"sai, volta e sai de novo", {0, 3, 3, 0, 1, 3, 3}, {entrou, saiu, entrou, saiu}, false},
        {"nunca vista", {3, 3}, {}, false},
        {"volta depois de desconectada", {0, 3, 3, 0}, {entrou, saiu, entrou}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        anunciosDeAna(c.status);
        EXPECT_EQ(textos(CanalPrincipal), c.avisos);
        EXPECT_EQ(m->Clientes.ProcuraEndereco(origem) != nullptr, c.listada);
    }
}

// Stations that share a nickname (two instances of one computer, both named
// after it) are told apart on screen by their address and central.
TEST_F(Estacoes, EstacoesDeMesmoApelidoSeDistinguem)
{
    const QString aqui = QStringLiteral("10.0.0.1");
    origem = aqui;
    recebe(mensagem(0, anuncio(QStringLiteral("Eu"), aqui, 0), 2));
    origem = QStringLiteral("10.0.0.2");
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 0)));
    const TCliente* eu = m->Clientes.PegaClienteLocal();
    const TCliente* outra = m->Clientes.ProcuraEndereco(QStringLiteral("10.0.0.1#2"));
    ASSERT_NE(outra, nullptr);
    EXPECT_EQ(NomeEstacaoKiv(eu), QStringLiteral("Eu (10.0.0.1)"));
    EXPECT_EQ(NomeEstacaoKiv(outra), QStringLiteral("Eu (10.0.0.1 Central 2)"));
    EXPECT_EQ(NomeEstacaoKiv(m->Clientes.ProcuraEndereco(origem)), QStringLiteral("Ana"));
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"Eu (10.0.0.1 Central 2) entrou na Rede!", "Ana entrou na Rede!"}));
    TMensagem msg;
    msg.Hora = QTime(9, 5, 7);
    msg.Texto = QStringLiteral("oi");
    msg.Endereco = QStringLiteral("10.0.0.1#2");
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07] <Eu (10.0.0.1 Central 2)> oi"));
    msg.Endereco = aqui;
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07] <Eu (10.0.0.1)> oi"));
}

// A station not known from its presence opens nothing here: its private
// conversation waits for its presence, which is asked for, and opens once
// it comes. Its texts are not held back: they are filed at once, shown by
// its address, and bring the window up as any text does.
TEST_F(Estacoes, EstacaoDesconhecidaNaoAbreNadaMasSeusTextosChegam)
{
    int trazidas = 0;
    Servicos().Mensagens.TrazJanela = [&trazidas] { ++trazidas; };
    Kiv().MostrarPopup = true;
    origem = QStringLiteral("10.0.0.7");
    TCanal conversa(QStringLiteral("c246"), TCanal::Particular);
    conversa.Criador = origem;
    conversa.Destino = QStringLiteral("10.0.0.1");
    for (int i = 0; i < 3; ++i)
        recebe(mensagem(3, conversa.MontaRegistro() + QByteArray("10.0.0.7,10.0.0.1") + '\0'));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("c246")), nullptr);
    EXPECT_EQ(m->CanaisAbertos, QStringList({CanalPrincipal}));
    EXPECT_EQ(m->CanalAtual, CanalPrincipal);
    EXPECT_FALSE(log.filter(QStringLiteral("10.0.0.7")).isEmpty()) << log.join('\n').toStdString();
    // The stations are asked for their presence once, not once per offer.
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados[0]->LeByte(4), TipoMensagemRede::PedidoAnuncio);

    TBuffer texto(true, 0xA0);
    texto.AdicionaByte(1);
    texto.AdicionaWord(0);
    texto.AdicionaTexto(QString(), 16);
    texto.AdicionaTexto(CanalPrincipal, 33);
    texto.AdicionaTexto(QStringLiteral("abra"), -1);
    texto.Finaliza();
    recebe(texto);
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"abra"}));
    ASSERT_FALSE(m->Canais.PegaCanalPrincipal()->Mensagens.empty());
    EXPECT_EQ(MontaMensagem(m->Canais.PegaCanalPrincipal()->Mensagens.back()).mid(11), QStringLiteral(" <10.0.0.7> abra"));
    EXPECT_EQ(trazidas, 1);
    EXPECT_EQ(enviados.size(), 1u);

    // Once it has announced itself, the conversation it offered opens once
    // and its texts are shown under its nickname.
    recebe(mensagem(0, anuncio(QStringLiteral("c246"), origem, 1)));
    EXPECT_NE(m->Canais.ProcuraCanal(QStringLiteral("c246")), nullptr);
    EXPECT_EQ(m->CanalAtual, QStringLiteral("c246"));
    EXPECT_EQ(textos(QStringLiteral("c246")), QStringList({"Início da conversa particular com c246"}));
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"abra"}));
    EXPECT_TRUE(m->EsperandoPresenca.isEmpty());
    m->CanalAtual = CanalPrincipal;
    recebe(texto);
    EXPECT_EQ(trazidas, 2);
    EXPECT_EQ(MontaMensagem(m->Canais.PegaCanalPrincipal()->Mensagens.back()).mid(11), QStringLiteral("<c246> abra"));

    // Offers from many unknown stations keep a bounded number waiting.
    for (int i = 0; i < 100; ++i) {
        origem = QStringLiteral("10.0.0.%1").arg(100 + i);
        recebe(mensagem(3, conversa.MontaRegistro() + origem.toLatin1() + QByteArray(",10.0.0.1") + '\0'));
    }
    EXPECT_EQ(m->EsperandoPresenca.size(), TModeloKiv::MaximoEstacoesEsperando);
    EXPECT_TRUE(m->EsperandoPresenca.contains(QStringLiteral("10.0.0.199")));
    // And a bounded number of each.
    for (int i = 0; i < 100; ++i) {
        TCanal outra(QStringLiteral("c%1").arg(i), TCanal::Publico);
        recebe(mensagem(3, outra.MontaRegistro() + origem.toLatin1() + '\0'));
    }
    EXPECT_EQ(m->EsperandoPresenca.value(origem).size(), size_t(TModeloKiv::MaximoQuadrosEsperando));
}

// A station that chose "Desconectado" has left the others' lists, and keeps
// saying so at each presence: what it writes afterwards is still filed and
// shown, by its address.
TEST_F(Estacoes, TextoDeEstacaoDesconectadaChega)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 0)));
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 3)));
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 3)));
    ASSERT_EQ(m->Clientes.ProcuraEndereco(origem), nullptr);
    TBuffer texto(true, 0xA0);
    texto.AdicionaByte(1);
    texto.AdicionaWord(0);
    texto.AdicionaTexto(QString(), 16);
    texto.AdicionaTexto(CanalPrincipal, 33);
    texto.AdicionaTexto(QStringLiteral("ainda estou aqui"), -1);
    texto.Finaliza();
    recebe(texto);
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"Ana entrou na Rede!", "Ana saiu da Rede!", "ainda estou aqui"}));
    EXPECT_EQ(MontaMensagem(m->Canais.PegaCanalPrincipal()->Mensagens.back()).mid(11),
              QStringLiteral(" <10.0.0.2> ainda estou aqui"));
    EXPECT_EQ(m->Canais.PegaCanalPrincipal()->Mensagens.back().Fonte, Kiv().FontePadrao);
}

// What waits a moment goes with the messaging it belongs to: a presence
// answer still in its pause and a rebuild of the window's lists never reach
// the messaging made after it, whose own rebuilds still come.
TEST_F(Estacoes, OQueEsperaVaiComOModelo)
{
    LigacaoEstacoes().PausaAnuncio = [] { return 50; };
    int refeitas = 0;
    Servicos().Mensagens.AtualizaClientes = [&refeitas] { ++refeitas; };
    recebe(mensagem(2, {}));
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    LiberaModeloKiv();
    CriaModeloKiv();
    m = ModeloKiv();
    EXPECT_FALSE(EsperaQue([&] { return !enviados.empty() || refeitas > 0; }, 500));
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    EXPECT_TRUE(EsperaQue([&] { return refeitas == 1; }, 5000));
    EXPECT_TRUE(enviados.empty());
}

// However many presences and channel records arrive together, the window's
// lists are rebuilt once for the run, a moment later, not once per message.
TEST_F(Estacoes, ListasDaJanelaRefeitasUmaVezPorRajada)
{
    int clientes = 0, canais = 0;
    Servicos().Mensagens.AtualizaClientes = [&clientes] { ++clientes; };
    Servicos().Mensagens.AtualizaCanais = [&canais] { ++canais; };
    for (int i = 0; i < 200; ++i) {
        origem = QStringLiteral("10.0.0.%1").arg(2 + i % 200);
        recebe(mensagem(0, anuncio(QStringLiteral("E%1").arg(i), origem, 1)));
        TCanal c(QStringLiteral("canal %1").arg(i % 20), TCanal::Publico);
        recebe(mensagem(3, c.MontaRegistro() + origem.toLatin1() + '\0'));
    }
    EXPECT_LE(clientes + canais, 2);
    EsperaQue([&] { return clientes == 1 && canais == 1; }, 5000);
    EXPECT_EQ(clientes, 1);
    EXPECT_EQ(canais, 1);
    EXPECT_EQ(m->Clientes.Count(), 201);
}

// A nickname or font changed in the station settings is stored for the next
// start: this station keeps, and shows the others, the ones it started with.
TEST_F(Estacoes, ApelidoNovoSoNoProximoInicio)
{
    const TCliente inicio = *m->Clientes.PegaClienteLocal();
    TfrmConfiguracoes janela;
    janela.show();
    janela.eApelido->setText(QStringLiteral("Recepção"));
    janela.Fonte.Cor = inicio.Fonte.Cor + 1;
    janela.btnOK->click();
    EXPECT_EQ(Kiv().ApelidoCliente, QStringLiteral("Recepção"));
    EXPECT_EQ(Kiv().Fonte.Cor, inicio.Fonte.Cor + 1);
    const TCliente& eu = *m->Clientes.PegaClienteLocal();
    EXPECT_EQ(eu.Apelido, QStringLiteral("Eu"));
    EXPECT_EQ(eu.Fonte, inicio.Fonte);
    EXPECT_TRUE(enviados.empty());
    TMensagem msg;
    msg.Endereco = eu.Endereco;
    msg.Texto = QStringLiteral("olá");
    EXPECT_TRUE(MontaMensagem(msg).endsWith(QStringLiteral("<Eu> olá")));
}

// A flood of station datagrams: whatever arrives, what this station keeps
// and what it queues stays bounded, and requests get at most one answer a
// second per sender.
class InundacaoEstacoes : public Estacoes {
protected:
    void SetUp() override
    {
        Estacoes::SetUp();
        // A /16 network, so that more stations than the list holds can speak.
        ConfigRede().IPBroadCast = QStringLiteral("10.0.255.255");
        Clock::setSource([this] { return agora; });
    }
    void TearDown() override
    {
        Clock::setSource({});
        Estacoes::TearDown();
    }
    static QString endereco(int i) { return QStringLiteral("10.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250); }
    static TBuffer texto(const QString& canal, const QString& t) { return QuadroTextoEstacao(t, {}, canal); }
    static QByteArray infoCanal(const QString& nome, const QString& membros)
    {
        TCanal c(nome, TCanal::Publico);
        QByteArray d = c.MontaRegistro();
        d.append(membros.toLatin1()).append('\0');
        return d;
    }
    QDateTime agora = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
};

TEST_F(InundacaoEstacoes, TextosEstacoesECanaisTemTeto)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    for (int i = 0; i < 3000; ++i)
        recebe(texto(CanalPrincipal, QStringLiteral("texto %1").arg(i)));
    const TCanal* principal = m->Canais.PegaCanalPrincipal();
    EXPECT_LE(principal->Mensagens.size(), size_t(TFiltroEstacoes::MaximoMensagensCanal));
    EXPECT_EQ(principal->Mensagens.back().Texto, QStringLiteral("texto 2999"));

    for (int i = 0; i < 1000; ++i) {
        origem = endereco(i);
        recebe(mensagem(0, anuncio(QStringLiteral("E%1").arg(i), origem, 1)));
    }
    EXPECT_EQ(m->Clientes.Count(), TFiltroEstacoes::MaximoEstacoes);
    EXPECT_LE(principal->Membros.size(), TFiltroEstacoes::MaximoEstacoes);

    origem = endereco(0);
    for (int i = 0; i < 1000; ++i)
        recebe(mensagem(3, infoCanal(QStringLiteral("canal %1").arg(i), origem)));
    EXPECT_EQ(m->Canais.Count(), TFiltroEstacoes::MaximoCanais);
    // A known channel is still updated when the list is full.
    recebe(mensagem(3, infoCanal(QStringLiteral("canal 3"), QStringLiteral("10.0.0.7"))));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("canal 3"))->Membros, QStringList({"10.0.0.7"}));
    // Refusals are traced, but not one line each.
    EXPECT_FALSE(log.isEmpty());
    EXPECT_LT(log.size(), 10);
}

// A thousand stations that never announced themselves write once each
// beside Ana: their newest lines are kept within the ceiling they share,
// every line of Ana's stays, and what went is traced (at most once a
// second) and told in the channel (once a minute).
TEST_F(InundacaoEstacoes, TextosSemAnuncioTemTetoComumEODescarteEAvisado)
{
    const QString enderecoAna = origem;
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), enderecoAna, 1)));
    const QString aviso = QStringLiteral("Excesso de mensagens: algumas mensagens deste canal foram descartadas.");
    const auto conta = [&](const std::function<bool(const TMensagem&)>& f) {
        const auto& linhas = m->Canais.PegaCanalPrincipal()->Mensagens;
        return int(std::count_if(linhas.begin(), linhas.end(), f));
    };
    const auto semAnuncio = [&](const TMensagem& l) { return !l.Sistema && l.Endereco != enderecoAna; };
    for (int i = 0; i < 1000; ++i) {
        origem = endereco(i);
        recebe(texto(CanalPrincipal, QStringLiteral("sem anúncio %1").arg(i)));
        if (i % 100 == 0) {
            origem = enderecoAna;
            recebe(texto(CanalPrincipal, QStringLiteral("aviso %1").arg(i / 100)));
        }
    }
    EXPECT_LE(conta(semAnuncio), TFiltroEstacoes::MaximoMensagensSemAnuncio);
    EXPECT_GT(conta(semAnuncio), TFiltroEstacoes::MaximoMensagensSemAnuncio / 2);
    EXPECT_EQ(textos(CanalPrincipal).filter(QStringLiteral("aviso ")).size(), 10);
    EXPECT_TRUE(textos(CanalPrincipal).contains(QStringLiteral("sem anúncio 999")));
    EXPECT_FALSE(textos(CanalPrincipal).contains(QStringLiteral("sem anúncio 0")));
    EXPECT_EQ(textos(CanalPrincipal).count(aviso), 1);
    EXPECT_EQ(log.filter(QStringLiteral("descartadas por excesso")).size(), 1);

    // A second later more go: traced again with how many, not told again.
    agora = agora.addMSecs(1000);
    for (int i = 0; i < 50; ++i) {
        origem = endereco(i);
        recebe(texto(CanalPrincipal, QStringLiteral("de novo %1").arg(i)));
    }
    EXPECT_EQ(textos(CanalPrincipal).count(aviso), 1);
    const QStringList registros = log.filter(QStringLiteral("descartadas por excesso"));
    ASSERT_EQ(registros.size(), 2);
    EXPECT_TRUE(registros.last().startsWith(QStringLiteral("Canal Principal: "))) << registros.last().toStdString();
    // A minute later the channel tells it again.
    agora = agora.addSecs(60);
    for (int i = 0; i < 50; ++i) {
        origem = endereco(i);
        recebe(texto(CanalPrincipal, QStringLiteral("mais tarde %1").arg(i)));
    }
    EXPECT_EQ(textos(CanalPrincipal).count(aviso), 2);
}

TEST_F(InundacaoEstacoes, PedidosRespondidosUmaVezPorSegundoPorEstacao)
{
    m->Canais.Adiciona(std::make_unique<TCanal>(QStringLiteral("Vendas"), TCanal::Publico));
    for (int i = 0; i < 500; ++i) {
        recebe(mensagem(2, {}));
        recebe(mensagem(5, {}));
    }
    ASSERT_EQ(enviados.size(), 2u);
    origem = QStringLiteral("10.0.0.3");
    recebe(mensagem(2, {}));
    EXPECT_EQ(enviados.size(), 3u);
    agora = agora.addMSecs(1000);
    origem = QStringLiteral("10.0.0.2");
    recebe(mensagem(2, {}));
    EXPECT_EQ(enviados.size(), 4u);
    // A presence still waiting for its pause answers the requests meanwhile.
    LigacaoEstacoes().PausaAnuncio = [] { return 250; };
    agora = agora.addMSecs(5000);
    recebe(mensagem(2, {}));
    origem = QStringLiteral("10.0.0.4");
    recebe(mensagem(2, {}));
    EXPECT_TRUE(m->AnuncioPendente);
    ESPERA_IGUAL(enviados.size(), 5u, 5000);
    EXPECT_FALSE(m->AnuncioPendente);
}

TEST_F(InundacaoEstacoes, ForaDaRedeNadaEAtendidoNemGuardado)
{
    Kiv().EstacoesConfiaveis = {QStringLiteral("192.168.7.7")};
    origem = QStringLiteral("192.168.7.7");
    for (int i = 0; i < 100; ++i) {
        recebe(mensagem(0, anuncio(QStringLiteral("Intruso"), origem, 0)));
        recebe(texto(CanalPrincipal, QStringLiteral("spam")));
        recebe(mensagem(2, {}));
        recebe(mensagem(3, infoCanal(QStringLiteral("spam"), origem)));
        recebe(mensagem(4, {}));
    }
    EXPECT_EQ(m->Clientes.Count(), 1);
    EXPECT_EQ(m->Canais.Count(), 1);
    EXPECT_TRUE(textos(CanalPrincipal).isEmpty());
    EXPECT_TRUE(enviados.empty());
    EXPECT_EQ(encerramentos, 0);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QStringLiteral("192.168.7.7")));
}

TEST_F(InundacaoEstacoes, FilaCheiaNaoRecebeMais)
{
    int naFila = TFiltroEstacoes::MaximoFila - 1;
    LigacaoEstacoes().NaFila = [&] { return naFila; };
    recebe(mensagem(2, {}));
    EXPECT_EQ(enviados.size(), 1u);
    naFila = TFiltroEstacoes::MaximoFila;
    SolicitaAnuncios();
    EXPECT_EQ(enviados.size(), 1u);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("fila")));
}

} // namespace
