#include "AmbienteApp.h"

#include "core/app/Canal.h"
#include "core/app/Cliente.h"
#include "core/app/ConfiguracoesKiv.h"
#include "core/app/MensagensRede.h"
#include "core/app/ModeloKiv.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "platform/VekError.h"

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
class Estacoes : public AmbienteApp {
protected:
    void SetUp() override
    {
        AmbienteApp::SetUp();
        anterior = LigacaoEstacoes();
        LigacaoEstacoes().Envia = [this](std::unique_ptr<TBuffer> b) {
            enviados.push_back(std::move(b));
            return true;
        };
        LigacaoEstacoes().OrigemRecebimento = [this] { return origem; };
        LigacaoEstacoes().RegistraLog = [this](const QString& l) { log << l; };
        LigacaoEstacoes().EncerraPrograma = [this] { ++encerramentos; };
        LigacaoEstacoes().PausaAnuncio = [] { return 0; };
        Kiv().ApelidoCliente = QStringLiteral("Eu");
        CriaModeloKiv();
        m = ModeloKiv();
    }
    void TearDown() override
    {
        LigacaoEstacoes() = anterior;
        AmbienteApp::TearDown();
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
        TCliente c;
        c.Apelido = apelido;
        c.Endereco = endereco;
        c.Status = status;
        return c.MontaRegistro();
    }
    void recebe(TBuffer b) { TrataMensagemRede(b); }
    QStringList textos(const QString& canal) const
    {
        QStringList t;
        if (const TCanal* c = m->Canais.ProcuraCanal(canal))
            for (const TMensagem& msg : c->Mensagens)
                t << msg.Texto;
        return t;
    }

    TLigacaoEstacoes anterior;
    std::vector<std::unique_ptr<TBuffer>> enviados;
    QString origem = QStringLiteral("10.0.0.2");
    QStringList log;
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

TEST_F(Estacoes, PedidoDeEncerramentoSoDeEstacaoConfiavel)
{
    recebe(mensagem(4, {}));
    EXPECT_EQ(encerramentos, 0);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(origem));
    Kiv().EstacoesConfiaveis = {QStringLiteral("10.0.0.2")};
    recebe(mensagem(4, {}));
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
    // The last member leaving (this station's own datagram coming back).
    origem = eu;
    QByteArray acao(49, '\0');
    acao.replace(0, CanalPrincipal.size(), CanalPrincipal.toLatin1());
    acao.replace(33, eu.size(), eu.toLatin1());
    recebe(mensagem(7, acao));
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
    EXPECT_EQ(textos(QStringLiteral("Ana")), QStringList({"Inicio da conversa particular com Ana"}));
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

} // namespace
