#include "AmbienteApp.h"

#include "core/app/Canal.h"
#include "core/app/Cliente.h"
#include "core/app/ConfiguracoesKiv.h"
#include "core/app/ControleKiv.h"
#include "core/app/MensagensRede.h"
#include "core/app/ModeloKiv.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "platform/VekError.h"

namespace {

// Read as unsigned, so bytes above 127 compare equal to positive values such as 0xE7.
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
    // Layout traced: byte 0 is the nickname length (8 for "Recepção") with its text from byte 1 in
    // a 33-byte field, one byte per character; byte 33 is the address length and 34..48 its text;
    // byte 82 is the status; byte 84 is the font name length followed by the name.
    EXPECT_EQ(byte(r, 0), 8);
    EXPECT_EQ(byte(r, 6), 0xE7);  // "ç" in Windows-1252
    EXPECT_EQ(byte(r, 33), 15);
    EXPECT_EQ(r.mid(34, 15), QByteArray("192.168.100.200"));
    EXPECT_EQ(byte(r, 49), 0);
    EXPECT_EQ(byte(r, 82), 2);
    EXPECT_EQ(byte(r, 84), 5);
    EXPECT_EQ(r.mid(85, 5), QByteArray("Arial"));
    // The colour 0x00FF8040 is written low byte first, then the size 12 as four bytes, then the
    // style 1|4 = 5 at byte 128; bytes 129..135 stay zero.
    EXPECT_EQ(r.mid(120, 4), QByteArray("\x40\x80\xFF\x00", 4));
    EXPECT_EQ(r.mid(124, 4), QByteArray("\x0C\x00\x00\x00", 4));
    EXPECT_EQ(byte(r, 128), 5);
    EXPECT_EQ(r.mid(129), QByteArray(7, '\0'));
    TCliente lido;
    // CarregaRegistro returns 2 here, the status that was written.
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
    // 40 characters are cut to 32, the 33-byte field less its length byte.
    EXPECT_EQ(byte(r, 0), 32);
    // A length byte claiming more than its field reads only the field.
    r[0] = char(200);
    // Length bytes of 200 and 90 are larger than their fields, yet reading stops at the field's
    // end: 32 characters for the nickname, 15 for the address.
    r[33] = char(90);
    TCliente lido;
    lido.CarregaRegistro(r);
    EXPECT_EQ(lido.Apelido, QString(32, QLatin1Char('a')));
    EXPECT_EQ(lido.Endereco.size(), 15);
    // A record shorter than 136 bytes throws VekError instead of reading past its end.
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
    // Channel record of 132 bytes: name length at 0, the kind at 33 (2 for Particular here), topic
    // length at 34, creator length at 100, and the target text from 117.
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
        // The close request is counted instead of ending the test program.
        LigacaoEstacoes().EncerraPrograma = [this] { ++encerramentos; };
        Kiv().ApelidoCliente = QStringLiteral("Eu");
        // The nickname is set before CriaModeloKiv; the record this station later announces
        // carries "Eu".
        CriaModeloKiv();
        m = ModeloKiv();
    }
    static TBuffer mensagem(quint8 tipo, const QByteArray& dados, quint16 valor = 0)
    {
        // Frame as the tests read it back: the type at byte 4 (LeByte(4)), the word at 5..6
        // (LeWord(5)) and the data from byte 7 (LeBloco(7)).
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
    QStringList textos(const QString& canal) const
    {
        QStringList t;
        // An unknown channel gives an empty list, so a test can compare without a null check.
        if (const TCanal* c = m->Canais.ProcuraCanal(canal))
            for (const TMensagem& msg : c->Mensagens)
                t << msg.Texto;
        return t;
    }

    EstacoesGravadas rede;
    // References into rede, so a test can change the sender between frames.
    std::vector<std::unique_ptr<TBuffer>>& enviados = rede.Enviados;
    QString& origem = rede.Origem;
    QStringList& log = rede.Log;
    int encerramentos = 0;
    TModeloKiv* m = nullptr;
};

TEST_F(Estacoes, EstacaoNovaEntraESaiDaRede)
{
    // Status 0 in the record becomes 1 in the model; the station joins Principal's members and a
    // notice is added there. A later status 3 removes it and adds a second notice.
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
    // The refused removal leaves a log line.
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
    // Type 8 carries the contact code in the word: 0x002A reaches AtualizaContato as 42.
    recebe(mensagem(8, QByteArray("\x00\x00", 2), 0x002A));
    EXPECT_EQ(contatos, QList<int>({42}));
    // Without the contacts nothing happens.
    Servicos().Registros.AtualizaContato = {};
    recebe(mensagem(8, QByteArray("\x00\x00", 2), 0x002A));
    // A type the handler does not know throws QuadroInvalido.
    EXPECT_THROW(recebe(mensagem(9, {})), QuadroInvalido);
}

TEST_F(Estacoes, CanalSemMembrosEhApagadoMasPrincipalFica)
{
    TCanal publico(QStringLiteral("Vendas"), TCanal::Publico);
    // A channel frame is the 132-byte record followed by a comma-separated member list ending in a
    // zero byte; the same record with an empty list deletes the channel.
    recebe(mensagem(3, publico.MontaRegistro() + QByteArray("10.0.0.2,10.0.0.3") + '\0'));
    const TCanal* c = m->Canais.ProcuraCanal(QStringLiteral("Vendas"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Membros, QStringList({"10.0.0.2", "10.0.0.3"}));
    recebe(mensagem(3, publico.MontaRegistro() + '\0'));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas")), nullptr);
    TCanal principal(CanalPrincipal, TCanal::Principal);
    // Principal sent with no members is kept.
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
    // This station is still a member after the forged record.
    EXPECT_TRUE(m->Canais.PegaCanalPrincipal()->Membros.contains(eu));
    // Another channel claiming to be the main one.
    TCanal outro(QStringLiteral("Outro"), TCanal::Principal);
    outro.Fixo = 1;
    recebe(mensagem(3, outro.MontaRegistro() + QByteArray("10.0.0.2") + '\0'));
    principalIntacto();
    ASSERT_NE(m->Canais.ProcuraCanal(QStringLiteral("Outro")), nullptr);
    // A second channel calling itself the main one is turned into a public, unfixed channel.
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Outro"))->Tipo, TCanal::Publico);
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Outro"))->Fixo, 0);
    // The last member leaving (this station's own datagram coming back).
    origem = eu;
    // A join or leave action: the channel name ending in zero within 33 bytes, then the address in
    // bytes 33..48, 49 bytes in all.
    QByteArray acao(49, '\0');
    acao.replace(0, CanalPrincipal.size(), CanalPrincipal.toLatin1());
    acao.replace(33, eu.size(), eu.toLatin1());
    recebe(mensagem(7, acao));
    principalIntacto();
    // With no members left, Principal is still there, unchanged.
    EXPECT_TRUE(m->Canais.PegaCanalPrincipal()->Membros.isEmpty());
}

TEST_F(Estacoes, QuadroCurtoEhRecusadoSemMudarNada)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    struct Caso {
        quint8 tipo;
        int tamanho;
    };
    // Each length is below what the type needs: 136 bytes for a station, 132 for a channel, 49 for
    // a join or leave. After each throw there are still 2 stations, 1 channel and 2 members.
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
    // A private channel record that targets this station opens the conversation and makes it
    // current.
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
    // Text frame data: 16 bytes, then the channel field at 16..48, then the text; here the text
    // has no zero, so the reading stops at the end of the data.
    recebe(mensagem(1, dados));
    EXPECT_EQ(textos(CanalPrincipal), QStringList({"ola"}));
    // The message's address is the frame's sender.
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
    // The channel field, 16 bytes into the data, holds this station's nickname and not the local
    // name "Ana"; the text begins 33 bytes later.
    EXPECT_EQ(b.LeTexto(23), QStringLiteral("Eu"));
    EXPECT_EQ(b.LeTexto(56), QStringLiteral("oi"));
}

TEST_F(Estacoes, CanalComMuitosMembrosCabeNoQuadro)
{
    auto canal = std::make_unique<TCanal>(QStringLiteral("Todos"), TCanal::Publico);
    for (int i = 0; i < 100; ++i)
        canal->Membros << QStringLiteral("192.168.100.%1").arg(i);
    // With 100 addresses of about 14 characters each, the list cannot fit, so the sender keeps
    // only whole addresses from the start, as many as fit under TamanhoMaximo.
    EnviaInfoCanal(m->Canais.Adiciona(std::move(canal)));
    ASSERT_EQ(enviados.size(), 1u);
    const TBuffer& b = *enviados.front();
    EXPECT_LE(int(b.Tamanho), TBuffer::TamanhoMaximo);
    // 139 is the 7-byte header plus the 132-byte record, where the member list starts.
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
    // The last 34 bytes of a sent frame are the address fields; qMax gives an empty result when
    // the frame is shorter than that.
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
    // 33 + 1 + 65 + 1 + 16 + 16 = 132; the kind byte 1 is Publico and the zero after the topic is
    // the fixed flag.
    ASSERT_EQ(registroVendas.size(), 132);
    // This station's record: "Eu", 10.0.0.1, status 1, the default font.
    QByteArray fonte(48, '\0');
    // The default font name is 13 characters in a 14-byte short field; byte 40 of the font block
    // (byte 124 of the record) holds the size 8.
    fonte.replace(0, 14, campoCurto("MS Sans Serif", 14));
    fonte[40] = 8;
    const QByteArray registroEu = campoCurto("Eu", 33) + campoCurto("10.0.0.1", 16) + QByteArray(33, '\0')
                                  + QByteArray("\x01\x00", 2) + fonte + QByteArray(4, '\0');
    // 33 + 16 + 33 + 2 + 48 + 4 = 136, with status 1 at byte 82.
    ASSERT_EQ(registroEu.size(), 136);

    struct Caso {
        const char* nome;
        std::function<void()> envia;
        quint8 tipo;
        QByteArray dados;
        QString destino;
    };
    // Each case gives the act, the expected type, the data and the target; an empty target means
    // the frame goes to every station. "olá" is sent as one byte per character and ends in a zero.
    const Caso casos[] = {
        {"anúncio", [] { AnunciaEstacao(); }, 0, registroEu, {}},
        {"texto", [] { EnviaMensagemCanal(QString(), QStringLiteral("Vendas"), QStringLiteral("olá")); }, 1,
         QByteArray(16, '\0') + campoZero("Vendas", 33) + QByteArray("ol\xE1\0", 4), {}},
        {"pedido de anúncio", [] { SolicitaAnuncios(); }, 2, {}, {}},
        {"canal", [vendas] { EnviaInfoCanal(vendas); }, 3, registroVendas + QByteArray("10.0.0.1,10.0.0.2\0", 18), {}},
        {"encerrar", [] { EncerraEstacoes(); }, 4, {}, {}},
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
        // The word is 0 for every one of these sends.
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
        // The sender is set to the record's own address, since a record for another address is
        // ignored.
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
    // Texts for a channel that exists but is not open, and for a channel that does not exist, are
    // dropped; only Principal receives one.
    recebe(mensagem(1, texto("Vendas", "não aberto")));
    recebe(mensagem(1, texto("Nenhum", "canal que não existe")));
    recebe(mensagem(1, texto("Principal", "oi")));
    EXPECT_TRUE(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Mensagens.empty());
    ASSERT_EQ(textos(CanalPrincipal), QStringList({"oi"}));
    const TMensagem& msg = m->Canais.PegaCanalPrincipal()->Mensagens.front();
    EXPECT_FALSE(msg.Sistema);
    EXPECT_TRUE(msg.IP.isEmpty());
    // This station's own text comes back in the channel being shown.
    m->CanaisAbertos << QStringLiteral("Vendas");
    m->CanalAtual = QStringLiteral("Vendas");
    origem = QStringLiteral("10.0.0.1");
    recebe(mensagem(1, texto("Principal", "meu")));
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
    // The second identical join adds no member and no second notice.
    recebe(mensagem(6, acao));  // once only
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Membros, QStringList({"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(textos(QStringLiteral("Vendas")), QStringList({"Ana entrou no canal!"}));
    // A station nobody knows, and a channel nobody knows: nothing.
    origem = QStringLiteral("10.0.0.3");
    // A station not in the model cannot join, and a join for an unknown channel "Outro" does not
    // create it.
    recebe(mensagem(6, campoZero("Vendas", 33) + campoZero("10.0.0.3", 16)));
    origem = QStringLiteral("10.0.0.2");
    recebe(mensagem(6, campoZero("Outro", 33) + acao.mid(33)));
    EXPECT_EQ(m->Canais.ProcuraCanal(QStringLiteral("Vendas"))->Membros.size(), 2);
    EXPECT_EQ(m->Canais.Count(), 2);
    // The leave removes Ana and adds a notice.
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
    // Type 5 is answered with a type 3 frame for the public channel only: byte 7 is the name
    // length 6 ("Vendas"), not 3 ("Ana").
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
    // A name already in use, or Principal, gives nullptr and creates nothing.
    EXPECT_EQ(CriaCanalKiv(QStringLiteral("Vendas")), nullptr);
    EXPECT_EQ(CriaCanalKiv(CanalPrincipal), nullptr);
    EXPECT_EQ(m->Canais.Count(), 2);
}

TEST_F(Estacoes, FecharCanal)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    // "Principal" stays.
    TCanal* principal = m->Canais.PegaCanalPrincipal();
    // FechaCanalKiv refuses Principal, leaves the pointer as it was and sends nothing.
    EXPECT_EQ(FechaCanalKiv(principal), FechamentoCanal::Principal);
    EXPECT_NE(principal, nullptr);
    EXPECT_TRUE(enviados.empty());

    // A public channel that Ana is still in stays listed, no longer joined.
    TCanal* vendas = CriaCanalKiv(QStringLiteral("Vendas"));
    vendas->Membros << origem;
    enviados.clear();
    // Closing removes this station from the members, sends a leave (type 7) and makes Principal
    // current.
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
    // The channel was deleted, and the pointer passed in was set to null.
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
    // The leave goes only to Ana, with this station's nickname in the channel field at byte 7.
    EXPECT_EQ(enviados.front()->LeTexto(7), QStringLiteral("Eu"));
    EXPECT_EQ(enviados.front()->Destino, origem);
}

TEST_F(Estacoes, ConversaParticularDosDoisLados)
{
    recebe(mensagem(0, anuncio(QStringLiteral("Ana"), origem, 1)));
    // A conversation with the local station itself is refused.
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
    // The record sent names the channel by this station's nickname, so on the other side it
    // appears under "Eu".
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
    // The record has Ana as creator and this station as target, so this station is the receiving
    // side.
    recebe(mensagem(3, recebida.MontaRegistro() + QByteArray("10.0.0.2,10.0.0.1") + '\0'));
    ASSERT_EQ(m->CanalAtual, QStringLiteral("Ana"));
    enviados.clear();
    EnviaMensagemCanal(QString(), QStringLiteral("Ana"), QStringLiteral("oi"));
    TCanal* lado = m->Canais.ProcuraCanal(QStringLiteral("Ana"));
    FechaCanalKiv(lado);
    ASSERT_EQ(enviados.size(), 2u);
    // The text (type 1, name at 23) and the leave (type 7, name at 7) both go to the creator with
    // this station's nickname.
    for (const auto& b : enviados) {
        EXPECT_EQ(b->Destino, origem);
        EXPECT_EQ(b->LeTexto(b->LeByte(4) == 1 ? 23 : 7), QStringLiteral("Eu"));
    }
}

TEST_F(Estacoes, ConversaSemOutraEstacaoNaoVaiParaTodos)
{
    // Creator and target are both this station, so there is no other station to send to.
    auto conversa = std::make_unique<TCanal>(QStringLiteral("Ninguém"), TCanal::Particular);
    conversa->Criador = QStringLiteral("10.0.0.1");
    conversa->Destino = QStringLiteral("10.0.0.1");
    m->Canais.Adiciona(std::move(conversa));
    m->CanaisAbertos << QStringLiteral("Ninguém");
    m->CanalAtual = QStringLiteral("Ninguém");
    EnviaMensagemCanal(QString(), QStringLiteral("Ninguém"), QStringLiteral("segredo"));
    // Nothing is sent, yet the text is still shown in the conversation.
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
        // The status is at offset 82 of the record, which starts at byte 7. Status 0 is announced
        // as 0 but stored locally as 1; statuses 2 and 3 stay as they are.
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
    // A known sender appears by nickname; an unknown one by address after two spaces; a system
    // message shows no name.
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07] <Ana> olá"));
    msg.Endereco = QStringLiteral("10.0.0.5");
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07]  <10.0.0.5> olá"));
    msg.Sistema = true;
    EXPECT_EQ(MontaMensagem(msg), QStringLiteral("[09:05:07] olá"));
}

} // namespace
