// Rules of the contacts that need no database: the PBX upload's entries and
// its answer handling, the export lines, the custom field items, the
// addresses "Ir" opens, the phones offered for dialling and the snapshot.
#include "contactlist/ListaContatos.h"
#include "core/link/Buffer.h"
#include "core/link/ComandosLink.h"
#include "core/link/PedidosPabx.h"
#include "records/contacts/CamposContato.h"
#include "records/contacts/EnvioAgenda.h"
#include "records/contacts/ExportaAgenda.h"
#include "records/contacts/FichaContato.h"
#include "records/contacts/FotografaContato.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <map>

namespace contatos_logica {

// Builds a cached contact with code, the name "Contato N" and a main phone. A private one gets
// TIPO_CONTATO true and owner 5, a shared one owner -1, and the upload and visibility rules below
// read these two fields.
std::unique_ptr<TContato> Contato(qint32 codigo, const char* ddd, const char* numero, bool particular = false)
{
    auto c = std::make_unique<TContato>();
    c->CODIGO = codigo;
    c->NOME = QStringLiteral("Contato %1").arg(codigo);
    c->Telefones[TelefonePrincipal].DDD = QString::fromLatin1(ddd);
    c->Telefones[TelefonePrincipal].Numero = QString::fromLatin1(numero);
    c->TIPO_CONTATO = particular;
    c->USUARIO_DONO = particular ? 5 : -1;
    return c;
}

TEST(EntradasAgendaPabx, DigitosEPosicoes)
{
    // DigitosAgendaPbx writes "00", then the DDD, the number and the mark A, so "11" and
    // "33334444" give "001133334444A". The longest accepted case comes to 17 characters. The
    // 14-digit number would make 19 and is refused with an empty string, as is a number holding a
    // non-digit.
    struct Caso {
        const char* ddd;
        const char* numero;
        const char* esperado;
    } casos[] = {
        {"11", "33334444", "001133334444A"},
        {"", "", "00A"},
        {"11", "12345678901234", ""},     // 17 digits and the mark do not fit nine bytes
        {"11", "123456789012", "0011123456789012A"},
        {"11", "3333-4444", ""},         // packed, a dash would be another digit
    };
    for (const Caso& k : casos) {
        TRTelefoneContato t;
        t.DDD = QString::fromLatin1(k.ddd);
        t.Numero = QString::fromLatin1(k.numero);
        EXPECT_EQ(DigitosAgendaPabx(t), QString::fromLatin1(k.esperado)) << k.numero;
    }

    // Contact 2 is private, so it is neither sent nor reported. Contact 3 is refused for its dash,
    // and only it lands in fora. Contact 4 has no phone and still goes, as "00A".
    TListaContatos lista;
    lista.AdicionaContato(Contato(1, "11", "33334444"));
    lista.AdicionaContato(Contato(2, "21", "55556666", true));   // private: stays out of the PBX
    lista.AdicionaContato(Contato(3, "11", "3333-4444"));
    lista.AdicionaContato(Contato(4, "", ""));
    std::vector<TContatoForaAgenda> fora;
    const auto e = MontaEnvioAgenda(lista, &fora);
    // Positions start at 10 and go only to the entries kept, so contact 4 takes 11 and not 13.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].Posicao, 10);
    EXPECT_EQ(e[0].Codigo, 1);
    EXPECT_EQ(e[1].Posicao, 11);
    EXPECT_EQ(e[1].Digitos, QStringLiteral("00A"));
    ASSERT_EQ(fora.size(), 1u);
    EXPECT_EQ(fora[0].Codigo, 3);

    // 300 contacts yield 139 entries, positions 10 to 148, and the rest are left out without
    // error. A null fora pointer is accepted.
    TListaContatos grande;
    for (int i = 0; i < 300; ++i)
        grande.AdicionaContato(Contato(i, "11", "33334444"));
    const auto todas = MontaEnvioAgenda(grande, nullptr);
    ASSERT_EQ(todas.size(), 139u);
    EXPECT_EQ(todas.back().Posicao, 148);
}

// A link played by the test: frames numbered in order, kept queued until answered or dropped.
class EnvioAgendaFalso : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Envia stands in for the link. While the link is down it returns no frame number.
        // Otherwise it numbers the frame from 1 up, queues its position under that number and logs
        // what was sent.
        envio.Envia = [this](quint8 posicao, const QString& digitos) -> std::optional<quint64> {
            if (!linkNoAr)
                return std::nullopt;
            const quint64 n = ++ultimo;
            fila[n] = posicao;
            enviados.push_back({posicao, digitos});
            return n;
        };
        PedidosPabx().Limpa();
        // The request registry now asks the test's queue whether a frame still waits, so erasing
        // from fila is how a frame is given up without an answer.
        PedidosPabx().NaFila = [this](quint64 n) { return fila.count(n) > 0; };
    }
    void TearDown() override
    {
        PedidosPabx().Limpa();
        // Restored so later tests see the real link queue again.
        PedidosPabx().NaFila = [](quint64 n) { return NaFilaPabx(n); };
    }
    // The PBX answers the head: 1 stored, 0 refused.
    bool responde(quint8 valor)
    {
        // An empty queue means nothing to answer. The map keeps frame numbers in order, so begin()
        // is the oldest frame sent.
        if (fila.empty())
            return false;
        const quint64 n = fila.begin()->first;
        // Erased before answering, so the frame no longer counts as queued when the upload reacts
        // to the answer.
        fila.erase(fila.begin());
        TBuffer resposta(false, 0x83);
        resposta.AdicionaByte(valor);
        resposta.Finaliza();
        // True only when the registry had a request waiting for frame n.
        return PedidosPabx().Responde(n, resposta);
    }
    // Builds n pending entries at positions 10 upward, with code i and digits "00iA".
    static std::vector<TEntradaAgendaPabx> entradas(int n)
    {
        std::vector<TEntradaAgendaPabx> e;
        for (int i = 0; i < n; ++i)
            e.push_back({quint8(10 + i), QStringLiteral("00%1A").arg(i), i, QString(), TEntradaAgendaPabx::Pendente});
        return e;
    }

    TEnvioAgenda envio;
    bool linkNoAr = true;
    // Starts at 0, so the first frame is numbered 1.
    quint64 ultimo = 0;
    // Frame number to position, for every frame sent and not yet answered or dropped.
    std::map<quint64, quint8> fila;
    std::vector<std::pair<quint8, QString>> enviados;
};

// Trace with five entries at positions 10 to 14. 10 is answered 1 and 11 goes out; 11 is answered
// 0, is refused, and 12 goes out. 12 is then lost with the link down and resent once the link is
// back. Answers for 12, 13 and 14 finish the upload with 4 confirmed and 1 refused.
TEST_F(EnvioAgendaFalso, UmPorVezRecusadasContadasELinkPerdidoRetoma)
{
    int concluidos = 0;
    QObject::connect(&envio, &TEnvioAgenda::Concluido, [&] { ++concluidos; });
    envio.Inicia(entradas(5));
    // Only the first frame waits: the next leaves after its answer.
    ASSERT_EQ(enviados.size(), 1u);
    ASSERT_TRUE(responde(1));
    ASSERT_TRUE(responde(0));   // the PBX refuses position 11
    ASSERT_EQ(enviados.size(), 3u);

    // The link drops position 12 unanswered and goes down.
    fila.clear();
    linkNoAr = false;
    // The first check finds frame 12 gone from the queue and starts waiting for the link. The
    // second check, with the link still down, sends nothing.
    envio.Verifica();
    EXPECT_TRUE(envio.AguardandoLink());
    envio.Verifica();
    EXPECT_EQ(enviados.size(), 3u);
    linkNoAr = true;
    // With the link back, the same entry goes again and counts as one resend. The upload keeps
    // waiting until that frame is answered.
    envio.Verifica();
    ASSERT_EQ(enviados.size(), 4u);
    EXPECT_EQ(enviados.back().first, 12);   // the same entry again, not the next
    EXPECT_EQ(envio.Reenvios(), 1);
    EXPECT_TRUE(envio.AguardandoLink());
    EXPECT_TRUE(responde(1));
    EXPECT_FALSE(envio.AguardandoLink());
    EXPECT_TRUE(responde(1));
    EXPECT_TRUE(responde(1));
    // Concluido fires once, after the last answer.
    EXPECT_EQ(concluidos, 1);
    EXPECT_FALSE(envio.EmAndamento());
    EXPECT_EQ(envio.Contagem(TEntradaAgendaPabx::Confirmada), 4);
    EXPECT_EQ(envio.Contagem(TEntradaAgendaPabx::Recusada), 1);
    // Index 1 is position 11, the entry answered 0.
    EXPECT_EQ(envio.Entradas()[1].Estado, TEntradaAgendaPabx::Recusada);
    // An answer to a frame that is not the upload's is left to others.
    TBuffer outro(false, 0x83);
    EXPECT_FALSE(PedidosPabx().Responde(999, outro));
}

TEST_F(EnvioAgendaFalso, NadaParaEnviarTerminaNaHora)
{
    int concluidos = 0;
    QObject::connect(&envio, &TEnvioAgenda::Concluido, [&] { ++concluidos; });
    // An empty list finishes inside Inicia: Concluido is emitted before Inicia returns, and no
    // frame leaves.
    envio.Inicia({});
    EXPECT_EQ(concluidos, 1);
    EXPECT_TRUE(enviados.empty());
}

TEST(ExportaAgenda, LinhasDoContato)
{
    // Only the name, code, company and main phone are set. Absent fields print as empty text, and
    // each of the five lines, the blank one too, ends in \r.
    QVariantMap so{{"NOME", "Ana"}, {"CODIGO", 7}, {"EMPRESA", "X"}, {"DDD_PRINCIPAL", "11"},
                   {"TEL_PRINCIPAL", "33334444"}};
    EXPECT_EQ(LinhasContatoAgenda(so),
              QStringList({QStringLiteral("Nome: Ana   Código: 7   Empresa: X\r"),
                           QStringLiteral("Telefones: (11)33334444\r"), QStringLiteral("Endereço: \r"),
                           QStringLiteral("End. Eletrônico: \r"), QStringLiteral("\r")}));
    QVariantMap cheio = so;
    // A phone with only a DDD shows as "(21)" and one with only a number as "()999998888". Phones
    // and address parts are joined by two spaces, and absent ones are left out.
    cheio.insert({{"TEL_CELULAR", "999998888"}, {"DDD_FAX", "21"}, {"ENDERECO", "Rua A"}, {"ESTADO", "SP"},
                  {"CEP", "01000-000"}, {"EMAIL", "a@b.c"}, {"PAG_WEB", "www.x"}});
    const QStringList l = LinhasContatoAgenda(cheio);
    EXPECT_EQ(l[1], QStringLiteral("Telefones: (11)33334444  (21)  ()999998888\r"));
    EXPECT_EQ(l[2], QStringLiteral("Endereço: Rua A  SP  01000-000\r"));
    EXPECT_EQ(l[3], QStringLiteral("End. Eletrônico: a@b.c  www.x\r"));

    // A bare name gets .txt, while a name that already carries a suffix, here .txt.bak, is kept as
    // typed.
    EXPECT_EQ(NomeArquivoAgenda(QStringLiteral("agenda")), QStringLiteral("agenda.txt"));
    EXPECT_EQ(NomeArquivoAgenda(QStringLiteral("agenda.txt.bak")), QStringLiteral("agenda.txt.bak"));
}

TEST(CamposContato, ItensLinhasEOrdem)
{
    struct Caso {
        const char* texto;
        bool valido;
    } casos[] = {
        {"", true}, {"\n", true}, {"a\n\nb", false}, {"a\nb\n", true}, {"a\r\nb", true}, {"a\n\n", false},
    };
    // Empty text and a single trailing newline are valid, and CRLF separates items just as LF
    // does. A blank line between items, or two trailing newlines, leave an empty item and are
    // refused.
    for (const Caso& k : casos)
        EXPECT_EQ(ItensCampoValidos(LinhasItensCampo(QString::fromLatin1(k.texto))), k.valido) << k.texto;
    // Sorting ignores case. "beta" and "Beta" are equal that way and stay in the order given.
    EXPECT_EQ(OrdenaItensCampo({"beta", "Gama", "alfa", "Beta"}), QStringList({"alfa", "beta", "Beta", "Gama"}));
}

TEST(FichaContato, NumeroExternoEVisibilidade)
{
    // Ten digits split into a two-digit DDD and the rest. "12" is too short and stays whole, with
    // no DDD.
    EXPECT_EQ(DivideNumeroExterno(QStringLiteral("1133334444")).DDD, QStringLiteral("11"));
    EXPECT_EQ(DivideNumeroExterno(QStringLiteral("1133334444")).Telefone, QStringLiteral("33334444"));
    EXPECT_EQ(DivideNumeroExterno(QStringLiteral("12")).DDD, QString());
    EXPECT_EQ(DivideNumeroExterno(QStringLiteral("12")).Telefone, QStringLiteral("12"));

    const TLeitorAgenda ninguem;
    const TLeitorAgenda dono{true, 5, true};
    const TLeitorAgenda outro{true, 6, true};
    const TLeitorAgenda semDireito{true, 5, false};
    // A shared contact (false, -1) is visible even to a default reader. A private one owned by 5
    // is visible only to the reader {true, 5, true}. Neither user 6 nor user 5 with the last flag
    // false can see it.
    EXPECT_TRUE(ContatoVisivel(false, -1, ninguem));
    EXPECT_FALSE(ContatoVisivel(true, 5, ninguem));
    EXPECT_TRUE(ContatoVisivel(true, 5, dono));
    EXPECT_FALSE(ContatoVisivel(true, 5, outro));
    EXPECT_FALSE(ContatoVisivel(true, 5, semDireito));
}

TEST(FichaContato, EnderecosQueIrAbre)
{
    struct Caso {
        const char* texto;
        const char* pagina;   // nullptr: refused
    };
    const Caso paginas[] = {
        {"www.davila.com.br", "http://www.davila.com.br"},
        {"https://loja.com/a?b=1", "https://loja.com/a?b=1"},
        {"HTTP://Loja.com", "http://loja.com"},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"javascript://x.com/%0Aalert(1)", nullptr},
        {"ftp://x.com", nullptr},
        {"", nullptr},
    };
    for (const Caso& k : paginas) {
        const QUrl u = EnderecoPaginaContato(QString::fromLatin1(k.texto));
        if (k.pagina)
            EXPECT_EQ(u.toString(), QString::fromLatin1(k.pagina)) << k.texto;
        else
            EXPECT_FALSE(u.isValid()) << k.texto;
    }
    // The address is trimmed and turned into a mailto URL. A missing @, a second @, a query, an &
    // or a space inside makes it invalid.
    EXPECT_EQ(EnderecoEmailContato(QStringLiteral(" ze@loja.com ")).toString(), QStringLiteral("mailto:ze@loja.com"));
    for (const char* ruim : {"", "ze", "ze@loja.com?attach=/etc/passwd", "a@b@c", "ze@loja.com&cc=x@y", "a b@c.d"})
        EXPECT_FALSE(EnderecoEmailContato(QString::fromLatin1(ruim)).isValid()) << ruim;
}

TEST(FichaContato, TelefonesDoMenuNaoSaoCortados)
{
    TContato c;
    // The dial string is a 0 followed by the three parts, so "21", "11" and "33334444" give
    // "0211133334444". The cell phone, with the first two parts empty, is dialled as its bare
    // number.
    c.Telefones[TelefonePrincipal] = {QStringLiteral("21"), QStringLiteral("11"), QStringLiteral("33334444")};
    c.Telefones[TelefoneComercial] = {QString(), QStringLiteral("1"), QStringLiteral("123456")};      // not dialable
    c.Telefones[TelefoneCelular] = {QString(), QString(), QStringLiteral("999998888")};
    c.Telefones[TelefoneResidencial] = {QStringLiteral("015"), QStringLiteral("011"), QStringLiteral("1234567890123456789")};
    EXPECT_EQ(TelefonesDiscaveis(&c), QStringList({QStringLiteral("0211133334444"), QStringLiteral("999998888"),
                                                   QStringLiteral("00150111234567890123456789")}));
    // TextoDiscagem stops at 22 characters, while the menu keeps all 26 characters of the
    // residential number.
    EXPECT_EQ(TextoDiscagem(c.Telefones[TelefoneResidencial]).size(), 22);
    EXPECT_TRUE(TelefonesDiscaveis(nullptr).isEmpty());
}

// A capture that answers as told: unavailable, failing, a file that is no
// picture, or a JPEG; at once or when the test says so.
class FonteFalsa : public TFonteFotoContato {
public:
    // The answer the next capture gives; Jpeg unless a test sets another.
    enum Modo { Indisponivel, Falha, NaoImagem, Jpeg } modo = Jpeg;
    // When true, Captura only stores the answer in responde, and the test decides when to run it.
    bool adiada = false;
    // Counts calls to Captura, so a refused press can be shown to reach no capture.
    int capturas = 0;
    std::function<void()> responde;

    // The reason is written only when the source is unavailable.
    bool Disponivel(QString& motivo) const override
    {
        if (modo == Indisponivel)
            motivo = QStringLiteral("Nenhuma câmera.");
        return modo != Indisponivel;
    }
    void Captura(const QString& arquivo, std::function<void(bool, const QString&)> pronto) override
    {
        ++capturas;
        // The mode is copied now, so changing modo later does not alter this answer. The file name
        // and callback are captured by value, so the answer can run after Captura has returned.
        const Modo m = modo;
        responde = [m, arquivo, pronto] {
            QFile f(arquivo);
            // Leaves a file that exists but holds HTML, which must be refused as no picture.
            if (m == NaoImagem && f.open(QIODevice::WriteOnly))
                f.write("<html>erro</html>");
            if (m == Jpeg) {
                QImage img(32, 24, QImage::Format_RGB32);
                img.fill(Qt::green);
                img.save(arquivo, "JPG");
            }
            // Only Falha reports failure from the source itself. NaoImagem reports success and
            // leaves the check to TFotografaContato.
            pronto(m != Falha, m == Falha ? QStringLiteral("Dispositivo ocupado.") : QString());
        };
        if (!adiada)
            responde();
    }
};

TEST(FotografaContato, SoImagemValidaChegaAoContato)
{
    struct Caso {
        FonteFalsa::Modo modo;
        const char* falha;   // nullptr: the photo arrives
    };
    const Caso casos[] = {
        {FonteFalsa::Indisponivel, "Nenhuma câmera."},
        {FonteFalsa::Falha, "Dispositivo ocupado."},
        {FonteFalsa::NaoImagem, "não é uma imagem válida"},
        {FonteFalsa::Jpeg, nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(int(k.modo));
        auto fonte = std::make_unique<FonteFalsa>();
        fonte->modo = k.modo;
        TFotografaContato f(std::move(fonte));
        QSignalSpy prontas(&f, &TFotografaContato::Pronta);
        QSignalSpy falhas(&f, &TFotografaContato::Falhou);
        // The source is not deferred, so every case is answered inside Fotografa and nothing is in
        // progress afterwards.
        f.Fotografa(7);
        EXPECT_FALSE(f.EmAndamento());
        if (k.falha) {
            ASSERT_EQ(falhas.size(), 1);
            EXPECT_EQ(prontas.size(), 0);
            // Falhou's second argument is the message: the common prefix followed by the source's
            // reason or the invalid-image text.
            const QString m = falhas[0][1].toString();
            EXPECT_TRUE(m.startsWith(MsgErroFotoContato)) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromUtf8(k.falha))) << m.toStdString();
        } else {
            ASSERT_EQ(prontas.size(), 1);
            EXPECT_EQ(falhas.size(), 0);
            // Pronta carries the contact code first and the picture bytes second, and the bytes
            // must decode as an image.
            EXPECT_EQ(prontas[0][0].toInt(), 7);
            EXPECT_FALSE(QImage::fromData(prontas[0][1].toByteArray()).isNull());
        }
    }
}

TEST(FotografaContato, UmaDeCadaVezERespostaTardiaNaoChega)
{
    auto fonte = std::make_unique<FonteFalsa>();
    fonte->adiada = true;
    // Kept so the test can run the deferred answer and read the capture count while the source
    // belongs to the photographer.
    FonteFalsa* f0 = fonte.get();
    std::function<void()> tardia;
    {
        TFotografaContato f(std::move(fonte));
        QSignalSpy prontas(&f, &TFotografaContato::Pronta);
        QSignalSpy falhas(&f, &TFotografaContato::Falhou);
        EXPECT_TRUE(f.Fotografa(3));
        EXPECT_TRUE(f.EmAndamento());
        // A second press while the first frame is on its way is refused.
        EXPECT_FALSE(f.Fotografa(4));
        EXPECT_EQ(f0->capturas, 1);
        // The refused press reports one failure and starts no second capture.
        ASSERT_EQ(falhas.size(), 1);
        // Running the stored answer completes the first photo, for code 3.
        f0->responde();
        ASSERT_EQ(prontas.size(), 1);
        EXPECT_EQ(prontas[0][0].toInt(), 3);
        EXPECT_FALSE(f.EmAndamento());
        // A negative code (a contact without one) takes no picture.
        EXPECT_FALSE(f.Fotografa(-1));
        EXPECT_EQ(f0->capturas, 1);
        EXPECT_TRUE(f.Fotografa(5));
        // A copy of the pending answer outlives the block, in which the photographer and its
        // source are destroyed.
        tardia = f0->responde;
    }
    // The editor went away before the frame came: nothing is called.
    tardia();
}

} // namespace contatos_logica
